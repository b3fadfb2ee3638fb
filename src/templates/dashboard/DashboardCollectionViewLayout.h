#pragma once

#include "import/DashboardLayout.h"

#include "platform/kit/CollectionView.h"
#include "platform/kit/Ref.h"

#include <QHash>
#include <QMargins>
#include <QRectF>
#include <QString>

#include <map>
#include <optional>
#include <vector>

class DashboardCollectionViewLayout;

inline const QString KDashboardCollectionViewLayoutHeader = QStringLiteral("KDashboardCollectionViewLayoutHeader");

// Gives the page grid the height of a section's header.
class DashboardLayoutDelegate
{
public:
    virtual ~DashboardLayoutDelegate() = default;
    // None: the delegate does not answer, and the section has no header at all.
    virtual std::optional<qint64> dashboardCollectionViewLayoutHeaderHeightForSection(DashboardCollectionViewLayout *, int)
    {
        return std::nullopt;
    }
};

// Places the tiles of every section (one data row) on the unit grid of one dashboard layout: a
// page is as high as the collection, units share the room the fixed insets and spacings leave,
// and each cell of the layout is one tile frame; a header of the delegate's height stands above
// each section. Everything is computed in one pass per preparation; queries are lookups. Main
// thread.
class DashboardCollectionViewLayout : public kit::CollectionViewLayout
{
public:
    static constexpr QMargins landscapeInsets{176, 30, 176, 30}; // left, top, right, bottom
    static constexpr QMargins portraitInsets{48, 30, 48, 30};
    static constexpr double itemSpacingColumns = 22;
    static constexpr double itemSpacingRows = 45;
    static inline const QString InvalidGridMessage = QStringLiteral("Number of rows and columns must be greater than zero");

    explicit DashboardCollectionViewLayout(DashboardLayoutRef layout = nullptr) : m_layout(std::move(layout)) {}
    static std::shared_ptr<DashboardCollectionViewLayout> initWithLayout(DashboardLayoutRef layout)
    {
        return std::make_shared<DashboardCollectionViewLayout>(std::move(layout));
    }

    // 0: pages and sections stacked vertically; 1: side by side.
    qint64 scrollDirection() const { return m_scrollDirection; }
    void setScrollDirection(qint64 direction) { m_scrollDirection = direction; }
    // Held weakly (see kit::DelegateRef).
    DashboardLayoutDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(DashboardLayoutDelegate *delegate) { m_delegate.set(delegate); }
    void setDelegate(const kit::Ref<DashboardLayoutDelegate> &delegate) { m_delegate.set(delegate); }
    const DashboardLayoutRef &layout() const { return m_layout; }
    // Invalidates only for another object.
    void setLayout(const DashboardLayoutRef &layout);

    // The grid column the tile at the index path shows; a null text when it has no place.
    QString columnIdForIndexPath(const kit::IndexPath &indexPath) const;
    // "section-column": the section first.
    static QString makeKeyForColumn(const QString &columnId, qint64 section);

    const QRectF &contentFrame() const { return m_contentFrame; }
    const QHash<QString, kit::IndexPath> &columnsToIndexPathMap() const { return m_columnsToIndexPathMap; }
    // The margins of a collection of `size`: landscape when wider than high.
    static QMargins insetsForSize(const QSizeF &size);

    void calculateLayoutAttributesForSection(int section);

    void prepareLayout() override;
    QSize collectionViewContentSize() const override;
    // Every tile, then every header, whatever the rectangle: the collection keeps widgets only
    // for those in view.
    std::vector<kit::CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const QRect &rect) const override;
    std::optional<kit::CollectionViewLayoutAttributes> layoutAttributesForItem(const kit::IndexPath &indexPath) const override;
    // Headers reach the collection only through the rectangle query.
    std::optional<kit::CollectionViewLayoutAttributes> layoutAttributesForSupplementaryView(const QString &,
                                                                                           const kit::IndexPath &) const override
    {
        return std::nullopt;
    }
    std::optional<kit::CollectionViewLayoutAttributes> headerAttributesForSection(int section) const;

private:
    struct Tile
    {
        kit::CollectionViewLayoutAttributes attributes;
        QString columnId;
    };
    QSizeF collectionSize() const;

    qint64 m_scrollDirection = 0;
    kit::DelegateRef<DashboardLayoutDelegate> m_delegate;
    DashboardLayoutRef m_layout;
    QHash<QString, kit::IndexPath> m_columnsToIndexPathMap;
    std::map<kit::IndexPath, Tile> m_tiles;
    std::map<kit::IndexPath, kit::CollectionViewLayoutAttributes> m_headers;
    // The rectangle query's answer, made once per preparation.
    std::vector<kit::CollectionViewLayoutAttributes> m_all;
    QRectF m_contentFrame;
    bool m_reportedInvalidGrid = false;
};
