#include "templates/base/ZLChartImagesFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <limits>

namespace {

const QColor Blue(0x15, 0x65, 0xC0);
const QColor Spark(87, 219, 184);
const QColor Hairline(215, 215, 215);
const ZLChartImagesFactory::Gaps ListGaps{1.0, 2.5, 0.75};
const ZLChartImagesFactory::Gaps NoGaps{0, 0, 0};

// The factory's own drawing at one pixel a point, for the length of one test.
class SparkImages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZLChartImagesFactory::setPainter({});
        ZLChartImagesFactory::setImageScale(1);
    }
    void TearDown() override { ZLChartImagesFactory::setImageScale(2); }
};

bool near(const QColor &pixel, const QColor &color)
{
    return pixel.alpha() > 200 && std::abs(pixel.red() - color.red()) < 30 && std::abs(pixel.green() - color.green()) < 30
           && std::abs(pixel.blue() - color.blue()) < 30;
}

// How many pixels of the image are mostly the colour.
int pixelsOf(const QImage &image, const QColor &color)
{
    int count = 0;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (near(argb.pixelColor(x, y), color))
                ++count;
    return count;
}

bool transparent(const QImage &image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (argb.pixelColor(x, y).alpha() != 0)
                return false;
    return true;
}

// The topmost and bottommost rows where column x has the colour, or -1.
std::pair<int, int> extentOf(const QImage &image, int x, const QColor &color)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int top = -1, bottom = -1;
    for (int y = 0; y < argb.height(); ++y)
        if (near(argb.pixelColor(x, y), color)) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    return {top, bottom};
}

TEST_F(SparkImages, NothingToDrawGivesNoImageOrATransparentOne)
{
    EXPECT_TRUE(ZLChartImagesFactory::sparkBarChartImageOfSize({0, 20}, {{1, 2}}, {Blue}, 2, 0, ListGaps).isNull());
    EXPECT_TRUE(ZLChartImagesFactory::sparkLineChartImageOfSize({40, -1}, {{1}}, {Blue}, 1, 0, ListGaps, 2).isNull());
    EXPECT_TRUE(ZLChartImagesFactory::sparkBarChartImageOfSize({100000, 20}, {{1}}, {Blue}, 1, 0, ListGaps).isNull());
    struct Case
    {
        const char *name;
        ZLChartImagesFactory::Series series;
        double yMax, yMin;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"NoSeries", {}, 2, 0},
        {"NoValues", {{}}, 2, 0},
        {"EmptyRange", {{0, 0}}, 0, 0},
        {"RangeNoNumber", {{1, 2}}, nan, nan},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage bars = ZLChartImagesFactory::sparkBarChartImageOfSize({40, 20}, c.series, {Blue}, c.yMax, c.yMin, NoGaps);
        const QImage line = ZLChartImagesFactory::sparkLineChartImageOfSize({40, 20}, c.series, {Blue}, c.yMax, c.yMin, NoGaps, 2);
        ASSERT_FALSE(bars.isNull());
        ASSERT_FALSE(line.isNull());
        EXPECT_TRUE(transparent(bars));
        EXPECT_TRUE(transparent(line));
    }
    // Reversed extremes leave the bars no range (0 to 0).
    EXPECT_TRUE(transparent(ZLChartImagesFactory::sparkBarChartImageOfSize({40, 20}, {{1, 2}}, {Blue}, 0, 2, NoGaps)));
}

TEST_F(SparkImages, BarsGrowWithTheirValues)
{
    const QImage low = ZLChartImagesFactory::sparkBarChartImageOfSize({60, 30}, {{1, 1, 1}}, {Blue}, 10, 0, NoGaps);
    const QImage high = ZLChartImagesFactory::sparkBarChartImageOfSize({60, 30}, {{9, 9, 9}}, {Blue}, 10, 0, NoGaps);
    ASSERT_FALSE(low.isNull());
    ASSERT_FALSE(high.isNull());
    EXPECT_EQ(low.size(), QSize(60, 30));
    EXPECT_GT(pixelsOf(high, Blue), 3 * pixelsOf(low, Blue));
    ZLChartImagesFactory::setImageScale(2);
    EXPECT_EQ(ZLChartImagesFactory::sparkBarChartImageOfSize({60, 30}, {{1}}, {Blue}, 1, 0, NoGaps).size(), QSize(120, 60));
}

TEST_F(SparkImages, TheBarImageIsHeadroomLowerAndTheLineImageFullSize)
{
    ZLChartImagesFactory::setImageScale(4);
    EXPECT_EQ(ZLChartImagesFactory::sparkBarChartImageOfSize({60, 30}, {{1}}, {Blue}, 1, 0, ListGaps).size(), QSize(240, 117));
    EXPECT_EQ(ZLChartImagesFactory::sparkLineChartImageOfSize({60, 30}, {{1, 2}}, {Blue}, 2, 0, ListGaps, 2).size(), QSize(240, 120));
}

TEST_F(SparkImages, ValuesAreCutTowardsZeroAndSaturate)
{
    struct Case
    {
        double value, expected;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double big = 9223372036854775807.0;
    const Case cases[] = {
        {2.9, 2}, {0.7, 0}, {-0.7, 0}, {-1.5, -1}, {std::numeric_limits<double>::quiet_NaN(), 0},
        {inf, float(big)}, {-inf, -float(big)}, {1e40, float(big)}, {-1e40, -float(big)}, {1e12, 999999995904.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ZLChartImagesFactory::sparkValue(c.value), c.expected);
    }
}

// Bars 3, 7, 5 over 0..7 in a 30-point-wide, 40-point-high picture without gaps: slot i spans
// x 10i..10i+10, each bar is 9 wide centred at 10 × (i + 0.495).
TEST_F(SparkImages, BarTopsFollowTheirValuesOverAHairlineAtZero)
{
    const QImage image = ZLChartImagesFactory::sparkBarChartImageOfSize({30, 40}, {{3, 7, 5}}, {Blue}, 7, 0, NoGaps);
    ASSERT_EQ(image.size(), QSize(30, 40));
    const auto seven = extentOf(image, 15, Blue);
    EXPECT_EQ(seven.first, 0); // the largest bar reaches the top of the plot area
    const auto three = extentOf(image, 5, Blue);
    EXPECT_NEAR(three.first, 40 - 40 * 3 / 7.0, 1.0);
    // The bars' left edges: 0.5 + 10i − 4.5 … each bar leaves a point free at its slot's left.
    EXPECT_FALSE(near(image.pixelColor(0, 39), Blue));
    EXPECT_TRUE(near(image.pixelColor(2, 30), Blue));
    // The hairline lies along the bottom, visible between the bars.
    EXPECT_TRUE(near(image.pixelColor(0, 39), Hairline));
}

struct BarRange
{
    const char *name;
    QList<double> values;
    double yMax, yMin;
    // Rows (0..39 of a 40-row picture) where the first bar starts and ends, and its colour.
    int top, bottom;
    QColor color;
    int hairlineRow;
};

TEST_F(SparkImages, BarRangesFollowTheSignsOfTheExtremes)
{
    const QColor red(Qt::red);
    const BarRange cases[] = {
        // An all-positive chart starts at 0 whatever yMin is: 5 of 0..10 fills the lower half.
        {"PositiveStartsAtZero", {5, 10}, 10, 2, 20, 39, Blue, 39},
        // −4 of −4..6 hangs red from the hairline at 0 (row 24) to the bottom.
        {"BothSides", {-4, 6}, 6, -4, 24, 39, red, 24},
        // −2 of −5..0 hangs from the hairline at the top edge.
        {"AllNegative", {-2, -5}, -2, -5, 0, 16, red, 0},
    };
    for (const BarRange &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = ZLChartImagesFactory::sparkBarChartImageOfSize({20, 40}, {c.values}, {Blue}, c.yMax, c.yMin, NoGaps);
        const auto extent = extentOf(image, 5, c.color);
        EXPECT_NEAR(extent.first, c.top, 1);
        EXPECT_NEAR(extent.second, c.bottom, 1);
        // The first slot's left edge shows the hairline where no bar is.
        EXPECT_TRUE(near(image.pixelColor(0, c.hairlineRow), Hairline)) << image.pixelColor(0, c.hairlineRow).name().toStdString();
    }
}

TEST_F(SparkImages, FractionsBelowOneDrawNoBar)
{
    const QImage image = ZLChartImagesFactory::sparkBarChartImageOfSize({20, 40}, {{0.4, 0.8}}, {Blue}, 0.8, 0.4, NoGaps);
    EXPECT_EQ(pixelsOf(image, Blue), 0);
    EXPECT_EQ(pixelsOf(image, Qt::red), 0);
    EXPECT_GT(pixelsOf(image, Hairline), 0);
}

TEST_F(SparkImages, EqualSeriesKeepTheirOwnColours)
{
    const QColor orange(0xF0, 0x80, 0x10);
    const QImage image = ZLChartImagesFactory::sparkBarChartImageOfSize({40, 20}, {{4, 4}, {4, 4}}, {Blue, orange}, 4, 0, NoGaps);
    // Slot 0 spans x 0..20 and starts a quarter slot early: series 0 is centred at x −1.9 (cut
    // at the edge), series 1 at x 8.1, both 9 wide and equally high.
    EXPECT_TRUE(near(image.pixelColor(2, 10), Blue));
    EXPECT_TRUE(near(image.pixelColor(12, 10), orange));
    EXPECT_EQ(extentOf(image, 2, Blue), extentOf(image, 12, orange));
    EXPECT_EQ(extentOf(image, 22, Blue), extentOf(image, 32, orange));
}

TEST_F(SparkImages, GapsPlaceTheBarPlotArea)
{
    // List-row gaps: 2.5 points free above (2 × 0.75 + 1) and below, in a 30 − 0.75 high picture.
    ZLChartImagesFactory::setImageScale(4);
    const QImage image = ZLChartImagesFactory::sparkBarChartImageOfSize({10, 30}, {{1}}, {Blue}, 1, 0, ListGaps);
    const auto extent = extentOf(image, 20, Blue);
    EXPECT_NEAR(extent.first, 10, 1);
    EXPECT_NEAR(extent.second, 117 - 10 - 1, 1);
}

struct LineCase
{
    const char *name;
    QList<double> values;
    double yMax, yMin;
    // The expected row (0 at the top of a 100-row picture) of the first point.
    double firstRow;
};

TEST_F(SparkImages, LineRangesArePaddedAsTheChartsDo)
{
    const LineCase cases[] = {
        // p = 2, range −2..12: 0 sits at 100 × 12/14.
        {"FromZero", {0, 5, 10}, 10, 0, 100 * 12 / 14.0},
        // p = 2, range 8..32: 10 sits near the bottom.
        {"AboveZero", {10, 15, 20}, 20, 10, 100 * (32 - 10) / 24.0},
        // high 20, p = 6, range −16..16.
        {"BothSides", {-10, 10}, 10, -10, 100 * (16 + 10) / 32.0},
        // p = 1, range −6..−4: the flat line runs through the middle.
        {"AllNegativeEqual", {-5, -5}, -5, -5, 50},
    };
    for (const LineCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = ZLChartImagesFactory::sparkLineChartImageOfSize({100, 100}, {c.values}, {Blue}, c.yMax, c.yMin, NoGaps, 2);
        const double firstX = 100 * 0.5 / c.values.size();
        const auto extent = extentOf(image, int(firstX), Spark);
        ASSERT_GE(extent.first, 0);
        EXPECT_NEAR((extent.first + extent.second) / 2.0, c.firstRow, 2.5);
    }
}

TEST_F(SparkImages, AFlatLineOfEqualPositiveValuesRunsAlongTheBottom)
{
    const QImage image = ZLChartImagesFactory::sparkLineChartImageOfSize({100, 50}, {{5, 5, 5}}, {Blue}, 5, 5, NoGaps, 4);
    const auto extent = extentOf(image, 50, Spark);
    EXPECT_EQ(extent.second, 49);
    EXPECT_GE(extent.first, 46);
}

TEST_F(SparkImages, TheLineIgnoresColoursAndGaps)
{
    const QImage a = ZLChartImagesFactory::sparkLineChartImageOfSize({60, 30}, {{1, 4, 2}}, {Blue}, 4, 1, ListGaps, 2);
    const QImage b = ZLChartImagesFactory::sparkLineChartImageOfSize({60, 30}, {{1, 4, 2}}, {Qt::red}, 4, 1, {2, 5, 1.5}, 2);
    EXPECT_EQ(a, b);
    EXPECT_GT(pixelsOf(a, Spark), 0);
    EXPECT_EQ(pixelsOf(a, Blue), 0);
}

struct OddSeries
{
    const char *name;
    QList<double> values;
    double yMax, yMin;
};

TEST_F(SparkImages, OddValuesAndExtremesStillDraw)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const OddSeries cases[] = {
        {"AllEqual", {5, 5, 5}, 5, 5},
        {"NotFiniteValues", {nan, inf, 2}, 3, 0},
        {"Huge", {1e40, 2}, 1e40, 0},
    };
    for (const OddSeries &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage bars = ZLChartImagesFactory::sparkBarChartImageOfSize({60, 30}, {c.values}, {Blue}, c.yMax, c.yMin, NoGaps);
        const QImage line = ZLChartImagesFactory::sparkLineChartImageOfSize({60, 30}, {c.values}, {Blue}, c.yMax, c.yMin, NoGaps, 2);
        ASSERT_FALSE(bars.isNull());
        ASSERT_FALSE(line.isNull());
        EXPECT_GT(pixelsOf(bars, Blue) + pixelsOf(bars, Hairline), 0);
    }
}

// A value far beyond the range makes nearly upright pieces: the line leaves the picture at the
// top and comes back, drawn at both ends and not at all in the columns where it is above.
TEST_F(SparkImages, ALineThroughAValueFarOutsideTheRangeLeavesAtTheTopAndComesBack)
{
    const QImage image = ZLChartImagesFactory::sparkLineChartImageOfSize({60, 30}, {{0, 1e9, 0}}, {Blue}, 1, 0, NoGaps, 2);
    ASSERT_FALSE(image.isNull());
    for (int x : {10, 50}) {
        SCOPED_TRACE(x);
        EXPECT_GE(extentOf(image, x, Spark).first, 0);
    }
    EXPECT_EQ(extentOf(image, 30, Spark).first, -1);
    int inTopRow = 0;
    for (int x = 0; x < image.width(); ++x)
        inTopRow += near(image.pixelColor(x, 0), Spark);
    EXPECT_GE(inTopRow, 2);
}

TEST_F(SparkImages, AMissingColourDrawsInAGrey)
{
    const QImage image = ZLChartImagesFactory::sparkBarChartImageOfSize({60, 30}, {{3, 4}}, {}, 4, 0, NoGaps);
    EXPECT_GT(pixelsOf(image, QColor(0x33, 0x33, 0x33)), 0);
}

TEST_F(SparkImages, TheSameArgumentsGiveTheSamePictureOnAnyThread)
{
    const QImage here = ZLChartImagesFactory::sparkBarChartImageOfSize({60, 30}, {{3, -2, 5}}, {Blue}, 5, -2, ListGaps);
    auto there = std::async(std::launch::async, [] {
        return ZLChartImagesFactory::sparkBarChartImageOfSize({60, 30}, {{3, -2, 5}}, {Blue}, 5, -2, ListGaps);
    });
    EXPECT_EQ(here, there.get());
}

} // namespace
