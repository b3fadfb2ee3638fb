/*
 * Draws an image clipped to rounded bounds, with a radius recomputed at each resize. Clipping
 * starts once awakeFromNib has run; before that the base class paints.
 */
#include "ui/ZLRoundImageView.h"

#include <QPainter>
#include <QPainterPath>

ZLRoundImageView::ZLRoundImageView(const QImage &image, QWidget *parent) : kit::ImageView(image, parent) {}

void ZLRoundImageView::awakeFromNib()
{
    m_masksToBounds = true;
    update();
}

void ZLRoundImageView::layoutSubviews()
{
    // An 80 by 40 view gets radius 20: round ends joined by straight edges.
    m_cornerRadius = std::min(width(), height()) / 2.0;
    update();
}

void ZLRoundImageView::resizeEvent(QResizeEvent *event)
{
    kit::ImageView::resizeEvent(event);
    layoutSubviews();
}

void ZLRoundImageView::paintEvent(QPaintEvent *event)
{
    if (!m_masksToBounds) {
        kit::ImageView::paintEvent(event);
        return;
    }
    const QImage shown = displayedImage();
    if (shown.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath round;
    round.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
    // Must precede the drawing, as a clip affects only what is painted after it.
    painter.setClipPath(round);
    painter.drawImage(imageRect(), shown);
}
