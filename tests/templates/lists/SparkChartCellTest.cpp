// The spark-chart row: the values it reads from the row's other columns (without the device's
// region), the chart kinds, the page cache, and the guards against a reused cell and a page that
// has gone; the chart pictures themselves.

#include "RowCellsTestSupport.h"

#include "templates/base/ZLChartImagesFactory.h"
#include "templates/lists/ZLTemplatesSparkChartTableViewCell.h"

#include "Model/CoreData/ZLSparkChart.h"

#include "platform/foundation/Dispatch.h"

#include <QLocale>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

namespace templatestest {
namespace {

namespace dispatch = platform::dispatch;
using SparkRow = ZLTemplatesSparkChartTableViewCell;

// Lets a test decide when charts are drawn. The page's image queue can be held while the cell is
// filled, reused or left without its page, and then released; the page's cache tells whether a
// chart was made.
class SparkChartCellTest : public RowCellsTest
{
protected:
    std::unique_ptr<SparkRow> cell = load<SparkRow>(SparkRow::NibName);

    void SetUp() override
    {
        RowCellsTest::SetUp();
        // Replaces the height of 70 that load gave the cell.
        cell->resize(375, 86);
    }
    void TearDown() override
    {
        // Must come first: a job left by hold() loops until the flag is set, and it reads that
        // flag from this fixture.
        release();
        // The default locale belongs to the whole process, so a test that changed it must not pass
        // it on.
        QLocale::setDefault(QLocale::c());
        RowCellsTest::TearDown();
    }

    // The model of a spark column over source columns holding `values`, in their order.
    CellViewModelRef sparkModel(const std::vector<QString> &values, const QString &kind = QStringLiteral("Bar"),
                                const QString &name = QStringLiteral("Monthly"))
    {
        // The spark column goes first, so its model is the row's first and the sources start at
        // index 1.
        std::vector<ColumnSpec> specs{{QStringLiteral("SparkChart"), QStringLiteral("")}};
        specs.front().name = name;
        for (const QString &value : values)
            specs.push_back({QStringLiteral("Text"), value});
        RowViewModelRef row = rowModel(specs);
        QStringList sources;
        // The IDs are read from the finished columns because rowModel numbers them itself: for
        // three values in a test's first model the spark column is C1 and the sources are C2, C3
        // and C4.
        for (size_t i = 1; i < specs.size(); ++i)
            sources << row->columnsModels()[int(i)]->metaDataColumn()->dataItemColumnID();
        Ref<ZLSparkChart> chart = main()->insert<ZLSparkChart>();
        chart->setType(kind);
        chart->setColor(QColor(0x2E, 0x7D, 0x32));
        chart->setDataSourceIds(sources);
        CellViewModelRef model = row->columnsModels().first();
        // The chart record is attached once the row model exists. The model gives its column out
        // as const, hence the cast.
        const_cast<ZLGridColumn *>(model->metaDataColumn().get())->setSparkChart(chart);
        return model;
    }

    // Holds the page's image queue until release(): jobs queued meanwhile wait behind it.
    void hold()
    {
        // Lowered before the job is queued; otherwise the job could find the flag still raised and
        // end at once.
        m_released = false;
        page.imageTaskQ()->async([this] {
            while (!m_released.load())
                QThread::msleep(1);
        });
    }
    void release() { m_released = true; }

    // Looks under the key that the cell stores with. A missing entry and a null picture both count
    // as not cached.
    bool cached(const CellViewModelRef &model) const
    {
        const std::optional<QImage> image = page.sharedCache()->object(model->cacheKey(SparkRow::CachePrefix));
        return image && !image->isNull();
    }
    // Runs the main loop until the chart is in the cache. Tests read the cell's picture directly
    // afterwards, so the cell must have its chart by the time this returns.
    bool waitForChart(const CellViewModelRef &model) const
    {
        return dispatch::runMainUntil([&] { return cached(model); }, 20000);
    }

private:
    // Starts raised, so that tests which never hold the queue are not delayed. Atomic because the
    // main thread writes it while the queue's job reads it.
    std::atomic_bool m_released{true};
};

TEST_F(SparkChartCellTest, DrawsOnTheQueue_CachesUnderSparkRowColumnAndShows)
{
    CellViewModelRef model = sparkModel({QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("4")});
    cell->setCellModel(model);
    EXPECT_EQ(model->columnType(), QStringLiteral("SparkChart"));
    EXPECT_EQ(cell->titleLabel()->text(), QStringLiteral("Monthly"));
    // The main loop has not run since the fill, so the picture must still be missing even if the
    // queue has already finished drawing.
    EXPECT_TRUE(cell->sparkImageView()->image().isNull()) << "nothing is drawn on the main thread";
    ASSERT_TRUE(waitForChart(model));
    EXPECT_TRUE(model->cacheKey(SparkRow::CachePrefix).name.startsWith(QStringLiteral("spark")));
    // With row ID 1001 and column ID C1 the name is spark1001-C1. Row and column are both needed,
    // as a row may have several charts.
    EXPECT_EQ(model->cacheKey(SparkRow::CachePrefix).name,
              QStringLiteral("spark%1-%2").arg(model->diRow()->rowID()).arg(model->metaDataColumn()->columnID()));
    EXPECT_FALSE(cell->sparkImageView()->image().isNull());
}

TEST_F(SparkChartCellTest, ACachedChartShowsInTheSameDrawWithNoJob)
{
    CellViewModelRef model = sparkModel({QStringLiteral("1"), QStringLiteral("2")});
    cell->setCellModel(model);
    ASSERT_TRUE(waitForChart(model));
    const QImage chart = cell->sparkImageView()->image();
    // Empties the cell but not the page's cache, so the next fill has to get its picture from
    // there.
    cell->prepareForReuse();
    EXPECT_TRUE(cell->sparkImageView()->image().isNull());
    EXPECT_EQ(cell->titleLabel()->text(), QStringLiteral(""));
    hold(); // a job would wait here; a cached chart needs none
    cell->setCellModel(model);
    // Checked without running the main loop, so the chart can only have been set during the fill.
    EXPECT_EQ(cell->sparkImageView()->image(), chart);
}

TEST_F(SparkChartCellTest, ALateChartGoesIntoTheCacheUnderItsRowNotIntoTheReusedCell)
{
    CellViewModelRef first = sparkModel({QStringLiteral("1"), QStringLiteral("9")});
    CellViewModelRef second = sparkModel({QStringLiteral("-4"), QStringLiteral("2")});
    // Both drawing jobs wait behind the hold, so the first chart cannot be finished before the
    // cell belongs to the second row.
    hold();
    cell->setCellModel(first);
    cell->prepareForReuse();
    cell->setCellModel(second);
    release();
    // The first chart is still wanted in the cache, although the cell that asked for it has moved
    // on.
    ASSERT_TRUE(waitForChart(first));
    ASSERT_TRUE(waitForChart(second));
    const std::optional<QImage> secondChart = page.sharedCache()->object(second->cacheKey(SparkRow::CachePrefix));
    const std::optional<QImage> firstChart = page.sharedCache()->object(first->cacheKey(SparkRow::CachePrefix));
    ASSERT_TRUE(secondChart && firstChart);
    // The two pictures must differ, or the next check could not tell which row's chart the cell
    // shows.
    EXPECT_NE(*firstChart, *secondChart);
    EXPECT_EQ(cell->sparkImageView()->image(), *secondChart);
}

TEST_F(SparkChartCellTest, ThePageGoneBeforeTheChart_NothingStoredOrShown)
{
    CellViewModelRef model = sparkModel({QStringLiteral("1"), QStringLiteral("2")});
    hold();
    cell->setCellModel(model);
    // Cancelled while the drawing job is still waiting, so the job starts with the page already
    // gone.
    page.cancel();
    release();
    dispatch::runMainFor(200);
    EXPECT_FALSE(cached(model));
    EXPECT_TRUE(cell->sparkImageView()->image().isNull());
}

TEST_F(SparkChartCellTest, KindsOtherThanBarAndLine_NoChart)
{
    // Kinds are matched with their letter case: bar and LINE draw nothing, while Bar and Line do.
    for (const QString &kind : {QStringLiteral("bar"), QStringLiteral("LINE"), QStringLiteral("Pie")}) {
        CellViewModelRef model = sparkModel({QStringLiteral("1"), QStringLiteral("2")}, kind);
        cell->prepareForReuse();
        cell->setCellModel(model);
        dispatch::runMainFor(100);
        EXPECT_FALSE(cached(model)) << kind.toStdString();
        EXPECT_TRUE(cell->sparkImageView()->image().isNull()) << kind.toStdString();
    }
    // The counterpart on the same cell and page, which shows that the empty results above come
    // from the kind.
    CellViewModelRef line = sparkModel({QStringLiteral("1"), QStringLiteral("2")}, QStringLiteral("Line"));
    cell->setCellModel(line);
    EXPECT_TRUE(waitForChart(line));
}

TEST_F(SparkChartCellTest, AnotherColumnType_TitleOnlyAndNoTapWord)
{
    // The type differs from SparkChart in letter case alone, and that is enough to leave the row
    // with just its title.
    ColumnSpec text{QStringLiteral("sparkchart"), QStringLiteral("1")};
    text.name = QStringLiteral("Trend");
    CellViewModelRef model = cellModel(text);
    cell->setCellModel(model);
    dispatch::runMainFor(50);
    EXPECT_EQ(cell->titleLabel()->text(), QStringLiteral("Trend"));
    EXPECT_NE(model->columnType(), QStringLiteral("SparkChart"));
    EXPECT_TRUE(cell->sparkImageView()->image().isNull());
}

TEST_F(SparkChartCellTest, NoRecordOrNoFriendlyName)
{
    // cellModel attaches no chart record, so the column has the right type but nothing to draw
    // from.
    CellViewModelRef bare = cellModel({QStringLiteral("SparkChart"), QStringLiteral("")});
    cell->setCellModel(bare);
    dispatch::runMainFor(50);
    EXPECT_FALSE(cached(bare));
    CellViewModelRef unnamed = sparkModel({QStringLiteral("1")}, QStringLiteral("Bar"), QString());
    // Set to null directly as well, so the result does not depend on what gridColumn makes of a
    // null name.
    const_cast<ZLGridColumn *>(unnamed->metaDataColumn().get())->setColumnFriendlyName(QString());
    cell->setCellModel(unnamed);
    EXPECT_TRUE(cell->titleLabel()->text().isEmpty());
    // A missing name leaves the title empty but does not stop the chart.
    EXPECT_TRUE(waitForChart(unnamed));
}

// A text as the server sends it and the number that the chart must use for it.
struct ValueCase
{
    const char *label;
    QString text;
    float value;
};

// Test lines name a case by its label.
void PrintTo(const ValueCase &value, std::ostream *os)
{
    *os << (value.label ? value.label : "");
}

// Needs no cell or page, because chartValue is called on the class itself.
class SparkChartValue : public ::testing::TestWithParam<ValueCase>
{
};

TEST_P(SparkChartValue, ServerNumbersReadWithAFullStopWhateverTheRegion)
{
    const ValueCase &c = GetParam();
    // German writes the decimal sign as a comma. A reading that followed the region would take
    // 12,5 as 12.5 there and fail the decimalComma case, which expects 0 in both regions.
    for (const QLocale &region : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
        QLocale::setDefault(region);
        EXPECT_FLOAT_EQ(SparkRow::chartValue(c.text), c.value) << region.name().toStdString();
    }
    // Puts the process-wide locale back, as this suite has no TearDown of its own.
    QLocale::setDefault(QLocale::c());
}

// Whatever is not a finite number counts as 0, so one bad text cannot spoil a chart's range. That
// includes nan and inf, which a number parser may accept, and 1e309, which is beyond both float
// and double.
INSTANTIATE_TEST_SUITE_P(
    Texts, SparkChartValue,
    ::testing::Values(ValueCase{"fraction", QStringLiteral("12.5"), 12.5f}, ValueCase{"negative", QStringLiteral("-3"), -3.0f},
                      ValueCase{"letters", QStringLiteral("abc"), 0.0f}, ValueCase{"empty", QStringLiteral(""), 0.0f},
                      ValueCase{"nan", QStringLiteral("nan"), 0.0f}, ValueCase{"infinite", QStringLiteral("inf"), 0.0f},
                      ValueCase{"pastFloat", QStringLiteral("1e309"), 0.0f},
                      ValueCase{"decimalComma", QStringLiteral("12,5"), 0.0f}),
    [](const ::testing::TestParamInfo<ValueCase> &info) { return std::string(info.param.label); });

TEST_F(SparkChartCellTest, OnAGermanDevice_FractionsStillChart)
{
    // Set before the fill, so that the values are read under the German locale; TearDown puts it
    // back.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // A chart of 12.5 alone against one of 0 alone: equal pictures would mean 12.5 read as 0.
    CellViewModelRef fraction = sparkModel({QStringLiteral("12.5"), QStringLiteral("25")});
    // Both rows end in 25 and so share their highest value. Only the first value can make the
    // pictures differ: if 12.5 were read as 0, both rows would be 0 and 25.
    CellViewModelRef zeros = sparkModel({QStringLiteral("0"), QStringLiteral("25")});
    cell->setCellModel(fraction);
    ASSERT_TRUE(waitForChart(fraction));
    cell->setCellModel(zeros);
    ASSERT_TRUE(waitForChart(zeros));
    EXPECT_NE(*page.sharedCache()->object(fraction->cacheKey(SparkRow::CachePrefix)),
              *page.sharedCache()->object(zeros->cacheKey(SparkRow::CachePrefix)));
}

TEST_F(SparkChartCellTest, AThousandSourcesAndMissingCells_StillOneChart)
{
    std::vector<QString> values(1000, QStringLiteral("7"));
    CellViewModelRef model = sparkModel(values);
    // A source the row has no cell for counts as 0.
    Ref<ZLSparkChart> chart = model->metaDataColumn()->sparkChart();
    // The unknown ID is added to a list of 1000, so the chart is drawn from 1001 sources, and the
    // missing one must not stop it.
    chart->setDataSourceIds(chart->dataSourceIds() << QStringLiteral("NO_SUCH_COLUMN"));
    cell->setCellModel(model);
    EXPECT_TRUE(waitForChart(model));
}

TEST(SparkCharts, RangeAndColours)
{
    const QSizeF size(100, 40);
    // The third gap is the headroom that the height check below takes off.
    const ZLChartImagesFactory::Gaps gaps{1.0, 2.5, 0.75};
    const QImage bars = ZLChartImagesFactory::sparkBarChartImageOfSize(size, {{4, -3, 2}}, {QColor(Qt::blue)}, 4, -3, gaps);
    ASSERT_FALSE(bars.isNull());
    // The bar picture is the headroom lower than asked, to the nearest pixel.
    EXPECT_EQ(bars.deviceIndependentSize().width(), size.width());
    // 40 less 0.75 is 39.25, and a picture has whole pixels, so a height of 39 is 0.25 away and
    // passes.
    EXPECT_NEAR(bars.deviceIndependentSize().height(), size.height() - gaps[2], 0.5);
    // Looks for one fully opaque pixel of exactly this colour. Blended pixels at the edges of a
    // shape do not count.
    auto hasColour = [](const QImage &image, QRgb rgb) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF) && qAlpha(image.pixel(x, y)) == 255)
                    return true;
        return false;
    };
    EXPECT_TRUE(hasColour(bars, qRgb(0, 0, 255)));
    EXPECT_TRUE(hasColour(bars, qRgb(255, 0, 0))) << "a value below zero is red";
    // The same series with 0.5 in place of -3: no red here means that the red above came from the
    // negative value.
    const QImage positive = ZLChartImagesFactory::sparkBarChartImageOfSize(size, {{4, 0.5, 2}}, {QColor(Qt::blue)}, 4, 0.5, gaps);
    EXPECT_FALSE(hasColour(positive, qRgb(255, 0, 0)));
    // Equal values, an empty series and a zero size.
    EXPECT_FALSE(ZLChartImagesFactory::sparkBarChartImageOfSize(size, {{3, 3}}, {QColor(Qt::blue)}, 3, 3, gaps).isNull());
    // An empty series still gives a picture, whereas a size without width gives a null one.
    EXPECT_FALSE(ZLChartImagesFactory::sparkLineChartImageOfSize(size, {{}}, {}, 0, 0, gaps, 2).isNull());
    EXPECT_TRUE(ZLChartImagesFactory::sparkLineChartImageOfSize(QSizeF(0, 40), {{1, 2}}, {}, 2, 1, gaps, 2).isNull());
    const QImage line = ZLChartImagesFactory::sparkLineChartImageOfSize(size, {{1, 5, 2, 4}}, {QColor(Qt::blue)}, 5, 1, gaps, 2);
    // Blue is passed as the series' colour and must not appear in the line picture.
    EXPECT_FALSE(hasColour(line, qRgb(0, 0, 255))) << "the line takes the skin's spark colour, not the series'";
}

} // namespace
} // namespace templatestest
