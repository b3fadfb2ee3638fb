#pragma once

#include "platform/kit/CollectionView.h"

#include <QColor>
#include <QList>
#include <QMargins>
#include <QSize>

#include <memory>
#include <optional>
#include <vector>

// Layout attributes that also carry a band's colour and, for a pinned header, whether it stands
// at or above the place the flow gave it. Plain values: no widget is involved.
struct ZLColorFlowLayouAttributes : kit::CollectionViewLayoutAttributes
{
    std::optional<QColor> color;
    std::optional<bool> isInOrigin;

    // Attributes of a decoration of that kind, one below the default stacking (-1).
    static ZLColorFlowLayouAttributes layoutAttributesForDecorationViewOfKind(const QString &kind, const kit::IndexPath &indexPath);
    // The base attributes and the colour; the header flag stays unset.
    ZLColorFlowLayouAttributes copy() const;
};

// A flow layout that paints one coloured band behind the items of each section and can keep
// section headers pinned to the top while their section scrolls past. Vertical only.
class ZLColorFlowLayout : public kit::FlowLayout
{
public:
    static inline const QString kDecorationKind = QStringLiteral("zlDecorationID");

    ZLColorFlowLayout();

    bool stickyHeaders = false;
    bool decorationCoversHeader = false;
    // The band colours, used in turn by section. Absent, or empty, makes no bands.
    std::optional<QList<QColor>> decorationColors;
    // Asked for section insets and header sizes; the layout's own values where it does not
    // answer or has gone.
    std::weak_ptr<kit::FlowLayoutDelegate> delegate;

    // The flow's values, which the bands and the pinning also read: set them through this class
    // (the flow layout keeps its own copies and does not tell them).
    void setSectionInset(const QMargins &inset);
    QMargins sectionInset() const { return m_sectionInset; }
    void setHeaderReferenceSize(const QSize &size);
    QSize headerReferenceSize() const { return m_headerReferenceSize; }

    void prepareLayout() override;
    // A band without a frame: its colour (section modulo the number of colours) and zIndex -2.
    ZLColorFlowLayouAttributes layoutAttributesForDecorationView(const QString &kind, const kit::IndexPath &indexPath) const;
    std::vector<kit::CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const QRect &rect) const override;
    bool shouldInvalidateLayoutForBoundsChange(const QRect &newBounds) const override;

    // The bands of the last preparation, one per section, in section order.
    const std::vector<ZLColorFlowLayouAttributes> &decorationsAttributes() const { return *m_decorationsAttributes; }

private:
    bool hasColors() const { return decorationColors && !decorationColors->isEmpty(); }
    QMargins insetForSection(int section) const;
    int headerHeightForSection(int section) const;

    QMargins m_sectionInset;
    QSize m_headerReferenceSize;
    int m_preparedWidth = 0;
    // Shared with the band views, which find their band in it; they outlive no layout safely
    // otherwise.
    std::shared_ptr<std::vector<ZLColorFlowLayouAttributes>> m_decorationsAttributes;
};

// The band: a decoration whose background takes the band's colour.
class ZLColorFlowLayoutReusableView : public kit::CollectionReusableView
{
public:
    explicit ZLColorFlowLayoutReusableView(std::weak_ptr<const std::vector<ZLColorFlowLayouAttributes>> bands = {},
                                           QWidget *parent = nullptr);
    void apply(const ZLColorFlowLayouAttributes &attributes);
    std::optional<QColor> color() const { return m_color; }

protected:
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // The collection places decorations by frame only: the band whose frame this view now has
    // is the one it shows.
    void findBand();
    // Valid until the layout prepares again.
    const ZLColorFlowLayouAttributes *bandHere() const;

    std::weak_ptr<const std::vector<ZLColorFlowLayouAttributes>> m_bands;
    std::optional<QColor> m_color;
};

// A section header that reports its pinning state on the console; it changes nothing on screen.
class ZLHeaderFlowLayoutReusableView : public kit::CollectionReusableView
{
public:
    using kit::CollectionReusableView::CollectionReusableView;
    void apply(const kit::CollectionViewLayoutAttributes &attributes);
    void apply(const ZLColorFlowLayouAttributes &attributes);
};
