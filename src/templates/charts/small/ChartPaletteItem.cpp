/*
 * Builds drawables and paints an item's list of them, lowest first, as rectangles, ellipses or a
 * polyline. A factory sets just the fields its kind needs and leaves the rest at their defaults.
 * The paint methods save the painter before changing its pen and brush and restore it afterwards,
 * so a caller's settings survive. paintRects is a faster route for many columns and hands them to
 * paintRect one by one when the item's drawables do not allow it.
 */
#include "templates/charts/small/ChartPaletteItem.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include <algorithm>

ChartDrawable ChartDrawable::solid(const QColor &color, double cornerRadius, unsigned roundedCorners)
{
    ChartDrawable d;
    d.kind = Kind::SolidFill;
    d.color = color;
    d.cornerRadius = cornerRadius;
    d.roundedCorners = roundedCorners;
    return d;
}

ChartDrawable ChartDrawable::gradient(const QColor &start, const QColor &end, const QPointF &startPoint, const QPointF &endPoint)
{
    ChartDrawable d;
    d.kind = Kind::GradientFill;
    // The start colour goes in the field the other kinds use too, so a gradient whose two colours
    // match can be painted from `color` alone.
    d.color = start;
    d.endColor = end;
    d.startPoint = startPoint;
    d.endPoint = endPoint;
    return d;
}

ChartDrawable ChartDrawable::stroke(const QColor &color, double width, unsigned roundedCorners)
{
    ChartDrawable d;
    d.kind = Kind::Stroke;
    d.color = color;
    d.width = width;
    d.roundedCorners = roundedCorners;
    return d;
}

QColor ChartPaletteItem::fillColor() const
{
    for (const ChartDrawable &d : drawables)
        if (d.kind == ChartDrawable::Kind::SolidFill)
            return d.color;
    return {};
}

// The pointer leads into `drawables`: it holds only as long as the item lives and its list is not
// changed.
const ChartDrawable *ChartPaletteItem::stroke() const
{
    for (const ChartDrawable &d : drawables)
        if (d.kind == ChartDrawable::Kind::Stroke)
            return &d;
    return nullptr;
}

namespace {

// A rectangle whose masked corners are rounded by `radius` (kept inside half the short side).
QPainterPath roundedRect(const QRectF &rect, double radius, unsigned corners)
{
    QPainterPath path;
    // Without this limit the arcs of neighbouring corners could overlap: a 10 by 4 rectangle with
    // radius 6 gets 2.
    const double r = std::min({radius, rect.width() / 2, rect.height() / 2});
    if (r <= 0 || corners == 0) {
        path.addRect(rect);
        return path;
    }
    // A corner outside the mask gets 0: its arc is skipped and the two lines meet at the true
    // corner.
    const auto rounded = [corners, r](unsigned corner) { return (corners & corner) ? r : 0.0; };
    const double tl = rounded(ChartDrawable::TopLeft), tr = rounded(ChartDrawable::TopRight);
    const double bl = rounded(ChartDrawable::BottomLeft), br = rounded(ChartDrawable::BottomRight);
    path.moveTo(rect.left() + tl, rect.top());
    path.lineTo(rect.right() - tr, rect.top());
    // Angles count anticlockwise from three o'clock, so 90 with a sweep of -90 runs from the top
    // to the right side. The outline goes round clockwise, and each line ends where the next arc
    // begins; changing one angle or the order would break the shape.
    if (tr > 0)
        path.arcTo(QRectF(rect.right() - 2 * tr, rect.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(rect.right(), rect.bottom() - br);
    if (br > 0)
        path.arcTo(QRectF(rect.right() - 2 * br, rect.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(rect.left() + bl, rect.bottom());
    if (bl > 0)
        path.arcTo(QRectF(rect.left(), rect.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(rect.left(), rect.top() + tl);
    if (tl > 0)
        path.arcTo(QRectF(rect.left(), rect.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}

QBrush brushFor(const ChartDrawable &d, const QRectF &rect)
{
    // A gradient between one colour and itself is that colour: a plain fill costs a fraction.
    if (d.kind != ChartDrawable::Kind::GradientFill || d.color == d.endColor)
        return QBrush(d.color);
    // The points are fractions of the rectangle: in one at (10, 0), 20 wide and 40 high, (0, 0.5)
    // becomes (10, 20) and (0.5, 1) becomes (20, 40).
    QLinearGradient gradient(rect.left() + d.startPoint.x() * rect.width(), rect.top() + d.startPoint.y() * rect.height(),
                             rect.left() + d.endPoint.x() * rect.width(), rect.top() + d.endPoint.y() * rect.height());
    gradient.setColorAt(0, d.color);
    gradient.setColorAt(1, d.endColor);
    return QBrush(gradient);
}

} // namespace

namespace {

// The rectangle an outline of `width` stands in, inside `rect`.
QRectF outlineRect(const QRectF &rect, double width)
{
    const double inset = width / 2;
    // A pen is centred on its path, hence the inset of half its width. The bottom edge moves up
    // only when the rectangle is no taller than the stroke: with width 2, a 10 by 20 rectangle at
    // the origin gives (1, 1) to (9, 20), and a 10 by 2 one gives (1, 1) to (9, 1).
    return rect.adjusted(inset, inset, -inset, rect.height() > width ? 0 : -inset);
}

bool outlineFits(const QRectF &inner)
{
    // Zero still fits: a column 2 wide takes a stroke of 2 as a single line, while one 1 wide
    // leaves -1 and is refused.
    return inner.width() >= 0 && inner.height() >= 0;
}

} // namespace

void ChartPaletteItem::paintRect(QPainter &painter, const QRectF &rect) const
{
    if (rect.isEmpty())
        return;
    painter.save();
    for (const ChartDrawable &d : drawables) {
        if (d.kind == ChartDrawable::Kind::Stroke) {
            if (d.width <= 0)
                continue;
            // Inside the column, so neighbours do not overlap.
            const QRectF inner = outlineRect(rect, d.width);
            // A column narrower than its border has no inside for the border to stand in.
            if (!outlineFits(inner))
                continue;
            // Without this, a brush set for an earlier fill would cover the inside of the outline
            // as well.
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(d.color, d.width));
            if (d.cornerRadius <= 0 || d.roundedCorners == 0)
                painter.drawRect(inner);
            else
                painter.drawPath(roundedRect(inner, d.cornerRadius, d.roundedCorners));
            continue;
        }
        // Square corners fill as a plain rectangle: thousands of columns a frame stay cheap.
        if (d.cornerRadius <= 0 || d.roundedCorners == 0)
            painter.fillRect(rect, brushFor(d, rect));
        else {
            // fillRect ignores the pen but drawPath does not: the pen of a stroke earlier in the
            // list would outline this fill.
            painter.setPen(Qt::NoPen);
            painter.setBrush(brushFor(d, rect));
            painter.drawPath(roundedRect(rect, d.cornerRadius, d.roundedCorners));
        }
    }
    painter.restore();
}

void ChartPaletteItem::paintRects(QPainter &painter, const QList<QRectF> &rects) const
{
    // The shortcut is decided for the whole batch. A selected column's item has a stroke of 1:
    // over columns 0.4 wide it fits nowhere and they are drawn together, but a single column 5
    // wide and 5 high sends them all through paintRect.
    const bool alike = std::all_of(drawables.cbegin(), drawables.cend(), [&rects](const ChartDrawable &d) {
        if (d.kind == ChartDrawable::Kind::Stroke)
            return d.width <= 0 || std::none_of(rects.cbegin(), rects.cend(), [&d](const QRectF &r) {
                       return !r.isEmpty() && outlineFits(outlineRect(r, d.width));
                   });
        // Such a gradient is stretched over each rectangle separately, so one brush cannot serve
        // them all.
        if (d.kind == ChartDrawable::Kind::GradientFill && d.color != d.endColor)
            return false;
        return d.cornerRadius <= 0 || d.roundedCorners == 0;
    });
    if (!alike) {
        for (const QRectF &rect : rects)
            paintRect(painter, rect);
        return;
    }
    QList<QRectF> shown;
    shown.reserve(rects.size());
    for (const QRectF &rect : rects)
        if (!rect.isEmpty())
            shown.append(rect);
    if (shown.isEmpty())
        return;
    painter.save();
    painter.setPen(Qt::NoPen);
    // Painting goes drawable by drawable here, not rectangle by rectangle, which gives the same
    // picture for rectangles that do not overlap. Strokes can be skipped because the test above
    // found none that would show.
    for (const ChartDrawable &d : drawables) {
        if (d.kind == ChartDrawable::Kind::Stroke)
            continue;
        painter.setBrush(d.color);
        painter.drawRects(shown.constData(), int(shown.size()));
    }
    painter.restore();
}

void ChartPaletteItem::paintEllipse(QPainter &painter, const QRectF &rect) const
{
    if (rect.isEmpty())
        return;
    painter.save();
    for (const ChartDrawable &d : drawables) {
        if (d.kind == ChartDrawable::Kind::Stroke) {
            if (d.width <= 0)
                continue;
            const double inset = d.width / 2;
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(d.color, d.width));
            // The inset on all four sides keeps the ring within the dot: 10 across with a stroke
            // of 3, it covers 2 to 5 from the centre.
            painter.drawEllipse(rect.adjusted(inset, inset, -inset, -inset));
            continue;
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(brushFor(d, rect));
        painter.drawEllipse(rect);
    }
    painter.restore();
}

void ChartPaletteItem::paintPolyline(QPainter &painter, const QPolygonF &points) const
{
    const ChartDrawable *line = stroke();
    if (!line || line->width <= 0 || points.size() < 2)
        return;
    painter.save();
    QPen pen(line->color, line->width);
    pen.setJoinStyle(Qt::RoundJoin);
    // Round caps cover the point where two runs meet, so the seam looks like the round joins
    // within a run.
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // In runs of a few points, each sharing its first point with the run before: a wide pen's
    // outline of one long zigzag is a path the rasterizer takes seconds to fill.
    constexpr qsizetype kRun = 32;
    // Steps of 31 make the runs share a point: 70 points are drawn as 0 to 31, 31 to 62 and 62 to
    // 69. The condition stops before a run of one point, as with 63 points, where the second run
    // already ends at the last.
    for (qsizetype start = 0; start + 1 < points.size(); start += kRun - 1)
        painter.drawPolyline(points.constData() + start, int(std::min(kRun, points.size() - start)));
    painter.restore();
}
