// 2,000 spark bar and line pictures of 12 values at list-row size on four workers, against the
// same bars drawn as plain QPainter rectangles in the same run. Prints "ratio" (goal: at most 2).
#include "templates/base/ZLChartImagesFactory.h"

#include <QGuiApplication>
#include <QPainter>

#include "bench/support/Goals.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr int kImages = 2000;
constexpr int kWorkers = 4;
const QSizeF kRowSize(100, 30);
const ZLChartImagesFactory::Gaps kGaps{1.0, 2.5, 0.75};

// The values depend on i alone, so the spark run and the plain run draw the same data. They lie
// between -8.5 and 30.5 on both sides of zero: for i = 1 the first is 7 - 8.5 = -1.5 and the
// second 20 - 8.5 = 11.5.
QList<double> valuesFor(int i)
{
    QList<double> values;
    for (int j = 0; j < 12; ++j)
        values.append(double((i * 7 + j * 13) % 40) - 8.5);
    return values;
}

// The same bars as plain rectangles: the floor any spark picture costs.
QImage plainBars(const QList<double> &values)
{
    // 200 x 60 pixels at a device pixel ratio of 2, so the painter below works in the 100 x 30
    // units of kRowSize. The ratio has to match setImageScale(2) in main, or the two sides would
    // fill different numbers of pixels.
    QImage image(int(kRowSize.width() * 2), int(kRowSize.height() * 2), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    const double slot = kRowSize.width() / values.size();
    for (int j = 0; j < values.size(); ++j) {
        painter.setBrush(values.at(j) < 0 ? QColor(Qt::red) : QColor(0x15, 0x65, 0xC0));
        // Bars grow from the line y = 15. A value of 30 gives y = 5 and height 10; a value of -1.5
        // gives y = 15.5 and height -0.5, which reaches back up to 15.
        painter.drawRect(QRectF(j * slot, 15 - values.at(j) / 3, slot * 0.9, values.at(j) / 3));
    }
    return image;
}

template<typename Draw>
double runOnWorkers(Draw draw)
{
    // Shared counter that hands each index to one worker, so a slow picture does not hold up a
    // fixed share. A worker stops at the first index of kImages or above.
    std::atomic<int> next{0};
    std::atomic<qint64> sink{0};
    // Starting and joining the threads is inside the measure, for both kinds of picture alike.
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
        workers.emplace_back([&] {
            for (int i = next++; i < kImages; i = next++)
                sink += draw(i).width();
        });
    // The workers hold references to the locals above, so they must end before this function
    // returns.
    for (std::thread &worker : workers)
        worker.join();
    benchmark::DoNotOptimize(sink.load());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double sparkSeconds()
{
    return runOnWorkers([](int i) {
        const QList<double> values = valuesFor(i);
        const double top = *std::max_element(values.begin(), values.end());
        const double bottom = *std::min_element(values.begin(), values.end());
        return i % 2 == 0 ? ZLChartImagesFactory::sparkBarChartImageOfSize(kRowSize, {values}, {QColor(0x15, 0x65, 0xC0)}, top, bottom, kGaps)
                          : ZLChartImagesFactory::sparkLineChartImageOfSize(kRowSize, {values}, {}, top, bottom, kGaps, 2.0);
    });
}

double plainSeconds()
{
    return runOnWorkers([](int i) { return plainBars(valuesFor(i)); });
}

void BM_SparkImages(benchmark::State &state)
{
    for (auto _ : state) {
        const double spark = sparkSeconds();
        const double plain = plainSeconds();
        // The reported time is the spark run alone; the plain run enters through the counters.
        state.SetIterationTime(spark);
        state.counters["ratio"] = plain > 0 ? spark / plain : 0;
        state.counters["spark_ms"] = spark * 1000;
        state.counters["plain_ms"] = plain * 1000;
    }
}
BENCHMARK(BM_SparkImages)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while the application object is constructed, so this has to
    // come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    ZLChartImagesFactory::setImageScale(2);
    // Warm up the painter's caches once before timing.
    sparkSeconds();
    // This pair feeds the printed line; the registered benchmark measures its own pairs
    // afterwards.
    const double spark = sparkSeconds();
    const double plain = plainSeconds();
    std::printf("ratio %.2f (spark %.1f ms, plain %.1f ms for %d pictures on %d workers)\n", plain > 0 ? spark / plain : 0.0,
                spark * 1000, plain * 1000, kImages, kWorkers);
    benchmark::Initialize(&argc, argv);
    bench::runAgainstGoals({{"BM_SparkImages", 2, bench::Measure::Counter, "ratio", true}});
    benchmark::Shutdown();
    return 0;
}
