/*
 * Strokes a thin ring segment about the middle of the layer's bounds. Angles are only stored and
 * take effect in reDraw(), which needs the frame to be set before it.
 */
#include "ZLGaugeCircleShapeLayer.h"

#include <algorithm>

ZLGaugeCircleShapeLayer::ZLGaugeCircleShapeLayer()
{
    setFillColor(Qt::transparent);
    setStrokeColor(m_circleColor);
    setLineCap(lineCapValue(m_edgeType));
}

QPointF ZLGaugeCircleShapeLayer::shapeCenter() const
{
    return QPointF(bounds().width() / 2, bounds().height() / 2);
}

double ZLGaugeCircleShapeLayer::shapeRadius() const
{
    return std::min(bounds().width(), bounds().height()) / 2;
}

void ZLGaugeCircleShapeLayer::setCircleColor(const QColor &color)
{
    m_circleColor = color;
    m_startColor = color;
    setStrokeColor(color);
}

void ZLGaugeCircleShapeLayer::setEdgeType(ZLGaugeEdgeType edgeType)
{
    m_edgeType = edgeType;
    setLineCap(lineCapValue(edgeType));
}

void ZLGaugeCircleShapeLayer::reDraw()
{
    setLineWidth(3);
    // The inset keeps the stroke within the bounds: in a 100 × 100 layer the line runs at radius
    // 47 and covers 45.5 to 48.5 of the available 50.
    setArcPath(GaugeArc{shapeCenter(), shapeRadius() - lineWidth(), m_startAngle, m_endAngle});
}

void ZLGaugeCircleShapeLayer::animate()
{
    addAnimation(QStringLiteral("strokeEnd"), AnimatedValue::StrokeEnd, 0, 1);
}
