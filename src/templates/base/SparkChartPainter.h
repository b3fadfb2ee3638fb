#pragma once

#include "templates/base/ZLChartImagesFactory.h"

#include <QImage>

// The spark charts of cells drawn with QPainter, off screen: one bar or one line per value of
// each series between yMin (bottom) and yMax (top). Stateless apart from the pixel density:
// callable from any work queue, several at a time. Installed as the chart factory's painter
// until a chart module brings its own.
namespace sparkchartpainter {

// Gaps: the room left and right of the plot, the room between two bars as a share of one
// bar's width, and the room above and below the plot, in points. A null image for a size
// without area, no series or no value; values and extremes that are not finite count as 0, and
// equal extremes draw every value at half height.
QImage paint(const ZLChartImagesFactory::SparkRequest &request);

// Pictures are drawn at this many pixels per point.
double imageScale();
void setImageScale(double scale);

// Makes `paint` the factory's painter.
void install();

} // namespace sparkchartpainter
