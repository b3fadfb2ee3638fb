#pragma once

#include "GaugeLayer.h"

#include <QBrush>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QPointF>
#include <QRegion>
#include <QSize>

#include <initializer_list>
#include <utility>
#include <vector>

class QWidget;

// Paints a gauge view's containers bottom to top, keeping what stands still as pictures: each run
// of layers that no animation moves is drawn once into an image at the painter's pixel scale and
// offset, and copied from then on. Layers that an animation moves paint directly between the
// pictures, so the order of what overlaps stays as it was. A picture is drawn again when a layer
// of it changes (its stamp), when the run changes (a layer added or removed, an animation begun or
// ended), or when the view's size, the pixel scale or the offset within a pixel does. A painter
// that turns, shears, scales unevenly, fades or composes other than source-over paints every
// layer directly.
//
// With `visible` (the part of the view a repaint shows, in its coordinates, where the painter is
// clipped to it) the layers that paint directly leave out what lies away from it, and only the
// parts of the pictures that reach it are copied.
//
// With `backdrop` (what the view stands on, as its parent fills it) the part of the view a repaint
// shows is filled with it first, except beneath the pictures' pieces of one opaque colour, which
// hide whatever lies below them: a view that paints its own backdrop is opaque to its window, and
// a dial's inside is written once where the window would fill it first. A brush other than one
// opaque colour is laid as the painter's brush origin says, and fills all of what shows.
class GaugeLayerCache
{
public:
    void paint(QPainter &painter, const QSize &viewSize, std::initializer_list<const GaugeLayerGroup *> containers,
               const QRegion *visible = nullptr, const QBrush *backdrop = nullptr);
    // A gauge view's paint event: its containers over what `region` shows, first filled with the
    // parent's background where `parentBackground` says the view paints it itself (an opaque view:
    // the window fills nothing beneath it), also where the view has no room to lay out in.
    void paintView(QWidget &view, const QRegion &region, std::initializer_list<const GaugeLayerGroup *> containers,
                   bool parentBackground);
    // Drops every picture.
    void clear();

    // How many pictures the last paint copied from, and how many of them it had to draw first.
    int picturesShown() const { return m_shown; }
    int picturesDrawn() const { return m_drawn; }

private:
    // One piece of a picture: the part of a few rows of tiles that is not clear, or a rectangle
    // of one opaque colour (no image), which a device of 32-bit premultiplied or opaque pixels
    // fills rather than blends: a dial's or a band's inside costs a fill, not a copy of pixels.
    struct Piece
    {
        QPoint at; // in device pixels from the picture's origin
        QImage image;
        QSize size;
        QRgb solid = 0;
    };
    struct Picture
    {
        std::vector<std::pair<const GaugeLayer *, quint64>> layers;
        std::vector<Piece> pieces;
    };

    Picture draw(const std::vector<const GaugeLayer *> &run, const QPainter &painter) const;
    static std::vector<Piece> cutIntoPieces(const QImage &image);
    // Adds the piece of `image` in `area`, its runs of one opaque colour as solid pieces.
    static void addPiece(std::vector<Piece> &pieces, const QImage &image, const QRect &area);
    // The pixels of a solid piece, for a device that is not filled with its colour.
    static QImage solidPixels(const Piece &piece);
    // Copies the pieces of the picture that reach `visible` (in device pixels), or all of them.
    void show(QPainter &painter, const Picture &picture, const QRect *visible) const;
    // Fills `region` (in the painter's coordinates) with `brush`, all of it.
    static void fillWhole(QPainter &painter, const QRegion &region, const QBrush &brush);
    // Fills `area` (in device pixels) with `color`, but not beneath the solid pieces of the
    // pictures.
    void fillBackdrop(QPainter &painter, const QColor &color, const QRect &area) const;

    // The pictures the last paint copied from, and those of the runs before an animation began
    // or ended.
    std::vector<Picture> m_pictures;
    std::vector<Picture> m_spares;
    QSize m_viewSize;
    double m_scale = 0;
    QPointF m_phase;
    QPainter::RenderHints m_hints;
    int m_dpiX = 0;
    int m_dpiY = 0;
    // Where the picture's origin lands, in whole device pixels.
    QPoint m_origin;
    int m_shown = 0;
    int m_drawn = 0;
};
