/*
 * Scales an image to the device pixels it covers and draws that copy in place of the original.
 * Setting an image and painting both go through scaledCopy(), which searches a short list of
 * earlier copies before it calls scaledImage(). The list and the counter are mutable because that
 * const lookup reorders and fills them. A tinted view leaves the drawing to the base class.
 */
#include "pickers/ZLScaledImageView.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

ZLScaledImageView::ZLScaledImageView(QWidget *parent) : kit::ImageView(QImage(), parent) {}

void ZLScaledImageView::setImage(const QImage &image)
{
    kit::ImageView::setImage(image);
    // Without a size there is no target to scale for, and a tinted view does not draw the copy.
    if (!image.isNull() && !size().isEmpty() && !tintColor().isValid())
        scaledCopy();
}

namespace {

// Every output pixel the source pixel under its centre: the cost follows the output's size, where
// Qt's fast scaling still runs a transform over the whole picture.
QImage nearestPixels(const QImage &image, const QSize &size)
{
    // The loop below moves whole 32-bit pixels, whatever their channel order; other depths go
    // through Qt.
    if (image.depth() != 32)
        return image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QImage out(size, image.format());
    if (out.isNull())
        return {};
    const qint64 sourceWidth = image.width();
    const qint64 sourceHeight = image.height();
    std::vector<int> columns(size_t(size.width()));
    // Finds the columns once for all rows. Doubling both sides keeps the half-pixel centre in
    // integers: from 10 columns to 4, x = 0, 1, 2, 3 reads columns 1, 3, 6, 8.
    for (int x = 0; x < size.width(); ++x)
        columns[size_t(x)] = int(std::min(sourceWidth - 1, (qint64(x) * 2 + 1) * sourceWidth / (qint64(size.width()) * 2)));
    for (int y = 0; y < size.height(); ++y) {
        const int row = int(std::min(sourceHeight - 1, (qint64(y) * 2 + 1) * sourceHeight / (qint64(size.height()) * 2)));
        const auto *in = reinterpret_cast<const quint32 *>(image.constScanLine(row));
        auto *line = reinterpret_cast<quint32 *>(out.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = in[columns[size_t(x)]];
    }
    return out;
}

} // namespace

QImage ZLScaledImageView::scaledImage(const QImage &image, const QSize &pixels)
{
    if (image.isNull() || pixels.isEmpty())
        return {};
    // A smooth pass reads every source pixel, twelve million of them for a camera photo; so a
    // nearest-pixel pass first, to twice the target, and the smooth pass over that copy.
    const QSize between = (pixels * 2).boundedTo(image.size());
    // A 4000x3000 photo bound for 400x300 passes through 800x600. For 3000x2250 the doubled size
    // is capped at the photo's own, so the smooth pass reads the photo directly.
    const QImage source = image.size() == between ? image : nearestPixels(image, between);
    if (source.isNull() || source.size() == pixels)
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
    // At least one pixel each way; 100.4 wide at ratio 1.5 gives 150.6, so 151.
    const QSize pixels(std::max(1, int(std::lround(target.width() * ratio))), std::max(1, int(std::lround(target.height() * ratio))));
    const qint64 key = image.cacheKey();
    const auto kept = std::find_if(m_copies.begin(), m_copies.end(), [&](const Copy &copy) { return copy.key == key && copy.pixels == pixels; });
    if (kept != m_copies.end()) {
        // Moves the hit to the front and shifts the ones before it back, so the cut below drops
        // the copy unused for longest.
        std::rotate(m_copies.begin(), kept, kept + 1);
        return m_copies.front().image;
    }
    QImage scaled = scaledImage(image, pixels);
    scaled.setDevicePixelRatio(ratio);
    ++m_scalings;
    m_copies.insert(m_copies.begin(), Copy{key, pixels, scaled});
    if (m_copies.size() > KeptCopies)
        m_copies.resize(KeptCopies);
    return scaled;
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
