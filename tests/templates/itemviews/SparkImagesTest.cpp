#include "templates/base/SparkChartPainter.h"
#include "templates/base/ZLChartImagesFactory.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

const QColor Blue(0x15, 0x65, 0xC0);
const ZLChartImagesFactory::Gaps Gaps{1.0, 2.5, 0.75};

// How many pixels of the image are mostly the colour.
// The factory with the QPainter painter installed, for the length of one test.
class SparkImages : public ::testing::Test
{
protected:
    void SetUp() override { sparkchartpainter::install(); }
    void TearDown() override
    {
        ZLChartImagesFactory::setPainter({});
        sparkchartpainter::setImageScale(2);
    }
};

int pixelsOf(const QImage &image, const QColor &color)
{
    int count = 0;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const QColor pixel = argb.pixelColor(x, y);
            if (pixel.alpha() > 200 && std::abs(pixel.red() - color.red()) < 30 && std::abs(pixel.blue() - color.blue()) < 30)
                ++count;
        }
    return count;
}

TEST_F(SparkImages, NothingToDrawGivesNoImage)
{
    EXPECT_TRUE(ZLChartImagesFactory::sparkBarChartImageOfSize({0, 20}, {{1, 2}}, {Blue}, 2, 0, Gaps).isNull());
    EXPECT_TRUE(ZLChartImagesFactory::sparkBarChartImageOfSize({40, 20}, {}, {Blue}, 2, 0, Gaps).isNull());
    EXPECT_TRUE(ZLChartImagesFactory::sparkBarChartImageOfSize({40, 20}, {{}}, {Blue}, 0, 0, Gaps).isNull());
    EXPECT_TRUE(ZLChartImagesFactory::sparkLineChartImageOfSize({40, -1}, {{1}}, {Blue}, 1, 0, Gaps, 2).isNull());
    EXPECT_TRUE(ZLChartImagesFactory::sparkBarChartImageOfSize({100000, 20}, {{1}}, {Blue}, 1, 0, Gaps).isNull());
    // Without a painter the factory draws the chart itself.
    ZLChartImagesFactory::setPainter({});
    EXPECT_FALSE(ZLChartImagesFactory::sparkBarChartImageOfSize({40, 20}, {{1, 2}}, {Blue}, 2, 0, Gaps).isNull());
}

TEST_F(SparkImages, BarsGrowWithTheirValues)
{
    sparkchartpainter::setImageScale(1);
    const QImage low = ZLChartImagesFactory::sparkBarChartImageOfSize({60, 30}, {{1, 1, 1}}, {Blue}, 10, 0, Gaps);
    const QImage high = ZLChartImagesFactory::sparkBarChartImageOfSize({60, 30}, {{9, 9, 9}}, {Blue}, 10, 0, Gaps);
    ASSERT_FALSE(low.isNull());
    ASSERT_FALSE(high.isNull());
    EXPECT_EQ(low.size(), QSize(60, 30));
    EXPECT_GT(pixelsOf(high, Blue), 3 * pixelsOf(low, Blue));
    sparkchartpainter::setImageScale(2);
    EXPECT_EQ(ZLChartImagesFactory::sparkBarChartImageOfSize({60, 30}, {{1}}, {Blue}, 1, 0, Gaps).size(), QSize(120, 60));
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
        {"NotFinite", {nan, inf, 2}, inf, nan},
        {"Negative", {-4, -1, -2}, -1, -4},
        {"OneValue", {3}, 3, 3},
        {"ExtremesReversed", {1, 2}, 0, 2},
    };
    for (const OddSeries &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage bars = ZLChartImagesFactory::sparkBarChartImageOfSize({60, 30}, {c.values}, {Blue}, c.yMax, c.yMin, Gaps);
        const QImage line = ZLChartImagesFactory::sparkLineChartImageOfSize({60, 30}, {c.values}, {Blue}, c.yMax, c.yMin, Gaps, 2);
        ASSERT_FALSE(bars.isNull());
        ASSERT_FALSE(line.isNull());
        EXPECT_GT(pixelsOf(bars, Blue), 0);
        EXPECT_GT(pixelsOf(line, Blue), 0);
    }
}

TEST_F(SparkImages, AMissingColourDrawsInAGrey)
{
    const QImage image = ZLChartImagesFactory::sparkBarChartImageOfSize({60, 30}, {{3, 4}}, {}, 4, 0, Gaps);
    EXPECT_GT(pixelsOf(image, QColor(0x33, 0x33, 0x33)), 0);
}

} // namespace
