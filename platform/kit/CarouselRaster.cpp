/*
 * Paints shadows and turned pictures straight into the pixels of a 32-bit raster image instead of
 * going through QPainter. RasterTarget::of accepts a painter only when plain pixel writes can
 * stand in for its own drawing, and fixes the clip that keeps later writes inside the image. Both
 * draw calls invert the item's transform once per device column through mapColumns, then step down
 * the rows by simple addition. Pictures must first be transposed by columnsOf, so that a device
 * column reads consecutive memory. A draw call returns false only before it has written a pixel,
 * so the caller can still draw the item another way.
 */
#include "platform/kit/CarouselRaster_p.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kit::detail {

namespace {

// Each byte of `pixel` times `alpha` / 255, rounded.
inline QRgb multiplied(QRgb pixel, uint alpha)
{
    // Two channels are multiplied at once, each in its own 16-bit lane. The largest sum, 65025 +
    // 254 + 128 = 65407, still fits, so no carry reaches the neighbouring channel.
    uint redBlue = (pixel & 0xff00ff) * alpha;
    // Adding the product's own high byte and a half before dropping 8 bits stands in for a
    // division by 255: 128 * 128 = 16384, plus 64, plus 128, gives 16576, and 16576 >> 8 = 64.
    redBlue = ((redBlue + ((redBlue >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    uint alphaGreen = ((pixel >> 8) & 0xff00ff) * alpha;
    // These lanes were shifted down before multiplying, so the result bytes already lie where
    // alpha and green belong and need no shift back.
    alphaGreen = (alphaGreen + ((alphaGreen >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return alphaGreen | redBlue;
}

// A premultiplied pixel over another.
inline QRgb over(QRgb source, QRgb target)
{
    const uint alpha = qAlpha(source);
    if (alpha == 255)
        return source;
    if (alpha == 0)
        return target;
    return source + multiplied(target, 255 - alpha);
}

// A turn about the vertical axis (with a scale and a move) keeps each column of the item in one
// column of the device, at one depth, so down a device column the item's y steps evenly.
struct Columns
{
    // In device pixels. The vectors below are indexed by device x minus area.left(), and rows are
    // counted from area.top().
    QRect area;
    // Per device column of the area: the item's x at the column's centre, the item's y at the
    // centre of the area's top row and its step per row.
    std::vector<double> x;
    std::vector<double> top;
    std::vector<double> step;
};

// Fills `columns` for `area`, or returns false when the transform does not keep columns upright or
// cannot be inverted.
bool mapColumns(const QTransform &toDevice, const QRect &area, Columns &columns)
{
    // m21 and m23 carry the item's y into the device x and into the perspective divisor. Only when
    // both are practically zero does a device column have one item x and one depth.
    if (std::abs(toDevice.m21()) > 1e-9 || std::abs(toDevice.m23()) > 1e-12)
        return false;
    bool invertible = false;
    const QTransform fromDevice = toDevice.inverted(&invertible);
    if (!invertible)
        return false;
    columns.area = area;
    const size_t count = size_t(std::max(0, area.width()));
    columns.x.resize(count);
    columns.top.resize(count);
    columns.step.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const double x = area.left() + double(i) + 0.5;
        // Two samples at pixel centres, one row apart, describe the whole column because y is
        // linear along it. At a plain scale of 2 with the area's top at 10, they give 5.25 and
        // 5.75, so the step is 0.5.
        const QPointF first = fromDevice.map(QPointF(x, area.top() + 0.5));
        const QPointF second = fromDevice.map(QPointF(x, area.top() + 1.5));
        columns.x[i] = first.x();
        columns.top[i] = first.y();
        columns.step[i] = second.y() - first.y();
    }
    return true;
}

} // namespace

// RGB32 has no real alpha, so its top byte is forced to 0xff on each blended write; for a
// premultiplied image the mask is 0 and changes nothing. The image is held by pointer and must
// outlive the target.
RasterTarget::RasterTarget(QImage *image, const QTransform &toDevice, const QRegion &clip)
    : m_image(image)
    , m_toDevice(toDevice)
    , m_clip(clip)
    , m_opaqueBits(image->format() == QImage::Format_RGB32 ? 0xff000000u : 0u)
{
}

std::optional<RasterTarget> RasterTarget::of(QPainter &painter)
{
    QPaintEngine *engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice()
        || engine->paintDevice()->devType() != QInternal::Image)
        return std::nullopt;
    auto *image = static_cast<QImage *>(engine->paintDevice());
    // The loops write premultiplied 32-bit pixels. The image must also be unshared, since bits()
    // on a shared one makes a deep copy and the writes would land in a buffer other than the one
    // being painted.
    if ((image->format() != QImage::Format_ARGB32_Premultiplied && image->format() != QImage::Format_RGB32)
        || !image->isDetached() || image->isNull())
        return std::nullopt;
    // The loops know only source-over at full strength, so any other painter state is left to
    // QPainter.
    if (painter.opacity() < 1.0 || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return std::nullopt;
    const QTransform toDevice = painter.deviceTransform();
    // Moves and scales keep clip rectangles as rectangles in device space; a turned painter would
    // not.
    if (toDevice.type() > QTransform::TxScale)
        return std::nullopt;
    // Starting from the image's own rectangle is what bounds the raw pointer writes, as later
    // steps only shrink the clip.
    QRegion clip(image->rect());
    const QRegion system = engine->systemClip();
    if (!system.isEmpty())
        clip &= system;
    // The painter reports its clip in logical coordinates, so it is mapped to device pixels before
    // being intersected.
    if (painter.hasClipping())
        clip &= toDevice.map(painter.clipRegion());
    return RasterTarget(image, toDevice, clip);
}

// `where` is in the painter's coordinates and `bounds` in the item's, hence the two transforms.
// The bounds are rounded outwards, so callers still test the pixels or rows at the edges.
QRegion RasterTarget::deviceRegion(const QRegion &where, const QTransform &toDevice, const QRectF &bounds) const
{
    return m_clip & m_toDevice.map(where) & toDevice.mapRect(bounds).toAlignedRect();
}

// Gives the result of stacking radius + 1 translucent rounded rectangles, but blends each pixel
// just once. True also covers having nothing to draw.
bool RasterTarget::drawShadow(const QTransform &transform, const QRectF &rect, const QColor &ringColour, int radius,
                              const QRegion &where)
{
    radius = std::max(0, radius);
    if (rect.isEmpty() || ringColour.alpha() == 0)
        return true;
    const QTransform toDevice = transform * m_toDevice;
    const QRegion region = deviceRegion(where, toDevice, rect.adjusted(-radius - 1, -radius - 1, radius + 1, radius + 1));
    if (region.isEmpty())
        return true;
    Columns columns;
    if (!mapColumns(toDevice, region.boundingRect(), columns))
        return false;
    // A pixel `d` points outside the rectangle lies in the rings at least `d` out: the rounded
    // rectangle k points out with corners of k is every point within k of the rectangle. What n
    // rings over each other give, for each n.
    const int levels = radius + 2;
    std::vector<QRgb> shade(static_cast<size_t>(levels));
    std::vector<uint> kept(static_cast<size_t>(levels));
    const double ringAlpha = ringColour.alphaF();
    for (int n = 0; n < levels; ++n) {
        // Each ring lets through 1 - ringAlpha of what is below, so n rings let through that to
        // the power n. With a ring alpha of 0.1, three rings give 1 - 0.729 = 0.271, an alpha byte
        // of 69 and a kept share of 186.
        const double alpha = 1.0 - std::pow(1.0 - ringAlpha, n);
        // The colour is premultiplied here so that the blend below is one multiplication and one
        // addition.
        shade[size_t(n)] = qRgba(int(std::lround(ringColour.red() * alpha)), int(std::lround(ringColour.green() * alpha)),
                                 int(std::lround(ringColour.blue() * alpha)), int(std::lround(255 * alpha)));
        kept[size_t(n)] = 255 - qAlpha(shade[size_t(n)]);
    }
    const QRect &area = columns.area;
    // Counted in pixels, since the row pointers below are QRgb pointers.
    const qsizetype stride = m_image->bytesPerLine() / qsizetype(sizeof(QRgb));
    auto *bits = reinterpret_cast<QRgb *>(m_image->bits());
    std::vector<double> outside(columns.x.size());
    for (size_t i = 0; i < outside.size(); ++i)
        outside[i] = std::max({rect.left() - columns.x[i], 0.0, columns.x[i] - rect.right()});
    // A region's rectangles do not overlap, so no pixel is darkened twice.
    for (const QRect &part : region) {
        for (int y = part.top(); y <= part.bottom(); ++y) {
            QRgb *line = bits + qsizetype(y) * stride;
            const int row = y - area.top();
            for (int x = part.left(); x <= part.right(); ++x) {
                const size_t i = size_t(x - area.left());
                const double dx = outside[i];
                if (dx > radius)
                    continue;
                const double v = columns.top[i] + row * columns.step[i];
                const double dy = std::max({rect.top() - v, 0.0, v - rect.bottom()});
                // Inside the rectangle all radius + 1 rings overlap; the distance reduces this
                // only outside it.
                int rings = radius + 1;
                if (dx > 0 || dy > 0) {
                    const double distance = dx == 0 ? dy : dy == 0 ? dx : std::sqrt(dx * dx + dy * dy);
                    if (distance > radius)
                        continue;
                    // With radius 4, a pixel 2.3 points out misses rings 0, 1 and 2 and lies in
                    // rings 3 and 4: 5 - 3 = 2. At exactly the radius one ring remains.
                    rings = radius + 1 - int(std::ceil(distance));
                    if (rings <= 0)
                        continue;
                }
                line[x] = (shade[size_t(rings)] + multiplied(line[x], kept[size_t(rings)])) | m_opaqueBits;
            }
        }
    }
    return true;
}

// Transposes the picture: a 300 by 200 picture becomes 200 by 300, and pixel (5, 7) moves to (7,
// 5). The result is null when the picture is null or memory runs out, and drawPicture then draws
// nothing.
QImage RasterTarget::columnsOf(const QImage &picture)
{
    QImage source = picture;
    // Blending expects premultiplied pixels. The conversion acts on the local copy, so the
    // caller's picture keeps its format.
    if (source.format() != QImage::Format_ARGB32_Premultiplied && source.format() != QImage::Format_RGB32)
        source.convertTo(QImage::Format_ARGB32_Premultiplied);
    QImage columns(source.height(), source.width(), source.format());
    if (columns.isNull())
        return columns;
    // In tiles of 16 by 16, so that reads and writes both stay on few cache lines.
    constexpr int kTile = 16;
    const auto *from = reinterpret_cast<const QRgb *>(source.constBits());
    const qsizetype fromStride = source.bytesPerLine() / qsizetype(sizeof(QRgb));
    auto *to = reinterpret_cast<QRgb *>(columns.bits());
    const qsizetype toStride = columns.bytesPerLine() / qsizetype(sizeof(QRgb));
    for (int top = 0; top < source.height(); top += kTile) {
        const int bottom = std::min(source.height(), top + kTile);
        for (int left = 0; left < source.width(); left += kTile) {
            const int right = std::min(source.width(), left + kTile);
            for (int y = top; y < bottom; ++y)
                for (int x = left; x < right; ++x)
                    to[qsizetype(x) * toStride + y] = from[qsizetype(y) * fromStride + x];
        }
    }
    return columns;
}

// `columns` must come from columnsOf, while `size` is the item's size in its own units, so the
// picture may hold more pixels than that. `opaquePicture` is taken at its word: pixels are then
// copied without blending.
bool RasterTarget::drawPicture(const QTransform &transform, const QSize &size, const QImage &columns, bool opaquePicture,
                               double corner, const QRegion &where)
{
    if (size.isEmpty() || columns.isNull())
        return true;
    if (columns.format() != QImage::Format_ARGB32_Premultiplied && columns.format() != QImage::Format_RGB32)
        return false;
    const QTransform toDevice = transform * m_toDevice;
    const QRegion region = deviceRegion(where, toDevice, QRectF(QPointF(), size));
    if (region.isEmpty())
        return true;
    Columns map;
    if (!mapColumns(toDevice, region.boundingRect(), map))
        return false;
    // Width and height are swapped because the picture is stored transposed.
    const int pictureWidth = columns.height();
    const int pictureHeight = columns.width();
    const double perPointX = double(pictureWidth) / size.width();
    const double perPointY = double(pictureHeight) / size.height();
    // Per device column: its picture column, the picture's row at the area's top and its step
    // per row (in 1/65536ths), and the area's rows inside the picture's rounded outline.
    struct Column
    {
        const QRgb *pixels = nullptr;
        qint64 at = 0;
        qint64 step = 0;
        int first = 0;
        int last = -1;
    };
    const QRect &area = map.area;
    const qint64 lastRow = pictureHeight - 1;
    std::vector<Column> shown(map.x.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        const double x = map.x[i];
        const double step = map.step[i];
        // A skipped column keeps its default first 0 and last -1, an empty range, so its null
        // pixel pointer is never read. Refusing steps of zero or less also protects the divisions
        // below.
        if (x < 0 || x >= size.width() || step <= 0)
            continue;
        double low = 0;
        double high = size.height();
        const double fromEdge = std::min(x, size.width() - x);
        // Near a side edge the rounded corner shortens the column at both ends. With a corner of
        // 10 and a column 4 from the edge, d is 6 and the cut is 10 - sqrt(100 - 36) = 2.
        if (corner > 0 && fromEdge < corner) {
            const double d = corner - fromEdge;
            const double cut = corner - std::sqrt(std::max(0.0, corner * corner - d * d));
            low += cut;
            high -= cut;
        }
        Column &column = shown[i];
        column.pixels = reinterpret_cast<const QRgb *>(columns.constScanLine(std::clamp(int(x * perPointX), 0, pictureWidth - 1)));
        // Fixed point with 16 fraction bits makes each row one integer addition and a shift; 64
        // bits leave room for tall pictures.
        column.at = qint64(map.top[i] * perPointY * 65536.0);
        column.step = qint64(step * perPointY * 65536.0);
        const double rows = area.height();
        // The first row whose sample is at or below `low`, and next the last one still above
        // `high`. With a top of -0.75, a step of 0.5 and a height of 10 without corners, these are
        // rows 2 (at 0.25) and 21 (at 9.75).
        column.first = int(std::clamp(std::ceil((low - map.top[i]) / step), 0.0, rows));
        column.last = int(std::clamp(std::ceil((high - map.top[i]) / step) - 1, -1.0, rows - 1));
        // Rounding never reads past the picture's rows.
        while (column.first <= column.last && ((column.at + column.first * column.step) >> 16) < 0)
            ++column.first;
        // This checks the same shifted value the drawing loops use as index, so a range that
        // passes cannot run beyond the picture's last row.
        while (column.last >= column.first && ((column.at + column.last * column.step) >> 16) > lastRow)
            --column.last;
    }
    // Column by column down each part of the region, a few rows at a time: each column reads
    // its picture column in order, and the rows written (a device row apart, which puts them in
    // few sets of the nearest cache) stay there until the next columns have written theirs.
    constexpr int kRows = 16;
    // An opaque picture takes the copying loop, which never reads the target.
    const bool opaque = columns.format() == QImage::Format_RGB32 || !columns.hasAlphaChannel() || opaquePicture;
    const qsizetype stride = m_image->bytesPerLine() / qsizetype(sizeof(QRgb));
    auto *bits = reinterpret_cast<QRgb *>(m_image->bits());
    for (const QRect &part : region) {
        for (int bandTop = part.top(); bandTop <= part.bottom(); bandTop += kRows) {
            const int bandBottom = std::min(part.bottom(), bandTop + kRows - 1);
            for (int x = part.left(); x <= part.right(); ++x) {
                const Column &column = shown[size_t(x - area.left())];
                // The column's range is cut to this band and this rectangle, all counted from the
                // area's top.
                const int first = std::max(column.first, bandTop - area.top());
                const int last = std::min(column.last, bandBottom - area.top());
                if (first > last)
                    continue;
                const QRgb *from = column.pixels;
                const qint64 step = column.step;
                // Computed from the column's start rather than carried over from the band above,
                // so bands and rectangles join without a shift in the picture.
                qint64 at = column.at + first * step;
                QRgb *to = bits + qsizetype(area.top() + first) * stride + x;
                QRgb *const end = to + qsizetype(last - first + 1) * stride;
                if (opaque) {
                    for (; to != end; at += step, to += stride)
                        *to = from[at >> 16] | 0xff000000u;
                    continue;
                }
                // Fully transparent pixels leave the target as it is and solid ones replace it, so
                // only partly transparent pixels cost a multiplication.
                for (; to != end; at += step, to += stride) {
                    const QRgb pixel = from[at >> 16];
                    const uint alpha = qAlpha(pixel);
                    if (alpha == 255)
                        *to = pixel;
                    else if (alpha != 0)
                        *to = (pixel + multiplied(*to, 255 - alpha)) | m_opaqueBits;
                }
            }
        }
    }
    return true;
}

} // namespace kit::detail
