#include "GaugeArc.h"


#include <algorithm>
#include <numbers>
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

void GaugeArc::addPoints(QPainterPath &path, double r, double swept, bool backwards) const
{
    const double start = std::fmod(startAngle, twoPi);
    auto at = [this, r, start](double angle) {
        return QPointF(center.x() + r * std::cos(start + angle), center.y() + r * std::sin(start + angle));
    };
    // Whole steps short of the end; the end itself when a step lands on it.
    const int steps = int(std::ceil(swept / step - 1e-9)) - 1;
    if (backwards) {
        path.lineTo(at(swept));
        for (int k = steps; k >= 1; --k)
            path.lineTo(at(k * step));
        path.lineTo(at(0));
    } else {
        // The start is where the path already stands.
        for (int k = 1; k <= steps; ++k)
            path.lineTo(at(k * step));
        path.lineTo(at(swept));
    }
}

QPainterPath GaugeArc::path(double fraction) const
{
    QPainterPath path;
    const double swept = sweep() * std::clamp(fraction, 0.0, 1.0);
    if (!std::isfinite(swept) || !std::isfinite(fraction) || !std::isfinite(radius) || radius < 0
        || !std::isfinite(center.x()) || !std::isfinite(center.y()) || !std::isfinite(std::fmod(startAngle, twoPi)))
        return path;
    const double start = std::fmod(startAngle, twoPi);
    path.moveTo(center.x() + radius * std::cos(start), center.y() + radius * std::sin(start));
    addPoints(path, radius, swept, false);
    return path;
}

QPainterPath GaugeArc::strokedArea(double width, double fraction) const
{
    QPainterPath area;
    const double swept = sweep() * std::clamp(fraction, 0.0, 1.0);
    const double inner = radius - width / 2;
    const double outer = radius + width / 2;
    if (!std::isfinite(swept) || !std::isfinite(fraction) || !std::isfinite(inner) || !std::isfinite(outer)
        || inner < -1e-9 || !(width > 0) || !std::isfinite(center.x()) || !std::isfinite(center.y())
        || !std::isfinite(std::fmod(startAngle, twoPi)))
        return area;
    const double start = std::fmod(startAngle, twoPi);
    area.moveTo(center.x() + outer * std::cos(start), center.y() + outer * std::sin(start));
    addPoints(area, outer, swept, false);
    if (inner > 1e-9)
        addPoints(area, inner, swept, true);
    else
        area.lineTo(center);
    area.closeSubpath();
    return area;
}

void GaugeArc::addEnd(QPainterPath &path, double width, double swept, bool backwards) const
{
    const double angle = std::fmod(startAngle, twoPi) + swept;
    const QPointF outward(std::cos(angle), std::sin(angle));
    // The way the arc runs on, clockwise on screen.
    const QPointF ahead(-outward.y(), outward.x());
    const QPointF end = center + outward * radius;
    const double half = width / 2;
    constexpr int kPoints = 24;
    for (int i = 1; i < kPoints; ++i) {
        const double phi = std::numbers::pi * i / kPoints + (backwards ? std::numbers::pi : 0);
        path.lineTo(end + (outward * std::cos(phi) + ahead * std::sin(phi)) * half);
    }
}

QPainterPath GaugeArc::roundEndedArea(double width, double fraction) const
{
    QPainterPath area;
    const double swept = sweep() * std::clamp(fraction, 0.0, 1.0);
    const double inner = radius - width / 2;
    const double outer = radius + width / 2;
    if (!std::isfinite(swept) || !std::isfinite(fraction) || !std::isfinite(inner) || !std::isfinite(outer)
        || !(width > 0) || !std::isfinite(center.x()) || !std::isfinite(center.y())
        || !std::isfinite(std::fmod(startAngle, twoPi)))
        return area;
    area.setFillRule(Qt::WindingFill);
    // A whole ring as wide as its radius or wider is a disc (the point of a circle gauge).
    if (inner <= 1e-9 && inner > -1e-9 && swept >= twoPi - 1e-9) {
        area.addEllipse(center, outer, outer);
        return area;
    }
    if (inner <= 1e-9)
        return area;
    const double start = std::fmod(startAngle, twoPi);
    area.moveTo(center.x() + outer * std::cos(start), center.y() + outer * std::sin(start));
    addPoints(area, outer, swept, false);
    addEnd(area, width, swept, false);
    addPoints(area, inner, swept, true);
    addEnd(area, width, 0, true);
    area.closeSubpath();
    return area;
}
