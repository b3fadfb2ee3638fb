/*
 * Simulates a layer animation with plain painting. animateScroll() records a pan in local time,
 * the clock callback advances the media time and asks for a repaint, and paintEvent() works out
 * the layer's current rectangle from that time and draws the image there. Pausing and resuming
 * only change the timing fields, so the recorded pan itself stays untouched. Scaled and tiled
 * pixmaps are cached between frames, keyed by the image.
 */
#include "ui/InfiniteImageView.h"

#include "platform/kit/AnimationClock.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>

#include <cmath>
#include <limits>

InfiniteImageView::InfiniteImageView(QWidget *parent) : kit::ImageView({}, parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

InfiniteImageView::~InfiniteImageView()
{
    // Takes the callback off the shared clock, which outlives this view's interest in it; 0 means
    // none is registered.
    if (m_frameCallback != 0)
        kit::AnimationClock::shared().removeFrameCallback(m_frameCallback);
}

void InfiniteImageView::awakeFromNib()
{
    setContentMode(ContentMode::ScaleAspectFill);
}

void InfiniteImageView::animateScroll(double duration)
{
    if (duration == 0)
        return;
    // Kept before the image check, so the duration is remembered even when there is nothing to pan
    // yet.
    m_scrollAnimationDuration = duration;
    if (image().isNull())
        return;
    setContentMode(ContentMode::ScaleAspectFill);
    m_patternBackground = true;
    // With the anchor at the top left, the pan's positions are directly the layer's left and top
    // edge: x runs from 0 to -w.
    m_anchorPoint = QPointF(0, 0);
    update();
    QWidget *container = parentWidget();
    if (!container)
        return;
    const double w = container->width();
    const double h = container->height();
    m_layerBounds = QRectF(0, 0, 2 * w, h);

    ScrollAnimation scroll;
    scroll.fromPosition = QPointF(0, 0);
    scroll.toPosition = QPointF(-w, 0);
    scroll.duration = duration;
    scroll.repeatCount = double(std::numeric_limits<float>::max());
    scroll.autoreverses = true;
    // Starting at the current local time puts a new pan at its first position. If the view is
    // paused, it waits there until resumeScroll().
    scroll.beginTime = localTime();
    m_scroll = scroll;
    updateTicking();
    update();
}

void InfiniteImageView::pauseScroll()
{
    // Must be read before the speed becomes 0. From then on localTime() returns just the offset,
    // so a second pause reads back the same value and changes nothing.
    const double paused = localTime();
    m_speed = 0;
    m_timeOffset = paused;
    updateTicking();
}

void InfiniteImageView::resumeScroll()
{
    const double paused = m_timeOffset;
    m_speed = 1;
    m_timeOffset = 0;
    m_beginTime = 0;
    // The begin time was cleared first, so localTime() is the plain media time here. With media
    // time 12 and a pause at 5 the begin time becomes 7, and local time goes on from 12 - 7 = 5.
    m_beginTime = localTime() - paused;
    updateTicking();
    update();
}

QStringList InfiniteImageView::animationKeys() const
{
    return m_scroll ? QStringList{ScrollAnimationKey} : QStringList{};
}

double InfiniteImageView::localTime() const
{
    return (m_mediaTime - m_beginTime) * m_speed + m_timeOffset;
}

// The layer's model position: the point of the container where its anchor sits, the view's
// centre as the view was placed.
QPointF InfiniteImageView::layerPosition() const
{
    // Converted to QRectF first, since QRect::center() works in whole pixels: a width of 320 gives
    // 160 here, not 159.
    return QRectF(geometry()).center();
}

QPointF InfiniteImageView::presentationPosition() const
{
    if (!m_scroll || m_scroll->duration <= 0)
        return layerPosition();
    const double elapsed = localTime() - m_scroll->beginTime;
    const double pass = m_scroll->duration;
    // A reversing pan needs two passes for one repeat, there and back.
    const double passes = m_scroll->autoreverses ? 2 * m_scroll->repeatCount : m_scroll->repeatCount;
    if (elapsed < 0 || elapsed >= pass * passes)
        return layerPosition();
    // Folds the elapsed time into one cycle. With a pass of 4 seconds, 6 elapsed give a phase of
    // 1.5, which mirrors to 0.5: halfway on the way back.
    double phase = std::fmod(elapsed, m_scroll->autoreverses ? 2 * pass : pass) / pass;
    if (phase > 1)
        phase = 2 - phase;
    return m_scroll->fromPosition + (m_scroll->toPosition - m_scroll->fromPosition) * phase;
}

QRectF InfiniteImageView::presentationFrame() const
{
    const QSizeF bounds = m_layerBounds.isEmpty() ? QSizeF(size()) : m_layerBounds.size();
    const QPointF position = presentationPosition();
    return QRectF(position.x() - m_anchorPoint.x() * bounds.width(), position.y() - m_anchorPoint.y() * bounds.height(),
                  bounds.width(), bounds.height());
}

void InfiniteImageView::updateTicking()
{
    // The clock is used only while a pan exists and is not paused, so an idle view causes no
    // repaints. Call this after each change to the pan or the speed.
    const bool wanted = m_scroll && m_speed != 0;
    kit::AnimationClock &clock = kit::AnimationClock::shared();
    if (wanted && m_frameCallback == 0) {
        QPointer<InfiniteImageView> guard(this);
        m_frameCallback = clock.addFrameCallback([guard](double seconds) {
            if (!guard)
                return;
            guard->m_mediaTime += seconds;
            guard->update();
        });
    } else if (!wanted && m_frameCallback != 0) {
        clock.removeFrameCallback(m_frameCallback);
        m_frameCallback = 0;
    }
}

void InfiniteImageView::layoutSublayers()
{
    if (QWidget *container = parentWidget())
        m_layerBounds = QRectF(0, 0, 2.0 * container->width(), container->height());
}

void InfiniteImageView::resizeEvent(QResizeEvent *event)
{
    kit::ImageView::resizeEvent(event);
    layoutSublayers();
}

bool InfiniteImageView::event(QEvent *event)
{
    // The container can be new or have another size by now without this view being resized itself.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        layoutSublayers();
    return kit::ImageView::event(event);
}

// The image fills the layer, keeping its proportions, over a background tiled with the image;
// the layer is drawn where the pan has it, in the view's own coordinates.
void InfiniteImageView::paintEvent(QPaintEvent *event)
{
    const QImage picture = image();
    if (picture.isNull())
        return;
    // From the container's coordinates to the view's own, which the painter uses.
    const QRectF layer = presentationFrame().translated(-QPointF(geometry().topLeft()));
    if (layer.isEmpty())
        return;
    QPainter painter(this);
    painter.setClipRect(event->rect());
    if (m_patternBackground) {
        if (m_tileKey != picture.cacheKey()) {
            m_tile = QPixmap::fromImage(picture);
            m_tileKey = picture.cacheKey();
        }
        painter.drawTiledPixmap(layer, m_tile);
    }

    const QSizeF imageSize = picture.deviceIndependentSize();
    if (imageSize.isEmpty())
        return;
    // The larger ratio makes the image cover the layer. A 100 by 100 image on a 640 by 200 layer
    // scales by 6.4 to 640 by 640 and is centred, so its top lies at -220.
    const double scale = std::max(layer.width() / imageSize.width(), layer.height() / imageSize.height());
    const QSizeF drawn = imageSize * scale;
    const QSize pixels = (drawn * devicePixelRatioF()).toSize();
    if (m_filledKey != picture.cacheKey() || m_filledSize != pixels) {
        // Scaled once per size: the pan repaints on every frame.
        m_filled = QPixmap::fromImage(picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        // The pixmap was scaled in device pixels; the ratio makes it draw at the logical size
        // again.
        m_filled.setDevicePixelRatio(devicePixelRatioF());
        m_filledKey = picture.cacheKey();
        m_filledSize = pixels;
    }
    const QPointF origin(layer.center().x() - drawn.width() / 2, layer.center().y() - drawn.height() / 2);
    painter.drawPixmap(origin, m_filled);
}
