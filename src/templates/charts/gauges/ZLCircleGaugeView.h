#pragma once

#include "GaugeLayer.h"
#include "GaugeLayerCache.h"

#include "platform/kit/Layout.h"

#include <QColor>

#include <memory>
#include <numbers>

class ZLGaugeCircleShapeLayer;
class ZLGaugePointLayer;
struct ZLGaugeTestAccess;

// The full-circle gauge of the dashboard's circle tile: a value arc over a track, with a round
// point at the value arc's end; on request the arc draws itself while the point sweeps along.
// Made only by the tile's form; every layout pass and every value redraws it. It lays out on its
// contents rectangle, so margins can leave room for the point where it reaches past the ring.
class ZLCircleGaugeView : public kit::LayoutView, public GaugeStepHost
{
public:
    // The form's constructor; creation from a frame alone is not offered.
    explicit ZLCircleGaugeView(QWidget *parent);
    ~ZLCircleGaugeView() override;

    // Radians, 0 at 3 o'clock, clockwise on screen. Set the angles before the value: only the
    // value works out where the value arc ends.
    double startAngle() const { return m_startAngle; }
    void setStartAngle(double angle);
    double endAngle() const { return m_endAngle; }
    void setEndAngle(double angle);
    // Kept as set; the value arc shows it within 0 to 1.
    double value() const { return m_value; }
    void setValue(double value);
    QColor backgroundCircleColor() const { return m_backgroundCircleColor; }
    void setBackgroundCircleColor(const QColor &color);
    // The value arc's and the point's colour, at once.
    QColor foregroundCircleColor() const { return m_foregroundCircleColor; }
    void setForegroundCircleColor(const QColor &color);
    QColor foregroundCircleStartColor() const { return m_foregroundCircleStartColor; }
    void setForegroundCircleStartColor(const QColor &color);

    // The value arc grows from its start and the point sweeps with it, in 0.6 s.
    void animate();
    // Set by a form whose gauge stands where its parent shows nothing but the background it fills,
    // as the needle gauge's: the gauge paints that background itself, and the window paints
    // nothing beneath it.
    bool paintsParentBackground() const { return m_paintsParentBackground; }
    void setPaintsParentBackground(bool paints);

protected:
    void layoutSubviews() override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    friend struct ZLGaugeTestAccess;

    void reDrawLayers();
    void adjustPoint();
    double valueToAngleDelta(double value) const;

    std::shared_ptr<ZLGaugeCircleShapeLayer> m_backgroundLayer;
    std::shared_ptr<ZLGaugeCircleShapeLayer> m_foregroundLayer;
    std::shared_ptr<ZLGaugePointLayer> m_pointLayer;
    // The view's own layer (track, then value arc), and the point's view above it.
    GaugeLayerGroup m_layers;
    GaugeLayerGroup m_pointView;
    // What stands still is painted from pictures; only what animates paints each frame.
    GaugeLayerCache m_paintCache;
    double m_startAngle = std::numbers::pi;
    double m_endAngle = 0;
    double m_value = 0.5;
    QColor m_backgroundCircleColor = Qt::transparent;
    QColor m_foregroundCircleColor = Qt::transparent;
    QColor m_foregroundCircleStartColor = Qt::transparent;
    bool m_paintsParentBackground = false;
};
