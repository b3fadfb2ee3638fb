#include "templates/base/ZLChartImagesFactory.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include <QMutex>
#include <QPainter>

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

// The smooth curve through the points: each piece is a cubic whose control points follow its
// neighbours' direction, flattened into about one vertex per device pixel of width. The points'
// x grow, and so do those of every piece's control points, so the curve is a function of x and
// the vertices come in order of x.
std::vector<QPointF> flattenedCurve(const QList<QPointF> &points, double scale)
{
    std::vector<QPointF> vertices;
    vertices.reserve(size_t(points.size()) * 8);
    vertices.push_back(points.first() * scale);
    for (qsizetype i = 0; i + 1 < points.size(); ++i) {
        const QPointF p0 = points.value(i - 1, points.at(i));
        const QPointF p1 = points.at(i);
        const QPointF p2 = points.at(i + 1);
        const QPointF p3 = points.value(i + 2, p2);
        const QPointF c1 = p1 + (p2 - p0) / 6.0;
        const QPointF c2 = p2 - (p3 - p1) / 6.0;
        const int steps = std::clamp(int(std::ceil((p2.x() - p1.x()) * scale)), 2, 256);
        for (int k = 1; k <= steps; ++k) {
            const double t = double(k) / steps;
            const double u = 1 - t;
            vertices.push_back((u * u * u * p1 + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * p2) * scale);
        }
    }
    return vertices;
}

// A premultiplied colour scaled by `a` (0 to 256).
inline QRgb scaledPixel(QRgb pixel, uint a)
{
    return (((pixel & 0x00ff00ffu) * a >> 8) & 0x00ff00ffu) | ((((pixel >> 8) & 0x00ff00ffu) * a) & 0xff00ff00u);
}

// Draws the curve through `vertices` (device pixels, x growing) as an antialiased line of
// `radius` on either side with round ends, over what the picture holds. A spark line is a
// function of x, so each pixel column meets the line in one band: its height follows the
// slope, and the band's overlap with a pixel is that pixel's coverage. Within reach of an end
// the coverage comes from the distance to the nearest piece instead, which rounds the end.
// List rows draw thousands of these: with QPainter's stroker a line picture cost about thirty
// times the instructions of plain bars of the same size, this way about three times.
void strokeCurve(QImage &image, const std::vector<QPointF> &vertices, double radius, QColor colour)
{
    if (vertices.size() < 2 || !(radius > 0))
        return;
    const int width = image.width();
    const int height = image.height();
    uchar *const bits = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    const QRgb premultiplied = qPremultiply(colour.rgba());
    const bool opaque = qAlpha(premultiplied) == 255;
    const QPointF first = vertices.front();
    const QPointF last = vertices.back();
    const double reach = radius + 0.5;
    auto blend = [&](int x, int y, double coverage) {
        if (!(coverage > 0))
            return;
        QRgb *pixel = reinterpret_cast<QRgb *>(bits + y * bytesPerLine) + x;
        const QRgb source = coverage >= 1 ? premultiplied : scaledPixel(premultiplied, uint(coverage * 256 + 0.5));
        *pixel = *pixel == 0 ? source : source + scaledPixel(*pixel, 256 - qAlpha(source));
    };
    // The pieces from `from` up to `to` (vertex positions) that come within reach of column x.
    auto piecesNear = [&](double px) {
        auto byX = [](const QPointF &v, double x) { return v.x() < x; };
        const auto low = std::lower_bound(vertices.begin(), vertices.end(), px - reach, byX);
        const auto high = std::lower_bound(low, vertices.end(), px + reach, byX);
        const size_t from = size_t(std::max<std::ptrdiff_t>(0, low - vertices.begin() - 1));
        const size_t to = std::min(vertices.size() - 1, size_t(high - vertices.begin()));
        return std::pair<size_t, size_t>(from, to);
    };
    const int firstColumn = std::max(0, int(std::floor(first.x() - reach)));
    const int lastColumn = std::min(width - 1, int(std::floor(last.x() + reach)));
    size_t piece = 0;
    for (int x = firstColumn; x <= lastColumn; ++x) {
        const double px = x + 0.5;
        if (px - first.x() < reach || last.x() - px < reach) {
            const auto [from, to] = piecesNear(px);
            double top = std::numeric_limits<double>::infinity();
            double bottom = -top;
            for (size_t i = from; i <= to; ++i) {
                top = std::min(top, vertices[i].y());
                bottom = std::max(bottom, vertices[i].y());
            }
            if (!std::isfinite(top) || !std::isfinite(bottom))
                continue;
            const int rowFrom = std::max(0, int(std::floor(top - reach)));
            const int rowTo = std::min(height - 1, int(std::floor(bottom + reach)));
            for (int y = rowFrom; y <= rowTo; ++y) {
                const double py = y + 0.5;
                double nearest = std::numeric_limits<double>::infinity();
                for (size_t i = from; i < to; ++i) {
                    const QPointF a = vertices[i];
                    const QPointF b = vertices[i + 1];
                    if (py < std::min(a.y(), b.y()) - reach || py > std::max(a.y(), b.y()) + reach)
                        continue;
                    const QPointF ab = b - a;
                    const double length2 = ab.x() * ab.x() + ab.y() * ab.y();
                    const double t = length2 > 0 ? std::clamp(((px - a.x()) * ab.x() + (py - a.y()) * ab.y()) / length2, 0.0, 1.0) : 0.0;
                    const double dx = px - (a.x() + t * ab.x());
                    const double dy = py - (a.y() + t * ab.y());
                    nearest = std::min(nearest, dx * dx + dy * dy);
                }
                if (nearest < reach * reach)
                    blend(x, y, reach - std::sqrt(nearest));
            }
            continue;
        }
        while (piece + 2 < vertices.size() && vertices[piece + 1].x() < px)
            ++piece;
        const QPointF a = vertices[piece];
        const QPointF b = vertices[piece + 1];
        const double run = b.x() - a.x();
        const double slope = run > 1e-9 ? (b.y() - a.y()) / run : 0;
        const double centre = a.y() + (px - a.x()) * slope;
        const double half = radius * std::sqrt(1 + slope * slope);
        // A nearly upright piece makes the band as tall as the picture, and no taller.
        const double top = std::max(centre - half, -1.0);
        const double bottom = std::min(centre + half, height + 1.0);
        if (!std::isfinite(top) || !std::isfinite(bottom) || bottom <= top)
            continue;
        // The rows the band covers wholly take the colour as it is; the one or two at its edges
        // blend by their share.
        const int from = std::max(0, int(std::floor(top)));
        const int to = std::min(height - 1, int(std::floor(bottom)));
        const int wholeFrom = std::max(from, int(std::ceil(top)));
        const int wholeTo = std::min(to, int(std::floor(bottom)) - 1);
        for (int y = from; y < wholeFrom; ++y)
            blend(x, y, std::min(bottom, double(y + 1)) - std::max(top, double(y)));
        for (int y = wholeFrom; y <= wholeTo; ++y) {
            if (opaque)
                reinterpret_cast<QRgb *>(bits + y * bytesPerLine)[x] = premultiplied;
            else
                blend(x, y, 1);
        }
        for (int y = std::max(wholeFrom, wholeTo + 1); y <= to; ++y)
            blend(x, y, std::min(bottom, double(y + 1)) - std::max(top, double(y)));
    }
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

namespace {

// The mini chart makers, used on the main thread only.
ZLChartImagesFactory::BarChartMaker &barChartMaker()
{
    static ZLChartImagesFactory::BarChartMaker maker;
    return maker;
}

ZLChartImagesFactory::PieChartMaker &pieChartMaker()
{
    static ZLChartImagesFactory::PieChartMaker maker;
    return maker;
}

} // namespace

QWidget *ZLChartImagesFactory::vexorBarChartOfSize(const QSizeF &size, const QStringList &xAxisLabelsArray,
                                                   const Series &measuresDataArray, const QStringList &measureColorsArray,
                                                   double yMax, bool animates, const kit::TraitCollection &traits)
{
    const BarChartMaker &maker = barChartMaker();
    return maker ? maker(size, xAxisLabelsArray, measuresDataArray, measureColorsArray, yMax, animates, traits) : nullptr;
}

QWidget *ZLChartImagesFactory::vexorPieChartOfSize(const QSizeF &size, const QStringList &labelsArray,
                                                   const QList<double> &dataArray, const QString &startColorHex,
                                                   bool isDounat, bool animates)
{
    const PieChartMaker &maker = pieChartMaker();
    return maker ? maker(size, labelsArray, dataArray, startColorHex, isDounat, animates) : nullptr;
}

void ZLChartImagesFactory::setMiniChartMakers(BarChartMaker bar, PieChartMaker pie)
{
    barChartMaker() = std::move(bar);
    pieChartMaker() = std::move(pie);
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

    const double width = std::isfinite(lineWidth) && lineWidth > 0 ? std::min(lineWidth, 64.0) : 0;
    if (width <= 0)
        return image;
    const QColor colour = QColor::fromRgba(g_sparkColor.load());
    const double scale = image.devicePixelRatio();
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
        strokeCurve(image, flattenedCurve(points, scale), width * scale / 2, colour);
    }
    return image;
}
