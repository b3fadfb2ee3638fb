/*
 * Implements a decorative view for card layouts: a border painted over its content area and a drop
 * shadow made with a Qt graphics effect. Colour and width changes ask for a repaint, while the
 * shadow is installed once and then left to Qt.
 */
#include "templates/cards/ZLXibCustomView.h"

#include "platform/kit/Screen.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>

#include <algorithm>
#include <cmath>

ZLXibCustomView::ZLXibCustomView(QWidget *parent) : QWidget(parent) {}

void ZLXibCustomView::setBorderColor(const QColor &color)
{
    m_borderColor = color;
    update();
}

void ZLXibCustomView::setBorderCornerScaleWidth(double width)
{
    m_borderCornerScaleWidth = width;
    // A width that is not finite gives no border.
    const double pixels = std::isfinite(width) ? std::clamp(width, 0.0, MaximumBorderPixels) : 0.0;
    const double scale = kit::Screen::main().scale() > 0 ? kit::Screen::main().scale() : 1.0;
    m_borderWidth = pixels / scale;
    update();
}

void ZLXibCustomView::setHasShadow(bool shadow)
{
    if (!shadow)
        return;
    m_hasShadow = true;
    // One effect is enough: setting another would make Qt delete the one in place.
    if (qobject_cast<QGraphicsDropShadowEffect *>(graphicsEffect()))
        return;
    auto *effect = new QGraphicsDropShadowEffect(this);
    // The blur's radius spans both sides of the edge.
    effect->setBlurRadius(2 * ShadowRadius);
    effect->setOffset(0, 1.0);
    // The opacity as an 8-bit alpha: 255 * 0.2 is 51.
    effect->setColor(QColor(0, 0, 0, int(std::lround(255 * ShadowOpacity))));
    setGraphicsEffect(effect);
}

void ZLXibCustomView::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (m_borderWidth <= 0 || !m_borderColor.isValid())
        return;
    QPainter painter(this);
    QPen pen(m_borderColor);
    pen.setWidthF(m_borderWidth);
    painter.setPen(pen);
    // Keeps the whole pen width inside the view.
    const double half = m_borderWidth / 2;
    painter.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
}
