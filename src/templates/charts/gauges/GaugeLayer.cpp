/*
 * Keeps a gauge layer's own state and running animations, paints the layer, and asks the host
 * widget to repaint what changed. Setters store a value and go through setNeedsDisplay(), which
 * renews the stamp. Animation steps only write `shown` in their m_running entry and repaint
 * through updateHostForStep(), leaving the stamp as it is. Painting reads the presented values, so
 * a running animation overrides the layer's own state.
 */
#include "GaugeLayer.h"

#include <QPainter>
#include <QRegion>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Layers live on the main thread only.
quint64 nextStamp()
{
    // The first stamp is 1. A new layer that reuses a destroyed layer's address still gets a
    // different stamp, so a picture kept by pointer and stamp can't match it by mistake.
    static quint64 last = 0;
    return ++last;
}

} // namespace

GaugeLayer::GaugeLayer() : m_stamp(nextStamp()) {}

GaugeLayer::~GaugeLayer()
{
    // Stopped animations run their completions: they must find no layer.
    m_alive.reset();
    // Moved to a local, so the loop holds the animations itself and walks a map that no completion
    // can reach.
    auto running = std::move(m_running);
    for (auto &[key, r] : running)
        r.animation->stop(false);
}

void GaugeLayer::setFrame(const QRectF &frame)
{
    m_frame = frame;
    setNeedsDisplay();
}

void GaugeLayer::setBoundsSize(const QSizeF &size)
{
    // A frame at (10, 10) of 100 by 50 has its centre at (60, 35); given a size of 40 by 20 it
    // moves to (40, 25).
    QRectF frame(QPointF(0, 0), size);
    frame.moveCenter(m_frame.center());
    setFrame(frame);
}

void GaugeLayer::setAnchorPoint(const QPointF &anchorPoint)
{
    m_anchorPoint = anchorPoint;
    setNeedsDisplay();
}

void GaugeLayer::setRotation(double radians)
{
    m_rotation = radians;
    setNeedsDisplay();
}

double GaugeLayer::presentedRotation() const
{
    // The map is walked in key order: if two keys animate the rotation, the lower key's value
    // shows, not that of the animation started last.
    for (const auto &[key, r] : m_running)
        if (r.value == AnimatedValue::Rotation)
            return r.shown;
    return m_rotation;
}

double GaugeLayer::presentedStrokeEnd() const
{
    for (const auto &[key, r] : m_running)
        if (r.value == AnimatedValue::StrokeEnd)
            return r.shown;
    return 1;
}

QStringList GaugeLayer::animationKeys() const
{
    QStringList keys;
    for (const auto &[key, r] : m_running)
        keys.append(key);
    return keys;
}

void GaugeLayer::setHost(QWidget *host)
{
    // Neither repaints nor renews the stamp; the group asks for the repaint when it adds or
    // removes a layer.
    m_host = host;
}

void GaugeLayer::setNeedsDisplay()
{
    m_stamp = nextStamp();
    updateHost();
}

void GaugeLayer::updateHost() const
{
    if (m_host)
        m_host->update();
}

QList<QRectF> GaugeLayer::drawnAreas(double, double) const
{
    return {};
}

QTransform GaugeLayer::hostTransform(double turn) const
{
    // Points are moved by -pivot, turned, then moved to the pivot's place in the host. With a
    // frame at (10, 20) of 100 by 50 and the anchor at (0.5, 0.5), the pivot lands on (60, 45)
    // whatever the turn.
    const QPointF pivot(m_frame.width() * m_anchorPoint.x(), m_frame.height() * m_anchorPoint.y());
    QTransform transform;
    transform.translate(m_frame.x() + pivot.x(), m_frame.y() + pivot.y());
    if (turn != 0 && std::isfinite(turn))
        transform.rotate(std::fmod(turn, 2 * std::numbers::pi) * 180.0 / std::numbers::pi);
    transform.translate(-pivot.x(), -pivot.y());
    return transform;
}

double GaugeLayer::presented(AnimatedValue value) const
{
    return value == AnimatedValue::StrokeEnd ? presentedStrokeEnd() : presentedRotation();
}

bool GaugeLayer::animatedOnce(AnimatedValue value) const
{
    // With two animations of one value, the one starting or ending may not be the one shown, so
    // its before and after can't tell what changes on screen.
    return std::count_if(m_running.begin(), m_running.end(), [value](const auto &r) { return r.second.value == value; }) == 1;
}

void GaugeLayer::updateHostForStep(AnimatedValue value, double before, double after) const
{
    if (!m_host || drawsNothing())
        return;
    // A stroke step changes only the stretch between its two ends, at the present turn: 0.40 to
    // 0.45 asks for just that part. A turn moves everything drawn, so both the old place and the
    // new one need repainting.
    QList<QRectF> drawn;
    std::vector<QTransform> shown;
    if (value == AnimatedValue::StrokeEnd) {
        drawn = drawnAreas(std::min(before, after), std::max(before, after));
        shown = {hostTransform(presentedRotation())};
    } else {
        drawn = drawnAreas(0, presentedStrokeEnd());
        shown = {hostTransform(before), hostTransform(after)};
    }
    // A host that gathers the steps takes their bounds, which need no region.
    auto *gathering = dynamic_cast<GaugeStepHost *>(m_host.data());
    QRegion changed;
    QRect bounds;
    for (const QRectF &area : drawn) {
        for (const QTransform &transform : shown) {
            const QRectF r = transform.mapRect(area);
            const bool known = !r.isEmpty() && std::isfinite(r.left()) && std::isfinite(r.top()) && std::isfinite(r.right())
                               && std::isfinite(r.bottom()) && r.width() < 1e6 && r.height() < 1e6;
            // A single unusable rectangle repaints the whole host. The test comes before the
            // rounding to integers, which huge or non-finite values would not survive.
            if (!known) {
                m_host->update();
                return;
            }
            // Whole pixels round what an antialiased edge touches.
            const QRect pixels = r.toAlignedRect().adjusted(-2, -2, 2, 2);
            if (gathering)
                bounds |= pixels;
            else
                changed += pixels;
        }
    }
    if (gathering ? bounds.isEmpty() : changed.isEmpty())
        m_host->update();
    else if (gathering)
        gathering->updateForStep(m_host, bounds);
    else
        m_host->update(changed);
}

void GaugeLayer::addAnimation(const QString &key, AnimatedValue value, double from, double to, double duration)
{
    // Read before the old entry is erased, since erasing it changes what is presented.
    const double shownBefore = presented(value);
    if (auto old = m_running.find(key); old != m_running.end()) {
        const kit::Ref<kit::Animation> replaced = old->second.animation;
        // Erased before the stop, so the old completion finds no entry under the key and returns
        // without a repaint.
        m_running.erase(old);
        replaced->stop(false);
    }
    // Tells this animation's callbacks from those of an earlier one under the same key.
    const int serial = ++m_serial;
    const std::weak_ptr<int> alive = m_alive;
    auto animation = std::make_shared<kit::Animation>(
        duration, 0.0, kit::TimingCurve::easeInOut(),
        [this, alive, key, serial, from, to](double progress) {
            if (alive.expired())
                return;
            auto r = m_running.find(key);
            if (r == m_running.end() || r->second.serial != serial)
                return;
            const double before = r->second.shown;
            r->second.shown = from + (to - from) * progress;
            updateHostForStep(r->second.value, before, r->second.shown);
        },
        [this, alive, key, serial](bool) {
            if (alive.expired())
                return;
            auto r = m_running.find(key);
            if (r == m_running.end() || r->second.serial != serial)
                return;
            // Removed when it ends: the layer shows its own state again, which the last step
            // showed, or nearly.
            const AnimatedValue ended = r->second.value;
            // Copied out because the erase destroys the entry, and presented() must run after it
            // to give the value that takes over.
            const double last = r->second.shown;
            m_running.erase(r);
            if (std::none_of(m_running.begin(), m_running.end(), [ended](const auto &o) { return o.second.value == ended; }))
                updateHostForStep(ended, last, presented(ended));
            else
                updateHost();
        });
    // Stored before the clock gets the animation: a step that finds no entry with its serial does
    // nothing.
    m_running[key] = Running{animation, value, from, serial};
    kit::AnimationClock::shared().add(animation);
    // The layer shows the animation's start in place of what it showed.
    if (animatedOnce(value))
        updateHostForStep(value, shownBefore, from);
    else
        updateHost();
}

void GaugeLayer::drawVisible(QPainter &painter, const QList<QRectF> &) const
{
    draw(painter);
}

void GaugeLayer::paint(QPainter &painter, const QRegion *visible) const
{
    if (m_frame.isEmpty())
        return;
    painter.save();
    // The same mapping as hostTransform(), and the two must change together: the areas repainted
    // for a step are worked out there.
    const QPointF pivot(m_frame.width() * m_anchorPoint.x(), m_frame.height() * m_anchorPoint.y());
    painter.translate(m_frame.topLeft() + pivot);
    const double turn = presentedRotation();
    if (turn != 0 && std::isfinite(turn))
        painter.rotate(std::fmod(turn, 2 * std::numbers::pi) * 180.0 / std::numbers::pi);
    painter.translate(-pivot);
    if (visible) {
        // Each rectangle's bounds in the layer's own coordinates.
        bool invertible = false;
        // Under a turn these bounds outgrow the rectangle: 10 by 10 turned by 45 degrees becomes
        // about 14.1 by 14.1.
        const QTransform toLayer = hostTransform(turn).inverted(&invertible);
        if (invertible) {
            QList<QRectF> shown;
            shown.reserve(visible->rectCount());
            for (const QRect &r : *visible)
                shown.append(toLayer.mapRect(QRectF(r)));
            drawVisible(painter, shown);
            painter.restore();
            return;
        }
    }
    draw(painter);
    painter.restore();
}

void GaugeStepHost::updateForStep(QWidget *host, const QRect &changed)
{
    // Grows until stepsPainted() empties it. Steps at (0, 0) and (20, 0), each 10 by 10, give one
    // rectangle of 30 by 10, gap included.
    m_pending |= changed;
    host->update(m_pending);
}

void GaugeLayerGroup::addSublayer(const std::shared_ptr<GaugeLayer> &layer)
{
    if (!layer)
        return;
    // A layer is listed once at most; adding it again moves it to the top.
    removeSublayer(layer.get());
    layer->setHost(m_host);
    m_sublayers.push_back(layer);
    if (m_host)
        m_host->update();
}

void GaugeLayerGroup::removeSublayer(const GaugeLayer *layer)
{
    auto found = std::find_if(m_sublayers.begin(), m_sublayers.end(),
                              [layer](const std::shared_ptr<GaugeLayer> &l) { return l.get() == layer; });
    if (found == m_sublayers.end())
        return;
    (*found)->setHost(nullptr);
    // May release the last reference to the layer, so its host is cleared first.
    m_sublayers.erase(found);
    if (m_host)
        m_host->update();
}

void GaugeLayerGroup::paint(QPainter &painter) const
{
    for (const auto &layer : m_sublayers)
        layer->paint(painter);
}
