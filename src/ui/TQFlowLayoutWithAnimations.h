#pragma once

#include "platform/kit/CollectionView.h"

#include <QMatrix4x4>
#include <QPointF>
#include <QSizeF>
#include <QTransform>

#include <optional>
#include <vector>

// One change of a batch update, as the collection announces it to its layout.
struct CollectionViewUpdateItem
{
    enum class Action { Insert = 0, Delete = 1, Reload = 2, Move = 3, None = 4 };
    Action updateAction = Action::None;
    std::optional<kit::IndexPath> indexPathBeforeUpdate;
    std::optional<kit::IndexPath> indexPathAfterUpdate;
};

// Where the layout puts one item, with the transforms the kit's attributes do not carry: a 2-D
// transform about the centre and a 3-D one (Qt's column convention; m(3, 2) is the perspective).
struct TQLayoutAttributes
{
    kit::IndexPath indexPath;
    QPointF center;
    QSizeF size;
    double alpha = 1.0;
    int zIndex = 0;
    QTransform transform;
    QMatrix4x4 transform3D;

    // The frame without transforms.
    QRectF frame() const { return QRectF(center.x() - size.width() / 2, center.y() - size.height() / 2, size.width(), size.height()); }
    // The frame the transforms give on screen, for the kit, which places plain rectangles.
    QRectF transformedFrame() const;
    kit::CollectionViewLayoutAttributes toKit() const;
    static TQLayoutAttributes fromKit(const kit::CollectionViewLayoutAttributes &attributes);
};

// A flow layout whose inserted items fly in, turning, from the bottom centre of the visible
// area and whose deleted items fly out toward the viewer; one pinched item can show at a square
// size above its neighbours.
class TQFlowLayoutWithAnimations : public kit::FlowLayout
{
public:
    TQFlowLayoutWithAnimations();

    // The caller invalidates the layout after either.
    void resizeItemAtIndexPath(const kit::IndexPath &indexPath, double withPinchDistance);
    void resetPinchedItem();
    std::optional<kit::IndexPath> pinchedItem() const { return m_pinchedItem; }
    QSizeF pinchedItemSize() const { return m_pinchedItemSize; }
    QSize previousSize() const { return m_previousSize; }

    // The index paths of the batch still to animate; none outside a batch.
    const std::optional<std::vector<kit::IndexPath>> &indexPathsToAnimate() const { return m_indexPathsToAnimate; }
    void prepareForCollectionViewUpdates(const std::vector<CollectionViewUpdateItem> &updateItems);
    void finalizeCollectionViewUpdates();

    std::optional<TQLayoutAttributes> attributesForItemAtIndexPath(const kit::IndexPath &indexPath) const;
    // Each uses up the index path's entry in the batch: asked again, it gives the plain attributes.
    std::optional<TQLayoutAttributes> initialLayoutAttributesForAppearingItemAtIndexPath(const kit::IndexPath &indexPath) const;
    std::optional<TQLayoutAttributes> finalLayoutAttributesForDisappearingItemAtIndexPath(const kit::IndexPath &indexPath) const;

    void prepareLayout() override;
    std::vector<kit::CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const QRect &rect) const override;
    std::optional<kit::CollectionViewLayoutAttributes> layoutAttributesForItem(const kit::IndexPath &indexPath) const override;
    std::optional<kit::CollectionViewLayoutAttributes> initialLayoutAttributesForAppearingItem(const kit::IndexPath &indexPath) const override;
    std::optional<kit::CollectionViewLayoutAttributes> finalLayoutAttributesForDisappearingItem(const kit::IndexPath &indexPath) const override;
    bool shouldInvalidateLayoutForBoundsChange(const QRect &newBounds) const override;

private:
    void applyPinch(kit::CollectionViewLayoutAttributes &attributes) const;
    bool takeFromBatch(const kit::IndexPath &indexPath) const;

    // Used up by the appearing and disappearing queries, which the kit makes through const calls.
    mutable std::optional<std::vector<kit::IndexPath>> m_indexPathsToAnimate;
    std::optional<kit::IndexPath> m_pinchedItem;
    QSizeF m_pinchedItemSize;
    QSize m_previousSize;
};
