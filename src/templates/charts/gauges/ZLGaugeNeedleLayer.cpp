/*
 * Draws a straight line from the arc's centre to its rim at the final position, and animates by
 * turning the layer back and letting it swing forward to no rotation.
 */
#include "ZLGaugeNeedleLayer.h"

#include <cmath>

void ZLGaugeNeedleLayer::reDraw()
{
    setLineWidth(2);
    setPath(drawPath());
}

QPainterPath ZLGaugeNeedleLayer::drawPath() const
{
    // The owner's two angles lie equally far either side of the wanted direction, so their middle
    // is that direction.
    const double theta = startAngle() + (endAngle() - startAngle()) / 2;
    const QPointF c = shapeCenter();
    const double r = shapeRadius();
    const QPointF tip(c.x() + std::cos(theta) * r, c.y() + std::sin(theta) * r);
    QPainterPath path;
    // An angle or size that is not finite leaves the path empty, and no needle shows.
    if (std::isfinite(tip.x()) && std::isfinite(tip.y())) {
        path.moveTo(c);
        path.lineTo(tip);
    }
    return path;
}

void ZLGaugeNeedleLayer::animate()
{
    attachNeedleAnimation();
}

void ZLGaugeNeedleLayer::attachNeedleAnimation()
{
    // From the start of the scale to where the path already stands.
    addAnimation(QStringLiteral("transform.rotation.z"), AnimatedValue::Rotation, -m_animationMoveByAngle, 0);
}
