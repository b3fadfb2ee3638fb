/*
 * Draws a needle gauge from stacked groups: a background band with coloured ranges, tick lines,
 * two end captions and the needle with its hub. Fractions of the scale become angles through
 * valueToAngleDelta(), which ranges, ticks and needle share. Ranges and ticks fix their angles
 * when they are added, so the start and end angles have to be set before them. reDraw() then hands
 * out the contents rectangle, derives the widths from the radius and rebuilds the paths; it runs
 * on layout and when the margins change.
 */
#include "ZLRadialGaugeView.h"

#include "UIColor.h"
#include "ZLCaptionLayer.h"
#include "ZLGaugeArcShapeLayer.h"
#include "ZLGaugeCenterLayer.h"
#include "ZLGaugeNeedleLayer.h"
#include "ZLTickLineLayer.h"

#include "Model/ZLNumberFormatter.h"

#include <QEvent>
#include <QLocale>
#include <QPaintEvent>

#include <cmath>
#include <utility>

ZLRadialGaugeView::ZLRadialGaugeView(QWidget *parent)
    : kit::LayoutView(parent),
      m_backgroundLayer(std::make_shared<ZLGaugeArcShapeLayer>()),
      m_needleLayer(std::make_shared<ZLGaugeNeedleLayer>()),
      m_centerLayer(std::make_shared<ZLGaugeCenterLayer>()),
      m_minCaption(std::make_shared<ZLCaptionLayer>()),
      m_maxCaption(std::make_shared<ZLCaptionLayer>()),
      m_gaugeNumberFormatter(std::make_unique<ZLNumberFormatter>()),
      m_rangesView(this),
      m_tickLinesView(this),
      m_captionsView(this),
      m_needleView(this)
{
    // Clear: only the layers paint.
    setAttribute(Qt::WA_NoSystemBackground);
    m_backgroundLayer->setStartAngle(m_startAngle);
    m_backgroundLayer->setEndAngle(m_endAngle);
    m_backgroundLayer->setArcColor(m_backgroundRadiusColor);
    m_backgroundLayer->setEdgeType(ZLGaugeEdgeType::butt);
    // First in its group, so ranges added later lie over it. It is not in m_rangeShapeLayers,
    // which is why removeAllRanges() leaves it standing.
    m_rangesView.addSublayer(m_backgroundLayer);
    m_captionsView.addSublayer(m_minCaption);
    m_captionsView.addSublayer(m_maxCaption);
    m_needleLayer->setArcColor(UIColor::rgba(QStringLiteral("585858")));
    m_needleLayer->setEdgeType(ZLGaugeEdgeType::butt);
    m_needleView.addSublayer(m_needleLayer);
    m_centerLayer->setArcColor(UIColor::rgba(QStringLiteral("585858")));
    m_centerLayer->setEdgeType(ZLGaugeEdgeType::round);
    m_centerLayer->setStartAngle(0);
    m_centerLayer->setEndAngle(2 * std::numbers::pi);
    m_needleView.addSublayer(m_centerLayer);
}

ZLRadialGaugeView::~ZLRadialGaugeView() = default;

// Scales by size and keeps the sign: 1500 becomes 1.5 with "K", -2500000 becomes -2.5 with "M",
// and 999 stays as it is. Exactly 1000000 already counts as "M". A value that is not a number
// fails each comparison and comes back unchanged with no suffix.
ZLRadialGaugeView::ButifiedNumber ZLRadialGaugeView::butifyNumber(double number)
{
    if (number >= 1000 && number < 1000000)
        return {number / 1000, QStringLiteral("K")};
    if (number >= 1000000)
        return {number / 1000000, QStringLiteral("M")};
    if (number > -1000000 && number <= -1000)
        return {number / 1000, QStringLiteral("K")};
    if (number <= -1000000)
        return {number / 1000000, QStringLiteral("M")};
    return {number, QString()};
}

QString ZLRadialGaugeView::captionForNumber(double number)
{
    ButifiedNumber shown{number, QString()};
    if (m_needsButification)
        shown = butifyNumber(number);
    // With no shortening any suffix is cleared.
    m_gaugeNumberFormatter->setPositiveSuffix(shown.suffix);
    // Both suffixes are set on each call because the formatter is shared by the two captions and
    // would otherwise keep the unit of the previous number.
    m_gaugeNumberFormatter->setNegativeSuffix(shown.suffix);
    const QString text = m_gaugeNumberFormatter->stringFromNumber(shown.converted);
    // Only a null text counts as a failure; an empty but formatted one is used. The fallback
    // writes the fewest digits that still identify the number.
    if (!text.isNull())
        return text;
    return QString::number(shown.converted, 'g', QLocale::FloatingPointShortest);
}

void ZLRadialGaugeView::setMinText(const QString &text)
{
    m_minText = text;
    // The caption layer holds a single text, so setMinText() and setMinValue() replace each
    // other's and the later call shows.
    m_minCaption->setCaptionText(text);
}

void ZLRadialGaugeView::setMaxText(const QString &text)
{
    m_maxText = text;
    m_maxCaption->setCaptionText(text);
}

void ZLRadialGaugeView::setMinValue(double value)
{
    m_minValue = value;
    // The text is made here, with the formatter and shortening in force now. The number serves the
    // caption only: needle, ranges and ticks work with fractions of the scale.
    m_minCaption->setCaptionText(captionForNumber(value));
}

void ZLRadialGaugeView::setMaxValue(double value)
{
    m_maxValue = value;
    m_maxCaption->setCaptionText(captionForNumber(value));
}

void ZLRadialGaugeView::setStartAngle(double angle)
{
    m_startAngle = angle;
    // Only the background follows at once, and its path waits for reDraw(). The needle takes the
    // new angle at the next adjustNeedle(), while ranges and ticks already added keep their old
    // angles.
    m_backgroundLayer->setStartAngle(angle);
}

void ZLRadialGaugeView::setEndAngle(double angle)
{
    m_endAngle = angle;
    m_backgroundLayer->setEndAngle(angle);
}

void ZLRadialGaugeView::setValue(double value)
{
    // Written out, since std::min and std::max treat a NaN by argument order: 1 or more, and a
    // value that is not a number, become 1; 0 or less becomes 0.
    const double atMostOne = value < 1 ? value : 1.0;
    m_value = atMostOne > 0 ? atMostOne : 0.0;
    // This updates the needle's angles; its line is rebuilt in reDraw().
    adjustNeedle();
}

void ZLRadialGaugeView::setBackgroundRadiusColor(const QColor &color)
{
    m_backgroundRadiusColor = color;
    m_backgroundLayer->setArcColor(color);
}

// An end below the start is moved on by one turn, so π to 0 sweeps π. The fraction is not limited
// here: on that arc 1.2 gives 1.2π and -0.5 gives -π/2, which addRangeFromStartValue() relies on
// to recognise what lies off the scale.
double ZLRadialGaugeView::valueToAngleDelta(double fraction) const
{
    double end = m_endAngle;
    if (end < m_startAngle)
        end += 2 * std::numbers::pi;
    return (end - m_startAngle) * fraction;
}

void ZLRadialGaugeView::adjustNeedle()
{
    const double delta = valueToAngleDelta(m_value);
    const double angle = m_startAngle + delta;
    // The needle turns about the arc's centre. Before the first layout the frame is empty: the
    // anchor keeps its last finite value rather than becoming 0 / 0.
    const QRectF frame = m_backgroundLayer->frame();
    const QPointF center = m_backgroundLayer->shapeCenter();
    // The anchor is a fraction of the frame, not a position: in a 200 × 100 frame the centre (100,
    // 95) becomes (0.5, 0.95).
    if (frame.width() > 0 && frame.height() > 0)
        m_needleLayer->setAnchorPoint(QPointF(center.x() / frame.width(), center.y() / frame.height()));
    // The swing equals the distance from the start of the scale: on an arc from π to 2π, a value
    // of 0.25 gives π/4 and the needle comes to rest at 5π/4.
    m_needleLayer->setAnimationMoveByAngle(delta);
    // The needle layer draws along the middle of its two angles, so the equal margins cancel and
    // the line points exactly at the value.
    m_needleLayer->setStartAngle(angle - std::numbers::pi / 100);
    m_needleLayer->setEndAngle(angle + std::numbers::pi / 100);
}

void ZLRadialGaugeView::reDraw()
{
    // The contents rectangle: the whole view unless margins leave room for what overhangs the
    // arc's bounds (the end captions, the hub), which a widget cannot draw outside itself.
    const QRectF bounds = contentsRect().isValid() ? QRectF(contentsRect()) : QRectF();
    m_backgroundLayer->setFrame(bounds);
    // The radius is only known once the frame is set. Used as the line width it makes the band,
    // stroked at half the radius, reach from the centre to the rim.
    const double width = m_backgroundLayer->shapeRadius() - 2 * m_backgroundLayer->layerGap();
    m_backgroundLayer->setLineWidth(width);
    m_backgroundLayer->reDraw();

    // Needs the background layer's new frame for the anchor, and has to run before the needle's
    // reDraw() reads the angles.
    adjustNeedle();
    m_needleLayer->setFrame(bounds);
    m_needleLayer->reDraw();

    m_centerLayer->setFrame(bounds);
    m_centerLayer->reDraw();

    // Ranges share the background's frame and width, so they cover it exactly. One that was just
    // added has neither until this pass.
    for (const auto &band : m_rangeShapeLayers) {
        band->setFrame(bounds);
        band->setLineWidth(width);
        band->reDraw();
    }
    for (const auto &tick : m_tickLineShapeLayers) {
        tick->setFrame(bounds);
        tick->setLentgh(width);
        tick->setLineDashPattern({2, 3});
        tick->reDraw();
    }
    // The captions sit by the two ends of the arc's circle whatever the angles, 20 points down.
    const std::pair<ZLCaptionLayer *, double> captions[] = {{m_minCaption.get(), std::numbers::pi}, {m_maxCaption.get(), 0.0}};
    for (const auto &[caption, angle] : captions) {
        caption->setCaptionOriginAngle(angle);
        caption->setCaptionOriginLength(m_backgroundLayer->shapeRadius());
        // shapeCenter() is relative to the layer's own bounds, while the caption computes its
        // frame in the view's coordinates, so the rectangle's corner is added. Without it the
        // captions would slip by the left and top margins.
        caption->setCaptionOriginCenter(bounds.topLeft() + m_backgroundLayer->shapeCenter());
        caption->setCaptionOffset(QPointF(0, 20));
        caption->setRotates(false);
        caption->reDraw();
    }
    update();
}

void ZLRadialGaugeView::animate()
{
    // Ranges added without the animates flag stand still, as do the background, ticks and
    // captions; the needle swings regardless.
    for (const auto &band : m_rangeShapeLayers)
        band->animate();
    m_needleLayer->animate();
}

void ZLRadialGaugeView::addRangeFromStartValue(double startValue, double rangeEndValue, const QColor &rangeColor, bool animates)
{
    // A band given end first would be stroked clockwise from the larger angle, the long way
    // round through the bottom of the circle: take it in order.
    if (rangeEndValue < startValue)
        std::swap(startValue, rangeEndValue);
    double rangeStart = m_startAngle + valueToAngleDelta(startValue);
    double rangeEnd = m_startAngle + valueToAngleDelta(rangeEndValue);
    // The arc's end as it is drawn, also for an arc through angle 0.
    const double arcEnd = m_startAngle + valueToAngleDelta(1);
    // Only a range wholly off the scale is dropped. One that merely touches an end is kept: on an
    // arc from π to 2π, 1 to 1.3 is cut to an arc of no length at 2π.
    if ((rangeStart < m_startAngle && rangeEnd < m_startAngle) || (rangeStart > arcEnd && rangeEnd > arcEnd))
        return;
    // Clamped as angles, after the order is settled: on an arc from π to 2π, 0.5 to 1.2 becomes
    // 1.5π to 2.2π and is cut to end at 2π.
    if (rangeStart < m_startAngle)
        rangeStart = m_startAngle;
    if (rangeEnd > arcEnd)
        rangeEnd = arcEnd;
    auto band = std::make_shared<ZLGaugeArcShapeLayer>();
    band->setAnimates(animates);
    band->setEdgeType(ZLGaugeEdgeType::butt);
    band->setArcColor(rangeColor);
    band->setStartAngle(rangeStart);
    band->setEndAngle(rangeEnd);
    // Held twice: the list lets reDraw() and animate() reach the range, the group paints it.
    // Removing has to undo both.
    m_rangeShapeLayers.push_back(band);
    m_rangesView.addSublayer(band);
}

void ZLRadialGaugeView::addTickLineAtValue(double value, const QColor &lineColor, const QString &caption)
{
    auto tick = std::make_shared<ZLTickLineLayer>();
    tick->setCaption(caption);
    tick->setEdgeType(ZLGaugeEdgeType::butt);
    tick->setArcColor(lineColor);
    // Unlike a range, a tick is not limited to the scale: on an arc from π to 2π, a value of 1.1
    // stands π/10 past the end.
    tick->setStartAngle(m_startAngle + valueToAngleDelta(value));
    m_tickLineShapeLayers.push_back(tick);
    m_tickLinesView.addSublayer(tick);
}

void ZLRadialGaugeView::removeAll()
{
    // The background, needle, hub and the two end captions stay, as do the angles and the value.
    removeAllRanges();
    removeAllCaptions();
}

void ZLRadialGaugeView::removeAllRanges()
{
    // Taken out of the group before the list is cleared, since the loop finds the layers through
    // the list.
    for (const auto &band : m_rangeShapeLayers)
        m_rangesView.removeSublayer(band.get());
    m_rangeShapeLayers.clear();
}

void ZLRadialGaugeView::removeAllCaptions()
{
    // Removes the tick lines, each of which carries its own caption; the minimum and maximum
    // captions are not touched.
    for (const auto &tick : m_tickLineShapeLayers)
        m_tickLinesView.removeSublayer(tick.get());
    m_tickLineShapeLayers.clear();
}

void ZLRadialGaugeView::setFormatter(const ZLNumberFormatter &formatter)
{
    // The six settings cleared, then patterns and prefixes copied; the suffixes belong to the
    // captions, and nothing else of the given formatter is taken.
    m_gaugeNumberFormatter = std::make_unique<ZLNumberFormatter>();
    // An empty positive pattern is skipped and leaves the new formatter's own, whereas the
    // negative pattern and both prefixes are copied even when empty. Captions already made are not
    // written again, so give the formatter before the minimum and maximum values.
    if (const QString pattern = formatter.positiveFormat(); !pattern.isEmpty())
        m_gaugeNumberFormatter->setPositiveFormat(pattern);
    m_gaugeNumberFormatter->setNegativeFormat(formatter.negativeFormat());
    m_gaugeNumberFormatter->setPositivePrefix(formatter.positivePrefix());
    m_gaugeNumberFormatter->setNegativePrefix(formatter.negativePrefix());
}

void ZLRadialGaugeView::setPaintsParentBackground(bool paints)
{
    m_paintsParentBackground = paints;
    // An opaque view: the window fills nothing beneath it.
    setAttribute(Qt::WA_OpaquePaintEvent, paints);
    update();
}

void ZLRadialGaugeView::layoutSubviews()
{
    reDraw();
}

void ZLRadialGaugeView::changeEvent(QEvent *event)
{
    kit::LayoutView::changeEvent(event);
    // Margins can change while the widget keeps its size, and the frames come from the contents
    // rectangle, so they are worked out again here.
    if (event->type() == QEvent::ContentsRectChange)
        reDraw();
}

void ZLRadialGaugeView::paintEvent(QPaintEvent *event)
{
    stepsPainted();
    // Listed from bottom to top: ranges, ticks, captions, then the needle and hub over everything.
    m_paintCache.paintView(*this, event->region(), {&m_rangesView, &m_tickLinesView, &m_captionsView, &m_needleView},
                           m_paintsParentBackground);
}
