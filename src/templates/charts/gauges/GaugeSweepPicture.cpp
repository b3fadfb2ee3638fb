#include "GaugeSweepPicture.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Pictures of this many pixels or more are not kept: the area is filled instead.
constexpr qint64 kMostSweepPixels = qint64(2048) * 2048;

// A premultiplied pixel times alpha / 255.
inline QRgb timesAlpha(QRgb pixel, uint alpha)
{
    uint t = (pixel & 0xff00ff) * alpha;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    uint u = ((pixel >> 8) & 0xff00ff) * alpha;
    u = u + ((u >> 8) & 0xff00ff) + 0x800080;
    u &= 0xff00ff00;
    return u | t;
}

// A premultiplied pixel over another; `opaque` keeps the result's alpha whole, as pixels of an
// image without alpha must be.
inline QRgb over(QRgb source, QRgb destination, QRgb opaque)
{
    const uint alpha = qAlpha(source);
    if (alpha == 255)
        return source | opaque;
    if (alpha == 0)
        return destination;
    return (source + timesAlpha(destination, 255 - alpha)) | opaque;
}

// The part of a pixel (a unit square) before a straight edge, its centre `distance` from the
// edge along the edge's normal towards the far side, whose larger and smaller parts are a and b.
// Across the edge the square reaches (a + b) / 2 each way from its centre; within (a - b) / 2 of
// the centre the edge cuts two opposite sides and the part is linear in the distance, beyond it
// the edge cuts a corner off.
inline double partOfPixelBefore(double distance, double a, double b)
{
    const double reach = (a + b) / 2;
    if (distance <= -reach)
        return 1;
    if (distance >= reach)
        return 0;
    const double linear = (a - b) / 2;
    if (distance >= linear) {
        const double w = reach - distance;
        return w * w / (2 * a * b);
    }
    if (distance <= -linear) {
        const double w = reach + distance;
        return 1 - w * w / (2 * a * b);
    }
    return 0.5 - distance / a;
}

// The whole number at or below `value`, kept within [low, high].
inline int floorWithin(double value, int low, int high)
{
    if (!(value > low))
        return low;
    if (!(value < high))
        return high;
    // Within (low, high): the truncation is the floor, or one above it below 0.
    const int whole = int(value);
    return whole > value ? whole - 1 : whole;
}

} // namespace

double GaugeSweepPicture::partBefore(double distance, const QPointF &normal)
{
    const double a = std::max(std::abs(normal.x()), std::abs(normal.y()));
    const double b = std::min(std::abs(normal.x()), std::abs(normal.y()));
    return partOfPixelBefore(distance, a, b);
}

void GaugeSweepPicture::clear()
{
    m_size = QSize();
    m_runs.clear();
    m_rowStart.clear();
    m_pixels.clear();
    m_stamp = 0;
}

bool GaugeSweepPicture::build(const GaugeArc &arc, double width, const QColor &color, const QTransform &device)
{
    clear();
    const QPainterPath whole = arc.strokedArea(width, 1);
    if (whole.isEmpty())
        return false;
    // A pixel more all round for what rounding leaves over.
    const QRect pixels = device.mapRect(whole.boundingRect()).toAlignedRect().adjusted(-1, -1, 1, 1);
    if (pixels.isEmpty() || qint64(pixels.width()) * qint64(pixels.height()) > kMostSweepPixels)
        return false;
    QImage picture(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return false;
    picture.fill(Qt::transparent);
    {
        // Whole device pixels away from where the area lands on the device: the same cover for
        // every pixel.
        QPainter into(&picture);
        into.setRenderHint(QPainter::Antialiasing);
        into.setTransform(device * QTransform::fromTranslate(-pixels.x(), -pixels.y()));
        into.fillPath(whole, color);
    }
    m_solid = qPremultiply(color.rgba());
    const bool opaque = qAlpha(m_solid) == 255;
    const int columns = picture.width();
    m_rowStart.assign(size_t(picture.height()) + 1, 0);
    for (int y = 0; y < picture.height(); ++y) {
        m_rowStart[size_t(y)] = int(m_runs.size());
        const auto *line = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        int x = 0;
        while (x < columns) {
            while (x < columns && line[x] == 0)
                ++x;
            if (x == columns)
                break;
            const bool solid = opaque && line[x] == m_solid;
            const int from = x;
            if (solid) {
                while (x < columns && line[x] == m_solid)
                    ++x;
            } else {
                while (x < columns && line[x] != 0 && !(opaque && line[x] == m_solid))
                    ++x;
            }
            m_runs.push_back(Run{from, x, solid, solid ? 0 : int(m_pixels.size())});
            if (!solid)
                m_pixels.insert(m_pixels.end(), line + from, line + x);
        }
    }
    m_rowStart.back() = int(m_runs.size());
    m_size = picture.size();
    m_origin = pixels.topLeft();
    m_device = device;
    m_center = device.map(arc.center) - QPointF(m_origin);
    return true;
}

bool GaugeSweepPicture::paint(QPainter &painter, const GaugeArc &arc, double width, double fraction, const QColor &color,
                              quint64 stamp)
{
    const QTransform device = painter.deviceTransform();
    const double scale = device.m11();
    const bool plain = device.type() <= QTransform::TxScale && std::isfinite(scale) && scale > 0 && device.m22() == scale
                       && std::isfinite(device.dx()) && std::isfinite(device.dy()) && painter.opacity() == 1
                       && painter.compositionMode() == QPainter::CompositionMode_SourceOver
                       && painter.testRenderHint(QPainter::Antialiasing) && !painter.hasClipping();
    const double sweep = arc.sweep();
    if (!plain || !(sweep <= std::numbers::pi) || !(fraction > 0) || !(fraction <= 1))
        return false;
    // The device painted on: a widget's painter paints on its window's backing store.
    QPaintEngine *engine = painter.paintEngine();
    QPaintDevice *target = engine ? engine->paintDevice() : nullptr;
    if (!target || target->devType() != QInternal::Image)
        return false;
    auto *image = static_cast<QImage *>(target);
    const QImage::Format format = image->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied)
        return false;
    // A device that is only whole pixels away from the one the picture was made for (a window's
    // backing store and an image the view renders into) shows the same picture, moved.
    const double moveX = device.dx() - m_device.dx();
    const double moveY = device.dy() - m_device.dy();
    const bool moved = !m_size.isEmpty() && device.m11() == m_device.m11() && device.m22() == m_device.m22()
                       && moveX == std::round(moveX) && moveY == std::round(moveY) && std::abs(moveX) < 1e6 && std::abs(moveY) < 1e6;
    if (m_size.isEmpty() || stamp != m_stamp || !moved || color.rgba() != m_color) {
        if (!build(arc, width, color, device))
            return false;
        m_stamp = stamp;
        m_color = color.rgba();
    } else if (moveX != 0 || moveY != 0) {
        m_origin += QPoint(int(moveX), int(moveY));
        m_device = device;
    }

    // The end's ray in the picture's pixels: `after` is its line's normal towards the part of the
    // area not shown yet (clockwise on screen). A pixel lies wholly before the line where its
    // centre is `reach` or more before it.
    const double end = arc.startAngle + sweep * fraction;
    const bool whole = fraction >= 1;
    const QPointF after(-std::sin(end), std::cos(end));
    const double reach = (std::abs(after.x()) + std::abs(after.y())) / 2;
    const double larger = std::max(std::abs(after.x()), std::abs(after.y()));
    const double smaller = std::min(std::abs(after.x()), std::abs(after.y()));
    // Along a row the distance across the line grows by after.x() a column: the columns within
    // `reach` of the line take a multiplication a row to find rather than a division.
    const bool acrossRows = std::abs(after.x()) > 1e-12;
    const double perColumn = acrossRows ? 1 / after.x() : 0;

    // Where the painter may paint: its system clip (in device pixels), else the whole device.
    const QRect deviceRect = image->rect();
    const QRect pictureRect(m_origin, m_size);
    QRegion allowed = engine->systemClip();
    if (allowed.isEmpty())
        allowed = QRegion(deviceRect);
    // Written where the raster engine writes: its buffer is the image's, which the painter holds
    // open, so the image is not detached.
    auto *bits = const_cast<uchar *>(image->constBits());
    const qsizetype bytesPerLine = image->bytesPerLine();
    const QRgb opaque = format == QImage::Format_RGB32 ? 0xff000000 : 0;
    for (const QRect &shown : allowed) {
        const QRect area = shown & deviceRect & pictureRect;
        if (area.isEmpty())
            continue;
        const int left = area.left() - m_origin.x();
        const int right = area.right() + 1 - m_origin.x();
        for (int y = area.top() - m_origin.y(); y <= area.bottom() - m_origin.y(); ++y) {
            const int first = m_rowStart[size_t(y)];
            const int last = m_rowStart[size_t(y) + 1];
            if (first == last)
                continue;
            // The device's row, from the area's first column.
            QRgb *into = reinterpret_cast<QRgb *>(bits + (y + m_origin.y()) * bytesPerLine) + m_origin.x() + left;
            // The distance of the row's pixel centres across the line: across0 + x * after.x().
            const double across0 = (0.5 - m_center.x()) * after.x() + (y + 0.5 - m_center.y()) * after.y();
            // The columns wholly before the line, and those the line may cross; the rest lie
            // after it.
            int beforeFrom = left;
            int beforeTo = right;
            int crossFrom = right;
            int crossTo = right;
            if (whole) {
                // The last step of an animation shows the whole area: nothing is cut.
            } else if (acrossRows) {
                // A column the rounding here moves across the bounds lies within a rounding of
                // `reach` from the line, where its part before the line rounds to all or none of
                // it: it is painted as it would be either side.
                const double a = (-reach - across0) * perColumn;
                const double b = (reach - across0) * perColumn;
                const int low = floorWithin(std::min(a, b), left, right);
                const int high = floorWithin(std::max(a, b), low - 2, right - 2) + 2;
                crossFrom = low;
                crossTo = high;
                if (after.x() > 0) {
                    beforeTo = low;
                } else {
                    beforeFrom = high;
                }
            } else if (across0 > -reach) {
                // The line runs along the row: the row lies wholly before it or is crossed whole.
                beforeTo = left;
                crossFrom = left;
                crossTo = across0 < reach ? right : left;
            }
            // A row wholly after the line shows none of the area.
            if (beforeFrom >= beforeTo && crossFrom >= crossTo)
                continue;
            for (int r = first; r < last; ++r) {
                const Run &run = m_runs[size_t(r)];
                // The run's pixels, from its first column.
                const QRgb *from = run.solid ? nullptr : m_pixels.data() + run.pixels;
                const int runFrom = std::max(run.from, beforeFrom);
                const int runTo = std::min(run.to, beforeTo);
                if (runFrom < runTo) {
                    if (run.solid) {
                        std::fill(into + (runFrom - left), into + (runTo - left), m_solid);
                    } else {
                        for (int x = runFrom; x < runTo; ++x)
                            into[x - left] = over(from[x - run.from], into[x - left], opaque);
                    }
                }
                const int cutFrom = std::max(run.from, crossFrom);
                const int cutTo = std::min(run.to, crossTo);
                for (int x = cutFrom; x < cutTo; ++x) {
                    const double distance = across0 + x * after.x();
                    if (distance >= reach)
                        continue;
                    const QRgb pixel = run.solid ? m_solid : from[x - run.from];
                    QRgb &at = into[x - left];
                    if (distance <= -reach) {
                        at = over(pixel, at, opaque);
                        continue;
                    }
                    const uint part = uint(partOfPixelBefore(distance, larger, smaller) * 255 + 0.5);
                    if (part > 0)
                        at = over(part >= 255 ? pixel : timesAlpha(pixel, part), at, opaque);
                }
            }
        }
    }
    return true;
}
