#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>

class QPainter;
class QPolygonF;

// One thing a palette item paints: a solid fill, a two-colour linear gradient, or a stroke.
struct ChartDrawable
{
    enum class Kind { SolidFill, GradientFill, Stroke };
    // Rounded corners, as a mask of these bits.
    enum Corner : unsigned { TopLeft = 1, TopRight = 2, BottomLeft = 4, BottomRight = 8 };

    Kind kind = Kind::SolidFill;
    QColor color;
    // Gradient only: the second colour and the two points in the unit square of the shape.
    QColor endColor;
    QPointF startPoint;
    QPointF endPoint;
    double cornerRadius = 0;
    unsigned roundedCorners = 0;
    // Stroke only, in points.
    double width = 0;

    static ChartDrawable solid(const QColor &color, double cornerRadius = 0, unsigned roundedCorners = 0);
    static ChartDrawable gradient(const QColor &start, const QColor &end, const QPointF &startPoint, const QPointF &endPoint);
    static ChartDrawable stroke(const QColor &color, double width, unsigned roundedCorners = 0);

    bool operator==(const ChartDrawable &other) const = default;
};

// What a chart paints for a series, a column or a point: its drawables, the first one lowest.
// A plain value: every copy stands on its own.
class ChartPaletteItem
{
public:
    QList<ChartDrawable> drawables;

    bool isEmpty() const { return drawables.isEmpty(); }
    // The colour of the first solid fill; invalid when there is none.
    QColor fillColor() const;
    // The first stroke, if any.
    const ChartDrawable *stroke() const;

    // A column or another rectangle: fills, washes and outlines inside `rect`.
    void paintRect(QPainter &painter, const QRectF &rect) const;
    // Many columns at once, each as paintRect paints it. Where every drawable paints them all
    // alike (plain colours, square corners, no outline that fits inside a column), each is
    // drawn once over all of them.
    void paintRects(QPainter &painter, const QList<QRectF> &rects) const;
    // A dot of a line: fills and its ring.
    void paintEllipse(QPainter &painter, const QRectF &rect) const;
    // A line through the points: the item's stroke (its fills have no area to cover).
    void paintPolyline(QPainter &painter, const QPolygonF &points) const;

    bool operator==(const ChartPaletteItem &other) const = default;
};
