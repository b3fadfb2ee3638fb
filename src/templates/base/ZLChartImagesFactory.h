#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QSize>

#include <functional>

// Spark-chart pictures for the pages' cells, drawn off screen (callable from a work queue). The
// chart module installs the painter; until then there is no chart (a null image).
class ZLChartImagesFactory
{
public:
    using Series = QList<QList<double>>;
    struct Gaps
    {
        double first = 0, second = 0, third = 0;
    };
    enum class SparkKind { Bar, Line };
    struct SparkRequest
    {
        SparkKind kind = SparkKind::Bar;
        QSize size;
        Series series;
        QList<QColor> colors;
        double yMax = 0, yMin = 0;
        Gaps gaps;
        double lineWidth = 0;
    };
    using Painter = std::function<QImage(const SparkRequest &request)>;

    static QImage sparkBarChartImageOfSize(const QSize &size, const Series &series, const QList<QColor> &colors,
                                           double yMax, double yMin, const Gaps &gaps);
    static QImage sparkLineChartImageOfSize(const QSize &size, const Series &series, const QList<QColor> &colors,
                                            double yMax, double yMin, const Gaps &gaps, double lineWidth);
    // The module's painter (or a test's); it runs on work queues. Empty: no chart.
    static void setPainter(Painter painter);

private:
    static QImage paint(const SparkRequest &request);
};
