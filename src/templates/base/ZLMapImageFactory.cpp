/*
 * Turns an address into a still map picture. mapImageWithAddress goes to the main queue for
 * geocoding, answerGeocoding takes the first place and either draws locally or starts a tile
 * snapshot, and composeSnapshot crops that snapshot and stamps the marker. On this path a missing
 * picture becomes emptyStatePicture with the flag false, so the caller still gets something to
 * show. The blurred map runs separately: a snapshot of a fixed area is composed without a marker,
 * blurred and kept. The hooks, the kept map and the tinted pin share one mutex, and the hooks are
 * copied out and called only after it is released.
 */
#include "templates/base/ZLMapImageFactory.h"

#include "Model/GeneralHelpers.h"
#include "Model/SkinColors.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/Screen.h"
#include "platform/location/Geocoder.h"
#include "platform/maps/MapSnapshotter.h"
#include "platform/maps/TileCache.h"

#include <QAtomicInteger>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

namespace dispatch = platform::dispatch;

// Shared by all threads, so a field is read or written only with the mutex held. QMutex is not
// recursive: code that holds it must not call a method here that locks it again, such as markerPin
// or getBluredMapImage.
struct Hooks
{
    QMutex mutex;
    ZLMapImageFactory::Snapshotter snapshotter;
    ZLMapImageFactory::Maker maker;
    // The one blurred map of the process, replaced whole under the lock.
    QImage bluredMap;
    int bluredBuilds = 0;
    // The tinted pin, by its colour.
    QRgb pinColour = 0;
    // Null until markerPin first tints it, which is also the sign that it has to be made.
    QImage pin;
};

// The static is built on first use, and the language makes that safe when several threads arrive
// at once. The reference comes back unlocked, so the caller takes the mutex.
Hooks &hooks()
{
    static Hooks instance;
    return instance;
}

// Plain ground is drawn at this many pixels per point.
constexpr double kMapScale = 2;
// Every snapshot is this much larger each way, and cropped back by half of it on each side.
constexpr double kSnapshotMargin = 4;
constexpr double kAddressSpan = 0.01;
constexpr double kBlurredSpan = 0.07;
constexpr double kBlurredHeight = 200;
constexpr int kBlurRadius = 3;
// The largest picture side drawn, in pixels: the widest screen's side and then some.
constexpr int kMaximumMapPixels = 4096;

// Posts the answer even though it is already known, so that the completion never runs inside the
// caller's own call. An empty completion is accepted and nothing is called.
void answerLater(ZLMapImageFactory::Completion completion, const QImage &picture, bool isMap)
{
    dispatch::Queue::global()->async([completion = std::move(completion), picture, isMap] {
        if (completion)
            completion(picture, isMap);
    });
}

} // namespace

// An empty function removes the hook. A request that has already copied the old one out still uses
// it.
void ZLMapImageFactory::setSnapshotter(Snapshotter snapshotter)
{
    QMutexLocker lock(&hooks().mutex);
    hooks().snapshotter = std::move(snapshotter);
}

void ZLMapImageFactory::setMaker(Maker maker)
{
    QMutexLocker lock(&hooks().mutex);
    hooks().maker = std::move(maker);
}

QImage ZLMapImageFactory::emptyStatePicture()
{
    const bool isDefault = SkinManager::defaultManager().colors().isDefaultAppearance();
    return ZLFormats::imageNamed(isDefault ? QStringLiteral("map_empty_state") : QStringLiteral("vorn_map_empty_state"));
}

QImage ZLMapImageFactory::plainGroundPicture(const QSizeF &size, bool drawPin)
{
    // Written as "not greater than zero" so that a NaN side is refused together with zero and
    // negative ones.
    if (!(size.width() > 0) || !(size.height() > 0))
        return {};
    // Rounded up so that a fraction of a point still gets its pixels: 100.3 points make 200.6 and
    // so 201 pixels. A side of 3000 points would need 6000 pixels and is held at 4096.
    const int width = std::min(kMaximumMapPixels, int(std::ceil(size.width() * kMapScale)));
    const int height = std::min(kMaximumMapPixels, int(std::ceil(size.height() * kMapScale)));
    QImage picture(width, height, QImage::Format_RGB32);
    // Set before the painter is opened, so that the pin below is laid out in points and not in
    // pixels.
    picture.setDevicePixelRatio(kMapScale);
    picture.fill(QColor(0xEE, 0xEA, 0xE2));
    if (!drawPin)
        return picture;
    // The standard pin: a red drop whose point stands on the place, in the middle.
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF tip(size.width() / 2, size.height() / 2);
    // The drop is measured from its tip in units of r. With r at 8 the head is a circle of radius
    // 8 centred 17.6 points above the tip, its top 25.6 above, and the white dot of radius 2.8
    // shares that centre.
    const double r = 8;
    QPainterPath pin;
    pin.moveTo(tip);
    pin.cubicTo(tip + QPointF(-r * 0.6, -r * 1.2), tip + QPointF(-r, -r * 1.6), tip + QPointF(-r, -r * 2.2));
    // Starts at the circle's left edge, where the first curve ended, and sweeps clockwise over the
    // top to the right edge. The negative sweep matters: a positive one would pass underneath and
    // cut off the head.
    pin.arcTo(QRectF(tip.x() - r, tip.y() - r * 3.2, 2 * r, 2 * r), 180, -180);
    pin.cubicTo(tip + QPointF(r, -r * 1.6), tip + QPointF(r * 0.6, -r * 1.2), tip);
    painter.setPen(QPen(QColor(0x8E, 0x1B, 0x12), 1));
    painter.setBrush(QColor(0xE5, 0x39, 0x35));
    painter.drawPath(pin);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(tip.x(), tip.y() - r * 2.2), r * 0.35, r * 0.35);
    return picture;
}

QImage ZLMapImageFactory::markerPin()
{
    const QColor colour = SkinManager::defaultManager().colors().mapMiniAnnotationColor();
    QMutexLocker lock(&hooks().mutex);
    // The colour is the cache key: the marker is tinted again only after the skin's marker colour
    // has changed, or while no usable pin has been made. Check and replacement share one lock, so
    // a pin is never paired with another pin's colour.
    if (hooks().pin.isNull() || hooks().pinColour != colour.rgba()) {
        hooks().pin = GeneralHelpers::imageWithFillColor(ZLFormats::imageNamed(QStringLiteral("map_marker_full")), colour);
        hooks().pinColour = colour.rgba();
    }
    return hooks().pin;
}

QImage ZLMapImageFactory::composeSnapshot(const QImage &snapshot, const QPointF &placeInSnapshot, const QSizeF &size, bool drawPin)
{
    // A null picture is how failure is reported: answerGeocoding turns it into the empty state,
    // and createBluredMapImageWidth keeps its earlier map.
    if (snapshot.isNull() || !(size.width() > 0) || !(size.height() > 0))
        return {};
    const double scale = snapshot.devicePixelRatio() > 0 ? snapshot.devicePixelRatio() : 1.0;
    // One opaque picture, the map and the pin drawn into it.
    QImage picture(int(std::lround(size.width() * scale)), int(std::lround(size.height() * scale)), QImage::Format_RGB32);
    picture.setDevicePixelRatio(scale);
    // A new QImage holds undefined pixels, so the ground is filled first in case the snapshot does
    // not reach every edge.
    picture.fill(QColor(0xF2, 0xEF, 0xE9));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double crop = kSnapshotMargin / 2;
    // The crop is done by the offset alone: for a picture 100 points wide the 104-point snapshot
    // spans -2 to 102, and the painter clips what lies outside.
    painter.drawImage(QPointF(-crop, -crop), snapshot);
    const QRectF snapshotRect(QPointF(0, 0), snapshot.deviceIndependentSize());
    // A place outside the snapshot leaves the map without a marker, yet it is still a valid map.
    // Both sides of the test are in points, before the crop is taken off.
    if (drawPin && snapshotRect.contains(placeInSnapshot)) {
        const QImage pin = markerPin();
        const QSizeF pinSize = pin.deviceIndependentSize();
        // The marker's bottom centre stands on the place: the place as the cropped picture shows
        // it, 2 points up and left of where the snapshot has it.
        const QPointF place = placeInSnapshot - QPointF(crop, crop);
        painter.setRenderHint(QPainter::Antialiasing);
        // For example, a place at (52, 52) in the snapshot is (50, 50) in the picture, and a pin
        // of 20 by 30 points is drawn from (40, 20).
        painter.drawImage(QPointF(place.x() - pinSize.width() / 2, place.y() - pinSize.height()), pin);
    }
    painter.end();
    return picture;
}

void ZLMapImageFactory::answerGeocoding(const std::vector<platform::location::Placemark> &placemarks,
                                        const platform::Error &error, bool drawPin, const QSizeF &size, Completion completion,
                                        double scale)
{
    // An answer without a place is a failure too: there is no first placemark to draw.
    if (error || placemarks.empty()) {
        answerLater(std::move(completion), emptyStatePicture(), false);
        return;
    }
    const platform::location::Coordinate place = placemarks.front().coordinate;
    // Copied under the lock and called outside it: a snapshotter that used markerPin while the
    // mutex was held would deadlock.
    Snapshotter snapshotter;
    {
        QMutexLocker lock(&hooks().mutex);
        snapshotter = hooks().snapshotter;
    }
    const QString tiles = platform::maps::TileCache::shared().standardTemplate();
    // An installed snapshotter is used even when there is a tile server.
    if (snapshotter || tiles.isEmpty()) {
        // Without a tile server the map view draws plain ground; so does its picture.
        dispatch::Queue::global()->async([place, drawPin, size, snapshotter, completion = std::move(completion)] {
            QImage picture = snapshotter ? snapshotter(place, size, drawPin) : plainGroundPicture(size, drawPin);
            // Null comes from a snapshotter that failed or from plain ground of an empty size, and
            // both end as the empty state.
            const bool isMap = !picture.isNull();
            if (!isMap)
                picture = emptyStatePicture();
            if (completion)
                completion(picture, isMap);
        });
        return;
    }
    platform::maps::SnapshotOptions options;
    options.region = {{place.latitude, place.longitude}, {kAddressSpan, kAddressSpan}};
    options.scale = scale > 0 ? scale : kMapScale;
    // Must be larger by the same margin that composeSnapshot crops: a picture of 100 by 50 points
    // asks for 104 by 54.
    options.size = QSizeF(size.width() + kSnapshotMargin, size.height() + kSnapshotMargin);
    platform::maps::MapSnapshotter snapshot(options);
    snapshot.start(
        [place, drawPin, size, completion = std::move(completion)](const std::optional<platform::maps::Snapshot> &result,
                                                                    const platform::Error &failure) {
            QImage picture;
            if (result && !failure)
                picture = composeSnapshot(result->image(), result->pointForCoordinate({place.latitude, place.longitude}), size,
                                          drawPin);
            // Covers a failed snapshot as well as one that composeSnapshot could not use, such as
            // a null image or an empty size.
            const bool isMap = !picture.isNull();
            if (!isMap)
                picture = emptyStatePicture();
            if (completion)
                completion(picture, isMap);
        },
        dispatch::Queue::global());
}

// --- The blurred map ---

platform::location::Coordinate ZLMapImageFactory::blurredMapCenter()
{
    // Central London unless the setting names another place.
    platform::location::Coordinate center{51.5074, -0.1278};
    const QStringList parts = platform::UserDefaults::standard().string(BlurredMapCenterKey).split(QLatin1Char(','));
    if (parts.size() == 2) {
        bool latitudeOk = false;
        bool longitudeOk = false;
        const double latitude = parts[0].trimmed().toDouble(&latitudeOk);
        const double longitude = parts[1].trimmed().toDouble(&longitudeOk);
        // The pair is taken or refused as a whole: "10.5, 20" is used, while "90,0" is out of
        // range and leaves the default. A NaN fails both comparisons and is refused too.
        if (latitudeOk && longitudeOk && std::abs(latitude) <= 85 && std::abs(longitude) <= 180)
            center = {latitude, longitude};
    }
    return center;
}

void ZLMapImageFactory::BluredMapImageSize(const QSizeF &size, Completion completion)
{
    const platform::location::Coordinate center = blurredMapCenter();
    platform::maps::SnapshotOptions options;
    options.region = {{center.latitude, center.longitude}, {kBlurredSpan, kBlurredSpan}};
    options.scale = kit::Screen::main().scale();
    options.size = QSizeF(size.width() + kSnapshotMargin, size.height() + kSnapshotMargin);
    platform::maps::MapSnapshotter snapshot(options);
    snapshot.start(
        [size, completion = std::move(completion)](const std::optional<platform::maps::Snapshot> &result,
                                                   const platform::Error &failure) {
            QImage picture;
            // No pin is drawn, so the place is left at its default and ignored.
            if (result && !failure)
                picture = composeSnapshot(result->image(), {}, size, false);
            if (completion)
                completion(picture, false);
        },
        dispatch::Queue::global());
}

// Returns before the map exists; until the build ends getBluredMapImage gives the earlier one.
// When builds overlap, the one that finishes last is kept.
void ZLMapImageFactory::createBluredMapImageWidth(double width)
{
    BluredMapImageSize(QSizeF(width, kBlurredHeight), [](const QImage &picture, bool) {
        // A failed snapshot keeps the map built before: a blur of nothing is no map.
        if (picture.isNull())
            return;
        // Blurred before the lock is taken, so that the slow step does not hold up other users of
        // the shared state.
        const QImage blurred = blurImage(picture);
        QMutexLocker lock(&hooks().mutex);
        hooks().bluredMap = blurred;
        ++hooks().bluredBuilds;
    });
}

QImage ZLMapImageFactory::getBluredMapImage()
{
    // The caller gets its own QImage value, so a later build replaces the kept map without
    // changing the picture already handed out.
    QMutexLocker lock(&hooks().mutex);
    return hooks().bluredMap;
}

// A build still running is not cancelled: it stores its map after the reset and counts as one.
void ZLMapImageFactory::resetBluredMapImageForTesting()
{
    QMutexLocker lock(&hooks().mutex);
    hooks().bluredMap = QImage();
    hooks().bluredBuilds = 0;
}

int ZLMapImageFactory::bluredMapBuildCount()
{
    QMutexLocker lock(&hooks().mutex);
    return hooks().bluredBuilds;
}

QImage ZLMapImageFactory::blurImage(const QImage &image)
{
    const QImage blurred = platform::maps::gaussianBlur(image, kBlurRadius);
    QImage result;
    if (!blurred.isNull()) {
        // The source's size in points taken as pixels, from the middle of the blur.
        const QSizeF points = image.deviceIndependentSize();
        const int width = int(std::lround(points.width()));
        const int height = int(std::lround(points.height()));
        // Half the surplus goes from each side. A 400-pixel image at ratio 2 measures 200 points;
        // if its blur is 400 wide too, x is 100 and pixels 100 to 299 remain.
        const int x = (blurred.width() - width) / 2;
        const int y = (blurred.height() - height) / 2;
        result = blurred.copy(x, y, width, height);
        // The copy can carry the source's ratio, which would make the cropped result measure fewer
        // points than intended.
        result.setDevicePixelRatio(1);
    }
    if (result.isNull())
        return ZLFormats::imageNamed(QStringLiteral("icon_photo"));
    return result;
}

void ZLMapImageFactory::mapImageWithAddress(const QString &address, bool drawPin, const QSizeF &size, Completion completion)
{
    Maker maker;
    {
        QMutexLocker lock(&hooks().mutex);
        maker = hooks().maker;
    }
    // A maker takes over the whole request on the caller's thread, including the duty to run the
    // completion.
    if (maker) {
        maker(address, drawPin, size, std::move(completion));
        return;
    }
    // The geocoder lives on the main queue; the answer leaves it at once.
    dispatch::Queue::main()->async([address, drawPin, size, completion = std::move(completion)]() mutable {
        // Read here on the main queue and carried through the geocoder's callback to the snapshot
        // options.
        const double scale = kit::Screen::main().scale();
        platform::location::Geocoder::shared().geocodeAddressString(
            address, [drawPin, size, scale, completion = std::move(completion)](
                         const std::vector<platform::location::Placemark> &placemarks, const platform::Error &error) {
                answerGeocoding(placemarks, error, drawPin, size, completion, scale);
            });
    });
}
