#pragma once

#include "ZLGaugeArcShapeLayer.h"

#include <QString>

// A radial marker line of the needle gauge along its start angle, ending at the shape radius and
// `lentgh` long (the view's target value).
class ZLTickLineLayer : public ZLGaugeArcShapeLayer
{
public:
    // The drawn ends, written by each reDraw().
    QPointF startPoint() const { return m_startPoint; }
    QPointF endPoint() const { return m_endPoint; }
    // Kept for the owner; this layer does not draw it.
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }
    // Measured inward from the rim.
    double lentgh() const { return m_lentgh; }
    void setLentgh(double lentgh) { m_lentgh = lentgh; }

    // Width 1, then the line.
    void reDraw() override;

private:
    QPainterPath drawPath();

    QPointF m_startPoint;
    QPointF m_endPoint;
    QString m_caption;
    double m_lentgh = 0;
};
