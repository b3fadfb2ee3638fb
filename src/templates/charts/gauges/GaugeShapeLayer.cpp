#include "GaugeShapeLayer.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <numbers>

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
    drawShown(painter, nullptr);
}

void GaugeShapeLayer::drawVisible(QPainter &painter, const QList<QRectF> &visible) const
{
    drawShown(painter, &visible);
}

void GaugeShapeLayer::drawShown(QPainter &painter, const QList<QRectF> *visible) const
{
    const double end = presentedStrokeEnd();
    if (m_path.isEmpty() || !(end > 0))
        return;
    // Only an arc can be shown in part; any other path shows whole once it has begun.
    auto shown = [this, end] { return m_arc && end < 1 ? m_arc->path(end) : m_path; };
    if (m_fillColor.alpha() > 0)
        painter.fillPath(shown(), m_fillColor);
    if (m_strokeColor.alpha() == 0 || !(m_lineWidth > 0) || !std::isfinite(m_lineWidth))
        return;
    // While a stroke-end animation runs (its last step shows the whole arc), a flat-ended arc is
    // composed from one picture of its whole area, kept for the layer's next animations while it
    // stays as it is.
    if ((end < 1 || isAnimating()) && m_arc && m_lineCap == Qt::FlatCap && m_lineDashPattern.isEmpty()
        && m_sweep.paint(painter, *m_arc, m_lineWidth, end, m_strokeColor, stamp()))
        return;
    // A wide arc with flat ends is a ring sector, and with round ends one with a half circle at
    // each end: filling it costs a fraction of stroking it. Where only part of the layer shows,
    // only the pieces of the area that come within two pixels of it are filled.
    if (m_arc && (m_lineCap == Qt::FlatCap || m_lineCap == Qt::RoundCap) && m_lineDashPattern.isEmpty()) {
        const double scale = std::sqrt(std::abs(painter.deviceTransform().determinant()));
        const bool cull = visible && std::isfinite(scale) && scale > 1e-6;
        const QList<QRectF> *needed = cull ? visible : nullptr;
        const double margin = cull ? 2 / scale : 0;
        const double shownEnd = std::min(end, 1.0);
        const QPainterPath area = m_lineCap == Qt::FlatCap ? m_arc->strokedArea(m_lineWidth, shownEnd, needed, margin)
                                                           : m_arc->roundEndedArea(m_lineWidth, shownEnd, needed, margin);
        if (!area.isEmpty()) {
            painter.fillPath(area, m_strokeColor);
            return;
        }
        // Nothing of it near what shows, where the whole area is not empty.
        if (needed && m_arc->hasArea(m_lineWidth, m_lineCap == Qt::RoundCap, shownEnd))
            return;
    }
    QPen pen(m_strokeColor, m_lineWidth, Qt::SolidLine, m_lineCap, Qt::MiterJoin);
    if (!m_lineDashPattern.isEmpty()) {
        // QPen counts dashes in line widths.
        QList<qreal> dashes;
        for (qreal length : m_lineDashPattern)
            dashes.append(length / m_lineWidth);
        pen.setDashPattern(dashes);
    }
    painter.strokePath(shown(), pen);
}

QList<QRectF> GaugeShapeLayer::drawnAreas(double strokeFrom, double strokeTo) const
{
    // Every property the areas depend on gives the layer a new stamp when it changes.
    const DrawnAreas &last = m_drawnAreas;
    if (last.valid && last.stamp == stamp() && last.strokeFrom == strokeFrom && last.strokeTo == strokeTo)
        return last.areas;
    QList<QRectF> areas = areasDrawn(strokeFrom, strokeTo);
    m_drawnAreas = DrawnAreas{true, stamp(), strokeFrom, strokeTo, areas};
    return areas;
}

QList<QRectF> GaugeShapeLayer::areasDrawn(double strokeFrom, double strokeTo) const
{
    // A filled arc covers the chord's segment, which a step of its end changes far from the end.
    if (m_path.isEmpty() || m_fillColor.alpha() > 0 || !std::isfinite(strokeFrom) || !std::isfinite(strokeTo))
        return {};
    const double width = std::isfinite(m_lineWidth) && m_lineWidth > 0 ? m_lineWidth : 0;
    // Half the line on each side, and the corner of a square end.
    const double endPad = 0.75 * width + 1;
    QList<QRectF> areas;
    if (!m_arc) {
        // Any other path shows whole once begun.
        areas.append(m_path.controlPointRect().adjusted(-endPad, -endPad, endPad, endPad));
        return areas;
    }
    const GaugeArc &arc = *m_arc;
    const double sweep = arc.sweep();
    if (!std::isfinite(sweep) || !std::isfinite(arc.radius) || arc.radius < 0 || !std::isfinite(arc.startAngle)
        || !std::isfinite(arc.center.x()) || !std::isfinite(arc.center.y()))
        return {};
    // From two points before the old end: the line's join at the last point before the end turns
    // with the end.
    const double swept = sweep * std::clamp(strokeFrom, 0.0, 1.0);
    const double from = arc.startAngle + std::max(0.0, (std::floor(swept / GaugeArc::step) - 2) * GaugeArc::step);
    const double to = arc.startAngle + sweep * std::clamp(strokeTo, 0.0, 1.0);
    const double inner = std::max(arc.radius - width / 2, 0.0);
    const double outer = arc.radius + width / 2;
    // Points along both edges of the stroke, with room for how far the outer edge bows out
    // between two of them. One rectangle: a region of several costs more to paint through than
    // the pixels it spares.
    const int steps = std::clamp(int(std::ceil((to - from) / (std::numbers::pi / 32))), 1, 64);
    const double step = (to - from) / steps;
    const double pad = outer * (1 - std::cos(step / 2)) + 1;
    double left = arc.center.x() + inner * std::cos(from);
    double right = left;
    double top = arc.center.y() + inner * std::sin(from);
    double bottom = top;
    for (int i = 0; i <= steps; ++i) {
        const double angle = from + step * i;
        const QPointF direction(std::cos(angle), std::sin(angle));
        for (const double r : {inner, outer}) {
            const QPointF p = arc.center + direction * r;
            left = std::min(left, p.x());
            right = std::max(right, p.x());
            top = std::min(top, p.y());
            bottom = std::max(bottom, p.y());
        }
    }
    areas.append(QRectF(QPointF(left - pad, top - pad), QPointF(right + pad, bottom + pad)));
    if (m_lineCap != Qt::FlatCap || !m_lineDashPattern.isEmpty()) {
        // Round and square ends reach past the ends by up to the line's width.
        for (const double angle : {from, to}) {
            const QPointF end = arc.center + QPointF(std::cos(angle), std::sin(angle)) * arc.radius;
            areas.append(QRectF(end, end).adjusted(-endPad, -endPad, endPad, endPad));
        }
    }
    return areas;
}
