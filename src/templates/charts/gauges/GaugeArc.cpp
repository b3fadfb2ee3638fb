#include "GaugeArc.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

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

GaugeArc::AreaShape GaugeArc::areaShape(double width, double fraction, bool roundEnds, double &swept, double &inner,
                                        double &outer) const
{
    swept = sweep() * std::clamp(fraction, 0.0, 1.0);
    inner = radius - width / 2;
    outer = radius + width / 2;
    if (!std::isfinite(swept) || !std::isfinite(fraction) || !std::isfinite(inner) || !std::isfinite(outer)
        || !(width > 0) || !std::isfinite(center.x()) || !std::isfinite(center.y())
        || !std::isfinite(std::fmod(startAngle, twoPi)))
        return AreaShape::None;
    if (!roundEnds)
        return inner < -1e-9 ? AreaShape::None : AreaShape::Pieces;
    // A whole ring as wide as its radius or wider is a disc (the point of a circle gauge).
    if (inner <= 1e-9 && inner > -1e-9 && swept >= twoPi - 1e-9)
        return AreaShape::Disc;
    return inner <= 1e-9 ? AreaShape::None : AreaShape::Pieces;
}

bool GaugeArc::hasArea(double width, bool roundEnds, double fraction) const
{
    double swept = 0;
    double inner = 0;
    double outer = 0;
    return areaShape(width, fraction, roundEnds, swept, inner, outer) != AreaShape::None;
}

QPainterPath GaugeArc::strokedArea(double width, double fraction, const QList<QRectF> *needed, double margin) const
{
    double swept = 0;
    double inner = 0;
    double outer = 0;
    if (areaShape(width, fraction, false, swept, inner, outer) == AreaShape::None)
        return QPainterPath();
    return piecedArea(inner, outer, swept, false, needed, margin);
}

QPainterPath GaugeArc::roundEndedArea(double width, double fraction, const QList<QRectF> *needed, double margin) const
{
    double swept = 0;
    double inner = 0;
    double outer = 0;
    QPainterPath area;
    area.setFillRule(Qt::WindingFill);
    switch (areaShape(width, fraction, true, swept, inner, outer)) {
    case AreaShape::None:
        return area;
    case AreaShape::Disc:
        area.addEllipse(center, outer, outer);
        return area;
    case AreaShape::Pieces:
        break;
    }
    return piecedArea(inner, outer, swept, true, needed, margin);
}

namespace {

// The radii between `from` (0 for a sector) and `outer` that part an area into its rings.
std::vector<double> radiiBetween(double from, double outer, bool roundEnds)
{
    const int rings = roundEnds ? 1 : std::clamp(int(std::ceil((outer - from) / GaugeArc::ringWidth)), 1, 16);
    std::vector<double> radii(size_t(rings) + 1);
    for (int j = 0; j < rings; ++j)
        radii[size_t(j)] = from + (outer - from) * j / rings;
    radii.front() = from;
    radii.back() = outer;
    return radii;
}

} // namespace

QPainterPath GaugeArc::piecedArea(double inner, double outer, double swept, bool roundEnds, const QList<QRectF> *needed,
                                  double margin) const
{
    QPainterPath area;
    if (roundEnds)
        area.setFillRule(Qt::WindingFill);
    const bool sector = !(inner > 1e-9);
    const double start = std::fmod(startAngle, twoPi);
    // The angles of the points from the start: whole steps short of the end, then the end.
    const int steps = std::max(int(std::ceil(swept / step - 1e-9)) - 1, 0);
    const int last = steps + 1;
    std::vector<double> angles(size_t(last) + 1);
    for (int k = 1; k <= steps; ++k)
        angles[size_t(k)] = k * step;
    angles[size_t(last)] = swept;
    std::vector<QPointF> directions(angles.size());
    std::vector<char> known(angles.size(), 0);
    auto direction = [&](int i) -> const QPointF & {
        if (!known[size_t(i)]) {
            directions[size_t(i)] = QPointF(std::cos(start + angles[size_t(i)]), std::sin(start + angles[size_t(i)]));
            known[size_t(i)] = 1;
        }
        return directions[size_t(i)];
    };
    auto at = [&](int i, double r) {
        const QPointF &d = direction(i);
        return QPointF(center.x() + r * d.x(), center.y() + r * d.y());
    };

    const std::vector<double> radii = radiiBetween(sector ? 0 : inner, outer, roundEnds);
    const int rings = int(radii.size()) - 1;
    const int columns = (last + pieceSteps - 1) / pieceSteps;
    auto firstPoint = [&](int k) { return std::min(k * pieceSteps, last); };

    // The half circles of the round ends, from the outer edge round to the inner one (the
    // start's from the inner edge round to the outer).
    const double half = (outer - inner) / 2;
    auto endPoints = [&](double sweptTo, bool backwards) {
        const double angle = start + sweptTo;
        const QPointF outward(std::cos(angle), std::sin(angle));
        const QPointF ahead(-outward.y(), outward.x());
        const QPointF end = center + outward * radius;
        constexpr int kPoints = 24;
        std::vector<QPointF> points;
        for (int i = 1; i < kPoints; ++i) {
            const double phi = std::numbers::pi * i / kPoints + (backwards ? std::numbers::pi : 0);
            points.push_back(end + (outward * std::cos(phi) + ahead * std::sin(phi)) * half);
        }
        return points;
    };

    // Which pieces are given: all, or those near a needed rectangle.
    std::vector<char> given(size_t(columns) * size_t(rings), 1);
    bool startCap = roundEnds;
    bool endCap = roundEnds;
    std::vector<QPointF> startCapPoints;
    std::vector<QPointF> endCapPoints;
    if (roundEnds) {
        startCapPoints = endPoints(0, true);
        endCapPoints = endPoints(swept, false);
    }
    if (needed) {
        // A conservative box round the arc of radius r between two points: their own, and where
        // the circle reaches furthest out between them.
        auto arcBounds = [&](double r, int i0, int i1, QRectF &box) {
            auto add = [&box](const QPointF &p) {
                box.setLeft(std::min(box.left(), p.x()));
                box.setRight(std::max(box.right(), p.x()));
                box.setTop(std::min(box.top(), p.y()));
                box.setBottom(std::max(box.bottom(), p.y()));
            };
            add(at(i0, r));
            add(at(i1, r));
            const double quarter = std::numbers::pi / 2;
            const double a0 = start + angles[size_t(i0)];
            const double a1 = start + angles[size_t(i1)];
            for (double q = std::ceil(a0 / quarter); q * quarter <= a1; q += 1) {
                const int turn = int(std::fmod(std::fmod(q, 4) + 4, 4));
                const QPointF d[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
                add(center + d[turn] * r);
            }
        };
        auto meets = [&](const QRectF &box) {
            const QRectF grown = box.adjusted(-margin, -margin, margin, margin);
            return std::any_of(needed->begin(), needed->end(), [&grown](const QRectF &r) { return grown.intersects(r); });
        };
        auto pointsBox = [](const std::vector<QPointF> &points, QRectF box) {
            for (const QPointF &p : points) {
                box.setLeft(std::min(box.left(), p.x()));
                box.setRight(std::max(box.right(), p.x()));
                box.setTop(std::min(box.top(), p.y()));
                box.setBottom(std::max(box.bottom(), p.y()));
            }
            return box;
        };
        // A needed rectangle that holds the whole area, with the margin round it, meets every
        // piece: all are given, as they are without `needed`.
        QRectF whole(at(0, outer), QSizeF(0, 0));
        arcBounds(outer, 0, last, whole);
        if (sector)
            whole = pointsBox({center}, whole);
        else
            arcBounds(inner, 0, last, whole);
        if (roundEnds)
            whole = pointsBox(endCapPoints, pointsBox(startCapPoints, whole));
        const QRectF grownWhole = whole.adjusted(-margin, -margin, margin, margin);
        if (std::any_of(needed->begin(), needed->end(), [&grownWhole](const QRectF &r) { return r.contains(grownWhole); }))
            needed = nullptr;
        for (int k = 0; needed && k < columns; ++k) {
            const int i0 = firstPoint(k);
            const int i1 = firstPoint(k + 1);
            QRectF column(at(i0, outer), QSizeF(0, 0));
            arcBounds(outer, i0, i1, column);
            if (sector) {
                column = pointsBox({center}, column);
            } else {
                arcBounds(inner, i0, i1, column);
            }
            const bool near = meets(column);
            for (int j = 0; j < rings; ++j) {
                char &g = given[size_t(k) * size_t(rings) + size_t(j)];
                if (!near || rings == 1) {
                    g = near;
                    continue;
                }
                QRectF box(at(i0, radii[size_t(j) + 1]), QSizeF(0, 0));
                arcBounds(radii[size_t(j) + 1], i0, i1, box);
                if (sector && j == 0)
                    box = pointsBox({center}, box);
                else
                    arcBounds(radii[size_t(j)], i0, i1, box);
                g = meets(box);
            }
        }
        if (roundEnds && needed) {
            startCap = meets(pointsBox(startCapPoints, QRectF(at(0, outer), at(0, inner)).normalized()));
            endCap = meets(pointsBox(endCapPoints, QRectF(at(last, outer), at(last, inner)).normalized()));
        }
    }
    auto isGiven = [&](int k, int j) {
        return k >= 0 && k < columns && j >= 0 && j < rings && given[size_t(k) * size_t(rings) + size_t(j)];
    };

    // The corners of the pieces: (column, ring), the centre of a sector being one corner.
    const int centre = (columns + 1) * (rings + 1);
    auto corner = [&](int k, int j) { return sector && j == 0 ? centre : k * (rings + 1) + j; };
    auto cornerPoint = [&](int k, int j) { return sector && j == 0 ? center : at(firstPoint(k), radii[size_t(j)]); };

    // Each given piece's edges that no given piece shares, round it the way the whole outline
    // runs: along the outer edge to the end, in along the end, back along the inner edge, out
    // along the start.
    enum class Kind : unsigned char { Outer, Inner, Radial, EndCap, StartCap };
    struct Side
    {
        int from;
        int to;
        Kind kind;
        int column;
        int ring;      // a radial side's first ring
        int toRing = 0; // a radial side's last ring
    };
    std::vector<Side> sides;
    sides.reserve(size_t(columns) * 4 + 8);
    auto radial = [&](int k, int fromRing, int toRing) {
        sides.push_back(Side{corner(k, fromRing), corner(k, toRing), Kind::Radial, k, fromRing, toRing});
    };
    for (int k = 0; k < columns; ++k) {
        for (int j = 0; j < rings; ++j) {
            if (!isGiven(k, j))
                continue;
            if (j + 1 == rings || !isGiven(k, j + 1))
                sides.push_back(Side{corner(k, j + 1), corner(k + 1, j + 1), Kind::Outer, k, j + 1});
            const bool atEnd = k + 1 == columns;
            if (atEnd ? !endCap : !isGiven(k + 1, j))
                radial(k + 1, j + 1, j);
            if (!(sector && j == 0) && (j == 0 || !isGiven(k, j - 1)))
                sides.push_back(Side{corner(k + 1, j), corner(k, j), Kind::Inner, k, j});
            if (k == 0 ? !startCap : !isGiven(k - 1, j))
                radial(k, j, j + 1);
        }
    }
    if (endCap) {
        sides.push_back(Side{corner(columns, 1), corner(columns, 0), Kind::EndCap, columns, 0});
        if (!isGiven(columns - 1, 0))
            radial(columns, 0, 1);
    }
    if (startCap) {
        sides.push_back(Side{corner(0, 0), corner(0, 1), Kind::StartCap, 0, 0});
        if (!isGiven(0, 0))
            radial(0, 1, 0);
    }
    if (sides.empty())
        return area;

    // The points after a side's first, as lines on from where the outline stands.
    auto follow = [&](const Side &side) {
        switch (side.kind) {
        case Kind::Outer:
            for (int i = firstPoint(side.column) + 1; i <= firstPoint(side.column + 1); ++i)
                area.lineTo(at(i, radii[size_t(side.ring)]));
            break;
        case Kind::Inner:
            for (int i = firstPoint(side.column + 1) - 1; i >= firstPoint(side.column); --i)
                area.lineTo(at(i, radii[size_t(side.ring)]));
            break;
        case Kind::Radial:
            area.lineTo(cornerPoint(side.column, side.toRing));
            break;
        case Kind::EndCap:
            for (const QPointF &p : endCapPoints)
                area.lineTo(p);
            area.lineTo(cornerPoint(columns, 0));
            break;
        case Kind::StartCap:
            for (const QPointF &p : startCapPoints)
                area.lineTo(p);
            area.lineTo(cornerPoint(0, 1));
            break;
        }
    };
    auto startOf = [&](const Side &side) {
        switch (side.kind) {
        case Kind::Outer:
            return at(firstPoint(side.column), radii[size_t(side.ring)]);
        case Kind::Inner:
            return at(firstPoint(side.column + 1), radii[size_t(side.ring)]);
        case Kind::Radial:
            return cornerPoint(side.column, side.ring);
        case Kind::EndCap:
            return cornerPoint(columns, 1);
        case Kind::StartCap:
            return cornerPoint(0, 0);
        }
        return center;
    };

    // Joined into closed outlines: every corner has as many sides leaving it as reaching it.
    std::vector<int> leaving(size_t(centre) + 1, -1);
    std::vector<int> nextLeaving(sides.size(), -1);
    for (size_t s = sides.size(); s-- > 0;) {
        nextLeaving[s] = leaving[size_t(sides[s].from)];
        leaving[size_t(sides[s].from)] = int(s);
    }
    std::vector<char> used(sides.size(), 0);
    area.reserve(int(sides.size()) * 4);
    for (size_t first = 0; first < sides.size(); ++first) {
        if (used[first])
            continue;
        size_t s = first;
        area.moveTo(startOf(sides[s]));
        for (;;) {
            used[s] = 1;
            follow(sides[s]);
            if (sides[s].to == sides[first].from)
                break;
            int &next = leaving[size_t(sides[s].to)];
            while (next >= 0 && used[size_t(next)])
                next = nextLeaving[size_t(next)];
            if (next < 0)
                break;
            s = size_t(next);
        }
        area.closeSubpath();
    }
    return area;
}
