/*
 * Checks map pictures from ZLMapImageFactory on tiles that the tests paint themselves. The address
 * tests put tiles into the shared TileCache, send a request through record(), which runs the main
 * queue until the answer arrives, and compare its pixels with a snapshot made directly from the
 * same options. The tile templates, the stored centre and the factory's blurred map are shared by
 * the whole process, so the fixture resets them around each test. Tiles are preloaded for one zoom
 * and one template, so the options built here have to match those the factory uses.
 */
#include "templates/base/ZLMapImageFactory.h"

#include "Model/ZLFormats.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/Screen.h"
#include "platform/maps/MapSnapshotter.h"
#include "platform/maps/TileCache.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>

namespace dispatch = platform::dispatch;
using platform::maps::MapSnapshotter;
using platform::maps::SnapshotOptions;
using platform::maps::TileCache;

namespace {

// The .invalid domain is reserved and never resolves, so a tile that was not preloaded cannot come
// from a server.
const QString kTiles = QStringLiteral("http://tiles.factory.invalid/{z}/{x}/{y}.png");
// Nothing listens there: every tile fails at once.
const QString kRefusedTiles = QStringLiteral("http://127.0.0.1:1/{z}/{x}/{y}.png");

// What a completion received, written on the answering thread and read by the test after it has
// seen calls go above zero.
struct Answer
{
    std::mutex mutex;
    // A count and not a flag, so that a completion called twice is told from one called once.
    std::atomic<int> calls{0};
    std::atomic<bool> onMain{false};
    QImage picture;
    bool isMap = false;
};

class MapImageFactoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TileCache::shared().setTemplates(kTiles, kTiles);
        ZLMapImageFactory::setSnapshotter({});
        ZLMapImageFactory::setMaker({});
        ZLMapImageFactory::resetBluredMapImageForTesting();
    }
    void TearDown() override
    {
        TileCache::shared().setTemplates(QString(), QString());
        platform::UserDefaults::standard().remove(ZLMapImageFactory::BlurredMapCenterKey);
        ZLMapImageFactory::resetBluredMapImageForTesting();
    }

    // Tiles around the options' centre, each pixel telling its place, so a shifted picture shows.
    static void preloadAround(const SnapshotOptions &options, int reach = 4)
    {
        // The zoom follows from the options, so tiles preloaded for one size, span or scale may
        // not serve another.
        const int zoom = MapSnapshotter::tileZoom(options);
        const QPointF center = platform::maps::worldPoint(options.region.center) * std::exp2(zoom);
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                // The centre is in pixels at this zoom, so dividing by the tile size gives its
                // tile. A reach of 4 covers 9 by 9 tiles, a reach of 8 covers 17 by 17.
                const int x = int(center.x() / platform::maps::TileSize) + dx;
                const int y = int(center.y() / platform::maps::TileSize) + dy;
                QImage tile(platform::maps::TileSize, platform::maps::TileSize, QImage::Format_RGB32);
                // Red and green give the column and row within the tile, blue depends on the tile
                // itself: tile (3, 5) gets 3 * 37 + 5 * 11 = 166, its right neighbour 203.
                for (int j = 0; j < tile.height(); ++j)
                    for (int i = 0; i < tile.width(); ++i)
                        tile.setPixel(i, j, qRgb(i, j, (x * 37 + y * 11) & 255));
                TileCache::shared().preload(kTiles, zoom, x, y, tile);
            }
    }

    static SnapshotOptions addressOptions(const platform::location::Coordinate &place, const QSizeF &size, double scale)
    {
        SnapshotOptions options;
        options.region = {{place.latitude, place.longitude}, {0.01, 0.01}};
        // Two points more on each side, which the factory crops away again: 300 by 145 becomes 304
        // by 149 points, or 608 by 298 pixels at scale 2.
        options.size = QSizeF(size.width() + 4, size.height() + 4);
        options.scale = scale;
        return options;
    }

    // Takes the snapshot without the factory, as the reference to compare with. It is empty when
    // the snapshot failed, so callers assert it before use.
    static std::optional<platform::maps::Snapshot> directSnapshot(const SnapshotOptions &options)
    {
        std::optional<platform::maps::Snapshot> result;
        std::atomic<bool> done{false};
        MapSnapshotter snapshotter(options);
        snapshotter.start([&](const std::optional<platform::maps::Snapshot> &snapshot, const platform::Error &) {
            result = snapshot;
            done = true;
        });
        EXPECT_TRUE(dispatch::runMainUntil([&] { return done.load(); }, 20000));
        return result;
    }

    // Hands the request a completion and runs the main queue until it has been called, then a
    // little longer. The test therefore gets an answer that is complete, with the number of calls
    // it took.
    static std::shared_ptr<Answer> record(const std::function<void(ZLMapImageFactory::Completion)> &request)
    {
        // The completion shares ownership, so an answer that comes after the wait has given up
        // still writes to a living object.
        auto answer = std::make_shared<Answer>();
        request([answer](const QImage &picture, bool isMap) {
            std::lock_guard lock(answer->mutex);
            answer->picture = picture;
            answer->isMap = isMap;
            answer->onMain = QThread::currentThread() == qApp->thread();
            // Counted last: the wait in record() looks at calls without the lock, so the other
            // fields must be in place before it changes.
            ++answer->calls;
        });
        EXPECT_TRUE(dispatch::runMainUntil([&] { return answer->calls.load() > 0; }, 20000));
        // Long enough for a second answer to show.
        dispatch::runMainFor(30);
        return answer;
    }

    static platform::location::Placemark placemark(double latitude, double longitude)
    {
        platform::location::Placemark p;
        p.coordinate = {latitude, longitude};
        return p;
    }
};

} // namespace

TEST_F(MapImageFactoryTest, AnAddressPicture_IsTheWantedSize_CroppedTwoPointsFromEachSideOfItsSnapshot)
{
    const platform::location::Coordinate place{47.6062, -122.3321};
    const QSizeF size(300, 145);
    const SnapshotOptions options = addressOptions(place, size, 2);
    preloadAround(options);
    const auto answer = record([&](ZLMapImageFactory::Completion done) {
        ZLMapImageFactory::answerGeocoding({placemark(place.latitude, place.longitude)}, {}, false, size, std::move(done), 2);
    });
    EXPECT_EQ(answer->calls.load(), 1);
    EXPECT_FALSE(answer->onMain.load());
    ASSERT_TRUE(answer->isMap);
    EXPECT_EQ(answer->picture.size(), QSize(600, 290));
    EXPECT_DOUBLE_EQ(answer->picture.devicePixelRatio(), 2.0);
    EXPECT_FALSE(answer->picture.hasAlphaChannel());

    const std::optional<platform::maps::Snapshot> snapshot = directSnapshot(options);
    ASSERT_TRUE(snapshot);
    const QImage full = snapshot->image();
    ASSERT_EQ(full.size(), QSize(608, 298));
    // Two points are four pixels at scale 2, so picture pixel (0, 0) is snapshot pixel (4, 4) and
    // the far corner (599, 289) is (603, 293). Checking both corners and points between them shows
    // a wrong offset as well as any scaling.
    for (const QPoint &p : {QPoint(0, 0), QPoint(599, 289), QPoint(123, 45), QPoint(300, 145), QPoint(17, 280)})
        EXPECT_EQ(QColor(answer->picture.pixel(p)), QColor(full.pixel(p + QPoint(4, 4)))) << p.x() << "," << p.y();
}

// Makes the same picture with and without the pin. The tiles are the same for both, so the pixels
// that differ are the pin's, and their bounds show where it was drawn.
TEST_F(MapImageFactoryTest, WithThePin_TheMarkersBottomCentreStandsOnThePlace)
{
    const platform::location::Coordinate place{51.5033, -0.1196};
    const QSizeF size(300, 145);
    const SnapshotOptions options = addressOptions(place, size, 2);
    preloadAround(options);
    const auto plain = record([&](ZLMapImageFactory::Completion done) {
        ZLMapImageFactory::answerGeocoding({placemark(place.latitude, place.longitude)}, {}, false, size, std::move(done), 2);
    });
    const auto pinned = record([&](ZLMapImageFactory::Completion done) {
        ZLMapImageFactory::answerGeocoding({placemark(place.latitude, place.longitude)}, {}, true, size, std::move(done), 2);
    });
    ASSERT_TRUE(plain->isMap);
    ASSERT_TRUE(pinned->isMap);
    const std::optional<platform::maps::Snapshot> snapshot = directSnapshot(options);
    ASSERT_TRUE(snapshot);
    // Where the place is in the cropped picture.
    const QPointF spot = snapshot->pointForCoordinate(place) - QPointF(2, 2);
    const QSizeF pin = ZLMapImageFactory::markerPin().deviceIndependentSize();
    ASSERT_GT(pin.width(), 0);
    // The marker at two pixels a point, as its "@2x" file is drawn: 30 by 42 points.
    EXPECT_EQ(pin, QSizeF(30, 42));
    // The place is the middle of the rectangle's bottom edge: for a spot at (150, 72.5) the pin
    // covers x from 135 to 165 and y from 30.5 to 72.5.
    const QRectF pinRect(spot.x() - pin.width() / 2, spot.y() - pin.height(), pin.width(), pin.height());
    // Grows to enclose each differing pixel. A pixel counts as a square of half a point, since the
    // picture has two pixels per point and the spot is in points.
    QRectF changed;
    for (int y = 0; y < plain->picture.height(); ++y)
        for (int x = 0; x < plain->picture.width(); ++x)
            if (plain->picture.pixel(x, y) != pinned->picture.pixel(x, y))
                changed |= QRectF(x / 2.0, y / 2.0, 0.5, 0.5);
    ASSERT_FALSE(changed.isEmpty()) << "no pin drawn";
    // One point of slack allows for pin edges that fall between pixels.
    EXPECT_TRUE(pinRect.adjusted(-1, -1, 1, 1).contains(changed));
    EXPECT_NEAR(changed.center().x(), spot.x(), 1.5);
    EXPECT_NEAR(changed.bottom(), spot.y(), 1.5);
}

TEST_F(MapImageFactoryTest, NoPlaceAnErrorOrFailingTiles_GiveThePlaceholderOnce_OffTheMainQueue)
{
    const QSizeF size(300, 145);
    const QImage empty = ZLMapImageFactory::emptyStatePicture();
    ASSERT_FALSE(empty.isNull());
    // Three ways to end without a map: no placemark, an error that wins although a placemark came
    // with it, and a good placemark whose tiles cannot be loaded.
    const struct
    {
        const char *name;
        std::vector<platform::location::Placemark> placemarks;
        platform::Error error;
        QString tiles;
    } cases[] = {
        {"an empty answer", {}, {}, kTiles},
        {"an error", {placemark(1, 1)}, platform::Error(QStringLiteral("kCLErrorDomain"), 8, QStringLiteral("no")), kTiles},
        {"tiles that fail", {placemark(10.5, 20.5)}, {}, kRefusedTiles},
    };
    for (const auto &c : cases) {
        TileCache::shared().setTemplates(c.tiles, c.tiles);
        const auto answer = record([&](ZLMapImageFactory::Completion done) {
            ZLMapImageFactory::answerGeocoding(c.placemarks, c.error, true, size, std::move(done), 2);
        });
        EXPECT_EQ(answer->calls.load(), 1) << c.name;
        EXPECT_FALSE(answer->onMain.load()) << c.name;
        EXPECT_FALSE(answer->isMap) << c.name;
        // The pin was asked for in each case, so equality with the bare placeholder also shows
        // that none was drawn on it.
        EXPECT_EQ(answer->picture, empty) << c.name;
    }
}

TEST_F(MapImageFactoryTest, TheBlurredMap_IsNoneBeforeABuild_ThenTheLastBuildsAtOnePixelPerPoint)
{
    EXPECT_TRUE(ZLMapImageFactory::getBluredMapImage().isNull());
    const double scale = kit::Screen::main().scale();
    const auto optionsAt = [&](const platform::location::Coordinate &center) {
        SnapshotOptions options;
        options.region = {{center.latitude, center.longitude}, {0.07, 0.07}};
        // The 812 by 200 picture with the same margin of two points on each side. It is wider than
        // an address picture, hence the larger reach of 8 in the preloads below.
        options.size = QSizeF(816, 204);
        options.scale = scale;
        return options;
    };
    preloadAround(optionsAt(ZLMapImageFactory::blurredMapCenter()), 8);
    ZLMapImageFactory::createBluredMapImageWidth(812);
    // createBluredMapImageWidth() takes no completion, so the build count is what tells that the
    // picture is ready.
    ASSERT_TRUE(dispatch::runMainUntil([] { return ZLMapImageFactory::bluredMapBuildCount() == 1; }, 20000));
    const QImage first = ZLMapImageFactory::getBluredMapImage();
    EXPECT_EQ(first.size(), QSize(812, 200));
    EXPECT_DOUBLE_EQ(first.devicePixelRatio(), 1.0);

    // Another centre, another picture: the later build replaces the first.
    platform::UserDefaults::standard().setValue(ZLMapImageFactory::BlurredMapCenterKey, QStringLiteral("48.8566,2.3522"));
    EXPECT_DOUBLE_EQ(ZLMapImageFactory::blurredMapCenter().latitude, 48.8566);
    // The centre is read again after the setting changed, and its tiles have to be in the cache
    // before the next build starts.
    preloadAround(optionsAt(ZLMapImageFactory::blurredMapCenter()), 8);
    ZLMapImageFactory::createBluredMapImageWidth(812);
    ASSERT_TRUE(dispatch::runMainUntil([] { return ZLMapImageFactory::bluredMapBuildCount() == 2; }, 20000));
    const QImage second = ZLMapImageFactory::getBluredMapImage();
    EXPECT_EQ(second.size(), QSize(812, 200));
    EXPECT_NE(second, first);

    // A failed snapshot gives no picture, and the build keeps the map it had.
    TileCache::shared().setTemplates(kRefusedTiles, kRefusedTiles);
    const auto failed = record([](ZLMapImageFactory::Completion done) { ZLMapImageFactory::BluredMapImageSize(QSizeF(812, 200), std::move(done)); });
    EXPECT_EQ(failed->calls.load(), 1);
    EXPECT_TRUE(failed->picture.isNull());
    EXPECT_FALSE(failed->isMap);
    EXPECT_EQ(ZLMapImageFactory::getBluredMapImage(), second);
}

TEST_F(MapImageFactoryTest, TheBlurKeepsTheMiddleAtOnePixelPerPoint_AndNothingGivesIconPhoto)
{
    EXPECT_EQ(ZLMapImageFactory::blurImage(QImage()), ZLFormats::imageNamed(QStringLiteral("icon_photo")));
    // 40 by 20 pixels at a ratio of 2 are 20 by 10 points, so the result is 20 by 10 pixels and
    // the dot at (20, 10) lands on (10, 5).
    QImage source(40, 20, QImage::Format_RGB32);
    source.fill(Qt::white);
    source.setPixel(20, 10, qRgb(0, 0, 0));
    source.setDevicePixelRatio(2);
    const QImage blurred = ZLMapImageFactory::blurImage(source);
    EXPECT_EQ(blurred.size(), QSize(20, 10));
    EXPECT_DOUBLE_EQ(blurred.devicePixelRatio(), 1.0);
    // The dark dot, spread: darkest where it was (10 pixels in from the middle's corner).
    const int darkest = qGray(blurred.pixel(10, 5));
    EXPECT_LT(darkest, 255);
    EXPECT_LT(darkest, qGray(blurred.pixel(12, 5)));
    // The far corner stays pure white, so the blur neither reaches that far nor darkens the
    // picture's edge.
    EXPECT_EQ(qGray(blurred.pixel(0, 0)), 255);
}
