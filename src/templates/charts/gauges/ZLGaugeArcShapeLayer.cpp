/*
 * Strokes a circular arc whose centre and radius follow from the layer's bounds. Set the frame,
 * the angles and the line width, then call reDraw(); the colour and edge type go straight to the
 * stroke.
 */
#include "ZLGaugeArcShapeLayer.h"

#include <algorithm>

ZLGaugeArcShapeLayer::ZLGaugeArcShapeLayer()
{
    setFillColor(Qt::transparent);
    setStrokeColor(m_arcColor);
    setLineCap(lineCapValue(m_edgeType));
}

QPointF ZLGaugeArcShapeLayer::shapeCenter() const
{
    const QRectF b = bounds();
    // Bounds of 200 × 100 give a radius of 90 and the centre (100, 95), so an upper half circle
    // reaches from y = 5 to y = 95.
    return QPointF(b.width() / 2, b.height() / 2 + shapeRadius() / 2);
}

double ZLGaugeArcShapeLayer::shapeRadius() const
{
    const QRectF b = bounds();
    return std::min(0.9 * b.height(), 0.9 * (b.width() / 2));
}

void ZLGaugeArcShapeLayer::setArcColor(const QColor &color)
{
    m_arcColor = color;
    setStrokeColor(color);
}

void ZLGaugeArcShapeLayer::setEdgeType(ZLGaugeEdgeType edgeType)
{
    m_edgeType = edgeType;
    setLineCap(lineCapValue(edgeType));
}

GaugeArc ZLGaugeArcShapeLayer::drawArc() const
{
    // At half the radius, a line as wide as the radius covers everything from the centre to the
    // rim: with 90, the stroke at 45 spans 0 to 90 and the arc looks like a filled sector.
    return GaugeArc{shapeCenter(), shapeRadius() / 2 + layerGap(), m_startAngle, m_endAngle};
}

void ZLGaugeArcShapeLayer::reDraw()
{
    setArcPath(drawArc());
}

void ZLGaugeArcShapeLayer::animate()
{
    if (m_animates)
        attachPathAnimation();
}

void ZLGaugeArcShapeLayer::attachPathAnimation()
{
    addAnimation(QStringLiteral("strokeEnd"), AnimatedValue::StrokeEnd, 0, 1);
}
