// The bar chart page on screen: zoom, pan, selection, the strip and the header.
#include "tests/templates/charts/screens/ChartsTestSupport.h"

#include "templates/charts/screens/ChartHeaderView.h"
#include "templates/charts/screens/MeasuresCollectionViewCell.h"
#include "templates/lists/PopupLongTextViewController.h"
#include "tests/support/TestEnvironment.h"

#include "Model/CoreData/ZLNavigation.h"
#include "Model/CoreData/ZLNavigationMapping.h"
#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/kit/GestureRecognizer.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/Screen.h"
#include "platform/kit/View.h"
#include "platform/kit/test/Harness.h"

#include <gtest/gtest.h>

using namespace chartstest;

namespace {

// Puts the bar chart page into a test harness, sends it taps and pans, and checks how the chart,
// header and measure strip answer together. A test fills the model first, then calls show(), which
// makes the harness and, if needed, the screen; positions on the chart can be turned into taps
// after that. Taps select a category or toggle a measure, pans scroll a zoomed chart, and the
// recording report screen collects navigation requests. Where two taps must not count as a double
// tap, the harness clock is moved on between them.
class BarChartScreenTest : public ChartTest
{
protected:
    // Empty until show() is called; the gesture helpers below need it.
    std::unique_ptr<kit::test::Harness> harness;
    // Stands in for the report screen as the page's delegate, so that a navigation request can be
    // read back instead of opening a page.
    RecordingReportScreen reportScreen;

    // The harness goes first because it holds the page as its root view controller; the base
    // fixture then clears up its own part.
    void TearDown() override
    {
        harness.reset();
        ChartTest::TearDown();
    }

    // The harness comes before the screen, so that a screen made here starts out under the wanted
    // device profile. A screen the test has already made and set up is kept as it is.
    void show(const kit::DeviceProfile &profile = kit::DeviceProfile::tablet())
    {
        harness = std::make_unique<kit::test::Harness>(profile);
        if (!screen)
            makeScreen();
        screen->setTemplateDelegate(&reportScreen);
        harness->setRootViewController(screen);
        // Lets pending layout finish, since the tests read positions and sizes right after this
        // call.
        harness->flush();
    }

    // Revenue columns and a target line over the months.
    void monthly(int months = 12)
    {
        measure(QStringLiteral("M_REVENUE"), QStringLiteral("Column"), 1, QStringLiteral("V"), QStringLiteral("#2E7D32"),
                QStringLiteral("Revenue"));
        measure(QStringLiteral("M_TARGET"), QStringLiteral("Line"), 2, QStringLiteral("T"), QStringLiteral("#F9A825"),
                QStringLiteral("Target"));
        const QStringList names = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        // Past December the names run on as M12, M13 and so forth, which keeps every category
        // distinct.
        for (int i = 0; i < months; ++i)
            row(i + 1, {{"X", names.value(i, QStringLiteral("M%1").arg(i))}, {"O", QString::number(i + 1)},
                        {"V", QString::number(1000 * (i + 1) + 0.5)}, {"T", QString::number(900 * (i + 1))}});
        numericOrder();
    }

    // Taps are given in coordinates of the whole screen. mapTo() needs that widget to be an
    // ancestor of the chart, so the page has to be shown first.
    QPoint onScreen(const QPointF &chartPoint) const
    {
        return screen->chart()->mapTo(kit::Screen::main().widget(), chartPoint.toPoint());
    }

    // Returns false when the chart gives no position for the point, for example outside the zoomed
    // window, or when the tap reaches nothing that takes it.
    bool tapPoint(int series, int point)
    {
        const std::optional<QPointF> at = screen->chart()->mapToPosition(series, point);
        if (!at)
            return false;
        return harness->tapAt(onScreen(*at));
    }

    // Null when the strip has no such cell at the moment, so callers assert it before reading a
    // label.
    MeasuresCollectionViewCell *stripCell(int item) const
    {
        return dynamic_cast<MeasuresCollectionViewCell *>(screen->measuresBarCollection()->cellForItemAtIndexPath({0, item}));
    }

    QString headerTitle() const { return screen->measuresBarCollectionHeader()->TextButton()->title(); }
};

// ---- Zoom ----

struct ZoomCase
{
    int before; // categories of an earlier filter, or 0
    int categories;
    // Categories divided by four, rounded up: 10 / 4 = 2.5 gives 3.
    double phoneZoom;
    // Categories divided by seven, rounded up: 52 / 7 = 7.4 gives 8.
    double tabletZoom;
};

void PrintTo(const ZoomCase &value, std::ostream *os)
{
    *os << value.categories << " categories";
    if (value.before)
        *os << " after " << value.before;
}

class BarChartZoomTest : public BarChartScreenTest, public ::testing::WithParamInterface<std::tuple<ZoomCase, bool>>
{
};

// The zoom is rounded up, so the window may hold fewer categories than the device's four or seven
// but not more. With few categories it stays at 1.
TEST_P(BarChartZoomTest, ZoomFromTheCategoriesAndTheWidthClass)
{
    const auto &[c, tablet] = GetParam();
    measure(QStringLiteral("M1"), QStringLiteral("Column"), 1, QStringLiteral("V"));
    // With an earlier filter there are rows for the larger count. For 20 and then 3, the first
    // three rows carry "in" and the other seventeen "out".
    const int total = std::max(c.before, c.categories);
    for (int i = 0; i < total; ++i)
        row(i + 1, {{"X", QStringLiteral("C%1").arg(i)}, {"O", QString::number(i + 1)}, {"V", "5"},
                    {"K", i < c.categories ? QStringLiteral("in") : QStringLiteral("out")}});
    numericOrder();
    show(tablet ? kit::DeviceProfile::tablet() : kit::DeviceProfile::phone());
    // The page is already showing the long list when the filter cuts it. For 20 categories the
    // zoom is 5 on a phone and 3 on a tablet; kept for the remaining three, it would show less
    // than one category.
    if (c.before) {
        // A slicer cuts the list down, as the report screen's reload does.
        Ref<ZLSlicer> slicer = main()->insert<ZLSlicer>();
        slicer->setSlicerID(QStringLiteral("SL"));
        slicer->setReport(report);
        // The mapping ties the slicer to column K of this tab; without it the value "in" would
        // have no column to filter by.
        Ref<ZLSlicerMappings> mapping = main()->insert<ZLSlicerMappings>();
        mapping->setTabID(QStringLiteral("TC"));
        mapping->setSourceColumnID(QStringLiteral("K"));
        mapping->setSlicer(slicer);
        Ref<ZLSlicerValue> value = main()->insert<ZLSlicerValue>();
        value->setValue(QStringLiteral("in"));
        value->setSlicer(slicer);
        screen->reloadWithReportFilter({{QStringLiteral("SL"), {value}}}, std::nullopt, false);
    }
    EXPECT_EQ(screen->chart()->categoryCount(), c.categories);
    EXPECT_DOUBLE_EQ(screen->chart()->zoom(), tablet ? c.tabletZoom : c.phoneZoom);
    // Two categories are the least that can be zoomed, even where the starting zoom is 1.
    EXPECT_EQ(screen->chart()->xAxis().zoomEnabled, c.categories >= 2);
    // Whatever the zoom, the whole window holds categories: never a fraction of one.
    EXPECT_GE(screen->chart()->visibleCategoryCount(), std::min(1.0, double(c.categories)));
    // The small tolerance allows for rounding in the division of categories by zoom.
    EXPECT_LE(screen->chart()->visibleCategoryCount(), std::max(1, c.categories) + 1e-9);
}

// Eight cases on phone and tablet make sixteen tests; the Boolean is the tablet flag.
INSTANTIATE_TEST_SUITE_P(Cases, BarChartZoomTest,
                         ::testing::Combine(::testing::Values(ZoomCase{0, 10, 3, 2}, ZoomCase{0, 4, 1, 1}, ZoomCase{0, 3, 1, 1},
                                                              ZoomCase{0, 7, 2, 1}, ZoomCase{0, 6, 2, 1}, ZoomCase{0, 52, 13, 8},
                                                              ZoomCase{0, 1, 1, 1}, ZoomCase{20, 3, 1, 1}),
                                            ::testing::Bool()));

// ---- Pan hand-over ----

TEST_F(BarChartScreenTest, PanOfAZoomedChart_ScrollsItAndKeepsThePageFromTurningUntilItEnds)
{
    monthly();
    show(kit::DeviceProfile::phone());
    auto parentPan = std::make_shared<kit::PanGestureRecognizer>();
    screen->setParentPanGestureRecognizer(parentPan);
    // Twelve months at four to a phone's width give 3. The pan needs a zoom above 1 to have
    // anything to scroll.
    ASSERT_DOUBLE_EQ(screen->chart()->zoom(), 3);
    const QRectF plot = screen->chart()->plotArea();
    const QPoint from = onScreen(QPointF(plot.right() - 20, plot.center().y()));
    const QPoint to = onScreen(QPointF(plot.left() + 20, plot.center().y()));
    // The last argument keeps the finger down, so the state in the middle of the drag can be
    // checked before releasePan().
    harness->pan(from, to, 0.3, 10, false);
    EXPECT_TRUE(screen->chart()->isPanning());
    EXPECT_FALSE(parentPan->isEnabled());
    EXPECT_GT(screen->chart()->rangeStart(), 0);
    harness->releasePan();
    EXPECT_FALSE(screen->chart()->isPanning());
    EXPECT_TRUE(parentPan->isEnabled());
    // The window stays inside the categories.
    EXPECT_LE(screen->chart()->rangeStart(), 12 - screen->chart()->visibleCategoryCount() + 1e-9);
}

// A pan can end without the finger lifting. Unless both of these ways out switch the page's
// recogniser back on, the page could no longer be turned.
TEST_F(BarChartScreenTest, PanEndedByAReloadOrThePageGoing_GivesThePageItsSwipeBack)
{
    monthly();
    show(kit::DeviceProfile::phone());
    auto parentPan = std::make_shared<kit::PanGestureRecognizer>();
    screen->setParentPanGestureRecognizer(parentPan);
    const QRectF plot = screen->chart()->plotArea();
    const QPoint from = onScreen(QPointF(plot.right() - 20, plot.center().y()));
    const QPoint to = onScreen(QPointF(plot.left() + 40, plot.center().y()));
    // The second round also shows that a new pan works normally after one that was cut short.
    for (const bool byReload : {true, false}) {
        harness->pan(from, to, 0.3, 10, false);
        ASSERT_FALSE(parentPan->isEnabled());
        if (byReload)
            screen->reloadWithReportFilter({}, std::nullopt, false);
        else
            screen->viewWillDisappear(false);
        EXPECT_TRUE(parentPan->isEnabled()) << (byReload ? "reload" : "disappear");
        EXPECT_FALSE(screen->chart()->isPanning());
        // The finger lifts after the pan is already over; this late release must leave the
        // recogniser on.
        harness->releasePan();
        EXPECT_TRUE(parentPan->isEnabled());
    }
}

// Three categories fit a phone at zoom 1. The chart has nothing to scroll, so the same drag
// belongs to the page from the start.
TEST_F(BarChartScreenTest, PanOfAChartThatIsNotZoomed_LeavesPageSwipingOn)
{
    monthly(3);
    show(kit::DeviceProfile::phone());
    auto parentPan = std::make_shared<kit::PanGestureRecognizer>();
    screen->setParentPanGestureRecognizer(parentPan);
    ASSERT_DOUBLE_EQ(screen->chart()->zoom(), 1);
    const QRectF plot = screen->chart()->plotArea();
    harness->pan(onScreen(QPointF(plot.right() - 20, plot.center().y())), onScreen(QPointF(plot.left() + 20, plot.center().y())),
                 0.3, 10, false);
    EXPECT_TRUE(parentPan->isEnabled());
    EXPECT_FALSE(screen->chart()->isPanning());
    harness->releasePan();
    EXPECT_TRUE(parentPan->isEnabled());
    EXPECT_DOUBLE_EQ(screen->chart()->rangeStart(), 0);
}

// The zoom returned to is the one worked out from the categories, 12 / 4 = 3, not a fixed step.
TEST_F(BarChartScreenTest, DoubleTap_TogglesBetweenAllCategoriesAndTheZoom)
{
    monthly();
    show(kit::DeviceProfile::phone());
    ASSERT_DOUBLE_EQ(screen->chart()->zoom(), 3);
    const QPoint centre = onScreen(screen->chart()->plotArea().center());
    harness->tapAt(centre);
    harness->tapAt(centre);
    EXPECT_DOUBLE_EQ(screen->chart()->zoom(), 1);
    // Without this pause the next tap could join the two before it and the second pair would not
    // be a double tap of its own.
    harness->advance(1);
    harness->tapAt(centre);
    harness->tapAt(centre);
    EXPECT_DOUBLE_EQ(screen->chart()->zoom(), 3);
}

// ---- Selection ----

TEST_F(BarChartScreenTest, TappingAColumnOrAPoint_SelectsItsCategoryInHeaderAndStrip)
{
    monthly();
    for (const bool phone : {false, true}) {
        // Dropping the screen makes show() build a new one for the next device, with the first
        // category selected again.
        screen.reset();
        show(phone ? kit::DeviceProfile::phone() : kit::DeviceProfile::tablet());
        EXPECT_EQ(headerTitle(), QStringLiteral("Jan"));
        ASSERT_TRUE(tapPoint(0, 2)) << "the third column is in view";
        EXPECT_EQ(screen->selectedIndex(), 2u);
        EXPECT_EQ(headerTitle(), QStringLiteral("Mar"));
        ASSERT_TRUE(stripCell(0) && stripCell(1));
        EXPECT_EQ(stripCell(0)->subtitleLabel()->text(), QStringLiteral("3,000.5"));
        EXPECT_EQ(stripCell(1)->subtitleLabel()->text(), QStringLiteral("2,700"));
        // Keeps the next tap from being taken as the second half of a double tap, which would
        // change the zoom.
        harness->advance(1);
        ASSERT_TRUE(tapPoint(1, 1)) << "the second dot is in view";
        EXPECT_EQ(screen->selectedIndex(), 1u);
        EXPECT_EQ(headerTitle(), QStringLiteral("Feb"));
        EXPECT_EQ(stripCell(0)->subtitleLabel()->text(), QStringLiteral("2,000.5"));
        // The selected category's palettes: the selected dot is larger.
        const ZLVXCahrtDelegate::PointStyle style = screen->chartPaletteItemForPoint(screen->chart(), screen->chart()->allSeries().at(1), 1);
        // The selected dot is 16 across and the others 12; a selected column is painted in three
        // layers instead of one.
        EXPECT_EQ(style.size, QSizeF(16, 16));
        EXPECT_EQ(screen->chartPaletteItemForPoint(screen->chart(), screen->chart()->allSeries().at(1), 0).size, QSizeF(12, 12));
        EXPECT_EQ(screen->chartPaletteItemForSeries(screen->chart(), screen->chart()->allSeries().at(0), 1).drawables.size(), 3);
        EXPECT_EQ(screen->chartPaletteItemForSeries(screen->chart(), screen->chart()->allSeries().at(0), 0).drawables.size(), 1);
    }
}

TEST_F(BarChartScreenTest, ALinesDotTakesATapWithinThirtyPointsAndTheSameCategoryChangesNothing)
{
    monthly();
    show();
    const std::optional<QPointF> dot = screen->chart()->mapToPosition(1, 1);
    ASSERT_TRUE(dot);
    // 25 points above the dot is still inside the line's hit margin of 30.
    const std::optional<ZLVXCahrt::Selection> near = screen->chart()->hitTest(*dot + QPointF(0, -25));
    ASSERT_TRUE(near);
    EXPECT_EQ(near->series, 1);
    EXPECT_EQ(near->index, 1);
    // At 45 points the line must not answer any more. A hit on another series is allowed, since
    // February's column reaches higher than its target dot.
    EXPECT_FALSE(screen->chart()->hitTest(*dot + QPointF(0, -45)) && screen->chart()->hitTest(*dot + QPointF(0, -45))->series == 1);
    ASSERT_TRUE(tapPoint(1, 1));
    // The marker text would be replaced if the header were filled in again, so it shows whether
    // the second tap caused a redraw.
    screen->measuresBarCollectionHeader()->TextButton()->setTitle(QStringLiteral("marker"));
    harness->advance(1);
    // Taps the column of the category whose dot was just tapped: another series, but the same
    // index.
    ASSERT_TRUE(tapPoint(0, 1));
    // A selection of the category already selected redraws neither header nor strip.
    EXPECT_EQ(headerTitle(), QStringLiteral("marker"));
}

// ---- Strip ----

TEST_F(BarChartScreenTest, StripToggles_HideAndShowMeasuresAndTheLastShownStays)
{
    monthly();
    show();
    ASSERT_TRUE(tapPoint(0, 4));
    ASSERT_TRUE(stripCell(0));
    EXPECT_TRUE(harness->tap(stripCell(0)));
    EXPECT_FALSE(screen->selectedMeasuresIds().contains(QStringLiteral("M_REVENUE")));
    ASSERT_EQ(screen->chart()->allSeries().size(), 1);
    EXPECT_EQ(screen->chart()->allSeries().at(0).kind, ChartSeries::Kind::Line);
    // The category stays selected through a toggle.
    EXPECT_EQ(screen->selectedIndex(), 4u);
    EXPECT_EQ(headerTitle(), QStringLiteral("May"));
    const SkinManager &skin = SkinManager::defaultManager();
    // A hidden measure's cell takes the skin's neutral colours; a shown one has a white background
    // and its value in the measure's own colour.
    EXPECT_EQ(kit::view::backgroundColor(stripCell(0)->contentView()), skin.colors().containerBackgroundColor());
    EXPECT_EQ(stripCell(0)->subtitleLabel()->textColor(), skin.colors().generalTextColor());
    EXPECT_EQ(stripCell(1)->subtitleLabel()->textColor(), QColor(QStringLiteral("#f9a825")));
    EXPECT_EQ(kit::view::backgroundColor(stripCell(1)->contentView()), QColor(Qt::white));
    // The last shown measure cannot be hidden.
    EXPECT_TRUE(harness->tap(stripCell(1)));
    // The tap is taken, but the set of shown measures does not change, so the chart cannot end up
    // with no series.
    EXPECT_TRUE(screen->selectedMeasuresIds().contains(QStringLiteral("M_TARGET")));
    EXPECT_EQ(screen->chart()->allSeries().size(), 1);
    // A hidden one comes back.
    EXPECT_TRUE(harness->tap(stripCell(0)));
    EXPECT_EQ(screen->chart()->allSeries().size(), 2);
    EXPECT_FALSE(screen->emptyDataView());
}

// Two items take half the width each. With five, each takes a third, so two lie beyond the edge
// and are reached by scrolling.
TEST_F(BarChartScreenTest, StripItems_UpToThreeShareTheWidthAndMoreScroll)
{
    for (const int measures : {2, 5}) {
        screen.reset();
        // Detaches the measures of the round before; otherwise the second round would count two
        // and five together.
        for (const auto &m : chart->measures())
            m->setChart(nullptr);
        for (int i = 0; i < measures; ++i)
            measure(QStringLiteral("M%1").arg(i), QStringLiteral("Column"), i, QStringLiteral("V"));
        // Both rounds use the same rows, so they are added just once.
        if (item->rowsArray().isEmpty())
            categoryRows({QStringLiteral("A"), QStringLiteral("B")}, {1, 2});
        show(kit::DeviceProfile::phone());
        const QSize size = screen->sizeForItemAtIndexPath(screen->measuresBarCollection(), nullptr, {0, 0});
        EXPECT_EQ(size.width(), screen->view()->width() / std::min(3, measures)) << measures;
        EXPECT_EQ(size.height(), screen->measuresBarCollection()->height() - 2);
    }
    EXPECT_EQ(MeasuresViewHelper::itemSize(), QSize(218, 73));
    EXPECT_EQ(MeasuresViewHelper::collectionViewHeight(), 93);
}

// ---- Header and navigation ----

TEST_F(BarChartScreenTest, HeaderTapUnderASlicer_NavigatesWithTheRowOnScreen)
{
    measure(QStringLiteral("M1"), QStringLiteral("Column"), 1, QStringLiteral("V"));
    row(1, {{"X", "Jan"}, {"O", "1"}, {"V", "5"}, {"R", "South"}});
    row(2, {{"X", "Jan"}, {"O", "2"}, {"V", "7"}, {"R", "North"}});
    row(3, {{"X", "Feb"}, {"O", "3"}, {"V", "9"}, {"R", "North"}});
    Ref<ZLSlicer> slicer = main()->insert<ZLSlicer>();
    slicer->setSlicerID(QStringLiteral("SL_REGION"));
    slicer->setReport(report);
    Ref<ZLSlicerMappings> mapping = main()->insert<ZLSlicerMappings>();
    mapping->setTabID(QStringLiteral("TC"));
    mapping->setSourceColumnID(QStringLiteral("R"));
    mapping->setSlicer(slicer);
    Ref<ZLSlicerValue> north = main()->insert<ZLSlicerValue>();
    north->setValue(QStringLiteral("North"));
    north->setSlicer(slicer);
    Ref<ZLNavigation> navigation = main()->insert<ZLNavigation>();
    navigation->setOpenReportID(QStringLiteral("SALES_ORDERS"));
    navigation->setOpenTemplateID(QStringLiteral("T_ORDERS"));
    // Says which slicer of the opened report is to be filled and from which column of the current
    // row its value comes.
    Ref<ZLNavigationMapping> target = main()->insert<ZLNavigationMapping>();
    target->setSlicerID(QStringLiteral("SL_TARGET_REGION"));
    target->setValueFromSourceColumnID(QStringLiteral("R"));
    target->setNavigation(navigation);
    chart->setNavigation(navigation);
    // Made by hand because the slicer selection has to be in place before filter() runs; show()
    // then keeps this screen.
    screen = ZLBarChartViewController::initWithModelObject(chart);
    screen->setSlicersDict({{QStringLiteral("SL_REGION"), {north}}});
    screen->filter();
    show();
    EXPECT_EQ(screen->rowsArray().size(), 2);
    EXPECT_EQ(headerTitle(), QStringLiteral("Jan"));
    EXPECT_FALSE(screen->measuresBarCollectionHeader()->navigationImageView()->isHidden());
    EXPECT_EQ(kit::view::accessibilityIdentifier(screen->measuresBarCollectionHeader()->navigationImageView()),
              QStringLiteral("Icon_BarChart_Navigation"));
    ASSERT_TRUE(harness->tap(screen->measuresBarCollectionHeader()->TextButton()));
    ASSERT_EQ(reportScreen.navigations.size(), 1u);
    const QVariantMap request = reportScreen.navigations.front();
    EXPECT_EQ(request.value(QStringLiteral("openReportID")).toString(), QStringLiteral("SALES_ORDERS"));
    // The request holds a list of values for each target slicer. "South" here would mean the row
    // had been looked up in the unfiltered data.
    EXPECT_EQ(request.value(QStringLiteral("slicersDict")).toMap().value(QStringLiteral("SL_TARGET_REGION")).toList().value(0).toString(),
              QStringLiteral("North"));
}

TEST_F(BarChartScreenTest, NoRows_HeaderReadsNoDataAndItsTapDoesNothing)
{
    measure(QStringLiteral("M1"), QStringLiteral("Column"), 1, QStringLiteral("V"));
    // The chart does have a navigation, so it is the lack of rows alone that hides the icon and
    // makes the tap do nothing.
    chart->setNavigation(main()->insert<ZLNavigation>());
    show();
    EXPECT_EQ(headerTitle(), QStringLiteral("No Data"));
    EXPECT_TRUE(screen->measuresBarCollectionHeader()->navigationImageView()->isHidden());
    EXPECT_EQ(screen->measuresBarCollection()->numberOfItemsInSection(0), 0);
    harness->tap(screen->measuresBarCollectionHeader()->TextButton());
    EXPECT_TRUE(reportScreen.navigations.empty());
}

// Without a navigation the tap has a second use: it shows the whole title, but just when the
// header cannot.
TEST_F(BarChartScreenTest, HeaderTapWithoutNavigation_OpensTheLongTextOnlyWhenTheTitleIsCut)
{
    measure(QStringLiteral("M1"), QStringLiteral("Column"), 1, QStringLiteral("V"));
    const QString longName = QStringLiteral("The North East Region of the Company with all its Branches and Outlets and Depots and more");
    categoryRows({longName, QStringLiteral("Short")}, {1, 2});
    show(kit::DeviceProfile::phone());
    EXPECT_TRUE(screen->measuresBarCollectionHeader()->navigationImageView()->isHidden());
    ASSERT_TRUE(harness->tap(screen->measuresBarCollectionHeader()->TextButton()));
    harness->flush();
    // The cast gives null when the page itself is still on top, which the assertion below reports
    // as a popup that did not open.
    auto *popup = dynamic_cast<PopupLongTextViewController *>(harness->topViewController());
    ASSERT_TRUE(popup) << "the long title is shown in full";
    EXPECT_EQ(popup->longText(), longName);
    EXPECT_EQ(popup->originatingView(), screen->measuresBarCollectionHeader()->TextButton());
    EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("bar-chart-long-title-phone")));
    // Closed without animation and flushed, so that the page is on top again before the next tap.
    popup->dismiss(false);
    harness->flush();
    ASSERT_EQ(harness->topViewController(), screen.get());
    harness->advance(1);
    // Selecting the second category puts the short title into the same header, so the length of
    // the title is what differs between the two taps.
    ASSERT_TRUE(tapPoint(0, 1));
    ASSERT_EQ(headerTitle(), QStringLiteral("Short"));
    harness->tap(screen->measuresBarCollectionHeader()->TextButton());
    harness->flush();
    EXPECT_EQ(harness->topViewController(), screen.get()) << "a title that fits opens nothing";
}

} // namespace
