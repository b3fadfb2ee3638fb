/*
 * Shows a fraction as an arc over a track, with a round point drawn above both. Setters hand
 * angles and colours to the layers, and setValue() turns the fraction into the value arc's end
 * angle. reDrawLayers() is where everything meets: it gives the three layers the same frame,
 * places the point and rebuilds the paths. It runs on a new value, on layout and when the margins
 * change, so an angle set alone waits for one of these.
 */
#include "ZLCircleGaugeView.h"

#include "ZLGaugeCircleShapeLayer.h"
#include "ZLGaugePointLayer.h"

#include <QEvent>
#include <QPaintEvent>

ZLCircleGaugeView::ZLCircleGaugeView(QWidget *parent)
    : kit::LayoutView(parent),
      m_backgroundLayer(std::make_shared<ZLGaugeCircleShapeLayer>()),
      m_foregroundLayer(std::make_shared<ZLGaugeCircleShapeLayer>()),
      m_pointLayer(std::make_shared<ZLGaugePointLayer>()),
      m_layers(this),
      m_pointView(this)
{
    setAttribute(Qt::WA_NoSystemBackground);
    m_layers.addSublayer(m_backgroundLayer);
    m_layers.addSublayer(m_foregroundLayer);
    m_pointLayer->setEdgeType(ZLGaugeEdgeType::round);
    m_pointView.addSublayer(m_pointLayer);
}

ZLCircleGaugeView::~ZLCircleGaugeView() = default;

void ZLCircleGaugeView::setStartAngle(double angle)
{
    m_startAngle = angle;
    // Bare assignments in the layers: no path is rebuilt here, and the value arc's end still
    // belongs to the old start angle until setValue() runs.
    m_foregroundLayer->setStartAngle(angle);
    m_backgroundLayer->setStartAngle(angle);
    m_pointLayer->setStartAngle(angle);
}

void ZLCircleGaugeView::setEndAngle(double angle)
{
    // The value arc keeps its end until the value is set again.
    m_endAngle = angle;
    m_backgroundLayer->setEndAngle(angle);
}

// An end below the start is taken one turn further on, so the sweep runs clockwise. Start π and
// end 0 give 2π - π = π, and a value of 0.5 gives π/2.
double ZLCircleGaugeView::valueToAngleDelta(double value) const
{
    double end = m_endAngle;
    if (end < m_startAngle)
        end = m_endAngle + 2 * std::numbers::pi;
    return (end - m_startAngle) * value;
}

void ZLCircleGaugeView::setValue(double value)
{
    m_value = value;
    // Written out like the needle gauge's, so a value that is not a number gives 1, not NaN.
    const double atMostOne = value < 1 ? value : 1.0;
    const double shown = atMostOne > 0 ? atMostOne : 0.0;
    m_foregroundLayer->setEndAngle(m_startAngle + valueToAngleDelta(shown));
    reDrawLayers();
}

void ZLCircleGaugeView::setBackgroundCircleColor(const QColor &color)
{
    m_backgroundCircleColor = color;
    m_backgroundLayer->setCircleColor(color);
}

void ZLCircleGaugeView::setForegroundCircleColor(const QColor &color)
{
    m_foregroundCircleColor = color;
    // This also overwrites the layer's start colour, so a separate start colour has to be set
    // after this one.
    m_foregroundLayer->setCircleColor(color);
    m_pointLayer->setCircleColor(color);
}

void ZLCircleGaugeView::setForegroundCircleStartColor(const QColor &color)
{
    m_foregroundCircleStartColor = color;
    m_foregroundLayer->setStartColor(color);
}

void ZLCircleGaugeView::reDrawLayers()
{
    // The contents rectangle: margins leave room for the point, which reaches past the ring.
    const QRectF bounds = contentsRect().isValid() ? QRectF(contentsRect()) : QRectF();
    // Frames come first, since centre and radius are worked out from the bounds. adjustPoint() has
    // to precede the point's reDraw(), which reads the angle it sets.
    m_foregroundLayer->setFrame(bounds);
    m_backgroundLayer->setFrame(bounds);
    m_pointLayer->setFrame(bounds);
    adjustPoint();
    m_foregroundLayer->reDraw();
    m_backgroundLayer->reDraw();
    m_pointLayer->reDraw();
    update();
}

void ZLCircleGaugeView::adjustPoint()
{
    // The delta counts from the start angle, whereas the point layer counts from 12 o'clock, so
    // the point meets the arc's end when the arc starts at 12 o'clock. From -π/2 round to 3π/2, a
    // value of 0.25 gives π/2: both stand at 3 o'clock.
    const double delta = valueToAngleDelta(m_value);
    // The point turns about the centre; with no size yet the anchor keeps its last finite value.
    const QRectF frame = m_backgroundLayer->frame();
    const QPointF center = m_backgroundLayer->shapeCenter();
    if (frame.width() > 0 && frame.height() > 0)
        m_pointLayer->setAnchorPoint(QPointF(center.x() / frame.width(), center.y() / frame.height()));
    m_pointLayer->setAnimationMoveByAngle(delta);
}

void ZLCircleGaugeView::animate()
{
    // Both animations end at what is already drawn, the full stroke and a rotation of 0, so
    // nothing has to be put back afterwards.
    m_foregroundLayer->animate();
    m_pointLayer->animate();
}

void ZLCircleGaugeView::layoutSubviews()
{
    reDrawLayers();
}

void ZLCircleGaugeView::changeEvent(QEvent *event)
{
    kit::LayoutView::changeEvent(event);
    // New margins change the contents rectangle without resizing the widget, so the layers' frames
    // are renewed here.
    if (event->type() == QEvent::ContentsRectChange)
        reDrawLayers();
}

void ZLCircleGaugeView::setPaintsParentBackground(bool paints)
{
    m_paintsParentBackground = paints;
    // An opaque view: the window fills nothing beneath it.
    setAttribute(Qt::WA_OpaquePaintEvent, paints);
    update();
}

void ZLCircleGaugeView::paintEvent(QPaintEvent *event)
{
    stepsPainted();
    m_paintCache.paintView(*this, event->region(), {&m_layers, &m_pointView}, m_paintsParentBackground);
}
