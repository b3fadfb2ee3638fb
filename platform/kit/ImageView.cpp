#include "platform/kit/ImageView.h"

#include "platform/kit/AnimationClock.h"
#include "platform/kit/Animation_p.h"
#include "platform/kit/KeptImages.h"
#include "platform/kit/View.h"

#include <QCache>
#include <QHash>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

// Fewer rows than a blend the raster engine divides among its threads (96 and more).
constexpr int kBandDeviceRows = 64;

// A picture drawn into a view of one size, where it lies in the view, with the view's corner
// radius, at one pixel ratio: what the view's paint leaves on a clear ground, device pixel for
// device pixel.
struct KeptKey
{
    qint64 image = 0;
    QSize size;
    QRectF target;
    double radius = 0;
    qreal ratio = 1;
    friend bool operator==(const KeptKey &, const KeptKey &) = default;
};

size_t qHash(const KeptKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.image, key.size.width(), key.size.height(), key.target.x(), key.target.y(),
                      key.target.width(), key.target.height(), key.radius, key.ratio);
}

// Scaling a picture, or cutting it to rounded corners, costs many times more than copying it,
// and the tiles and rows of a list scrolling by show the same few pictures at the same size
// again and again. At most sixteen megabytes, the picture drawn longest ago given up first.
// Views live on the main thread.
QCache<KeptKey, QImage> &keptPictures()
{
    static QCache<KeptKey, QImage> pictures(16 * 1024);
    return pictures;
}

// Whether the picture was drawn so before, noting it if not: a picture is kept the second time
// it is drawn at a size, so a view that changes size on every frame (an animation) keeps nothing.
bool drawnBefore(const KeptKey &key)
{
    static QSet<KeptKey> seen;
    if (seen.contains(key))
        return true;
    if (seen.size() >= 1024)
        seen.clear();
    seen.insert(key);
    return false;
}

// The rounded outline a view with a corner radius clips its picture to.
void clipToOutline(QPainter &painter, const QRect &rect, double radius)
{
    if (radius <= 0)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect), radius, radius);
    painter.setClipPath(outline);
}

} // namespace

ImageView::ImageView(const QImage &image, QWidget *parent) : QWidget(parent), m_image(image)
{
}

ImageView::~ImageView()
{
    stopAnimating();
}

void ImageView::setImage(const QImage &image)
{
    // The same picture (or none again) shows the same: a cell cleared for reuse sets none on
    // views that already have none.
    if ((image.isNull() && m_image.isNull()) || image.cacheKey() == m_image.cacheKey())
        return;
    m_image = image;
    updateGeometry();
    update();
}

void ImageView::setContentMode(ContentMode mode)
{
    m_mode = mode;
    update();
}

void ImageView::setTintColor(const QColor &color)
{
    m_tint = color;
    update();
}

void ImageView::setCornerRadius(double radius)
{
    m_cornerRadius = std::isfinite(radius) ? std::max(0.0, radius) : 0.0;
    update();
}

void ImageView::startAnimating()
{
    if (m_ticking || m_frames.empty())
        return;
    m_elapsed = 0;
    QPointer<ImageView> guard(this);
    m_ticking = AnimationClock::shared().addFrameCallback([guard](double seconds) {
        if (!guard)
            return;
        guard->m_elapsed += seconds;
        const double pass = guard->m_duration > 0 ? guard->m_duration : double(guard->m_frames.size()) / 30.0;
        if (guard->m_repeat > 0 && guard->m_elapsed >= pass * guard->m_repeat) {
            guard->stopAnimating();
            return;
        }
        if (const size_t frame = guard->frameIndex(); frame != guard->m_shownFrame) {
            guard->m_shownFrame = frame;
            guard->update();
        }
    });
    m_shownFrame = frameIndex();
    update();
}

void ImageView::stopAnimating()
{
    if (m_ticking)
        AnimationClock::shared().removeFrameCallback(m_ticking);
    m_ticking = 0;
    update();
}

size_t ImageView::frameIndex() const
{
    if (m_frames.empty())
        return 0;
    const double pass = m_duration > 0 ? m_duration : double(m_frames.size()) / 30.0;
    const double position = std::fmod(m_elapsed, pass) / pass;
    return std::min(m_frames.size() - 1, size_t(position * double(m_frames.size())));
}

QImage ImageView::displayedImage() const
{
    if (!m_ticking || m_frames.empty())
        return m_image;
    return m_frames[frameIndex()];
}

QRectF ImageView::imageRect() const
{
    const QImage image = displayedImage();
    if (image.isNull())
        return {};
    const QSizeF size = image.deviceIndependentSize();
    const QRectF bounds = rect();
    QSizeF drawn = size;
    switch (m_mode) {
    case ContentMode::ScaleToFill:
        return bounds;
    case ContentMode::ScaleAspectFit:
        drawn = size.scaled(bounds.size(), Qt::KeepAspectRatio);
        break;
    case ContentMode::ScaleAspectFill:
        drawn = size.scaled(bounds.size(), Qt::KeepAspectRatioByExpanding);
        break;
    default:
        break;
    }
    QRectF r(QPointF(), drawn);
    r.moveCenter(bounds.center());
    if (m_mode == ContentMode::Top)
        r.moveTop(0);
    else if (m_mode == ContentMode::Bottom)
        r.moveBottom(bounds.bottom());
    else if (m_mode == ContentMode::Left)
        r.moveLeft(0);
    else if (m_mode == ContentMode::Right)
        r.moveRight(bounds.right());
    return r;
}

QSize ImageView::sizeHint() const
{
    return m_image.isNull() ? QSize() : m_image.deviceIndependentSize().toSize();
}

void ImageView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    detail::transformedViewChanged(this);
}

void ImageView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    detail::transformedViewChanged(this);
}

void ImageView::paintEvent(QPaintEvent *)
{
    QImage image = displayedImage();
    if (image.isNull())
        return;
    if (m_tint.isValid()) {
        // Template rendering: keep the shape, take the colour.
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter tint(&image);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(image.rect(), m_tint);
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF target = imageRect();
    const Qt::ClipOperation clip = m_cornerRadius > 0 ? Qt::IntersectClip : Qt::ReplaceClip;
    // The density of what is painted into (a window's store, or an image a grab renders into).
    const QPaintDevice *device = painter.paintEngine() ? painter.paintEngine()->paintDevice() : painter.device();
    const qreal ratio = device ? device->devicePixelRatioF() : devicePixelRatioF();
    // A scaled picture is drawn in bands of fewer device rows than the raster engine hands to
    // its thread pool: it splits a blend of many rows across the pool and waits for the pool,
    // which at every paint makes the main thread wait for other threads (long on a busy
    // machine). The bands meet on whole device rows, so each pixel is computed as in one draw.
    const bool scaled = target.size() * ratio != QSizeF(image.size());
    const int bandRows = kBandDeviceRows / int(ratio);
    // A transform the view draws itself turns the picture about the view's centre, inside the
    // view's own clip.
    if (const QTransform turn = view::ownDrawnTransform(this); !turn.isIdentity()) {
        clipToOutline(painter, rect(), m_cornerRadius);
        painter.setClipRect(rect(), clip);
        const QPointF centre = QRectF(rect()).center();
        painter.setTransform(QTransform::fromTranslate(-centre.x(), -centre.y()) * turn * QTransform::fromTranslate(centre.x(), centre.y()));
        painter.drawImage(target, image);
        return;
    }
    // A picture scaled or cut as before, drawn from what that left on a clear ground: drawn in
    // whole device pixels on the raster engine, the ground is blended with exactly those pixels.
    const QTransform toDevice = painter.deviceTransform();
    const QSizeF devicePixels = QSizeF(size()) * ratio;
    if ((scaled || m_cornerRadius > 0) && !m_tint.isValid() && painter.paintEngine()
        && painter.paintEngine()->type() == QPaintEngine::Raster && toDevice.type() <= QTransform::TxScale
        && toDevice.m11() == ratio && toDevice.m22() == ratio && toDevice.dx() == std::floor(toDevice.dx())
        && toDevice.dy() == std::floor(toDevice.dy()) && devicePixels.width() == std::floor(devicePixels.width())
        && devicePixels.height() == std::floor(devicePixels.height())) {
        const KeptKey key{image.cacheKey(), size(), target, m_cornerRadius, ratio};
        QCache<KeptKey, QImage> &kept = keptPictures();
        if (kept.contains(key) || drawnBefore(key)) {
            QImage made;
            painter.drawImage(QPointF(0, 0), keptImage(kept, key, made, [&] {
                QImage drawn(devicePixels.toSize(), QImage::Format_ARGB32_Premultiplied);
                drawn.setDevicePixelRatio(ratio);
                drawn.fill(Qt::transparent);
                {
                    QPainter drawing(&drawn);
                    drawing.setRenderHint(QPainter::SmoothPixmapTransform);
                    clipToOutline(drawing, rect(), m_cornerRadius);
                    drawing.setClipRect(rect(), clip);
                    drawing.drawImage(target, image);
                }
                return drawn;
            }));
            return;
        }
    }
    // The rounded outline is the clip; the bands below only narrow it.
    clipToOutline(painter, rect(), m_cornerRadius);
    if (!scaled || ratio != int(ratio) || bandRows < 1 || height() <= bandRows) {
        painter.setClipRect(rect(), clip);
        painter.drawImage(target, image);
        return;
    }
    for (int top = 0; top < height(); top += bandRows) {
        if (m_cornerRadius > 0) {
            // Each band narrows the rounded outline afresh, not the band before it.
            painter.save();
            painter.setClipRect(QRect(0, top, width(), std::min(bandRows, height() - top)), clip);
            painter.drawImage(target, image);
            painter.restore();
            continue;
        }
        painter.setClipRect(QRect(0, top, width(), std::min(bandRows, height() - top)));
        painter.drawImage(target, image);
    }
}

} // namespace kit
