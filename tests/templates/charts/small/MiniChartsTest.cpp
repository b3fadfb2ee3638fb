// The mini column and pie charts of cards and tiles: axis, labels, bad input and a sheet of both.
#include "templates/charts/small/ZLVXColumnChart.h"
#include "templates/charts/small/ChartHelper.h"
#include "templates/charts/small/ChartPaletteItem.h"
#include "templates/charts/small/ZLVXPieChart.h"

#include "templates/base/ZLChartImagesFactory.h"
#include "tests/support/TestEnvironment.h"

#include "Model/GeneralHelpers.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/camera/CaptureDevice.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// Stands for a missing or broken number in chart data. Comparisons with it are false, so a plain
// maximum or sign test does not reliably filter it out.
const double Nan = std::numeric_limits<double>::quiet_NaN();

TEST(MiniColumnChart, TheAxisTopIsThePositiveMaximumElseTheLargestValueElseOne)
{
    struct Case
    {
        const char *name;
        double yMax;
        ZLVXColumnChart::Series series;
        double expected;
    };
    // A positive yMax wins even over smaller data: 100 stays 100 for values up to 20. Zero,
    // negative and NaN count as not given, and the largest value takes over, passing over a NaN
    // among the values. When that is not positive either, the top is 1, so the scale keeps a
    // height.
    const Case cases[] = {
        {"Given", 100, {{10, 20}}, 100},
        {"Zero", 0, {{10, 40}}, 40},
        {"Negative", -5, {{3}}, 3},
        {"NoNumber", Nan, {{7, Nan}}, 7},
        {"NothingPositive", 0, {{-1, 0}}, 1},
        {"NoSeries", 0, {}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZLVXColumnChart::axisMaximumFor(c.yMax, c.series), c.expected);
    }
}

TEST(MiniColumnChart, StepsFollowThePlaceAndLabelsDropFractions)
{
    // The two charts differ only in the last argument, which doubles the number of steps: 100 / 2
    // = 50 against 100 / 4 = 25.
    ZLVXColumnChart phone({200, 120}, {"A", "B"}, {{10, 20}}, {"#1565C0"}, 100, false, false);
    ZLVXColumnChart tablet({200, 120}, {"A", "B"}, {{10, 20}}, {"#1565C0"}, 100, false, true);
    EXPECT_EQ(phone.majorTickInterval(), 50);
    EXPECT_EQ(tablet.majorTickInterval(), 25);
    // Fractions are cut off, not rounded: 999.9 reads as 999. Rounding up would give 1000, which
    // is already written in the form for thousands.
    EXPECT_EQ(ZLVXColumnChart::valueText(999.9), ZLVXColumnChart::valueText(999));
    EXPECT_EQ(ZLVXColumnChart::valueText(1999.5), ZLVXColumnChart::valueText(1999));
    EXPECT_EQ(ZLVXColumnChart::valueText(Nan), QStringLiteral("0"));
    // 1e40 is beyond the range of the built-in integer types, so the text cannot come from a plain
    // cast.
    EXPECT_FALSE(ZLVXColumnChart::valueText(1e40).isEmpty());
    EXPECT_EQ(phone.categoryLabel(1), QStringLiteral("B"));
    // Index 2 is one past the last category. It gives an empty text, not a read outside the list.
    EXPECT_EQ(phone.categoryLabel(2), QString());
    // No series: the axis still shows its ticks, and stands beside the widest of them.
    ZLVXColumnChart empty({200, 120}, {"A"}, {}, {}, 100, false, false);
    const QFontMetricsF metrics(SkinManager::defaultManager().fonts().dashboardMiniChart().value_or(QFont()));
    // With no values to measure, the top tick "100" is the widest text, and the axis stands 10 to
    // the right of it.
    EXPECT_EQ(empty.lineLocation(), metrics.horizontalAdvance(QStringLiteral("100")) + 10);
}

// A maximum of 10 on a regular-width tablet steps by 2.5: the ticks say so, and the axis leaves
// room for its widest tick, "10", though no value has two digits.
TEST(MiniColumnChart, TicksBetweenWholeNumbersKeepTheirFraction_TheTopTickFits)
{
    // Registered before the chart is built, because the axis position depends on the text widths
    // of the font in use.
    SkinFonts::registerFonts();
    ZLVXColumnChart tablet({220, 160}, {"Mon", "Tue", "Wed", "Thu"}, {{3, 5, 2, 6}}, {"#1565C0"}, 10, false, true);
    // 10 / 4 steps = 2.5, a step that would be mislabelled if ticks dropped their fractions as
    // value texts do.
    ASSERT_EQ(tablet.majorTickInterval(), 2.5);
    ASSERT_EQ(tablet.stepCount(), 4);
    QStringList ticks;
    // Runs up to and including stepCount(), since 4 steps have 5 ticks: one at 0 and one at the
    // end of each step.
    for (int i = 0; i <= tablet.stepCount(); ++i)
        ticks << ZLVXColumnChart::tickText(i * tablet.majorTickInterval());
    EXPECT_EQ(ticks, (QStringList{"0", "2.5", "5", "7.5", "10"}));
    EXPECT_EQ(ZLVXColumnChart::tickText(1500), ZLVXColumnChart::valueText(1500)) << "thousands keep their own form";
    const QFontMetricsF metrics(SkinManager::defaultManager().fonts().dashboardMiniChart().value_or(QFont()));
    // The room left of the axis, less a gap of 4, has to hold each tick's text.
    for (const QString &tick : ticks)
        EXPECT_GE(tablet.lineLocation() - 4, metrics.horizontalAdvance(tick)) << qPrintable(tick);
    QImage image(tablet.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    tablet.render(&image);
    EXPECT_TRUE(tests::saveGrab(image, QStringLiteral("mini-column-chart-max-10")));
    // Read after render(), because the count tells what was really drawn.
    EXPECT_EQ(tablet.drawnTickLabelCount(), 5) << "room for every tick's label";

    // A card's chart, a few lines high: only labels that keep clear of each other, 0 and the top first.
    ZLVXColumnChart low({220, 60}, {"Mon", "Tue", "Wed", "Thu"}, {{3, 5, 2, 6}}, {"#1565C0"}, 8, false, true);
    QImage lowImage(low.size(), QImage::Format_ARGB32_Premultiplied);
    lowImage.fill(Qt::white);
    low.render(&lowImage);
    EXPECT_GE(low.drawnTickLabelCount(), 2);
    EXPECT_LT(low.drawnTickLabelCount(), 5);
    EXPECT_TRUE(tests::saveGrab(lowImage, QStringLiteral("mini-column-chart-low")));
}

// Only labels that fit are drawn: a category narrower than a pixel draws none, so no more labels
// are drawn than the chart is pixels wide, however many the server sends.
TEST(MiniColumnChart, OnlyLabelsThatFitAreDrawn)
{
    const auto labels = [](int count, const QString &text) {
        QStringList list;
        for (int i = 0; i < count; ++i)
            list.append(text);
        return list;
    };
    // Where the two bounds are equal the count is exact. The last case has 150 labels on 300
    // pixels, under 2 pixels each, and how many fit depends on the font, so only a range is given.
    // With 10,000 labels on 200 pixels a category has at most 0.02 pixels, and nothing is drawn.
    const struct
    {
        const char *name;
        QSize size;
        QStringList labels;
        qsizetype drawnAtLeast;
        qsizetype drawnAtMost;
    } cases[] = {
        {"four quarters", {220, 160}, {"Q1", "Q2", "Q3", "Q4"}, 4, 4},
        {"a very long label beside a short one", {220, 160}, {QString(300000, QLatin1Char('x')), "b"}, 2, 2},
        {"10,000 labels on a tile", {200, 400}, labels(10000, "a"), 0, 0},
        {"1,000 labels on a card", {300, 150}, labels(1000, "label"), 0, 0},
        {"as many labels as pixels, nearly", {300, 150}, labels(150, "label"), 0, 150},
    };
    SkinFonts::registerFonts();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // One value of 1 for each label with a top of 2, so the data is plain and the number and
        // length of the labels alone decide the outcome.
        ZLVXColumnChart chart(c.size, c.labels, {QList<double>(c.labels.size(), 1.0)}, {"#1565C0"}, 2, false, false);
        QImage image(c.size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        chart.render(&image);
        EXPECT_GE(chart.drawnLabelCount(), c.drawnAtLeast);
        EXPECT_LE(chart.drawnLabelCount(), c.drawnAtMost);
        // Holds for every case whatever its own bounds: there are never more labels than pixels
        // across.
        EXPECT_LE(chart.drawnLabelCount(), c.size.width());
    }
}

// The value axis stands right of the widest value text, however many values there are.
TEST(MiniColumnChart, TheAxisStandsRightOfTheWidestValueText)
{
    SkinFonts::registerFonts();
    // The same font object goes to the metrics and to the chart's function, so the test holds even
    // where the system puts another font in its place.
    const QFont font = QFont(QStringLiteral("Helvetica"), 11);
    const QFontMetricsF metrics(font);
    ZLVXColumnChart::Series many(1);
    // Spreads 10,000 different values over 0 to 100002 in a fixed, unsorted order, so the widest
    // text is not simply the first or the last. The largest product, 9999 * 7919, is about 79
    // million and fits an int.
    for (int i = 0; i < 10000; ++i)
        many[0].append(double((i * 7919) % 100003));
    // The widest text need not belong to the largest number: digits can differ in width, a minus
    // sign adds some, and thousands and millions have forms of their own. The first case has
    // nothing to measure and has to give 0.
    const struct
    {
        const char *name;
        ZLVXColumnChart::Series series;
    } cases[] = {
        {"none", {}},
        {"one value", {{42}}},
        {"narrow and wide digits", {{111, 999, 1111, 808}}},
        {"thousands and millions", {{1500, 999, 2500000, -7, 64}}},
        {"two series", {{1, 2}, {333333, 7}}},
        {"not numbers", {{Nan, std::numeric_limits<double>::infinity(), -1e40}}},
        {"10,000 values", many},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Measures each value's text one by one. However widestValueText() gets its answer, it has
        // to match this slow count.
        double widest = 0;
        for (const QList<double> &values : c.series)
            for (double value : values)
                widest = std::max(widest, metrics.horizontalAdvance(ZLVXColumnChart::valueText(value)));
        EXPECT_DOUBLE_EQ(ZLVXColumnChart::widestValueText(font, c.series), widest);
    }
}

// Columns painted together look as each painted alone: one colour and its wash, and a border
// only where it fits inside a column.
TEST(MiniColumnChart, ColumnsPaintedTogetherLookAsEachAlone)
{
    // The columns of a case stand far enough apart to share no pixel, so painting them in one go
    // or in turn has no overlap to blend. Their fractional edges bring antialiasing into play.
    const struct
    {
        const char *name;
        ChartPaletteItem item;
        QList<QRectF> columns;
    } cases[] = {
        {"thin columns", ChartHelper::paletteItemForHex(QStringLiteral("1565C0"), true),
         {QRectF(2.2, 10, 0.4, 50), QRectF(5.7, 30.5, 0.3, 29.5), QRectF(9.1, 0.25, 0.6, 59.75)}},
        {"wide columns with their border", ChartHelper::paletteItemForHex(QStringLiteral("1565C0"), true),
         {QRectF(2, 10, 8, 50), QRectF(14.5, 30, 6.25, 30)}},
        {"unselected", ChartHelper::paletteItemForHex(QStringLiteral("1565C0"), false),
         {QRectF(2, 10, 0.5, 50), QRectF(14.5, 30, 6, 30)}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QImage together(QSize(32, 64), QImage::Format_ARGB32_Premultiplied);
        QImage alone(together.size(), together.format());
        together.fill(Qt::white);
        alone.fill(Qt::white);
        {
            QPainter painter(&together);
            painter.setRenderHint(QPainter::Antialiasing);
            // Each image is painted in its own block, so that its painter has ended before the
            // images are compared.
            c.item.paintRects(painter, c.columns);
        }
        {
            QPainter painter(&alone);
            painter.setRenderHint(QPainter::Antialiasing);
            for (const QRectF &column : c.columns)
                c.item.paintRect(painter, column);
        }
        // QImage compares pixel by pixel with no tolerance, so even a small difference in an
        // antialiased edge fails.
        EXPECT_EQ(together, alone);
    }
}

// Columns thinner than a pixel show in whole device pixels of their colour, one in every pixel
// of the chart, as tall as the tallest column there; nothing shows where every column is nought.
TEST(MiniColumnChart, ThinColumnsFillThePixelsTheyStandIn)
{
    SkinFonts::registerFonts();
    // 4000 columns on at most 300 pixels are more than 13 to a pixel, and still more than 6 to a
    // device pixel at a ratio of 2. Every second value is 0, yet a tall column stands in each
    // pixel.
    const int count = 4000;
    const QSize size(300, 150);
    QList<double> values;
    for (int i = 0; i < count; ++i)
        values.append(i % 2 ? 0.0 : 10.0);
    const struct
    {
        const char *name;
        QList<double> values;
        bool columnsShow;
    } cases[] = {
        {"tall columns between nought ones", values, true},
        {"all nought", QList<double>(count, 0.0), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ZLVXColumnChart chart(size, QStringList(count, QStringLiteral("a")), {c.values}, {"#1565C0"}, 10, false, false);
        // Twice the pixels with a ratio of 2: the chart still draws in its own 300 by 150 units,
        // while the image is read in device pixels of 600 by 300.
        QImage image(size * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        image.fill(Qt::white);
        chart.render(&image);
        const QImage plain = image.convertToFormat(QImage::Format_RGB32);
        // Halfway up the plot, from a little right of the axis to a little short of the end: the
        // two device pixels of each pixel.
        const int y = plain.height() / 2;
        // White and grey have equal red and blue, so the background and grey lines do not count.
        // The margin of 40 also leaves out faint tints.
        const auto blue = [&plain, y](int x) { return QColor(plain.pixel(x, y)).blue() > QColor(plain.pixel(x, y)).red() + 40; };
        int coloured = 0;
        int looked = 0;
        // x counts the chart's own pixels, so x = 100 looks at device pixels 200 and 201, and
        // colour in either is enough. The pixels looked at are counted because the start depends
        // on the axis, and so on the font.
        for (int x = int(chart.lineLocation()) + 10; x < size.width() - 10; ++x, ++looked)
            if (blue(2 * x) || blue(2 * x + 1))
                ++coloured;
        if (c.columnsShow)
            EXPECT_EQ(coloured, looked);
        else
            EXPECT_EQ(coloured, 0);
    }
}

TEST(MiniPieChart, NegativesCountAsZeroAndEveryLabelHasAColour)
{
    std::unique_ptr<ZLVXPieChart> pie(ZLVXPieChart::initWithSize({240, 120}, {"A", "B", "C", "D"}, {5, -3, 5}, "#FF0000", false, true));
    // A negative or NaN value turns into 0 but keeps its place, so that the values still line up
    // with their labels and colours.
    EXPECT_EQ(ZLVXPieChart::drawnValues({5, -3, Nan, 2}), QList<double>({5, 0, 0, 2}));
    // Four labels but three values: the number of colours follows the labels, so the legend row
    // without a value has one too.
    EXPECT_EQ(pie->colors(), GeneralHelpers::colorsForPieChart({}, 4));
    EXPECT_EQ(pie->startColor(), QStringLiteral("#FF0000"));
    EXPECT_EQ(pie->numberOfItemsInCarousel(pie->legendView()), 4);
    EXPECT_EQ(pie->valueForOption(pie->legendView(), kit::CarouselOption::Wrap, 0), 1.0);
    // The passed 0.5 must not come back. Which of the two spacings applies depends on how the
    // device is held, and this test does not set that.
    const double spacing = pie->valueForOption(pie->legendView(), kit::CarouselOption::Spacing, 0.5);
    EXPECT_TRUE(spacing == 0.08 || spacing == 0.12);
    // The pie has no setting of its own for this option, so the value passed in comes back
    // unchanged.
    EXPECT_EQ(pie->valueForOption(pie->legendView(), kit::CarouselOption::VisibleItems, 7), 7);
    // No view is offered for reuse, so a new row is made, which the test owns and deletes below.
    auto *row = dynamic_cast<SmallLegendItemView *>(pie->viewForItemAtIndex(pie->legendView(), 3, nullptr));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->titleLabel()->text(), QStringLiteral("D"));
    // Labels come from data. As plain text, one such as "<b>x</b>" shows its characters and is not
    // read as markup.
    EXPECT_EQ(row->titleLabel()->textFormat(), Qt::PlainText);
    delete row;
}

TEST(MiniPieChart, LegendRowsStepByTheShareOfItsWidthThatTheWayTheDeviceIsHeldGives)
{
    using platform::camera::DeviceOrientation;
    // Lying flat or unknown, the legend keeps the linear carousel's own spacing of one item width.
    const struct
    {
        DeviceOrientation orientation;
        double spacing;
    } cases[] = {{DeviceOrientation::Portrait, 0.12},      {DeviceOrientation::PortraitUpsideDown, 0.12},
                 {DeviceOrientation::LandscapeLeft, 0.08}, {DeviceOrientation::LandscapeRight, 0.08},
                 {DeviceOrientation::FaceUp, 1.0},         {DeviceOrientation::FaceDown, 1.0},
                 {DeviceOrientation::Unknown, 1.0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.orientation));
        // Set before the pie is built and its legend laid out, so that both see this orientation.
        platform::camera::setDeviceOrientationOverride(c.orientation);
        std::unique_ptr<ZLVXPieChart> pie(
            ZLVXPieChart::initWithSize({240, 400}, {"A", "B", "C"}, {1, 2, 3}, "#FF0000", false, false));
        kit::Carousel *legend = pie->legendView();
        ASSERT_TRUE(legend);
        // Lays the rows out now, so that the item views asked for below exist and have their
        // places.
        legend->reloadData();
        const QWidget *first = legend->itemViewAtIndex(0);
        const QWidget *second = legend->itemViewAtIndex(1);
        ASSERT_TRUE(first && second);
        // The step is a share of the legend's width, not of its height: a legend 200 wide would
        // step by 24 at 0.12 and by 16 at 0.08. Widget geometry is in whole pixels, hence the
        // tolerance of 1.
        EXPECT_NEAR(second->geometry().center().y() - first->geometry().center().y(), legend->width() * c.spacing, 1.0);
    }
    // The override outlasts the test, so it is cleared for the tests that follow.
    platform::camera::setDeviceOrientationOverride(std::nullopt);
}

// Draws a picture to be looked at. The test itself checks only that everything draws and that the
// sheet is saved.
TEST(MiniCharts, ASheetOfSparksAndMiniCharts)
{
    SkinFonts::registerFonts();
    QImage sheet(480, 360, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    const ZLChartImagesFactory::Gaps gaps{1.0, 2.5, 0.75};
    // Three kinds of rows: all positive, mixed signs with a bottom of -4, and fractions below 1.
    // None is empty, which the maximum and minimum below rely on.
    const QList<QList<double>> rows = {{3, 7, 5, 2, 8, 6}, {-4, 6, 2, -1, 3, 5}, {0.4, 0.8, 0.2, 0.6, 0.1, 0.9}};
    for (int i = 0; i < rows.size(); ++i) {
        const QList<double> &values = rows.at(i);
        const double top = *std::max_element(values.begin(), values.end());
        const double bottom = *std::min_element(values.begin(), values.end());
        painter.drawImage(QPointF(10, 10 + 40 * i), ZLChartImagesFactory::sparkBarChartImageOfSize({100, 30}, {values}, {QColor(0x15, 0x65, 0xC0)}, top, bottom, gaps));
        painter.drawImage(QPointF(130, 10 + 40 * i), ZLChartImagesFactory::sparkLineChartImageOfSize({100, 30}, {values}, {}, top, bottom, gaps, 2));
    }
    ZLVXColumnChart columns({220, 160}, {"Q1", "Q2", "Q3", "Q4"}, {{12000, 18000, 9000, 15000}, {8000, 11000, 14000, 6000}},
                            {"#1565C0", "#F9A825"}, 20000, false, false);
    columns.render(&painter, QPoint(250, 10));
    // The second label carries markup on purpose: the sheet should show the tags as text.
    std::unique_ptr<ZLVXPieChart> pie(
        ZLVXPieChart::initWithSize({220, 160}, {"Repair", "<b>Maintenance</b>", "Install", "Inspection"}, {23, 17, 9, 6}, {}, false, false));
    pie->render(&painter, QPoint(10, 180));
    // Both values count as 0, so there is no total to take shares of. The chart still has to draw.
    std::unique_ptr<ZLVXPieChart> empty(ZLVXPieChart::initWithSize({220, 160}, {"A", "B"}, {0, -5}, {}, false, false));
    empty->render(&painter, QPoint(250, 180));
    // Ends painting before the sheet is saved, since it is not to be read while a painter is
    // active on it.
    painter.end();
    EXPECT_TRUE(tests::saveGrab(sheet, QStringLiteral("sparks-and-mini-charts")));
}

} // namespace
