#pragma once

#include "GaugeLayer.h"
#include "GaugeLayerCache.h"

#include "platform/kit/Layout.h"

#include <QColor>
#include <QString>

#include <memory>
#include <numbers>
#include <vector>

class ZLCaptionLayer;
class ZLGaugeArcShapeLayer;
class ZLGaugeCenterLayer;
class ZLGaugeNeedleLayer;
class ZLNumberFormatter;
class ZLTickLineLayer;
struct ZLGaugeTestAccess;

// The needle gauge of the dashboard tiles: a background arc (by default the upper half of a
// disc), coloured range bands, dashed tick lines, a caption under each end and a needle with a
// hub. It knows nothing of the data: the needle, the bands and the ticks are fractions of the arc
// (0 its start, 1 its end). Made only by the tile's form; every layout pass redraws it.
// The gauge lays out on its contents rectangle: a form that wants the end captions and the hub
// whole, where they reach past the arc's bounds, gives the view contents margins for them.
class ZLRadialGaugeView : public kit::LayoutView, public GaugeStepHost
{
public:
    // The form's constructor; creation from a frame alone is not offered.
    explicit ZLRadialGaugeView(QWidget *parent);
    ~ZLRadialGaugeView() override;

    struct ButifiedNumber
    {
        double converted;
        QString suffix;
    };
    // 1000 and up (and -1000 and down) in thousands with "K", from a million in millions with "M".
    static ButifiedNumber butifyNumber(double number);

    // The end captions show numbers shortened with "K" or "M"; read when a number is set.
    bool needsButification() const { return m_needsButification; }
    void setNeedsButification(bool needsButification) { m_needsButification = needsButification; }

    // Each sets its caption's text at once; whichever of the number and the text is set last wins.
    QString minText() const { return m_minText; }
    void setMinText(const QString &text);
    QString maxText() const { return m_maxText; }
    void setMaxText(const QString &text);
    double minValue() const { return m_minValue; }
    void setMinValue(double value);
    double maxValue() const { return m_maxValue; }
    void setMaxValue(double value);

    // Radians, 0 at 3 o'clock, clockwise on screen; the arc runs from start to end.
    double startAngle() const { return m_startAngle; }
    void setStartAngle(double angle);
    double endAngle() const { return m_endAngle; }
    void setEndAngle(double angle);
    // The needle's fraction of the arc, kept within 0 to 1 (not a number gives 1).
    double value() const { return m_value; }
    void setValue(double value);
    QColor backgroundRadiusColor() const { return m_backgroundRadiusColor; }
    void setBackgroundRadiusColor(const QColor &color);

    // Lays out and redraws every layer on the current bounds.
    void reDraw();
    // The bands that animate grow along the arc and the needle swings to its place, in 0.6 s.
    void animate();
    // One band, cut to the arc; nothing when it lies wholly outside. Drawn at the next reDraw().
    void addRangeFromStartValue(double startValue, double rangeEndValue, const QColor &rangeColor, bool animates);
    // One dashed radial line; the caption is kept, not drawn. Drawn at the next reDraw().
    void addTickLineAtValue(double value, const QColor &lineColor, const QString &caption);
    void removeAll();
    void removeAllRanges();
    // Removes every tick line.
    void removeAllCaptions();
    // Copies the formatter's number patterns and prefixes (never its suffixes) for the captions
    // set after this.
    void setFormatter(const ZLNumberFormatter &formatter);
    // Set by a form whose gauge stands where its parent shows nothing but the background it fills
    // (a window's, or a widget's that fills its own): the gauge then paints that background itself,
    // and leaves it out beneath the dial, which hides it, so the window paints nothing beneath the
    // gauge and a frame of its animations writes the dial's pixels once rather than twice.
    bool paintsParentBackground() const { return m_paintsParentBackground; }
    void setPaintsParentBackground(bool paints);

protected:
    void layoutSubviews() override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    friend struct ZLGaugeTestAccess;

    void adjustNeedle();
    double valueToAngleDelta(double fraction) const;
    QString captionForNumber(double number);

    std::vector<std::shared_ptr<ZLGaugeArcShapeLayer>> m_rangeShapeLayers;
    std::vector<std::shared_ptr<ZLTickLineLayer>> m_tickLineShapeLayers;
    std::shared_ptr<ZLGaugeArcShapeLayer> m_backgroundLayer;
    std::shared_ptr<ZLGaugeNeedleLayer> m_needleLayer;
    std::shared_ptr<ZLGaugeCenterLayer> m_centerLayer;
    std::shared_ptr<ZLCaptionLayer> m_minCaption;
    std::shared_ptr<ZLCaptionLayer> m_maxCaption;
    bool m_needsButification = false;
    bool m_paintsParentBackground = false;
    std::unique_ptr<ZLNumberFormatter> m_gaugeNumberFormatter;
    // The four containers, painted in this order: the needle and hub over the captions, the
    // captions over the tick lines, the tick lines over the arc and its bands.
    GaugeLayerGroup m_rangesView;
    GaugeLayerGroup m_tickLinesView;
    GaugeLayerGroup m_captionsView;
    GaugeLayerGroup m_needleView;
    // What stands still is painted from pictures; only what animates paints each frame.
    GaugeLayerCache m_paintCache;
    QString m_minText;
    QString m_maxText;
    double m_minValue = 0;
    double m_maxValue = 0;
    double m_startAngle = std::numbers::pi;
    double m_endAngle = 2 * std::numbers::pi;
    double m_value = 0.5;
    QColor m_backgroundRadiusColor = Qt::transparent;
};
