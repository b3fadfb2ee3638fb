#include "templates/base/ZLChartImagesFactory.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include <QMutex>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

QMutex painterMutex;

ZLChartImagesFactory::Painter &replacingPainter()
{
    static ZLChartImagesFactory::Painter instance;
    return instance;
}

// The installed painter's picture, when one is installed and the size is not empty.
std::optional<QImage> paintedInstead(const ZLChartImagesFactory::SparkRequest &request)
{
    ZLChartImagesFactory::Painter paint;
    {
        QMutexLocker lock(&painterMutex);
        paint = replacingPainter();
    }
    if (!paint)
        return std::nullopt;
    if (!(request.size.width() > 0) || !(request.size.height() > 0))
        return QImage();
    return paint(request);
}

// Charts hold a few dozen values; a server that sends far more still gets a picture, drawn
// from as many values as the picture has pixels across.
constexpr int kMaximumPixels = 4096;

QImage chartCanvas(const QSizeF &size)
{
    if (!(size.width() > 0) || !(size.height() > 0))
        return {};
    const int width = std::min(kMaximumPixels, int(std::ceil(size.width() * ZLChartImagesFactory::Scale)));
    const int height = std::min(kMaximumPixels, int(std::ceil(size.height() * ZLChartImagesFactory::Scale)));
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ZLChartImagesFactory::Scale);
    image.fill(Qt::transparent);
    return image;
}

struct PlotArea
{
    double top;
    double height;
};

PlotArea plotArea(const QSizeF &size, const ZLChartImagesFactory::Gaps &gaps)
{
    const double margin = std::max(0.0, gaps[2]);
    const double top = std::max(0.0, gaps[0]) + 2 * margin;
    const double height = size.height() - std::max(0.0, gaps[0]) - std::max(0.0, gaps[1]) - 2 * margin;
    return {top, std::max(1.0, height)};
}

// The y of `value` on an axis from `low` to `high`, in a plot area.
double yOf(double value, double low, double high, const PlotArea &area)
{
    const double span = high - low;
    const double fraction = span > 0 ? (value - low) / span : 0;
    return area.top + area.height * (1 - std::clamp(fraction, 0.0, 1.0));
}

} // namespace

void ZLChartImagesFactory::setPainter(Painter painter)
{
    QMutexLocker lock(&painterMutex);
    replacingPainter() = std::move(painter);
}

QImage ZLChartImagesFactory::sparkBarChartImageOfSize(const QSizeF &size, const QList<QList<double>> &measuresDataArray,
                                                      const QList<QColor> &measureColorsArray, double yMax, double yMin,
                                                      const Gaps &gaps)
{
    if (auto painted = paintedInstead({SparkKind::Bar, size, measuresDataArray, measureColorsArray, yMax, yMin, gaps, 0}))
        return *painted;
    QImage image = chartCanvas(size);
    if (image.isNull())
        return image;
    double low = 0;
    double high = yMax;
    if (yMin < 0 && yMax > 0) {
        low = yMin;
        high = yMax;
    } else if (yMin < 0 || yMax < 0) {
        low = yMin;
        high = 0;
    }
    const PlotArea area = plotArea(size, gaps);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const double zeroY = yOf(0, low, high, area);
    painter.setPen(QPen(QColor(0xD0, 0xD0, 0xD0), 0));
    painter.drawLine(QPointF(0, zeroY), QPointF(size.width(), zeroY));

    const qsizetype slotCount = measuresDataArray.isEmpty() ? 0 : measuresDataArray.first().size();
    const qsizetype series = measuresDataArray.size();
    if (slotCount == 0 || series == 0)
        return image;
    const double slotWidth = size.width() / double(slotCount);
    const double groupWidth = slotWidth * 0.7;
    const double barWidth = groupWidth / double(series);
    painter.setPen(Qt::NoPen);
    for (qsizetype s = 0; s < series; ++s) {
        const QColor color = measureColorsArray.value(s, QColor(Qt::gray));
        const QList<double> &values = measuresDataArray.at(s);
        for (qsizetype i = 0; i < std::min(slotCount, values.size()); ++i) {
            const double value = values.at(i);
            if (!std::isfinite(value))
                continue;
            const double x = i * slotWidth + (slotWidth - groupWidth) / 2 + s * barWidth;
            const double y = yOf(value, low, high, area);
            painter.setBrush(std::trunc(value) < 0 ? QColor(Qt::red) : color);
            painter.drawRect(QRectF(QPointF(x, std::min(y, zeroY)), QPointF(x + std::max(barWidth, 0.5), std::max(y, zeroY))));
        }
    }
    return image;
}

QImage ZLChartImagesFactory::sparkLineChartImageOfSize(const QSizeF &size, const QList<QList<double>> &measuresDataArray,
                                                       const QList<QColor> &measureColorsArray, double yMax, double yMin,
                                                       const Gaps &gaps, double lineWidth)
{
    if (auto painted = paintedInstead({SparkKind::Line, size, measuresDataArray, measureColorsArray, yMax, yMin, gaps, lineWidth}))
        return *painted;
    QImage image = chartCanvas(size);
    if (image.isNull())
        return image;
    const double low = yMin;
    const double high = yMin < 0 ? yMax - yMin : yMax;
    const double margin = 0.2 * std::abs(high - low);
    const double axisStart = low - margin;
    const double axisEnd = axisStart + high + 2 * margin;
    const PlotArea area = plotArea(size, gaps);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(SkinManager::defaultManager().colors().sparkColor(), lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    for (const QList<double> &values : measuresDataArray) {
        QList<QPointF> points;
        const qsizetype count = values.size();
        const qsizetype step = std::max<qsizetype>(1, count / kMaximumPixels);
        for (qsizetype i = 0; i < count; i += step) {
            const double value = values.at(i);
            if (!std::isfinite(value))
                continue;
            const double x = count == 1 ? size.width() / 2 : lineWidth + (size.width() - 2 * lineWidth) * double(i) / double(count - 1);
            points.append(QPointF(x, yOf(value, axisStart, axisEnd, area)));
        }
        if (points.isEmpty())
            continue;
        if (points.size() == 1) {
            painter.drawPoint(points.first());
            continue;
        }
        // A curve through every point: each piece's control points follow its neighbours'
        // direction, so the line bends without overshooting far.
        QPainterPath path(points.first());
        for (qsizetype i = 0; i + 1 < points.size(); ++i) {
            const QPointF p0 = points.value(i - 1, points.at(i));
            const QPointF p1 = points.at(i);
            const QPointF p2 = points.at(i + 1);
            const QPointF p3 = points.value(i + 2, p2);
            path.cubicTo(p1 + (p2 - p0) / 6.0, p2 - (p3 - p1) / 6.0, p2);
        }
        painter.drawPath(path);
    }
    return image;
}
