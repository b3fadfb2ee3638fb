#pragma once

#include "GaugeShapeLayer.h"
#include "ZLGaugeEdgeType.h"

#include <numbers>

// One arc of the circle gauge (the track or the value arc), 3 wide just inside the layer's
// circle, and the base of its point layer.
class ZLGaugeCircleShapeLayer : public GaugeShapeLayer
{
public:
    static constexpr double pie = std::numbers::pi;

    ZLGaugeCircleShapeLayer();

    QPointF shapeCenter() const;
    // Half the smaller of width and height.
    double shapeRadius() const;

    // The start colour of a colour animation that nothing runs; each circle colour replaces it.
    QColor startColor() const { return m_startColor; }
    void setStartColor(const QColor &color) { m_startColor = color; }
    double startAngle() const { return m_startAngle; }
    void setStartAngle(double angle) { m_startAngle = angle; }
    double endAngle() const { return m_endAngle; }
    void setEndAngle(double angle) { m_endAngle = angle; }
    // Shows at once.
    QColor circleColor() const { return m_circleColor; }
    void setCircleColor(const QColor &color);
    ZLGaugeEdgeType edgeType() const { return m_edgeType; }
    void setEdgeType(ZLGaugeEdgeType edgeType);

    // Width 3, then the arc at shapeRadius() - 3.
    virtual void reDraw();
    // The arc draws itself from its start in 0.6 s.
    virtual void animate();

private:
    QColor m_startColor = Qt::transparent;
    double m_startAngle = pie;
    double m_endAngle = 0;
    QColor m_circleColor = Qt::transparent;
    ZLGaugeEdgeType m_edgeType = ZLGaugeEdgeType::round;
};
