#pragma once

#include "platform/kit/AnimationClock.h"

#include <QPointF>
#include <QPointer>
#include <QList>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTransform>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QRegion;
class QWidget;

// What the gauges draw with in place of the platform's layers: a rectangle in its view, an anchor
// point that turns happen about, and animations of a value under a key on the kit's clock (a
// second one under a key replaces the first; when one ends the layer shows its own state again).
// A layer paints with QPainter, into the widget that hosts it or into an image.
class GaugeLayer
{
public:
    GaugeLayer();
    virtual ~GaugeLayer();
    GaugeLayer(const GaugeLayer &) = delete;
    GaugeLayer &operator=(const GaugeLayer &) = delete;

    QRectF frame() const { return m_frame; }
    void setFrame(const QRectF &frame);
    // (0, 0) and the frame's size.
    QRectF bounds() const { return QRectF(QPointF(0, 0), m_frame.size()); }
    // Keeps the frame's centre.
    void setBoundsSize(const QSizeF &size);
    // In unit coordinates of the bounds; (0.5, 0.5) at first.
    QPointF anchorPoint() const { return m_anchorPoint; }
    void setAnchorPoint(const QPointF &anchorPoint);
    // The layer's own turn about its anchor point, radians clockwise on screen.
    double rotation() const { return m_rotation; }
    void setRotation(double radians);

    // The turn shown now: an animation's while one runs, else the layer's own.
    double presentedRotation() const;
    QStringList animationKeys() const;
    // Whether an animation runs, so the layer shows other than its own state.
    bool isAnimating() const { return !m_running.empty(); }
    // Changes whenever the layer's own state changes what it shows (never while an animation
    // merely moves on); unique across all layers, so a picture of a layer can tell it is stale.
    quint64 stamp() const { return m_stamp; }

    // The widget repainted when what the layer shows changes.
    void setHost(QWidget *host);
    QWidget *host() const { return m_host; }

    // Paints the layer at its frame, turned as shown now. With `visible` (in the host's
    // coordinates, where the painter is clipped to it), the layer may leave out what lies
    // outside it.
    void paint(QPainter &painter, const QRegion *visible = nullptr) const;

protected:
    enum class AnimatedValue { StrokeEnd, Rotation };
    // A 0.6 s ease-in-ease-out animation of `value` from `from` to `to` under `key`.
    void addAnimation(const QString &key, AnimatedValue value, double from, double to, double duration = 0.6);
    // The stroke end shown now: an animation's while one runs, else 1.
    double presentedStrokeEnd() const;
    // Every change to what the layer shows of its own state goes through here.
    void setNeedsDisplay();
    // Draws in the layer's own coordinates (its bounds).
    virtual void draw(QPainter &painter) const = 0;
    // The same where only `visible` (rectangles in the layer's own coordinates) shows: the
    // pixels there as draw() paints them. By default draw().
    virtual void drawVisible(QPainter &painter, const QList<QRectF> &visible) const;
    // Rectangles that together hold what draw() covers, in the layer's own coordinates, while
    // the stroke shows from `strokeFrom` to `strokeTo` of its length (0 to 1); none when the
    // layer cannot tell, and then a step of an animation repaints the whole host.
    virtual QList<QRectF> drawnAreas(double strokeFrom, double strokeTo) const;
    // Whether the layer shows nothing whatever its stroke end and turn: its animations then
    // change nothing on screen.
    virtual bool drawsNothing() const { return false; }

private:
    void updateHost() const;
    // Repaints in the host only what a step of an animation of `value` from `before` to `after`
    // changes: a frame of a dashboard's animations then copies and blends a small part of each
    // gauge rather than all of it.
    void updateHostForStep(AnimatedValue value, double before, double after) const;
    // The value shown now, and whether one animation alone moves it.
    double presented(AnimatedValue value) const;
    bool animatedOnce(AnimatedValue value) const;
    // From the layer's own coordinates to the host's, turned by `turn`, as paint() maps them.
    QTransform hostTransform(double turn) const;

    struct Running
    {
        kit::Ref<kit::Animation> animation;
        AnimatedValue value;
        double shown;
        int serial;
    };

    QRectF m_frame;
    QPointF m_anchorPoint{0.5, 0.5};
    double m_rotation = 0;
    QPointer<QWidget> m_host;
    std::map<QString, Running> m_running;
    int m_serial = 0;
    quint64 m_stamp;
    // Animations reach the layer only while this lives.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

// A view hosting gauge layers that repaints what their animation steps change between two of its
// paints as one rectangle: each step asks for the bounds of all the steps so far, so the window's
// dirty region holds one rectangle per gauge. Through a clip of one rectangle the painter copies
// and fills the fastest; a region of many pieces (the boxes of a dashboard's worth of bands and
// needles) costs every later step of a repaint far more than the pixels it spares.
class GaugeStepHost
{
public:
    virtual ~GaugeStepHost() = default;
    // Asks `host` to repaint `changed` and what the steps before it changed since the last paint.
    void updateForStep(QWidget *host, const QRect &changed);

protected:
    // The view paints: the steps so far are shown.
    void stepsPainted() { m_pending = QRect(); }

private:
    QRect m_pending;
};

// The layer of a container view: its sublayers, bottom to top, painted in that order.
class GaugeLayerGroup
{
public:
    explicit GaugeLayerGroup(QWidget *host = nullptr) : m_host(host) {}
    void addSublayer(const std::shared_ptr<GaugeLayer> &layer);
    void removeSublayer(const GaugeLayer *layer);
    const std::vector<std::shared_ptr<GaugeLayer>> &sublayers() const { return m_sublayers; }
    void paint(QPainter &painter) const;

private:
    QWidget *m_host;
    std::vector<std::shared_ptr<GaugeLayer>> m_sublayers;
};
