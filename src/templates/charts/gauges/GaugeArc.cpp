#include "GaugeArc.h"

#include <QRectF>

#include <algorithm>
#include <cmath>

double GaugeArc::sweep() const
{
    const double span = endAngle - startAngle;
    if (!std::isfinite(span))
        return std::nan("");
    if (span >= twoPi)
        return twoPi;
    if (span >= 0)
        return span;
    double wrapped = std::fmod(span, twoPi);
    if (wrapped < 0)
        wrapped += twoPi;
    return wrapped;
}

QPainterPath GaugeArc::path(double fraction) const
{
    QPainterPath path;
    const double swept = sweep() * std::clamp(fraction, 0.0, 1.0);
    if (!std::isfinite(swept) || !std::isfinite(fraction) || !std::isfinite(radius) || radius < 0
        || !std::isfinite(center.x()) || !std::isfinite(center.y()))
        return path;
    // Qt counts degrees counter-clockwise on screen: both angles change sign.
    const double start = std::fmod(startAngle, twoPi);
    const double toDegrees = 180.0 / std::numbers::pi;
    const QRectF rect(center.x() - radius, center.y() - radius, 2 * radius, 2 * radius);
    path.arcMoveTo(rect, -start * toDegrees);
    path.arcTo(rect, -start * toDegrees, -swept * toDegrees);
    return path;
}

QPainterPath GaugeArc::strokedArea(double width, double fraction) const
{
    QPainterPath area;
    const double swept = sweep() * std::clamp(fraction, 0.0, 1.0);
    const double inner = radius - width / 2;
    const double outer = radius + width / 2;
    if (!std::isfinite(swept) || !std::isfinite(fraction) || !std::isfinite(inner) || !std::isfinite(outer)
        || inner < -1e-9 || !(width > 0) || !std::isfinite(center.x()) || !std::isfinite(center.y()))
        return area;
    const double toDegrees = 180.0 / std::numbers::pi;
    const double start = -std::fmod(startAngle, twoPi) * toDegrees;
    const double span = -swept * toDegrees;
    const QRectF outerRect(center.x() - outer, center.y() - outer, 2 * outer, 2 * outer);
    area.arcMoveTo(outerRect, start);
    area.arcTo(outerRect, start, span);
    if (inner > 1e-9) {
        const QRectF innerRect(center.x() - inner, center.y() - inner, 2 * inner, 2 * inner);
        area.arcTo(innerRect, start + span, -span);
    } else {
        area.lineTo(center);
    }
    area.closeSubpath();
    return area;
}
