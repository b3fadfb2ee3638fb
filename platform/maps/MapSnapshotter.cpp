/*
 * Turns a map region into a picture: the options become a zoom and a pixel size, the tiles are
 * gathered from the shared cache on the main queue, and the global queue paints them into one
 * image. start() sets off that chain and cancel() can end it early; both report through one finish
 * step that lets a single outcome pass. The queued work holds the shared state, so a snapshot goes
 * on after its MapSnapshotter is gone. The Gaussian blur at the end stands apart from all this.
 */
#include "platform/maps/MapSnapshotter.h"

#include "platform/maps/TileCache.h"

#include <QPainter>

#include <atomic>
#include <cmath>
#include <mutex>
#include <vector>

namespace platform::maps {

namespace {

// For a closer view the tiles of this level are enlarged: a pixel zoom of 21 gives a tileScale of
// 4.
constexpr int MaximumTileZoom = 19;

// Worked out once from the options and then copied into the queued steps. pointZoom follows the
// region exactly and may be fractional; tileZoom is the whole level the tiles come from, and
// tileScale makes up the difference.
struct Geometry
{
    double pointZoom = 0; // world of 256 * 2^pointZoom points
    int tileZoom = 0;
    double tileScale = 1; // image pixels per tile pixel
    QPointF centerWorld;  // zoom 0
    QSize pixels;
};

std::optional<Geometry> geometryOf(const SnapshotOptions &options)
{
    // Written as negated comparisons so that NaN is refused along with zero and negative values.
    // The limit of 8192 pixels a side keeps a picture of 4 bytes a pixel within 256 MiB.
    if (!(options.size.width() > 0) || !(options.size.height() > 0) || !(options.scale > 0)
        || !(options.region.span.longitudeDelta > 0) || !(options.region.span.latitudeDelta > 0)
        || options.size.width() * options.scale > 8192 || options.size.height() * options.scale > 8192)
        return std::nullopt;
    Geometry g;
    g.centerWorld = worldPoint(options.region.center);
    // Longitude is linear on the map, so the span converts directly: 180 degrees are 128 of the
    // 256 units. Latitude is not, so its two edges are projected instead.
    const double lonWorld = std::min(options.region.span.longitudeDelta, 360.0) / 360.0 * TileSize;
    const Coordinate north{std::min(options.region.center.latitude + options.region.span.latitudeDelta / 2, MaximumLatitude),
                           options.region.center.longitude};
    const Coordinate south{std::max(options.region.center.latitude - options.region.span.latitudeDelta / 2, -MaximumLatitude),
                           options.region.center.longitude};
    // y grows southward, hence south minus north. The floor avoids a division by zero when both
    // edges are clamped to the same limit, as for a centre at 89 degrees with a span of 2.
    const double latWorld = std::max(worldPoint(south).y() - worldPoint(north).y(), 1e-9);
    // The whole region shows: the tighter of the two sides sets the zoom.
    g.pointZoom = std::min(std::log2(options.size.width() / lonWorld), std::log2(options.size.height() / latWorld));
    const double pixelZoom = g.pointZoom + std::log2(options.scale);
    // Rounded up, so that below the top level tiles are shrunk rather than enlarged: a pixel zoom
    // of 3.5 takes level 4 at a tileScale of about 0.71. The tiny subtraction keeps a whole number
    // with a rounding error from moving up a level.
    g.tileZoom = std::clamp(int(std::ceil(pixelZoom - 1e-9)), 0, MaximumTileZoom);
    g.tileScale = std::exp2(pixelZoom - g.tileZoom);
    g.pixels = QSize(int(std::lround(options.size.width() * options.scale)), int(std::lround(options.size.height() * options.scale)));
    return g;
}

struct TileSpot
{
    int x = 0;     // wrapped
    int y = 0;
    int column = 0; // unwrapped, for placing
};

std::vector<TileSpot> tilesOf(const Geometry &g)
{
    const double world = std::exp2(g.tileZoom);
    const QPointF center = g.centerWorld * world;
    // Tiles are counted in tile pixels, so the picture's halves are divided by the scale first.
    const double halfWidth = g.pixels.width() / 2.0 / g.tileScale;
    const double halfHeight = g.pixels.height() / 2.0 / g.tileScale;
    const int count = int(world);
    const int firstColumn = int(std::floor((center.x() - halfWidth) / TileSize));
    const int lastColumn = int(std::floor((center.x() + halfWidth) / TileSize));
    // Rows end at the top and bottom of the world; columns run on past the date line.
    const int firstRow = std::max(0, int(std::floor((center.y() - halfHeight) / TileSize)));
    const int lastRow = std::min(count - 1, int(std::floor((center.y() + halfHeight) / TileSize)));
    std::vector<TileSpot> spots;
    // The doubled remainder also wraps negative columns: with 4 columns, column -1 fetches tile 3
    // yet is still placed left of column 0.
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = firstColumn; column <= lastColumn; ++column)
            spots.push_back({((column % count) + count) % count, row, column});
    return spots;
}

} // namespace

QPointF Snapshot::pointForCoordinate(const Coordinate &coordinate) const
{
    // Scaled by the point zoom, not the tile zoom, so the result is in points; the region's centre
    // falls on the middle of the picture.
    const double factor = std::exp2(m_pointZoom);
    return (worldPoint(coordinate) - m_centerWorld) * factor + QPointF(m_size.width() / 2, m_size.height() / 2);
}

// Shared by the MapSnapshotter and the queued steps, whichever lives longest. The flag decides who
// reports; the mutex guards the handover of the completion.
struct MapSnapshotter::State
{
    SnapshotOptions options;
    std::mutex mutex;
    Completion completion;
    dispatch::QueueRef queue;
    // Also read between steps, to skip work nobody waits for.
    std::atomic<bool> finished{false};
    // 0 while no listener is registered.
    int listener = 0;

    // Runs the completion once, on its queue.
    void finish(const std::optional<Snapshot> &snapshot, const platform::Error &error)
    {
        // exchange() returns the old value, so only the first caller goes on; a cancel that races
        // with the finished drawing is settled here.
        if (finished.exchange(true))
            return;
        // Moved out under the lock and posted after it, so the lock is not held while other code
        // runs.
        Completion done;
        {
            std::lock_guard lock(mutex);
            done = std::move(completion);
            completion = nullptr;
        }
        if (done)
            queue->async([done = std::move(done), snapshot, error] { done(snapshot, error); });
    }
};

MapSnapshotter::MapSnapshotter(const SnapshotOptions &options)
    : m_state(std::make_shared<State>())
{
    m_state->options = options;
}

MapSnapshotter::~MapSnapshotter() = default;

int MapSnapshotter::tileZoom(const SnapshotOptions &options)
{
    const std::optional<Geometry> g = geometryOf(options);
    return g ? g->tileZoom : 0;
}

void MapSnapshotter::cancel()
{
    m_state->finish(std::nullopt, platform::Error(ErrorDomain, Cancelled, QStringLiteral("The snapshot was cancelled.")));
}

void MapSnapshotter::start(Completion completion, dispatch::QueueRef queue)
{
    std::shared_ptr<State> state = m_state;
    {
        std::lock_guard lock(state->mutex);
        state->completion = std::move(completion);
        state->queue = queue ? queue : dispatch::Queue::global();
    }
    const std::optional<Geometry> geometry = geometryOf(state->options);
    if (!geometry) {
        // Reported through the queue as well, so the caller is not called back from within
        // start().
        state->finish(std::nullopt, platform::Error(ErrorDomain, BadOptions, QStringLiteral("The snapshot has no size or no region.")));
        return;
    }
    const Geometry g = *geometry;
    // The tiles are the map cache's, on the main queue; the picture is drawn off it.
    dispatch::Queue::main()->async([state, g] {
        TileCache &cache = TileCache::shared();
        // The map types other than Standard share one template.
        const bool satellite = state->options.mapType != MapType::Standard;
        const QString urlTemplate = satellite ? cache.flyoverTemplate() : cache.standardTemplate();
        const std::vector<TileSpot> spots = tilesOf(g);
        // Held by pointer so that the function can hand itself to the listener that runs it again.
        auto check = std::make_shared<std::function<void()>>();
        // The check holds itself while tiles are out; each way out lets go of it on a later turn.
        const auto release = [](const std::shared_ptr<State> &state, const std::shared_ptr<std::function<void()>> &check) {
            if (state->listener)
                TileCache::shared().removeListener(std::exchange(state->listener, 0));
            // Clearing it at once would destroy the function while it is still running. Not
            // clearing it would leave it holding itself, and the state with it, for good.
            dispatch::Queue::main()->async([check] { *check = nullptr; });
        };
        *check = [state, g, urlTemplate, spots, check, release] {
            if (state->finished) {
                release(state, check);
                return;
            }
            std::vector<QImage> images;
            images.reserve(spots.size());
            for (const TileSpot &spot : spots) {
                TileCache::State tileState = TileCache::State::Loading;
                QImage image = urlTemplate.isEmpty() ? QImage() : TileCache::shared().tile(urlTemplate, g.tileZoom, spot.x, spot.y, &tileState);
                if (urlTemplate.isEmpty() || tileState == TileCache::State::Failed) {
                    release(state, check);
                    state->finish(std::nullopt, platform::Error(ErrorDomain, TilesFailed, QStringLiteral("The map tiles could not be loaded.")));
                    return;
                }
                // The pass stops at the first tile still loading. One listener, registered once,
                // serves the later passes too.
                if (tileState == TileCache::State::Loading) {
                    if (!state->listener)
                        state->listener = TileCache::shared().addListener([check] { (*check)(); });
                    return;
                }
                images.push_back(std::move(image));
            }
            // The images are in hand, so the cache need not be heard any more.
            release(state, check);
            // Every tile is here: draw on a work queue.
            dispatch::Queue::global()->async([state, g, spots, images] {
                if (state->finished)
                    return;
                QImage picture(g.pixels, QImage::Format_ARGB32_Premultiplied);
                // This ground stays visible where no tile lies, above and below the edges of the
                // world.
                picture.fill(QColor(0xF2, 0xEF, 0xE9));
                {
                    // The block ends the painter before the picture gets its pixel ratio and is
                    // copied into the snapshot.
                    QPainter painter(&picture);
                    painter.setRenderHint(QPainter::SmoothPixmapTransform);
                    const QPointF center = g.centerWorld * std::exp2(g.tileZoom);
                    const QPointF half(g.pixels.width() / 2.0, g.pixels.height() / 2.0);
                    const double side = TileSize * g.tileScale;
                    for (size_t i = 0; i < spots.size() && i < images.size(); ++i) {
                        const QPointF origin = (QPointF(spots[i].column * TileSize, spots[i].y * TileSize) - center) * g.tileScale + half;
                        // On whole pixels, so neighbours meet without a seam of ground between them.
                        const int left = int(std::floor(origin.x()));
                        const int top = int(std::floor(origin.y()));
                        // The size comes from both floored edges: an origin of 10.5 and a side of
                        // 181.02 give 10 to 191, and the next tile starts at 191.
                        const QRect target(left, top, int(std::floor(origin.x() + side)) - left, int(std::floor(origin.y() + side)) - top);
                        painter.drawImage(target, images[i]);
                    }
                }
                // Set after painting, so the drawing above works in plain pixels.
                picture.setDevicePixelRatio(state->options.scale);
                Snapshot snapshot;
                snapshot.m_image = picture;
                snapshot.m_centerWorld = g.centerWorld;
                snapshot.m_pointZoom = g.pointZoom;
                snapshot.m_size = state->options.size;
                state->finish(snapshot, {});
            });
        };
        (*check)();
    });
}

// Two passes of 2 * radius + 1 samples replace a full square: for radius 3, 14 samples a pixel
// instead of 49. A radius of zero or less returns the image as it is.
QImage gaussianBlur(const QImage &source, int radius)
{
    if (source.isNull())
        return {};
    if (radius <= 0)
        return source;
    const double sigma = std::max(radius / 2.0, 0.5);
    std::vector<float> kernel(size_t(2 * radius + 1));
    float sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        kernel[size_t(i + radius)] = float(std::exp(-(i * i) / (2 * sigma * sigma)));
        sum += kernel[size_t(i + radius)];
    }
    // With weights that add up to 1, an even area keeps its colour and brightness.
    for (float &k : kernel)
        k /= sum;
    // Premultiplied, so the colour of transparent pixels does not bleed into their neighbours; the
    // 32-bit layout also lets a line be read as QRgb.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = image.width();
    const int height = image.height();
    // Four floats a pixel, so nothing is rounded between the passes.
    std::vector<float> pass(size_t(width) * size_t(height) * 4);
    // Across, then down; the edges repeat their last pixel.
    for (int y = 0; y < height; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (int k = -radius; k <= radius; ++k) {
                const QRgb p = line[std::clamp(x + k, 0, width - 1)];
                const float w = kernel[size_t(k + radius)];
                acc[0] += w * qRed(p);
                acc[1] += w * qGreen(p);
                acc[2] += w * qBlue(p);
                acc[3] += w * qAlpha(p);
            }
            std::copy(acc, acc + 4, pass.begin() + (ptrdiff_t(y) * width + x) * 4);
        }
    }
    QImage result(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        QRgb *out = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < width; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (int k = -radius; k <= radius; ++k) {
                const float *p = &pass[(size_t(std::clamp(y + k, 0, height - 1)) * size_t(width) + size_t(x)) * 4];
                const float w = kernel[size_t(k + radius)];
                for (int c = 0; c < 4; ++c)
                    acc[c] += w * p[c];
            }
            // The only rounding; the clamp catches sums a hair outside the range.
            const auto channel = [](float v) { return std::clamp(int(std::lround(v)), 0, 255); };
            out[x] = qRgba(channel(acc[0]), channel(acc[1]), channel(acc[2]), channel(acc[3]));
        }
    }
    // A new image has a ratio of 1; without this a picture at scale 2 would show at twice its
    // size.
    result.setDevicePixelRatio(source.devicePixelRatio());
    return result;
}

} // namespace platform::maps
