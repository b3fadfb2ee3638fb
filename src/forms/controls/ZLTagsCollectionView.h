#pragma once

#include "forms/controls/ZLTagCollectionLayout.h"

#include "platform/kit/CollectionView.h"
#include "platform/kit/Label.h"
#include "platform/kit/Ref.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <vector>

class ZLTagsCollectionView;

// Hears of each tag a tap selected or deselected, once the chip's animation has ended.
class ZLTagsCollectionViewDeleagte
{
public:
    virtual ~ZLTagsCollectionViewDeleagte() = default;
    virtual void tagCollectionViewDidSelectTagIndex(ZLTagsCollectionView *view, int didSelectTagIndex) = 0;
    virtual void tagCollectionViewDidDeSelectTagIndex(ZLTagsCollectionView *view, int didDeSelectTagIndex) = 0;
};

// One chip: a label inside a rounded, bordered cell. Its look is set by the tag view.
class ZLTagsCollectionViewCell : public kit::CollectionViewCell
{
public:
    static inline const QString NibName = QStringLiteral("ZLTagsCollectionViewCell");

    explicit ZLTagsCollectionViewCell(QWidget *parent = nullptr);

    kit::Label *tagLabel() const { return m_tagLabel; }
    void setTagLabel(kit::Label *label) { m_tagLabel = label; }

    // The cell's layer: rounded corners that clip the content, and a border drawn over it.
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    bool clipsToBounds() const { return m_clipsToBounds; }
    void setClipsToBounds(bool clips);
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color);

    // A cell of the file "ZLTagsCollectionViewCell".
    static ZLTagsCollectionViewCell *build();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class Border;
    void updateShape();

    QPointer<kit::Label> m_tagLabel;
    Border *m_border = nullptr;
    double m_cornerRadius = 0;
    bool m_clipsToBounds = false;
    double m_borderWidth = 0;
    QColor m_borderColor = Qt::black;
};

// A cloud of tags as rounded chips in wrapping rows; each tap toggles its tag between selected
// and unselected (any number at once) and tells the delegate after the 0.3 s animation.
class ZLTagsCollectionView : public kit::CollectionView,
                             public kit::CollectionViewDataSource,
                             public kit::CollectionViewDelegate,
                             public ZLTagCollectionLayoutDelegate
{
public:
    static inline const QString ReuseIdentifier = QStringLiteral("tagCell");
    static constexpr double SelectionDuration = 0.3;
    static constexpr double ChipPadding = 10;
    static constexpr double MinimumChipWidth = 20;

    explicit ZLTagsCollectionView(QWidget *parent = nullptr);

    // Held weakly: a delegate that is a QObject and has gone is never called.
    ZLTagsCollectionViewDeleagte *tagDelegate() const;
    void setTagDelegate(ZLTagsCollectionViewDeleagte *delegate);

    QColor tagTextColor() const { return m_tagTextColor; }
    void setTagTextColor(const QColor &color) { m_tagTextColor = color; }
    QColor tagTextSelectedColor() const { return m_tagTextSelectedColor; }
    void setTagTextSelectedColor(const QColor &color) { m_tagTextSelectedColor = color; }
    QColor tagBackgroundColor() const { return m_tagBackgroundColor; }
    void setTagBackgroundColor(const QColor &color) { m_tagBackgroundColor = color; }
    QColor tagSelectedBackgroundColor() const { return m_tagSelectedBackgroundColor; }
    void setTagSelectedBackgroundColor(const QColor &color) { m_tagSelectedBackgroundColor = color; }
    double tagCornerRadius() const { return m_tagCornerRadius; }
    void setTagCornerRadius(double radius) { m_tagCornerRadius = radius; }
    QFont tagFont() const { return m_tagFont; }
    void setTagFont(const QFont &font) { m_tagFont = font; }

    QStringList tags() const { return m_tags; }
    // Clears the selection and reloads, also for the same tags again.
    void setTags(const QStringList &tags);
    // Replaces the selection as given (unsorted, duplicates and unknown positions kept) and
    // reloads; the delegate is not told.
    void selectIndexes(const QList<int> &indexes);
    const QList<int> &selectedIndexes() const { return m_selectedIndexes; }

    // Shows the chip selected or not (0.3 s when animated); changes no selection.
    void selectCell(ZLTagsCollectionViewCell *cell, bool isSelected, bool isAnimated,
                    std::function<void(bool)> completion = {});

    // The chip's size for a tag in this view: text + 10 each way, the width at most the view's
    // less 10 and at least 20.
    QSizeF chipSize(const QString &tag) const;

    using kit::CollectionView::cellForItemAtIndexPath;
    using kit::CollectionView::numberOfItemsInSection;

    // Data source, delegate and sizes.
    int numberOfItemsInSection(kit::CollectionView *, int section) override;
    kit::CollectionViewCell *cellForItemAtIndexPath(kit::CollectionView *, const kit::IndexPath &indexPath) override;
    void didSelectItemAtIndexPath(kit::CollectionView *, const kit::IndexPath &indexPath) override;
    std::optional<QSizeF> sizeForItemAt(kit::CollectionView *, ZLTagCollectionLayout *, const kit::IndexPath &indexPath) override;

private:
    struct TagEntry
    {
        int index;
        QString tag;
    };
    void commonInit();
    void setTagsData(std::vector<TagEntry> data);
    const TagEntry *entryAt(const kit::IndexPath &indexPath) const;

    kit::DelegateRef<ZLTagsCollectionViewDeleagte> m_tagDelegate;
    QPointer<QObject> m_tagDelegateObject;
    bool m_tagDelegateIsObject = false;
    QColor m_tagTextColor = Qt::black;
    QColor m_tagTextSelectedColor = Qt::white;
    QColor m_tagBackgroundColor = Qt::white;
    QColor m_tagSelectedBackgroundColor = QColor(0, 122, 255);
    double m_tagCornerRadius = 5;
    QFont m_tagFont;
    QStringList m_tags;
    std::vector<TagEntry> m_tagsData;
    QList<int> m_selectedIndexes;
};

// Pins `view` to `receiver` by four edges, each constant the inset with its own sign: the view's
// top = receiver's top + top, bottom = receiver's bottom + bottom, leading = receiver's leading +
// left, trailing = receiver's trailing + right. `superView` keeps the constraints and applies
// them whenever it lays out.
struct ZLEdgeConstraint
{
    enum class Attribute { top, bottom, leading, trailing };
    QPointer<QWidget> item;
    QPointer<QWidget> toItem;
    Attribute attribute;
    double constant;
};
void contraintToView(QWidget *receiver, QWidget *view, const QMarginsF &equalToInsets, QWidget *superView);
// The edge constraints added to a view, in order.
std::vector<ZLEdgeConstraint> edgeConstraints(const QWidget *superView);
// Moves and sizes every pinned view of `superView` as its constraints say.
void applyEdgeConstraints(QWidget *superView);
