/*
 * Draws snapshots from tiles whose colours can be worked out again from column and row, so that
 * single pixels can be checked. The picture test fills the shared tile cache around a region
 * before it starts a snapshotter for the same options, then runs the main queue until the callback
 * has answered. The cache is shared by the whole process, so the fixture resets its memory and
 * templates around its tests. The blur test at the end uses neither cache nor queue.
 */
#include "platform/maps/MapSnapshotter.h"
#include "platform/maps/TileCache.h"

#include "platform/foundation/Dispatch.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

using namespace platform::maps;
namespace dispatch = platform::dispatch;

namespace snapshottertest {
namespace {

// Nothing answers there: every tile a test draws with is preloaded.
const QString kTiles = QStringLiteral("http://127.0.0.1:9/{z}/{x}/{y}.png");

// Each tile of zoom z a colour of its own, from its column and row.
QColor colourOf(int x, int y)
{
    // Neighbours differ by 40, or by 216 where the value wraps (column 6 gives 240, column 7 gives
    // 24), far more than the tolerance of 2 used on pixels. Blue is the same everywhere and tells
    // nothing.
    return QColor((x * 40) % 256, (y * 40) % 256, 128);
}

// Puts a block of seven by seven tiles around the region's centre into the shared cache, at the
// zoom the snapshotter itself picks for these options. It has to run before the snapshot is
// started.
void preloadAround(const SnapshotOptions &options)
{
    const int zoom = MapSnapshotter::tileZoom(options);
    const QPointF center = worldPoint(options.region.center) * std::exp2(zoom);
    const int cx = int(center.x() / TileSize);
    const int cy = int(center.y() / TileSize);
    const int count = 1 << zoom;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            // Columns wrap around the world. At zoom 2, column 3 + 1 becomes 0, and column 0 - 1
            // gives -1 % 4 = -1, which the added count turns into 3. Rows have no such neighbour
            // and are skipped below.
            const int x = ((cx + dx) % count + count) % count;
            const int y = cy + dy;
            if (y < 0 || y >= count)
                continue;
            QImage tile(TileSize, TileSize, QImage::Format_RGB32);
            tile.fill(colourOf(x, y));
            TileCache::shared().preload(kTiles, zoom, x, y, tile);
        }
}

struct Result
{
    bool done = false;
    // Starts as true, so the check for a callback off the main queue cannot pass by default.
    bool onMain = true;
    std::optional<Snapshot> snapshot;
    platform::Error error;
};

Result take(MapSnapshotter &snapshotter)
{
    // Both are held by shared pointers copied into the callback: an answer that comes after the
    // wait has given up still writes to live memory.
    auto result = std::make_shared<Result>();
    auto calls = std::make_shared<int>(0);
    snapshotter.start([result, calls](const std::optional<Snapshot> &snapshot, const platform::Error &error) {
        ++*calls;
        result->onMain = dispatch::Queue::main()->isCurrent();
        result->snapshot = snapshot;
        result->error = error;
        result->done = true;
    });
    EXPECT_TRUE(dispatch::runMainUntil([&] { return result->done; }, 20000));
    // Once: nothing more comes.
    dispatch::runMainFor(20);
    EXPECT_EQ(*calls, 1);
    return *result;
}

// Tests share one process-wide cache, so tiles and templates are reset before and after each of
// them.
class MapSnapshotterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TileCache::shared().clearMemory();
        TileCache::shared().setTemplates(kTiles, kTiles);
    }
    void TearDown() override
    {
        TileCache::shared().clearMemory();
        TileCache::shared().setTemplates(QString(), QString());
    }
};

} // namespace

TEST_F(MapSnapshotterTest, SizeCropAndPinPoint)
{
    // The cases cover a centre on the corner of four tiles (0, 0), a southern latitude, scales 1
    // to 3, and a centre 0.01 degrees from the antimeridian, where the picture needs columns from
    // both ends of the world.
    const struct
    {
        Coordinate center;
        QSizeF size;
        double scale;
    } cases[] = {{{47.6062, -122.3321}, {300, 145}, 2}, {{0, 0}, {300, 145}, 1}, {{-33.8568, 151.2153}, {120, 120}, 3},
                 {{51.5, 179.99}, {200, 100}, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.center.latitude);
        SnapshotOptions options;
        options.region = regionWithDistance(c.center, 1000, 1000);
        options.size = c.size;
        options.scale = c.scale;
        preloadAround(options);
        MapSnapshotter snapshotter(options);
        const Result result = take(snapshotter);
        ASSERT_TRUE(result.snapshot) << result.error.localizedDescription().toStdString();
        EXPECT_FALSE(result.onMain) << "the snapshot comes off the main queue";
        const QImage image = result.snapshot->image();
        EXPECT_EQ(image.size(), QSize(int(c.size.width() * c.scale), int(c.size.height() * c.scale)));
        EXPECT_DOUBLE_EQ(image.devicePixelRatio(), c.scale);
        const QPointF middle = result.snapshot->pointForCoordinate(c.center);
        // Positions are in points, not pixels: 300 by 145 at scale 2 is an image of 600 by 290,
        // but its middle is (150, 72.5).
        EXPECT_NEAR(middle.x(), c.size.width() / 2, 1e-6);
        EXPECT_NEAR(middle.y(), c.size.height() / 2, 1e-6);
        // A pixel is the colour of the tile its position lies on.
        const int zoom = MapSnapshotter::tileZoom(options);
        const QPointF centerWorld = worldPoint(c.center);
        // Measures the snapshot's scale from its own answers: the shift in points for a step of
        // 0.001 world units east. The step is small enough to stay short of the antimeridian in
        // the last case, which lies about 0.007 units from it.
        const double pointsPerWorld =
            (result.snapshot->pointForCoordinate(coordinateOfWorldPoint(centerWorld + QPointF(1e-3, 0))) - middle).x() / 1e-3;
        for (const QPoint at : {QPoint(image.width() / 2 + 3, image.height() / 2 + 2), QPoint(5, 7), QPoint(image.width() - 4, image.height() - 3)}) {
            // Half a pixel is added to sample the pixel's centre: pixel (5, 7) at scale 2 is the
            // point (2.75, 3.75).
            const QPointF points((at.x() + 0.5) / c.scale, (at.y() + 0.5) / c.scale);
            const QPointF world = (centerWorld + (points - middle) / pointsPerWorld) * std::exp2(zoom);
            // The mask wraps a column past the antimeridian back to 0; it works because the number
            // of columns is a power of two.
            const QColor expected = colourOf(int(std::floor(world.x() / TileSize)) & ((1 << zoom) - 1), int(std::floor(world.y() / TileSize)));
            const QColor pixel = image.pixelColor(at);
            EXPECT_NEAR(pixel.red(), expected.red(), 2) << at.x() << "," << at.y();
            EXPECT_NEAR(pixel.green(), expected.green(), 2) << at.x() << "," << at.y();
        }
        // North is up, east is right; the region's edge lies inside the picture.
        const QPointF north = result.snapshot->pointForCoordinate({c.center.latitude + 0.001, c.center.longitude});
        const QPointF east = result.snapshot->pointForCoordinate({c.center.latitude, c.center.longitude + 0.001});
        EXPECT_LT(north.y(), middle.y());
        EXPECT_GT(east.x(), middle.x());
        // The region is square in metres and no picture is taller than wide, so height is the
        // tight side and the region's north edge falls near y = 0. The 0.05 leaves room for
        // rounding.
        const QPointF edge = result.snapshot->pointForCoordinate(
            {c.center.latitude + options.region.span.latitudeDelta / 2, c.center.longitude});
        EXPECT_GE(edge.y(), -0.05);
    }
}

TEST_F(MapSnapshotterTest, FailsOnlyWhenTilesFail)
{
    SnapshotOptions options;
    options.region = regionWithDistance({10, 10}, 2000, 2000);
    options.size = QSizeF(100, 50);
    options.scale = 2;

    TileCache::shared().setTemplates(QStringLiteral("not a tile address {z}"), QString());
    MapSnapshotter broken(options);
    Result result = take(broken);
    EXPECT_FALSE(result.snapshot);
    EXPECT_EQ(result.error.code(), MapSnapshotter::TilesFailed);

    TileCache::shared().setTemplates(QString(), QString());
    MapSnapshotter none(options);
    result = take(none);
    EXPECT_EQ(result.error.code(), MapSnapshotter::TilesFailed) << "no tile server";

    // The templates are still empty here, so BadOptions also shows that a zero width is reported
    // ahead of the missing tile server.
    SnapshotOptions empty = options;
    empty.size = QSizeF(0, 10);
    MapSnapshotter sizeless(empty);
    result = take(sizeless);
    EXPECT_EQ(result.error.code(), MapSnapshotter::BadOptions);
}

TEST_F(MapSnapshotterTest, CancelAnswersOnce)
{
    SnapshotOptions options;
    options.region = regionWithDistance({10, 10}, 2000, 2000);
    options.size = QSizeF(100, 50);
    // Cancelled before the tiles are even asked for.
    auto snapshotter = std::make_shared<MapSnapshotter>(options);
    auto calls = std::make_shared<int>(0);
    platform::Error error;
    // The main queue does not run between start and the two cancels. The second cancel must add no
    // further answer.
    snapshotter->start([calls, &error](const std::optional<Snapshot> &, const platform::Error &e) {
        ++*calls;
        error = e;
    });
    snapshotter->cancel();
    snapshotter->cancel();
    ASSERT_TRUE(dispatch::runMainUntil([&] { return *calls > 0; }, 20000));
    dispatch::runMainFor(100);
    EXPECT_EQ(*calls, 1);
    EXPECT_EQ(error.code(), MapSnapshotter::Cancelled);
}

TEST(GaussianBlur, SpreadsAnEdgeAndKeepsAFlatPicture)
{
    EXPECT_TRUE(gaussianBlur(QImage()).isNull());
    QImage flat(20, 10, QImage::Format_ARGB32_Premultiplied);
    flat.fill(QColor(10, 120, 200));
    const QImage blurredFlat = gaussianBlur(flat, 3);
    EXPECT_EQ(blurredFlat.size(), flat.size());
    // Exact equality in the corners shows that nothing from outside the picture is mixed into its
    // border.
    EXPECT_EQ(blurredFlat.pixelColor(0, 0), QColor(10, 120, 200));
    EXPECT_EQ(blurredFlat.pixelColor(19, 9), QColor(10, 120, 200));

    // Pixels 0 to 9 are black and 10 to 19 white. The far ends must keep their values, while the
    // two pixels at the step move towards each other without changing order.
    QImage edge(20, 1, QImage::Format_ARGB32_Premultiplied);
    for (int x = 0; x < 20; ++x)
        edge.setPixelColor(x, 0, x < 10 ? Qt::black : Qt::white);
    const QImage blurred = gaussianBlur(edge, 3);
    EXPECT_EQ(blurred.pixelColor(0, 0).red(), 0);
    EXPECT_EQ(blurred.pixelColor(19, 0).red(), 255);
    EXPECT_GT(blurred.pixelColor(9, 0).red(), 0);
    EXPECT_LT(blurred.pixelColor(10, 0).red(), 255);
    EXPECT_LT(blurred.pixelColor(9, 0).red(), blurred.pixelColor(10, 0).red());
}

} // namespace snapshottertest
