#include "templates/lists/RoundCornerView.h"

#include <QRegion>

#include <algorithm>
#include <numbers>

namespace {

// Angles in radians from +x towards +y (clockwise on screen, y pointing down). Qt measures them
// the other way round and in degrees, so both the start and the sweep change sign.
void addArc(QPainterPath &path, QPointF centre, double radius, double from, double to, bool clockwise)
{
    constexpr double fullTurn = 2 * std::numbers::pi;
    double sweep = to - from;
    if (clockwise) {
        while (sweep <= 0)
            sweep += fullTurn;
    } else {
        while (sweep >= 0)
            sweep -= fullTurn;
    }
    constexpr double degrees = 180 / std::numbers::pi;
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    path.arcTo(box, -from * degrees, -sweep * degrees);
}

struct CornerOutline
{
    QPointF start, first, second, centre;
    double from, to;
    bool clockwise;
};

QPainterPath outline(const CornerOutline &o, double radius)
{
    QPainterPath path(o.start);
    path.lineTo(o.first);
    path.lineTo(o.second);
    // arcTo draws the straight line to the arc's beginning itself when it is elsewhere.
    addArc(path, o.centre, radius, o.from, o.to, o.clockwise);
    path.closeSubpath();
    return path;
}

} // namespace

RoundCornerView::RoundCornerView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RoundCornerView::setCorner(RoundViewCorner corner)
{
    m_corner = corner;
    draw();
}

void RoundCornerView::draw()
{
    switch (m_corner) {
    case RoundViewCorner::topLeft:
        m_maskPath = topLeftPath();
        break;
    case RoundViewCorner::topRight:
        m_maskPath = topRightPath();
        break;
    case RoundViewCorner::bottomLeft:
        m_maskPath = bottomLeftPath();
        break;
    case RoundViewCorner::bottomRight:
        m_maskPath = bottomRightPath();
        break;
    }
    m_masked = true;
    // The background fill is clipped to the outline, as a layer mask clips it.
    setMask(QRegion(m_maskPath.toFillPolygon().toPolygon()));
}

QPainterPath RoundCornerView::bottomLeftPath() const
{
    const double w = width(), h = height(), r = std::min(w, h);
    constexpr double pi = std::numbers::pi;
    return outline({{0, 0}, {0, h}, {w, h}, {w, 0}, pi / 2, pi, true}, r);
}

QPainterPath RoundCornerView::bottomRightPath() const
{
    const double w = width(), h = height(), r = std::min(w, h);
    constexpr double pi = std::numbers::pi;
    return outline({{w, 0}, {w, h}, {0, h}, {0, 0}, pi / 2, 0, false}, r);
}

QPainterPath RoundCornerView::topRightPath() const
{
    const double w = width(), h = height(), r = std::min(w, h);
    constexpr double pi = std::numbers::pi;
    return outline({{w, h}, {w, 0}, {0, 0}, {0, h}, 3 * pi / 2, 0, true}, r);
}

QPainterPath RoundCornerView::topLeftPath() const
{
    const double w = width(), h = height(), r = std::min(w, h);
    constexpr double pi = std::numbers::pi;
    return outline({{w, 0}, {0, 0}, {0, h}, {w, h}, pi, 3 * pi / 2, true}, r);
}
