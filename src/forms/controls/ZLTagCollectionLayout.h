#pragma once

#include "platform/kit/CollectionView.h"

#include <QMarginsF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

class ZLTagCollectionLayout;

// Gives the layout each item's size; a collection view delegate that also is one of these is
// asked for every item on every pass.
class ZLTagCollectionLayoutDelegate
{
public:
    virtual ~ZLTagCollectionLayoutDelegate() = default;
    // None: the layout's itemSize().
    virtual std::optional<QSizeF> sizeForItemAt(kit::CollectionView *collectionView, ZLTagCollectionLayout *layout,
                                                const kit::IndexPath &indexPath) = 0;
};

// Lays the items of section 0 from left to right in rows that wrap downwards, as words in a
// paragraph: every row left-aligned, its items top-aligned at the row's top, gaps exactly the
// inter-item spacing. All frames are found in one pass and kept; every query is answered from
// them, and every item is handed over for any rectangle asked.
class ZLTagCollectionLayout : public kit::CollectionViewLayout
{
public:
    struct ItemAttributes
    {
        kit::IndexPath indexPath;
        QRectF frame;
    };
    enum class ScrollDirection { Vertical, Horizontal };

    // --- The flow settings the owner sets; the layout only reads them ---
    QMarginsF sectionInset() const { return m_sectionInset; }
    void setSectionInset(const QMarginsF &inset) { m_sectionInset = inset; invalidateLayout(); }
    double minimumInteritemSpacing() const { return m_interitemSpacing; }
    void setMinimumInteritemSpacing(double spacing) { m_interitemSpacing = spacing; invalidateLayout(); }
    double minimumLineSpacing() const { return m_lineSpacing; }
    void setMinimumLineSpacing(double spacing) { m_lineSpacing = spacing; invalidateLayout(); }
    QSizeF itemSize() const { return m_itemSize; }
    void setItemSize(const QSizeF &size) { m_itemSize = size; invalidateLayout(); }
    // Kept for the owner; rows grow downwards whatever it says.
    ScrollDirection scrollDirection() const { return m_scrollDirection; }
    void setScrollDirection(ScrollDirection direction) { m_scrollDirection = direction; }

    // The cache of the last pass: one entry per item, in item order, and the content height with
    // the bottom inset. Values written here are answered until the next pass.
    const std::vector<ItemAttributes> &itemsAttrs() const { return m_itemsAttrs; }
    void setItemsAttrs(std::vector<ItemAttributes> attributes) { m_itemsAttrs = std::move(attributes); }
    double itemsHeight() const { return m_itemsHeight; }
    void setItemsHeight(double height) { m_itemsHeight = height; }

    // The attached collection view's delegate when it gives item sizes; none otherwise.
    ZLTagCollectionLayoutDelegate *collDelegate() const;

    void prepareLayout() override;
    // The collection's width by its content height.
    QSize collectionViewContentSize() const override;
    std::vector<kit::CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const QRect &rect) const override;
    std::optional<kit::CollectionViewLayoutAttributes> layoutAttributesForItem(const kit::IndexPath &indexPath) const override;
    // Only a new width lays the items out again (scrolling and a new height do not).
    bool shouldInvalidateLayoutForBoundsChange(const QRect &newBounds) const override;

    // One pass over `sizes` for a row `width` wide: the frames and the content height.
    static std::vector<QRectF> layoutFrames(const std::vector<QSizeF> &sizes, double width, const QMarginsF &inset,
                                            double interitemSpacing, double lineSpacing, double *contentHeight);

private:
    QSizeF sizeForIndexPath(const kit::IndexPath &indexPath) const;
    static kit::CollectionViewLayoutAttributes toKit(const ItemAttributes &attributes);

    QMarginsF m_sectionInset;
    double m_interitemSpacing = 10;
    double m_lineSpacing = 10;
    QSizeF m_itemSize = QSizeF(50, 50);
    ScrollDirection m_scrollDirection = ScrollDirection::Vertical;
    std::vector<ItemAttributes> m_itemsAttrs;
    double m_itemsHeight = 0;
    // The width the cache was laid out for.
    std::optional<double> m_preparedWidth;
};
