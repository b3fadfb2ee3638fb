#include "GaugeShapeLayer.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

void GaugeShapeLayer::setPath(const QPainterPath &path)
{
    m_path = path;
    m_arc.reset();
    setNeedsDisplay();
}

void GaugeShapeLayer::setArcPath(const GaugeArc &arc)
{
    m_path = arc.path();
    m_arc = arc;
    setNeedsDisplay();
}

void GaugeShapeLayer::setStrokeColor(const QColor &color)
{
    m_strokeColor = color;
    setNeedsDisplay();
}

void GaugeShapeLayer::setFillColor(const QColor &color)
{
    m_fillColor = color;
    setNeedsDisplay();
}

void GaugeShapeLayer::setLineWidth(double width)
{
    m_lineWidth = width;
    setNeedsDisplay();
}

void GaugeShapeLayer::setLineCap(Qt::PenCapStyle cap)
{
    m_lineCap = cap;
    setNeedsDisplay();
}

void GaugeShapeLayer::setLineDashPattern(const QList<qreal> &pattern)
{
    m_lineDashPattern = pattern;
    setNeedsDisplay();
}

void GaugeShapeLayer::draw(QPainter &painter) const
{
    const double end = presentedStrokeEnd();
    if (m_path.isEmpty() || !(end > 0))
        return;
    // Only an arc can be shown in part; any other path shows whole once it has begun.
    const QPainterPath shown = m_arc && end < 1 ? m_arc->path(end) : m_path;
    if (m_fillColor.alpha() > 0)
        painter.fillPath(shown, m_fillColor);
    if (m_strokeColor.alpha() == 0 || !(m_lineWidth > 0) || !std::isfinite(m_lineWidth))
        return;
    // A wide arc with flat ends is a ring sector: filling it costs a fraction of stroking it.
    if (m_arc && m_lineCap == Qt::FlatCap && m_lineDashPattern.isEmpty()) {
        const QPainterPath area = m_arc->strokedArea(m_lineWidth, std::min(end, 1.0));
        if (!area.isEmpty()) {
            painter.fillPath(area, m_strokeColor);
            return;
        }
    }
    QPen pen(m_strokeColor, m_lineWidth, Qt::SolidLine, m_lineCap, Qt::MiterJoin);
    if (!m_lineDashPattern.isEmpty()) {
        // QPen counts dashes in line widths.
        QList<qreal> dashes;
        for (qreal length : m_lineDashPattern)
            dashes.append(length / m_lineWidth);
        pen.setDashPattern(dashes);
    }
    painter.strokePath(shown, pen);
}
