#include "templates/lists/directory/PersonImageView.h"

#include "platform/kit/KeptImages.h"

#include <QCache>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// A picture cut to its rounded rectangle, for one image at one size, placement, radius and
// pixel ratio. A rounded clip is rasterized anew at every paint, which cost a row of the
// directory more than all its text; the cut picture is only copied.
struct CutKey
{
    qint64 image = 0;
    QSize size;
    QRectF placed;
    double radius = 0;
    qreal ratio = 1;
    friend bool operator==(const CutKey &, const CutKey &) = default;
};

size_t qHash(const CutKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.image, key.size.width(), key.size.height(), key.placed.x(), key.placed.y(),
                      key.placed.width(), key.placed.height(), key.radius, key.ratio);
}

// A few hundred avatars, weighed by their kilobytes, at most four megabytes. Widgets live on the
// main thread.
QCache<CutKey, QImage> &cutPictures()
{
    static QCache<CutKey, QImage> pictures(4 * 1024);
    return pictures;
}

QImage cutToRoundedRect(const QImage &image, const QSize &size, const QRectF &placed, double radius, qreal ratio)
{
    QImage cut(QSize(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio))),
               QImage::Format_ARGB32_Premultiplied);
    cut.setDevicePixelRatio(ratio);
    cut.fill(Qt::transparent);
    QPainter painter(&cut);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), radius, radius);
    painter.setClipPath(clip);
    painter.drawImage(placed, image);
    return cut;
}

} // namespace

PersonImageView::PersonImageView(QWidget *parent) : kit::ImageView({}, parent)
{
    setContentMode(ContentMode::ScaleAspectFill);
}

void PersonImageView::setCornerRadius(double radius)
{
    m_cornerRadius = radius;
    update();
}

void PersonImageView::setClipsToBounds(bool clips)
{
    m_clipsToBounds = clips;
    update();
}

void PersonImageView::paintEvent(QPaintEvent *event)
{
    if (!m_clipsToBounds) {
        kit::ImageView::paintEvent(event);
        return;
    }
    const QImage image = displayedImage();
    if (image.isNull() || width() <= 0 || height() <= 0)
        return;
    const CutKey key{image.cacheKey(), size(), imageRect(), m_cornerRadius, devicePixelRatioF()};
    QImage made;
    const QImage &cut = kit::keptImage(cutPictures(), key, made, [&] {
        return cutToRoundedRect(image, key.size, key.placed, key.radius, key.ratio);
    });
    QPainter(this).drawImage(QPointF(0, 0), cut);
}
