/*
 * Drives the detailed map page through a test harness and checks how selecting a place fills the
 * grid and opens the address panel. Most tests adjust the map, grid or task data first, then call
 * show(), select a place and flush the harness before reading the result. The place's key picks
 * the grid rows, header clicks sort them, and deselecting closes the panel, which clears the
 * sorted column but leaves the rows. One test steps the animation clock by hand to look at the
 * panel halfway.
 */
#include "tests/templates/maps/DetailedMapTestSupport.h"

#include "templates/base/CellViewModel.h"
#include "templates/base/PageWorkQueue.h"
#include "templates/base/ZLTemplateDispatch.h"

#include "templates/lists/grids/GridColumnWidths.h"

#include "Model/CoreData/ZLSparkChart.h"
#include "Model/SkinDimensions.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/View.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <tuple>

using namespace detailedmaptest;

namespace {

using Ids = std::vector<qint64>;

class DetailedMapScreenTest : public DetailedMapTest
{
};

} // namespace

TEST_F(DetailedMapScreenTest, TheDispatchMakesTheDetailedMapPage_WithTheGridsSectionsAndEveryGridRow)
{
    // The page is made through the dispatch but not shown, so this checks what construction alone
    // sets up.
    kit::Ref<TabContainerViewController> page = ZLTemplateDispatch::pageForTemplate(map);
    auto *detailed = dynamic_cast<ZLMapMasterViewController *>(page.get());
    ASSERT_NE(detailed, nullptr);
    EXPECT_EQ(detailed->gridModelObject(), grid);
    EXPECT_EQ(detailed->detailedMapModelObject(), map);
    EXPECT_EQ(detailed->mapModelObject(), map);
    // The page holds all five grid rows from the start, but none is listed for display until a
    // place is selected. With no frozen column there is one section, holding the three columns.
    EXPECT_EQ(detailed->allGridRowsArray().size(), 5);
    EXPECT_TRUE(detailed->gridRowsArray().isEmpty());
    ASSERT_EQ(detailed->gridsArray().size(), 1);
    EXPECT_EQ(detailed->gridsArray()[0].size(), 3);
}

TEST_F(DetailedMapScreenTest, BeforeAnySelection_TheGridHasItsHeaderAndOneEmptyRow_AndThePanelIsClosed)
{
    show();
    kit::FrozenGridView *view = screen->gridView();
    ASSERT_NE(view, nullptr);
    // An empty grid still reports one row, and that row has no cells. The next two checks ask the
    // page and then the view, since the view could otherwise still hold a cell the page did not
    // supply.
    EXPECT_EQ(screen->numberOfRowsInGridView(view), 1);
    EXPECT_EQ(screen->cellForIndexPath(view, {0, 0, 0}), nullptr);
    EXPECT_EQ(view->cellForIndexPath({0, 0, 0}), nullptr);
    ASSERT_NE(header(0, 0), nullptr);
    EXPECT_EQ(header(0, 0)->textLabel()->text(), QStringLiteral("Task"));
    EXPECT_EQ(screen->gridTitleLabel()->text(), QStringLiteral("Open tasks"));
    EXPECT_DOUBLE_EQ(kit::view::alpha(screen->addressContainerView()), 0.0);
    // The panel's two states are two sets of constraints. Closed, topViewBottom is active; open,
    // topViewHeight and bottomViewBottom are. The sets must swap together, or the layout would be
    // tied down twice or not at all.
    EXPECT_TRUE(screen->topViewBottom()->isActive());
    EXPECT_FALSE(screen->topViewHeight()->isActive());
    EXPECT_FALSE(screen->bottomViewBottom()->isActive());
    // Closed, the map reaches 18 points above the bottom.
    EXPECT_EQ(kit::view::frame(screen->topContainerView()).bottom() + 1, screen->view()->height() - 18);
}

TEST_F(DetailedMapScreenTest, APlaceShowsTheGridRowsOfItsFirstRowsKey)
{
    // Each case names a place, says whether the map has a grid key column, and lists the row IDs
    // expected. An empty list stands for a key that matches nothing, which differs from having no
    // key: that shows all five rows.
    const struct
    {
        const char *address;
        bool withGridKey;
        Ids rows;
        const char *why;
    } cases[] = {
        {"Harbor Island", true, {101, 103}, "the key's rows in grid order"},
        {"4th Avenue", true, {102}, "a stack filters by its first row; case differs, a trailing blank does not match"},
        {"Pier 4", true, {101, 102, 103, 104, 105}, "a place without a key shows every row"},
        {"Dock 9", true, {}, "no row has the key"},
        {"Harbor Island", false, {101, 102, 103, 104, 105}, "no grid key column: every row"},
    };
    for (const auto &c : cases) {
        // The key column is set before show(), so the page is shown with the case's setting
        // already in the model.
        map->setGridKeyDataItemColumnID(c.withGridKey ? QStringLiteral("SITE") : QString());
        show();
        select(QString::fromLatin1(c.address));
        harness->flush();
        EXPECT_EQ(shownRowIDs(), c.rows) << c.why;
        kit::FrozenGridView *view = screen->gridView();
        // For "Dock 9" the list is empty but the grid reports 1, the row without cells; for Harbor
        // Island with a key it reports 2.
        EXPECT_EQ(screen->numberOfRowsInGridView(view), c.rows.empty() ? 1 : int(c.rows.size())) << c.why;
        if (c.rows.empty())
            EXPECT_EQ(view->cellForIndexPath({0, 0, 0}), nullptr) << c.why;
        else
            EXPECT_NE(view->cellForIndexPath({0, 0, 0}), nullptr) << c.why;
    }
}

TEST_F(DetailedMapScreenTest, SelectingFillsAndOpensThePanel_DeselectingClosesItAndKeepsTheRows)
{
    show();
    select(QStringLiteral("Harbor Island"));
    harness->flush();
    EXPECT_EQ(screen->subjectLabel()->text(), QStringLiteral("Harbour Depot"));
    EXPECT_EQ(screen->additionalInfoLabel()->text(), QStringLiteral("Depot"));
    EXPECT_EQ(screen->phoneLabel()->text(), QStringLiteral("+1 206 555 0110"));
    EXPECT_EQ(screen->accessoryAddressLabel()->text(), QStringLiteral("Harbor Island"));
    // Selecting also moves the fly-over view: it centres on the place, tilted 45 degrees from an
    // altitude of 500 and facing north.
    const platform::maps::Camera camera = screen->flyOverView()->camera();
    EXPECT_DOUBLE_EQ(camera.centerCoordinate.latitude, 47.5726);
    EXPECT_DOUBLE_EQ(camera.pitch, 45);
    EXPECT_DOUBLE_EQ(camera.altitude, 500);
    EXPECT_DOUBLE_EQ(camera.heading, 0);
    EXPECT_DOUBLE_EQ(kit::view::alpha(screen->addressContainerView()), 1.0);
    EXPECT_TRUE(screen->topViewHeight()->isActive());
    EXPECT_TRUE(screen->bottomViewBottom()->isActive());
    EXPECT_FALSE(screen->topViewBottom()->isActive());
    EXPECT_GT(screen->gridContainerView()->height(), 0);

    // A stack shows its first row's texts with the place's address.
    select(QStringLiteral("4th Avenue"));
    harness->flush();
    EXPECT_EQ(screen->subjectLabel()->text(), QStringLiteral("City Office"));
    // The stack's first row has no phone. The label must be emptied, or the number of the place
    // selected before would remain.
    EXPECT_EQ(screen->phoneLabel()->text(), QString());
    EXPECT_EQ(screen->accessoryAddressLabel()->text(), QStringLiteral("4th Avenue"));

    deselectAll();
    harness->flush();
    EXPECT_DOUBLE_EQ(kit::view::alpha(screen->addressContainerView()), 0.0);
    EXPECT_TRUE(screen->topViewBottom()->isActive());
    // Row 102 belongs to the stack selected last. Closing hides the panel but does not bring back
    // the empty grid.
    EXPECT_EQ(shownRowIDs(), (Ids{102})) << "closing leaves the grid's rows";
}

TEST_F(DetailedMapScreenTest, HeaderClicksTurnTheDirection_WhicheverColumn_AndTheArrowFollows)
{
    show();
    select(QStringLiteral("Pier 4"));
    harness->flush();
    // The expected arrows are built with the same icon and mask colour as the header's, because
    // the test compares the images themselves.
    const QImage up = ZLFormats::maskedIcon(ZLFormats::imageNamed(QStringLiteral("sort_up_icon")),
                                            SkinManager::defaultManager().colors().cellSubTitleColor());
    const QImage down = ZLFormats::maskedIcon(ZLFormats::imageNamed(QStringLiteral("sort_down_icon")),
                                              SkinManager::defaultManager().colors().cellSubTitleColor());
    // There is one direction for the whole grid, and a click on any of these headers flips it. It
    // starts as descending, so the first click gives ascending and the second descending. The
    // third click, on another column, flips it to ascending again and does not start afresh by
    // column. Each descending list is the exact reverse of the ascending one for that column.
    const struct
    {
        int column;
        bool ascending;
        Ids rows;
    } steps[] = {
        {0, true, {103, 102, 101, 105, 104}},  // Task, first click: ascending
        {0, false, {104, 105, 101, 102, 103}}, // the same column again: descending
        {1, true, {102, 101, 103, 104, 105}},  // another column continues from the last direction
        {1, false, {105, 104, 103, 101, 102}},
        {0, true, {103, 102, 101, 105, 104}},
    };
    for (const auto &step : steps) {
        clickHeader(0, step.column);
        harness->flush();
        EXPECT_EQ(screen->isAscendingSort(), step.ascending) << step.column;
        EXPECT_EQ(shownRowIDs(), step.rows) << step.column;
        // Checks the headers of all three columns after each click, since the arrow must leave the
        // old column as well as appear on the new one.
        for (int c = 0; c < 3; ++c) {
            ZLMApHeaderCell *h = header(0, c);
            ASSERT_NE(h, nullptr);
            // Reused headers too: only the sorted column shows an arrow.
            if (c == step.column)
                EXPECT_EQ(h->sortIcon()->image(), step.ascending ? up : down) << c;
            else
                EXPECT_TRUE(h->sortIcon()->image().isNull()) << "stale arrow on column " << c;
        }
    }
}

TEST_F(DetailedMapScreenTest, SparkChartAndOutGridActionsHeadersDoNotSort)
{
    // The two added columns follow the three standard ones, so their header indexes are 3 and 4.
    gridColumn(QStringLiteral("C_USE"), QStringLiteral("USE"), QStringLiteral("SparkChart"), 4, QStringLiteral("Usage"));
    gridColumn(QStringLiteral("C_ACT"), QStringLiteral("ACT"), QStringLiteral("OutGridActions"), 5, QStringLiteral("Actions"));
    show();
    select(QStringLiteral("Pier 4"));
    harness->flush();
    const Ids before = shownRowIDs();
    for (int column : {3, 4}) {
        clickHeader(0, column);
        // The direction is false before the clicks. A click that sorted would flip it to true, so
        // this catches a flip even where the row order happens not to change.
        EXPECT_FALSE(screen->isAscendingSort()) << column;
        EXPECT_TRUE(screen->sortedColumnID().isEmpty()) << column;
        EXPECT_EQ(shownRowIDs(), before) << column;
    }
}

TEST_F(DetailedMapScreenTest, TheSortSurvivesSwitchingPlaces_AndIsForgottenOnceThePanelHasClosed)
{
    show();
    select(QStringLiteral("Pier 4"));
    harness->flush();
    clickHeader(0, 1); // Priority, ascending: the first click
    ASSERT_TRUE(screen->isAscendingSort());
    // The map deselects the first place (the panel starts closing), then selects the second.
    select(QStringLiteral("Harbor Island"));
    harness->flush();
    EXPECT_EQ(screen->sortedColumnID(), QStringLiteral("C_PRI"));
    // The sorted column and direction carry over to the new rows: by ascending priority, 101 comes
    // before 103.
    EXPECT_EQ(shownRowIDs(), (Ids{101, 103})) << "the new place's rows, sorted";
    EXPECT_FALSE(header(0, 1)->sortIcon()->image().isNull());

    // Deselecting during the opening: the close begins from where it stands and then clears.
    clickHeader(0, 1);
    // The second click on the column makes the order descending, which would put 103 before 101.
    // That makes the later check of the order meaningful once the sort is forgotten.
    ASSERT_FALSE(screen->isAscendingSort());
    deselectAll();
    harness->flush();
    EXPECT_TRUE(screen->sortedColumnID().isEmpty());
    // Only the sorted column is cleared. The direction keeps its last value, so the next header
    // click flips from there.
    EXPECT_FALSE(screen->isAscendingSort()) << "the direction stays";
    select(QStringLiteral("Harbor Island"));
    harness->flush();
    EXPECT_EQ(shownRowIDs(), (Ids{101, 103})) << "key-search order";
    // The row order alone could also come from an ascending sort; the missing arrow shows that no
    // column is sorted.
    EXPECT_TRUE(header(0, 1)->sortIcon()->image().isNull());
}

TEST_F(DetailedMapScreenTest, FrozenColumnsKeepTheirWidths_TheOthersShareWhatIsLeft_ExceptOutGridActions)
{
    // Freezing a column splits the grid in two: section 0 holds the frozen column, section 1 the
    // rest. Indexes start again at 0 in each section.
    grid->columnWithID(QStringLiteral("C_T"))->setIsFrozen(true);
    gridColumn(QStringLiteral("C_ACT"), QStringLiteral("ACT"), QStringLiteral("OutGridActions"), 5, QStringLiteral("Actions"));
    show(kit::DeviceProfile::tablet());
    select(QStringLiteral("Pier 4"));
    harness->flush();
    ASSERT_TRUE(screen->isFreezeColumnInGrid());
    ASSERT_EQ(screen->gridsArray().size(), 2);
    kit::FrozenGridView *view = screen->gridView();
    const auto &widths = screen->columnWidthArray();
    ASSERT_EQ(widths.size(), 2);
    // The width passes through float before it is rounded up, and the test does the same. Rounding
    // the double could give a different whole number when the value lies just beside one.
    EXPECT_DOUBLE_EQ(screen->widthForColumnAtIndexPath(view, {0, 0, 0}), std::ceil(float(widths[0][0])));
    EXPECT_DOUBLE_EQ(screen->widthForSection(view, 0), screen->freezeSectionWidth());
    EXPECT_DOUBLE_EQ(screen->widthForSection(view, 1), view->width() - screen->freezeSectionWidth());
    ASSERT_TRUE(screen->isOutGridActions());
    // The index counts within section 1, after the two ordinary columns, and not across the whole
    // grid.
    EXPECT_EQ(screen->outGridActionIndex(), 2);
    // The actions column keeps its measured width: the larger of 32 and its title, plus 10.
    const double title = gridwidths::gridTextMeasure()(QStringLiteral("Action")) + 17;
    // The title is measured on its first six characters, "Action", plus 17 points. The comparison
    // is made as float because exact double equality would be too strict here.
    EXPECT_DOUBLE_EQ(float(widths[1][2]), float(std::max(32.0, title) + 10));
    EXPECT_DOUBLE_EQ(screen->widthForColumnAtIndexPath(view, {1, 0, 2}), std::ceil(float(widths[1][2])));
    // The spare width goes in equal parts to the two ordinary columns and none to the actions
    // column. With 100 points to spare, each of the two would grow by 50 before rounding up.
    const double spare = view->width() - screen->freezeSectionWidth() - screen->tableWidth();
    // Without spare width the checks below could not tell sharing from leaving the widths alone.
    ASSERT_GT(spare, 0);
    for (int c = 0; c < 2; ++c)
        EXPECT_DOUBLE_EQ(screen->widthForColumnAtIndexPath(view, {1, 0, c}), std::ceil(float(widths[1][c]) + spare / 2)) << c;
    // The shadow falls one point right of the frozen section, along the rows there are.
    ASSERT_TRUE(view->frozenEdgeShadow());
    EXPECT_DOUBLE_EQ(view->frozenEdgeShadow()->offset.x(), screen->freezeSectionWidth() + 1);
    // "Pier 4" has no key, so all five rows are shown and the shadow runs along five.
    EXPECT_EQ(view->frozenEdgeShadow()->rowCount, 5);
}

TEST_F(DetailedMapScreenTest, MeasuredWidths_SparkChartsMissingColumnsAndLongTitles)
{
    Ref<ZLGridColumn> spark = gridColumn(QStringLiteral("C_USE"), QStringLiteral("USE"), QStringLiteral("SparkChart"), 4,
                                         QStringLiteral("Use"));
    Ref<ZLSparkChart> chart = main()->insert<ZLSparkChart>();
    chart->setDataSourceIds({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    spark->setSparkChart(chart.get());
    gridColumn(QStringLiteral("C_GONE"), QStringLiteral("NO_SUCH_COLUMN"), QStringLiteral("Text"), 5, QStringLiteral("Gone"));
    gridColumn(QStringLiteral("C_LONG"), QStringLiteral("T"), QStringLiteral("Phone"), 6, QStringLiteral("Telephone number"));
    // The page is created but not shown; the widths are measured directly against a chosen view
    // width of 600, so no device profile enters the numbers.
    screen = ZLMapMasterViewController::initWithModelObject(map);
    const QList<QList<double>> widths = screen->getTableColumnsWidthArrayForViewWidth(600);
    ASSERT_EQ(widths.size(), 1);
    ASSERT_EQ(widths[0].size(), 6);
    // Text widths depend on the font, so the expected values use the page's own measure and not
    // fixed numbers. Each is the larger of the value's width and the title's width plus 17, then
    // 10 more. If "Use" measured 20, its 37 would lose to 60 and the column would be 70 wide.
    const gridwidths::Measure measure = gridwidths::gridTextMeasure();
    // Three sources on a 600-point view: 60 points, or the title when wider.
    EXPECT_DOUBLE_EQ(widths[0][3], std::max(60.0, measure(QStringLiteral("Use")) + 17) + 10);
    // No data-item column: an empty value, 10 points, so the title decides.
    EXPECT_DOUBLE_EQ(widths[0][4], std::max(10.0, measure(QStringLiteral("Gone")) + 17) + 10);
    // An icon column, titled on its first six characters.
    EXPECT_DOUBLE_EQ(widths[0][5], std::max(32.0, measure(QStringLiteral("Teleph")) + 17) + 10);
    double sum = 0;
    for (double w : widths[0])
        sum += w;
    // With nothing frozen, the table width is the plain sum of the six columns.
    EXPECT_DOUBLE_EQ(screen->tableWidth(), sum);
    EXPECT_DOUBLE_EQ(screen->freezeSectionWidth(), 0);
    EXPECT_FALSE(screen->isFreezeColumnInGrid());
}

TEST_F(DetailedMapScreenTest, HeaderLinesStop10PointsShortOfTheGridsEnds)
{
    const struct
    {
        const char *name;
        // Changes the grid before the page is shown. The cases run in order on the same data, so
        // changes add up: "one column" still has the task column frozen from the case before it,
        // and only deletes the other two. Reordering the cases would change what they test.
        std::function<void()> arrange;
        // Only the first header of the grid has a left gap and only the last a right gap, counted
        // across both sections. The frozen header therefore has no right gap when another section
        // follows, and a lone header has both.
        std::vector<std::tuple<int, int, bool, bool>> headers; // section, column, left gap, right gap
    } cases[] = {
        {"one section", [] {}, {{0, 0, true, false}, {0, 1, false, false}, {0, 2, false, true}}},
        {"two sections", [this] { grid->columnWithID(QStringLiteral("C_T"))->setIsFrozen(true); },
         {{0, 0, true, false}, {1, 0, false, false}, {1, 1, false, true}}},
        {"one column",
         [this] {
             main()->deleteObject(grid->columnWithID(QStringLiteral("C_PRI")).get());
             main()->deleteObject(grid->columnWithID(QStringLiteral("C_SITE")).get());
         },
         {{0, 0, true, true}}},
    };
    for (const auto &c : cases) {
        c.arrange();
        show(kit::DeviceProfile::tablet());
        select(QStringLiteral("Pier 4"));
        harness->flush();
        // Twice: the second pass reuses the headers.
        for (int pass = 0; pass < 2; ++pass) {
            for (const auto &[section, column, left, right] : c.headers) {
                ZLMApHeaderCell *h = header(section, column);
                ASSERT_NE(h, nullptr) << c.name;
                EXPECT_EQ(h->hasGapLeft(), left) << c.name << " " << section << "," << column;
                EXPECT_EQ(h->hasGapRight(), right) << c.name << " " << section << "," << column;
                // QRect::bottom() is one less than the lower edge, so a border that touches the
                // bottom of the header ends at height - 1.
                EXPECT_EQ(h->bottomBorder()->geometry().bottom(), h->height() - 1) << c.name;
                EXPECT_EQ(h->bottomBorder()->width(), h->width()) << c.name;
                // One device pixel along the bottom: half a point on the tablet's 2x screen.
                EXPECT_DOUBLE_EQ(h->bottomBorder()->thickness(), 0.5) << c.name;
                // The border view is placed on whole points, but the line fills only its lower
                // half point, from 0.5 to 1.
                EXPECT_EQ(h->bottomBorder()->lineRect(), QRectF(0, 0.5, h->width(), 0.5)) << c.name;
            }
            // The click sorts the grid, which makes it ask for its headers again, so the second
            // pass checks that the gaps are set anew on reused ones.
            clickHeader(0, 0);
            harness->flush();
        }
    }
}

TEST_F(DetailedMapScreenTest, ThePanelsActionsOpenTheBaseSheets_AndAnEmptyPhoneDoesNothing)
{
    show();
    select(QStringLiteral("4th Avenue"));
    harness->flush();
    ASSERT_TRUE(screen->phoneLabel()->text().isEmpty());
    // The action is called directly with the label, as a tap would do. An empty number must not
    // bring up a sheet.
    screen->openPhone(screen->phoneLabel());
    harness->flush();
    EXPECT_EQ(harness->currentAlert(), nullptr);
    screen->openMaps(screen->accessoryAddressLabel());
    harness->flush();
    EXPECT_EQ(harness->alertTitle(), QStringLiteral("Address"));
    // Closes the address sheet before the next place is selected, so that the title read at the
    // end belongs to the phone sheet.
    harness->triggerAlertAction(QStringLiteral("Cancel"));
    harness->flush();

    select(QStringLiteral("Harbor Island"));
    harness->flush();
    screen->openPhone(screen->phoneLabel());
    harness->flush();
    EXPECT_EQ(harness->alertTitle(), QStringLiteral("Phone"));
}

TEST_F(DetailedMapScreenTest, CellModelsShareThePagesLabelledQueuesAndCancelTokens_WhichTheGoingPageSets)
{
    show();
    select(QStringLiteral("Harbor Island"));
    harness->flush();
    auto *cell = dynamic_cast<OLGridCell *>(screen->gridView()->cellForIndexPath({0, 0, 0}));
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(cell->cellModel());
    // A cell's model must hold the page's own cancel tokens. With separate ones, the work a cell
    // started would not be told when the page goes away.
    EXPECT_EQ(cell->cellModel()->imageCancelToken(), screen->pageWork().imageTaskQCancelled());
    EXPECT_EQ(cell->cellModel()->mapCancelToken(), screen->pageWork().mapTaskQCancelled());
    ASSERT_TRUE(cell->cellModel()->imageTaskQ());
    ASSERT_TRUE(cell->cellModel()->mapTaskQ());
    EXPECT_EQ(cell->cellModel()->imageTaskQ()->label(), QStringLiteral("zenlark.olgridimagetask"));
    EXPECT_EQ(cell->cellModel()->mapTaskQ()->label(), QStringLiteral("zenlark.olgridmaptask.mapask"));
    EXPECT_DOUBLE_EQ(cell->cellModel()->rightPadding(), 10.0);
    // The test keeps its own copy of the token, since the page it came from is gone by the time it
    // is read.
    const CancelToken token = screen->pageWork().mapTaskQCancelled();
    // The count is compared with its value at this point, because showing and selecting may
    // already have reloaded the grid.
    const int reloads = screen->reloadCount();
    screen->updateDataItemID(QStringLiteral("DI1"));
    EXPECT_EQ(screen->reloadCount(), reloads) << "the map's data item is not the grid's";
    // An update reloads the grid only when it names the grid's own data item, and then exactly
    // once.
    screen->updateDataItemID(QStringLiteral("DI_TASKS"));
    EXPECT_EQ(screen->reloadCount(), reloads + 1);
    // The harness has the page as its root, so both it and the test's handle are released before
    // the token is read.
    harness.reset();
    screen.reset();
    EXPECT_TRUE(isCancelled(token));
}

TEST_F(DetailedMapScreenTest, RotatingMeasuresTheColumnsAgainstTheNewWidth)
{
    // A value wider than any third of a screen: the view's width decides the column.
    tasks->DIcolumnWithID(QStringLiteral("T"))->setColumnWidestValue(QString(400, QLatin1Char('w')));
    show(kit::DeviceProfile::tablet());
    select(QStringLiteral("Pier 4"));
    harness->flush();
    const double portrait = screen->columnWidthArray()[0][0];
    // A column's value is capped at a third of the view's width, and then the grid padding and 10
    // points are added. On a view 900 points wide the cap would be 300. The long text makes sure
    // that the cap decides, and not the text.
    EXPECT_DOUBLE_EQ(float(portrait), float(screen->view()->width() / 3.0 + SkinManager::defaultManager().dimensions().gridPadding() + 10));
    harness->rotate(kit::Orientation::Landscape, false);
    harness->flush();
    // The widths are read again after the rotation; the value kept from before would still be
    // based on the portrait width.
    const double landscape = screen->columnWidthArray()[0][0];
    EXPECT_GT(landscape, portrait);
    EXPECT_DOUBLE_EQ(float(landscape), float(screen->view()->width() / 3.0 + SkinManager::defaultManager().dimensions().gridPadding() + 10));
    EXPECT_EQ(shownRowIDs().size(), 5u) << "the rows stay";
}

TEST_F(DetailedMapScreenTest, DeselectingDuringTheOpening_ClosesFromWhereThePanelStands_ThenForgetsTheSort)
{
    // In stepped mode the test moves the animation on itself with advance(), so it can look at the
    // panel before the opening has ended.
    show(kit::DeviceProfile::phone(), kit::AnimationClock::Mode::Stepped);
    select(QStringLiteral("Pier 4"));
    harness->advance(0.1);
    // The presentation alpha is what is on screen at this moment during the animation. The two
    // checks below make sure that the panel really is partway, or the rest would prove nothing.
    const double partway = kit::view::presentationAlpha(screen->addressContainerView());
    EXPECT_GT(partway, 0.0);
    EXPECT_LT(partway, 1.0);
    // Sorting works while the panel is still opening, and gives the close something to forget.
    clickHeader(0, 0);
    ASSERT_EQ(screen->sortedColumnID(), QStringLiteral("C_T"));
    deselectAll();
    harness->advance(0.01);
    // The closing must start from the alpha on screen. Starting from fully open would show a flash
    // near 1.0 here; the 0.01 only allows for the small step just taken.
    EXPECT_LE(kit::view::presentationAlpha(screen->addressContainerView()), partway + 0.01) << "no jump to the open state";
    EXPECT_EQ(screen->sortedColumnID(), QStringLiteral("C_T")) << "kept while the panel closes";
    // This is long enough for the closing to end. The sorted column is cleared then and not when
    // the place is deselected, so that picking another place in between keeps the sort.
    harness->advance(0.4);
    harness->flush();
    EXPECT_DOUBLE_EQ(kit::view::presentationAlpha(screen->addressContainerView()), 0.0);
    EXPECT_TRUE(screen->sortedColumnID().isEmpty());
}

TEST_F(DetailedMapScreenTest, ATappedCellRunsItsColumnsAction_AnEmptyGridsRowDoesNothing)
{
    gridColumn(QStringLiteral("C_PH"), QStringLiteral("PH"), QStringLiteral("Phone"), 4, QStringLiteral("Phone"));
    // This row carries the key of "Dock 9", which matches no task in the standard data, so
    // selecting that place will show just this one row.
    taskRow(106, {{"SITE", "NONE"}, {"T", "Call the dock"}, {"PH", "+44 20 7946 0958"}});
    show(kit::DeviceProfile::tablet());
    select(QStringLiteral("Harbor Island"));
    harness->flush();
    // Harbor Island's tasks have no phone: nothing to call.
    kit::FrozenGridView *view = screen->gridView();
    // The phone column comes after the three standard ones, so its index is 3. The cell exists
    // even though its value is empty.
    ASSERT_NE(view->cellForIndexPath({0, 0, 3}), nullptr);
    kit::FrozenGridViewCell *silent = view->cellForIndexPath({0, 0, 3});
    // The tap goes through the grid at a point, as a user's would, so the cell's centre is first
    // mapped into the grid's coordinates.
    view->tapAtPoint(silent->mapTo(view, silent->rect().center()));
    harness->flush();
    EXPECT_EQ(harness->currentAlert(), nullptr);

    select(QStringLiteral("Dock 9"));
    harness->flush();
    ASSERT_EQ(shownRowIDs(), (Ids{106}));
    {
        // The cell is looked up again because the grid now shows other rows, and the earlier
        // pointer may no longer stand for this index.
        kit::FrozenGridViewCell *cell = view->cellForIndexPath({0, 0, 3});
        ASSERT_NE(cell, nullptr);
        const QPoint centre = cell->mapTo(view, cell->rect().center());
        // Confirms that the point falls on the intended cell, so that a failure below concerns the
        // action and not the position of the tap.
        ASSERT_EQ(view->indexPathAtPoint(centre), (kit::GridIndexPath{0, 0, 3}));
        view->tapAtPoint(centre);
        harness->flush();
        EXPECT_EQ(harness->alertTitle(), QStringLiteral("Phone"));
        EXPECT_EQ(harness->alertMessage(), QStringLiteral("+44 20 7946 0958"));
    }
}
