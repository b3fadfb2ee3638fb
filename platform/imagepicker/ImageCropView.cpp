/*
 * Shows a picture fitted into the widget, with a crop frame kept in the picture's own pixels so
 * that resizing the view leaves the crop alone. Painting scales the frame from picture to view and
 * dragging scales the mouse's path back, both by the rectangle from imageRectInView().
 */
#include "platform/imagepicker/ImageCropView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace platform::imagepicker {

ImageCropView::ImageCropView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ImageCropView::setImage(const QImage &image)
{
    m_image = image;
    // A picture of 400 by 300 gets a frame of 300 by 300 at (50, 0).
    const int side = std::min(image.width(), image.height());
    m_crop = QRect((image.width() - side) / 2, (image.height() - side) / 2, side, side);
    update();
}

void ImageCropView::setCropRect(const QRect &crop)
{
    m_crop = crop.intersected(m_image.rect());
    update();
}

QRectF ImageCropView::imageRectInView() const
{
    if (m_image.isNull())
        return {};
    // A 400 by 300 picture in a 200 by 200 view is shown at 200 by 150, starting at (0, 25).
    const QSizeF fitted = QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    return QRectF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(), fitted.height());
}

void ImageCropView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_image.isNull())
        return;
    const QRectF target = imageRectInView();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_image);
    const double scale = target.width() / m_image.width();
    const QRectF frame(target.x() + m_crop.x() * scale, target.y() + m_crop.y() * scale, m_crop.width() * scale,
                       m_crop.height() * scale);
    QPainterPath outside;
    outside.addRect(target);
    outside.addRect(frame);
    // The frame's area lies in both rectangles, so the odd-even rule leaves it undimmed.
    outside.setFillRule(Qt::OddEvenFill);
    painter.fillPath(outside, QColor(0, 0, 0, 140));
    painter.setPen(QPen(Qt::white, 1.5));
    painter.drawRect(frame);
}

void ImageCropView::mousePressEvent(QMouseEvent *event)
{
    m_dragStart = event->position();
    m_cropStart = m_crop.topLeft();
}

void ImageCropView::mouseMoveEvent(QMouseEvent *event)
{
    const QRectF target = imageRectInView();
    if (target.isEmpty() || !(event->buttons() & Qt::LeftButton))
        return;
    const double scale = m_image.width() / target.width();
    // Measured from the press, not from the last move, so rounding to whole pixels does not add up
    // over a drag.
    const QPointF moved = (event->position() - m_dragStart) * scale;
    QRect crop = m_crop;
    crop.moveTopLeft(m_cropStart + moved.toPoint());
    // The inner max keeps clamp's upper bound from falling below 0.
    crop.moveLeft(std::clamp(crop.left(), 0, std::max(0, m_image.width() - crop.width())));
    crop.moveTop(std::clamp(crop.top(), 0, std::max(0, m_image.height() - crop.height())));
    m_crop = crop;
    update();
}

} // namespace platform::imagepicker
