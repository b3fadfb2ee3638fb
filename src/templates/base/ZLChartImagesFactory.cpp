#include "templates/base/ZLChartImagesFactory.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include <QMutex>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <optional>

namespace {

QMutex painterMutex;

ZLChartImagesFactory::Painter &replacingPainter()
{
    static ZLChartImagesFactory::Painter instance;
    return instance;
}

std::atomic<double> g_scale{2.0};
// The skin's spark colour: a fixed colour nothing changes, read again by `prepare`.
std::atomic<QRgb> g_sparkColor{qRgb(87, 219, 184)};

// The light grey of the bars' baseline.
const QColor kHairlineColor(215, 215, 215);

// Larger pictures than any cell shows are refused rather than allocated.
constexpr double kMaximumSide = 8192;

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

// A transparent picture of `size` points, or a null one for a size without area or too large.
QImage canvas(double width, double height)
{
    if (!(width > 0) || !(height > 0) || width > kMaximumSide || height > kMaximumSide)
        return {};
    const double scale = ZLChartImagesFactory::imageScale();
    QImage image(std::max(1, int(std::lround(width * scale))), std::max(1, int(std::lround(height * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    return image;
}

// A plot area in points with the value axis [start, start + length] from its bottom up and the
// slots [0, N] from its left.
struct PlotSpace
{
    QRectF area;
    double start = 0;
    double length = 0;
    double slotTotal = 0;

    bool drawable() const
    {
        return std::isfinite(start) && std::isfinite(length) && length > 0 && slotTotal > 0 && area.width() > 0
               && area.height() > 0;
    }
    double y(double value) const { return area.bottom() - (value - start) / length * area.height(); }
    double x(double slot) const { return area.left() + slot / slotTotal * area.width(); }
};

// The range is handed over as single-precision floats; a bound beyond their reach stays as it is
// rather than becoming infinite.
double asFloat(double value)
{
    const float single = float(value);
    return std::isfinite(single) ? double(single) : value;
}

qsizetype slotCount(const QList<QList<double>> &series)
{
    return series.isEmpty() ? 0 : series.first().size();
}

} // namespace

double ZLChartImagesFactory::sparkValue(double value)
{
    const float single = float(value);
    if (std::isnan(single))
        return 0;
    // Beyond the 64-bit bounds the cut saturates, as a cast there is undefined.
    constexpr double bound = 9223372036854775807.0;
    if (single >= bound)
        return float(std::numeric_limits<std::int64_t>::max());
    if (single <= -bound)
        return float(std::numeric_limits<std::int64_t>::min());
    return float(std::int64_t(single));
}

void ZLChartImagesFactory::prepare(double screenScale)
{
    setImageScale(screenScale);
    g_sparkColor.store(SkinManager::defaultManager().colors().sparkColor().rgba());
}

double ZLChartImagesFactory::imageScale()
{
    return g_scale.load();
}

void ZLChartImagesFactory::setImageScale(double scale)
{
    if (scale > 0 && std::isfinite(scale))
        g_scale.store(std::min(scale, 8.0));
}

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
    const double headroom = std::isfinite(gaps[2]) ? gaps[2] : 0;
    QImage image = canvas(size.width(), size.height() - headroom);
    if (image.isNull())
        return image;
    const double height = size.height() - headroom;
    const double plotTop = std::isfinite(gaps[0]) ? gaps[0] : 0;
    const double plotBottom = std::isfinite(gaps[1]) ? gaps[1] : 0;

    PlotSpace space;
    space.area = QRectF(QPointF(0, 2 * headroom + plotTop), QPointF(size.width(), height - plotBottom));
    space.slotTotal = double(slotCount(measuresDataArray));
    if (yMax >= 0 && yMin >= 0) {
        space.start = 0;
        space.length = yMax;
    } else if (yMax > 0 || yMin > 0) {
        space.start = yMin;
        space.length = yMax - yMin;
    } else {
        space.start = yMin;
        space.length = -yMin;
    }
    space.start = asFloat(space.start);
    space.length = asFloat(space.length);
    if (!space.drawable())
        return image;

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setClipRect(space.area);
    painter.setPen(Qt::NoPen);
    const qsizetype n = measuresDataArray.size();
    const qsizetype slotTotal = slotCount(measuresDataArray);
    const float w = 1.0f / float(n);
    const double barWidth = double(w - w / 10.0f);
    double offset = double(w / 2.0f) + 0.12 / double(n);
    const double zero = space.y(0);
    for (qsizetype k = 0; k < n; ++k, offset += 1) {
        const QList<double> &values = measuresDataArray.at(k);
        const QColor color = measureColorsArray.value(k, QColor(0x33, 0x33, 0x33));
        const double barOffset = double(w) * offset;
        for (qsizetype i = 0; i < std::min(slotTotal, values.size()); ++i) {
            const double value = sparkValue(values.at(i));
            const double location = double(float(double(i) - 0.5 / double(slotTotal)));
            const double centre = location + barOffset;
            const double left = space.x(centre - barWidth / 2);
            const double right = space.x(centre + barWidth / 2);
            const double tip = std::clamp(space.y(value), space.area.top() - 1, space.area.bottom() + 1);
            painter.setBrush(value >= 0 ? color : QColor(Qt::red));
            painter.drawRect(QRectF(QPointF(left, std::min(tip, zero)), QPointF(right, std::max(tip, zero))));
        }
    }
    // The value axis crosses at 0: a one-pixel baseline across the whole width, kept inside the
    // plot area.
    const double pixel = 1.0 / imageScale();
    const double lineTop = std::clamp(zero - pixel / 2, space.area.top(), std::max(space.area.top(), space.area.bottom() - pixel));
    painter.fillRect(QRectF(0, lineTop, size.width(), pixel), kHairlineColor);
    return image;
}

QImage ZLChartImagesFactory::sparkLineChartImageOfSize(const QSizeF &size, const QList<QList<double>> &measuresDataArray,
                                                       const QList<QColor> &measureColorsArray, double yMax, double yMin,
                                                       const Gaps &gaps, double lineWidth)
{
    if (auto painted = paintedInstead({SparkKind::Line, size, measuresDataArray, measureColorsArray, yMax, yMin, gaps, lineWidth}))
        return *painted;
    QImage image = canvas(size.width(), size.height());
    if (image.isNull())
        return image;
    double high = yMax;
    double low = yMin;
    if (yMin < 0)
        high -= yMin;
    const double padding = 0.2 * std::abs(high - low);
    high += 2 * padding;
    low -= padding;
    PlotSpace space;
    space.area = QRectF(QPointF(0, 0), size);
    space.start = asFloat(low);
    space.length = asFloat(high);
    space.slotTotal = double(slotCount(measuresDataArray));
    if (!space.drawable())
        return image;

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setClipRect(space.area);
    const double width = std::isfinite(lineWidth) && lineWidth > 0 ? std::min(lineWidth, 64.0) : 0;
    if (width <= 0)
        return image;
    painter.setPen(QPen(QColor::fromRgba(g_sparkColor.load()), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    const qsizetype slotTotal = slotCount(measuresDataArray);
    // Values far outside the range are held a little beyond the picture, so the path stays finite.
    const double reach = 4 * space.area.height();
    for (const QList<double> &values : measuresDataArray) {
        QList<QPointF> points;
        for (qsizetype i = 0; i < std::min(slotTotal, values.size()); ++i) {
            const double y = std::clamp(space.y(sparkValue(values.at(i))), -reach, space.area.height() + reach);
            points.append(QPointF(space.x(double(float(double(i) + 0.5))), y));
        }
        if (points.size() < 2)
            continue;
        // A curve through every point: each piece's control points follow its neighbours'
        // direction.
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
