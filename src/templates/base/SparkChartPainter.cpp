/*
 * Draws spark series into an off-screen image, as grouped bars or as lines depending on the
 * request's kind. Both painters start from makePlot, which refuses unusable input, allocates the
 * transparent image and settles the plot area and value range; they then map values through
 * Plot::y. Coordinates stay in points throughout, because the image's device pixel ratio converts
 * them to pixels. The pixel density is the one piece of state shared between calls, and makePlot
 * reads it once per image, so a change reaches later images only.
 */
#include "templates/base/SparkChartPainter.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>

namespace sparkimages {

// Atomic because setImageScale may store while images are being painted on other threads. The
// setter admits only positive finite numbers, and makePlot relies on that when it turns sizes into
// whole pixels.
std::atomic<double> g_scale{2.0};

// Larger images than any cell shows are refused rather than allocated.
constexpr double MaximumSide = 8192;

double finiteOrZero(double value)
{
    return std::isfinite(value) ? value : 0;
}

struct Plot
{
    QImage image;
    QRectF area;
    double yMin = 0;
    double yMax = 0;

    // The height of a value inside the plot area, bottom at yMin; half height when the range is
    // empty.
    double y(double value) const
    {
        const double range = yMax - yMin;
        // With yMin 0, yMax 10 and a value of 2.5 the share is 0.25, so in an area 20 high the
        // point lies 5 above the bottom. Values beyond the extremes stick to the nearer edge.
        const double share = range > 0 ? std::clamp((finiteOrZero(value) - yMin) / range, 0.0, 1.0) : 0.5;
        return area.bottom() - share * area.height();
    }
};

std::optional<Plot> makePlot(const QSizeF &size, const QList<QList<double>> &measures, double yMax, double yMin,
                             const ZLChartImagesFactory::Gaps &gaps)
{
    // The negated comparisons also refuse NaN, which a plain `<= 0` would let through. The limit
    // is in points, before the scale is applied.
    if (!(size.width() > 0) || !(size.height() > 0) || size.width() > MaximumSide || size.height() > MaximumSide)
        return std::nullopt;
    bool anyValue = false;
    for (const QList<double> &series : measures)
        anyValue = anyValue || !series.isEmpty();
    // paintBars divides by the longest series' length, so at least one value must exist past this
    // point.
    if (!anyValue)
        return std::nullopt;
    const double scale = g_scale.load();
    Plot plot;
    // Rounded up so that a fractional size keeps its last partial pixel: 10.3 points at scale 2
    // give 21 pixels.
    plot.image = QImage(std::max(1, int(std::ceil(size.width() * scale))), std::max(1, int(std::ceil(size.height() * scale))),
                        QImage::Format_ARGB32_Premultiplied);
    if (plot.image.isNull())
        return std::nullopt;
    plot.image.setDevicePixelRatio(scale);
    plot.image.fill(Qt::transparent);
    const double side = std::max(0.0, finiteOrZero(gaps[0]));
    const double vertical = std::max(0.0, finiteOrZero(gaps[2]));
    plot.area = QRectF(QPointF(0, 0), size).adjusted(side, vertical, -side, -vertical);
    // Gaps that use up the whole size are dropped together: width 10 with 6 on each side would
    // leave -2, so the full size is used.
    if (plot.area.width() <= 0 || plot.area.height() <= 0)
        plot.area = QRectF(QPointF(0, 0), size);
    // Extremes given in the wrong order are swapped, so yMin <= yMax holds for everything drawn
    // later.
    plot.yMin = std::min(finiteOrZero(yMin), finiteOrZero(yMax));
    plot.yMax = std::max(finiteOrZero(yMin), finiteOrZero(yMax));
    return plot;
}

QColor colorAt(const QList<QColor> &colors, qsizetype index)
{
    if (index >= 0 && index < colors.size() && colors.at(index).isValid())
        return colors.at(index);
    return QColor(0x33, 0x33, 0x33);
}

QImage paintBars(const QSizeF &size, const QList<QList<double>> &measuresDataArray, const QList<QColor> &measureColorsArray,
                 double yMax, double yMin, const ZLChartImagesFactory::Gaps &gaps)
{
    std::optional<Plot> plot = makePlot(size, measuresDataArray, yMax, yMin, gaps);
    if (!plot)
        return {};
    QPainter painter(&plot->image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double between = std::max(0.0, finiteOrZero(gaps[1]));
    // The bars of all series side by side per value, as grouped columns.
    qsizetype count = 0;
    for (const QList<double> &series : measuresDataArray)
        count = std::max(count, series.size());
    const qsizetype groups = measuresDataArray.size();
    const double slot = plot->area.width() / double(count);
    // The group's bars plus one gap fill the slot. One series, slot 12 and `between` 0.5 give 12 /
    // 1.5 = 8, leaving a gap of 4, half a bar.
    const double barWidth = std::max(0.5, slot / (double(groups) + between / std::max(1.0, double(groups))));
    // Bars grow from zero when the range contains it, otherwise from the edge nearest zero: the
    // bottom for 5 to 10, the top for -10 to -5.
    const double baseline = plot->y(std::clamp(0.0, plot->yMin, plot->yMax));
    for (qsizetype s = 0; s < groups; ++s) {
        painter.setBrush(colorAt(measureColorsArray, s));
        const QList<double> &series = measuresDataArray.at(s);
        for (qsizetype i = 0; i < series.size(); ++i) {
            const double x = plot->area.left() + slot * double(i) + (slot - barWidth * double(groups)) / 2 + barWidth * double(s);
            double top = plot->y(series.at(i));
            // With an empty range the baseline would also sit at half height and the bars would
            // have no height, so they start from the bottom.
            double bottom = plot->yMax > plot->yMin ? baseline : plot->area.bottom();
            // Values below the baseline give a larger y, so the ends are exchanged to keep the
            // height positive.
            if (top > bottom)
                std::swap(top, bottom);
            painter.drawRect(QRectF(x, top, barWidth, std::max(0.5, bottom - top)));
        }
    }
    return plot->image;
}

QImage paintLine(const QSizeF &size, const QList<QList<double>> &measuresDataArray, const QList<QColor> &measureColorsArray,
                 double yMax, double yMin, const ZLChartImagesFactory::Gaps &gaps, double lineWidth)
{
    std::optional<Plot> plot = makePlot(size, measuresDataArray, yMax, yMin, gaps);
    if (!plot)
        return {};
    QPainter painter(&plot->image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const double width = std::isfinite(lineWidth) && lineWidth > 0 ? std::min(lineWidth, 20.0) : 1.0;
    for (qsizetype s = 0; s < measuresDataArray.size(); ++s) {
        const QList<double> &series = measuresDataArray.at(s);
        if (series.isEmpty())
            continue;
        painter.setPen(QPen(colorAt(measureColorsArray, s), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The first value sits on the left edge and the last on the right: 4 values across 30
        // points are 10 apart.
        const double step = series.size() > 1 ? plot->area.width() / double(series.size() - 1) : 0;
        QPainterPath path;
        for (qsizetype i = 0; i < series.size(); ++i) {
            const double x = series.size() > 1 ? plot->area.left() + step * double(i) : plot->area.center().x();
            const QPointF point(x, plot->y(series.at(i)));
            if (i == 0)
                path.moveTo(point);
            else
                path.lineTo(point);
        }
        // A path holding only a moveTo strokes nothing, so a lone value is drawn as a round dot by
        // the pen's cap.
        if (series.size() == 1)
            painter.drawPoint(path.currentPosition());
        else
            painter.drawPath(path);
    }
    return plot->image;
}

} // namespace sparkimages

namespace sparkchartpainter {

QImage paint(const ZLChartImagesFactory::SparkRequest &request)
{
    const QSizeF size(request.size);
    if (request.kind == ZLChartImagesFactory::SparkKind::Bar)
        return sparkimages::paintBars(size, request.series, request.colors, request.yMax, request.yMin, request.gaps);
    return sparkimages::paintLine(size, request.series, request.colors, request.yMax, request.yMin, request.gaps,
                                  request.lineWidth);
}

double imageScale()
{
    return sparkimages::g_scale.load();
}

void setImageScale(double scale)
{
    // An unusable scale is ignored and the previous one stays in force.
    if (scale > 0 && std::isfinite(scale))
        sparkimages::g_scale.store(scale);
}

void install()
{
    ZLChartImagesFactory::setPainter(&paint);
}

} // namespace sparkchartpainter
