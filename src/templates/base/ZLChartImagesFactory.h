#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QStringList>

#include "platform/kit/Traits.h"

#include <array>
#include <cstdint>
#include <functional>

class QWidget;

// The spark chart pictures of list rows, grid cells, cover-flow items and cards, drawn off screen
// with QPainter into a QImage: any work queue may call them, several at a time; each call builds
// and drops its own drawing state and shares nothing mutable. The only shared things read are the
// spark colour and the pixel scale, taken once on the main thread by `prepare`.
class ZLChartImagesFactory
{
public:
    using Series = QList<QList<double>>;
    // SparkChartGaps, in points: plotTop (room above the plot area), plotBottom (room below it)
    // and headroom (the bar image is that much lower than asked, with twice that above the graph).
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

    // W by H − headroom: one bar per value slot [i, i + 1] of the first series' N slots, bar i of
    // series k of n centred at i − 0.5/N + (0.62/n + k)/n and 0.9/n wide, rising from 0 to the
    // value cut to a whole number towards zero, in the series' colour (red below 0), over a
    // one-pixel light grey hairline at 0. The value axis runs from 0 to yMax when neither bound is
    // below 0, from yMin to yMax when one bound is above 0, and from yMin to 0 otherwise.
    static QImage sparkBarChartImageOfSize(const QSizeF &size, const QList<QList<double>> &measuresDataArray,
                                           const QList<QColor> &measureColorsArray, double yMax, double yMin,
                                           const Gaps &gaps);
    // W by H: one smooth curve per series through (i + 0.5, value cut towards zero), always in the
    // skin's spark colour at `lineWidth` (colours and gaps play no part). With high = yMax (less
    // yMin when yMin is below 0) and p = 0.2 × |high − yMin|, the value axis starts at yMin − p and
    // is high + 2p long.
    static QImage sparkLineChartImageOfSize(const QSizeF &size, const QList<QList<double>> &measuresDataArray,
                                            const QList<QColor> &measureColorsArray, double yMax, double yMin,
                                            const Gaps &gaps, double lineWidth);

    // The value a spark chart draws for `value`: read as a single-precision float and cut to a
    // whole number towards zero, saturating at the 64-bit bounds; no number gives 0.
    static double sparkValue(double value);

    // Reads the skin's spark colour and the screen's pixel scale; the main thread calls it at
    // start-up, before any work queue asks for a picture.
    static void prepare(double screenScale);
    // Pictures are drawn at this many pixels per point (2 until `prepare` says otherwise).
    static double imageScale();
    static void setImageScale(double scale);

    // A painter that draws instead of this factory (tests); it runs on work queues and is not
    // asked for an empty size. An empty one restores the factory's own drawing.
    static void setPainter(Painter painter);

    // The mini charts of cards and dashboard tiles: live views, made and added to the caller's
    // view on the main thread. A grouped column chart over the labels, one series per measure in
    // the colour text at its place, on a value axis from 0 to yMax whose steps follow `traits`
    // (a tablet's regular width or not); a ring of one slice per value with its legend (the
    // start colour and the donut flag are handed on as given). The chart module makes them once
    // it has registered its makers; until then nothing is made.
    static QWidget *vexorBarChartOfSize(const QSizeF &size, const QStringList &xAxisLabelsArray,
                                        const Series &measuresDataArray, const QStringList &measureColorsArray,
                                        double yMax, bool animates, const kit::TraitCollection &traits);
    static QWidget *vexorPieChartOfSize(const QSizeF &size, const QStringList &labelsArray,
                                        const QList<double> &dataArray, const QString &startColorHex, bool isDounat,
                                        bool animates);

    using BarChartMaker = std::function<QWidget *(const QSizeF &size, const QStringList &xAxisLabelsArray,
                                                  const Series &measuresDataArray,
                                                  const QStringList &measureColorsArray, double yMax, bool animates,
                                                  const kit::TraitCollection &traits)>;
    using PieChartMaker = std::function<QWidget *(const QSizeF &size, const QStringList &labelsArray,
                                                  const QList<double> &dataArray, const QString &startColorHex,
                                                  bool isDounat, bool animates)>;
    // Installed by the chart module (and by tests); main thread only.
    static void setMiniChartMakers(BarChartMaker bar, PieChartMaker pie);
};
