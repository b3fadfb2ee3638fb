#pragma once

#include "ZLGaugeArcShapeLayer.h"

// The hub over the needle's pivot: an arc of half the line width round the centre, which the
// view makes a full disc (angles 0 to 2π, round ends).
class ZLGaugeCenterLayer : public ZLGaugeArcShapeLayer
{
public:
    // Width 8, then the arc, whose radius is read from the width as it draws.
    void reDraw() override;
};
