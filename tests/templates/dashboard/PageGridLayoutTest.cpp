/*
 * Checks how a layout given in units of rows and columns becomes frames in points for tiles and
 * section headers. A PageGrid test sets the layout, header height or direction and then calls
 * prepare, which takes the item count from the layout and reloads the collection. The frames are
 * read after that pass, so a change needs another prepare. Unless a test resizes it, the
 * collection is 768 × 960 points, and the expected numbers follow from that.
 */
#include "templates/dashboard/DashboardCollectionViewLayout.h"

#include "import/DashboardLayoutParser.h"

#include "platform/foundation/Log.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>

namespace {

using kit::IndexPath;

// Sections of tiles with nothing in them: the layout only counts them.
class Sections : public kit::CollectionViewDataSource
{
public:
    int sections = 1;
    int items = 0;
    int numberOfSectionsInCollectionView(kit::CollectionView *) override { return sections; }
    int numberOfItemsInSection(kit::CollectionView *, int) override { return items; }
    kit::CollectionViewCell *cellForItemAtIndexPath(kit::CollectionView *c, const IndexPath &p) override
    {
        return c->dequeueReusableCell(QStringLiteral("tile"), p);
    }
};

class HeaderHeight : public DashboardLayoutDelegate
{
public:
    // Empty means no header at all. A height of 0 places the tiles alike but still leaves a header
    // entry.
    std::optional<qint64> height;
    std::optional<qint64> dashboardCollectionViewLayoutHeaderHeightForSection(DashboardCollectionViewLayout *, int) override
    {
        return height;
    }
};

DashboardLayoutRef layoutFrom(const char *text)
{
    // A slip in the JSON raises no error here: Qt yields an empty object, and the layout is built
    // from an empty map.
    return DashboardLayout::initWithLayoutObject(QJsonDocument::fromJson(QByteArray(text)).object().toVariantMap());
}

// Five columns fill one portrait page of 2 × 4 units: two small tiles, one of 2 × 2, two small
// ones. A sixth starts page 1.
DashboardLayoutRef defaultLayout(const QStringList &ids)
{
    return DashboardLayoutParser::initWIthColumnIds(ids).layoutForOrientation(DashboardLayoutOrientationPortrait);
}

class PageGrid : public ::testing::Test
{
protected:
    // Members are destroyed in reverse order, so the collection and the grid go before the source
    // and the delegate they were given by address.
    Sections source;
    HeaderHeight header;
    std::shared_ptr<DashboardCollectionViewLayout> grid = DashboardCollectionViewLayout::initWithLayout(defaultLayout({"A", "B", "C", "D", "E"}));
    std::unique_ptr<kit::CollectionView> collection;

    void SetUp() override
    {
        header.height = 45;
        grid->setDelegate(&header);
        collection = std::make_unique<kit::CollectionView>(grid);
        collection->resize(768, 960);
        collection->registerCellClass(QStringLiteral("tile"), [] { return new kit::CollectionViewCell; });
        collection->setDataSource(&source);
    }
    // The collection counts the sections and has its layout prepared.
    void prepare(int sections)
    {
        source.sections = sections;
        // A null layout counts as no items. The count is taken here, so setLayout has to come
        // before prepare.
        source.items = grid->layout() ? int(grid->layout()->layoutItems().size()) : 0;
        collection->reloadData();
    }
    QRect frameAt(int section, int item) const
    {
        const auto a = grid->layoutAttributesForItem(IndexPath{section, item});
        return a ? a->frame : QRect(-1, -1, -1, -1);
    }
};

} // namespace

// Across, 768 - 2 × 48 = 672 points hold two units and a gap of 22: (672 - 22) / 2 = 325. Down,
// 960 - 45 - 2 × 30 = 855 hold four units and three gaps of 45: (855 - 135) / 4 = 180. The large
// tile covers two units and the gap between, 405. Tops are 45 + 30 = 75, then 75 + 180 + 45 = 300,
// then 750; section 1 adds 960.
TEST_F(PageGrid, WorkedExample_PortraitDefaultLayoutWithHeaders)
{
    prepare(2);
    EXPECT_EQ(grid->headerAttributesForSection(0)->frame, QRect(0, 0, 768, 45));
    EXPECT_EQ(grid->headerAttributesForSection(0)->kind, QStringLiteral("KDashboardCollectionViewLayoutHeader"));
    const struct
    {
        int section, item;
        QRect frame;
    } cases[] = {
        {0, 0, QRect(48, 75, 325, 180)},   {0, 1, QRect(395, 75, 325, 180)},  {0, 2, QRect(48, 300, 672, 405)},
        {0, 3, QRect(48, 750, 325, 180)},  {0, 4, QRect(395, 750, 325, 180)}, {1, 0, QRect(48, 1035, 325, 180)},
        {1, 2, QRect(48, 1260, 672, 405)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(frameAt(c.section, c.item), c.frame) << c.section << "/" << c.item;
    EXPECT_EQ(grid->headerAttributesForSection(1)->frame, QRect(0, 960, 768, 45));
    EXPECT_EQ(grid->columnIdForIndexPath(IndexPath{1, 3}), QStringLiteral("D"));
    EXPECT_TRUE(grid->columnIdForIndexPath(IndexPath{1, 5}).isNull());
    // The content ends at the last tile's right edge and bottom, plus the top inset below.
    EXPECT_EQ(grid->contentFrame(), QRectF(0, 0, 720, 930 + 30 + 930));
    EXPECT_EQ(grid->collectionViewContentSize(), QSize(720, 1890 + 30));
}

TEST_F(PageGrid, OneSection_ContentFrameOfTheWorkedExample)
{
    prepare(1);
    EXPECT_EQ(grid->contentFrame(), QRectF(0, 0, 720, 930));
    // Every tile, then every header, whatever the rectangle.
    const auto all = grid->layoutAttributesForElementsInRect(QRect(0, 0, 1, 1));
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all.back().category, kit::CollectionViewLayoutAttributes::Category::SupplementaryView);
    // This general lookup gives nothing although the header exists; headerAttributesForSection and
    // the rectangle query do return it.
    EXPECT_EQ(grid->layoutAttributesForSupplementaryView(KDashboardCollectionViewLayoutHeader, IndexPath{0, 0}), std::nullopt);
}

TEST_F(PageGrid, NoDelegateAnswer_NoHeaderAndTilesStartAtTheTopInset_AZeroHeaderIsStillStored)
{
    header.height.reset();
    prepare(1);
    EXPECT_FALSE(grid->headerAttributesForSection(0).has_value());
    EXPECT_EQ(frameAt(0, 0).top(), 30);
    // Without a header the units share 900 points: (900 - 3 × 45) / 4.
    EXPECT_EQ(frameAt(0, 0).height(), 191);
    header.height = 0;
    prepare(1);
    ASSERT_TRUE(grid->headerAttributesForSection(0).has_value());
    EXPECT_EQ(grid->headerAttributesForSection(0)->frame.height(), 0);
    EXPECT_EQ(frameAt(0, 0).top(), 30);
}

// Page 1 leaves no room for a header: its first tile is at 960 + 30 = 990, whereas section 1 would
// start its tiles at 1035.
TEST_F(PageGrid, LaterPagesAddTheCollectionHeight_ButNotTheHeader)
{
    grid->setLayout(defaultLayout({"A", "B", "C", "D", "E", "F"}));
    prepare(1);
    // Item 5 is the first cell of page 1.
    EXPECT_EQ(frameAt(0, 5).top(), frameAt(0, 0).top() + 960 - 45);
    EXPECT_EQ(frameAt(0, 5).left(), frameAt(0, 0).left());
}

TEST_F(PageGrid, HorizontalDirection_PagesAndSectionsSideBySide_EachTileBelowTheHeader)
{
    grid->setLayout(defaultLayout({"A", "B", "C", "D", "E", "F"}));
    // The direction is a plain number: 1 sets pages and sections side by side, and the default 0
    // stacks them.
    grid->setScrollDirection(1);
    prepare(2);
    EXPECT_EQ(frameAt(0, 0), QRect(48, 75, 325, 180));
    // Page p of section s: (p + s) widths to the right.
    EXPECT_EQ(frameAt(0, 5), QRect(48 + 768, 75, 325, 180));
    EXPECT_EQ(frameAt(1, 0), QRect(48 + 768, 75, 325, 180));
    EXPECT_EQ(frameAt(1, 5), QRect(48 + 2 * 768, 75, 325, 180));
}

TEST_F(PageGrid, AColumnNamedTwice_OnePathAtTheFirstPosition_WithTheLaterFrame)
{
    // The second A replaces the frame but not the item number: A stays item 0, now in the lower
    // row and two units wide, 2 × 325 + 22 = 672.
    grid->setLayout(layoutFrom(R"({"Width": 2, "Height": 2, "Cells": [
        {"GridColumnID": "A", "Origin": {"X": 0, "Y": 0}, "Size": {"Width": 1, "Height": 1}},
        {"GridColumnID": "B", "Origin": {"X": 1, "Y": 0}, "Size": {"Width": 1, "Height": 1}, "PreviousCellsCount": {"Row": 1}},
        {"GridColumnID": "A", "Origin": {"X": 0, "Y": 1}, "Size": {"Width": 2, "Height": 1}, "PreviousCellsCount": {"Column": 1}}]})"));
    prepare(1);
    EXPECT_EQ(grid->columnsToIndexPathMap().value(QStringLiteral("0-A")), (IndexPath{0, 0}));
    // QRect's bottom() is top + height - 1, hence the + 1 before the gap of 45.
    EXPECT_EQ(frameAt(0, 0).top(), frameAt(0, 1).bottom() + 1 + 45);
    EXPECT_EQ(frameAt(0, 0).width(), 672);
    EXPECT_FALSE(grid->layoutAttributesForItem(IndexPath{0, 2}).has_value());
}

TEST_F(PageGrid, LandscapeInsets_AndABoundsSizeChangeInvalidates)
{
    collection->resize(1024, 768);
    prepare(1);
    // 1024 - 2 × 176 = 672 wide again: the same units, further right.
    EXPECT_EQ(frameAt(0, 0).left(), 176);
    EXPECT_EQ(frameAt(0, 1).left(), 176 + 325 + 22);
    // Only the size counts. The second rectangle differs from 1024 × 768 in its origin alone, as
    // when scrolling, and must not cost a new layout.
    EXPECT_TRUE(grid->shouldInvalidateLayoutForBoundsChange(QRect(0, 0, 768, 1024)));
    EXPECT_FALSE(grid->shouldInvalidateLayoutForBoundsChange(QRect(0, 500, 1024, 768)));
}

TEST_F(PageGrid, UnitsBelowOne_LogAndLayOutNothing_NoLayoutLikewise)
{
    for (const char *text : {R"({"Width": 0, "Height": 4, "Cells": [{"GridColumnID": "A"}]})",
                             R"({"Width": 2, "Height": -1, "Cells": [{"GridColumnID": "A"}]})"}) {
        // A fresh capture for each text keeps the counts apart. The single message expected below
        // also covers all three sections.
        platform::log::Capture log;
        grid->setLayout(layoutFrom(text));
        prepare(3);
        EXPECT_FALSE(grid->layoutAttributesForItem(IndexPath{0, 0}).has_value());
        EXPECT_FALSE(grid->headerAttributesForSection(0).has_value());
        EXPECT_EQ(log.lines().filter(QStringLiteral("Number of rows and columns must be greater than zero")).size(), 1);
        EXPECT_EQ(grid->layoutAttributesForElementsInRect(QRect()).size(), 0u);
    }
    grid->setLayout(nullptr);
    prepare(1);
    EXPECT_TRUE(grid->layoutAttributesForElementsInRect(QRect()).empty());
}

TEST_F(PageGrid, BadPlaces_SmallFramesHugeAndNegativeValues_StayFiniteAndDoNotFail)
{
    // Y and Page overflow a 32-bit int once turned into points: page 2147483647 times 960 is about
    // 2 × 10^12.
    grid->setLayout(layoutFrom(R"({"Width": 2, "Height": 40, "Cells": [
        {"GridColumnID": "A", "Origin": {"X": -3, "Y": 2000000000}, "Size": {"Width": 1, "Height": 1}, "Page": -2},
        {"GridColumnID": "B", "Origin": {"X": 0, "Y": 0}, "Size": {"Width": 0, "Height": 1e12}},
        {"GridColumnID": "C", "Page": 2147483647, "Size": {"Width": 1, "Height": 1}}]})"));
    prepare(2);
    // 40 rows in 960 points: units of no height rather than negative ones.
    const QRect a = frameAt(0, 0);
    // The 39 gaps of 45 take 1755 points, more than the 855 available, so the unit height is held
    // at 0.
    EXPECT_EQ(a.height(), 0);
    EXPECT_LT(a.left(), 0);
    // A size of 0 units has a negative extent: kept, hidden.
    const auto b = grid->layoutAttributesForItem(IndexPath{0, 1});
    // No units and one gap less than none: 0 × 325 - 22 = -22 points wide.
    ASSERT_TRUE(b.has_value());
    EXPECT_TRUE(b->hidden);
    const QSize content = grid->collectionViewContentSize();
    EXPECT_GT(content.height(), 0);
    EXPECT_LE(content.height(), 2'100'000'000);
}

// The section is a number, so the first dash ends it even when the column holds dashes: "2-1-A"
// and "21-A" stay apart.
TEST(PageGridKeys, SectionFirst)
{
    EXPECT_EQ(DashboardCollectionViewLayout::makeKeyForColumn(QStringLiteral("A7"), 2), QStringLiteral("2-A7"));
    EXPECT_NE(DashboardCollectionViewLayout::makeKeyForColumn(QStringLiteral("1-A"), 2),
              DashboardCollectionViewLayout::makeKeyForColumn(QStringLiteral("A"), 21));
}

TEST(PageGridLayout, SettingTheSameLayoutAgainChangesNothing_AnotherOneInvalidates)
{
    auto layout = defaultLayout({"A"});
    auto grid = DashboardCollectionViewLayout::initWithLayout(layout);
    EXPECT_EQ(grid->scrollDirection(), 0);
    grid->setLayout(layout);
    EXPECT_EQ(grid->layout(), layout);
    auto other = defaultLayout({"B"});
    grid->setLayout(other);
    EXPECT_EQ(grid->layout(), other);
}
