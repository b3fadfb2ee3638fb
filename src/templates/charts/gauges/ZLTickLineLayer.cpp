/*
 * Works out the two ends of a radial tick and hands the base layer a path between them, left empty
 * when an end is not finite.
 */
#include "ZLTickLineLayer.h"

#include <cmath>

void ZLTickLineLayer::reDraw()
{
    setLineWidth(1);
    setPath(drawPath());
}

QPainterPath ZLTickLineLayer::drawPath()
{
    const double a = startAngle();
    const QPointF c = shapeCenter();
    const double r = shapeRadius();
    // Centre (100, 100), radius 50, length 10 and angle π give a line from (60, 100) to (50, 100).
    m_startPoint = QPointF(c.x() + std::cos(a) * (r - m_lentgh), c.y() + std::sin(a) * (r - m_lentgh));
    m_endPoint = QPointF(c.x() + std::cos(a) * r, c.y() + std::sin(a) * r);
    QPainterPath path;
    const bool finite = std::isfinite(m_startPoint.x()) && std::isfinite(m_startPoint.y()) && std::isfinite(m_endPoint.x())
                        && std::isfinite(m_endPoint.y());
    if (finite) {
        path.moveTo(m_startPoint);
        path.lineTo(m_endPoint);
    }
    return path;
}
