/*
 * Fills and outlines the lower-right half of the widget in one colour, from a path worked out
 * afresh from the bounds at each paint.
 */
#include "ui/TriangleView.h"

#include "platform/kit/View.h"

#include <QPainter>

TriangleView::TriangleView(QWidget *parent) : QWidget(parent) {}

void TriangleView::setBackgroundColor(const QColor &color)
{
    // Runs even for an unchanged colour, before the early return.
    kit::view::setBackgroundColor(this, Qt::transparent);
    if (color == m_color)
        return;
    m_color = color;
    update();
}

QPainterPath TriangleView::trianglePath() const
{
    // A QRectF ends at the full width and height: 20 by 20 gives (0, 20), (20, 0), (20, 20).
    const QRectF bounds(rect());
    QPainterPath path;
    path.moveTo(bounds.left(), bounds.bottom());
    path.lineTo(bounds.right(), bounds.top());
    path.lineTo(bounds.right(), bounds.bottom());
    path.closeSubpath();
    return path;
}

void TriangleView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    update();
}

void TriangleView::paintEvent(QPaintEvent *)
{
    // A colour never set is invalid, so nothing is drawn.
    if (!m_color.isValid() || m_color.alpha() == 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = trianglePath();
    painter.fillPath(path, m_color);
    painter.strokePath(path, QPen(m_color, 1));
}
