/*
 * Puts the reports grid in a simulated window over a store filled from the sample publisher and
 * checks its tiles, headers, column widths, taps, pull to refresh and reloads. The parameterised
 * fixture launches the application, fills the store and then shows the menu, so the grid's first
 * read already finds the data. The grid keeps what it read until
 * refreshDataAndReloadWithSearchTerm runs, so a test that changes the store reloads it by hand. A
 * chosen report reaches the recording main screen on a later turn of the event loop, hence the
 * waits with runUntil. The width arithmetic is tested without a window, and the cells and the menu
 * header are loaded straight from their nibs.
 */
#include "ShellTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include "shell/MainReportsMenuViewController.h"
#include "shell/ReportsMenuCollectionViewCell.h"
#include "shell/SolidMenuCell.h"

#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/SkinColors.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/kit/Font.h"
#include "platform/kit/Label.h"
#include "platform/kit/Screen.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/View.h"

#include <QFontDatabase>

namespace shelltest {
namespace {

// Takes the main screen's place behind the menu's delegate and records what the menu hands over,
// leaving it to the test when a refresh ends.
class RecordingMainScreen : public ZLMainDelegate
{
public:
    // IDs in the order of arrival, so that comparing the whole vector also catches a report handed
    // over twice.
    std::vector<QString> selected;
    // Kept instead of called: the refresh control must still be turning when the test looks at it,
    // and running this is what ends the refresh.
    std::function<void()> pendingRefresh;
    int refreshes = 0;
    bool respondsToDidSelectReport() const override { return true; }
    // Keeps the ID as a string, so a later check does not need the report object.
    void didSelectReport(const platform::store::Ref<ZLReport> &report) override { selected.push_back(report->reportID()); }
    bool respondsToRefershAppsList() const override { return true; }
    void refershAppsList(std::function<void()> completion) override
    {
        ++refreshes;
        pendingRefresh = std::move(completion);
    }
};

// One device and the layout expected on it in the orientation it starts with.
struct ProfileCase
{
    // Becomes the suffix of the test name and of the saved picture's name, so it has to be unique
    // and made of characters a test name allows.
    const char *name;
    kit::DeviceProfile device;
    int columns;
    // The exact width, which may have a fraction; the tile itself is compared with the whole part,
    // for example 163 for 163.5.
    double tileWidth;
    int headerHeight;
    // The sizes of the skin's "ReportName" and "FolderName" fonts on this device: a tablet has
    // sizes of its own, a phone the list's.
    double reportNameSize;
    double folderNameSize;
};

// Test lines name a case by its name.
void PrintTo(const ProfileCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// Shows the menu over the SALES application of the demo account, once for each device profile.
class ReportsMenu : public ShellTest, public ::testing::WithParamInterface<ProfileCase>
{
protected:
    // The profile has to be passed on here, because the base class builds its harness in its
    // constructor.
    ReportsMenu() : ShellTest(GetParam().device) {}
    void SetUp() override
    {
        // Goes first: it clears the store files and installs the delegate that launch() then uses.
        ShellTest::SetUp();
        launch();
        // SALES is named because the tests count on its two folders; without a name the account's
        // first application would be selected.
        fillStoreFromSamplePublisher(QStringLiteral("demo@zenlark.example"), QStringLiteral("SALES"));
        menu->setMainDelegate(mainScreen);
        // Comes after the fill and the delegate, so the menu appears with its data in the store
        // and a main screen to report to.
        harness.setRootViewController(menu);
        harness.flush();
    }
    kit::CollectionView *grid() const { return menu->reportsCollectionView(); }
    // Gives null when the grid has no cell at this place or the cell is of another type. Note the
    // order of the arguments: section first, while IndexPath::forItem takes the item first.
    ReportsMenuCollectionViewCell *tile(int section, int item) const
    {
        return dynamic_cast<ReportsMenuCollectionViewCell *>(grid()->cellForItemAtIndexPath(kit::IndexPath::forItem(item, section)));
    }
    QString headerTitle(int section) const
    {
        auto *header = dynamic_cast<ReportsHeaderCollectionReusableView *>(
            grid()->supplementaryView(kit::CollectionElementKindSectionHeader, kit::IndexPath::forItem(0, section)));
        return header && header->titleLabel() ? header->titleLabel()->text() : QStringLiteral("<none>");
    }

    std::shared_ptr<MainReportsMenuViewController> menu = std::make_shared<MainReportsMenuViewController>();
    std::shared_ptr<RecordingMainScreen> mainScreen = std::make_shared<RecordingMainScreen>();
};

TEST_P(ReportsMenu, DemoAccount_ColumnsHeadersAndTiles)
{
    const ProfileCase &c = GetParam();
    // Fatal on a mismatch, because the checks below index into both sections.
    ASSERT_EQ(grid()->numberOfSections(), 2);
    EXPECT_EQ(grid()->numberOfItemsInSection(0), 3);
    EXPECT_EQ(grid()->numberOfItemsInSection(1), 2);
    EXPECT_EQ(headerTitle(0), QStringLiteral("Customers"));
    EXPECT_EQ(headerTitle(1), QStringLiteral("Performance"));
    // The rule is asked with the menu's own traits and width, so this ties the table in TileWidths
    // to a real window.
    EXPECT_EQ(MainReportsMenuViewController::columnsForTraits(menu->traitCollection(), menu->view()->width()), c.columns);
    // Two outer margins and the gaps between columns, 16 points each, come off the width first. On
    // the tablet (768 - 32 - 32) / 3 is 234.67, on the phone (375 - 32 - 16) / 2 is 163.5.
    EXPECT_NEAR(menu->itemWidth(), c.tileWidth, 0.01);

    ReportsMenuCollectionViewCell *orders = tile(0, 1);
    ASSERT_TRUE(orders);
    EXPECT_EQ(orders->titleLabel()->text(), QStringLiteral("Orders"));
    // The icon's value is stored as hexadecimal text and shown as the single character with that
    // code.
    EXPECT_EQ(orders->glyphLabel()->text(), QString(QChar(0xe9b6)));
    EXPECT_EQ(orders->height(), 89);
    // The fraction is cut off, not rounded: 234.67 gives 234.
    EXPECT_EQ(orders->width(), int(c.tileWidth));
    // The glyph takes the icon's background colour, not its glyph colour.
    EXPECT_EQ(orders->appearanceModel()->backgroundColor, ZLFormats::colorWithHexString(QStringLiteral("#00838F")));
    EXPECT_EQ(orders->appearanceModel()->fontColor, ZLFormats::colorWithHexString(QStringLiteral("#FFFFFF")));
    // The sample catalogue stores 1 for the shape "RoundedRect" and 0 for anything else.
    EXPECT_EQ(orders->appearanceModel()->shapeValue, 1);
    EXPECT_EQ(tile(1, 0)->titleLabel()->text(), QStringLiteral("Monthly sales"));

    // Two tiles of a row that is not full, 16 points apart.
    const QRect byRegionFrame = kit::view::frame(tile(1, 1));
    const QRect monthlyFrame = kit::view::frame(tile(1, 0));
    EXPECT_EQ(kit::view::frame(tile(0, 0)).left(), 16);
    EXPECT_EQ(monthlyFrame.left(), 16);
    // QRect::right() is the last column inside the rectangle, hence the extra 1. A tile at 16 that
    // is 163 wide has its right() at 178; with the next one at 195 the gap is 195 - 178 - 1 = 16.
    EXPECT_EQ(byRegionFrame.left() - monthlyFrame.right() - 1, 16);
    auto *header = grid()->supplementaryView(kit::CollectionElementKindSectionHeader, kit::IndexPath::forItem(0, 0));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->height(), c.headerHeight);
    // The header runs across the whole grid; the 16 point margin applies to the tiles.
    EXPECT_EQ(header->width(), grid()->width());
    auto *folderTitle = dynamic_cast<ReportsHeaderCollectionReusableView *>(header)->titleLabel();
    ASSERT_TRUE(folderTitle);
    EXPECT_EQ(kit::fontSize(folderTitle->font()), c.folderNameSize);
    EXPECT_EQ(kit::fontSize(orders->titleLabel()->font()), c.reportNameSize);

    harness.flush();
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("reports-menu-%1").arg(QLatin1String(c.name))));
}

TEST_P(ReportsMenu, TapOpensTheReportOnALaterTurn)
{
    // The second tile of the second folder, which holds SALES_BY_REGION.
    ASSERT_TRUE(harness.tap(tile(1, 1)));
    ASSERT_TRUE(runUntil([&] { return !mainScreen->selected.empty(); }));
    EXPECT_EQ(mainScreen->selected, std::vector<QString>({"SALES_BY_REGION"}));

    // The same selection without a touch. The recorder must still hold one entry when the call
    // returns, and the second arrives once runUntil turns the event loop.
    menu->selectFolderIndex(0, 0);
    EXPECT_EQ(mainScreen->selected.size(), 1u) << "handed over after the tap handling returned";
    ASSERT_TRUE(runUntil([&] { return mainScreen->selected.size() == 2; }));
    EXPECT_EQ(mainScreen->selected.back(), QStringLiteral("SALES_CUSTOMERS"));
}

TEST_P(ReportsMenu, TapAfterAStoreChangeBeforeTheReload_IsIgnored)
{
    // The report goes from the store; the grid still shows it until the next reload.
    const platform::store::Ref<ZLReport> orders = ZLCoreData::reportWithID(QStringLiteral("SALES_ORDERS"));
    ASSERT_TRUE(orders);
    // Deleting and saving takes Orders out of the store while the grid goes on showing three tiles
    // in its first section.
    ZLCoreData::mainContext()->deleteObject(orders.get());
    platform::Error error;
    ASSERT_TRUE(ZLCoreData::mainContext()->save(&error));

    // Started right before the selections, so that the search for "ignored" below is about what
    // they log.
    platform::log::Capture capture;
    // Item 1 of the first folder is the tile of the deleted report.
    menu->selectFolderIndex(0, 1);
    // Places outside the grid: one past the last item of the first folder (items 0 to 2), one past
    // the last folder (0 and 1), a negative index in either position, and both far out of range.
    for (const auto &[folder, report] : std::vector<std::pair<int, int>>{{0, 3}, {2, 0}, {-1, 0}, {0, -1}, {7, 9}})
        menu->selectFolderIndex(folder, report);
    // A report would be handed over on a later turn, so an empty list right after the calls would
    // prove nothing. The main queue gets 50 milliseconds in which a wrong one could arrive.
    platform::dispatch::runMainFor(50);
    EXPECT_TRUE(mainScreen->selected.empty());
    EXPECT_TRUE(capture.contains(QStringLiteral("ignored")));

    // Brings grid and store together again: two tiles are left, and the selection that follows
    // shows that the ignored ones have not blocked the menu.
    menu->refreshDataAndReloadWithSearchTerm(QString(""), false);
    harness.flush();
    EXPECT_EQ(grid()->numberOfItemsInSection(0), 2);
    menu->selectFolderIndex(0, 0);
    ASSERT_TRUE(runUntil([&] { return !mainScreen->selected.empty(); }));
    EXPECT_EQ(mainScreen->selected, std::vector<QString>({"SALES_CUSTOMERS"}));
}

TEST_P(ReportsMenu, PullAsksForTheCatalogueAndTheCompletionEndsTheRefresh)
{
    // The control is looked up by its tag inside the grid, and its title by accessibility
    // identifier inside the control, so both have to stay set for this test to find them.
    auto *control = dynamic_cast<kit::RefreshControl *>(kit::view::viewWithTag(grid(), MainReportsMenuViewController::RefreshControlTag));
    ASSERT_TRUE(control);
    auto *title = dynamic_cast<kit::Label *>(kit::view::viewWithAccessibilityIdentifier(control, QStringLiteral("refreshTitle")));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), QStringLiteral("Refreshing ..."));

    // The pan is given in screen points, so the start, 20 points below the grid's top edge, is
    // mapped to the screen first.
    const QPoint top = grid()->mapTo(kit::Screen::main().widget(), QPoint(grid()->width() / 2, 20));
    // The last argument keeps the finger down, so the state in mid-pull can be checked before
    // releasePan() lifts it.
    ASSERT_TRUE(harness.pan(top, top + QPoint(0, 200), 0.3, 10, false));
    EXPECT_TRUE(menu->isRefreshing()) << "pulled below the top";
    ASSERT_TRUE(harness.releasePan());
    harness.flush();
    // Exactly one request for the whole pull, however many moves the pan was made of.
    EXPECT_EQ(mainScreen->refreshes, 1);
    EXPECT_TRUE(control->isRefreshing());
    // Fatal, because calling an empty std::function throws.
    ASSERT_TRUE(mainScreen->pendingRefresh);
    // Plays the part of the main screen when the catalogue has arrived: both the control and the
    // menu must leave the refreshing state.
    mainScreen->pendingRefresh();
    harness.flush();
    EXPECT_FALSE(control->isRefreshing());
    EXPECT_FALSE(menu->isRefreshing());

    // A tap during a refresh: the main screen ends it (cancelRefreshControl) and opens the report.
    control->beginRefreshing();
    // This refresh was begun on the control itself, so cancelling has to end it without a
    // completion being run.
    menu->cancelRefreshControl();
    EXPECT_FALSE(control->isRefreshing());
}

TEST_P(ReportsMenu, OneFolder_NoHeaderAndFullInsets)
{
    // Changes the selection in the store; the grid follows with the reload below.
    ASSERT_TRUE(ZLCoreData::setSelectedAppID(QStringLiteral("OPS")));
    ASSERT_TRUE(ZLCoreData::currentApplication());
    // The one folder and its first tile are expected to show with a search term given as well.
    menu->refreshDataAndReloadWithSearchTerm(QStringLiteral("anything"), false);
    harness.flush();
    ASSERT_EQ(grid()->numberOfSections(), 1);
    // A single folder needs no title to tell it from others. Without the header the section takes
    // the full 16 points at the top too, so the first tile starts at y 16.
    EXPECT_FALSE(grid()->supplementaryView(kit::CollectionElementKindSectionHeader, kit::IndexPath::forItem(0, 0)));
    // Asked directly, with no layout object. The answer is an optional, so it is checked before it
    // is read.
    auto inset = menu->insetForSectionAtIndex(grid(), nullptr, 0);
    ASSERT_TRUE(inset);
    EXPECT_EQ(*inset, QMargins(16, 16, 16, 16));
    EXPECT_EQ(kit::view::frame(tile(0, 0)).top(), 16);
    harness.flush();
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("reports-menu-one-folder-%1").arg(QLatin1String(GetParam().name))));
}

TEST_P(ReportsMenu, RotationAsksForEveryTileSizeAgain)
{
    harness.rotate(kit::Orientation::Landscape, false);
    harness.flush();
    // Traits and width are read after the turn; values from before it would describe the old
    // orientation.
    const kit::TraitCollection traits = menu->traitCollection();
    const int width = menu->view()->width();
    const int columns = MainReportsMenuViewController::columnsForTraits(traits, width);
    // In landscape the tablet falls in the four-column range of the TileWidths table, above 770
    // and up to 1200 points, and the phone has a compact height, which gives three.
    EXPECT_EQ(columns, GetParam().device.idiom == kit::UserInterfaceIdiom::Pad ? 4 : 3);
    // The rule written out: two outer margins make 32, and there is one gap fewer than there are
    // columns. For 1024 points and 4 columns that is (1024 - 32 - 48) / 4 = 236.
    EXPECT_NEAR(menu->itemWidth(), (width - 32.0 - (columns - 1) * 16.0) / columns, 0.01);
    // Looks at the tile itself, since a grid that kept its portrait sizes would still pass the
    // check on itemWidth().
    EXPECT_EQ(tile(0, 0)->width(), int(menu->itemWidth()));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("reports-menu-landscape-%1").arg(QLatin1String(GetParam().name))));
}

// In the tablet's width the first 32 is the two outer margins and the second the two gaps between
// three columns.
INSTANTIATE_TEST_SUITE_P(Profiles, ReportsMenu,
                         ::testing::Values(ProfileCase{"tablet", kit::DeviceProfile::tablet(), 3, (768.0 - 32 - 32) / 3, 70, 17, 19},
                                           ProfileCase{"phone", kit::DeviceProfile::phone(), 2, 163.5, 50, 15, 17}),
                         [](const auto &info) { return std::string(info.param.name); });

// One pair of size classes and a width, with the columns and the tile width they must give.
struct WidthCase
{
    const char *name;
    kit::SizeClass horizontal, vertical;
    int width;
    int columns;
    double tileWidth;
};

// Test lines name a case by its name.
void PrintTo(const WidthCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// Needs neither store nor window, so it does without the shell fixture.
class TileWidths : public ::testing::TestWithParam<WidthCase>
{
};

TEST_P(TileWidths, ColumnsFollowTheSizeClassesAndStrictThresholds)
{
    const WidthCase &c = GetParam();
    kit::TraitCollection traits;
    traits.horizontalSizeClass = c.horizontal;
    traits.verticalSizeClass = c.vertical;
    // A bare controller whose view is not asked for here: the traits and the size go in as
    // arguments.
    MainReportsMenuViewController menu;
    EXPECT_EQ(MainReportsMenuViewController::columnsForTraits(traits, c.width), c.columns);
    // The height stays at 600 in each case, as the column rule takes a width and no height. The
    // call also stores its result, which is why itemWidth() is read after it.
    EXPECT_NEAR(menu.calculateItemWidthForTraits(traits, QSize(c.width, 600)), c.tileWidth, 0.01);
    EXPECT_NEAR(menu.itemWidth(), c.tileWidth, 0.01);
}

using kit::SizeClass;
// The pairs 770/771 and 1200/1201 pin the thresholds as strict: 770 still has 3 columns, 771 has 4
// with (771 - 32 - 48) / 4 = 172.75, and 1201 has 5 with (1201 - 32 - 64) / 5 = 221. A compact
// height gives 3 columns even at 1366, and a compact width with a regular height gives 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, TileWidths,
    ::testing::Values(WidthCase{"CompactWidth375", SizeClass::Compact, SizeClass::Regular, 375, 2, 163.5},
                      WidthCase{"CompactHeight667", SizeClass::Compact, SizeClass::Compact, 667, 3, 201},
                      WidthCase{"CompactHeightWide", SizeClass::Regular, SizeClass::Compact, 1366, 3, 434},
                      WidthCase{"Regular768", SizeClass::Regular, SizeClass::Regular, 768, 3, 234.6667},
                      WidthCase{"Regular770", SizeClass::Regular, SizeClass::Regular, 770, 3, 235.3333},
                      WidthCase{"Regular771", SizeClass::Regular, SizeClass::Regular, 771, 4, 172.75},
                      WidthCase{"Regular1024", SizeClass::Regular, SizeClass::Regular, 1024, 4, 236},
                      WidthCase{"Regular1200", SizeClass::Regular, SizeClass::Regular, 1200, 4, 280},
                      WidthCase{"Regular1201", SizeClass::Regular, SizeClass::Regular, 1201, 5, 221},
                      WidthCase{"Regular1366", SizeClass::Regular, SizeClass::Regular, 1366, 5, 254}),
    [](const auto &info) { return std::string(info.param.name); });

// Loads a tile from its nib with no grid around it, so what a grid would do, such as reuse, is
// called by hand.
class ReportTile : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        cell.reset(kit::Nib::loadFirst<ReportsMenuCollectionViewCell>(ReportsMenuCollectionViewCell::NibName));
        ASSERT_TRUE(cell);
    }
    // No grid holds the cell, so the fixture owns it and frees it before the harness of the base
    // class goes.
    std::unique_ptr<ReportsMenuCollectionViewCell> cell;
};

TEST_F(ReportTile, GlyphFontOnlyFromAKnownFamily_ColourFromTheBackground_TextsClearedOnReuse)
{
    // The font has to be registered first; otherwise the family checks below would say nothing
    // about the tile.
    ASSERT_TRUE(QFontDatabase::families().contains(QStringLiteral("IcoMoon-Free")));
    EXPECT_EQ(cell->titleLabel()->text(), QString(""));
    CellAppearanceModel model;
    // What a model holds before a report fills it in.
    EXPECT_EQ(model.shapeValue, 1);
    EXPECT_EQ(model.backgroundColor, QColor(Qt::transparent));
    model.titleValue = QStringLiteral("Orders");
    model.fontName = QStringLiteral("IcoMoon-Free");
    model.fontValue = QStringLiteral("e92d");
    model.backgroundColor = QColor(QStringLiteral("#1565C0"));
    model.fontColor = Qt::white;
    cell->setAppearanceModel(model);
    EXPECT_EQ(cell->glyphLabel()->font().family(), QStringLiteral("IcoMoon-Free"));
    EXPECT_EQ(cell->glyphLabel()->font().pixelSize(), 21);
    EXPECT_EQ(cell->glyphLabel()->text(), QString(QChar(0xe92d)));
    // The cell is not laid out by a grid, so the label is given a size to draw in.
    cell->glyphLabel()->resize(44, 44);
    const QImage drawn = cell->glyphLabel()->grab().toImage();
    // One pixel of the exact colour is enough, since smoothed edges blend it with what lies
    // behind. rgb() leaves the alpha out of the comparison.
    bool inBackgroundColour = false;
    for (int y = 0; y < drawn.height() && !inBackgroundColour; ++y)
        for (int x = 0; x < drawn.width() && !inBackgroundColour; ++x)
            inBackgroundColour = drawn.pixelColor(x, y).rgb() == QColor(QStringLiteral("#1565C0")).rgb();
    EXPECT_TRUE(inBackgroundColour) << "the glyph is drawn in the icon's background colour";

    // An unknown family must not reach the label, as the system would put some other font in its
    // place.
    model.fontName = QStringLiteral("No Such Icon Font");
    model.fontValue = QStringLiteral("1F600");
    cell->setAppearanceModel(model);
    EXPECT_EQ(cell->glyphLabel()->font().family(), QStringLiteral("IcoMoon-Free")) << "the previous report's font stays";
    // The code is cut to 16 bits, the size of one QChar: 1F600 becomes F600.
    EXPECT_EQ(cell->glyphLabel()->text(), QString(QChar(0xf600)));

    cell->setAppearanceModel(std::nullopt);
    EXPECT_EQ(cell->titleLabel()->text(), QStringLiteral("Orders")) << "no model leaves the drawing";
    // A reused tile must not show the previous report's texts until its new model arrives.
    cell->prepareForReuse();
    EXPECT_EQ(cell->titleLabel()->text(), QString(""));
    EXPECT_EQ(cell->glyphLabel()->text(), QString(""));
    // Shadow and border exclude each other: the default appearance draws the shadow, any other
    // skin the border.
    EXPECT_EQ(cell->hasShadow(), SkinManager::defaultManager().colors().isDefaultAppearance());
    EXPECT_NE(cell->hasShadow(), cell->hasBorder());
}

TEST_F(ReportTile, SolidMenuRow_HairlinesHiddenUpperSeparatorAndReuse)
{
    std::unique_ptr<SolidMenuCell> row(kit::Nib::loadFirst<SolidMenuCell>(SolidMenuCell::NibName));
    ASSERT_TRUE(row);
    EXPECT_DOUBLE_EQ(row->sepHeight(), 0.5);
    EXPECT_DOUBLE_EQ(row->upSepHeight(), 0.5);
    EXPECT_TRUE(row->upperSeparator()->isHidden());
    // From here the row is put into a used state, with a text, a visible upper separator and no
    // left padding, so that prepareForReuse() has something to undo.
    row->textLabel()->setText(QStringLiteral("Raw data"));
    row->textLabel()->setTextColor(Qt::red);
    row->upperSeparator()->setHidden(false);
    row->setLeftPadSeparator(0);
    row->prepareForReuse();
    EXPECT_EQ(row->textLabel()->text(), QString(""));
    EXPECT_TRUE(row->upperSeparator()->isHidden());
    // Reuse brings back the padding of 15 in place of the 0 set above, and the separator's frame
    // follows it once the row has a size.
    EXPECT_EQ(row->leftPadSeparator(), 15);
    row->resize(300, 44);
    EXPECT_EQ(kit::view::frame(row->separator()).left(), 15);
    // Half a point along the row's bottom: one pixel of the row drawn at scale 2.
    EXPECT_DOUBLE_EQ(row->separator()->thickness(), 0.5);
    // 300 by 44 points become 600 by 88 pixels, and the pixel ratio of 2 lets the row paint in
    // points. The fill is needed because a new QImage starts with undefined pixels.
    QImage drawn(QSize(300, 44) * 2, QImage::Format_ARGB32);
    drawn.setDevicePixelRatio(2);
    drawn.fill(Qt::white);
    row->render(&drawn);
    // pixelColor() counts in pixels, so this is the point (75, 20), halfway down the row and clear
    // of the line at the bottom.
    const QColor background = drawn.pixelColor(150, 40);
    int rows = 0;
    // Pixel rows 80 to 87 are the last four points of the row. A line of half a point covers one
    // of them; a whole point would count two.
    for (int y = 80; y < 88; ++y)
        rows += drawn.pixelColor(150, y) != background ? 1 : 0;
    EXPECT_EQ(rows, 1) << "one device pixel";
}


TEST_F(ReportTile, MenuHeader_GreyLabelClearContentAndEmptiedOnReuse)
{
    // This view too is made straight from its nib, so the test owns it.
    std::unique_ptr<ReportsMenuHeaderView> header(kit::Nib::loadFirst<ReportsMenuHeaderView>(ReportsMenuHeaderView::NibName));
    ASSERT_TRUE(header);
    ASSERT_TRUE(header->headerLabel());
    EXPECT_EQ(header->headerLabel()->textColor(), QColor(0x63, 0x63, 0x63));
    EXPECT_EQ(kit::view::backgroundColor(header->contentView()), QColor(Qt::transparent));
    header->headerLabel()->setText(QStringLiteral("Sales"));
    header->prepareForReuse();
    EXPECT_EQ(header->headerLabel()->text(), QString(""));
}

TEST_P(ReportsMenu, HiddenReports_GetNoTile_AndAFolderOfHiddenReportsNoSection)
{
    // Leaves Customers as the one visible report: the first folder keeps a single tile, and the
    // second, with both of its reports hidden, has nothing to show.
    for (const char *id : {"SALES_MONTHLY", "SALES_BY_REGION", "SALES_ORDERS", "SALES_OPPORTUNITIES"})
        ZLCoreData::reportWithID(QLatin1String(id))->setIsHidden(true);
    platform::Error error;
    ASSERT_TRUE(ZLCoreData::mainContext()->save(&error));
    EXPECT_EQ(grid()->numberOfSections(), 2) << "the grid shows what it read until the next reload";
    menu->refreshDataAndReloadWithSearchTerm(QString(""), false);
    harness.flush();
    // Fatal, since the tile read below needs the section. With one section left the grid also
    // drops its header, as it does for an application with one folder.
    ASSERT_EQ(grid()->numberOfSections(), 1);
    EXPECT_EQ(grid()->numberOfItemsInSection(0), 1);
    EXPECT_EQ(tile(0, 0)->titleLabel()->text(), QStringLiteral("Customers"));
    EXPECT_FALSE(grid()->supplementaryView(kit::CollectionElementKindSectionHeader, kit::IndexPath::forItem(0, 0)));
}

TEST_P(ReportsMenu, AnimatedReloadFadesOutReloadsAndFadesIn)
{
    menu->refreshDataAndReloadWithSearchTerm(QString(""), true);
    harness.flush();
    // A reload that stopped after fading out would have the right sections in a grid nobody can
    // see, so the opacity is checked as well.
    EXPECT_DOUBLE_EQ(kit::view::alpha(grid()), 1.0);
    EXPECT_EQ(grid()->numberOfSections(), 2);
}

} // namespace
} // namespace shelltest
