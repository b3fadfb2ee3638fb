#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QSizeF>

#include <array>
#include <functional>

// The small chart pictures of list rows and cards, drawn off screen with QPainter into a QImage,
// so any thread may call them (the rows and cards call them on their page's image work queue).
class ZLChartImagesFactory
{
public:
    using Series = QList<QList<double>>;
    // Space above the plot area, space below it, and a top margin m that shortens the drawing
    // area by m and leaves 2m above the graph.
    using Gaps = std::array<double, 3>;

    // One chart asked for, as a replacing painter sees it.
    enum class SparkKind { Bar, Line };
    struct SparkRequest
    {
        SparkKind kind = SparkKind::Bar;
        QSizeF size;
        Series series;
        QList<QColor> colors;
        double yMax = 0, yMin = 0;
        Gaps gaps{};
        double lineWidth = 0;
    };
    using Painter = std::function<QImage(const SparkRequest &request)>;

    // One bar per value of each series, side by side in the first series' slots, in the
    // series' colour (red for a value whose integer part is below zero), over a hairline axis
    // on a transparent ground. The value axis runs from 0 to yMax when neither bound is below 0,
    // from yMin to yMax when the bounds lie on both sides of 0, and from yMin to 0 otherwise.
    // A null image for an empty size.
    static QImage sparkBarChartImageOfSize(const QSizeF &size, const QList<QList<double>> &measuresDataArray,
                                           const QList<QColor> &measureColorsArray, double yMax, double yMin,
                                           const Gaps &gaps);
    // One smooth line per series in the skin's spark colour at `lineWidth` (the colours play no
    // part). The value axis starts at low - p and is high + 2p long, where low is yMin, high is
    // yMax (yMax - yMin when yMin is below 0) and p is a fifth of their distance.
    static QImage sparkLineChartImageOfSize(const QSizeF &size, const QList<QList<double>> &measuresDataArray,
                                            const QList<QColor> &measureColorsArray, double yMax, double yMin,
                                            const Gaps &gaps, double lineWidth);

    // A painter that draws instead of this factory (tests); it runs on work queues and is not
    // asked for an empty size. An empty one restores the factory's own drawing.
    static void setPainter(Painter painter);

    // Pictures are drawn at this many pixels per point.
    static constexpr double Scale = 2;
};
