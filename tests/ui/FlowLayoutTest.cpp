/*
 * Checks a flow layout that animates items in and out and enlarges one pinched item. Each test
 * builds a FlowFixture, whose collection is already laid out and scrolled, and then calls the
 * layout directly. For a batch the order is prepareForCollectionViewUpdates, the queries for
 * appearing and disappearing items, then finalizeCollectionViewUpdates: the first fills a list of
 * index paths, an animated query uses up its entry, and the last drops the list. Queries ending in
 * AtIndexPath return the layout's own attributes with transforms, the shorter kit ones plain
 * integer frames.
 */
#include "ui/TQFlowLayoutWithAnimations.h"

#include "platform/kit/CollectionView.h"

#include <QVector3D>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

using kit::IndexPath;
using Action = CollectionViewUpdateItem::Action;

namespace {

// Gives no cells, because the tests read layout attributes and never look at a cell. The count is
// what fills the layout.
class TwelveItems : public kit::CollectionViewDataSource
{
public:
    int numberOfItemsInSection(kit::CollectionView *, int) override { return 12; }
    kit::CollectionViewCell *cellForItemAtIndexPath(kit::CollectionView *, const IndexPath &) override { return nullptr; }
};

// A 320 × 480 collection of twelve items, scrolled down by 30 points, in a parent at (0, 0).
struct FlowFixture
{
    FlowFixture()
    {
        parent.resize(320, 600);
        collection = new kit::CollectionView(layout, &parent);
        collection->setGeometry(0, 40, 320, 480);
        collection->setDataSource(&items);
        collection->reloadData();
        layout->prepareLayout();
        // Twelve items make three lines ending at 8 + 3 * 50 + 2 * 16 = 190, which would leave a
        // 480-point collection nothing to scroll. The larger content size makes room for the
        // offset and so is set before it.
        collection->setContentSize(QSize(320, 1000));
        collection->setContentOffset(QPoint(0, 30));
    }
    // Returns a copy, which stays as it was when the layout changes later. The item must exist,
    // since the result is dereferenced.
    TQLayoutAttributes plain(int item) const { return *layout->attributesForItemAtIndexPath(IndexPath::forItem(item, 0)); }

    QWidget parent;
    TwelveItems items;
    std::shared_ptr<TQFlowLayoutWithAnimations> layout = std::make_shared<TQFlowLayoutWithAnimations>();
    kit::CollectionView *collection = nullptr;
};

// An insertion has no path before the update and a deletion none after it; moves and reloads carry
// both.
CollectionViewUpdateItem update(Action action, std::optional<IndexPath> before, std::optional<IndexPath> after)
{
    return {action, before, after};
}

// The diagonal is 0.2 * cos 180° = -0.2 and the rest 0.2 * sin 180° = 0. A tolerance is needed
// because the sine of a floating-point pi is not exactly zero. Translation is not compared; tests
// that care about position check the centre.
bool isAppearingTransform(const QTransform &t)
{
    // A fifth of the size, turned by half a turn: both axes flipped.
    return std::abs(t.m11() + 0.2) < 1e-9 && std::abs(t.m22() + 0.2) < 1e-9 && std::abs(t.m12()) < 1e-9 && std::abs(t.m21()) < 1e-9;
}

// Entry (3, 2) is the perspective term, which feeds z into w. Both mapped points have z = 0, so it
// does not affect them and they show the scale directly: a unit step right or down lands at 40.
bool isDisappearingTransform(const QMatrix4x4 &t)
{
    const QPointF right = t.map(QVector3D(1, 0, 0)).toPointF();
    const QPointF down = t.map(QVector3D(0, 1, 0)).toPointF();
    return std::abs(t(3, 2) + 1.0f / 20000.0f) < 1e-9 && std::abs(right.x() - 40) < 1e-3 && std::abs(down.y() - 40) < 1e-3;
}

} // namespace

TEST(FlowLayout, New_Has50PointItems16PointLinesAnd8PointInsets)
{
    FlowFixture f;
    EXPECT_EQ(f.layout->itemSize(), QSize(50, 50));
    // A line has 320 - 2 * 8 = 304 points for items. Five take 250; six would take 300 and leave 4
    // points for five gaps.
    EXPECT_EQ(f.plain(0).frame(), QRectF(8, 8, 50, 50));
    // Five items fit a 320-point line; the sixth starts the next one 16 points lower.
    EXPECT_EQ(f.plain(5).frame(), QRectF(8, 8 + 50 + 16, 50, 50));
    EXPECT_EQ(f.plain(0).zIndex, 0);
    EXPECT_FALSE(f.layout->indexPathsToAnimate());
    EXPECT_FALSE(f.layout->pinchedItem());
}

TEST(FlowLayout, UpdateBatch_ListsInsertedDeletedAndBothPathsOfMovedItems)
{
    struct Case
    {
        const char *name;
        std::vector<CollectionViewUpdateItem> items;
        std::vector<IndexPath> listed;
    } const cases[] = {
        {"insert", {update(Action::Insert, std::nullopt, IndexPath::forItem(2, 0))}, {IndexPath::forItem(2, 0)}},
        {"delete", {update(Action::Delete, IndexPath::forItem(1, 0), std::nullopt)}, {IndexPath::forItem(1, 0)}},
        {"move", {update(Action::Move, IndexPath::forItem(1, 0), IndexPath::forItem(3, 0))}, {IndexPath::forItem(1, 0), IndexPath::forItem(3, 0)}},
        {"reload", {update(Action::Reload, IndexPath::forItem(4, 0), IndexPath::forItem(4, 0))}, {}},
        {"none", {update(Action::None, std::nullopt, std::nullopt)}, {}},
        {"mixed",
         {update(Action::Delete, IndexPath::forItem(0, 0), std::nullopt), update(Action::Reload, IndexPath::forItem(2, 0), IndexPath::forItem(2, 0)),
          update(Action::Insert, std::nullopt, IndexPath::forItem(5, 0))},
         {IndexPath::forItem(0, 0), IndexPath::forItem(5, 0)}},
    };
    for (const Case &c : cases) {
        FlowFixture f;
        f.layout->prepareForCollectionViewUpdates(c.items);
        // A batch with nothing to animate still has a list, though an empty one; having no list
        // means that no batch is open. The reload and none cases rest on that difference.
        ASSERT_TRUE(f.layout->indexPathsToAnimate()) << c.name;
        EXPECT_EQ(*f.layout->indexPathsToAnimate(), c.listed) << c.name;
        f.layout->finalizeCollectionViewUpdates();
        EXPECT_FALSE(f.layout->indexPathsToAnimate()) << c.name;
    }
}

TEST(FlowLayout, InsertedItem_GrowsTurningFromTheBottomCentreOfTheVisibleAreaOnce)
{
    FlowFixture f;
    const IndexPath inserted = IndexPath::forItem(2, 0);
    f.layout->prepareForCollectionViewUpdates({update(Action::Insert, std::nullopt, inserted)});
    // The query takes the path off the list, so its result is kept for the checks below instead of
    // being asked for again.
    const TQLayoutAttributes first = *f.layout->initialLayoutAttributesForAppearingItemAtIndexPath(inserted);
    EXPECT_TRUE(isAppearingTransform(first.transform));
    // The visible area is (0, 30, 320, 480) in content coordinates.
    EXPECT_EQ(first.center, QPointF(160, 510));
    EXPECT_EQ(first.size, f.plain(2).size);
    // The entry was used up: plain attributes now.
    const TQLayoutAttributes again = *f.layout->initialLayoutAttributesForAppearingItemAtIndexPath(inserted);
    EXPECT_TRUE(again.transform.isIdentity());
    EXPECT_EQ(again.center, f.plain(2).center);
    EXPECT_TRUE(f.layout->indexPathsToAnimate()->empty());
}

TEST(FlowLayout, KitAnimatingABatch_GetsTheFramesTheTransformsGive)
{
    FlowFixture f;
    const IndexPath inserted = IndexPath::forItem(2, 0);
    const IndexPath deleted = IndexPath::forItem(3, 0);
    f.layout->prepareForCollectionViewUpdates({update(Action::Insert, std::nullopt, inserted), update(Action::Delete, deleted, std::nullopt)});
    const auto appearing = f.layout->initialLayoutAttributesForAppearingItem(inserted);
    ASSERT_TRUE(appearing);
    // 50 * 0.2 = 10 points square around (160, 510), so the corner is at 160 - 5 = 155 and 510 - 5
    // = 505. The half turn does not change a square's outline.
    EXPECT_EQ(appearing->frame, QRect(155, 505, 10, 10));
    const auto disappearing = f.layout->finalLayoutAttributesForDisappearingItem(deleted);
    ASSERT_TRUE(disappearing);
    // 50 * 40 = 2000 points square around (160, 280), so the corner lies 1000 points left of and
    // above the centre.
    EXPECT_EQ(disappearing->frame, QRect(160 - 1000, 280 - 1000, 2000, 2000));
    EXPECT_DOUBLE_EQ(disappearing->alpha, 0.2);
    EXPECT_EQ(disappearing->zIndex, 1);
}

TEST(FlowLayout, DeletedItem_FliesTowardTheViewerAndOthersStayOpaque)
{
    FlowFixture f;
    const IndexPath deleted = IndexPath::forItem(1, 0);
    f.layout->prepareForCollectionViewUpdates({update(Action::Delete, deleted, std::nullopt)});
    // The centre expected below is x = 320 / 2 = 160 and y = 40 + 480 / 2 = 280, because the
    // collection sits at y = 40 in its parent. The scroll offset of 30 plays no part here, unlike
    // for an appearing item.
    const TQLayoutAttributes gone = *f.layout->finalLayoutAttributesForDisappearingItemAtIndexPath(deleted);
    EXPECT_TRUE(isDisappearingTransform(gone.transform3D));
    // The collection's centre in its parent.
    EXPECT_EQ(gone.center, QPointF(160, 280));
    EXPECT_DOUBLE_EQ(gone.alpha, 0.2);
    EXPECT_EQ(gone.zIndex, 1);
    EXPECT_NEAR(gone.transformedFrame().width(), 2000, 0.01);
    EXPECT_NEAR(gone.transformedFrame().height(), 2000, 0.01);

    const TQLayoutAttributes other = *f.layout->finalLayoutAttributesForDisappearingItemAtIndexPath(IndexPath::forItem(0, 0));
    EXPECT_DOUBLE_EQ(other.alpha, 1.0);
    EXPECT_TRUE(other.transform3D.isIdentity());
    EXPECT_EQ(other.center, f.plain(0).center);
    // Asked again, the deleted one is plain too.
    EXPECT_DOUBLE_EQ(f.layout->finalLayoutAttributesForDisappearingItemAtIndexPath(deleted)->alpha, 1.0);
}

TEST(FlowLayout, MovedItem_AnimatesBothPathsAndReloadedItemNeither)
{
    FlowFixture f;
    const IndexPath from = IndexPath::forItem(1, 0);
    const IndexPath to = IndexPath::forItem(3, 0);
    const IndexPath reloaded = IndexPath::forItem(4, 0);
    // The move lists both its paths, the old one for the disappearing query and the new one for
    // the appearing query. The reload also carries two paths but lists neither.
    f.layout->prepareForCollectionViewUpdates({update(Action::Move, from, to), update(Action::Reload, reloaded, reloaded)});
    EXPECT_TRUE(isDisappearingTransform(f.layout->finalLayoutAttributesForDisappearingItemAtIndexPath(from)->transform3D));
    EXPECT_TRUE(isAppearingTransform(f.layout->initialLayoutAttributesForAppearingItemAtIndexPath(to)->transform));
    EXPECT_TRUE(f.layout->initialLayoutAttributesForAppearingItemAtIndexPath(reloaded)->transform.isIdentity());
    EXPECT_DOUBLE_EQ(f.layout->finalLayoutAttributesForDisappearingItemAtIndexPath(reloaded)->alpha, 1.0);
}

TEST(FlowLayout, OutsideABatch_AppearingAndDisappearingItemsArePlain)
{
    FlowFixture f;
    const IndexPath item = IndexPath::forItem(2, 0);
    f.layout->prepareForCollectionViewUpdates({update(Action::Insert, std::nullopt, item), update(Action::Delete, item, std::nullopt)});
    // Neither entry has been used up yet; finalizing discards them, so the queries that follow
    // find nothing to animate.
    f.layout->finalizeCollectionViewUpdates();
    const TQLayoutAttributes appearing = *f.layout->initialLayoutAttributesForAppearingItemAtIndexPath(item);
    EXPECT_TRUE(appearing.transform.isIdentity());
    EXPECT_EQ(appearing.center, f.plain(2).center);
    const TQLayoutAttributes disappearing = *f.layout->finalLayoutAttributesForDisappearingItemAtIndexPath(item);
    EXPECT_DOUBLE_EQ(disappearing.alpha, 1.0);
    EXPECT_EQ(disappearing.center, f.plain(2).center);
}

TEST(FlowLayout, PinchedItem_Takes120PointsAboveItsNeighboursInBothQueriesUntilReset)
{
    FlowFixture f;
    const IndexPath pinched = IndexPath::forItem(6, 0);
    const QRectF before = f.plain(6).frame();
    f.layout->resizeItemAtIndexPath(pinched, 120);
    EXPECT_EQ(f.layout->pinchedItemSize(), QSizeF(120, 120));

    const auto single = f.layout->layoutAttributesForItem(pinched);
    ASSERT_TRUE(single);
    EXPECT_EQ(single->frame.size(), QSize(120, 120));
    // The item grows around its centre. Item 6 is in the second line, centred at y = 74 + 25 = 99,
    // so at 120 points it reaches from 39 to 159. That overlaps the line ending at 58 and the one
    // starting at 140, hence the raised zIndex.
    EXPECT_EQ(QRectF(single->frame).center(), before.center());
    EXPECT_EQ(single->zIndex, 100);

    int found = 0;
    for (const kit::CollectionViewLayoutAttributes &a : f.layout->layoutAttributesForElementsInRect(QRect(0, 0, 320, 480))) {
        if (a.indexPath == pinched) {
            ++found;
            EXPECT_EQ(a.frame.size(), QSize(120, 120));
            EXPECT_EQ(a.zIndex, 100);
        } else {
            EXPECT_EQ(a.frame.size(), QSize(50, 50));
            EXPECT_EQ(a.zIndex, 0);
        }
    }
    // Without the count, a rectangle query that left the pinched item out would pass the loop.
    EXPECT_EQ(found, 1);

    f.layout->resetPinchedItem();
    EXPECT_FALSE(f.layout->pinchedItem());
    EXPECT_EQ(f.layout->pinchedItemSize(), QSizeF(0, 0));
    EXPECT_EQ(f.plain(6).frame(), before);
    EXPECT_EQ(f.layout->layoutAttributesForItem(pinched)->zIndex, 0);
}

TEST(FlowLayout, PinchOfAnItemNotShown_ChangesNothing)
{
    FlowFixture f;
    // Item 40 is beyond the twelve in the section, so no attributes carry its path.
    f.layout->resizeItemAtIndexPath(IndexPath::forItem(40, 0), 120);
    for (const kit::CollectionViewLayoutAttributes &a : f.layout->layoutAttributesForElementsInRect(QRect(0, 0, 320, 1000))) {
        EXPECT_EQ(a.frame.size(), QSize(50, 50));
        EXPECT_EQ(a.zIndex, 0);
    }
}

TEST(FlowLayout, BoundsChange_InvalidatesOnlyWhenTheSizeChanges)
{
    FlowFixture f;
    EXPECT_EQ(f.layout->previousSize(), QSize(320, 480));
    // Moving the bounds is mere scrolling and keeps the layout, while a single point of width or
    // height is enough to invalidate it, with or without a move.
    struct Case
    {
        QRect bounds;
        bool invalidates;
    } const cases[] = {
        {QRect(0, 0, 320, 480), false}, {QRect(0, 200, 320, 480), false}, {QRect(-30, 10, 320, 480), false},
        {QRect(0, 0, 480, 320), true},  {QRect(0, 0, 321, 480), true},    {QRect(0, 200, 320, 479), true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(f.layout->shouldInvalidateLayoutForBoundsChange(c.bounds), c.invalidates)
            << c.bounds.x() << "," << c.bounds.y() << " " << c.bounds.width() << "x" << c.bounds.height();
}

TEST(FlowLayout, TurnedCollection_LaysItsItemsOutForTheNewWidth)
{
    FlowFixture f;
    // Resizing leaves previousSize at 320 × 480. The question must come before prepareLayout,
    // which stores the new size and would leave no difference to find.
    f.collection->setGeometry(0, 0, 480, 320);
    // The kit asks after the resize; the layout compares with the size it was prepared for.
    EXPECT_TRUE(f.layout->shouldInvalidateLayoutForBoundsChange(QRect(QPoint(0, 0), f.collection->size())));
    f.layout->prepareLayout();
    EXPECT_EQ(f.layout->previousSize(), QSize(480, 320));
    // Seven items fit a 480-point line now.
    EXPECT_EQ(f.plain(6).frame().y(), 8);
    // Of 480 - 16 = 464 points, seven items take 350 and leave 19 for each of six gaps; eight
    // would leave about 9 for each of seven.
    EXPECT_EQ(f.plain(7).frame().y(), 8 + 50 + 16);
}
