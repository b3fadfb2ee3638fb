// The map image factory over tiles already in memory: 100 address pictures of 300 by 145 points
// at scale 2 with the pin, as list rows, cover-flow items and cards ask for them (each from the
// geocoder's answer to its completion on a work queue: snapshot, crop and pin in one picture),
// the blurred map of the sign-in screen (812 by 200 points, snapshot and blur), and the blur
// alone.
// Goals: 150 ms each, what opening a screen may take: the hundred pictures are a list's (or a
// cover flow's) rows filled as the screen opens, the blurred map is the sign-in screen's
// background, drawn as that screen opens, and the blur is the larger part of it.

#include "templates/base/ZLMapImageFactory.h"

#include "Model/SkinFonts.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FileLocations.h"
#include "platform/kit/Screen.h"
#include "platform/maps/MapSnapshotter.h"
#include "platform/maps/TileCache.h"

#include <QApplication>
#include <QTemporaryDir>

#include <atomic>
#include <cmath>

#include "bench/support/Goals.h"

#include <benchmark/benchmark.h>

namespace dispatch = platform::dispatch;
using namespace platform::maps;

namespace {

const QString kTileTemplate = QStringLiteral("http://tiles.bench.invalid/{z}/{x}/{y}.png");
constexpr int kPictures = 100;
const QSizeF kSize(300, 145);

platform::location::Coordinate placeFor(int i)
{
    return {47.5 + 0.002 * i, -122.4 + 0.003 * i};
}

void preload(const SnapshotOptions &options, int reach)
{
    QImage tile(TileSize, TileSize, QImage::Format_RGB32);
    const int zoom = MapSnapshotter::tileZoom(options);
    const QPointF center = worldPoint(options.region.center) * std::exp2(zoom);
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            tile.fill(QColor((dx * 30 + 128) & 255, (dy * 30 + 128) & 255, 90));
            TileCache::shared().preload(kTileTemplate, zoom, int(center.x() / TileSize) + dx, int(center.y() / TileSize) + dy, tile);
        }
}

void preloadTiles()
{
    TileCache::shared().setTemplates(kTileTemplate, kTileTemplate);
    for (int i = 0; i < kPictures; ++i) {
        SnapshotOptions options;
        const platform::location::Coordinate place = placeFor(i);
        options.region = {{place.latitude, place.longitude}, {0.01, 0.01}};
        options.size = QSizeF(kSize.width() + 4, kSize.height() + 4);
        options.scale = 2;
        preload(options, 2);
    }
}

// The memory cache holds 400 tiles: the blurred map's area alone.
void preloadBlurredTiles()
{
    TileCache::shared().setTemplates(kTileTemplate, kTileTemplate);
    SnapshotOptions blurred;
    const platform::location::Coordinate center = ZLMapImageFactory::blurredMapCenter();
    blurred.region = {{center.latitude, center.longitude}, {0.07, 0.07}};
    blurred.size = QSizeF(816, 204);
    blurred.scale = kit::Screen::main().scale();
    preload(blurred, 8);
}

void BM_HundredAddressPictures(benchmark::State &state)
{
    preloadTiles();
    for (auto _ : state) {
        std::atomic<int> done{0};
        std::atomic<int> maps{0};
        for (int i = 0; i < kPictures; ++i) {
            platform::location::Placemark placemark;
            placemark.coordinate = placeFor(i);
            ZLMapImageFactory::answerGeocoding({placemark}, {}, true, kSize, [&](const QImage &, bool isMap) {
                if (isMap)
                    ++maps;

                ++done;
            }, 2);
        }
        while (done < kPictures)
            dispatch::runMainFor(1);
        if (maps != kPictures)
            state.SkipWithError("a picture was no map");
    }
    state.counters["per_picture"] =
        benchmark::Counter(double(kPictures), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_BlurredMapBuild(benchmark::State &state)
{
    preloadBlurredTiles();
    for (auto _ : state) {
        const int before = ZLMapImageFactory::bluredMapBuildCount();
        ZLMapImageFactory::createBluredMapImageWidth(812);
        while (ZLMapImageFactory::bluredMapBuildCount() == before)
            dispatch::runMainFor(1);
    }
}

void BM_BlurOnly(benchmark::State &state)
{
    QImage picture(1624, 400, QImage::Format_RGB32);
    picture.fill(QColor(0xE0, 0xDA, 0xD0));
    picture.setDevicePixelRatio(2);
    for (auto _ : state)
        benchmark::DoNotOptimize(ZLMapImageFactory::blurImage(picture));
}

} // namespace

BENCHMARK(BM_HundredAddressPictures)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BlurredMapBuild)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BlurOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    platform::FileLocations::setRoot(dir.path());
    QApplication app(argc, argv);
    platform::Bundle::setMainPath(QStringLiteral(ZENLARK_RESOURCES_DIR));
    kit::Screen::main().setProfile(kit::DeviceProfile::tablet());
    benchmark::Initialize(&argc, argv);
    bench::runAgainstGoals({{"BM_HundredAddressPictures", 150}, {"BM_BlurredMapBuild", 150}, {"BM_BlurOnly", 150}});
    benchmark::Shutdown();
    return 0;
}
