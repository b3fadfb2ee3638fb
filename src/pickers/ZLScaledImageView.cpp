#include "pickers/ZLScaledImageView.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

ZLScaledImageView::ZLScaledImageView(QWidget *parent) : kit::ImageView(QImage(), parent) {}

QImage ZLScaledImageView::scaledImage(const QImage &image, const QSize &pixels)
{
    if (image.isNull() || pixels.isEmpty())
        return {};
    QImage source = image;
    // A smooth pass over twelve million pixels takes a large part of a frame; nearest-pixel
    // halving down to twice the target first keeps the smooth pass small and its result as sharp.
    while (source.width() > pixels.width() * 4 && source.height() > pixels.height() * 4)
        source = source.scaled(source.width() / 2, source.height() / 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (source.size() == pixels)
        return source;
    return source.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage ZLScaledImageView::scaledCopy() const
{
    const QImage image = displayedImage();
    if (image.isNull())
        return {};
    const QRectF target = imageRect();
    const double ratio = devicePixelRatioF();
    const QSize pixels(std::max(1, int(std::lround(target.width() * ratio))), std::max(1, int(std::lround(target.height() * ratio))));
    if (m_copyKey != image.cacheKey() || m_copyPixels != pixels || m_copy.isNull()) {
        m_copy = scaledImage(image, pixels);
        m_copy.setDevicePixelRatio(ratio);
        m_copyKey = image.cacheKey();
        m_copyPixels = pixels;
        ++m_scalings;
    }
    return m_copy;
}

void ZLScaledImageView::paintEvent(QPaintEvent *event)
{
    if (tintColor().isValid()) {
        kit::ImageView::paintEvent(event);
        return;
    }
    const QImage copy = scaledCopy();
    if (copy.isNull())
        return;
    QPainter painter(this);
    painter.setClipRect(rect());
    painter.drawImage(imageRect(), copy);
}
