#include "ZLGaugePointLayer.h"

#include <cmath>

void ZLGaugePointLayer::reDraw()
{
    setLineWidth(6);
    // The centre line of the arcs; 3 is the arcs' width, not this layer's.
    const double rho = shapeRadius() - 3;
    const double m = m_animationMoveByAngle;
    const QPointF center(frame().width() / 2 + rho * std::sin(m), frame().height() / 2 - rho * std::cos(m));
    setArcPath(GaugeArc{center, 3, 0, GaugeArc::twoPi});
}

void ZLGaugePointLayer::animate()
{
    addAnimation(QStringLiteral("transform.rotation.z"), AnimatedValue::Rotation, -m_animationMoveByAngle, 0);
}
