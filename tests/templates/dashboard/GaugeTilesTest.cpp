/*
 * Checks how a gauge column's records become numbers, a caption and a drawing on the ring, needle
 * and solid dashboard tiles. GaugeTest holds one column and one gauge, and its helpers attach the
 * bounds, target, actual value and ranges. The first half asks a bare tile base for the resolved
 * values and runs tables through the number and caption conversions. The second half hands cell
 * models to finished tiles and reads their views and labels back. After a count starts,
 * settleGauge() turns the event loop so that it can end.
 */
#include "tests/templates/dashboard/DashboardTestSupport.h"

#include "tests/templates/charts/gauges/GaugesTestSupport.h"

#include "templates/dashboard/tiles/DashboardCircleGaugeCollectionViewCell.h"
#include "templates/dashboard/tiles/DashboardRadialGaugeCollectionViewCell.h"
#include "templates/dashboard/tiles/DashboardSolidGaugeCollectionViewCell.h"

#include "templates/charts/gauges/ZLCircleGaugeView.h"
#include "templates/charts/gauges/ZLRadialGaugeView.h"

#include "Model/CoreData/ZLGaugeRange.h"
#include "Model/CoreData/ZLGaugeValue.h"
#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "tests/support/TestEnvironment.h"
#include "templates/charts/gauges/UIColor.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

using namespace dashboardtest;

namespace {

// Runs the event loop a few times without waiting. With the clock in Instant mode a count ends on
// the next turn, and the further passes take up events that the earlier ones posted.
void settleGauge()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Keeps a null pointer apart from an empty string: null becomes nullopt, so value() leaves the
// text unset, while "" is stored as a real, empty text. The two resolve differently when the value
// comes from the row.
std::optional<QString> text(const char *t)
{
    return t ? std::optional<QString>(QString::fromUtf8(t)) : std::nullopt;
}

// A gauge column "G" whose actual value is the row's cell of data item column "A" and whose
// minimum, maximum and target are constants; a null text leaves that record out.
class GaugeTest : public DashboardTest
{
protected:
    Ref<ZLGridColumn> column;
    Ref<ZLGauge> gauge;

    void SetUp() override
    {
        DashboardTest::SetUp();
        // The second argument is the data item column the tile reads by default, so a value record
        // without text resolves to the row's cell "A". The last one is the caption the tiles show
        // as their title.
        column = gridColumn(QStringLiteral("G"), QStringLiteral("A"), QStringLiteral("Gauge"), 0, QStringLiteral("On time"));
        gauge = gaugeOf(column, QStringLiteral("Full"));
    }
    void TearDown() override
    {
        // Both references are dropped before the base class takes down the data they point into.
        gauge = nullptr;
        column = nullptr;
        DashboardTest::TearDown();
    }

    // With fromRow set the text names a data item column; without it the text is itself the
    // number. For example value("80") is the constant 80, while value("M", true) reads the row's
    // cell "M".
    Ref<ZLGaugeValue> value(const std::optional<QString> &t, bool fromRow = false)
    {
        Ref<ZLGaugeValue> v = main()->insert<ZLGaugeValue>();
        if (t)
            v->setValue(*t);
        v->setIsFromDataItem(fromRow);
        return v;
    }
    // A null argument skips the setter, so the gauge has no such record at all. That differs from
    // a record without text, and it also means a second call with null does not clear a bound set
    // earlier.
    void constants(const char *minimum, const char *maximum, const char *target = nullptr)
    {
        if (minimum)
            gauge->setMinimumValue(value(text(minimum)));
        if (maximum)
            gauge->setMaximunValue(value(text(maximum)));
        if (target)
            gauge->setTargetValue(value(text(target)));
    }
    void actualFromRow(const std::optional<QString> &columnID = QStringLiteral("A"))
    {
        gauge->setActualValue(value(columnID, true));
    }
    // Both ends are constants here. An invalid colour leaves the colour unset, which is how the
    // tests make a range without one.
    Ref<ZLGaugeRange> range(const char *start, const char *end, const QColor &color)
    {
        Ref<ZLGaugeRange> r = main()->insert<ZLGaugeRange>();
        r->setStartValue(value(text(start)));
        r->setEndValue(value(text(end)));
        if (color.isValid())
            r->setColor(color);
        // The link is set from the range's side; the tiles later find the range through the gauge.
        r->setGauge(gauge);
        return r;
    }
    // A tile base showing the row, for the value operations.
    std::unique_ptr<DashboardBaseCollectionViewCell> baseFor(const Ref<ZLDIRow> &r)
    {
        auto base = std::make_unique<DashboardBaseCollectionViewCell>();
        base->setCellModel(modelFor(column, r));
        return base;
    }
};

// One gauge set-up with the values it must resolve to. The texts in the first fields are the
// input, the rest is what allValuesForGauge() and propertiesForGauge() must give back.
struct ValuesCase
{
    const char *name;
    const char *cell; // the actual value's cell text; null: no cell
    const char *minimum;
    const char *maximum;
    const char *target;
    bool percent;
    // The bounds expected after widening, so max may differ from the maximum text above; none
    // means the value stays missing.
    std::optional<float> actual, min, max, targetValue;
    // Fraction of the scale as the records gave it, before widening: 150 on 0 to 100 is 1.5. It is
    // 0 when that scale has no length or lacks an end.
    float relative;
    // Fraction of the widened scale, which is what the view draws: the same 150 on 0 to 150 is
    // 1.0.
    double gaugeValue;
    const char *caption;
    // True when actual, minimum and maximum all resolve. The test dereferences those three
    // optionals only in that case.
    bool complete;
};

// Test lines name a case by its name.
void PrintTo(const ValuesCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// GaugeTest already is a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class GaugeValuesTable : public GaugeTest, public ::testing::WithParamInterface<ValuesCase>
{
};

// Typed as an optional float so that it fits both the table fields and comparisons with the
// resolved values.
constexpr std::optional<float> none = std::nullopt;

} // namespace

TEST_P(GaugeValuesTable, ResolvesWidensAndCaptions)
{
    const ValuesCase &c = GetParam();
    constants(c.minimum, c.maximum, c.target);
    actualFromRow();
    gauge->setDisplaysAsPercent(c.percent);
    // A null cell text still gives a row, but one holding just column "B", so the lookup of "A"
    // finds no cell. This tests a missing cell and not a missing row.
    Ref<ZLDIRow> r = c.cell ? row(1, {{"A", c.cell}}) : row(1, {{"B", "1"}});
    auto base = baseFor(r);
    const auto values = base->allValuesForGauge(gauge.get(), column.get());
    EXPECT_EQ(values.actualValue, c.actual);
    EXPECT_EQ(values.minimumValue, c.min);
    EXPECT_EQ(values.maximumValue, c.max);
    EXPECT_EQ(values.targetValue, c.targetValue);
    // The relative value is present in all the cases, also where the actual value is missing; it
    // is then 0 and not nullopt.
    ASSERT_TRUE(values.percentageRelativeValue.has_value());
    EXPECT_FLOAT_EQ(*values.percentageRelativeValue, c.relative);

    const auto p = base->propertiesForGauge(gauge.get(), column.get());
    ASSERT_TRUE(p.textValue.has_value());
    EXPECT_EQ(*p.textValue, QString::fromUtf8(c.caption));
    EXPECT_DOUBLE_EQ(p.gaugeValue, c.gaugeValue);
    // An incomplete gauge falls back to a fixed result with zeros and the caption "0". Its target
    // is 0 too, even in the case where the record says 80.
    if (c.complete) {
        EXPECT_EQ(p.forcePercentage, c.percent);
        EXPECT_DOUBLE_EQ(p.actualValue, double(*c.actual));
        EXPECT_DOUBLE_EQ(p.maxValue, double(*c.max));
        EXPECT_DOUBLE_EQ(p.minValue, double(*c.min));
        EXPECT_EQ(p.targetValue, c.targetValue);
    } else {
        // The fixed result, whatever the percent flag says.
        EXPECT_FALSE(p.forcePercentage);
        EXPECT_EQ(p.actualValue, 0.0);
        EXPECT_EQ(p.maxValue, 0.0);
        EXPECT_EQ(p.minValue, 0.0);
        EXPECT_EQ(p.targetValue, std::optional<float>(0.0f));
    }
}

// Widening follows the ordering of optionals, where a missing value is below any number. A missing
// maximum is therefore raised to the actual value, and a missing actual value pulls the minimum
// down to missing. With actual 50, minimum 60 and no maximum, the maximum becomes 50 while the
// minimum stays 60, and the fill is 0. The target widens as well: minus 10 under 0 to 100 puts 50
// at 60/110. A percent caption is the relative value times 100, so equal ends of 100 with an
// actual 150 read "0.0" although the fill is 1.0.
INSTANTIATE_TEST_SUITE_P(
    Cases, GaugeValuesTable,
    ::testing::Values(
        ValuesCase{"InScale", "42.5", "0", "100", nullptr, false, 42.5f, 0.0f, 100.0f, none, 0.425f, double(42.5f / 100.0f), "42.5", true},
        ValuesCase{"AboveWidensMaximum", "150", "0", "100", nullptr, false, 150.0f, 0.0f, 150.0f, none, 1.5f, 1.0, "150.0", true},
        ValuesCase{"AbovePercentOverTheFirstScale", "150", "0", "100", nullptr, true, 150.0f, 0.0f, 150.0f, none, 1.5f, 1.0, "150.0", true},
        ValuesCase{"BelowWidensMinimum", "-20", "0", "100", nullptr, false, -20.0f, -20.0f, 100.0f, none, -0.2f, 0.0, "-20.0", true},
        ValuesCase{"BelowPercent", "-20", "0", "100", nullptr, true, -20.0f, -20.0f, 100.0f, none, -0.2f, 0.0, "-20.0", true},
        ValuesCase{"TargetAboveWidensMaximum", "50", "0", "100", "120", false, 50.0f, 0.0f, 120.0f, 120.0f, 0.5f,
                   double(50.0f / 120.0f), "50.0", true},
        ValuesCase{"TargetAbovePercent", "50", "0", "100", "120", true, 50.0f, 0.0f, 120.0f, 120.0f, 0.5f, double(50.0f / 120.0f),
                   "50.0", true},
        ValuesCase{"TargetBelowWidensMinimum", "50", "0", "100", "-10", false, 50.0f, -10.0f, 100.0f, -10.0f, 0.5f,
                   double(60.0f / 110.0f), "50.0", true},
        ValuesCase{"TargetInsideChangesNothing", "50", "0", "100", "80", false, 50.0f, 0.0f, 100.0f, 80.0f, 0.5f, 0.5, "50.0", true},
        ValuesCase{"EqualEnds", "100", "100", "100", nullptr, false, 100.0f, 100.0f, 100.0f, none, 0.0f, 0.0, "100.0", true},
        ValuesCase{"EqualEndsAboveWidens", "150", "100", "100", nullptr, true, 150.0f, 100.0f, 150.0f, none, 0.0f, 1.0, "0.0", true},
        ValuesCase{"MaximumAbsentBecomesActual", "50", "0", nullptr, nullptr, false, 50.0f, 0.0f, 50.0f, none, 0.0f, 1.0, "50.0", true},
        ValuesCase{"MaximumNotANumber", "50", "0", "lots", nullptr, false, 50.0f, 0.0f, 50.0f, none, 0.0f, 1.0, "50.0", true},
        ValuesCase{"MaximumAbsentMinimumAbove", "50", "60", nullptr, nullptr, false, 50.0f, 60.0f, 50.0f, none, 0.0f, 0.0, "50.0", true},
        ValuesCase{"MinimumAbsentIsIncomplete", "50", nullptr, "100", nullptr, false, 50.0f, none, 100.0f, none, 0.0f, 0.0, "0", false},
        ValuesCase{"ActualWithAComma", "12,5", "0", "100", nullptr, false, none, none, 100.0f, none, 0.0f, 0.0, "0", false},
        ValuesCase{"ActualWithAPercentSign", "5 %", "0", "100", nullptr, true, none, none, 100.0f, none, 0.0f, 0.0, "0", false},
        ValuesCase{"ActualCellAbsent", nullptr, "0", "100", "80", true, none, none, 100.0f, 80.0f, 0.0f, 0.0, "0", false},
        ValuesCase{"LargeActual", "1234567", "0", "2000000", nullptr, false, 1234567.0f, 0.0f, 2000000.0f, none,
                   1234567.0f / 2000000.0f, double(1234567.0f / 2000000.0f), "1.23457e+06", true}),
    [](const auto &info) { return std::string(info.param.name); });

// Covers a null gauge and a gauge that has no value records yet. Both must resolve without a crash
// to missing values, with the relative value at 0.
TEST_F(GaugeTest, NoGaugeOrNoRecordsLeaveEveryValueMissing)
{
    auto base = baseFor(row(1, {{"A", "5"}}));
    const auto values = base->allValuesForGauge(nullptr, column.get());
    EXPECT_FALSE(values.actualValue || values.minimumValue || values.maximumValue || values.targetValue);
    EXPECT_EQ(values.percentageRelativeValue, std::optional<float>(0.0f));
    const auto empty = base->allValuesForGauge(gauge.get(), column.get());
    EXPECT_FALSE(empty.actualValue || empty.minimumValue || empty.maximumValue || empty.targetValue);
    EXPECT_EQ(base->propertiesForGauge(nullptr, column.get()).textValue, std::optional<QString>(QStringLiteral("0")));
}

// Three ways to name the source column: empty text matches no column, no text falls back to the
// tile column's own "A" with 40, and "M" reads another cell of the same row with 80.
TEST_F(GaugeTest, FromTheRowWithEmptyTextMatchesNoColumn_WithoutTextTakesTheTileColumnsOwn)
{
    constants("0", "100");
    Ref<ZLDIRow> r = row(1, {{"A", "40"}, {"M", "80"}});
    auto base = baseFor(r);
    gauge->setActualValue(value(QStringLiteral(""), true));
    EXPECT_EQ(base->allValuesForGauge(gauge.get(), column.get()).actualValue, none);
    gauge->setActualValue(value(std::nullopt, true));
    EXPECT_EQ(base->allValuesForGauge(gauge.get(), column.get()).actualValue, std::optional<float>(40.0f));
    // A bound of the row by its own column.
    gauge->setMaximunValue(value(QStringLiteral("M"), true));
    EXPECT_EQ(base->allValuesForGauge(gauge.get(), column.get()).maximumValue, std::optional<float>(80.0f));
    // A column matching nothing, and a constant flagged as not from the row.
    gauge->setMaximunValue(value(QStringLiteral("Z"), true));
    EXPECT_EQ(base->allValuesForGauge(gauge.get(), column.get()).maximumValue, std::optional<float>(40.0f)); // widened
    // The same text "M" without the row flag is parsed as a number. That fails, so the maximum is
    // missing and the actual 40 takes its place.
    gauge->setMaximunValue(value(QStringLiteral("M"), false));
    EXPECT_EQ(base->allValuesForGauge(gauge.get(), column.get()).maximumValue, std::optional<float>(40.0f));
}

// Takes away one link of the lookup at a time, from the row up to the grid. A value from the row
// goes missing with any of them, while constants depend on none.
TEST_F(GaugeTest, FromTheRowNeedsAGridADataItemAModelAndARow)
{
    constants("0", "100");
    actualFromRow();
    Ref<ZLDIRow> r = row(1, {{"A", "40"}});
    auto base = baseFor(r);
    EXPECT_EQ(base->allValuesForGauge(gauge.get(), column.get()).actualValue, std::optional<float>(40.0f));
    // No row in the model.
    CellViewModelRef model = modelFor(column, nullptr);
    // This model still has its column but no row, which is a different path from the null model
    // that follows.
    base->setCellModel(model);
    EXPECT_EQ(base->allValuesForGauge(gauge.get(), column.get()).actualValue, none);
    base->setCellModel(nullptr);
    EXPECT_EQ(base->allValuesForGauge(gauge.get(), column.get()).actualValue, none);
    // The full model is put back first, so that the missing data item alone explains the next
    // result.
    base->setCellModel(modelFor(column, r));
    // No data item on the grid, then no grid: the constants still read.
    grid->setDataItem(nullptr);
    auto values = base->allValuesForGauge(gauge.get(), column.get());
    EXPECT_EQ(values.actualValue, none);
    EXPECT_EQ(values.maximumValue, std::optional<float>(100.0f));
    // Restores the data item before the grid is cut off, again leaving one cause for the missing
    // value.
    grid->setDataItem(item);
    column->setGrid(nullptr);
    values = base->allValuesForGauge(gauge.get(), column.get());
    EXPECT_EQ(values.actualValue, none);
    EXPECT_EQ(values.minimumValue, none); // below the missing actual value's ordering
    EXPECT_EQ(values.maximumValue, std::optional<float>(100.0f));
}

// Two rows of one identifier (a server that repeats one): each tile reads its own row.
TEST_F(GaugeTest, RowsSharingAnIdentifierEachShowTheirOwnValue)
{
    constants("0", "100");
    actualFromRow();
    // Both rows carry identifier 7. A lookup by identifier could give 20 or 90 to both tiles, so
    // the value has to come from the row object in the tile's model.
    Ref<ZLDIRow> first = row(7, {{"A", "20"}});
    Ref<ZLDIRow> second = row(7, {{"A", "90"}});
    auto a = baseFor(first);
    auto b = baseFor(second);
    EXPECT_EQ(a->allValuesForGauge(gauge.get(), column.get()).actualValue, std::optional<float>(20.0f));
    EXPECT_EQ(b->allValuesForGauge(gauge.get(), column.get()).actualValue, std::optional<float>(90.0f));
}

// The tile base may not cache resolved values: records change between the calls and no new model
// is set. The fill goes from 0.2 to 0.7 with the cell, then to (70 - 60) / (100 - 60) = 0.25 once
// the minimum is 60.
TEST_F(GaugeTest, EachCallReadsTheStoreAgain)
{
    constants("0", "100");
    actualFromRow();
    Ref<ZLDIRow> r = row(1, {{"A", "20"}});
    auto base = baseFor(r);
    EXPECT_DOUBLE_EQ(base->propertiesForGauge(gauge.get(), column.get()).gaugeValue, double(0.2f));
    r->DIcellForDIcolumnID(QStringLiteral("A"))->setValue(QStringLiteral("70"));
    EXPECT_DOUBLE_EQ(base->propertiesForGauge(gauge.get(), column.get()).gaugeValue, double(0.7f));
    gauge->minimumValue()->setValue(QStringLiteral("60"));
    EXPECT_DOUBLE_EQ(base->propertiesForGauge(gauge.get(), column.get()).gaugeValue, double(10.0f / 40.0f));
}

namespace {

// A text and the number it must read as; none means the text is rejected as a whole.
struct NumberCase
{
    const char *text;
    std::optional<float> number;
};

// Test lines name a case by its text.
void PrintTo(const NumberCase &value, std::ostream *os)
{
    *os << (value.text ? value.text : "");
}

// The conversions are static and need no store or tile, so a plain parameterised test is enough
// here and for the table of floats below.
class GaugeNumberText : public ::testing::TestWithParam<NumberCase>
{
};

struct FloatTextCase
{
    float value;
    const char *text;
};

// Test lines name a case by its text.
void PrintTo(const FloatTextCase &value, std::ostream *os)
{
    *os << (value.text ? value.text : "");
}

class GaugeFloatText : public ::testing::TestWithParam<FloatTextCase>
{
};

} // namespace

// No part of a text may be left over: "5 %", "12,5" and " 5" are missing, not 5 or 12. Exponents,
// a leading plus and hexadecimal are accepted, so "0x10" is 16. Numbers a float cannot hold are
// missing at both ends, "1e50" as too large and "1e-50" as too small.
TEST_P(GaugeNumberText, ReadsTheWholeTextOrNothing)
{
    EXPECT_EQ(DashboardBaseCollectionViewCell::gaugeNumber(QString::fromUtf8(GetParam().text)), GetParam().number)
        << GetParam().text;
}

// The infinite and NaN forms read as missing here, as every tile number does: a NaN scale end
// would leave the ring and needle nowhere.
INSTANTIATE_TEST_SUITE_P(
    Cases, GaugeNumberText,
    ::testing::Values(NumberCase{"1e3", 1000.0f}, NumberCase{"0x10", 16.0f}, NumberCase{"+5", 5.0f}, NumberCase{"-2.5", -2.5f},
                      NumberCase{".5", 0.5f}, NumberCase{"42.5", 42.5f}, NumberCase{" 5", none}, NumberCase{"5 ", none},
                      NumberCase{"", none}, NumberCase{"1e50", none}, NumberCase{"1e-50", none}, NumberCase{"5 %", none},
                      NumberCase{"12,5", none}, NumberCase{"1,000", none}, NumberCase{"+-5", none}, NumberCase{"--5", none},
                      NumberCase{"0x", none}, NumberCase{"inf", none}, NumberCase{"NaN", none}, NumberCase{"\xd9\xa3", none},
                      NumberCase{"5\xc2\xa0", none}, NumberCase{"abc", none}));

// Six significant digits are kept, and ".0" is added when the result has neither a point nor an
// exponent: 150 gives "150.0", but 0.00001 stays "1e-05". The rounding is visible in captions, as
// 1234567 turns into "1.23457e+06".
TEST_P(GaugeFloatText, SixDigitsAndAPointZeroOnWholeNumbers)
{
    EXPECT_EQ(DashboardBaseCollectionViewCell::textForFloat(GetParam().value), QString::fromUtf8(GetParam().text));
}

// The infinite and NaN rows pin that no ".0" is attached to a word. Such values come from a float
// handed in directly, since gaugeNumber() reads those texts as missing.
INSTANTIATE_TEST_SUITE_P(Cases, GaugeFloatText,
                         ::testing::Values(FloatTextCase{150.0f, "150.0"}, FloatTextCase{42.5f, "42.5"}, FloatTextCase{0.1f, "0.1"},
                                           FloatTextCase{1234567.0f, "1.23457e+06"}, FloatTextCase{0.00001f, "1e-05"},
                                           FloatTextCase{75.0f, "75.0"}, FloatTextCase{-20.0f, "-20.0"}, FloatTextCase{0.0f, "0.0"},
                                           FloatTextCase{std::numeric_limits<float>::infinity(), "inf"},
                                           FloatTextCase{std::numeric_limits<float>::quiet_NaN(), "nan"}));

// Reading a caption back cannot restore digits the caption dropped: 1234567 was written as
// "1.23457e+06" and returns as 1234570. A text that is no number and a missing caption both give
// 0.
TEST(GaugeCaptionText, ReadBackAsADoubleOrZero)
{
    EXPECT_EQ(DashboardBaseCollectionViewCell::captionNumber(QStringLiteral("1.23457e+06")), 1234570.0);
    EXPECT_EQ(DashboardBaseCollectionViewCell::captionNumber(QStringLiteral("42.5")), 42.5);
    EXPECT_EQ(DashboardBaseCollectionViewCell::captionNumber(QStringLiteral("lots")), 0.0);
    EXPECT_EQ(DashboardBaseCollectionViewCell::captionNumber(std::nullopt), 0.0);
}

// --- The ring tile ---

namespace {

// A ring tile over a scale of 0 to 100 with two touching ranges, red up to 50 and green from
// there. Tests choose values well inside a range, so the shared bound at 50 is not covered.
class CircleTile : public GaugeTest
{
protected:
    // Initialised with the fixture object, so the tile exists before SetUp() inserts the column
    // and gauge. It shows nothing until a test sets a model.
    std::unique_ptr<DashboardCircleGaugeCollectionViewCell> tile_ = tile<DashboardCircleGaugeCollectionViewCell>(kDashCircleGaugetCell);
    const QColor red = QColor(200, 30, 30);
    const QColor green = QColor(30, 160, 60);

    void SetUp() override
    {
        GaugeTest::SetUp();
        constants("0", "100");
        actualFromRow();
        range("0", "50", red);
        range("50", "100", green);
    }
};

} // namespace

// A new tile is allowed to animate, and after the count it must stand at the final state. The
// value 30 lies in the red range and fills 0.3 of the ring; the label drops the ".0" that
// textForFloat() adds.
TEST_F(CircleTile, NewTileFillsTheRingInTheColourOfItsRange)
{
    ASSERT_TRUE(tile_ && tile_->gaugeView() && tile_->subTitleLabel());
    EXPECT_TRUE(tile_->shouldAnimate());
    tile_->setCellModel(modelFor(column, row(1, {{"A", "30"}})));
    settleGauge();
    EXPECT_EQ(tile_->titleLabel()->text(), QStringLiteral("On time"));
    EXPECT_DOUBLE_EQ(tile_->gaugeView()->value(), double(0.3f));
    EXPECT_EQ(tile_->gaugeView()->foregroundCircleColor(), red);
    EXPECT_EQ(tile_->subTitleLabel()->text(), QStringLiteral("30"));
    // The two angles lie exactly 2 pi apart, so a fill of 1 closes the ring.
    EXPECT_DOUBLE_EQ(tile_->gaugeView()->startAngle(), 1.5 * M_PI);
    EXPECT_DOUBLE_EQ(tile_->gaugeView()->endAngle(), 3.5 * M_PI);
}

// With 120 on a scale to 100 the maximum widens to 120 and the fill is 120/120. The ranges end at
// 100, so none holds the value and the selected colour stands in.
TEST_F(CircleTile, AboveTheScaleTheRingIsFullInTheSelectedColour)
{
    tile_->setCellModel(modelFor(column, row(1, {{"A", "120"}})));
    settleGauge();
    EXPECT_DOUBLE_EQ(tile_->gaugeView()->value(), 1.0);
    EXPECT_EQ(tile_->gaugeView()->foregroundCircleColor(), SkinManager::defaultManager().colors().cellSelectedColor());
    EXPECT_EQ(tile_->subTitleLabel()->text(), QStringLiteral("120"));
}

// Here a range does hold 150 but has no colour, and the ring treats it like no range. The solid
// tile differs: it fills clear in the same situation.
TEST_F(CircleTile, ARangeWithoutColourTakesTheSelectedColour)
{
    range("100", "200", QColor());
    tile_->setCellModel(modelFor(column, row(1, {{"A", "150"}})));
    EXPECT_EQ(tile_->gaugeView()->foregroundCircleColor(), SkinManager::defaultManager().colors().cellSelectedColor());
}

// Reuse empties the tile and turns its animation off, so that scrolling does not replay the count.
// A tap through animateGauge() still counts again and must end at the same state.
TEST_F(CircleTile, RecycledShowsTheFinalFillAtOnce_TapRecounts)
{
    tile_->setCellModel(modelFor(column, row(1, {{"A", "30"}})));
    tile_->prepareForReuse();
    EXPECT_FALSE(tile_->shouldAnimate());
    EXPECT_EQ(tile_->gaugeView()->value(), 0.0);
    EXPECT_EQ(tile_->gaugeView()->foregroundCircleColor(), QColor(Qt::transparent));
    EXPECT_TRUE(tile_->subTitleLabel()->text().isEmpty());
    EXPECT_TRUE(tile_->titleLabel()->text().isEmpty());
    tile_->setCellModel(modelFor(column, row(2, {{"A", "80"}})));
    // No event loop turn comes before these checks: a reused tile has to be final when
    // setCellModel() returns.
    EXPECT_DOUBLE_EQ(tile_->gaugeView()->value(), double(0.8f));
    EXPECT_EQ(tile_->gaugeView()->foregroundCircleColor(), green);
    EXPECT_EQ(tile_->subTitleLabel()->text(), QStringLiteral("80"));
    tile_->animateGauge();
    settleGauge();
    EXPECT_EQ(tile_->subTitleLabel()->text(), QStringLiteral("80"));
    EXPECT_DOUBLE_EQ(tile_->gaugeView()->value(), double(0.8f));
    EXPECT_EQ(tile_->gaugeView()->foregroundCircleColor(), green);
}

// The percent flag appends the sign to the label; 30 on 0 to 100 is 30%. Without the flag a value
// in the thousands is shortened, and the tap has to end at the same short text as the first
// drawing.
TEST_F(CircleTile, PercentCaptionCarriesThePercentSign_LargeValueTheK)
{
    gauge->setDisplaysAsPercent(true);
    tile_->setCellModel(modelFor(column, row(1, {{"A", "30"}})));
    settleGauge();
    EXPECT_EQ(tile_->subTitleLabel()->text(), QStringLiteral("30%"));
    // The flag goes off before the scale grows, as 2500 of 5000 would otherwise be shown as a
    // percentage and not as "2.5K".
    gauge->setDisplaysAsPercent(false);
    gauge->maximunValue()->setValue(QStringLiteral("5000"));
    // Marks the tile as reused, so the next label can be read without settling.
    tile_->prepareForReuse();
    tile_->setCellModel(modelFor(column, row(2, {{"A", "2500"}})));
    EXPECT_EQ(tile_->subTitleLabel()->text(), QStringLiteral("2.5K"));
    tile_->animateGauge();
    settleGauge();
    EXPECT_EQ(tile_->subTitleLabel()->text(), QStringLiteral("2.5K"));
}

// A model without a cell leaves the tile untouched, title included. Tapping must be harmless in
// that state and also after the model itself is null.
TEST_F(CircleTile, NoCellOrNoColumnDrawsNothing_TapStillRegrows)
{
    CellViewModelRef model = modelFor(column, row(1, {{"B", "30"}}));
    // The whole test rests on this: a row with just "B" gives the model a row but no cell.
    ASSERT_FALSE(model->diCell());
    const double before = tile_->gaugeView()->value();
    tile_->setCellModel(model);
    EXPECT_EQ(tile_->gaugeView()->value(), before);
    EXPECT_TRUE(tile_->titleLabel()->text().isEmpty());
    tile_->animateGauge();
    tile_->setCellModel(nullptr);
    tile_->animateGauge();
    EXPECT_TRUE(tile_->subTitleLabel()->text().isEmpty());
}

// --- The needle tile ---

namespace {

// A half-circle needle tile with three adjoining ranges. SolidTile builds on it and takes over the
// same ranges and scale.
class RadialTile : public GaugeTest
{
protected:
    std::unique_ptr<DashboardRadialGaugeCollectionViewCell> tile_ = tile<DashboardRadialGaugeCollectionViewCell>(kDashRadialGaugeCell);
    const QColor red = QColor(200, 30, 30);
    const QColor yellow = QColor(230, 200, 40);
    const QColor green = QColor(30, 160, 60);

    void SetUp() override
    {
        GaugeTest::SetUp();
        gauge->setGaugeType(QStringLiteral("Half"));
        constants("0", "100");
        actualFromRow();
        // Added out of order: the bands stack by their bounds.
        range("80", "100", green);
        range("0", "50", red);
        range("50", "80", yellow);
        // A tile that could not be made is left for the tests' own ASSERT to report instead of
        // crashing here.
        if (tile_)
            tile_->resize(178, 178);
    }
    // Colours in the order in which the view holds its bands, which lets a test check the stacking
    // and not just the number. The tile and its gauge view must exist.
    std::vector<QColor> bandColours()
    {
        std::vector<QColor> colours;
        for (const auto &band : ZLGaugeTestAccess::bands(*tile_->gaugeView()))
            colours.push_back(band->arcColor());
        return colours;
    }
};

} // namespace

// Ranges are inserted as green, red, yellow and must come out as red, yellow, green. Without a
// target there is no tick.
TEST_F(RadialTile, ThreeBandsByTheirBoundsNeedleAtTheValueNoTick)
{
    ASSERT_TRUE(tile_ && tile_->gaugeView() && tile_->subTitleLabel());
    tile_->setCellModel(modelFor(column, row(1, {{"A", "40"}})));
    settleGauge();
    ZLRadialGaugeView &view = *tile_->gaugeView();
    EXPECT_EQ(bandColours(), (std::vector<QColor>{red, yellow, green}));
    EXPECT_TRUE(ZLGaugeTestAccess::ticks(view).empty());
    // The view takes the needle as a fraction, 0.4, but the ends of the scale in the column's own
    // units, 0 and 100.
    EXPECT_DOUBLE_EQ(view.value(), double(0.4f));
    EXPECT_EQ(view.minValue(), 0.0);
    EXPECT_EQ(view.maxValue(), 100.0);
    EXPECT_TRUE(view.needsButification());
    EXPECT_EQ(tile_->subTitleLabel()->text(), QStringLiteral("40"));
    EXPECT_EQ(tile_->subTitleLabel()->textColor(), UIColor::rgba(DashboardRadialGaugeCollectionViewCell::LabelColor));
    EXPECT_EQ(tile_->titleLabel()->text(), QStringLiteral("On time"));
}

// Setting the model again has to replace the bands and the tick, not add to them. Otherwise the
// second call would leave six bands and two ticks, and a recycled tile would keep those of its
// former row.
TEST_F(RadialTile, DrawnTwiceKeepsOneSetOfBandsAndOneTick_ReuseTakesThemOff)
{
    gauge->setTargetValue(value(QStringLiteral("80")));
    CellViewModelRef model = modelFor(column, row(1, {{"A", "40"}}));
    tile_->setCellModel(model);
    tile_->setCellModel(model);
    ZLRadialGaugeView &view = *tile_->gaugeView();
    EXPECT_EQ(ZLGaugeTestAccess::bands(view).size(), 3u);
    ASSERT_EQ(ZLGaugeTestAccess::ticks(view).size(), 1u);
    EXPECT_EQ(ZLGaugeTestAccess::ticks(view).front()->caption(), QStringLiteral("80.0"));
    tile_->prepareForReuse();
    EXPECT_TRUE(ZLGaugeTestAccess::bands(view).empty());
    EXPECT_TRUE(ZLGaugeTestAccess::ticks(view).empty());
    tile_->setCellModel(modelFor(column, row(2, {{"A", "90"}})));
    EXPECT_EQ(ZLGaugeTestAccess::bands(view).size(), 3u);
    EXPECT_EQ(ZLGaugeTestAccess::ticks(view).size(), 1u);
    EXPECT_DOUBLE_EQ(view.value(), double(0.9f));
}

// The target 120 pushes the end of the scale from 100 to 120, so 60 puts the needle at the middle,
// 60/120. The tick carries the target in the textForFloat() form, "120.0".
TEST_F(RadialTile, TargetAboveWidensTheScale_BandsResolveAgainstIt)
{
    gauge->setTargetValue(value(QStringLiteral("120")));
    tile_->setCellModel(modelFor(column, row(1, {{"A", "60"}})));
    ZLRadialGaugeView &view = *tile_->gaugeView();
    EXPECT_EQ(view.maxValue(), 120.0);
    EXPECT_DOUBLE_EQ(view.value(), double(60.0f / 120.0f));
    ASSERT_EQ(ZLGaugeTestAccess::ticks(view).size(), 1u);
    EXPECT_EQ(ZLGaugeTestAccess::ticks(view).front()->caption(), QStringLiteral("120.0"));
}

TEST_F(RadialTile, BoundsFromTheRowAndRangesWithoutColourAreTransparent)
{
    // A band whose start is the tile column's own cell and whose end is another column's.
    Ref<ZLGaugeRange> fromRow = main()->insert<ZLGaugeRange>();
    // No text together with the row flag means the tile column's own cell, so the band starts at
    // 40; the end comes from cell "E" with 45. Range bounds thus follow the same lookup as the
    // gauge's values.
    fromRow->setStartValue(value(std::nullopt, true));
    fromRow->setEndValue(value(QStringLiteral("E"), true));
    fromRow->setGauge(gauge);
    tile_->setCellModel(modelFor(column, row(1, {{"A", "40"}, {"E", "45"}})));
    ZLRadialGaugeView &view = *tile_->gaugeView();
    ASSERT_EQ(ZLGaugeTestAccess::bands(view).size(), 4u);
    EXPECT_EQ(bandColours().at(1), QColor(Qt::transparent)); // 40 to 45, between the bands from 0 and 50
}

// Without a minimum the values are incomplete and the fixed zeros are used. Their target is 0 and
// not missing, which is why a tick appears although the gauge has no target record.
TEST_F(RadialTile, IncompleteValuesShowZeroAndATickAtTheStart)
{
    gauge->setMinimumValue(nullptr);
    tile_->setCellModel(modelFor(column, row(1, {{"A", "40"}})));
    settleGauge();
    ZLRadialGaugeView &view = *tile_->gaugeView();
    EXPECT_EQ(view.value(), 0.0);
    EXPECT_EQ(view.minValue(), 0.0);
    EXPECT_EQ(view.maxValue(), 0.0);
    ASSERT_EQ(ZLGaugeTestAccess::ticks(view).size(), 1u);
    EXPECT_EQ(ZLGaugeTestAccess::ticks(view).front()->caption(), QStringLiteral("0.0"));
    EXPECT_EQ(tile_->subTitleLabel()->text(), QStringLiteral("0"));
}

// The label is shortened to "1.5K" while the view keeps the full scale to 2000. The count after a
// tap must format its last step like the first drawing does.
TEST_F(RadialTile, LargeValueIsShortened_TapRecountsToTheSameText)
{
    gauge->maximunValue()->setValue(QStringLiteral("2000"));
    tile_->setCellModel(modelFor(column, row(1, {{"A", "1500"}})));
    settleGauge();
    EXPECT_EQ(tile_->subTitleLabel()->text(), QStringLiteral("1.5K"));
    tile_->animateGauge();
    settleGauge();
    EXPECT_EQ(tile_->subTitleLabel()->text(), QStringLiteral("1.5K"));
    EXPECT_EQ(tile_->gaugeView()->maxValue(), 2000.0);
}

// --- The solid tile ---

namespace {

// Adds the solid tile next to the needle tile of the base, so both can show the same column and
// gauge.
class SolidTile : public RadialTile
{
protected:
    std::unique_ptr<DashboardSolidGaugeCollectionViewCell> solid = tile<DashboardSolidGaugeCollectionViewCell>(kDashSolidGaugeCell);

    void SetUp() override
    {
        RadialTile::SetUp();
        // Has to follow the base set-up, which sets the type to "Half".
        gauge->setGaugeType(QStringLiteral("Solid"));
        if (solid)
            solid->resize(178, 178);
    }
};

} // namespace

// The solid tile draws a single band up to the value, not one per range; the ranges just supply
// its colour. So 40 gives red and 90 gives green, and drawing twice still leaves one band and one
// tick.
TEST_F(SolidTile, OneBandToTheValueInTheColourOfItsRange)
{
    ASSERT_TRUE(solid && solid->gaugeView());
    gauge->setTargetValue(value(QStringLiteral("80")));
    CellViewModelRef model = modelFor(column, row(1, {{"A", "40"}}));
    solid->setCellModel(model);
    solid->setCellModel(model);
    ZLRadialGaugeView &view = *solid->gaugeView();
    ASSERT_EQ(ZLGaugeTestAccess::bands(view).size(), 1u);
    EXPECT_EQ(ZLGaugeTestAccess::bands(view).front()->arcColor(), red);
    // The band itself is marked as animating, unlike the needle tile, where this fixture checks
    // just the bands' colours and number.
    EXPECT_TRUE(ZLGaugeTestAccess::bands(view).front()->animates());
    EXPECT_EQ(ZLGaugeTestAccess::ticks(view).size(), 1u);
    EXPECT_DOUBLE_EQ(view.value(), double(0.4f));
    solid->prepareForReuse();
    EXPECT_TRUE(ZLGaugeTestAccess::bands(view).empty());
    solid->setCellModel(modelFor(column, row(2, {{"A", "90"}})));
    ASSERT_EQ(ZLGaugeTestAccess::bands(view).size(), 1u);
    EXPECT_EQ(ZLGaugeTestAccess::bands(view).front()->arcColor(), green);
}

// The maximum widens to 130, so the band fills the arc, and the selected colour replaces the
// missing range. After the tap the label counts to the plain value.
TEST_F(SolidTile, AboveTheScaleFillsTheArcInTheSelectedColour)
{
    solid->setCellModel(modelFor(column, row(1, {{"A", "130"}})));
    ZLRadialGaugeView &view = *solid->gaugeView();
    ASSERT_EQ(ZLGaugeTestAccess::bands(view).size(), 1u);
    EXPECT_EQ(ZLGaugeTestAccess::bands(view).front()->arcColor(), SkinManager::defaultManager().colors().cellSelectedColor());
    EXPECT_EQ(view.maxValue(), 130.0);
    EXPECT_DOUBLE_EQ(view.value(), 1.0);
    solid->animateGauge();
    settleGauge();
    EXPECT_EQ(solid->subTitleLabel()->text(), QStringLiteral("130"));
}

// The band shows the range's own colour, also its lack of one: a range the server sent without a
// colour fills clear, while a value in no range at all takes the selected colour.
TEST_F(SolidTile, TheRangeHoldingTheValueWithoutAColourFillsClear)
{
    // Extends the ranges beyond the scale's constant maximum of 100, so 150 is held by a range
    // even though the scale has to widen for it.
    range("100", "200", QColor());
    solid->setCellModel(modelFor(column, row(1, {{"A", "150"}})));
    ZLRadialGaugeView &view = *solid->gaugeView();
    ASSERT_EQ(ZLGaugeTestAccess::bands(view).size(), 1u);
    EXPECT_EQ(ZLGaugeTestAccess::bands(view).front()->arcColor(), QColor(Qt::transparent));
    EXPECT_DOUBLE_EQ(view.value(), 1.0);
}

// The three tiles side by side at the tablet's sizes and at the phone's.
TEST_F(SolidTile, GrabsOfTheThreeGaugeTiles)
{
    // The ring tile is made here because the fixture brings just the needle and the solid one.
    auto circle = tile<DashboardCircleGaugeCollectionViewCell>(kDashCircleGaugetCell);
    ASSERT_TRUE(circle && tile_ && solid);
    gauge->setTargetValue(value(QStringLiteral("80")));
    Ref<ZLDIRow> r = row(1, {{"A", "65"}});
    struct Size
    {
        const char *name;
        int width, height;
    };
    for (const Size size : {Size{"tablet", 178, 178}, Size{"phone", 320, 178}}) {
        QWidget strip;
        // Three tiles with four gaps of 10 across, and a margin of 10 above and below: 3 * 178 +
        // 40 = 574 by 198 for the tablet.
        strip.resize(3 * size.width + 40, size.height + 20);
        QPalette palette = strip.palette();
        palette.setColor(QPalette::Window, QColor(0xee, 0xee, 0xee));
        strip.setPalette(palette);
        strip.setAutoFillBackground(true);
        int x = 10;
        for (kit::CollectionViewCell *cell : std::initializer_list<kit::CollectionViewCell *>{circle.get(), tile_.get(), solid.get()}) {
            // From here the strip is the Qt parent and would delete the tiles along with itself,
            // although the unique_ptrs own them.
            cell->setParent(&strip);
            cell->setGeometry(x, 10, size.width, size.height);
            x += size.width + 10;
        }
        gauge->setGaugeType(QStringLiteral("Full"));
        circle->setCellModel(modelFor(column, r));
        tile_->setCellModel(modelFor(column, r));
        solid->setCellModel(modelFor(column, r));
        strip.show();
        // Lets the counts and pending layout events run before the picture is taken, so the grab
        // shows the final state.
        settleGauge();
        EXPECT_TRUE(tests::saveGrab(strip.grab().toImage(), QStringLiteral("gauge_tiles_%1").arg(QLatin1String(size.name))));
        // Detaches the tiles before the strip goes out of scope at the end of this pass. Left as
        // children they would be deleted by the strip and once more by their unique_ptrs.
        for (kit::CollectionViewCell *cell : std::initializer_list<kit::CollectionViewCell *>{circle.get(), tile_.get(), solid.get()})
            cell->setParent(nullptr);
    }
}

// --- Bad input ---

// A server writing "NaN" or "inf" into a cell: the value is missing, so the ring shows the fixed
// "0" instead of a NaN fill and a "nan" caption.
TEST_F(CircleTile, NotANumberOrInfiniteCellIsMissing)
{
    for (const char *bad : {"NaN", "nan", "inf", "-Infinity"}) {
        // Clears the previous text's result, so the "0" checked below is written anew for each
        // input and not left over.
        tile_->prepareForReuse();
        tile_->setCellModel(modelFor(column, row(1, {{"A", bad}})));
        EXPECT_EQ(tile_->gaugeView()->value(), 0.0) << bad;
        EXPECT_EQ(tile_->subTitleLabel()->text(), QStringLiteral("0")) << bad;
    }
}

// A column without a gauge still has a cell, yet the ring shows the fixed "0" and not the cell's
// 30. Once a gauge exists, 30 is drawn again, with the selected colour since there is no range to
// give one.
TEST_F(CircleTile, AColumnWithoutAGaugeShowsZero_AGaugeWithoutRangesTheSelectedColour)
{
    column->setGauge(nullptr);
    tile_->setCellModel(modelFor(column, row(1, {{"A", "30"}})));
    EXPECT_EQ(tile_->gaugeView()->value(), 0.0);
    EXPECT_EQ(tile_->subTitleLabel()->text(), QStringLiteral("0"));
    tile_->animateGauge();

    // A new gauge is needed because the fixture's own still holds the ranges and bounds from
    // SetUp().
    Ref<ZLGauge> bare = gaugeOf(column, QStringLiteral("Full"));
    bare->setMinimumValue(value(QStringLiteral("0")));
    bare->setMaximunValue(value(QStringLiteral("100")));
    // Without text the record reads the tile column's own cell, "A".
    bare->setActualValue(value(std::nullopt, true));
    tile_->prepareForReuse();
    tile_->setCellModel(modelFor(column, row(2, {{"A", "30"}})));
    EXPECT_DOUBLE_EQ(tile_->gaugeView()->value(), double(0.3f));
    EXPECT_EQ(tile_->gaugeView()->foregroundCircleColor(), SkinManager::defaultManager().colors().cellSelectedColor());
}

// Of the three extra ranges the reversed one is kept as a band, and the two beyond the scale are
// dropped: 3 + 1 = 4. The value is 60 on a scale of 0 to 100, so nothing widens to take the outer
// ones in.
TEST_F(RadialTile, RangesReversedOrOutsideTheScaleAndNoRangesDrawWithoutFault)
{
    range("75", "50", QColor(Qt::blue));   // "Min" above "Max"
    range("120", "150", QColor(Qt::cyan)); // beyond the scale's end
    range("-40", "-10", QColor(Qt::magenta));
    tile_->show();
    tile_->setCellModel(modelFor(column, row(1, {{"A", "60"}})));
    settleGauge();
    ZLRadialGaugeView &view = *tile_->gaugeView();
    // The gauge takes no band lying wholly beyond either end of the arc.
    EXPECT_EQ(ZLGaugeTestAccess::bands(view).size(), 4u);
    // Grabbing renders the tile, so the reversed band goes through the painting code as well.
    EXPECT_FALSE(tile_->grab().isNull());
    EXPECT_DOUBLE_EQ(view.value(), double(0.6f));

    column->setGauge(nullptr);
    Ref<ZLGauge> bare = gaugeOf(column, QStringLiteral("Half"));
    bare->setMinimumValue(value(QStringLiteral("0")));
    bare->setMaximunValue(value(QStringLiteral("100")));
    bare->setActualValue(value(std::nullopt, true));
    // Takes off the bands of the first gauge; the empty check below shows that the new one adds
    // none.
    tile_->prepareForReuse();
    tile_->setCellModel(modelFor(column, row(2, {{"A", "20"}})));
    EXPECT_TRUE(ZLGaugeTestAccess::bands(view).empty());
    EXPECT_DOUBLE_EQ(view.value(), double(0.2f));

    // No gauge at all: the fixed result, and a tap counts to the cell's own text.
    column->setGauge(nullptr);
    tile_->prepareForReuse();
    tile_->setCellModel(modelFor(column, row(3, {{"A", "20"}})));
    // Nothing is resolved without a gauge, so the needle returns to 0 from the 0.2 of the previous
    // model.
    EXPECT_EQ(view.value(), 0.0);
    EXPECT_EQ(tile_->subTitleLabel()->text(), QStringLiteral("0"));
    tile_->animateGauge();
    settleGauge();
    EXPECT_EQ(tile_->subTitleLabel()->text(), QStringLiteral("20"));
}

// Tells two kinds of absence apart in one tile: no ranges affects just the colour, while a maximum
// record without text changes the scale.
TEST_F(SolidTile, AGaugeWithoutRangesFillsInTheSelectedColour_ValueRecordsWithoutTextAreMissing)
{
    column->setGauge(nullptr);
    Ref<ZLGauge> bare = gaugeOf(column, QStringLiteral("Solid"));
    bare->setMinimumValue(value(QStringLiteral("0")));
    bare->setMaximunValue(value(QStringLiteral("100")));
    bare->setActualValue(value(std::nullopt, true));
    // The value 45 lies inside the scale, so the selected colour comes from the lack of ranges and
    // not from overrunning the maximum.
    solid->setCellModel(modelFor(column, row(1, {{"A", "45"}})));
    ZLRadialGaugeView &view = *solid->gaugeView();
    ASSERT_EQ(ZLGaugeTestAccess::bands(view).size(), 1u);
    EXPECT_EQ(ZLGaugeTestAccess::bands(view).front()->arcColor(), SkinManager::defaultManager().colors().cellSelectedColor());
    // A constant maximum without text: missing, so the scale ends at the actual value.
    bare->setMaximunValue(value(std::nullopt));
    solid->prepareForReuse();
    solid->setCellModel(modelFor(column, row(2, {{"A", "45"}})));
    // With the maximum missing the actual 45 becomes the end of the scale, and 45/45 fills the
    // arc.
    EXPECT_EQ(view.maxValue(), 45.0);
    EXPECT_DOUBLE_EQ(view.value(), 1.0);
}
