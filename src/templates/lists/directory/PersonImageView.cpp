#include "templates/lists/directory/PersonImageView.h"

#include <QPainter>
#include <QPainterPath>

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
    if (image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
    painter.setClipPath(clip);
    painter.drawImage(imageRect(), image);
}
