#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QSizeF>

#include <array>

// The spark charts of cells, drawn off screen into images: one bar or one line per value of
// each series between yMin (bottom) and yMax (top). Stateless: callable from any work queue,
// several at a time.
class ZLChartImagesFactory
{
public:
    ZLChartImagesFactory() = delete;

    // Gaps: the room left and right of the plot, the room between two bars (or points) as a
    // share of one bar's width, and the room above and below the plot, in points.
    using Gaps = std::array<double, 3>;

    // A null image for a size without area, no series or no value; values and extremes that are
    // not finite count as 0, and equal extremes draw every value at half height.
    static QImage sparkBarChartImageOfSize(const QSizeF &size, const QList<QList<double>> &measuresDataArray,
                                           const QList<QColor> &measureColorsArray, double yMax, double yMin,
                                           const Gaps &gaps);
    static QImage sparkLineChartImageOfSize(const QSizeF &size, const QList<QList<double>> &measuresDataArray,
                                            const QList<QColor> &measureColorsArray, double yMax, double yMin,
                                            const Gaps &gaps, double lineWidth);

    // Spark images are drawn at this many pixels per point.
    static double imageScale();
    static void setImageScale(double scale);
};
