// The gauges' layers one by one: geometry from their bounds, the paths they build, what shows at
// once and what waits for reDraw(), and their animations' keys.

#include "GaugesTestSupport.h"

#include "platform/kit/test/Harness.h"

#include <QFontMetricsF>

namespace {

// One size and the geometry it must give. The radius is 0.9 of the smaller of half the width and
// the full height; the centre lies halfway across, half a radius below the middle. For 100 x 300
// that is 0.9 * 50 = 45 and y = 150 + 22.5 = 172.5. An empty size gives zeros.
struct ShapeCase
{
    QSizeF size;
    double radius;
    QPointF center;
};

TEST(GaugeArcShapeLayer, RadiusAndCentreComeFromItsBounds)
{
    const ShapeCase cases[] = {
        {{300, 100}, 90, {150, 95}},
        {{100, 300}, 45, {50, 172.5}},
        {{200, 200}, 90, {100, 145}},
        {{0, 0}, 0, {0, 0}},
    };
    for (const ShapeCase &c : cases) {
        ZLGaugeArcShapeLayer layer;
        layer.setFrame(QRectF(QPointF(7, 9), c.size)); // the origin plays no part
        EXPECT_DOUBLE_EQ(layer.shapeRadius(), c.radius);
        EXPECT_TRUE(near(layer.shapeCenter(), c.center));
        EXPECT_EQ(layer.layerGap(), 0);
    }
}

TEST(GaugeArcShapeLayer, ArcIsHalfTheShapeRadiusAndOnlyReDrawMovesIt)
{
    ZLGaugeArcShapeLayer layer;
    // A new layer strokes with a fully transparent colour, so nothing shows until a colour is set.
    EXPECT_EQ(layer.strokeColor().alpha(), 0);
    EXPECT_EQ(layer.lineCap(), Qt::FlatCap);
    layer.setFrame(QRectF(0, 0, 300, 100));
    layer.reDraw();
    // ASSERT rather than EXPECT, because the lines below dereference arc() and must not run when
    // it is empty.
    ASSERT_TRUE(layer.arc());
    // Half of the shape radius of 90: a stroke 90 wide on this line would reach from the centre to
    // the rim and fill a sector.
    EXPECT_DOUBLE_EQ(layer.arc()->radius, 45);
    EXPECT_TRUE(near(layer.arc()->center, {150, 95}));
    EXPECT_DOUBLE_EQ(layer.arc()->startAngle, pi);
    EXPECT_DOUBLE_EQ(layer.arc()->endAngle, 2 * pi);

    // The new angle is stored but the built arc keeps its old start until the reDraw() below,
    // whereas colour and line cap take effect at once.
    layer.setStartAngle(3 * pi / 2);
    EXPECT_DOUBLE_EQ(layer.arc()->startAngle, pi);
    layer.setArcColor(Qt::red);
    EXPECT_EQ(layer.strokeColor(), QColor(Qt::red));
    layer.setEdgeType(ZLGaugeEdgeType::square);
    EXPECT_EQ(layer.lineCap(), Qt::SquareCap);
    layer.reDraw();
    EXPECT_DOUBLE_EQ(layer.arc()->startAngle, 3 * pi / 2);
}

TEST(GaugeArcShapeLayer, AnimatesOnlyWhenAskedAndEndsShowingTheWholeArc)
{
    kit::test::Harness harness;
    ZLGaugeArcShapeLayer layer;
    layer.setFrame(QRectF(0, 0, 300, 100));
    layer.reDraw();
    layer.animate();
    // Animating is off by default, so this call must add no animation.
    EXPECT_TRUE(layer.animationKeys().isEmpty());
    layer.setAnimates(true);
    layer.animate();
    // A repeated call must leave a single animation under the key, not a second one beside it.
    layer.animate();
    EXPECT_EQ(layer.animationKeys(), QStringList{QStringLiteral("strokeEnd")});
    // Zero as soon as animate() returns, before any time passes, so the whole arc doesn't flash up
    // first.
    EXPECT_EQ(layer.shownStrokeEnd(), 0);
    ASSERT_TRUE(harness.flush());
    EXPECT_TRUE(layer.animationKeys().isEmpty());
    EXPECT_EQ(layer.shownStrokeEnd(), 1);
}

TEST(GaugeArcShapeLayer, StrokeGrowsAlongTheArcWithTheEaseInOutCurve)
{
    // The checks below read values partway through the run, so they need time that moves by the
    // amounts given to advance().
    kit::test::Harness harness(kit::DeviceProfile::phone(), kit::Orientation::Portrait, kit::AnimationClock::Mode::Stepped);
    ZLGaugeArcShapeLayer layer;
    layer.setAnimates(true);
    layer.animate();
    harness.advance(0.3);
    // 0.3 is half of the 0.6 duration, and an ease-in-out curve is symmetric, so half the time
    // gives half the stroke.
    EXPECT_NEAR(layer.shownStrokeEnd(), 0.5, 1e-6);
    harness.advance(0.1);
    EXPECT_NEAR(layer.shownStrokeEnd(), kit::TimingCurve::easeInOut().value(0.4 / 0.6, 0.6), 1e-6);
    // Brings the total to 0.7, past the 0.6 duration, so the animation must have removed itself.
    harness.advance(0.3);
    EXPECT_TRUE(layer.animationKeys().isEmpty());
}

// A tick in a 300 x 100 frame, centre (150, 95) and radius 90. Y grows downwards, so pi points
// left, 3 * pi / 2 up and 2 * pi right. The outer end stays on the rim and the length is taken off
// towards the centre: at pi with length 45, from x = 150 - 90 = 60 in to 105. Length 0 puts both
// ends on the rim.
struct TickCase
{
    double angle, length;
    QPointF inner, outer;
};

TEST(ZLTickLineLayer, RunsInwardFromTheRimAlongItsStartAngle)
{
    const TickCase cases[] = {
        {3 * pi / 2, 90, {150, 95}, {150, 5}},
        {3 * pi / 2, 0, {150, 5}, {150, 5}},
        {pi, 45, {105, 95}, {60, 95}},
        {2 * pi, 90, {150, 95}, {240, 95}},
    };
    for (const TickCase &c : cases) {
        ZLTickLineLayer tick;
        tick.setFrame(QRectF(0, 0, 300, 100));
        tick.setStartAngle(c.angle);
        tick.setEndAngle(0); // plays no part
        tick.setLentgh(c.length);
        tick.reDraw();
        EXPECT_TRUE(near(tick.startPoint(), c.inner, 1e-9));
        EXPECT_TRUE(near(tick.endPoint(), c.outer, 1e-9));
        EXPECT_EQ(tick.lineWidth(), 1);
        // The path must run from the inner end to the outer one; the reverse order would end it at
        // the inner point.
        EXPECT_TRUE(near(tick.path().pointAtPercent(1), c.outer, 1e-9));
    }
}

TEST(ZLGaugeNeedleLayer, PointsAlongTheMiddleOfItsAnglesToTheFullRadius)
{
    ZLGaugeNeedleLayer needle;
    needle.setFrame(QRectF(0, 0, 300, 100));
    needle.reDraw();
    EXPECT_EQ(needle.lineWidth(), 2);
    EXPECT_TRUE(near(needle.path().pointAtPercent(0), {150, 95}, 1e-9));
    // The default angles, pi and 2 * pi, have their middle at 3 * pi / 2, straight up: y = 95 - 90
    // = 5.
    EXPECT_TRUE(near(needle.path().pointAtPercent(1), {150, 5}, 1e-9));
    needle.setStartAngle(pi);
    needle.setEndAngle(pi);
    needle.reDraw();
    EXPECT_TRUE(near(needle.path().pointAtPercent(1), {60, 95}, 1e-9));
}

TEST(ZLGaugeNeedleLayer, AlwaysAnimatesFromItsMoveAngleBackToItsPlace)
{
    kit::test::Harness harness(kit::DeviceProfile::phone(), kit::Orientation::Portrait, kit::AnimationClock::Mode::Stepped);
    ZLGaugeNeedleLayer needle;
    needle.setAnimationMoveByAngle(pi / 2);
    // Unlike the arc layer, the needle needs no setAnimates(true) first.
    needle.animate();
    EXPECT_EQ(needle.animationKeys(), QStringList{QStringLiteral("transform.rotation.z")});
    // The run starts a full move angle behind the resting place and ends at rotation 0, so the
    // needle's path itself never has to change.
    EXPECT_DOUBLE_EQ(needle.presentedRotation(), -pi / 2);
    harness.advance(0.3);
    EXPECT_NEAR(needle.presentedRotation(), -pi / 4, 1e-9);
    // A second call starts again from the beginning.
    needle.animate();
    EXPECT_DOUBLE_EQ(needle.presentedRotation(), -pi / 2);
    // Longer than the whole restarted run, counted from the second animate().
    harness.advance(0.7);
    EXPECT_TRUE(needle.animationKeys().isEmpty());
    EXPECT_EQ(needle.presentedRotation(), 0);
}

TEST(ZLGaugeCenterLayer, RadiusFollowsTheLineWidthItSetsAsItDraws)
{
    ZLGaugeCenterLayer hub;
    hub.setFrame(QRectF(0, 0, 300, 100));
    hub.reDraw();
    EXPECT_EQ(hub.lineWidth(), 8);
    ASSERT_TRUE(hub.arc());
    // Half the line width of 8, so the stroke covers everything from the centre out to 8 and
    // leaves no hole. The radius has to be taken after the width is set, or a first reDraw() would
    // use the old width.
    EXPECT_DOUBLE_EQ(hub.arc()->radius, 4);
    EXPECT_DOUBLE_EQ(hub.arc()->sweep(), pi); // the default angles: a half disc over the centre
    hub.setStartAngle(0);
    hub.setEndAngle(2 * pi);
    hub.reDraw();
    EXPECT_DOUBLE_EQ(hub.arc()->sweep(), 2 * pi);
}

// Where a caption is anchored and what it says. The anchor lies 1.02 lengths from the centre along
// the angle; the frame stands on it, centred, and is then moved by the offset. At 3 * pi / 2 with
// length 90, the bottom edge is at 95 - 91.8 = 3.2.
struct CaptionCase
{
    double angle, length;
    QPointF center, offset;
    QString text;
};

TEST(ZLCaptionLayer, FrameIsCentredTwoPercentOutsideTheLengthAndNoWiderThanIt)
{
    const CaptionCase cases[] = {
        {pi, 100, {150, 95}, {0, 20}, QStringLiteral("40")},
        {0, 90, {150, 95}, {0, 20}, QStringLiteral("1,500")},
        {3 * pi / 2, 90, {150, 95}, {0, 0}, QStringLiteral("a caption much wider than ninety points")},
        {pi, 0, {150, 95}, {0, 20}, QStringLiteral("nothing shows")},
    };
    for (const CaptionCase &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        ZLCaptionLayer caption;
        caption.setCaptionOriginAngle(c.angle);
        caption.setCaptionOriginLength(c.length);
        caption.setCaptionOriginCenter(c.center);
        caption.setCaptionOffset(c.offset);
        caption.setCaptionText(c.text);
        // Captions rotate by default, which would replace the plain frame expected here.
        caption.setRotates(false);
        const QSizeF text = caption.calculatedTextSize();
        // The length caps the width, so a length of 0 gives a frame of no width, while the height
        // stays that of the text.
        const double width = std::min(text.width(), c.length);
        const QRectF expected(c.center.x() + std::cos(c.angle) * 1.02 * c.length - width / 2 + c.offset.x(),
                              c.center.y() + std::sin(c.angle) * 1.02 * c.length - text.height() + c.offset.y(), width,
                              text.height());
        caption.reDraw();
        EXPECT_TRUE(near(caption.frame().topLeft(), expected.topLeft(), 1e-9));
        EXPECT_DOUBLE_EQ(caption.frame().width(), expected.width());
        EXPECT_DOUBLE_EQ(caption.frame().height(), expected.height());
        EXPECT_EQ(caption.rotation(), 0);
    }
}

TEST(ZLCaptionLayer, ReadsTheSkinsDashboardFontAndColourAndMeasuresInIt)
{
    ZLCaptionLayer caption;
    ASSERT_TRUE(caption.font());
    EXPECT_DOUBLE_EQ(caption.fontSize(), 11);
    ASSERT_TRUE(caption.textColor());
    EXPECT_EQ(caption.textColor()->name(), QStringLiteral("#555555"));
    caption.setCaptionText(QStringLiteral("1.5K"));
    const QSizeF expected = QFontMetricsF(*caption.font()).size(0, QStringLiteral("1.5K"));
    EXPECT_EQ(caption.calculatedTextSize(), expected);
    // Clearing the colour leaves it empty; it doesn't fall back to the skin's.
    caption.setTextColor(std::nullopt);
    EXPECT_FALSE(caption.textColor());
}

TEST(ZLCaptionLayer, RotatedCaptionRunsAlongTheArcAndIsTwiceTheFontSizeHigh)
{
    ZLCaptionLayer caption;
    caption.setCaptionText(QStringLiteral("Target"));
    caption.setCaptionOriginLength(90);
    caption.setCaptionOriginCenter(QPointF(150, 95));
    caption.setCaptionOriginAngle(pi);
    caption.reDraw();
    const QRectF placed = caption.calculatedFrame();
    EXPECT_DOUBLE_EQ(caption.frame().height(), 2 * caption.fontSize());
    // Turned a quarter further than pi: its box width is the placed frame's height.
    EXPECT_NEAR(caption.frame().width(), placed.height(), 1e-9);
    // Turning keeps the centre, so the caption stays where the unrotated frame would have put it.
    EXPECT_TRUE(near(caption.frame().center(), placed.center(), 1e-9));
    // The origin angle plus a quarter turn, which is the arc's direction at that point: pi + pi /
    // 2.
    EXPECT_DOUBLE_EQ(caption.rotation(), 3 * pi / 2);
}

TEST(ZLGaugeCircleShapeLayer, ArcAndPointSitOnTheCentreLineInsideTheBounds)
{
    ZLGaugeCircleShapeLayer arc;
    EXPECT_EQ(arc.strokeColor().alpha(), 0);
    EXPECT_EQ(arc.lineCap(), Qt::RoundCap);
    arc.setFrame(QRectF(0, 0, 200, 100));
    EXPECT_TRUE(near(arc.shapeCenter(), {100, 50}));
    EXPECT_DOUBLE_EQ(arc.shapeRadius(), 50);
    arc.reDraw();
    EXPECT_EQ(arc.lineWidth(), 3);
    ASSERT_TRUE(arc.arc());
    // The bounds' radius of 50 less the line width of 3, so the stroke's outer edge, at 48.5,
    // stays inside the bounds.
    EXPECT_DOUBLE_EQ(arc.arc()->radius, 47);
    // Start π, end 0 (the defaults): the upper half, from 9 o'clock over 12 to 3 o'clock.
    EXPECT_TRUE(near(arc.path().pointAtPercent(0), {53, 50}, 1e-6));
    EXPECT_TRUE(near(arc.path().pointAtPercent(1), {147, 50}, 1e-6));
    // Y grows downwards, so an arc that took the lower half instead would reach down to 97.
    EXPECT_LT(arc.path().boundingRect().bottom(), 50.001);

    // Move angles and the centres they give. The angle counts clockwise from 12 o'clock, unlike
    // the arc's own angles, which count from 3 o'clock: 0 gives the top, y = 50 - 47 = 3, and pi /
    // 2 the right, x = 100 + 47 = 147.
    const std::pair<double, QPointF> points[] = {{pi / 2, {147, 50}}, {0, {100, 3}}, {pi, {100, 97}}};
    for (const auto &[angle, center] : points) {
        ZLGaugePointLayer point;
        point.setFrame(QRectF(0, 0, 200, 100));
        point.setStartAngle(1.234); // never read
        point.setEndAngle(-4);
        point.setAnimationMoveByAngle(angle);
        point.reDraw();
        EXPECT_EQ(point.lineWidth(), 6);
        ASSERT_TRUE(point.arc());
        EXPECT_TRUE(near(point.arc()->center, center, 1e-9));
        // Half the line width of 6, so the full turn is painted as a solid dot.
        EXPECT_DOUBLE_EQ(point.arc()->radius, 3);
        EXPECT_DOUBLE_EQ(point.arc()->sweep(), 2 * pi);
    }
}

TEST(ZLGaugeCircleShapeLayer, CircleColourShowsAtOnceAndReplacesTheStartColour)
{
    ZLGaugeCircleShapeLayer arc;
    arc.setStartColor(Qt::green);
    arc.setCircleColor(Qt::blue);
    // Both colours share one value here: the later call wins, and the stroke shows it without a
    // reDraw().
    EXPECT_EQ(arc.startColor(), QColor(Qt::blue));
    EXPECT_EQ(arc.strokeColor(), QColor(Qt::blue));
    arc.setEdgeType(ZLGaugeEdgeType::butt);
    EXPECT_EQ(arc.lineCap(), Qt::FlatCap);
}

} // namespace
