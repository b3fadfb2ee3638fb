#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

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
    // An area is made of pieces: runs of pieceSteps steps along the arc, across rings of at
    // most ringWidth from its inner edge to its outer (one ring for round ends), and its radial
    // edges run through the rings' corners. With `needed`, only the pieces whose bounds, grown
    // by `margin`, meet one of its rectangles are given, closed along the edges of the pieces
    // left out. The rasterizer works out a pixel's cover from the edges that cross it and from
    // how often the outline crosses its row to its left, so wherever no left-out piece comes
    // within a pixel such an area paints, pixel for pixel, what the whole area paints: a repaint
    // of a few small rectangles fills a few pieces instead of the whole length of the arc.
    QPainterPath strokedArea(double width, double fraction = 1, const QList<QRectF> *needed = nullptr,
                             double margin = 0) const;
    // The same with round ends (half circles of the width about the two ends), as the stroke with
    // round caps covers it; filled by the winding rule, since the ends of a full ring overlap.
    // Empty where the stroke reaches the centre, but for a whole ring exactly as wide as twice its
    // radius: that covers a disc (given whole).
    QPainterPath roundEndedArea(double width, double fraction = 1, const QList<QRectF> *needed = nullptr,
                                double margin = 0) const;
    // Whether strokedArea() (or with round ends roundEndedArea()) gives an area at all.
    bool hasArea(double width, bool roundEnds, double fraction = 1) const;

    static constexpr int pieceSteps = 8;
    static constexpr double ringWidth = 16;

private:
    enum class AreaShape { None, Disc, Pieces };
    AreaShape areaShape(double width, double fraction, bool roundEnds, double &swept, double &inner, double &outer) const;
    // Adds, with lineTo, the points of the circle of `r` about the centre from the start `swept`
    // radians on: after the start up to the end, or (when `backwards`) from the end back to the
    // start.
    void addPoints(QPainterPath &path, double r, double swept, bool backwards) const;
    // The area between the two radii (the inner one 0 or less for a sector from the centre)
    // over `swept`, with round ends or flat ones, as the pieces `needed` asks for.
    QPainterPath piecedArea(double inner, double outer, double swept, bool roundEnds, const QList<QRectF> *needed,
                            double margin) const;
};
