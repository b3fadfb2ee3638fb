#pragma once

#include <QPainterPath>
#include <QPointF>

#include <numbers>

// One arc of a gauge in the screen's convention: radians, 0 at 3 o'clock, growing clockwise on
// screen (y points down), so 3π/2 is 12 o'clock. The arc runs clockwise from its start to its end;
// an end below the start wraps on through 2π, and an end 2π or more past the start is a full ring.
// The one place where these angles become QPainterPath's degrees, counter-clockwise.
struct GaugeArc
{
    QPointF center;
    double radius = 0;
    double startAngle = 0;
    double endAngle = 0;

    static constexpr double twoPi = 2 * std::numbers::pi;

    // The clockwise angle the arc covers, in [0, 2π]; not a number when an angle is not.
    double sweep() const;
    // The arc's first `fraction` (0 to 1) of its sweep, as a stroke end shows it. Empty when any
    // input is not a finite number or the radius is negative.
    QPainterPath path(double fraction = 1) const;
    // The area that path(fraction) covers when stroked `width` wide with flat ends: a ring
    // sector, filled far faster than the stroke is drawn. Empty where the stroke would cross the
    // centre (width above twice the radius): draw the stroke then.
    QPainterPath strokedArea(double width, double fraction = 1) const;
};
