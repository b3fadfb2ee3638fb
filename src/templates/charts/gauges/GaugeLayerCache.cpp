#include "GaugeLayerCache.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPalette>
#include <QTransform>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// Pictures are cut into rows of this many pixels, and a row into pieces where this many clear
// columns or more lie between what is drawn, so that copying a picture skips most of what is
// clear (a gauge's pictures are mostly clear round their arcs and captions).
constexpr int kRowHeight = 64;
constexpr int kClearGap = 48;
// Runs of one opaque colour this many columns wide or more, over this many rows, are kept as a
// colour rather than pixels.
constexpr int kSolidColumns = 32;
constexpr int kSolidRows = 16;
// Larger views paint directly rather than keep pictures of this many pixels or more.
constexpr qint64 kMostPixels = qint64(4096) * 4096;

// The part of a pixel an offset leaves over, with what rounding leaves near a whole pixel taken
// as none.
double phaseOf(double offset, double &whole)
{
    whole = std::floor(offset);
    double phase = offset - whole;
    if (phase > 1 - 1e-6) {
        whole += 1;
        phase = 0;
    }
    if (phase < 1e-6)
        phase = 0;
    return phase;
}

} // namespace

QImage GaugeLayerCache::solidPixels(const Piece &piece)
{
    QImage pixels(piece.size, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(piece.solid);
    return pixels;
}

void GaugeLayerCache::paintView(QWidget &view, const QRegion &region, std::initializer_list<const GaugeLayerGroup *> containers,
                                bool parentBackground)
{
    // The parent's background, laid as the parent lays it; a view made a window of its own shows
    // its own palette's, as a window that fills its background would.
    const QWidget *parent = !parentBackground ? nullptr : view.parentWidget() ? view.parentWidget() : &view;
    const QBrush backdrop = parent ? parent->palette().brush(parent->backgroundRole()) : QBrush();
    const QPoint origin = parent && parent != &view ? -view.pos() : QPoint();
    if (view.contentsRect().width() <= 0 || view.contentsRect().height() <= 0) {
        if (parent) {
            QPainter painter(&view);
            painter.setBrushOrigin(origin);
            fillWhole(painter, region, backdrop);
        }
        return;
    }
    QPainter painter(&view);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrushOrigin(origin);
    paint(painter, view.size(), containers, &region, parent ? &backdrop : nullptr);
}

void GaugeLayerCache::clear()
{
    m_pictures.clear();
    m_spares.clear();
}

void GaugeLayerCache::paint(QPainter &painter, const QSize &viewSize, std::initializer_list<const GaugeLayerGroup *> containers,
                            const QRegion *visible, const QBrush *backdrop)
{
    m_shown = 0;
    m_drawn = 0;
    std::vector<const GaugeLayer *> layers;
    for (const GaugeLayerGroup *group : containers)
        for (const auto &layer : group->sublayers())
            layers.push_back(layer.get());

    // Pictures are copied pixel for pixel: only a painter that maps the view onto whole device
    // pixels at one scale (plus a fixed part of a pixel) can show them as the layers would paint.
    const QTransform device = painter.deviceTransform();
    const double scale = device.m11();
    const bool square = device.type() <= QTransform::TxScale && std::isfinite(scale) && scale > 0
                        && qFuzzyCompare(device.m11(), device.m22()) && std::isfinite(device.dx()) && std::isfinite(device.dy());
    const bool plain = square && painter.opacity() == 1 && painter.compositionMode() == QPainter::CompositionMode_SourceOver
                       && painter.device() != nullptr;
    const qint64 pixels = plain ? qint64(std::ceil(viewSize.width() * scale + 1)) * qint64(std::ceil(viewSize.height() * scale + 1)) : 0;
    const bool direct = !plain || viewSize.isEmpty() || pixels > kMostPixels;
    if (backdrop && (direct || backdrop->style() != Qt::SolidPattern || !backdrop->isOpaque())) {
        fillWhole(painter, visible ? *visible & QRect(QPoint(0, 0), viewSize) : QRegion(QRect(QPoint(0, 0), viewSize)), *backdrop);
        backdrop = nullptr;
    }
    if (direct) {
        for (const GaugeLayer *layer : layers)
            layer->paint(painter);
        return;
    }

    double wholeX = 0;
    double wholeY = 0;
    const QPointF phase(phaseOf(device.dx(), wholeX), phaseOf(device.dy(), wholeY));
    const int dpiX = painter.device()->logicalDpiX();
    const int dpiY = painter.device()->logicalDpiY();
    if (viewSize != m_viewSize || !qFuzzyCompare(scale, m_scale) || std::abs(phase.x() - m_phase.x()) > 1e-6
        || std::abs(phase.y() - m_phase.y()) > 1e-6 || painter.renderHints() != m_hints || dpiX != m_dpiX || dpiY != m_dpiY) {
        clear();
        m_viewSize = viewSize;
        m_scale = scale;
        m_phase = phase;
        m_hints = painter.renderHints();
        m_dpiX = dpiX;
        m_dpiY = dpiY;
    }
    m_origin = QPoint(int(wholeX), int(wholeY));
    // What each layer paints from: itself (an index of -1) or its picture in `kept`.
    std::vector<std::pair<const GaugeLayer *, int>> steps;
    std::vector<Picture> kept;
    size_t i = 0;
    while (i < layers.size()) {
        if (layers[i]->isAnimating()) {
            steps.emplace_back(layers[i], -1);
            ++i;
            continue;
        }
        // One picture per layer: copying a layer's own picture over what lies below blends each
        // pixel exactly as painting the layer there would, where a picture of several layers
        // that overlap would round their edges differently.
        const size_t end = i + 1;
        const std::vector<const GaugeLayer *> run(layers.begin() + i, layers.begin() + end);
        auto matches = [&run](const Picture &picture) {
            if (picture.layers.size() != run.size())
                return false;
            for (size_t k = 0; k < run.size(); ++k)
                if (picture.layers[k].first != run[k] || picture.layers[k].second != run[k]->stamp())
                    return false;
            return true;
        };
        if (auto found = std::find_if(m_pictures.begin(), m_pictures.end(), matches); found != m_pictures.end()) {
            kept.push_back(std::move(*found));
            m_pictures.erase(found);
        } else if (auto spare = std::find_if(m_spares.begin(), m_spares.end(), matches); spare != m_spares.end()) {
            kept.push_back(std::move(*spare));
            m_spares.erase(spare);
        } else {
            kept.push_back(draw(run, painter));
            ++m_drawn;
        }
        steps.emplace_back(layers[i], int(kept.size()) - 1);
        ++m_shown;
        i = end;
    }
    // The pictures this paint did not use are kept aside while their layers still show as they
    // did, so that a run split by an animation and joined again when it ends (or the other way
    // round) is copied again rather than drawn again; the pictures of two such sets at most.
    if (!m_pictures.empty())
        m_spares = std::move(m_pictures);
    auto current = [&layers](const Picture &picture) {
        return std::all_of(picture.layers.begin(), picture.layers.end(), [&layers](const auto &shown) {
            return std::find(layers.begin(), layers.end(), shown.first) != layers.end() && shown.first->stamp() == shown.second;
        });
    };
    m_spares.erase(std::remove_if(m_spares.begin(), m_spares.end(), [&current](const Picture &p) { return !current(p); }), m_spares.end());
    m_pictures = std::move(kept);

    // Bottom to top over what `shown` holds; `pixels` is its bounds in device pixels, a pixel
    // wider all round for rounding.
    auto paintSteps = [&](const QRegion *shown, const QRect *pixels) {
        for (const auto &[layer, picture] : steps) {
            if (picture < 0)
                layer->paint(painter, shown);
            else
                show(painter, m_pictures[size_t(picture)], pixels);
        }
    };
    if (!visible) {
        if (backdrop)
            fillBackdrop(painter, backdrop->color(), device.mapRect(QRectF(QPointF(0, 0), QSizeF(viewSize))).toAlignedRect());
        paintSteps(nullptr, nullptr);
        return;
    }
    const QRect shownPixels = device.mapRect(QRectF(visible->boundingRect())).toAlignedRect().adjusted(-1, -1, 1, 1);
    if (backdrop)
        fillBackdrop(painter, backdrop->color(), shownPixels);
    paintSteps(visible, &shownPixels);
}

void GaugeLayerCache::fillWhole(QPainter &painter, const QRegion &region, const QBrush &brush)
{
    // In the view's coordinates, with edges as sharp as a parent's fill.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const QRect &r : region)
        painter.fillRect(r, brush);
    painter.restore();
}

void GaugeLayerCache::fillBackdrop(QPainter &painter, const QColor &color, const QRect &area) const
{
    // A solid piece is opaque and written as it is, whatever lies below it.
    QRegion left(area);
    for (const Picture &picture : m_pictures)
        for (const Piece &piece : picture.pieces)
            if (piece.image.isNull())
                if (const QRect r(m_origin + piece.at, piece.size); r.intersects(area))
                    left -= r;
    painter.save();
    // In whole device pixels, as the pictures are copied; the painter's clip keeps the fill to
    // what the repaint shows.
    painter.setWorldTransform(painter.deviceTransform().inverted() * painter.worldTransform());
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const QRect &r : left)
        painter.fillRect(r, color);
    painter.restore();
}

GaugeLayerCache::Picture GaugeLayerCache::draw(const std::vector<const GaugeLayer *> &run, const QPainter &painter) const
{
    Picture picture;
    for (const GaugeLayer *layer : run)
        picture.layers.emplace_back(layer, layer->stamp());
    const QSize pixels(int(std::ceil(m_viewSize.width() * m_scale + m_phase.x())), int(std::ceil(m_viewSize.height() * m_scale + m_phase.y())));
    QImage canvas(pixels, QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull())
        return picture;
    canvas.fill(Qt::transparent);
    // Text is measured at the painter's resolution, as it would be in the view.
    canvas.setDotsPerMeterX(int(std::lround(m_dpiX / 0.0254)));
    canvas.setDotsPerMeterY(int(std::lround(m_dpiY / 0.0254)));
    canvas.setDevicePixelRatio(m_scale);
    {
        QPainter into(&canvas);
        into.setRenderHints(painter.renderHints());
        into.setWorldTransform(QTransform::fromTranslate(m_phase.x() / m_scale, m_phase.y() / m_scale));
        for (const GaugeLayer *layer : run)
            layer->paint(into);
    }
    canvas.setDevicePixelRatio(1);
    picture.pieces = cutIntoPieces(canvas);
    return picture;
}

std::vector<GaugeLayerCache::Piece> GaugeLayerCache::cutIntoPieces(const QImage &image)
{
    std::vector<Piece> pieces;
    const int width = image.width();
    std::vector<char> drawn(size_t(std::max(width, 0)));
    for (int top = 0; top < image.height(); top += kRowHeight) {
        const int bottom = std::min(top + kRowHeight, image.height());
        std::fill(drawn.begin(), drawn.end(), 0);
        // Premultiplied: a clear pixel is all zero.
        for (int y = top; y < bottom; ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < width; ++x)
                drawn[size_t(x)] |= char(line[x] != 0);
        }
        int x = 0;
        while (x < width) {
            if (!drawn[size_t(x)]) {
                ++x;
                continue;
            }
            // A piece runs on until kClearGap clear columns follow.
            const int left = x;
            int right = x;
            int clear = 0;
            for (++x; x < width && clear < kClearGap; ++x) {
                if (drawn[size_t(x)]) {
                    right = x;
                    clear = 0;
                } else {
                    ++clear;
                }
            }
            int first = bottom;
            int last = top - 1;
            for (int y = top; y < bottom; ++y) {
                const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
                const bool any = std::any_of(line + left, line + right + 1, [](QRgb p) { return p != 0; });
                if (any) {
                    first = std::min(first, y);
                    last = y;
                }
            }
            addPiece(pieces, image, QRect(left, first, right - left + 1, last - first + 1));
            x = right + 1;
        }
    }
    return pieces;
}

void GaugeLayerCache::addPiece(std::vector<Piece> &pieces, const QImage &image, const QRect &area)
{
    // Columns of one opaque colour over kSolidRows rows; a run of kSolidColumns or more of them
    // in one colour becomes a solid piece, and what lies between such runs an image piece.
    auto add = [&pieces, &image](const QRect &r) {
        if (!r.isEmpty())
            pieces.push_back(Piece{r.topLeft(), image.copy(r), r.size(), 0});
    };
    if (area.width() < kSolidColumns) {
        add(area);
        return;
    }
    std::vector<QRgb> column(size_t(area.width()));
    // The area's pieces; one piece of it all when it has no solid run.
    std::vector<Piece> cut;
    bool solid = false;
    auto addCut = [&cut](const QRect &r) {
        if (!r.isEmpty())
            cut.push_back(Piece{r.topLeft(), QImage(), r.size(), 0});
    };
    for (int top = area.top(); top <= area.bottom(); top += kSolidRows) {
        const int bottom = std::min(top + kSolidRows - 1, area.bottom());
        // The colour of each column where all its pixels share one opaque colour, else 0.
        const auto *first = reinterpret_cast<const QRgb *>(image.constScanLine(top));
        for (int x = 0; x < area.width(); ++x) {
            const QRgb p = first[area.left() + x];
            column[size_t(x)] = qAlpha(p) == 255 ? p : 0;
        }
        for (int y = top + 1; y <= bottom; ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < area.width(); ++x)
                if (column[size_t(x)] != line[area.left() + x])
                    column[size_t(x)] = 0;
        }
        int from = 0; // where the image part before the next run begins
        int x = 0;
        while (x < area.width()) {
            const QRgb colour = column[size_t(x)];
            int end = x + 1;
            while (end < area.width() && colour != 0 && column[size_t(end)] == colour)
                ++end;
            if (colour == 0 || end - x < kSolidColumns) {
                x = end;
                continue;
            }
            addCut(QRect(area.left() + from, top, x - from, bottom - top + 1));
            cut.push_back(Piece{QPoint(area.left() + x, top), QImage(), QSize(end - x, bottom - top + 1), colour});
            solid = true;
            from = end;
            x = end;
        }
        addCut(QRect(area.left() + from, top, area.width() - from, bottom - top + 1));
    }
    if (!solid) {
        add(area);
        return;
    }
    for (Piece &piece : cut) {
        if (piece.solid == 0)
            add(QRect(piece.at, piece.size));
        else
            pieces.push_back(std::move(piece));
    }
}

void GaugeLayerCache::show(QPainter &painter, const Picture &picture, const QRect *visible) const
{
    if (picture.pieces.empty())
        return;
    painter.save();
    // In whole device pixels from the picture's origin: what undoes the painter's own mapping to
    // the device, then a move to where the view's first pixel lands.
    const QTransform toDevice = painter.deviceTransform().inverted();
    painter.setWorldTransform(QTransform::fromTranslate(m_origin.x(), m_origin.y()) * toDevice * painter.worldTransform());
    // An opaque pixel copied over another is the pixel itself: a device of 32-bit premultiplied
    // or opaque pixels, which stores it as it is, is filled with it instead. The device painted
    // on: a widget's painter paints on its window's backing store.
    const QPaintDevice *device = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    const QImage::Format format = device && device->devType() == QInternal::Image ? static_cast<const QImage *>(device)->format()
                                                                                  : QImage::Format_Invalid;
    const bool fills = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied;
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const Piece &piece : picture.pieces) {
        if (visible && !visible->intersects(QRect(m_origin + piece.at, piece.size)))
            continue;
        if (piece.image.isNull() && fills)
            painter.fillRect(QRect(piece.at, piece.size), QColor::fromRgba(piece.solid));
        else if (piece.image.isNull())
            painter.drawImage(piece.at, solidPixels(piece));
        else
            painter.drawImage(piece.at, piece.image);
    }
    painter.restore();
}
