/*
 * Adds a pinched item and fly-in and fly-out animations to a flow layout. The base class places
 * the items; the pinch is then applied to its answers, so the animations start from the pinched
 * frame as well. An update batch first records which index paths animate, each request for
 * starting or final attributes uses up one record, and the end of the batch drops the rest.
 * Transforms are worked out on TQLayoutAttributes and reach the kit only as a plain frame.
 */
#include "ui/TQFlowLayoutWithAnimations.h"

#include <QVector3D>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int PinchedZIndex = 100;

// The fly-in: a fifth of the size, half a turn.
QTransform appearingTransform()
{
    QTransform transform;
    transform.scale(0.2, 0.2);
    // The half turn does not change the bounding box, so a 50 × 50 item comes out of toKit() as 10
    // × 10.
    transform.rotateRadians(std::numbers::pi);
    return transform;
}

// The fly-out: a perspective of 1/20000 with the item moved 19500 points toward the viewer,
// which draws it 40 times larger.
QMatrix4x4 disappearingTransform()
{
    QMatrix4x4 transform;
    // This entry makes w = 1 - z / 20000. At z = 19500 that is 0.025, and dividing by it gives the
    // factor 1 / 0.025 = 40.
    transform(3, 2) = -1.0f / 20000.0f;
    // Multiplied in after the perspective, so it acts on a point before it. The other way round,
    // points at z = 0 would keep w = 1 and not grow.
    transform.translate(0, 0, 19500);
    return transform;
}

} // namespace

QRectF TQLayoutAttributes::transformedFrame() const
{
    // The rectangle is laid around the origin so that scaling and turning happen about the item's
    // centre; the centre is added back at the end.
    const QRectF local(-size.width() / 2, -size.height() / 2, size.width(), size.height());
    QRectF mapped = transform.mapRect(local);
    if (!transform3D.isIdentity()) {
        // The flat transform has been applied by now. The four corners go through the perspective
        // one by one, and the result is the box around them.
        const QPointF corners[] = {mapped.topLeft(), mapped.topRight(), mapped.bottomLeft(), mapped.bottomRight()};
        qreal left = 0, top = 0, right = 0, bottom = 0;
        bool first = true;
        for (const QPointF &corner : corners) {
            const QPointF p = transform3D.map(QVector3D(float(corner.x()), float(corner.y()), 0)).toPointF();
            left = first ? p.x() : std::min(left, p.x());
            right = first ? p.x() : std::max(right, p.x());
            top = first ? p.y() : std::min(top, p.y());
            bottom = first ? p.y() : std::max(bottom, p.y());
            first = false;
        }
        mapped = QRectF(QPointF(left, top), QPointF(right, bottom));
    }
    return mapped.translated(center);
}

kit::CollectionViewLayoutAttributes TQLayoutAttributes::toKit() const
{
    kit::CollectionViewLayoutAttributes attributes;
    attributes.indexPath = indexPath;
    // The kit's attributes get no transform here, so the frame has to carry its effect; a turn as
    // such is lost.
    attributes.frame = transformedFrame().toRect();
    attributes.alpha = alpha;
    attributes.zIndex = zIndex;
    return attributes;
}

TQLayoutAttributes TQLayoutAttributes::fromKit(const kit::CollectionViewLayoutAttributes &attributes)
{
    TQLayoutAttributes result;
    result.indexPath = attributes.indexPath;
    // Taken as QRectF because QRect::center() works in whole points: a 50 × 50 frame at 0, 0 gives
    // 25 here and 24 there.
    result.center = QRectF(attributes.frame).center();
    result.size = attributes.frame.size();
    result.alpha = attributes.alpha;
    result.zIndex = attributes.zIndex;
    return result;
}

TQFlowLayoutWithAnimations::TQFlowLayoutWithAnimations()
{
    setItemSize(QSize(50, 50));
    setMinimumLineSpacing(16);
    setSectionInset(QMargins(8, 8, 8, 8));
}

void TQFlowLayoutWithAnimations::resizeItemAtIndexPath(const kit::IndexPath &indexPath, double withPinchDistance)
{
    // Recorded only. The layout is not invalidated here or in resetPinchedItem(), so the change
    // shows when attributes are next asked for. One distance serves as both width and height.
    m_pinchedItem = indexPath;
    m_pinchedItemSize = QSizeF(withPinchDistance, withPinchDistance);
}

void TQFlowLayoutWithAnimations::resetPinchedItem()
{
    m_pinchedItem.reset();
    m_pinchedItemSize = QSizeF(0, 0);
}

void TQFlowLayoutWithAnimations::prepareLayout()
{
    kit::FlowLayout::prepareLayout();
    // Remembered for shouldInvalidateLayoutForBoundsChange(). Without a view the last size stays.
    if (kit::CollectionView *view = collectionView())
        m_previousSize = view->size();
}

void TQFlowLayoutWithAnimations::applyPinch(kit::CollectionViewLayoutAttributes &attributes) const
{
    const QPointF centre = QRectF(attributes.frame).center();
    const QSizeF size = m_pinchedItemSize;
    // The item grows about its centre and its neighbours do not move: a frame of 50 × 50 at 8, 8
    // has its centre at 33, 33, and a distance of 100 makes it 100 × 100 at -17, -17.
    attributes.frame = QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height()).toRect();
    attributes.zIndex = PinchedZIndex;
}

std::vector<kit::CollectionViewLayoutAttributes> TQFlowLayoutWithAnimations::layoutAttributesForElementsInRect(const QRect &rect) const
{
    std::vector<kit::CollectionViewLayoutAttributes> all = kit::FlowLayout::layoutAttributesForElementsInRect(rect);
    if (m_pinchedItem) {
        const auto found = std::find_if(all.begin(), all.end(), [this](const kit::CollectionViewLayoutAttributes &a) {
            // The category is checked as well, so that another kind of element with the same index
            // path is not enlarged.
            return a.category == kit::CollectionViewLayoutAttributes::Category::Cell && a.indexPath == *m_pinchedItem;
        });
        if (found != all.end())
            applyPinch(*found);
    }
    return all;
}

std::optional<kit::CollectionViewLayoutAttributes> TQFlowLayoutWithAnimations::layoutAttributesForItem(const kit::IndexPath &indexPath) const
{
    std::optional<kit::CollectionViewLayoutAttributes> attributes = kit::FlowLayout::layoutAttributesForItem(indexPath);
    // The same change as in the query by rectangle, so that both give one frame for the pinched
    // item.
    if (attributes && m_pinchedItem && indexPath == *m_pinchedItem)
        applyPinch(*attributes);
    return attributes;
}

void TQFlowLayoutWithAnimations::prepareForCollectionViewUpdates(const std::vector<CollectionViewUpdateItem> &updateItems)
{
    std::vector<kit::IndexPath> paths;
    for (const CollectionViewUpdateItem &item : updateItems) {
        switch (item.updateAction) {
        case CollectionViewUpdateItem::Action::Insert:
            // An inserted item is known by its path after the update, a deleted one by its path
            // before it. A move records both, since it can be asked about as leaving and as
            // arriving.
            if (item.indexPathAfterUpdate)
                paths.push_back(*item.indexPathAfterUpdate);
            break;
        case CollectionViewUpdateItem::Action::Delete:
            if (item.indexPathBeforeUpdate)
                paths.push_back(*item.indexPathBeforeUpdate);
            break;
        case CollectionViewUpdateItem::Action::Move:
            if (item.indexPathBeforeUpdate)
                paths.push_back(*item.indexPathBeforeUpdate);
            if (item.indexPathAfterUpdate)
                paths.push_back(*item.indexPathAfterUpdate);
            break;
        case CollectionViewUpdateItem::Action::Reload:
        case CollectionViewUpdateItem::Action::None:
            break;
        }
    }
    // Replaces what an earlier batch left. A path can be in the list twice, for example when item
    // 2 is deleted and another is inserted at 2.
    m_indexPathsToAnimate = std::move(paths);
}

void TQFlowLayoutWithAnimations::finalizeCollectionViewUpdates()
{
    m_indexPathsToAnimate.reset();
}

bool TQFlowLayoutWithAnimations::takeFromBatch(const kit::IndexPath &indexPath) const
{
    // No batch is running, so items that come and go for other reasons are not animated.
    if (!m_indexPathsToAnimate)
        return false;
    auto found = std::find(m_indexPathsToAnimate->begin(), m_indexPathsToAnimate->end(), indexPath);
    if (found == m_indexPathsToAnimate->end())
        return false;
    // Removes one entry, although the method is const: a second request for the same path finds
    // nothing unless the path was recorded twice. Asking for attributes merely to look at them
    // therefore costs the item its animation.
    m_indexPathsToAnimate->erase(found);
    return true;
}

std::optional<TQLayoutAttributes> TQFlowLayoutWithAnimations::attributesForItemAtIndexPath(const kit::IndexPath &indexPath) const
{
    const std::optional<kit::CollectionViewLayoutAttributes> attributes = layoutAttributesForItem(indexPath);
    if (!attributes)
        return std::nullopt;
    return TQLayoutAttributes::fromKit(*attributes);
}

std::optional<TQLayoutAttributes> TQFlowLayoutWithAnimations::initialLayoutAttributesForAppearingItemAtIndexPath(const kit::IndexPath &indexPath) const
{
    std::optional<TQLayoutAttributes> attributes = attributesForItemAtIndexPath(indexPath);
    // The order matters: without attributes the batch is not touched and the entry stays.
    if (attributes && takeFromBatch(indexPath)) {
        attributes->transform = appearingTransform();
        if (kit::CollectionView *view = collectionView()) {
            const QRectF bounds(view->contentOffset(), view->size());
            // The middle of the visible area's lower edge, in content coordinates. A 320 × 480
            // view scrolled down by 200 gives 160, 680.
            attributes->center = QPointF(bounds.x() + bounds.width() / 2, bounds.y() + bounds.height());
        }
    }
    return attributes;
}

std::optional<TQLayoutAttributes> TQFlowLayoutWithAnimations::finalLayoutAttributesForDisappearingItemAtIndexPath(const kit::IndexPath &indexPath) const
{
    std::optional<TQLayoutAttributes> attributes = attributesForItemAtIndexPath(indexPath);
    if (!attributes)
        return std::nullopt;
    if (takeFromBatch(indexPath)) {
        attributes->transform3D = disappearingTransform();
        if (kit::CollectionView *view = collectionView())
            attributes->center = QRectF(view->geometry()).center();
        attributes->alpha = 0.2;
        attributes->zIndex = 1;
    } else {
        // An item outside the batch stays opaque at its place in the layout.
        attributes->alpha = 1.0;
    }
    return attributes;
}

std::optional<kit::CollectionViewLayoutAttributes> TQFlowLayoutWithAnimations::initialLayoutAttributesForAppearingItem(const kit::IndexPath &indexPath) const
{
    auto attributes = initialLayoutAttributesForAppearingItemAtIndexPath(indexPath);
    if (!attributes)
        return std::nullopt;
    // What the kit receives is the shrunken frame at the starting point, already worked out from
    // the transform.
    return attributes->toKit();
}

std::optional<kit::CollectionViewLayoutAttributes> TQFlowLayoutWithAnimations::finalLayoutAttributesForDisappearingItem(const kit::IndexPath &indexPath) const
{
    auto attributes = finalLayoutAttributesForDisappearingItemAtIndexPath(indexPath);
    if (!attributes)
        return std::nullopt;
    return attributes->toKit();
}

// Compared with the size the layout was last prepared for: the kit asks after the collection
// has taken its new size, so its current size would always match and a turn would keep the old
// layout.
bool TQFlowLayoutWithAnimations::shouldInvalidateLayoutForBoundsChange(const QRect &newBounds) const
{
    // Only the size counts, so scrolling, which moves the bounds, keeps the layout; a turn from
    // 320 × 480 to 480 × 320 renews it.
    return newBounds.size() != m_previousSize;
}
