/*
 * Draws the displayed image cut to a circle and then a white ring, which shows even without an
 * image.
 */
#include "templates/lists/coverflow/CoverFlowImageView.h"

#include <QPainter>
#include <QPainterPath>

CoverFlowImageView::CoverFlowImageView(QWidget *parent)
    : kit::ImageView(QImage(), parent)
{
    setContentMode(ContentMode::ScaleToFill);
}

void CoverFlowImageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Half the pen's width is taken off each side: at 80 wide the circle spans 0.5 to 79.5, so the
    // ring fills 0 to 80.
    const QRectF circle = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath clip;
    clip.addEllipse(circle);
    painter.save();
    painter.setClipPath(clip);
    const QImage image = displayedImage();
    if (!image.isNull())
        painter.drawImage(QRectF(rect()), image);
    // Lifts the clip, which would cut off the ring's outer half.
    painter.restore();
    painter.setPen(QPen(Qt::white, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(circle);
}
