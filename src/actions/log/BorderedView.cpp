/*
 * Strokes a rounded outline inside the widget's bounds, and each setter asks for a repaint.
 */
#include "actions/log/BorderedView.h"

#include <QPainter>
#include <QPainterPath>

BorderedView::BorderedView(QWidget *parent) : QWidget(parent) {}

void BorderedView::setBorderColor(const QColor &color)
{
    m_borderColor = color;
    update();
}

void BorderedView::setBorderWidth(double width)
{
    m_borderWidth = width;
    update();
}

void BorderedView::setCornerRadius(double radius)
{
    m_cornerRadius = radius;
    update();
}

void BorderedView::paintEvent(QPaintEvent *)
{
    // Nothing is drawn until both a positive width and a valid colour are set.
    if (m_borderWidth <= 0 || !m_borderColor.isValid())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen straddles its path: at width 4, an inset of 2 keeps the whole stroke inside.
    const double inset = m_borderWidth / 2;
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), m_cornerRadius, m_cornerRadius);
    painter.setPen(QPen(m_borderColor, m_borderWidth));
    painter.drawPath(path);
}
