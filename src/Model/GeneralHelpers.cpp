/*
 * Image helpers that scale, turn, overlay and tint bitmaps, plus a random colour text. The longest
 * path is dataStringForImage, which turns the photo upright, fits its size to the box, redraws it
 * through resizeImage and writes the JPEG as hex. The image functions report failure with a null
 * image and the text one with an empty text, so each step checks the one before.
 */
#include "Model/GeneralHelpers.h"

#include "Model/ZLFormats.h"

#include "platform/kit/Screen.h"

#include <QBuffer>
#include <QPainter>
#include <QRandomGenerator>
#include <QScreen>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

// Pixels per point of the device the app runs as (its profile), not of the desktop's monitor.
qreal deviceScale()
{
    const qreal scale = kit::Screen::main().scale();
    return scale > 0 ? scale : 1.0;
}

// NaN fails the comparisons and infinity the finite test, so neither reaches the conversions to
// int, where they would be undefined.
bool isDrawable(const QSizeF &size)
{
    return size.width() > 0 && size.height() > 0 && std::isfinite(size.width()) && std::isfinite(size.height());
}

} // namespace

// The smaller ratio decides. For 400 x 200 in a box of 100 x 100 the ratios are 0.25 and 0.5, so
// the width stays 100 and the height becomes 200 * 0.25 = 50. Both sides of `size` must be above
// 0, because the ratios divide by them.
QSizeF aspectFitSizeBoundedBy(const QSizeF &size, const QSizeF &box)
{
    QSizeF result = box;
    const qreal mW = box.width() / size.width();
    const qreal mH = box.height() / size.height();
    if (mH < mW)
        result.setWidth(size.width() * mH);
    else if (mW < mH)
        result.setHeight(size.height() * mW);
    return result;
}

QSizeF sizeScaledBy(const QSizeF &size, qreal factor)
{
    return QSizeF(size.width() * factor, size.height() * factor);
}

QImage GeneralHelpers::uprightImage(const QImage &image)
{
    if (image.isNull() || !image.textKeys().contains(ZLFormats::ImageOrientationKey))
        return image;
    bool known = false;
    const int tag = image.text(ZLFormats::ImageOrientationKey).toInt(&known);
    QImage pixels = image;
    pixels.setText(ZLFormats::ImageOrientationKey, QString());
    if (!known)
        return pixels;
    // Mirrored tags are flipped first and then turned like their plain counterparts. The
    // subtraction below relies on the enum listing the mirrored values in the same order as the
    // plain ones. A number outside the enum ends in the default case and turns nothing.
    const bool mirrored = tag >= int(ZLImageOrientation::UpMirrored) && tag <= int(ZLImageOrientation::RightMirrored);
    if (mirrored)
        pixels = pixels.mirrored(true, false);
    // Angles clockwise, as the tags say the stored pixels must turn to stand upright.
    qreal angle = 0;
    switch (ZLImageOrientation(mirrored ? tag - int(ZLImageOrientation::UpMirrored) : tag)) {
    case ZLImageOrientation::Down:
        angle = 180;
        break;
    case ZLImageOrientation::Left:
        angle = -90;
        break;
    case ZLImageOrientation::Right:
        angle = 90;
        break;
    default:
        break;
    }
    // A vertical flip is the horizontal one turned half round.
    if (angle != 0)
        pixels = pixels.transformed(QTransform().rotate(angle));
    pixels.setDevicePixelRatio(image.devicePixelRatio());
    return pixels;
}

QImage GeneralHelpers::resizeImage(const QImage &image, const QSizeF &newSize)
{
    if (image.isNull() || !isDrawable(newSize))
        return {};
    const qreal scale = deviceScale();
    // Rounded up so that a fraction of a pixel still gets one: 10.3 points at scale 2 make 21
    // pixels.
    const QSize pixels(int(std::ceil(newSize.width() * scale)), int(std::ceil(newSize.height() * scale)));
    if (pixels.isEmpty())
        return {};
    QImage result(pixels, QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return {};
    result.fill(Qt::transparent);
    // Must be set before the painter opens, since it makes the painter's coordinates points
    // instead of pixels.
    result.setDevicePixelRatio(scale);
    {
        // The block ends the painter before the finished bitmap is changed again and returned.
        QPainter painter(&result);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF target(0, 0, std::ceil(newSize.width()), std::ceil(newSize.height()));
        QImage source = image;
        source.setDevicePixelRatio(1.0);
        painter.drawImage(target, source);
    }
    // One point per pixel, as the copy of the context's pixels is.
    result.setDevicePixelRatio(1.0);
    return result;
}

// A photo stored as 400 x 200 with a quarter-turn tag is seen as 200 x 400. In a box of 100 x 100
// it is fitted to 50 x 100 points, which at device scale 2 gives a JPEG of 100 x 200 pixels.
QString GeneralHelpers::dataStringForImage(const QImage &image, const QSizeF &boundingSize)
{
    // The fitted size is that of the photo as it is seen, so its pixels are turned first: a
    // portrait camera photo is sent upright, not turned and squashed.
    const QImage upright = uprightImage(image);
    if (upright.isNull() || !isDrawable(boundingSize))
        return QStringLiteral("");
    const QSizeF size = upright.deviceIndependentSize();
    // Keeps a side of zero out of the divisions in aspectFitSizeBoundedBy.
    if (!isDrawable(size))
        return QStringLiteral("");
    const QImage resized = resizeImage(upright, aspectFitSizeBoundedBy(size, boundingSize));
    if (resized.isNull())
        return QStringLiteral("");
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!resized.save(&buffer, "JPEG", 90) || jpeg.isEmpty())
        return QStringLiteral("");
    // Two digits per byte, so the text is twice as long as the JPEG.
    return QString::fromLatin1(jpeg.toHex());
}

QString GeneralHelpers::randomHexString()
{
    static const char alphabet[] = "ABCDEF0123456789";
    QString text = QStringLiteral("#");
    // bounded(16) yields 0 to 15, which covers the sixteen digits and never the terminating null.
    for (int i = 0; i < 6; ++i)
        text += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(16)]);
    return text;
}

// The second image is stretched to the first one's area without regard to its own aspect ratio.
// When it is null, the result is a plain copy of the first.
QImage GeneralHelpers::combineImages(const QImage &first, const QImage &secondIng)
{
    if (first.isNull())
        return {};
    QImage result(first.size(), QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return {};
    result.fill(Qt::transparent);
    result.setDevicePixelRatio(first.devicePixelRatio());
    {
        QPainter painter(&result);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF area(QPointF(0, 0), first.deviceIndependentSize());
        painter.drawImage(area, first);
        if (!secondIng.isNull())
            painter.drawImage(area, secondIng);
    }
    return result;
}

QImage GeneralHelpers::imageWithFillColor(const QImage &image, const QColor &color)
{
    if (image.isNull())
        return {};
    // The blending below works on premultiplied 32-bit pixels. `image` itself stays unchanged, as
    // scanLine detaches shared data before it is written.
    QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return {};
    // An invalid colour becomes a fill with alpha 0, and the formula below then gives back each
    // pixel as it was.
    const QColor fill = color.isValid() ? color.toRgb() : QColor(Qt::transparent);
    const qreal sa = fill.alphaF();
    // The fill colour, premultiplied.
    const qreal sr = fill.redF() * sa, sg = fill.greenF() * sa, sb = fill.blueF() * sa;
    for (int y = 0; y < result.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            const QRgb pixel = line[x];
            const qreal da = qAlpha(pixel) / 255.0;
            if (da <= 0)
                continue;
            // Multiply blending of the fill over the pixel, masked by the pixel's own alpha.
            auto channel = [&](qreal s, int d8) {
                const qreal d = d8 / 255.0;
                const qreal blended = s * d + s * (1 - da) + d * (1 - sa);
                return int(std::lround(std::clamp(d + da * (blended - d), 0.0, da) * 255));
            };
            line[x] = qRgba(channel(sr, qRed(pixel)), channel(sg, qGreen(pixel)), channel(sb, qBlue(pixel)), qAlpha(pixel));
        }
    }
    result.setDevicePixelRatio(image.devicePixelRatio());
    return result;
}
