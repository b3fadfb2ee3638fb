// The outline of a read code over the camera picture: corner records to points, the closed
// path, the drawing with its stroke animation, and masking an image to a polygon.

#include "pickers/QRPickerViewController.h"

#include "platform/kit/KeyedAnimation.h"
#include "platform/kit/Screen.h"
#include "platform/kit/ShapeView.h"

#include <QPainter>
#include <QVariantMap>

// Turns corner records into points in the order given. An element that is not a map is skipped, so
// the result can be shorter than the input. {X: 10, Y: 20} gives (10, 20), {X: 10} gives (10, 0)
// and an empty map gives (0, 0).
QList<QPointF> QRPickerViewController::pointsFromCorners(const QVariantList &corners) const
{
    QList<QPointF> points;
    for (const QVariant &element : corners) {
        if (element.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap corner = element.toMap();
        bool numbers = true;
        // Every value in the record is checked, not just X and Y, so an extra entry that is not a
        // number drops the whole corner.
        for (auto it = corner.cbegin(); it != corner.cend(); ++it)
            numbers = numbers && platform::camera::isCornerNumber(it.value());
        if (!numbers)
            continue;
        // Read as 32-bit floats, as the platform's corner records hold them; 0 when missing.
        const auto coordinate = [&corner](const QString &key) {
            const QVariant value = corner.value(key);
            return value.isValid() ? double(float(value.toDouble())) : 0.0;
        };
        points << QPointF(coordinate(QStringLiteral("X")), coordinate(QStringLiteral("Y")));
    }
    return points;
}

QPainterPath QRPickerViewController::pathFromPoints(const QList<QPointF> &points) const
{
    QPainterPath path;
    for (qsizetype i = 0; i < points.size(); ++i) {
        if (i == 0)
            path.moveTo(points.at(i));
        else
            path.lineTo(points.at(i));
    }
    // Adds the edge from the last point back to the first: four corners give three drawn lines and
    // this closing one. With no points the path stays empty.
    path.closeSubpath();
    return path;
}

QPainterPath QRPickerViewController::pathFromCorners(const QVariantList &corners) const
{
    return pathFromPoints(pointsFromCorners(corners));
}

void QRPickerViewController::drawLayerWithCorners(const QVariantList &corners, const QColor &borderColor, bool animated)
{
    const QPainterPath path = pathFromCorners(corners);
    kit::ShapeView *layer = m_qrCodeRectLayer;
    if (!layer || !m_scanAreaView)
        return;
    layer->setFillColor(Qt::transparent);
    layer->setStrokeColor(borderColor);
    layer->setLineWidth(OutlineWidth);
    // True only on the first drawing. Once the scan area is the Qt parent it deletes the layer, so
    // the member that held it until now must let go without deleting, or it would be freed twice.
    if (!layer->parentWidget()) {
        layer->setParent(m_scanAreaView);
        layer->setAttribute(Qt::WA_TransparentForMouseEvents);
        layer->setObjectName(QStringLiteral("qrPicker.outline"));
        m_unplacedOutlineLayer.release();
    }
    // Set on every call so that the outline follows a resized scan area. setParent hides a widget,
    // so show() is needed as well.
    layer->setGeometry(m_scanAreaView->rect());
    layer->show();
    layer->raise();
    kit::addAnimation(layer, StrokeEndAnimationKey, kit::KeyedAnimation::strokeEnd(0, 1, animated ? OutlineAnimationDuration : 0));
    layer->setPath(path);
}

QImage QRPickerViewController::imageFromPoints(const QList<QPointF> &points, const QImage &originalImage) const
{
    if (originalImage.isNull() || originalImage.width() <= 0 || originalImage.height() <= 0)
        return {};
    const double scale = kit::Screen::main().scale();
    // Sizes are in points, not pixels: a 200 by 100 image with ratio 2 measures 100 by 50, and at
    // a screen scale of 3 the result has 300 by 150 pixels.
    const QSizeF size = originalImage.deviceIndependentSize();
    QImage result(QSize(qRound(size.width() * scale), qRound(size.height() * scale)), QImage::Format_ARGB32_Premultiplied);
    result.setDevicePixelRatio(scale);
    // A new QImage holds uninitialised memory, so without this the area outside the polygon would
    // show garbage.
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(pathFromPoints(points));
    painter.drawImage(QPointF(0, 0), originalImage);
    painter.end();
    return result;
}
