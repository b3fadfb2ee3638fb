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
