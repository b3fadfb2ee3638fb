#include "Model/GeneralHelpers.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

qreal screenScale()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            return screen->devicePixelRatio();
    return 1.0;
}

} // namespace

QImage GeneralHelpers::resizeImage(const QImage &image, const QSizeF &newSize)
{
    const qreal scale = screenScale();
    const QSize pixels(std::max(1, int(std::lround(newSize.width() * scale))), std::max(1, int(std::lround(newSize.height() * scale))));
    QImage result(pixels, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    {
        QPainter painter(&result);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(QPointF(0, 0), QSizeF(pixels)), image);
    }
    result.setDevicePixelRatio(scale);
    return result;
}

QString GeneralHelpers::dataStringForImage(const QImage &image, const QSizeF &boundingSize)
{
    if (image.isNull() || boundingSize.isEmpty())
        return QStringLiteral("");
    const QSizeF size = image.deviceIndependentSize();
    const qreal ratio = std::min(boundingSize.width() / size.width(), boundingSize.height() / size.height());
    const QImage resized = resizeImage(image, size * ratio);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!resized.save(&buffer, "JPEG", 90) || jpeg.isEmpty())
        return QStringLiteral("");
    return QString::fromLatin1(jpeg.toHex());
}

QString GeneralHelpers::randomHexString()
{
    static const char alphabet[] = "ABCDEF0123456789";
    QString text = QStringLiteral("#");
    for (int i = 0; i < 6; ++i)
        text += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(16)]);
    return text;
}
