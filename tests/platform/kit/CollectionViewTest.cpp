/*
 * Checks a CollectionView together with its FlowLayout: where items are placed, which cells exist
 * while scrolling, selection, updates and layouts of other kinds. GridScreen is view controller,
 * data source and delegate at once, and CollectionFixture holds it beside the harness until show()
 * loads it. Tests usually set the item counts before show(), then ask the layout for frames or the
 * collection for cells. For an update the counts in items must first be brought to the state after
 * it, because the collection compares them with the announced changes.
 */
#include "platform/kit/CollectionView.h"
#include "platform/kit/View.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/test/Harness.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace kit;

namespace collection_view_test {

class TileCell : public CollectionViewCell
{
public:
    // Member initialisers run after the base constructor, so contentView() can be called here. The
    // label gets no geometry; the tests read just its text.
    QLabel *title = new QLabel(contentView());
    int reuses = 0;
    void prepareForReuse() override { ++reuses; }
};

class GridScreen : public ViewController, public CollectionViewDataSource, public CollectionViewDelegate, public FlowLayoutDelegate
{
public:
    // One entry per section, holding its number of items: the default is a single section of ten
    // thousand.
    std::vector<int> items = {10000};
    std::vector<IndexPath> selected;
    QSize headerSize;
    // Can be replaced until the screen loads, as viewDidLoad configures whatever layout stands
    // here and hands it to the collection.
    std::shared_ptr<FlowLayout> layout = std::make_shared<FlowLayout>();
    QPointer<CollectionView> collection;

    void viewDidLoad() override
    {
        layout->setItemSize(QSize(100, 100));
        layout->setMinimumInteritemSpacing(10);
        layout->setMinimumLineSpacing(10);
        layout->setSectionInset(QMargins(10, 10, 10, 10));
        layout->setDelegate(this);
        collection = new CollectionView(layout, view());
        collection->setGeometry(view()->rect());
        view::setAutoresizingMask(collection, view::FlexibleWidth | view::FlexibleHeight);
        // Both registrations come before the reload, since the callbacks below dequeue by these
        // names.
        collection->registerCellClass(QStringLiteral("tile"), [] { return new TileCell; });
        collection->registerSupplementaryViewClass(CollectionElementKindSectionHeader, QStringLiteral("head"), [] {
            auto *view = new CollectionReusableView;
            new QLabel(view);
            return view;
        });
        collection->setDataSource(this);
        collection->setCollectionDelegate(this);
        collection->reloadData();
    }
    int numberOfSectionsInCollectionView(CollectionView *) override { return int(items.size()); }
    // The section is used unchecked, so the collection may ask only for sections it was told of.
    int numberOfItemsInSection(CollectionView *, int section) override { return items[size_t(section)]; }
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *c, const IndexPath &p) override
    {
        // The unchecked cast rests on the factory registered under this name, which makes
        // TileCells. The text is set anew each time, because a dequeued cell may still show
        // another item.
        auto *cell = static_cast<TileCell *>(c->dequeueReusableCell(QStringLiteral("tile"), p));
        cell->title->setText(QStringLiteral("Item %1").arg(p.item()));
        return cell;
    }
    CollectionReusableView *viewForSupplementaryElementOfKind(CollectionView *c, const QString &kind, const IndexPath &p) override
    {
        return c->dequeueReusableSupplementaryView(kind, QStringLiteral("head"), p);
    }
    QSize referenceSizeForHeaderInSection(CollectionView *, FlowLayout *, int) override { return headerSize; }
    void didSelectItemAtIndexPath(CollectionView *, const IndexPath &p) override { selected.push_back(p); }
};

struct CollectionFixture : ::testing::Test
{
    test::Harness harness;
    Ref<GridScreen> screen = std::make_shared<GridScreen>();
    // Loads the screen and thereby fixes the layout's sizes and spacings; other spacings have to
    // be set after this call.
    void show() { harness.setRootViewController(screen); }
};

} // namespace collection_view_test

using namespace collection_view_test;

TEST_F(CollectionFixture, FlowLayout_PlacesItemsInLinesWithInsetsAndSpacing)
{
    screen->items = {7};
    // A vertical flow takes just the height from this size: the width of 0 still ends in a header
    // 375 wide.
    screen->headerSize = QSize(0, 40);
    show();
    FlowLayout *layout = screen->layout.get();
    // 375 wide, 10 inset each side: three 100-point items a line, the spare spread between them.
    struct Case
    {
        int item;
        QRect frame;
    };
    // Inside the insets 355 points remain. Three items with 10 between them need 320, a fourth
    // would make it 430. The spare 55 points give gaps of 27.5, so the second item starts at
    // 137.5, which is why x is compared with a tolerance. Lines start at 40 + 10 = 50 and follow
    // every 110.
    const Case cases[] = {
        {0, QRect(10, 50, 100, 100)},
        {1, QRect(137, 50, 100, 100)},
        {2, QRect(265, 50, 100, 100)},
        {3, QRect(10, 160, 100, 100)},
        {6, QRect(10, 270, 100, 100)},
    };
    for (const Case &c : cases) {
        const auto a = layout->layoutAttributesForItem({0, c.item});
        ASSERT_TRUE(a.has_value());
        EXPECT_NEAR(a->frame.x(), c.frame.x(), 1) << c.item;
        EXPECT_EQ(a->frame.y(), c.frame.y()) << c.item;
        EXPECT_EQ(a->frame.size(), c.frame.size()) << c.item;
    }
    // Header, top inset, three lines for seven items, two gaps between them and bottom inset: 380.
    EXPECT_EQ(layout->collectionViewContentSize().height(), 40 + 10 + 3 * 100 + 2 * 10 + 10);
    EXPECT_EQ(layout->layoutAttributesForSupplementaryView(CollectionElementKindSectionHeader, {0, 0})->frame,
              QRect(0, 0, 375, 40));
    ASSERT_NE(screen->collection->supplementaryView(CollectionElementKindSectionHeader, {0, 0}), nullptr);
}

TEST_F(CollectionFixture, TenThousandItems_OnlyVisibleOnesHaveCellsWhileScrolling)
{
    show();
    CollectionView *collection = screen->collection;
    const int live = collection->liveCellCount();
    // A line takes 110 points, so about six fit in the height of 667; nine lines of three leave
    // room for partly shown ones and a margin.
    EXPECT_LE(live, 3 * 9);
    for (int i = 0; i < 4; ++i)
        harness.pan(QPoint(180, 600), QPoint(180, 100), 0.5, 10);
    EXPECT_GT(collection->contentOffset().y(), 1500);
    // Resting between lines can bring one more line of three into view than at the top.
    EXPECT_LE(collection->liveCellCount(), live + 3);
    const auto items = collection->indexPathsForVisibleItems();
    ASSERT_FALSE(items.empty());
    auto *cell = static_cast<TileCell *>(collection->cellForItemAtIndexPath(items.front()));
    EXPECT_GT(cell->reuses, 0);
    EXPECT_EQ(cell->title->text(), QStringLiteral("Item %1").arg(items.front().item()));
}

TEST_F(CollectionFixture, TapOnAnItem_SelectsIt)
{
    show();
    CollectionView *collection = screen->collection;
    ASSERT_TRUE(harness.tap(collection->cellForItemAtIndexPath({0, 4})));
    EXPECT_EQ(screen->selected, (std::vector<IndexPath>{{0, 4}}));
    EXPECT_TRUE(collection->cellForItemAtIndexPath({0, 4})->isSelected());
    harness.tap(collection->cellForItemAtIndexPath({0, 1}));
    // The second tap replaces the first selection instead of adding to it.
    EXPECT_EQ(collection->indexPathsForSelectedItems(), (std::vector<IndexPath>{{0, 1}}));
}

TEST_F(CollectionFixture, BatchInsertAndDelete_MoveItemsAndRunTheCompletion)
{
    screen->items = {6};
    show();
    CollectionView *collection = screen->collection;
    collection->selectItem({0, 3}, false, CollectionView::ScrollPosition::None);
    bool done = false;
    // The count after the batch: 6 - 1 + 1 = 6, equal to the one before. The deletion names an
    // index from before the update, the insertion one from after it.
    screen->items = {6};
    collection->performBatchUpdates([&] {
        collection->deleteItems({{0, 0}});
        collection->insertItems({{0, 5}});
    }, [&](bool) { done = true; });
    harness.flush();
    EXPECT_TRUE(done);
    // The selection follows its item: with item 0 gone, 3 becomes 2. In the same way the former
    // item 1 now stands in the first place, at (10, 10).
    EXPECT_EQ(collection->indexPathsForSelectedItems(), (std::vector<IndexPath>{{0, 2}}));
    EXPECT_EQ(static_cast<TileCell *>(collection->cellForItemAtIndexPath({0, 5}))->title->text(), QStringLiteral("Item 5"));
    EXPECT_EQ(collection->cellForItemAtIndexPath({0, 0})->geometry().topLeft(), QPoint(10, 10));
    EXPECT_EQ(int(collection->visibleCells().size()), 6);
}

TEST(CollectionView, InsertedItem_StartsFromTheLayoutsInitialAttributes)
{
    // In stepped mode time moves only through advance(), so the start of the insertion can be
    // examined before any of it has played.
    test::Harness stepped(DeviceProfile::phone(), Orientation::Portrait, AnimationClock::Mode::Stepped);
    auto screen = std::make_shared<GridScreen>();
    screen->items = {2};
    stepped.setRootViewController(screen);
    stepped.advance(1);
    CollectionView *collection = screen->collection;
    screen->items = {3};
    collection->insertItems({{0, 2}});
    CollectionViewCell *cell = collection->cellForItemAtIndexPath({0, 2});
    ASSERT_NE(cell, nullptr);
    // Reads the alpha as shown at this moment of the animation, which begins at 0 and has reached
    // 1 after the next step.
    EXPECT_DOUBLE_EQ(view::presentationAlpha(cell), 0.0);
    stepped.advance(1);
    EXPECT_DOUBLE_EQ(view::presentationAlpha(cell), 1.0);
}

TEST_F(CollectionFixture, BoundsChange_InvalidatesTheLayout)
{
    screen->items = {7};
    show();
    harness.rotate(Orientation::Landscape, false);
    harness.flush();
    // 667 wide: five items a line instead of three.
    EXPECT_EQ(screen->layout->layoutAttributesForItem({0, 4})->frame.y(), 10);
    EXPECT_EQ(screen->layout->layoutAttributesForItem({0, 5})->frame.y(), 120);
}

namespace {
// A layout that puts one decoration behind each item: a shelf.
class ShelfLayout : public FlowLayout
{
public:
    std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const QRect &rect) const override
    {
        auto result = FlowLayout::layoutAttributesForElementsInRect(rect);
        // The count is taken before the loop so that the appended shelves are not visited. Indexes
        // are used because push_back may move the elements and invalidate iterators.
        const size_t count = result.size();
        for (size_t i = 0; i < count; ++i)
            if (result[i].category == CollectionViewLayoutAttributes::Category::Cell)
                result.push_back({CollectionViewLayoutAttributes::Category::DecorationView, QStringLiteral("shelf"),
                                  result[i].indexPath, result[i].frame.adjusted(-4, -4, 4, 4), 1.0, -1});
        return result;
    }
};
} // namespace

TEST_F(CollectionFixture, DecorationViews_ComeFromTheLayoutAndStandBehindItems)
{
    screen->items = {3};
    auto shelf = std::make_shared<ShelfLayout>();
    // Decorations are registered with the layout, not with the collection, and the layout is put
    // in place before show() hands it over.
    shelf->registerDecorationView(QStringLiteral("shelf"), [] { return new CollectionReusableView; });
    screen->layout = shelf;
    show();
    const auto decorations = screen->collection->visibleDecorationViews();
    ASSERT_EQ(decorations.size(), 3u);
    QWidget *content = screen->collection->contentView();
    // Qt paints siblings in the order of the child list, so a lower index means standing behind.
    EXPECT_LT(content->children().indexOf(decorations[0]),
              content->children().indexOf(screen->collection->cellForItemAtIndexPath({0, 0})));
}

TEST_F(CollectionFixture, UpdateThatDisagreesWithTheDataSource_WarnsAndReloads)
{
    screen->items = {5};
    show();
    screen->items = {9};
    // One insertion into five items announces six, while the data source answers nine. The
    // collection then gives up the update and takes the data source's count.
    screen->collection->insertItems({{0, 0}});
    EXPECT_EQ(screen->collection->numberOfItemsInSection(0), 9);
    EXPECT_TRUE(harness.warnings().join('\n').contains(QStringLiteral("do not match")));
}

TEST_F(CollectionFixture, HorizontalFlow_FillsColumnsAndScrollsSideways)
{
    screen->items = {30};
    // This may precede show(), as viewDidLoad leaves the direction alone.
    screen->layout->setScrollDirection(FlowLayout::ScrollDirection::Horizontal);
    show();
    FlowLayout *layout = screen->layout.get();
    // 667 high less the insets: five items a column.
    EXPECT_EQ(layout->layoutAttributesForItem({0, 4})->frame.x(), 10);
    EXPECT_EQ(layout->layoutAttributesForItem({0, 5})->frame.x(), 120);
    // Thirty items make six columns: 6 * 100 + 5 * 10 + 20 = 670 points against a width of 375.
    EXPECT_GT(layout->collectionViewContentSize().width(), screen->collection->width());
    harness.pan(QPoint(300, 300), QPoint(50, 300), 0.5, 10);
    EXPECT_GT(screen->collection->contentOffset().x(), 200);
    EXPECT_EQ(screen->collection->contentOffset().y(), 0);
}

TEST_F(CollectionFixture, LeftAlignedFlow_PacksEveryLineFromTheInsetAtTheSpacing)
{
    screen->items = {5};
    show();
    // Set after the screen has loaded, which gives the layout its own spacings.
    FlowLayout *layout = screen->layout.get();
    layout->setLineAlignment(FlowLayout::LineAlignment::Left);
    layout->setMinimumInteritemSpacing(22);
    layout->setMinimumLineSpacing(37);
    screen->collection->reloadData();
    harness.flush();
    // 375 wide, 10 inset each side: three 100-point items with 22 between them fit (364 ≤ 365).
    const QRect expected[] = {QRect(10, 10, 100, 100), QRect(132, 10, 100, 100), QRect(254, 10, 100, 100),
                              QRect(10, 147, 100, 100), QRect(132, 147, 100, 100)};
    for (int i = 0; i < 5; ++i) {
        const auto a = layout->layoutAttributesForItem({0, i});
        ASSERT_TRUE(a.has_value());
        EXPECT_EQ(a->frame, expected[i]) << i;
    }
    screen->layout->setLineAlignment(FlowLayout::LineAlignment::Spread);
    screen->collection->reloadData();
    // Spread again: the full line's spare room (55 points) goes between its items, 27 each.
    EXPECT_EQ(layout->layoutAttributesForItem({0, 1})->frame.x(), 137);
    EXPECT_EQ(layout->layoutAttributesForItem({0, 2})->frame.x(), 264);
}

namespace collection_view_test {

// A layout that answers every element it has, whatever the rectangle, also items the data
// source does not count.
class EverythingLayout : public CollectionViewLayout
{
public:
    // More rows than the 1500 the data source counts in the test, so 500 of them have attributes
    // but no item.
    int rows = 2000;
    int asked = 0;
    // At 100000 points the content is taller than the 75000 of the counted items, which leaves
    // room to scroll past their end.
    QSize collectionViewContentSize() const override { return QSize(375, rows * 50); }
    std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const QRect &) const override
    {
        std::vector<CollectionViewLayoutAttributes> all;
        for (int i = 0; i < rows; ++i)
            all.push_back({CollectionViewLayoutAttributes::Category::Cell, QString(), IndexPath{0, i}, QRect(0, i * 50, 375, 50)});
        // Past the data source's sections, and an empty header far below.
        all.push_back({CollectionViewLayoutAttributes::Category::Cell, QString(), IndexPath{3, 0}, QRect(0, 0, 100, 50)});
        all.push_back({CollectionViewLayoutAttributes::Category::SupplementaryView, CollectionElementKindSectionHeader,
                       IndexPath{0, 0}, QRect(0, 5000, 375, 0)});
        return all;
    }
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForItem(const IndexPath &p) const override
    {
        // Stricter than the list above: the cell in section 3 gets no answer here, whereas the
        // rows beyond the data source's count do.
        if (p.section != 0 || p.row < 0 || p.row >= rows)
            return std::nullopt;
        return CollectionViewLayoutAttributes{CollectionViewLayoutAttributes::Category::Cell, QString(), p, QRect(0, p.row * 50, 375, 50)};
    }
};

} // namespace collection_view_test

TEST_F(CollectionFixture, ALayoutThatAnswersEverything_GetsWidgetsOnlyInViewAndWithinTheCounts)
{
    screen->items = {1500};
    show();
    // The flow layout's cells stay in the reuse queues.
    const int before = screen->collection->liveCellCount();
    auto layout = std::make_shared<EverythingLayout>();
    screen->collection->setCollectionViewLayout(layout, false);
    harness.flush();
    CollectionView *collection = screen->collection;
    // 667 high and a 50-point margin each side: about 16 rows of 50, and no widget made for the
    // rows out of view.
    const int shown = int(collection->indexPathsForVisibleItems().size());
    // The height of 667 alone holds 13 rows of 50, which gives the lower bound; the margins add a
    // few.
    EXPECT_LE(shown, 20);
    EXPECT_GE(shown, 13);
    EXPECT_LE(collection->liveCellCount(), before + 20);
    EXPECT_EQ(collection->cellForItemAtIndexPath({3, 0}), nullptr);
    EXPECT_EQ(collection->supplementaryView(CollectionElementKindSectionHeader, {0, 0}), nullptr);
    // Scrolled to the end of the counted items: rows 1500 and on stay without widgets.
    collection->setContentOffset(QPoint(0, 1500 * 50 - 300));
    harness.flush();
    for (const IndexPath &p : collection->indexPathsForVisibleItems())
        EXPECT_LT(p.row, 1500);
    EXPECT_NE(collection->cellForItemAtIndexPath({0, 1499}), nullptr);
    EXPECT_EQ(collection->cellForItemAtIndexPath({0, 1500}), nullptr);
}
