#pragma once

#include <QColor>
#include <QImage>
#include <QRegion>
#include <QSize>
#include <QTransform>

#include <optional>

class QPainter;

namespace kit::detail {

// The pixels of the image a raster painter paints into, for drawing turned pictures and their
// soft shadows straight into them. The painter's own paths cost a division per pixel for a turned
// picture, and hand every blend of more than about a hundred rows to a thread pool and wait for
// it: on a busy machine the pool's threads start late and the frame waits with them.
class RasterTarget
{
public:
    // Nothing when the painter's pixels cannot be written here: another engine or pixel format,
    // a transform that turns or shears, an opacity or composition mode of its own, an image
    // whose pixels are shared with another.
    static std::optional<RasterTarget> of(QPainter &painter);

    // In both, `transform` maps the item's coordinates (points) to the painter's as they were when
    // the target was taken, and only the part inside `where` (the painter's coordinates then) and
    // the painter's clip is drawn. Transforms that keep the item's columns upright (a turn about
    // the vertical axis, a scale, a move) are drawn; for any other nothing is, and they return false.

    // What `rect` casts: `radius` + 1 rings, each `radius` points further out and of
    // `ringColour` (its alpha a ring's), so the edge fades over `radius` points.
    bool drawShadow(const QTransform &transform, const QRectF &rect, const QColor &ringColour, int radius,
                    const QRegion &where);
    // A picture stretched over `size` points, its corners rounded by `corner` points, each pixel
    // its nearest picture pixel. The picture is given as columnsOf() gives it; `opaque`: it has
    // no see-through pixel.
    bool drawPicture(const QTransform &transform, const QSize &size, const QImage &columns, bool opaque, double corner,
                     const QRegion &where);
    // A picture's columns as the rows of an image (ARGB32_Premultiplied, or RGB32 when it has
    // no alpha): down a turned picture its columns are read in order.
    static QImage columnsOf(const QImage &picture);

private:
    RasterTarget(QImage *image, const QTransform &toDevice, const QRegion &clip);
    // `where` in device pixels, inside the clip and `bounds` (item points mapped by `toDevice`).
    QRegion deviceRegion(const QRegion &where, const QTransform &toDevice, const QRectF &bounds) const;

    QImage *m_image;
    QTransform m_toDevice;
    QRegion m_clip;
    // Set in every pixel written to an image without alpha.
    quint32 m_opaqueBits;
};

} // namespace kit::detail
