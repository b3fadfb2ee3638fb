/*
 * Fills a strip along one edge of a widget, with its place and thickness worked out afresh at each
 * paint. The setters just store a value and schedule a repaint. Painting takes lineRect() and
 * widens the strip when the target's pixels are coarser than the line.
 */
#include "platform/kit/HairlineView.h"

#include "platform/kit/Screen.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>

namespace kit {

HairlineView::HairlineView(QWidget *parent, Edge edge) : QWidget(parent), m_edge(edge)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void HairlineView::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void HairlineView::setEdge(Edge edge)
{
    m_edge = edge;
    update();
}

double HairlineView::thickness() const
{
    return m_thickness ? *m_thickness : Screen::main().onePixel();
}

void HairlineView::setThickness(double thickness)
{
    m_thickness = thickness;
    update();
}

QRectF HairlineView::lineRect() const
{
    const double t = thickness();
    switch (m_edge) {
    case Edge::Top:
        return QRectF(0, 0, width(), t);
    case Edge::Bottom:
        return QRectF(0, height() - t, width(), t);
    case Edge::Left:
        return QRectF(0, 0, t, height());
    case Edge::Right:
        return QRectF(width() - t, 0, t, height());
    }
    return {};
}

void HairlineView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The pixels of what the line lands on: a window's backing store, or an image rendered at
    // the device's scale.
    const QPaintDevice *target = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    // The inner max holds the ratio at 1 or above, so this minimum never exceeds one point: 1 at
    // ratio 1, 0.5 at ratio 2.
    const double least = 1.0 / std::max(1.0, target ? target->devicePixelRatioF() : devicePixelRatioF());
    QRectF line = lineRect();
    if (line.height() < least && (m_edge == Edge::Top || m_edge == Edge::Bottom)) {
        // The strip must keep touching the bottom edge, so its top moves up first: in a view 10
        // high at ratio 1, a 0.5 line from 9.5 to 10 becomes 9 to 10.
        if (m_edge == Edge::Bottom)
            line.setTop(line.bottom() - least);
        line.setHeight(least);
    } else if (line.width() < least && (m_edge == Edge::Left || m_edge == Edge::Right)) {
        if (m_edge == Edge::Right)
            line.setLeft(line.right() - least);
        line.setWidth(least);
    }
    painter.fillRect(line, m_color);
}

} // namespace kit
