// Mini charts whatever the server sends: a tile's or a card's value read, its chart view built
// and painted once, as a cell shows it. The inputs: a 400 KB value of 199,990 labels on a
// 200 x 400 tile, 300 KB of labels in a card, and the largest chart either reads (10,000 values
// with 10,000 labels) in both. Goal: one frame, 16 ms, for each.

#include "templates/cards/CardMiniChart.h"
#include "templates/charts/screens/ChartsRegistration.h"
#include "templates/dashboard/tiles/DashboardChartCollectionViewCell.h"

#include "platform/foundation/Bundle.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include "bench/support/Frame.h"
#include "bench/support/Goals.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QSize kTile(200, 400);
const QSize kCard(300, 150);

// "bvg;1565C0;1;" and `labels` times "a|", then ";1": one value, very many labels.
QString manyLabels(int labels)
{
    return QStringLiteral("bvg;1565C0;1;") + QStringLiteral("a|").repeated(labels) + QStringLiteral(";1");
}

// `count` values and as many labels, each label a word of its own.
QString largestChart(int count)
{
    QStringList values;
    QStringList labels;
    for (int i = 0; i < count; ++i) {
        values << QString::number((i * 7919) % 1000);
        labels << QStringLiteral("Item %1").arg(i);
    }
    return QStringLiteral("bvg;1565C0;") + values.join(QLatin1Char(',')) + QLatin1Char(';') + labels.join(QLatin1Char('|'))
           + QStringLiteral(";1000");
}

// A value past the readers' bounds is refused before anything is split or drawn: "drawn" tells
// whether a run's frames painted a chart or only refused its value.
void paintOnce(QWidget *view, const QSize &size)
{
    QImage image(size * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::white);
    QPainter painter(&image);
    view->render(&painter);
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
}

void tile(benchmark::State &state, const QString &value)
{
    int drawn = 0;
    bench::Frames frames(state);
    for (auto _ : state) {
        frames.time([&] {
            const DashboardChartCollectionViewCell::Reading reading = DashboardChartCollectionViewCell::readValue(value);
            if (reading.chart) {
                const std::unique_ptr<QWidget> view(CardChartFactory::chartView(*reading.chart, kTile));
                if (view) {
                    paintOnce(view.get(), kTile);
                    ++drawn;
                }
            }
        });
    }
    state.counters["drawn"] = drawn;
}

void card(benchmark::State &state, const QString &value)
{
    int drawn = 0;
    bench::Frames frames(state);
    for (auto _ : state) {
        frames.time([&] {
            if (const std::optional<CardMiniChart> chart = CardMiniChart::fromValue(value)) {
                const std::unique_ptr<QWidget> view(CardChartFactory::chartView(*chart, kCard));
                if (view) {
                    paintOnce(view.get(), kCard);
                    ++drawn;
                }
            }
        });
    }
    state.counters["drawn"] = drawn;
}

void tileManyLabels(benchmark::State &state) { tile(state, manyLabels(199990)); }
void cardManyLabels(benchmark::State &state) { card(state, manyLabels(149990)); }
void tileLargestChart(benchmark::State &state) { tile(state, largestChart(10000)); }
void cardLargestChart(benchmark::State &state) { card(state, largestChart(10000)); }

} // namespace

BENCHMARK(tileManyLabels)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(cardManyLabels)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(tileLargestChart)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(cardLargestChart)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    platform::Bundle::setMainPath(QStringLiteral(ZENLARK_RESOURCES_DIR));
    registerMiniCharts();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::runAgainstGoals({bench::frameGoal("tileManyLabels", 16), bench::frameGoal("cardManyLabels", 16), bench::frameGoal("tileLargestChart", 16), bench::frameGoal("cardLargestChart", 16)});
    benchmark::Shutdown();
    return 0;
}
