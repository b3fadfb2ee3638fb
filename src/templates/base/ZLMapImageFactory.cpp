#include "templates/base/ZLMapImageFactory.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/foundation/Dispatch.h"
#include "platform/location/Geocoder.h"

#include <QMutex>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

namespace dispatch = platform::dispatch;

struct Hooks
{
    QMutex mutex;
    ZLMapImageFactory::Snapshotter snapshotter;
    ZLMapImageFactory::Maker maker;
};

Hooks &hooks()
{
    static Hooks instance;
    return instance;
}

// Map pictures are drawn at this many pixels per point.
constexpr double kMapScale = 2;
// The largest picture side drawn, in pixels: the widest screen's side and then some.
constexpr int kMaximumMapPixels = 4096;

void answerLater(ZLMapImageFactory::Completion completion, const QImage &picture, bool isMap)
{
    dispatch::Queue::global()->async([completion = std::move(completion), picture, isMap] {
        if (completion)
            completion(picture, isMap);
    });
}

} // namespace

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
    if (!(size.width() > 0) || !(size.height() > 0))
        return {};
    const int width = std::min(kMaximumMapPixels, int(std::ceil(size.width() * kMapScale)));
    const int height = std::min(kMaximumMapPixels, int(std::ceil(size.height() * kMapScale)));
    QImage picture(width, height, QImage::Format_RGB32);
    picture.setDevicePixelRatio(kMapScale);
    picture.fill(QColor(0xEE, 0xEA, 0xE2));
    if (!drawPin)
        return picture;
    // The standard pin: a red drop whose point stands on the place, in the middle.
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF tip(size.width() / 2, size.height() / 2);
    const double r = 8;
    QPainterPath pin;
    pin.moveTo(tip);
    pin.cubicTo(tip + QPointF(-r * 0.6, -r * 1.2), tip + QPointF(-r, -r * 1.6), tip + QPointF(-r, -r * 2.2));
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

void ZLMapImageFactory::answerGeocoding(const std::vector<platform::location::Placemark> &placemarks,
                                        const platform::Error &error, bool drawPin, const QSizeF &size, Completion completion)
{
    if (error || placemarks.empty()) {
        answerLater(std::move(completion), emptyStatePicture(), false);
        return;
    }
    const platform::location::Coordinate place = placemarks.front().coordinate;
    dispatch::Queue::global()->async([place, drawPin, size, completion = std::move(completion)] {
        Snapshotter snapshotter;
        {
            QMutexLocker lock(&hooks().mutex);
            snapshotter = hooks().snapshotter;
        }
        QImage picture = snapshotter ? snapshotter(place, size, drawPin) : plainGroundPicture(size, drawPin);
        // A snapshot that fails still gives a picture of the size asked for.
        if (picture.isNull())
            picture = plainGroundPicture(size, false);
        if (completion)
            completion(picture, true);
    });
}

void ZLMapImageFactory::mapImageWithAddress(const QString &address, bool drawPin, const QSizeF &size, Completion completion)
{
    Maker maker;
    {
        QMutexLocker lock(&hooks().mutex);
        maker = hooks().maker;
    }
    if (maker) {
        maker(address, drawPin, size, std::move(completion));
        return;
    }
    // The geocoder lives on the main queue; the answer leaves it at once.
    dispatch::Queue::main()->async([address, drawPin, size, completion = std::move(completion)]() mutable {
        platform::location::Geocoder::shared().geocodeAddressString(
            address, [drawPin, size, completion = std::move(completion)](
                         const std::vector<platform::location::Placemark> &placemarks, const platform::Error &error) {
                answerGeocoding(placemarks, error, drawPin, size, completion);
            });
    });
}
