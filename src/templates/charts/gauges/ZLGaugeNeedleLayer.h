#pragma once

#include "ZLGaugeArcShapeLayer.h"

// The needle: a line from the gauge's centre to its rim along the middle of its two angles, which
// swings into place about its anchor point when animated.
class ZLGaugeNeedleLayer : public ZLGaugeArcShapeLayer
{
public:
    // How far the needle turns during its animation, radians.
    double animationMoveByAngle() const { return m_animationMoveByAngle; }
    void setAnimationMoveByAngle(double angle) { m_animationMoveByAngle = angle; }

    // Width 2, then the line.
    void reDraw() override;
    // Always: `animates` is not read.
    void animate() override;

private:
    QPainterPath drawPath() const;
    void attachNeedleAnimation();

    double m_animationMoveByAngle = 0;
};
