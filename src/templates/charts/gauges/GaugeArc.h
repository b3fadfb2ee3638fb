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
    // Arcs are drawn as lines between points this far apart from the start (the last one at the
    // end): under a hundredth of a point from the circle up to a radius of 1,300 points. The
    // points of an arc's first part stay where they are while its end moves on, so a step of a
    // stroke end changes the drawing only from the last two points before the old end.
    static constexpr double step = std::numbers::pi / 256;

    // The clockwise angle the arc covers, in [0, 2π]; not a number when an angle is not.
    double sweep() const;
    // The arc's first `fraction` (0 to 1) of its sweep, as a stroke end shows it. Empty when any
    // input is not a finite number or the radius is negative.
    QPainterPath path(double fraction = 1) const;
    // The area that path(fraction) covers when stroked `width` wide with flat ends: a ring
    // sector, filled far faster than the stroke is drawn. Empty where the stroke would cross the
    // centre (width above twice the radius): draw the stroke then.
    QPainterPath strokedArea(double width, double fraction = 1) const;
    // The same with round ends (half circles of the width about the two ends), as the stroke with
    // round caps covers it; filled by the winding rule, since the ends of a full ring overlap.
    // Empty where the stroke reaches the centre, but for a whole ring exactly as wide as twice its
    // radius: that covers a disc.
    QPainterPath roundEndedArea(double width, double fraction = 1) const;

private:
    // Adds, with lineTo, the points of the half circle of the width about the point `swept`
    // radians from the start: from the outer edge round the far side to the inner edge, or
    // (when `backwards`) round the near side from the inner edge to the outer.
    void addEnd(QPainterPath &path, double width, double swept, bool backwards) const;
    // Adds, with lineTo, the points of the circle of `r` about the centre from the start `swept`
    // radians on: after the start up to the end, or (when `backwards`) from the end back to the
    // start.
    void addPoints(QPainterPath &path, double r, double swept, bool backwards) const;
};
