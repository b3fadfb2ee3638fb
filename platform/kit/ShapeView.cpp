/*
 * Paints a filled path and then its stroke up to a fraction of the path's length. The setters
 * store a value and ask for a repaint; a stroke end presented by an animation wins over the set
 * one until a negative value withdraws it.
 */
#include "platform/kit/ShapeView.h"

#include <QPainter>

namespace kit {

ShapeView::ShapeView(QWidget *parent) : QWidget(parent)
{
    // Mouse events go to whatever lies beneath the shape.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ShapeView::setPath(const QPainterPath &path)
{
    m_path = path;
    update();
}

void ShapeView::setStrokeColor(const QColor &color)
{
    m_stroke = color;
    update();
}

void ShapeView::setFillColor(const QColor &color)
{
    m_fill = color;
    update();
}

void ShapeView::setLineWidth(double width)
{
    m_lineWidth = width;
    update();
}

void ShapeView::setStrokeEnd(double end)
{
    m_strokeEnd = std::clamp(end, 0.0, 1.0);
    update();
}

void ShapeView::setPresentedStrokeEnd(double end)
{
    m_presented = end < 0 ? -1 : std::clamp(end, 0.0, 1.0);
    update();
}

void ShapeView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(m_path, m_fill);
    const double end = presentedStrokeEnd();
    if (end <= 0 || m_lineWidth <= 0)
        return;
    // The stroke up to `end` of the path's length, as straight pieces along it.
    QPainterPath partial;
    const int steps = 200;
    // An end of 0.333 gives 67 steps; the last would reach 0.335, and std::min() holds it at
    // exactly 0.333.
    const int shown = int(std::ceil(steps * end));
    for (int i = 0; i <= shown; ++i) {
        const QPointF point = m_path.pointAtPercent(std::min(end, double(i) / steps));
        if (i == 0)
            partial.moveTo(point);
        else
            partial.lineTo(point);
    }
    painter.setPen(QPen(m_stroke, m_lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // A full stroke uses the path itself, with its true curves and joins.
    painter.drawPath(end >= 1 ? m_path : partial);
}

} // namespace kit
