// Map snapshots of 300 by 145 points at scale 2 over tiles already in memory, as list rows,
// cover-flow items and cards ask for them: one iteration is 100 snapshots, each from its start
// (any thread) to its completion on a work queue; the composing never runs on the main queue.
// Goals: the hundred snapshots at most 150 ms, the rows' pictures of a screen as it opens; one
// snapshot at most 8 ms, the picture of a row scrolled into view, ready by the next frame.

#include "platform/foundation/Dispatch.h"
#include "platform/maps/MapSnapshotter.h"
#include "platform/maps/TileCache.h"

#include <QApplication>
#include <QElapsedTimer>

#include <atomic>
#include <cmath>

#include "bench/support/Goals.h"

#include <benchmark/benchmark.h>

using namespace platform::maps;
namespace dispatch = platform::dispatch;

namespace {

const QString kTileTemplate = QStringLiteral("http://tiles.bench.invalid/{z}/{x}/{y}.png");
constexpr int kSnapshots = 100;

SnapshotOptions optionsFor(int i)
{
    SnapshotOptions options;
    options.region = regionWithDistance({47.5 + 0.002 * i, -122.4 + 0.003 * i}, 1500, 1500);
    options.size = QSizeF(300, 145);
    options.scale = 2;
    return options;
}

void preloadTiles()
{
    TileCache::shared().setTemplates(kTileTemplate, kTileTemplate);
    QImage tile(TileSize, TileSize, QImage::Format_RGB32);
    for (int i = 0; i < kSnapshots; ++i) {
        const SnapshotOptions options = optionsFor(i);
        const int zoom = MapSnapshotter::tileZoom(options);
        const QPointF center = worldPoint(options.region.center) * std::exp2(zoom);
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                tile.fill(QColor((dx * 30 + 128) & 255, (dy * 30 + 128) & 255, 90));
                TileCache::shared().preload(kTileTemplate, zoom, int(center.x() / TileSize) + dx, int(center.y() / TileSize) + dy, tile);
            }
    }
}

void BM_HundredSnapshots(benchmark::State &state)
{
    preloadTiles();
    for (auto _ : state) {
        std::atomic<int> done{0};
        std::atomic<int> failed{0};
        std::vector<std::unique_ptr<MapSnapshotter>> snapshotters;
        for (int i = 0; i < kSnapshots; ++i) {
            snapshotters.push_back(std::make_unique<MapSnapshotter>(optionsFor(i)));
            snapshotters.back()->start([&](const std::optional<Snapshot> &snapshot, const platform::Error &) {
                if (!snapshot)
                    ++failed;
                ++done;
            });
        }
        while (done < kSnapshots)
            dispatch::runMainFor(1);
        if (failed)
            state.SkipWithError("a snapshot failed");
    }
    state.counters["per_snapshot"] = benchmark::Counter(double(kSnapshots), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One snapshot alone, start to completion.
void BM_OneSnapshot(benchmark::State &state)
{
    preloadTiles();
    for (auto _ : state) {
        std::atomic<bool> done{false};
        MapSnapshotter snapshotter(optionsFor(int(state.iterations() % kSnapshots)));
        snapshotter.start([&](const std::optional<Snapshot> &, const platform::Error &) { done = true; });
        while (!done)
            dispatch::runMainFor(1);
    }
}

} // namespace

BENCHMARK(BM_HundredSnapshots)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OneSnapshot)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::runAgainstGoals({{"BM_HundredSnapshots", 150}, {"BM_OneSnapshot", 8}});
    benchmark::Shutdown();
    return 0;
}
