// The pie chart page: slices, the failure states, selection in step, measures, navigation and
// rotation.
#include "tests/templates/charts/screens/ChartsTestSupport.h"

#include "templates/charts/screens/LegendCollectionView.h"
#include "templates/charts/screens/PieMeasureCollectionViewCell.h"
#include "templates/charts/screens/ZLPieChartView.h"
#include "templates/charts/screens/ZLPieChartViewController.h"
#include "tests/support/TestEnvironment.h"

#include "Model/CoreData/ZLNavigation.h"
#include "Model/CoreData/ZLNavigationMapping.h"
#include "Model/CoreData/ZLReportParameterMapping.h"
#include "Model/GeneralHelpers.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/Contrast.h"
#include "platform/kit/Label.h"
#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/Screen.h"
#include "platform/foundation/Dispatch.h"
#include "platform/kit/test/Harness.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>

#include <numbers>

using namespace chartstest;

namespace {

constexpr double Pi = std::numbers::pi;

// Angles run clockwise in both scales, and only the zero point and the unit differ: a half turn,
// Pi, is 180° from three o'clock and so 180 + 90 = 270° from twelve.
TEST(PieGeometry, RadiansFromThreeBecomeDegreesFromTwelve)
{
    EXPECT_DOUBLE_EQ(piegeometry::degreesFromTwelve(-Pi / 2), 0);
    EXPECT_DOUBLE_EQ(piegeometry::degreesFromTwelve(Pi), 270);
    EXPECT_DOUBLE_EQ(piegeometry::degreesFromTwelve(0), 90);
    EXPECT_DOUBLE_EQ(piegeometry::degreesFromTwelve(Pi / 2), 180);
}

// The start is the target angle less the way from the pie's start to the slice's middle, brought
// back into one turn. For the third of four quarters the middle is 2.5 × 90 = 225° along, and 9
// o'clock is 270°, so the start is 270 - 225 = 45°.
TEST(PieGeometry, TheSelectedSliceMiddleSitsAtTheSelectionAngle)
{
    struct Case
    {
        QList<double> values;
        int index;
        // The two angles use different scales: this one is in radians from three o'clock, while
        // start is in degrees from twelve.
        double angle;
        double start;
    };
    const Case cases[] = {
        // Halves: the first slice's middle at 12 o'clock starts the pie at 270°.
        {{1, 1}, 0, -Pi / 2, 270},
        {{1, 1}, 1, -Pi / 2, 90},
        // Quarters, the third to 9 o'clock: its middle is 225° along.
        {{1, 1, 1, 1}, 2, Pi, 45},
        // Negative values and no numbers count as 0.
        {{-5, 2, 2}, 1, -Pi / 2, 270},
        // No total: the target itself.
        {{0, 0}, 0, Pi, 270},
        {{1, 2}, 5, Pi, 270},
    };
    for (const Case &c : cases) {
        // The last case asks for slice 5 of two and gets the target itself, 270°, just as a pie
        // without a total does.
        EXPECT_NEAR(piegeometry::startAngleForSlice(c.values, c.index, c.angle), c.start, 1e-9);
    }
    // The halves start at 270°, so 0° is 90° into the pie and lies in the first one, which ends at
    // 90°. 180° is 270° into the pie and lies in the second. Without a total there is no slice to
    // find at any angle.
    EXPECT_EQ(piegeometry::sliceAtAngle({1, 1}, 270, 0), 0);
    EXPECT_EQ(piegeometry::sliceAtAngle({1, 1}, 270, 180), 1);
    EXPECT_EQ(piegeometry::sliceAtAngle({0, 0}, 0, 10), std::nullopt);
}

// The text is the share of the total times 100: 25 of 200 is 12.50%. A total of 0 has to be caught
// before the division, as 0 / 0 is not a number and would show up in the label.
TEST(PiePercentage, TwoDecimalsInSinglePrecisionAndNoNanForAZeroTotal)
{
    EXPECT_EQ(ZLPieChartViewController::percentageText(25, 200), QStringLiteral("12.50%"));
    EXPECT_EQ(ZLPieChartViewController::percentageText(1, 3), QStringLiteral("33.33%"));
    EXPECT_EQ(ZLPieChartViewController::percentageText(0, 0), QStringLiteral("0.00%"));
}

class PieChartScreenTest : public ChartTest
{
protected:
    kit::Ref<ZLPieChartViewController> pie;
    std::unique_ptr<kit::test::Harness> harness;
    // Stands in for the report page as the controller's delegate and keeps the navigation
    // requests, so a test can count and read them.
    RecordingReportScreen reportScreen;

    void SetUp() override
    {
        ChartTest::SetUp();
        chart->setType(QStringLiteral("PieChart"));
    }
    // Goes in the opposite order to the set-up: the harness that shows the controller, then the
    // controller, and last what ChartTest prepared.
    void TearDown() override
    {
        harness.reset();
        pie.reset();
        ChartTest::TearDown();
    }

    // Builds and draws the page without a window, which is enough for tests that read labels and
    // arrays. Measures and rows have to be there first, because filter() draws from them; rows
    // added later count after another filter().
    void makePie()
    {
        pie = ZLPieChartViewController::initWithModelObject(chart);
        ASSERT_TRUE(pie);
        pie->setTemplateDelegate(&reportScreen);
        pie->filter();
    }
    // Makes the harness before the controller, so the device profile is in place when the page is
    // built. A controller that exists already is reused, so a test that goes through several
    // profiles must reset pie to get a new page for each.
    void show(const kit::DeviceProfile &profile = kit::DeviceProfile::tablet())
    {
        harness = std::make_unique<kit::test::Harness>(profile);
        if (!pie)
            makePie();
        harness->setRootViewController(pie);
        harness->flush();
    }
    // The label pads its text with three spaces on either side, and with more behind it when the
    // chart has a navigation, so the expected names carry that padding.
    QString name() const { return pie->selectedSliceNameLabel()->text(); }
};

TEST_F(PieChartScreenTest, KeysComeInCodeUnitOrderWithTheirSums)
{
    measure(QStringLiteral("M1"), QStringLiteral("Column"), 1, QStringLiteral("V"));
    // The two rows of "10" make one slice, 2 + 4 = 6. The keys are sorted as text, so "10" comes
    // before "2" although it is the larger number.
    categoryRows({"9", "10", "2", "10"}, {1, 2, 3, 4});
    makePie();
    EXPECT_EQ(pie->slicesKeysArray(), QStringList({"10", "2", "9"}));
    EXPECT_EQ(pie->slicesValuesDictionary().value(QStringLiteral("10")), 6);
    ASSERT_EQ(pie->chart()->dataPoints().size(), 3);
    EXPECT_EQ(pie->chart()->dataPoints().at(0).name, QStringLiteral("10"));
    EXPECT_EQ(pie->chart()->dataPoints().at(0).value, 6);
    EXPECT_EQ(pie->slicesColorsArray().size(), 3);
    // A fresh draw selects the first slice by itself.
    EXPECT_EQ(pie->chart()->selectedIndex(), 0);
    EXPECT_DOUBLE_EQ(pie->chart()->innerRadius(), 0.65);
    EXPECT_DOUBLE_EQ(pie->chart()->expandFactor(), 1.1);
}

TEST_F(PieChartScreenTest, CaseSensitiveKeysAndAPaletteThatRepeats)
{
    measure(QStringLiteral("M1"), QStringLiteral("Column"), 1, QStringLiteral("V"));
    // Capitals have lower code units than small letters, so "B" (66) comes before "a" (97) and "b"
    // (98). "B" and "b" also stay two slices and are not added together.
    QStringList names = {"b", "B", "a"};
    categoryRows(names, {1, 1, 1});
    makePie();
    EXPECT_EQ(pie->slicesKeysArray(), QStringList({"B", "a", "b"}));
    EXPECT_EQ(pie->slicesColorsArray(), GeneralHelpers::colorsForPieChart({}, 3));
    // The donut gets the same colour list the page keeps, so a colour looked up by slice index
    // means the same slice in both.
    EXPECT_EQ(pie->chart()->paletteColors(), pie->slicesColorsArray());
}

TEST_F(PieChartScreenTest, ThePanelShowsNameValueAndPercentage)
{
    measure(QStringLiteral("M1"), QStringLiteral("Column"), 1, QStringLiteral("V"));
    categoryRows({"A", "B"}, {25, 175});
    makePie();
    // A holds 25 of 25 + 175 = 200, hence the 12.50% below. The chart has no navigation, so the
    // glyph's label stays empty.
    EXPECT_EQ(name(), QStringLiteral("   A   "));
    EXPECT_EQ(pie->selectedSliceValueLabel()->text(), QStringLiteral("25"));
    EXPECT_EQ(pie->selectedSlicePercentageLabel()->text(), QStringLiteral("12.50%"));
    EXPECT_EQ(pie->navLabel()->text(), QString());
    const QColor page = SkinManager::defaultManager().colors().containerBackgroundColor();
    // The value takes its colour from the selected slice, adjusted to the page behind it, and the
    // percentage uses the same result.
    EXPECT_EQ(pie->selectedSliceValueLabel()->textColor(),
              ZLPieChartViewController::readableTextColor(pie->slicesColorsArray().at(0), page));
    EXPECT_EQ(pie->selectedSlicePercentageLabel()->textColor(), pie->selectedSliceValueLabel()->textColor());
}

// Asks three things of the text colour: a contrast of at least 4.5 against the page, no change
// where the slice's colour reaches that already, and the slice's own hue where it had to be made
// darker or lighter.
TEST(PieValueColour, EverySliceColourGivesAValueThatReadsOnThePageInItsOwnHue)
{
    struct Case
    {
        QColor slice;
        QColor page;
    };
    QList<Case> cases = {
        {QColor(0xD7, 0xD3, 0xEC), Qt::white}, // pale lavender
        {QColor(0xFF, 0xEB, 0x3B), QColor(0xF5, 0xF6, 0xF8)}, // light yellow
        {QColor(0x20, 0x30, 0x40), QColor(0x20, 0x20, 0x20)}, // dark on a dark page: lightened
    };
    // Adds the first 18 colours of the real pie palette, so the rule is tried on colours the page
    // does use and not just on the hand-picked ones.
    for (const QColor &colour : GeneralHelpers::colorsForPieChart({}, 18))
        cases.append({colour, QColor(0xF5, 0xF6, 0xF8)});
    for (const Case &c : cases) {
        const QColor text = ZLPieChartViewController::readableTextColor(c.slice, c.page);
        EXPECT_GE(kit::contrastRatio(text, c.page), 4.5) << c.slice.name().toStdString();
        if (kit::contrastRatio(c.slice, c.page) >= 4.5) {
            EXPECT_EQ(text, c.slice) << "a colour that reads already stays";
        } else if (c.slice.hslSaturationF() > 0.1f && text != QColor(Qt::black) && text != QColor(Qt::white)) {
            // Hue runs from 0 to 1, so 0.02 allows about 7° of drift. Greys, black and white are
            // left out above because they have no usable hue to compare.
            EXPECT_NEAR(text.hslHueF(), c.slice.hslHueF(), 0.02) << c.slice.name().toStdString();
        }
    }
}

TEST_F(PieChartScreenTest, ValuesUseTheSharedFormatter)
{
    measure(QStringLiteral("M1"), QStringLiteral("Column"), 1, QStringLiteral("V"));
    categoryRows({"A"}, {1234.5678});
    makePie();
    // The formatter groups thousands and rounds to three decimals, so 1234.5678 ends in .568. The
    // percentage has its own format with two decimals.
    EXPECT_EQ(pie->selectedSliceValueLabel()->text(), QStringLiteral("1,234.568"));
    EXPECT_EQ(pie->selectedSlicePercentageLabel()->text(), QStringLiteral("100.00%"));
}

TEST_F(PieChartScreenTest, AllZeroValuesReadZeroPercent)
{
    measure(QStringLiteral("M1"), QStringLiteral("Column"), 1, QStringLiteral("V"));
    categoryRows({"A", "B"}, {0, 0});
    // Rows whose values are all 0 are still data: the slices exist and the first is selected, but
    // their total of 0 must not be divided by.
    makePie();
    EXPECT_EQ(pie->selectedSlicePercentageLabel()->text(), QStringLiteral("0.00%"));
}

TEST_F(PieChartScreenTest, AnyNegativeRowShowsTheNegativeState)
{
    measure(QStringLiteral("M1"), QStringLiteral("Column"), 1, QStringLiteral("V"));
    measure(QStringLiteral("M2"), QStringLiteral("Column"), 2, QStringLiteral("W"));
    // The category's sum would stop at its negative row and read as a harmless number.
    row(1, {{"X", "A"}, {"O", "1"}, {"V", "100"}, {"W", "5"}});
    row(2, {{"X", "A"}, {"O", "2"}, {"V", "-10"}, {"W", "5"}});
    row(3, {{"X", "B"}, {"O", "3"}, {"V", "50"}, {"W", "5"}});
    makePie();
    // One negative row empties the whole page, not just its own category: the keys, the donut's
    // series, the legend and the value all go, and the name label carries the message.
    EXPECT_TRUE(pie->showsNegativeValues());
    EXPECT_EQ(name(), QStringLiteral("   Negative values not supported   "));
    EXPECT_TRUE(pie->slicesKeysArray().isEmpty());
    EXPECT_FALSE(pie->chart()->hasSeries());
    EXPECT_EQ(pie->legendCollView()->numberOfItemsInSection(pie->legendCollView(), 0), 0);
    EXPECT_EQ(pie->selectedSliceValueLabel()->text(), QString());
    // A measure without negatives draws again.
    pie->didSelectItemAtIndexPath(pie->measuresBarCollection(), {0, 1});
    // The state belongs to the measure being drawn. W is 5 in all three rows, so the switch brings
    // the slices back with the first one selected.
    EXPECT_FALSE(pie->showsNegativeValues());
    EXPECT_EQ(pie->slicesKeysArray(), QStringList({"A", "B"}));
    EXPECT_EQ(name(), QStringLiteral("   A   "));
}

TEST_F(PieChartScreenTest, NoRowsAndNoXValuesShowNoData)
{
    measure(QStringLiteral("M1"), QStringLiteral("Column"), 1, QStringLiteral("V"));
    // Drawn once before any row exists, and again below with a row that has no X cell. Both ways
    // must end in the same message.
    makePie();
    EXPECT_EQ(name(), QStringLiteral("   No Data   "));
    // Rows without x values: no slices and nothing selected in the legend.
    row(1, {{"O", "1"}, {"V", "3"}});
    pie->filter();
    EXPECT_EQ(name(), QStringLiteral("   No Data   "));
    EXPECT_TRUE(pie->slicesKeysArray().isEmpty());
    // With no slices the selection is empty and not 0, so nothing takes index 0 for a real slice.
    // The donut still has a series here, unlike in the negative state, where it has none.
    EXPECT_EQ(pie->chart()->selectedIndex(), std::nullopt);
    EXPECT_TRUE(pie->chart()->hasSeries());
}

TEST_F(PieChartScreenTest, SlicesLegendAndPanelStayInStep)
{
    measure(QStringLiteral("M1"), QStringLiteral("Column"), 1, QStringLiteral("V"));
    categoryRows({"A", "B", "C"}, {10, 20, 30});
    // The page must have a real size for the hit test further down, so it is shown and not just
    // made.
    show();
    LegendCollectionView *legend = pie->legendCollView();
    // A legend tap selects the slice, which refreshes the panel.
    pie->legendCollectionViewDidSelectIndex(legend, 2);
    // The selected index is held by the page, the donut and the legend, and the name follows from
    // it. The checks after each tap look at the places the tap did not touch itself.
    EXPECT_EQ(pie->selectedSliceIdx(), 2);
    EXPECT_EQ(pie->chart()->selectedIndex(), 2);
    EXPECT_EQ(name(), QStringLiteral("   C   "));
    // A slice tap moves the legend along.
    pie->chart()->selectDataPoint(1);
    EXPECT_EQ(pie->selectedSliceIdx(), 1);
    // The other direction: the selection starts in the donut, and the page passes it on to the
    // legend.
    EXPECT_EQ(legend->selectedIndex(), 1);
    EXPECT_EQ(name(), QStringLiteral("   B   "));
    // A tap on the slice under the finger, through the donut's hit test.
    ZLPieChartView *donut = pie->chart();
    const QPointF centre = QRectF(donut->rect()).center();
    // Dividing by the expand factor 1.1 gives the radius of a slice that is not enlarged, and 0.8
    // of that lies within the ring, whose inner radius is 0.65. For a shorter side of 220 this is
    // 100 × 0.8 = 80, between 65 and 100.
    const double radius = std::min(donut->width(), donut->height()) / 2.0 / 1.1 * 0.8;
    // Goes round the ring clockwise from twelve in steps of 10° until the donut itself names slice
    // 0, so the test need not know how far the donut is turned. The sine gives x, and the cosine
    // is negated because y grows downwards.
    for (int angle = 0; angle < 360; angle += 10) {
        const QPointF at = centre + QPointF(radius * std::sin(angle * Pi / 180), -radius * std::cos(angle * Pi / 180));
        if (donut->sliceAt(at) == 0) {
            // A click takes both events at the same point. The release lists no held buttons,
            // because Qt reports the state after the button has gone up.
            QMouseEvent press(QEvent::MouseButtonPress, at, donut->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QMouseEvent release(QEvent::MouseButtonRelease, at, donut->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(donut, &press);
            QCoreApplication::sendEvent(donut, &release);
            break;
        }
    }
    harness->flush();
    // B was selected before the click, so index 0 shows that the click arrived. Had the search
    // found no point, the index would still be 1.
    EXPECT_EQ(pie->selectedSliceIdx(), 0);
    EXPECT_EQ(legend->selectedIndex(), 0);
    // Outside the slices nothing changes.
    pie->chartDidSelectPoint(7);
    // The slices run from 0 to 2, so index 7 is ignored and the selection stays on A.
    EXPECT_EQ(pie->selectedSliceIdx(), 0);
}

TEST_F(PieChartScreenTest, FewerSlicesAfterASlicerChangeSelectTheFirst)
{
    measure(QStringLiteral("M1"), QStringLiteral("Column"), 1, QStringLiteral("V"));
    categoryRows({"A", "B", "C"}, {10, 20, 30});
    show();
    pie->legendCollectionViewDidSelectIndex(pie->legendCollView(), 2);
    ASSERT_EQ(pie->selectedSliceIdx(), 2);
    // Renames the category of each row outside this set to A, which folds three slices into one of
    // 10 + 20 + 30 = 60. The selected index 2 is then past the end, and the next draw has to fall
    // back to 0 in the page and the legend together.
    QSet<QString> keep = {QStringLiteral("A")};
    for (const Ref<ZLDIRow> &r : item->rowsArray())
        if (!keep.contains(r->DIcellForDIcolumnID(QStringLiteral("X"))->value()))
            r->DIcellForDIcolumnID(QStringLiteral("X"))->setValue(QStringLiteral("A"));
    pie->filter();
    EXPECT_EQ(pie->selectedSliceIdx(), 0);
    EXPECT_EQ(pie->legendCollView()->selectedIndex(), 0);
    EXPECT_EQ(name(), QStringLiteral("   A   "));
}

TEST_F(PieChartScreenTest, TheStripSwitchesMeasuresAndKeepsTheSlice)
{
    measure(QStringLiteral("M1"), QStringLiteral("Column"), 1, QStringLiteral("V"), {}, QStringLiteral("Hours"));
    measure(QStringLiteral("M2"), QStringLiteral("Column"), 2, QStringLiteral("W"), {}, QStringLiteral("Cost"));
    row(1, {{"X", "A"}, {"O", "1"}, {"V", "2"}, {"W", "200"}});
    row(2, {{"X", "B"}, {"O", "2"}, {"V", "6"}, {"W", "600"}});
    show();
    EXPECT_EQ(pie->modelsAllMesures().size(), 2);
    // Two measures share the strip, so each gets half of the page's width.
    EXPECT_EQ(pie->sizeForItemAtIndexPath(pie->measuresBarCollection(), nullptr, {0, 0}).width(), pie->view()->width() / 2);
    pie->legendCollectionViewDidSelectIndex(pie->legendCollView(), 1);
    pie->didSelectItemAtIndexPath(pie->measuresBarCollection(), {0, 1});
    EXPECT_EQ(pie->selectedMeasure()->measureID(), QStringLiteral("M2"));
    // Holds just the measure being drawn, while modelsAllMesures() keeps both for the strip.
    EXPECT_EQ(pie->meassuresArray().size(), 1);
    // A switch of measure keeps the slice by its index, so B stays selected and its value is now
    // read from W: 600 in place of 6.
    EXPECT_EQ(pie->selectedSliceIdx(), 1);
    EXPECT_EQ(pie->selectedSliceValueLabel()->text(), QStringLiteral("600"));
    // The current measure again, or one outside the strip: nothing.
    pie->didSelectItemAtIndexPath(pie->measuresBarCollection(), {0, 1});
    pie->didSelectItemAtIndexPath(pie->measuresBarCollection(), {0, 9});
    // Reselecting the current measure must leave things as they are, and index 9 in a strip of two
    // must be turned away before it is used to look up a measure.
    EXPECT_EQ(pie->selectedMeasure()->measureID(), QStringLiteral("M2"));
    harness->flush();
    // The flush above lets the strip bring its cells up to date before one is asked for, and the
    // assertion stops the test if none is there to read.
    auto *cell = dynamic_cast<PieMeasureCollectionViewCell *>(pie->measuresBarCollection()->cellForItemAtIndexPath({0, 1}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->measureNameLabel()->text(), QStringLiteral("Cost"));
    EXPECT_TRUE(cell->separatorBar()->isHidden());
}

TEST_F(PieChartScreenTest, LegendEntriesShareTheWidthByTheSizeClass)
{
    measure(QStringLiteral("M1"), QStringLiteral("Column"), 1, QStringLiteral("V"));
    categoryRows({"A", "B", "C", "D"}, {1, 2, 3, 4});
    show(kit::DeviceProfile::phone());
    // At a third of the width each, the four entries are wider together than the page, so the row
    // has to scroll. The other form, asked for with true, takes the legend's full width at a
    // height of 50.
    EXPECT_EQ(pie->legendCollectionViewSizeForItem(false).width(), pie->view()->width() / 3);
    EXPECT_EQ(pie->legendCollectionViewSizeForItem(true), QSize(pie->legendCollView()->width(), 50));
    EXPECT_EQ(pie->legendCollectionViewTitleForIndex(3), QStringLiteral("D"));
    // An index past the last slice gives an empty title and does not read beyond the keys.
    EXPECT_EQ(pie->legendCollectionViewTitleForIndex(9), QString());
}

TEST_F(PieChartScreenTest, TheNameNavigatesWithTheSliceKey)
{
    measure(QStringLiteral("M1"), QStringLiteral("Column"), 1, QStringLiteral("V"));
    categoryRows({"North", "South"}, {1, 2});
    Ref<ZLNavigation> navigation = main()->insert<ZLNavigation>();
    navigation->setOpenReportID(QStringLiteral("R_TASKS"));
    Ref<ZLNavigationMapping> target = main()->insert<ZLNavigationMapping>();
    target->setSlicerID(QStringLiteral("SL_KIND"));
    target->setNavigation(navigation);
    Ref<ZLReportParameterMapping> parameter = main()->insert<ZLReportParameterMapping>();
    parameter->setParameterID(QStringLiteral("P_KIND"));
    // Comes back as isID in the request, beside the value itself.
    parameter->setIsByID(true);
    parameter->setNavigation(navigation);
    // This mapping has no parameter ID, so there is no key to file its value under. It must be
    // left out, which is why the request below holds one prefilled parameter and not two.
    Ref<ZLReportParameterMapping> unnamed = main()->insert<ZLReportParameterMapping>();
    unnamed->setNavigation(navigation);
    chart->setNavigation(navigation);
    makePie();
    // The extra spaces behind the name keep room for the navigation glyph, which is a label of its
    // own.
    EXPECT_EQ(name(), QStringLiteral("   North         "));
    EXPECT_EQ(pie->navLabel()->text(), QStringLiteral(" %1 ").arg(SkinManager::defaultManager().fonts().ZLSymbols().goToSquare()));
    // Moves off the slice selected by the draw, so the request has to carry the current key,
    // South, and not the first one.
    pie->legendCollectionViewDidSelectIndex(pie->legendCollView(), 1);
    pie->didTouchSliceNameLabel();
    // Stops the test before front() is read from an empty list.
    ASSERT_EQ(reportScreen.navigations.size(), 1u);
    const QVariantMap request = reportScreen.navigations.front();
    EXPECT_EQ(request.value(QStringLiteral("openReportID")).toString(), QStringLiteral("R_TASKS"));
    // A target that was not set is missing from the request altogether, so the receiver can tell
    // by the key alone which kind of target it has.
    EXPECT_FALSE(request.contains(QStringLiteral("openTemplateID")));
    // The same slice key travels in two shapes: as a list for the slicer, and as a map with value
    // and isID for the parameter.
    EXPECT_EQ(request.value(QStringLiteral("slicersDict")).toMap().value(QStringLiteral("SL_KIND")).toList().value(0).toString(),
              QStringLiteral("South"));
    const QVariantMap prefilled = request.value(QStringLiteral("prefilledParameters")).toMap();
    EXPECT_EQ(prefilled.size(), 1);
    EXPECT_EQ(prefilled.value(QStringLiteral("P_KIND")).toMap().value(QStringLiteral("value")).toString(), QStringLiteral("South"));
    EXPECT_TRUE(prefilled.value(QStringLiteral("P_KIND")).toMap().value(QStringLiteral("isID")).toBool());
}

TEST_F(PieChartScreenTest, AClickOnTheNavigationGlyphNavigatesAsTheNameDoes)
{
    measure(QStringLiteral("M1"), QStringLiteral("Column"), 1, QStringLiteral("V"));
    categoryRows({"North", "South"}, {1, 2});
    Ref<ZLNavigation> navigation = main()->insert<ZLNavigation>();
    navigation->setOpenReportID(QStringLiteral("R_TASKS"));
    chart->setNavigation(navigation);
    show();
    ASSERT_FALSE(pie->navLabel()->text().isEmpty());
    // The tap goes to the glyph's label and not to the name's, so it shows that the area of the
    // glyph leads to the same navigation.
    ASSERT_TRUE(harness->tap(pie->navLabel()));
    // The request may come after the tap has returned, so the main queue is run until it is there.
    // On a timeout the assertion ends the test before front() is used.
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return !reportScreen.navigations.empty(); }, 10000));
    EXPECT_EQ(reportScreen.navigations.size(), 1u);
    EXPECT_EQ(reportScreen.navigations.front().value(QStringLiteral("openReportID")).toString(), QStringLiteral("R_TASKS"));
}

TEST_F(PieChartScreenTest, TheNavigationGlyphStandsAfterTheNameNotOverIt)
{
    measure(QStringLiteral("M1"), QStringLiteral("Column"), 1, QStringLiteral("V"));
    categoryRows({"Emergency call-out", "Inspection"}, {4, 9});
    Ref<ZLNavigation> navigation = main()->insert<ZLNavigation>();
    navigation->setOpenReportID(QStringLiteral("R_TASKS"));
    chart->setNavigation(navigation);
    for (const kit::DeviceProfile &profile : {kit::DeviceProfile::tablet(), kit::DeviceProfile::phone()}) {
        // show() keeps a controller that exists, so the page is dropped here to be built again for
        // the next profile.
        pie.reset();
        show(profile);
        kit::Label *nameLabel = pie->selectedSliceNameLabel();
        kit::Label *glyph = pie->navLabel();
        ASSERT_FALSE(glyph->text().isEmpty());
        // Where ink is drawn: the name's letters (inside its rounded border) and the glyph.
        auto inkColumns = [](QWidget *widget, int margin) {
            // Measures drawn pixels because the widgets' boxes are meant to overlap: the glyph
            // stands inside the name label's box, over its trailing spaces. Comparing the boxes
            // could not tell whether the letters are covered.
            QImage picture(widget->size(), QImage::Format_ARGB32);
            picture.fill(Qt::white);
            // Leaving out DrawWindowBackground keeps the widget's background off the white
            // picture, so what differs from white is its own drawing.
            widget->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
            const QColor paper = Qt::white;
            // With no ink found both stay -1. Adding the widget's x then gives a column just left
            // of the widget, which the two assertions below catch.
            int first = -1, last = -1;
            for (int x = margin; x < picture.width() - margin; ++x)
                for (int y = margin; y < picture.height() - margin; ++y) {
                    const QColor c = picture.pixelColor(x, y);
                    // Adds up the distance from white over the three channels, so faint smoothed
                    // edges do not count: a grey of 215 gives 3 × 40 = 120 and is still paper, 214
                    // gives 123 and is ink.
                    if (std::abs(c.red() - paper.red()) + std::abs(c.green() - paper.green()) + std::abs(c.blue() - paper.blue()) > 120) {
                        if (first < 0)
                            first = x;
                        last = x;
                        break;
                    }
                }
            // Moves the columns from the widget's own coordinates into those around it, so that
            // the two labels can be compared.
            return std::pair(first + widget->x(), last + widget->x());
        };
        // The margin of 3 keeps the name's rounded border out of the search, as it would otherwise
        // be taken for the first and last letter. The glyph is searched right up to its edges.
        const auto [nameFirst, nameLast] = inkColumns(nameLabel, 3);
        const auto [glyphFirst, glyphLast] = inkColumns(glyph, 0);
        ASSERT_GE(nameFirst, nameLabel->x()) << "no letters drawn";
        ASSERT_GE(glyphFirst, glyph->x()) << "no glyph drawn";
        EXPECT_GT(glyphFirst, nameLast + 2) << "the glyph covers the end of the name";
        EXPECT_LE(glyph->x() + glyph->width(), nameLabel->x() + nameLabel->width()) << "the glyph leaves the name's box";
    }
}

TEST_F(PieChartScreenTest, AMouseWheelMovesALegendRowSideways)
{
    measure(QStringLiteral("M1"), QStringLiteral("Column"), 1, QStringLiteral("V"));
    QStringList suppliers;
    QList<double> values;
    // At a third of the page's width each, 25 entries take over eight widths, so the row has
    // plenty of room to scroll. Padding to two digits keeps the text order the same as the number
    // order.
    for (int i = 0; i < 25; ++i) {
        suppliers << QStringLiteral("Supplier %1").arg(i, 2, 10, QLatin1Char('0'));
        values << 10 + i;
    }
    categoryRows(suppliers, values);
    show(kit::DeviceProfile::phone());
    LegendCollectionView *legend = pie->legendCollView();
    // The test makes sense for a legend laid out as a row, so that is checked before the wheel is
    // turned.
    ASSERT_LT(legend->height(), legend->width()) << "a row on a phone";
    const QPoint before = legend->contentOffset();
    const QPointF centre = QRectF(legend->rect()).center();
    // Two notches of an ordinary wheel, at 120 each, turned towards the user and with no sideways
    // part. A move in x can therefore only come from the legend turning the vertical delta into a
    // horizontal one.
    QWheelEvent wheel(centre, legend->mapToGlobal(centre), QPoint(), QPoint(0, -240), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(legend, &wheel);
    EXPECT_GT(legend->contentOffset().x(), before.x());
    EXPECT_EQ(legend->contentOffset().y(), before.y());
}

TEST_F(PieChartScreenTest, WithoutNavigationTheNameTapDoesNothing)
{
    measure(QStringLiteral("M1"), QStringLiteral("Column"), 1, QStringLiteral("V"));
    categoryRows({"A"}, {1});
    makePie();
    // The tap's handler is called directly, so it has to notice the missing navigation itself and
    // send the delegate nothing.
    pie->didTouchSliceNameLabel();
    EXPECT_TRUE(reportScreen.navigations.empty());
}

TEST_F(PieChartScreenTest, TheSelectedSliceTurnsToTheTopOrTheLeft)
{
    measure(QStringLiteral("M1"), QStringLiteral("Column"), 1, QStringLiteral("V"));
    categoryRows({"A", "B"}, {1, 3});
    show(kit::DeviceProfile::phone());
    // Upright, the selected slice points to twelve o'clock.
    EXPECT_DOUBLE_EQ(pie->chart()->selectionAngle(), -Pi / 2);
    // Slice 0 (a quarter) centred at 12 o'clock: the pie starts 45° before it.
    EXPECT_NEAR(pie->chart()->startAngle(), 315, 1e-6);
    harness->rotate(kit::Orientation::Landscape, false);
    harness->flush();
    // On its side the page turns the slice to nine o'clock, 270° from twelve. The middle of A is
    // 45° along, so the pie now starts at 270 - 45 = 225°.
    EXPECT_DOUBLE_EQ(pie->selectionAngle(), Pi);
    EXPECT_DOUBLE_EQ(pie->chart()->selectionAngle(), Pi);
    EXPECT_NEAR(pie->chart()->startAngle(), 225, 1e-6);
    // The rotation moves the donut but must not change what is selected or what the panel says.
    EXPECT_EQ(pie->chart()->selectedIndex(), 0);
    EXPECT_EQ(name(), QStringLiteral("   A   "));
}

TEST_F(PieChartScreenTest, ATappedSliceTurnsToTheTopIn03SecondsWhileADrawSelectsAtOnce)
{
    measure(QStringLiteral("M1"), QStringLiteral("Column"), 1, QStringLiteral("V"));
    categoryRows({"A", "B", "C", "D"}, {1, 1, 1, 1});
    // Made by hand and not through show(), because the turn has to be watched with a stepped clock
    // that moves by advance().
    harness = std::make_unique<kit::test::Harness>(kit::DeviceProfile::phone(), kit::Orientation::Portrait,
                                                   kit::AnimationClock::Mode::Stepped);
    makePie();
    harness->setRootViewController(pie);
    harness->flush();
    ZLPieChartView *donut = pie->chart();
    // The draw's own selection stands at once: quarter A centred at 12 o'clock.
    EXPECT_NEAR(donut->startAngle(), 315, 1e-6);

    // A click on quarter B turns it to the top over 0.3 s.
    const QPointF centre = QRectF(donut->rect()).center();
    const double radius = std::min(donut->width(), donut->height()) / 2.0 / 1.1 * 0.8;
    bool clicked = false;
    for (int angle = 0; angle < 360 && !clicked; angle += 10) {
        const QPointF at = centre + QPointF(radius * std::sin(angle * Pi / 180), -radius * std::cos(angle * Pi / 180));
        if (donut->sliceAt(at) != 1)
            continue;
        QMouseEvent press(QEvent::MouseButtonPress, at, donut->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, donut->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(donut, &press);
        QCoreApplication::sendEvent(donut, &release);
        clicked = true;
    }
    // Tells a search that met no point of B apart from a click that had no effect.
    ASSERT_TRUE(clicked);
    // The selection and the panel change with the click itself; just the donut takes time, so its
    // start angle is still the old one below.
    EXPECT_EQ(pie->selectedSliceIdx(), 1);
    EXPECT_EQ(name(), QStringLiteral("   B   "));
    EXPECT_NEAR(donut->startAngle(), 315, 1e-6);
    kit::AnimationClock::shared().advance(0.15);
    // Half of the 0.3 s has passed, so the donut must be on its way. The margin of one degree at
    // both ends rules out a turn that has not begun or has already ended.
    EXPECT_GT(donut->startAngle(), 225 + 1);
    EXPECT_LT(donut->startAngle(), 315 - 1);
    kit::AnimationClock::shared().advance(0.2);
    // B's middle is 1.5 × 90 = 135° along, so with B at the top the pie starts at 360 - 135 =
    // 225°. The clock stands at 0.35 s, past the end of the turn.
    EXPECT_NEAR(donut->startAngle(), 225, 1e-6);

    // A new draw (the same slice kept) puts it in place without turning.
    pie->filter();
    // The clock is not moved after the new draw, so the angle read next has to be right without
    // any time passing.
    EXPECT_EQ(donut->selectedIndex(), 1);
    EXPECT_NEAR(donut->startAngle(), 225, 1e-6);
    // A legend tap turns the donut the same way.
    pie->legendCollectionViewDidSelectIndex(pie->legendCollView(), 0);
    // Still the old angle right after the tap: the turn back to 315° needs the clock to move, as
    // with a click on the donut.
    EXPECT_NEAR(donut->startAngle(), 225, 1e-6);
    kit::AnimationClock::shared().advance(0.35);
    EXPECT_NEAR(donut->startAngle(), 315, 1e-6);
}

TEST_F(PieChartScreenTest, AValueOfTwentyUnitsOpensInFullNineteenDoNot)
{
    measure(QStringLiteral("M1"), QStringLiteral("Column"), 1, QStringLiteral("V"));
    row(1, {{"X", "Long"}, {"O", "1"}, {"V", "12345678901234567"}});
    row(2, {{"X", "Short"}, {"O", "2"}, {"V", "1234567890123.5"}});
    show();
    // 17 digits and five separators make 22 characters, enough for the value to open in full. The
    // second value comes to 19: 13 digits, four separators, the point and one decimal.
    ASSERT_EQ(pie->selectedSliceValueLabel()->text().size(), 22);
    pie->didTouchSliceValueLabel();
    ASSERT_TRUE(harness->flush());
    kit::PopoverPresentationController *popover = harness->currentPopover();
    ASSERT_NE(popover, nullptr);
    EXPECT_EQ(popover->sourceView(), pie->selectedSliceValueLabel());
    const QRect bounds = pie->selectedSliceValueLabel()->rect();
    // The popover is tied to a strip one pixel wide in the middle of the label and as high as the
    // label, so it points at the centre whatever the value's length.
    EXPECT_EQ(popover->sourceRect(), QRect(bounds.width() / 2, bounds.y(), 1, bounds.height()));
    // The first value's popover has to be gone before the second tap, because the last check takes
    // anything still presented for a popover of the short value.
    if (kit::ViewController *shown = pie->presentedViewController())
        shown->dismiss(false);
    ASSERT_TRUE(harness->flush());
    // Goes in through the legend's own item selection, the way a tap on its second entry would,
    // and the page has to follow.
    pie->legendCollView()->didSelectItemAtIndexPath(pie->legendCollView(), {0, 1});
    ASSERT_EQ(pie->selectedSliceValueLabel()->text(), QStringLiteral("1,234,567,890,123.5"));
    pie->didTouchSliceValueLabel();
    ASSERT_TRUE(harness->flush());
    // The handler did run for the 19 characters, so nothing being presented is its decision and
    // not a tap that went astray.
    EXPECT_EQ(pie->presentedViewController(), nullptr);
}

TEST_F(PieChartScreenTest, TabletConstraintsNeverGoNegative)
{
    measure(QStringLiteral("M1"), QStringLiteral("Column"), 1, QStringLiteral("V"));
    categoryRows({"A"}, {1});
    show(kit::DeviceProfile::tablet());
    // The view is sized by hand, so adjustConstarints() is called after each resize to work the
    // distances out for the new size.
    pie->view()->resize(1024, 768);
    pie->adjustConstarints();
    EXPECT_EQ(pie->constraints().chartLeft, 524);
    EXPECT_EQ(pie->constraints().valueCenter, (1024 - 512) / 2);
    pie->view()->resize(420, 300);
    pie->adjustConstarints();
    // This size is too small for the tablet's distances. The exact numbers do not matter here,
    // just that the gaps stop at 0 and that the chart's left edge stays within the view's 420.
    EXPECT_GE(pie->constraints().valueCenter, 0);
    EXPECT_LE(pie->constraints().chartLeft, 420);
    EXPECT_GE(pie->constraints().chartTopValueBottom, 0);
    EXPECT_GE(pie->constraints().valueTopNameBottom, 0);
    pie->view()->resize(768, 1024);
    pie->adjustConstarints();
    // Higher than wide, the page uses another set of distances, checked after the small size to
    // show that nothing clamped there is carried over.
    EXPECT_EQ(pie->constraints().valueRight, 31);
    EXPECT_EQ(pie->constraints().valueTopNameBottom, 28);
}

TEST_F(PieChartScreenTest, ManySlicesAndMarkupInNamesDrawAsPlainText)
{
    measure(QStringLiteral("M1"), QStringLiteral("Column"), 1, QStringLiteral("V"));
    for (int i = 0; i < 1000; ++i)
        row(i + 1, {{"X", QStringLiteral("<b>S%1</b>").arg(i)}, {"O", QString::number(i)}, {"V", QString::number(i + 1)}});
    show();
    // The names differ by their number, so no rows are added together and each of the 1000 keeps
    // its own slice and its own entry in the colour list.
    EXPECT_EQ(pie->slicesKeysArray().size(), 1000);
    EXPECT_EQ(pie->slicesColorsArray().size(), 1000);
    EXPECT_TRUE(pie->selectedSliceNameLabel()->text().contains(QStringLiteral("<b>")));
    // The tags have to stay in the text as typed and the label must not read them as markup.
    // Otherwise a category's name could change how the panel looks.
    EXPECT_FALSE(pie->selectedSliceNameLabel()->isRichText());
}

TEST_F(PieChartScreenTest, GrabsAtTabletAndPhone)
{
    measure(QStringLiteral("M1"), QStringLiteral("Column"), 1, QStringLiteral("V"), {}, QStringLiteral("Hours"));
    measure(QStringLiteral("M2"), QStringLiteral("Column"), 2, QStringLiteral("W"), {}, QStringLiteral("Cost"));
    const QStringList kinds = {"Bug", "Feature", "Meeting", "Review", "Support"};
    // Hours run from 10 to 38 in steps of 7, so the five slices differ visibly in size.
    for (int i = 0; i < kinds.size(); ++i)
        row(i + 1, {{"X", kinds.at(i)}, {"O", QString::number(i)}, {"V", QString::number(10 + 7 * i)}, {"W", QString::number(1000 * i)}});
    for (const kit::DeviceProfile &profile : {kit::DeviceProfile::tablet(), kit::DeviceProfile::phone()}) {
        pie.reset();
        // The old harness goes as well, so each picture is taken from a window made for its own
        // profile.
        harness.reset();
        show(profile);
        // Picks Meeting, the third key in text order, so the picture shows a selection other than
        // the one each draw starts with.
        pie->legendCollectionViewDidSelectIndex(pie->legendCollView(), 2);
        harness->flush();
        EXPECT_EQ(pie->selectedSliceIdx(), 2);
        EXPECT_EQ(pie->chart()->selectedIndex(), 2);
        // Saves one picture per profile under the profile's name. The test asks that the saving
        // works and compares no pixels.
        EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("pie-chart-%1").arg(profile.name)));
    }
}

TEST_F(PieChartScreenTest, GrabsOfManyLongSupplierNames)
{
    measure(QStringLiteral("M1"), QStringLiteral("Column"), 1, QStringLiteral("V"), {}, QStringLiteral("Spend"));
    // One name far longer than the rest tries how the legend deals with width, and the 23 short
    // ones bring the total to 25 slices. In text order Acme comes first, so the panel shows that
    // one.
    QStringList suppliers = {QStringLiteral("Emergency call-out and weekend repairs"), QStringLiteral("Acme Facilities Ltd")};
    for (int i = 0; i < 23; ++i)
        suppliers << QStringLiteral("Supplier %1").arg(i, 2, 10, QLatin1Char('0'));
    for (int i = 0; i < suppliers.size(); ++i)
        row(i + 1, {{"X", suppliers.at(i)}, {"O", QString::number(i)}, {"V", QString::number(100 + 13 * i)}});
    for (const kit::DeviceProfile &profile : {kit::DeviceProfile::tablet(), kit::DeviceProfile::phone()}) {
        pie.reset();
        harness.reset();
        show(profile);
        // No slice is chosen before the picture, so it shows the page as the first draw leaves it.
        EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("pie-chart-suppliers-%1").arg(profile.name)));
    }
}

} // namespace
