/*
 * Flows items of given sizes into wrapping rows and answers the collection view's layout queries
 * from the result. prepareLayout collects the sizes, from the view's delegate or the fixed item
 * size, passes them to the static layoutFrames and caches the fractional frames, the content
 * height and the width used. The other queries read that cache, so they give nothing useful before
 * a pass, and toKit rounds the frames to whole pixels on the way out.
 */
#include "forms/controls/ZLTagCollectionLayout.h"

#include <algorithm>
#include <cmath>

ZLTagCollectionLayoutDelegate *ZLTagCollectionLayout::collDelegate() const
{
    kit::CollectionView *view = collectionView();
    // The cast goes sideways between two separate interfaces, so it finds something only when the
    // delegate object implements both.
    return view ? dynamic_cast<ZLTagCollectionLayoutDelegate *>(view->collectionDelegate()) : nullptr;
}

QSizeF ZLTagCollectionLayout::sizeForIndexPath(const kit::IndexPath &indexPath) const
{
    if (ZLTagCollectionLayoutDelegate *delegate = collDelegate())
        if (const std::optional<QSizeF> size =
                delegate->sizeForItemAt(collectionView(), const_cast<ZLTagCollectionLayout *>(this), indexPath))
            return *size;
    return m_itemSize;
}

std::vector<QRectF> ZLTagCollectionLayout::layoutFrames(const std::vector<QSizeF> &sizes, double width,
                                                         const QMarginsF &inset, double interitemSpacing,
                                                         double lineSpacing, double *contentHeight)
{
    std::vector<QRectF> frames;
    frames.reserve(sizes.size());
    double x = inset.left();
    double y = inset.top();
    double height = 0;
    // With a width of 100, insets and gaps of 5 and items of 40 by 20, the first sits at x 5 and
    // the second at 50, as 50 + 40 + 2.5 fits. The third would start at 95, so it goes to x 5, y
    // 30, and the content height is 50 + 5.
    for (const QSizeF &size : sizes) {
        // Half the right inset counts; a sum equal to the width still fits. Every item takes the
        // test, the first one too, and a new row moves down by the height of the item opening it.
        if (x + size.width() + inset.right() / 2 > width) {
            x = inset.left();
            y = y + size.height() + lineSpacing;
        }
        frames.emplace_back(x, y, size.width(), size.height());
        x = x + size.width() + interitemSpacing;
        height = std::max(y + size.height(), height);
    }
    // With no items this is the bottom inset alone; the top inset enters only through an item's y.
    if (contentHeight)
        *contentHeight = height + inset.bottom();
    return frames;
}

void ZLTagCollectionLayout::prepareLayout()
{
    m_itemsAttrs = {};
    kit::CollectionView *view = collectionView();
    const int count = view ? std::max(0, view->numberOfItemsInSection(0)) : 0;
    std::vector<QSizeF> sizes;
    sizes.reserve(size_t(count));
    for (int item = 0; item < count; ++item)
        sizes.push_back(sizeForIndexPath(kit::IndexPath::forItem(item, 0)));
    // The frame's width: the collection view is not scrolled sideways.
    const double width = view ? view->width() : 0;
    // Left unset without a view, so that shouldInvalidateLayoutForBoundsChange asks for a pass
    // once one is attached.
    m_preparedWidth = view ? std::optional<double>(width) : std::nullopt;
    double height = 0;
    const std::vector<QRectF> frames = layoutFrames(sizes, width, m_sectionInset, m_interitemSpacing, m_lineSpacing, &height);
    m_itemsAttrs.reserve(frames.size());
    for (int item = 0; item < int(frames.size()); ++item)
        m_itemsAttrs.push_back({kit::IndexPath::forItem(item, 0), frames[size_t(item)]});
    m_itemsHeight = height;
}

QSize ZLTagCollectionLayout::collectionViewContentSize() const
{
    const kit::CollectionView *view = collectionView();
    return QSize(view ? view->width() : 0, int(std::ceil(m_itemsHeight)));
}

kit::CollectionViewLayoutAttributes ZLTagCollectionLayout::toKit(const ItemAttributes &attributes)
{
    kit::CollectionViewLayoutAttributes a;
    a.indexPath = attributes.indexPath;
    const QRectF &f = attributes.frame;
    const int left = int(std::lround(f.left()));
    const int top = int(std::lround(f.top()));
    // The edges are rounded, not the size, so frames that share an edge still share it: left 5.4
    // and width 10.4 give 5 to 16, which is 11 wide.
    a.frame = QRect(left, top, std::max(0, int(std::lround(f.right())) - left), std::max(0, int(std::lround(f.bottom())) - top));
    return a;
}

std::vector<kit::CollectionViewLayoutAttributes> ZLTagCollectionLayout::layoutAttributesForElementsInRect(const QRect &) const
{
    std::vector<kit::CollectionViewLayoutAttributes> all;
    all.reserve(m_itemsAttrs.size());
    for (const ItemAttributes &attributes : m_itemsAttrs)
        all.push_back(toKit(attributes));
    return all;
}

std::optional<kit::CollectionViewLayoutAttributes> ZLTagCollectionLayout::layoutAttributesForItem(const kit::IndexPath &indexPath) const
{
    if (indexPath.section != 0 || indexPath.item() < 0 || indexPath.item() >= int(m_itemsAttrs.size()))
        return std::nullopt;
    return toKit(m_itemsAttrs[size_t(indexPath.item())]);
}

bool ZLTagCollectionLayout::shouldInvalidateLayoutForBoundsChange(const QRect &newBounds) const
{
    // The collection view asks once its size has changed, so the width is compared with the one
    // the cache was laid out for, exactly.
    if (!collectionView())
        return false;
    return !m_preparedWidth || double(newBounds.width()) != *m_preparedWidth;
}
