#pragma once

#include "ZLGaugeCircleShapeLayer.h"

// The round marker at the end of the circle gauge's value arc; it sweeps to its place about its
// anchor point when animated. Its angles are not read.
class ZLGaugePointLayer : public ZLGaugeCircleShapeLayer
{
public:
    // Where the point sits, radians clockwise from 12 o'clock, and how far it sweeps.
    double animationMoveByAngle() const { return m_animationMoveByAngle; }
    void setAnimationMoveByAngle(double angle) { m_animationMoveByAngle = angle; }

    // Width 6, then a circle of radius 3 on the arcs' centre line: a disc of radius 6.
    void reDraw() override;
    void animate() override;

private:
    double m_animationMoveByAngle = 0;
};
