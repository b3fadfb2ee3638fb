/*
 * Checks which collection layout a dashboard page picks, how large its tiles become, and what a
 * rotation or a window resize does to both. The fixture sets up a grid of five columns, show()
 * builds a harness for a device profile and makes the page its root, and the assertions read
 * frames and tiles back from the collection view. Layouts are stored on the grid before show(),
 * while rows may also come later through filter(). A wide enough tablet is expected to use the
 * page grid and everything else a flow of lines, and pageGrid() and flow() tell the two apart.
 */
#include "tests/templates/dashboard/DashboardTestSupport.h"

#include "templates/dashboard/DashboardCollectionViewLayout.h"
#include "templates/dashboard/tiles/DashboardChartCollectionViewCell.h"

#include "templates/cards/CardMiniChart.h"
#include "templates/charts/screens/ChartsRegistration.h"

#include "Model/CoreData/ZLDashboardLayout.h"

#include "platform/kit/Screen.h"
#include "platform/kit/test/Harness.h"

#include "tests/support/TestEnvironment.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace dashboardtest;

namespace {

// Landscape: four cells side by side over the note; portrait: two a line, three lines. Both name
// the same columns in the same order.
const char *kStoredLayouts = R"({
  "Landscape": {"Width": 4, "Height": 2, "Cells": [
    {"GridColumnID": "GS", "Origin": {"X": 0, "Y": 0}, "Size": {"Width": 1, "Height": 1}},
    {"GridColumnID": "GO", "Origin": {"X": 1, "Y": 0}, "Size": {"Width": 1, "Height": 1}, "PreviousCellsCount": {"Row": 1}},
    {"GridColumnID": "GK", "Origin": {"X": 2, "Y": 0}, "Size": {"Width": 1, "Height": 1}, "PreviousCellsCount": {"Row": 2}},
    {"GridColumnID": "GM", "Origin": {"X": 3, "Y": 0}, "Size": {"Width": 1, "Height": 1}, "PreviousCellsCount": {"Row": 3}},
    {"GridColumnID": "GN", "Origin": {"X": 0, "Y": 1}, "Size": {"Width": 4, "Height": 1}, "PreviousCellsCount": {"Column": 1}}]},
  "Portrait": {"Width": 2, "Height": 3, "Cells": [
    {"GridColumnID": "GS", "Origin": {"X": 0, "Y": 0}, "Size": {"Width": 1, "Height": 1}},
    {"GridColumnID": "GO", "Origin": {"X": 1, "Y": 0}, "Size": {"Width": 1, "Height": 1}, "PreviousCellsCount": {"Row": 1}},
    {"GridColumnID": "GK", "Origin": {"X": 0, "Y": 1}, "Size": {"Width": 1, "Height": 1}, "PreviousCellsCount": {"Column": 1}},
    {"GridColumnID": "GM", "Origin": {"X": 1, "Y": 1}, "Size": {"Width": 1, "Height": 1}, "PreviousCellsCount": {"Row": 1, "Column": 1}},
    {"GridColumnID": "GN", "Origin": {"X": 0, "Y": 2}, "Size": {"Width": 2, "Height": 1}, "PreviousCellsCount": {"Column": 2}}]}
})";

const QString kBars = QStringLiteral("bvg;1565C0,E53935;12,18,9,14,20,11;Mon|Tue|Wed;25");

// The five columns cover the tile kinds whose sizes differ: Text, KPI and MiniChart. Their IDs, GS
// to GN, also stand in kStoredLayouts, so renaming one here would leave a stored cell that names
// no column.
class DashboardLayouts : public DashboardTest
{
protected:
    std::unique_ptr<kit::test::Harness> harness;
    kit::Ref<ZLDashdoardViewController> screen;
    // Charts built by the maker in this test. A chart shown again from the cache does not raise
    // it.
    int charts = 0;

    void SetUp() override
    {
        DashboardTest::SetUp();
        gridColumn(QStringLiteral("GS"), QStringLiteral("S"), QStringLiteral("Text"), 0, QStringLiteral("Site"));
        gridColumn(QStringLiteral("GO"), QStringLiteral("O"), QStringLiteral("Text"), 1, QStringLiteral("Open tasks"));
        gridColumn(QStringLiteral("GK"), QStringLiteral("K"), QStringLiteral("KPI"), 2, QStringLiteral("Trend"));
        gridColumn(QStringLiteral("GM"), QStringLiteral("M"), QStringLiteral("MiniChart"), 3, QStringLiteral("Week"));
        gridColumn(QStringLiteral("GN"), QStringLiteral("N"), QStringLiteral("Text"), 4, QStringLiteral("Note"));
        grid->setSectionSourceColumnID(QStringLiteral("S"));
        // The lambda holds a pointer to this fixture, so it must not stay installed after the
        // test; TearDown puts an empty maker in its place. A plain widget of the asked size is
        // enough where tests only count the calls.
        CardChartFactory::setMaker([this](const CardMiniChart &, const QSize &size) {
            ++charts;
            auto *view = new QWidget;
            view->resize(size);
            return view;
        });
    }
    // The page goes before the harness that hosts it, and both before the base fixture cleans up.
    // The main screen and the chart maker outlive the test: without the tablet profile put back, a
    // phone test would leave its screen to the next test.
    void TearDown() override
    {
        screen.reset();
        harness.reset();
        kit::Screen::main().setProfile(kit::DeviceProfile::tablet());
        CardChartFactory::setMaker({});
        DashboardTest::TearDown();
    }

    // Text that is not a JSON object ends up as an empty map, because fromJson() then gives a
    // document whose object() is empty. A typo in a literal therefore shows as an empty layout
    // dictionary, not as a parse error.
    void storeLayouts(const char *text)
    {
        Ref<ZLDashboardLayout> stored = main()->insert<ZLDashboardLayout>();
        stored->setCellsLayoutDictionary(QJsonDocument::fromJson(QByteArray(text)).object().toVariantMap());
        grid->setDashboardLayout(stored);
    }
    // Only the id and the site name vary between rows.
    void site(int id, const char *name)
    {
        row(id, {{"S", QString::fromUtf8(name)}, {"O", "12"}, {"K", "+3"}, {"M", kBars}, {"N", "Dock B closed"}});
    }
    // The harness comes first because it sets the profile and orientation by which the page picks
    // its layout. The page already has its grid when it becomes the root, and frames and tiles are
    // read only after flush(). Portrait is the default, so a test that starts in landscape has to
    // say so.
    void show(const kit::DeviceProfile &profile, kit::Orientation orientation = kit::Orientation::Portrait)
    {
        harness = std::make_unique<kit::test::Harness>(profile, orientation);
        screen = ZLDashdoardViewController::initWithModelObject(grid);
        ASSERT_TRUE(screen);
        harness->setRootViewController(screen);
        harness->flush();
        ASSERT_TRUE(screen->collectionView());
    }
    kit::CollectionView *collection() const { return screen->collectionView(); }
    // Null while a flow layout is installed. Ask again after a rotation or a resize instead of
    // keeping the pointer, since the page may by then use another layout object.
    DashboardCollectionViewLayout *pageGrid() const
    {
        return dynamic_cast<DashboardCollectionViewLayout *>(collection()->collectionViewLayout());
    }
    kit::FlowLayout *flow() const { return dynamic_cast<kit::FlowLayout *>(collection()->collectionViewLayout()); }
    // An index path without attributes gives a null QRect, so a comparison with an expected frame
    // fails instead of crashing.
    QRect frameOf(int section, int item) const
    {
        const auto a = collection()->collectionViewLayout()->layoutAttributesForItem(kit::IndexPath{section, item});
        return a ? a->frame : QRect();
    }
    // Null when there is no cell at the path or when it is not a Tile. The default accepts any
    // tile built on the common base class.
    template <class Tile = DashboardBaseCollectionViewCell>
    Tile *tileAt(int section, int item) const
    {
        return dynamic_cast<Tile *>(collection()->cellForItemAtIndexPath(kit::IndexPath{section, item}));
    }
};

// One device situation and the kind of layout it must lead to. Where pageGrid is false the test
// returns before it reads orientationShown, so the 0 in those rows carries no meaning.
struct ChoiceCase
{
    const char *name;
    kit::DeviceProfile (*profile)();
    kit::Orientation orientation;
    QSize window; // empty: the profile's own
    bool pageGrid;
    // 0 is landscape and 1 is portrait, as the two plain tablet cases show.
    qint64 orientationShown; // of the page grid's layout
};

// Test lines name a case by its name.
void PrintTo(const ChoiceCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class LayoutChoice : public DashboardLayouts, public ::testing::WithParamInterface<ChoiceCase>
{
};

} // namespace

TEST_P(LayoutChoice, ByIdiomSizeClassAndOrientation)
{
    const ChoiceCase &c = GetParam();
    // The layouts are stored in every case, so a phone or a narrow window that shows lines does so
    // in spite of them.
    storeLayouts(kStoredLayouts);
    site(1, "Harbour Depot");
    show(c.profile(), c.orientation);
    // The window changes when the page is already up, so these cases also cover a switch at run
    // time. A QSize made from {} is -1 by -1 and counts as empty, which leaves the profile's size
    // alone.
    if (!c.window.isEmpty()) {
        kit::Screen::main().setSize(c.window);
        harness->flush();
    }
    if (!c.pageGrid) {
        ASSERT_NE(flow(), nullptr);
        EXPECT_EQ(flow()->lineAlignment(), kit::FlowLayout::LineAlignment::Left);
        // One tile per grid column, in order.
        EXPECT_EQ(collection()->numberOfItemsInSection(0), 5);
        return;
    }
    ASSERT_NE(pageGrid(), nullptr);
    ASSERT_NE(screen->layout(), nullptr);
    EXPECT_EQ(screen->layout()->orientation(), c.orientationShown);
    // Page and collection must share one layout model; otherwise the frames could come from other
    // cells than the columns compared below.
    EXPECT_EQ(pageGrid()->layout(), screen->layout());
    EXPECT_EQ(collection()->numberOfItemsInSection(0), 5);
    // Each tile stands where its cell says.
    for (int item = 0; item < 5; ++item) {
        DashboardBaseCollectionViewCell *tile = tileAt(0, item);
        ASSERT_NE(tile, nullptr) << item;
        EXPECT_EQ(tile->geometry(), frameOf(0, item)) << item;
        // Matching frames alone would miss a tile that stands in the right place but shows another
        // column.
        EXPECT_EQ(tile->cellModel()->metaDataColumn()->columnID(),
                  screen->layout()->layoutItems().at(item)->columnId());
    }
}

// Each name becomes part of a test name, so it must be unique and hold only letters, digits and
// underscores. The 700 by 700 window settles the tie: equal sides count as portrait. A tablet
// window of 320 by 1024 is too narrow for the page grid and gets lines.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutChoice,
    ::testing::Values(ChoiceCase{"TabletPortrait", &kit::DeviceProfile::tablet, kit::Orientation::Portrait, {}, true, 1},
                      ChoiceCase{"TabletLandscape", &kit::DeviceProfile::tablet, kit::Orientation::Landscape, {}, true, 0},
                      ChoiceCase{"TabletSquareIsPortrait", &kit::DeviceProfile::tablet, kit::Orientation::Portrait, QSize(700, 700), true, 1},
                      ChoiceCase{"TabletSplitNarrow", &kit::DeviceProfile::tablet, kit::Orientation::Portrait, QSize(320, 1024), false, 0},
                      ChoiceCase{"PhonePortrait", &kit::DeviceProfile::phone, kit::Orientation::Portrait, {}, false, 0},
                      ChoiceCase{"PhoneLandscape", &kit::DeviceProfile::phone, kit::Orientation::Landscape, {}, false, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DashboardLayouts, PhonePortrait_TwoSmallTilesALine_AMiniChartAloneOnItsLine)
{
    site(1, "Harbour Depot");
    show(kit::DeviceProfile::phone());
    ASSERT_NE(flow(), nullptr);
    const int width = collection()->width();
    const int small = (width - 50 - 22) / 2;
    EXPECT_EQ(frameOf(0, 0), QRect(25, 25, small, 85));
    EXPECT_EQ(frameOf(0, 1), QRect(25 + small + 22, 25, small, 85));
    EXPECT_EQ(frameOf(0, 2), QRect(25, 25 + 85 + 37, small, 85));
    // The mini chart does not fit beside the KPI tile: it fills the next line.
    EXPECT_EQ(frameOf(0, 3), QRect(25, 25 + 2 * (85 + 37), width - 50, 178));
    EXPECT_EQ(frameOf(0, 4).top(), 25 + 2 * (85 + 37) + 178 + 37);
    // One row: no header.
    EXPECT_EQ(collection()->supplementaryView(kit::CollectionElementKindSectionHeader, kit::IndexPath{0, 0}), nullptr);
}

TEST_F(DashboardLayouts, FlowSizes_ByColumnTypeAndOrientation)
{
    site(1, "Harbour Depot");
    // Among the gauges only the type Full takes a whole line. A gauge of another type, a Gauge
    // column with no gauge and a null column all get the small size.
    Ref<ZLGridColumn> full = gridColumn(QStringLiteral("GF"), QStringLiteral("F"), QStringLiteral("Gauge"), 5);
    gaugeOf(full, QStringLiteral("Full"));
    Ref<ZLGridColumn> other = gridColumn(QStringLiteral("GX"), QStringLiteral("X"), QStringLiteral("Gauge"), 6);
    gaugeOf(other, QStringLiteral("KPI"));
    Ref<ZLGridColumn> none = gridColumn(QStringLiteral("GY"), QStringLiteral("Y"), QStringLiteral("Gauge"), 7);
    show(kit::DeviceProfile::phone());
    // View and collection are both sized by hand, so the expected numbers do not depend on the
    // profile. At 375 a full tile is 375 - 50 = 325 wide and a small one (325 - 22) / 2 = 151.
    screen->view()->resize(375, 667);
    collection()->resize(375, 667);
    EXPECT_EQ(screen->sizeForColumn(full.get(), {}), QSize(325, 178));
    EXPECT_EQ(screen->sizeForColumn(other.get(), {}), QSize(151, 85));
    EXPECT_EQ(screen->sizeForColumn(none.get(), {}), QSize(151, 85));
    EXPECT_EQ(screen->sizeForColumn(nullptr, {}), QSize(151, 85));
    EXPECT_EQ(screen->insetForSectionAtIndex(collection(), nullptr, 0), QMargins(25, 25, 25, 25));
    // Now wider than high, so the side margins grow to 84. A full tile is 667 - 168 = 499 wide,
    // and three small ones share the line at (499 - 44) / 3 = 151, which happens to equal the
    // portrait size.
    screen->view()->resize(667, 375);
    collection()->resize(667, 375);
    EXPECT_EQ(screen->sizeForColumn(full.get(), {}), QSize(499, 178));
    EXPECT_EQ(screen->sizeForColumn(grid->columnWithID(QStringLiteral("GM")).get(), {}), QSize(499, 178));
    EXPECT_EQ(screen->sizeForColumn(other.get(), {}), QSize(151, 85));
    EXPECT_EQ(screen->insetForSectionAtIndex(collection(), nullptr, 0), QMargins(84, 25, 84, 25));
}

TEST_F(DashboardLayouts, PhoneRotation_KeepsTheFlowObject_AndAsksTheSizesAgain)
{
    site(1, "Harbour Depot");
    show(kit::DeviceProfile::phone());
    // The same layout object has to survive the turn, so new frames can only come from asking for
    // sizes and margins again.
    kit::CollectionViewLayout *before = collection()->collectionViewLayout();
    const QRect portraitFirst = frameOf(0, 0);
    harness->rotate(kit::Orientation::Landscape, false);
    EXPECT_EQ(collection()->collectionViewLayout(), before);
    const int width = collection()->width();
    // Makes sure the collection itself has turned, as the landscape sums below mean nothing on a
    // portrait width.
    ASSERT_GT(width, collection()->height());
    // 168 is both margins of 84, and 44 is the two gaps of 22 between three tiles.
    EXPECT_EQ(frameOf(0, 0), QRect(84, 25, (width - 168 - 44) / 3, 85));
    EXPECT_NE(frameOf(0, 0), portraitFirst);
    // Three small tiles a line.
    EXPECT_EQ(frameOf(0, 2).top(), 25);
}

TEST_F(DashboardLayouts, TabletRotation_InstallsTheOtherOrientationsGrid_TilesKeepTheirPositions)
{
    storeLayouts(kStoredLayouts);
    site(1, "Harbour Depot");
    site(2, "North Plant");
    show(kit::DeviceProfile::tablet());
    // Kept only to compare pointers: unlike the phone's single flow layout, each tablet
    // orientation gets a grid object of its own.
    DashboardCollectionViewLayout *portrait = pageGrid();
    ASSERT_NE(portrait, nullptr);
    DashboardBaseCollectionViewCell *first = tileAt(0, 1);
    ASSERT_NE(first, nullptr);
    harness->rotate(kit::Orientation::Landscape, false);
    ASSERT_NE(pageGrid(), nullptr);
    EXPECT_NE(pageGrid(), portrait);
    EXPECT_EQ(screen->layout()->orientation(), DashboardLayoutOrientationLandscape);
    // The same columns in the same order: the tiles stay and take their new frames.
    EXPECT_EQ(tileAt(0, 1), first);
    // Being the same object is not enough; the kept tile must also have moved to its landscape
    // frame.
    EXPECT_EQ(first->geometry(), frameOf(0, 1));
    // Units of (1024 - 2 × 176 - 3 × 22) / 4 = 151.5 points, edges rounded.
    EXPECT_EQ(frameOf(0, 1).left(), 350);
    // The cell runs from 176 + 151.5 + 22 = 349.5 to 501. The left edge rounds up to 350, which
    // leaves 151 and not 152.
    EXPECT_EQ(frameOf(0, 1).width(), 151);
    // Two rows: a 45-point header above each section.
    ASSERT_TRUE(pageGrid()->headerAttributesForSection(0).has_value());
    EXPECT_EQ(pageGrid()->headerAttributesForSection(0)->frame.height(), 45);
}

TEST_F(DashboardLayouts, TabletRotationToALayoutWithOtherCells_ReloadsTheTiles)
{
    // Three cells in portrait and two in landscape, with GS at index 0 in one and 1 in the other.
    // An index path no longer means the same column after a turn, so tiles cannot be kept by
    // position.
    storeLayouts(R"({
      "Landscape": {"Width": 2, "Height": 1, "Cells": [
        {"GridColumnID": "GN", "Origin": {"X": 0, "Y": 0}, "Size": {"Width": 1, "Height": 1}},
        {"GridColumnID": "GS", "Origin": {"X": 1, "Y": 0}, "Size": {"Width": 1, "Height": 1}, "PreviousCellsCount": {"Row": 1}}]},
      "Portrait": {"Width": 1, "Height": 3, "Cells": [
        {"GridColumnID": "GS", "Size": {"Width": 1, "Height": 1}},
        {"GridColumnID": "GO", "Origin": {"Y": 1}, "Size": {"Width": 1, "Height": 1}, "PreviousCellsCount": {"Column": 1}},
        {"GridColumnID": "GK", "Origin": {"Y": 2}, "Size": {"Width": 1, "Height": 1}, "PreviousCellsCount": {"Column": 2}}]}})");
    site(1, "Harbour Depot");
    // The capture has to exist before show(), because the message about unequal cell counts is
    // logged while the page is set up.
    platform::log::Capture log;
    show(kit::DeviceProfile::tablet());
    EXPECT_TRUE(log.contains(QStringLiteral("Not all layouts have the same amount of cells")));
    EXPECT_EQ(collection()->numberOfItemsInSection(0), 3);
    harness->rotate(kit::Orientation::Landscape, false);
    ASSERT_EQ(collection()->numberOfItemsInSection(0), 2);
    auto *note = tileAt(0, 0);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->cellModel()->metaDataColumn()->columnID(), QStringLiteral("GN"));
    // Index 2 exists in portrait only, so a tile found here would be a leftover from before the
    // turn.
    EXPECT_EQ(tileAt(0, 2), nullptr);
    // Turning back makes the count grow from 2 to 3, so the reload is tested in both directions.
    harness->rotate(kit::Orientation::Portrait, false);
    EXPECT_EQ(collection()->numberOfItemsInSection(0), 3);
    EXPECT_EQ(tileAt(0, 2)->cellModel()->metaDataColumn()->columnID(), QStringLiteral("GK"));
}

TEST_F(DashboardLayouts, SplitViewSwitchesToLines_AndBack)
{
    storeLayouts(kStoredLayouts);
    site(1, "Harbour Depot");
    show(kit::DeviceProfile::tablet());
    ASSERT_NE(pageGrid(), nullptr);
    // At 320 points the page changes to lines, where a small tile is (320 - 72) / 2 = 124 wide.
    kit::Screen::main().setSize(QSize(320, 1024));
    harness->flush();
    ASSERT_NE(flow(), nullptr);
    EXPECT_EQ(frameOf(0, 0).width(), (320 - 50 - 22) / 2);
    ASSERT_NE(tileAt(0, 0), nullptr);
    kit::Screen::main().setSize(QSize(768, 1024));
    harness->flush();
    ASSERT_NE(pageGrid(), nullptr);
    // Back on the page grid, the tile must stand on the grid's frame and not on the one it had in
    // the lines.
    EXPECT_EQ(tileAt(0, 4)->geometry(), frameOf(0, 4));
}

TEST_F(DashboardLayouts, APageOpenedWithoutRows_HasItsLayoutWhenAFilterBringsRows)
{
    storeLayouts(kStoredLayouts);
    // The layout is chosen on loading and again on rotation although there is no row yet, so
    // filter() later finds the landscape grid in place.
    show(kit::DeviceProfile::tablet());
    EXPECT_NE(pageGrid(), nullptr);
    harness->rotate(kit::Orientation::Landscape, false);
    ASSERT_NE(pageGrid(), nullptr);
    EXPECT_EQ(screen->layout()->orientation(), DashboardLayoutOrientationLandscape);
    site(1, "Harbour Depot");
    screen->filter();
    harness->flush();
    ASSERT_EQ(collection()->numberOfSections(), 1);
    ASSERT_NE(tileAt(0, 4), nullptr);
    EXPECT_EQ(tileAt(0, 4)->geometry(), frameOf(0, 4));
    // The note spans all four units and the gaps between them: 4 × 151.5 + 3 × 22 = 672, which is
    // the width less both margins of 176.
    EXPECT_EQ(frameOf(0, 4).width(), 1024 - 352);
}

TEST_F(DashboardLayouts, WithoutAStoredLayout_TheDefaultOfFiveCellsAPage)
{
    site(1, "Harbour Depot");
    // G6 reads the same data column S as GS, so only the grid column ID can tell which of them
    // opened the second page. Six columns at five cells a page make two pages.
    gridColumn(QStringLiteral("G6"), QStringLiteral("S"), QStringLiteral("Text"), 5, QStringLiteral("Sixth"));
    show(kit::DeviceProfile::tablet());
    ASSERT_NE(pageGrid(), nullptr);
    ASSERT_NE(screen->layout(), nullptr);
    EXPECT_EQ(screen->layout()->width(), 2);
    EXPECT_EQ(screen->layout()->height(), 4);
    EXPECT_EQ(screen->layout()->numberOfPages(), 2);
    EXPECT_EQ(collection()->numberOfItemsInSection(0), 6);
    // The sixth column opens the second page, one collection height lower.
    EXPECT_EQ(frameOf(0, 5).top(), frameOf(0, 0).top() + collection()->height());
    EXPECT_EQ(pageGrid()->columnIdForIndexPath(kit::IndexPath{0, 5}), QStringLiteral("G6"));
}

TEST_F(DashboardLayouts, ACellNamingNoColumn_ShowsAnEmptyTextTile)
{
    // No grid column is called GONE, yet its cell still counts as an item and needs a tile. The
    // tile falls back to the text kind and its model has a null column, so code that reads
    // metaDataColumn() must allow for null.
    storeLayouts(R"({"Portrait": {"Width": 2, "Height": 1, "Cells": [
        {"GridColumnID": "GS", "Size": {"Width": 1, "Height": 1}},
        {"GridColumnID": "GONE", "Origin": {"X": 1}, "Size": {"Width": 1, "Height": 1}, "PreviousCellsCount": {"Row": 1}}]}})");
    site(1, "Harbour Depot");
    show(kit::DeviceProfile::tablet());
    auto *tile = tileAt(0, 1);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->reuseIdentifier(), kDashTextCell);
    EXPECT_EQ(tile->cellModel()->metaDataColumn(), nullptr);
}

TEST_F(DashboardLayouts, RotationEmptiesTheChartCache_SoChartsAreBuiltAtTheirNewSize)
{
    storeLayouts(kStoredLayouts);
    site(1, "Harbour Depot");
    show(kit::DeviceProfile::tablet());
    auto *chart = tileAt<DashboardChartCollectionViewCell>(0, 3);
    ASSERT_NE(chart, nullptr);
    // The first count is taken as found, since only the change from here on matters.
    const int built = charts;
    EXPECT_GE(built, 1);
    EXPECT_EQ(screen->sharedCache()->viewCount(), 1);
    // A reload at an unchanged size has to be served from the cache.
    collection()->reloadData();
    harness->flush();
    EXPECT_EQ(charts, built);
    // The cached chart now has the wrong size. Rotation and reload together must build exactly one
    // new chart: none would mean a stale view, and two that the new one was not kept.
    harness->rotate(kit::Orientation::Landscape, false);
    collection()->reloadData();
    harness->flush();
    EXPECT_EQ(charts, built + 1);
}

namespace {

struct GrabCase
{
    const char *name;
    kit::DeviceProfile (*profile)();
    kit::Orientation orientation;
};

// Test lines name a case by its name.
void PrintTo(const GrabCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class DashboardGrabs : public DashboardLayouts, public ::testing::WithParamInterface<GrabCase>
{
};

} // namespace

TEST_P(DashboardGrabs, PagedAndFlowedWithMiniCharts)
{
    // SetUp has already installed the counting maker, so the chart registration has to come after
    // it. TearDown clears the maker again.
    registerMiniCharts();
    storeLayouts(kStoredLayouts);
    // Two rows, so that the picture includes section headers.
    row(1, {{"S", "Harbour Depot"}, {"O", "12"}, {"K", "+3"}, {"M", kBars}, {"N", "Dock B closed until Friday"}});
    row(2, {{"S", "North Plant"}, {"O", "4"}, {"K", "-1"}, {"M", "p;2E7D32|C62828;30,50,20;Done|Open|Late"}, {"N", "Audit due"}});
    show(GetParam().profile(), GetParam().orientation);
    // The case name goes into the file name, as in dashboard_layouts_phone, so the profiles do not
    // overwrite each other's pictures.
    EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("dashboard_layouts_%1").arg(QLatin1String(GetParam().name))));
}

INSTANTIATE_TEST_SUITE_P(Profiles, DashboardGrabs,
                         ::testing::Values(GrabCase{"tablet_portrait", &kit::DeviceProfile::tablet, kit::Orientation::Portrait},
                                           GrabCase{"tablet_landscape", &kit::DeviceProfile::tablet, kit::Orientation::Landscape},
                                           GrabCase{"phone", &kit::DeviceProfile::phone, kit::Orientation::Portrait}),
                         [](const auto &info) { return std::string(info.param.name); });
