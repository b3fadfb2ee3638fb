/*
 * Draws a hub reaching 8 from the pivot: an 8 wide stroke at radius 4 leaves no hole.
 */
#include "ZLGaugeCenterLayer.h"

void ZLGaugeCenterLayer::reDraw()
{
    setLineWidth(8);
    setArcPath(GaugeArc{shapeCenter(), lineWidth() / 2, startAngle(), endAngle()});
}
