#pragma once

#include "GaugeArc.h"

#include <QColor>
#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QTransform>

#include <vector>

class QPainter;

// A flat-ended arc's area during a stroke-end animation, composed on the device from one picture
// of the whole area (which the animation's last step shows as it is). The part shown is the whole area on the start's side of the
// line through the end's ray (for arcs of at most half a turn that is exactly the arc up to its
// end); a pixel that line crosses takes the whole area's pixel times the part of it before the
// line. Each row of the picture is kept as runs of one opaque colour, written as they are, and
// runs of other pixels, blended: a frame costs a few pixels' work along each row and a fill of
// the rest, where filling the part shown rasterizes all of its outline again.
//
// It paints straight into an image the painter draws on, within the painter's system clip, and
// only where a painter that maps onto whole device pixels at one scale (plus a fixed part of a
// pixel), without a clip, fade or other composition of its own, draws antialiased on 32-bit
// premultiplied or opaque pixels; elsewhere the caller fills the area itself.
class GaugeSweepPicture
{
public:
    // Paints `arc`'s area `width` wide in `color` up to `fraction` (above 0, at most 1) of its sweep.
    // `stamp` names the layer's state that the picture shows. False where it cannot.
    bool paint(QPainter &painter, const GaugeArc &arc, double width, double fraction, const QColor &color, quint64 stamp);
    // The part of a pixel (a unit square) before a straight edge whose normal towards the far
    // side is `normal` (a unit vector), the pixel's centre lying `distance` along it from the edge.
    static double partBefore(double distance, const QPointF &normal);

private:
    // Drops the picture.
    void clear();
    bool build(const GaugeArc &arc, double width, const QColor &color, const QTransform &device);

    // Columns [from, to) of a row of the picture that are not clear: all of the opaque colour, or
    // other pixels, kept from m_pixels[pixels] on.
    struct Run
    {
        int from;
        int to;
        bool solid;
        int pixels;
    };

    // The picture's size; only its runs are kept.
    QSize m_size;
    // The runs of row y are m_runs[m_rowStart[y]] up to m_runs[m_rowStart[y + 1]].
    std::vector<Run> m_runs;
    std::vector<int> m_rowStart;
    std::vector<QRgb> m_pixels;
    // Where the picture's first pixel lies on the device.
    QPoint m_origin;
    quint64 m_stamp = 0;
    QTransform m_device;
    // The arc's centre in the picture's pixels, and the colour of a pixel inside the area.
    QPointF m_center;
    QRgb m_solid = 0;
    QRgb m_color = 0;
};
