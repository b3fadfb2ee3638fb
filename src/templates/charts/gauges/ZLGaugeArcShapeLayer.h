#pragma once

#include "GaugeShapeLayer.h"
#include "ZLGaugeEdgeType.h"

#include <numbers>

// One arc of the needle gauge (the background band and each range band), and the base of its tick
// line, needle and hub layers. It works out the gauge's centre and radius from its own bounds.
class ZLGaugeArcShapeLayer : public GaugeShapeLayer
{
public:
    static constexpr double pie = std::numbers::pi;

    ZLGaugeArcShapeLayer();

    double layerGap() const { return 0; }
    // Half a radius below the middle, so an upper half circle sits centred in the layer.
    QPointF shapeCenter() const;
    // The smaller of 0.9 × height and 0.9 × half the width.
    double shapeRadius() const;

    bool animates() const { return m_animates; }
    void setAnimates(bool animates) { m_animates = animates; }
    double startAngle() const { return m_startAngle; }
    void setStartAngle(double angle) { m_startAngle = angle; }
    double endAngle() const { return m_endAngle; }
    void setEndAngle(double angle) { m_endAngle = angle; }
    // Shows at once.
    QColor arcColor() const { return m_arcColor; }
    void setArcColor(const QColor &color);
    ZLGaugeEdgeType edgeType() const { return m_edgeType; }
    void setEdgeType(ZLGaugeEdgeType edgeType);

    // Rebuilds the path from the current angles and bounds; the owner sets the width first.
    virtual void reDraw();
    // Grows the stroke along the arc in 0.6 s, only when `animates` is set.
    virtual void animate();

protected:
    // An arc round shapeCenter() of radius shapeRadius() / 2, clockwise from start to end.
    GaugeArc drawArc() const;
    void attachPathAnimation();

private:
    bool m_animates = false;
    double m_startAngle = pie;
    double m_endAngle = 2 * pie;
    QColor m_arcColor = Qt::transparent;
    ZLGaugeEdgeType m_edgeType = ZLGaugeEdgeType::butt;
};
