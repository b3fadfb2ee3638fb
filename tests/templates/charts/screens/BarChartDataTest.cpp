// The bar chart's data: rows to categories and sums, measures to series, the value range.
#include "tests/templates/charts/screens/ChartsTestSupport.h"

#include "templates/charts/screens/ChartHeaderView.h"
#include "tests/support/TestEnvironment.h"


#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace chartstest;

namespace {

// Builds small in-memory charts and checks what the bar chart screen makes of them before a user
// touches anything. A test adds measures and rows through the base fixture, calls makeScreen(),
// and reads back the categories, sums, series order and value range from the screen or its chart.
// Model changes such as data types, sort column and axis bounds come before makeScreen(), so that
// the build takes them in. The parameterised range test runs the same path over a table of values
// and server bounds. Later tests cover label texts, unusual category and colour texts, and
// painting ten thousand categories.
class BarChartDataTest : public ChartTest
{
};

// The O column numbers the rows, so B is met first and leads although A sorts before it. B sums to
// 10 + 2.5 = 12.5 across two rows that are not adjacent.
TEST_F(BarChartDataTest, Categories_InOrderOfFirstAppearanceEachSummedOverItsRows)
{
    measure(QStringLiteral("M1"), QStringLiteral("Column"), 1, QStringLiteral("V"));
    row(1, {{"X", "B"}, {"O", "1"}, {"V", "10"}});
    row(2, {{"X", "A"}, {"O", "2"}, {"V", "5"}});
    row(3, {{"X", "B"}, {"O", "3"}, {"V", "2.5"}});
    makeScreen();
    const auto &values = screen->measuresValuesDictionary();
    EXPECT_EQ(values.uniqueValuesArray, (QStringList{QStringLiteral("B"), QStringLiteral("A")}));
    EXPECT_DOUBLE_EQ(values.values.value(QStringLiteral("M1")).value(QStringLiteral("B")), 12.5);
    EXPECT_DOUBLE_EQ(values.values.value(QStringLiteral("M1")).value(QStringLiteral("A")), 5);
    // The key count is the number of categories, not of measures: one measure and two categories
    // give 2.
    EXPECT_EQ(values.keyCount(), 2);
    EXPECT_EQ(screen->rowsArray().size(), 3);
}

// The rows arrive as 10, 9, 100. Sorted as text they would read 10, 100, 9; the Int32 data type
// makes it 9, 10, 100.
TEST_F(BarChartDataTest, OrderByTheXColumnItself_CategoriesAscendByItsDataType)
{
    measure(QStringLiteral("M1"), QStringLiteral("Column"), 1, QStringLiteral("V"));
    xAxis->setOrderByDataItemColumnID(QStringLiteral("X"));
    row(1, {{"X", "10"}, {"V", "1"}});
    row(2, {{"X", "9"}, {"V", "1"}});
    row(3, {{"X", "100"}, {"V", "1"}});
    // The type has to be on the column before makeScreen(), because the categories are sorted
    // while the screen builds its data.
    item->DIcolumnWithID(QStringLiteral("X"))->setDataType(QStringLiteral("System.Int32"));
    makeScreen();
    EXPECT_EQ(screen->measuresValuesDictionary().uniqueValuesArray,
              (QStringList{QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("100")}));
}

// Reading stops at the first character that cannot continue a number. "1,234.5" ends at the comma
// and gives 1, and "  -3.5e2x" skips the blanks and gives -3.5 * 100 = -350. An exponent without
// digits is dropped, so "1e" is 1. The words "inf" and "nan" and digits outside ASCII count as no
// number and give 0.
TEST_F(BarChartDataTest, LeadingNumber_ReadsTheLeadingDecimalNumberOnly)
{
    const struct
    {
        const char *text;
        double expected;
    } cases[] = {
        {"1,234.5", 1},   {"12 kg", 12}, {"n/a", 0},       {"", 0},      {"  -3.5e2x", -350}, {"+4", 4},
        {".5", 0.5},      {"5.", 5},     {"1e", 1},        {"0x10", 0},  {"inf", 0},          {"nan", 0},
        {"\t7", 7},       {"-", 0},      {"1e-400", 0},    {"٣", 0},
    };
    // The texts go through fromUtf8() because one of them holds a digit that is not ASCII.
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(ZLBarChartViewController::leadingNumber(QString::fromUtf8(c.text)), c.expected) << c.text;
    // Overflow keeps its sign and becomes infinity. EXPECT_EQ is needed here: EXPECT_DOUBLE_EQ
    // allows a few representable steps of difference and would also accept the largest finite
    // double.
    EXPECT_EQ(ZLBarChartViewController::leadingNumber(QStringLiteral("1e400")), std::numeric_limits<double>::infinity());
    EXPECT_EQ(ZLBarChartViewController::leadingNumber(QStringLiteral("-1e400")), -std::numeric_limits<double>::infinity());
    EXPECT_DOUBLE_EQ(ZLBarChartViewController::leadingNumber(QString()), 0);
}

// Row 4 has no V cell at all, which must act like an unreadable one: it adds nothing, but its
// category D still takes a place on the axis.
TEST_F(BarChartDataTest, BadCellTexts_CountAsTheirLeadingNumberAndTheirCategoryStays)
{
    measure(QStringLiteral("M1"), QStringLiteral("Column"), 1, QStringLiteral("V"));
    row(1, {{"X", "A"}, {"O", "1"}, {"V", "1,234.5"}});
    row(2, {{"X", "B"}, {"O", "2"}, {"V", "12 kg"}});
    row(3, {{"X", "C"}, {"O", "3"}, {"V", "n/a"}});
    row(4, {{"X", "D"}, {"O", "4"}});
    makeScreen();
    const QHash<QString, double> sums = screen->measuresValuesDictionary().values.value(QStringLiteral("M1"));
    EXPECT_DOUBLE_EQ(sums.value(QStringLiteral("A")), 1);
    EXPECT_DOUBLE_EQ(sums.value(QStringLiteral("B")), 12);
    EXPECT_DOUBLE_EQ(sums.value(QStringLiteral("C")), 0);
    // value() returns 0 for a missing key as well, so contains() is what proves that D has an
    // entry of its own.
    EXPECT_TRUE(sums.contains(QStringLiteral("D")));
    EXPECT_EQ(screen->measuresValuesDictionary().uniqueValuesArray.size(), 4);
}

// Sums over many rows are doubles: a million and its cents stay exact.
TEST_F(BarChartDataTest, Sums_AboveAMillionKeepTheirCents)
{
    measure(QStringLiteral("M1"), QStringLiteral("Column"), 1, QStringLiteral("V"));
    row(1, {{"X", "A"}, {"O", "1"}, {"V", "1000000.01"}});
    row(2, {{"X", "A"}, {"O", "2"}, {"V", "2000000.02"}});
    makeScreen();
    // Near three million a float moves in steps of 0.25, so the 0.03 would be lost if the sum
    // passed through one. The tolerance of 1e-6 is far finer than a cent.
    EXPECT_NEAR(screen->measuresValuesDictionary().values.value(QStringLiteral("M1")).value(QStringLiteral("A")), 3000000.03, 1e-6);
    EXPECT_EQ(screen->valueTextForMeasure(*screen->allMeasuresArray().at(0)), QStringLiteral("3,000,000.03"));
}

// A missing X cell drops the whole row, value included, while a missing V cell keeps its category.
TEST_F(BarChartDataTest, RowWithoutACategoryCell_IsSkipped)
{
    measure(QStringLiteral("M1"), QStringLiteral("Column"), 1, QStringLiteral("V"));
    row(1, {{"X", "A"}, {"O", "1"}, {"V", "1"}});
    row(2, {{"O", "2"}, {"V", "50"}});
    row(3, {{"X", "B"}, {"O", "3"}, {"V", "2"}});
    makeScreen();
    EXPECT_EQ(screen->measuresValuesDictionary().uniqueValuesArray, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    // The top of the range is the largest sum plus a tenth, 2 * 1.1 = 2.2. Had the skipped row's
    // 50 counted, it would be 55.
    EXPECT_DOUBLE_EQ(screen->getYmaximum(), 1.1 * 2);
}

// The row still yields its category, hence a key count of 1, yet without a measure there is
// nothing to draw: the empty view appears and the strip has no items.
TEST_F(BarChartDataTest, NoMeasuresOrNoRows_GiveTheNoDataState)
{
    row(1, {{"X", "A"}, {"O", "1"}, {"V", "1"}});
    makeScreen();
    EXPECT_EQ(screen->measuresValuesDictionary().keyCount(), 1);
    EXPECT_TRUE(screen->emptyDataView());
    EXPECT_EQ(screen->numberOfItemsInSection(nullptr, 0), 0);
}

// Ordinals run against the expected order on purpose: U is 0, L1 is 1, C1 is 2 and C2 is 3.
// Sorting by ordinal alone gives U, L1, C1, C2; grouping by type first gives C1, C2, L1 and leaves
// the unknown type last.
TEST_F(BarChartDataTest, SeriesOrder_ColumnsBeforeLinesThenByOrdinalWhateverTheOrdinalOrder)
{
    measure(QStringLiteral("L1"), QStringLiteral("Line"), 1, QStringLiteral("V"));
    measure(QStringLiteral("C2"), QStringLiteral("Column"), 3, QStringLiteral("V"));
    measure(QStringLiteral("C1"), QStringLiteral("Column"), 2, QStringLiteral("V"));
    measure(QStringLiteral("U"), QStringLiteral("Pie"), 0, QStringLiteral("V"));
    categoryRows({QStringLiteral("A"), QStringLiteral("B")}, {1, 2});
    makeScreen();
    QStringList ids;
    for (const auto &m : screen->allMeasuresArray())
        ids << m->measureID();
    EXPECT_EQ(ids, (QStringList{"C1", "C2", "L1", "U"}));
    QStringList byOrdinal;
    for (const auto &m : screen->allMeasuresArrayByOrdinal())
        byOrdinal << m->measureID();
    EXPECT_EQ(byOrdinal, (QStringList{"U", "L1", "C1", "C2"}));
    // The unknown type draws nothing; its tag still counts in the series' tags.
    const QList<ChartSeries> &series = screen->chart()->allSeries();
    // An assertion rather than an expectation, because the at() calls below need three series to
    // exist.
    ASSERT_EQ(series.size(), 3);
    EXPECT_EQ(series.at(0).kind, ChartSeries::Kind::Column);
    EXPECT_EQ(series.at(0).tag, 0);
    EXPECT_EQ(series.at(1).tag, 1);
    EXPECT_EQ(series.at(2).kind, ChartSeries::Kind::Line);
    EXPECT_EQ(series.at(2).tag, 2);
    // The margin lets a tap near a line's small dot still count as a hit on it.
    EXPECT_EQ(series.at(2).hitMargin, 30);
    EXPECT_EQ(series.at(2).pointSize, QSizeF(10, 10));
    EXPECT_EQ(series.at(0).selectionMode, ChartSeries::SelectionPoint);
    // The strip still lists every measure.
    EXPECT_EQ(screen->numberOfItemsInSection(nullptr, 0), 4);
}

// Filtering builds the chart without loading the view, so the chart has no parent widget at first.
// Loading the view must take over that same content, with its two series, and place it in the
// graph container.
TEST_F(BarChartDataTest, FilterBeforeTheViewLoads_BuildsTheSeriesAndTheViewTakesTheChartLater)
{
    measure(QStringLiteral("M1"), QStringLiteral("Column"), 1, QStringLiteral("V"));
    measure(QStringLiteral("M2"), QStringLiteral("Line"), 2, QStringLiteral("V"));
    categoryRows({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, {1, 2, 3});
    makeScreen();
    EXPECT_FALSE(screen->isViewLoaded());
    ASSERT_TRUE(screen->hasChart());
    EXPECT_EQ(screen->chart()->allSeries().size(), 2);
    EXPECT_EQ(screen->chart()->parentWidget(), nullptr);
    // Asking for the view is what loads it; the parent checks below depend on this call.
    screen->view();
    EXPECT_EQ(screen->chart()->parentWidget(), screen->graphContainerView());
    EXPECT_EQ(screen->chart()->allSeries().size(), 2);
    EXPECT_EQ(screen->measuresBarCollectionHeader()->parentWidget(), screen->headerContainerView());
}

// The counterpart of the test above: with a measure but no rows, the screen needs a view to show
// the empty state in, so the build itself loads one.
TEST_F(BarChartDataTest, NoDataBeforeTheViewLoads_LoadsTheViewForTheNoDataState)
{
    measure(QStringLiteral("M1"), QStringLiteral("Column"), 1, QStringLiteral("V"));
    makeScreen();
    EXPECT_TRUE(screen->isViewLoaded());
    EXPECT_TRUE(screen->emptyDataView());
}

// ---- The value range ----

struct RangeCase
{
    // Becomes the test's name in the suite, so it must be unique and hold just letters, digits and
    // underscores.
    const char *name;
    QList<double> first;
    // Values of the second measure, row by row; a list shorter than the first is filled up with 0.
    QList<double> second;
    // The server's bounds. Left empty, the bound is not set on the chart and that end comes from
    // the data.
    std::optional<double> yMin;
    std::optional<double> yMax;
    double minimum;
    double maximum;
    // The distance between ticks; 0 is expected when the axis has no extent.
    double interval;
};

// Test lines name a case by its name.
void PrintTo(const RangeCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class BarChartRangeTest : public ChartTest, public ::testing::WithParamInterface<RangeCase>
{
};

// Both measures feed one range: M1 draws the first list as columns and M2 the second as a line.
TEST_P(BarChartRangeTest, RangeAndInterval)
{
    const RangeCase &c = GetParam();
    measure(QStringLiteral("M1"), QStringLiteral("Column"), 1, QStringLiteral("V"));
    measure(QStringLiteral("M2"), QStringLiteral("Line"), 2, QStringLiteral("W"));
    // Infinity is written as "1e400", a number that overflows when read. QString::number() would
    // write "inf", which reads as 0 and would leave the overflow untested.
    for (int i = 0; i < c.first.size(); ++i)
        row(i + 1, {{"X", QStringLiteral("C%1").arg(i)}, {"O", QString::number(i)},
                    {"V", std::isinf(c.first.at(i)) ? QStringLiteral("1e400") : QString::number(c.first.at(i))},
                    {"W", QString::number(c.second.value(i))}});
    if (c.yMin)
        chart->setYAxisMin(*c.yMin);
    if (c.yMax)
        chart->setYAxisMax(*c.yMax);
    makeScreen();
    // An end taken from the data lies a tenth beyond it: -20 and 40 give -22 and 44. A server
    // bound is used as it stands, so 10 and 50 stay 10 and 50.
    EXPECT_NEAR(screen->getYminimum(), c.minimum, 1e-9);
    EXPECT_NEAR(screen->getYmaximum(), c.maximum, 1e-9);
    // The interval is a quarter of the span before the tenth is added: from -20 to 40 it is 60 / 4
    // = 15, not 66 / 4 = 16.5. The cases that depart from this carry their own sum in the table.
    EXPECT_NEAR(screen->getInterval(), c.interval, 1e-9);
    // Whatever it is given, the axis never draws more ticks than it can hold.
    EXPECT_LE(screen->chart()->valueAxisTicks().size(), ZLVXCahrt::MaximumTicks + 1);
    // Holds for an interval of 0 too, as with all zeros or equal bounds: the axis still has at
    // least two ticks.
    EXPECT_GE(screen->chart()->valueAxisTicks().size(), 2);
    // A hang here was the fault: the first paint comes back, with the ticks counted above.
    screen->view()->resize(375, 600);
    // grab() paints straight away, so the tick count that follows is taken after a real layout at
    // phone size.
    const QPixmap painted = screen->chart()->grab();
    EXPECT_FALSE(painted.isNull());
    EXPECT_LE(screen->chart()->valueAxisTicks().size(), ZLVXCahrt::MaximumTicks + 1);
}

// The lambda names each test after its case, so a failure shows the case rather than an index. The
// expected numbers come from the rules checked above; for the infinite value, 30 alone gives 30 *
// 1.1 = 33 and 30 / 4 = 7.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, BarChartRangeTest,
    ::testing::Values(RangeCase{"PositiveUpTo80", {10, 80, 40}, {0, 0, 0}, {}, {}, 0, 88, 20},
                      RangeCase{"FromMinus20To40", {-20, 40}, {5, 10}, {}, {}, -22, 44, 15},
                      RangeCase{"ServerBounds10To50", {100, 200}, {0, 0}, 10.0, 50.0, 10, 50, 10},
                      // Inverted server bounds are taken the right way round.
                      RangeCase{"InvertedServerBounds", {100, 200}, {0, 0}, 50.0, 10.0, 10, 50, 10},
                      // A minimum just below the data's top: a sliver of an interval over the
                      // whole axis; a quarter of the axis instead.
                      RangeCase{"MinimumJustBelowTheTop", {100, 20}, {0, 0}, 99.99, {}, 99.99, 110, (110 - 99.99) / 4},
                      // A minimum above the data: the two ends swap, four ticks between them.
                      RangeCase{"MinimumAboveTheData", {10, 80}, {0, 0}, 500.0, {}, 88, 500, (500 - 80) / 4.0},
                      RangeCase{"AllZero", {0, 0}, {0, 0}, {}, {}, 0, 0, 0},
                      RangeCase{"EqualServerBounds", {1, 2}, {0, 0}, 5.0, 5.0, 5, 5, 0},
                      // An overflowing text counts for nothing in the range.
                      RangeCase{"InfiniteValue", {std::numeric_limits<double>::infinity(), 30}, {0, 0}, {}, {}, 0, 33, 7.5}),
    [](const ::testing::TestParamInfo<RangeCase> &info) { return std::string(info.param.name); });

// The range follows the shown measures, not all of them: with both it is 100 * 1.1 = 110, and with
// M1 alone 10 * 1.1 = 11.
TEST_F(BarChartDataTest, HidingTheMeasureWithTheLargestValue_NarrowsTheRange)
{
    measure(QStringLiteral("M1"), QStringLiteral("Column"), 1, QStringLiteral("V"));
    measure(QStringLiteral("M2"), QStringLiteral("Column"), 2, QStringLiteral("W"));
    row(1, {{"X", "A"}, {"O", "1"}, {"V", "10"}, {"W", "100"}});
    makeScreen();
    EXPECT_DOUBLE_EQ(screen->getYmaximum(), 110);
    // Changing the set of shown measures rebuilds nothing by itself; loadAllMeasures() then works
    // out the series and the range again.
    screen->selectedMeasuresIds().remove(QStringLiteral("M2"));
    screen->loadAllMeasures();
    EXPECT_DOUBLE_EQ(screen->getYmaximum(), 11);
    // The chart's own axis must follow as well, not just the number the screen reports.
    EXPECT_DOUBLE_EQ(screen->chart()->valueAxisMaximum(), 11);
}

TEST_F(BarChartDataTest, OneCategoryThreeColumns_EachColumnAtLeastAThirdOfTheView)
{
    for (int i = 0; i < 3; ++i)
        measure(QStringLiteral("M%1").arg(i), QStringLiteral("Column"), i, QStringLiteral("V"));
    row(1, {{"X", "Only"}, {"O", "1"}, {"V", "5"}});
    // The screen is made by hand here because the view needs its width of 300 before filter()
    // builds the series from it.
    screen = ZLBarChartViewController::initWithModelObject(chart);
    screen->view()->resize(300, 500);
    screen->filter();
    // The minimum width is the view's width shared among the columns: 300 / 3 = 100.
    for (const ChartSeries &series : screen->chart()->allSeries())
        EXPECT_DOUBLE_EQ(series.minimumColumnWidth, 100);
    // A single category leaves nothing to zoom into.
    EXPECT_FALSE(screen->chart()->xAxis().zoomEnabled);
    EXPECT_FALSE(screen->chart()->xAxis().minorTicksShown);
}

// ---- Labels ----

TEST_F(BarChartDataTest, ShortString_FirstThreeWordsOneALineWithDotsAfterMore)
{
    // Blanks, tabs, no-break and em spaces separate words. Two blanks in a row enclose an empty
    // word, so "A  B" makes three lines with the middle one empty. "A\nB C" is two words, though
    // it reads as three lines. Dots appear from the fourth word on, and markup passes through as
    // plain text.
    const struct
    {
        QString text;
        QString label;
    } cases[] = {
        {QStringLiteral("North East Region West"), QStringLiteral("North\nEast\nRegion...")},
        {QStringLiteral("Q1 2016"), QStringLiteral("Q1\n2016")},
        {QStringLiteral("A  B"), QStringLiteral("A\n\nB")},
        {QStringLiteral("A\tB"), QStringLiteral("A\nB")},
        // A line break is no separator.
        {QStringLiteral("A\nB C"), QStringLiteral("A\nB\nC")},
        {QStringLiteral("One"), QStringLiteral("One")},
        {QStringLiteral(""), QStringLiteral("")},
        {QStringLiteral("A\u00a0B\u2003C D"), QStringLiteral("A\nB\nC...")},
        {QStringLiteral("<b>bold</b>"), QStringLiteral("<b>bold</b>")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ZLBarChartViewController::shortString(c.text), c.label) << qPrintable(c.text);
}

// On the value axis the number is what gets formatted; on the category axis the last argument
// picks the category.
TEST_F(BarChartDataTest, AxisLabels_ThousandsAndMillionsAndEveryCategoryItsOwnEntry)
{
    measure(QStringLiteral("M1"), QStringLiteral("Column"), 1, QStringLiteral("V"));
    categoryRows({QStringLiteral("North East Region A"), QStringLiteral("North East Region B"), QStringLiteral("<b>x</b>")}, {1, 2, 3});
    makeScreen();
    ZLVXCahrt *c = screen->chart();
    using Axis = ZLVXCahrtDelegate::Axis;
    EXPECT_EQ(screen->chartTextForAxisLabel(c, Axis::Y, 1500, 0), QStringLiteral("1.5 K"));
    EXPECT_EQ(screen->chartTextForAxisLabel(c, Axis::Y, 2000000, 0), QStringLiteral("2 M"));
    // Below a thousand the fraction is cut off, not rounded: 999.9 reads 999.
    EXPECT_EQ(screen->chartTextForAxisLabel(c, Axis::Y, 999.9, 0), QStringLiteral("999"));
    // Negative values are not shortened, however large: -5000 keeps its digits.
    EXPECT_EQ(screen->chartTextForAxisLabel(c, Axis::Y, -5000, 0), QStringLiteral("-5000"));
    // Three categories have the indexes 0 to 2, so 3 and -1 fall just outside and must give an
    // empty text.
    EXPECT_EQ(screen->chartTextForAxisLabel(c, Axis::X, 0, 3), QStringLiteral(""));
    EXPECT_EQ(screen->chartTextForAxisLabel(c, Axis::X, 0, -1), QStringLiteral(""));
    // Two categories that read the same keep two entries, each over its own column.
    EXPECT_EQ(c->categoryCount(), 3);
    const QList<ChartSeries> &series = c->allSeries();
    ASSERT_EQ(series.size(), 1);
    EXPECT_EQ(series.at(0).points.at(0).x, QStringLiteral("North\nEast\nRegion..."));
    // Both names share their first three words and so get the same label. The points must still be
    // told apart by index, which the value 2 of the second one shows.
    EXPECT_EQ(series.at(0).points.at(1).x, series.at(0).points.at(0).x);
    EXPECT_DOUBLE_EQ(series.at(0).points.at(1).y, 2);
    // A wide chart at zoom 1 has all three categories in its window, so each can have its label.
    c->resize(768, 400);
    c->setZoom(1);
    const auto labels = c->visibleCategoryLabels();
    ASSERT_EQ(labels.size(), 3);
    EXPECT_EQ(labels.at(0).first, 0);
    EXPECT_EQ(labels.at(1).first, 1);
    EXPECT_EQ(labels.at(2).second, QStringLiteral("<b>x</b>"));
}

TEST_F(BarChartDataTest, ZoomedIn_OnlyCategoriesCentredInTheWindowAreLabelled)
{
    measure(QStringLiteral("M1"), QStringLiteral("Column"), 1, QStringLiteral("V"));
    QStringList months;
    QList<double> values;
    for (int i = 1; i <= 12; ++i) {
        months << QStringLiteral("M%1").arg(i);
        values << i;
    }
    categoryRows(months, values);
    // With more than nine rows the order matters: sorted as text, "10" would come before "2".
    numericOrder();
    makeScreen();
    ZLVXCahrt *c = screen->chart();
    c->resize(768, 400);
    // Six of twelve in view: the seventh column only starts at the edge, and its label would
    // stand over the sixth's.
    c->setZoom(2);
    QList<int> labelled;
    for (const auto &[index, text] : c->visibleCategoryLabels())
        labelled << index;
    // Twelve categories at zoom 2 leave six in the window, which are the indexes 0 to 5.
    EXPECT_EQ(labelled, (QList<int>{0, 1, 2, 3, 4, 5}));
}

// An empty category text is a category like any other, unlike a missing cell, which drops its row.
// The long, multi-line and markup names must also survive layout and painting.
TEST_F(BarChartDataTest, BadInput_LongEmptyAndMarkupCategoriesInvalidColoursAndManyCategories)
{
    measure(QStringLiteral("M1"), QStringLiteral("Column"), 1, QStringLiteral("V"), QStringLiteral("not a colour"));
    measure(QStringLiteral("M2"), QStringLiteral("Line"), 2, QStringLiteral("V"), QString());
    const QString big(10 * 1024, QLatin1Char('w'));
    categoryRows({QString(QStringLiteral("")), big, QStringLiteral("a\nb"), QStringLiteral("<b>")}, {1, 2, 3, 4});
    makeScreen();
    screen->view()->resize(375, 600);
    EXPECT_EQ(screen->measuresValuesDictionary().uniqueValuesArray.size(), 4);
    EXPECT_FALSE(screen->chart()->grab().isNull());
    // The first measure's colour text cannot be read as a colour, yet its columns must still get a
    // fill that can be painted.
    const ChartPaletteItem palette = screen->chartPaletteItemForSeries(screen->chart(), screen->chart()->allSeries().at(0), 0);
    EXPECT_TRUE(palette.fillColor().isValid());
}

// Checks that the work stays bounded by the window and the pixels: few labels are laid out however
// many categories the chart holds.
TEST_F(BarChartDataTest, TenThousandCategories_BuildAndPaintOnlyTheWindow)
{
    measure(QStringLiteral("M1"), QStringLiteral("Column"), 1, QStringLiteral("V"));
    measure(QStringLiteral("M2"), QStringLiteral("Line"), 2, QStringLiteral("V"));
    QStringList categories;
    QList<double> values;
    for (int i = 0; i < 10000; ++i) {
        categories << QStringLiteral("Week %1").arg(i);
        values << i % 97;
    }
    categoryRows(categories, values);
    numericOrder();
    makeScreen();
    screen->view()->resize(375, 600);
    EXPECT_EQ(screen->chart()->categoryCount(), 10000);
    // The zoom depends on the width class the screen finds itself in, so the test asks for it
    // instead of assuming one.
    const bool regular = screen->traitCollection().horizontalSizeClass == kit::SizeClass::Regular;
    // Seven categories are wanted in a regular width and four in a compact one, rounded up: 10000
    // / 7 = 1428.6 gives 1429, and 10000 / 4 gives 2500.
    EXPECT_DOUBLE_EQ(screen->chart()->zoom(), regular ? 1429 : 2500);
    screen->chart()->resize(375, 400);
    // Setting the zoom explicitly makes the rest independent of the width class: 10000 / 2500
    // leaves four categories in the window.
    screen->chart()->setZoom(2500);
    EXPECT_LE(screen->chart()->visibleCategoryLabels().size(), 8);
    EXPECT_FALSE(screen->chart()->grab().isNull());
    // Zoomed out, every pixel column shows its categories' highest and lowest.
    screen->chart()->setZoom(1);
    // At zoom 1 all ten thousand are in the window, and the labels must be thinned out to what the
    // width can hold.
    EXPECT_LE(screen->chart()->visibleCategoryLabels().size(), 12);
    EXPECT_TRUE(tests::saveGrab(screen->chart()->grab().toImage(), QStringLiteral("bar-chart-ten-thousand-zoomed-out")));
}

} // namespace
