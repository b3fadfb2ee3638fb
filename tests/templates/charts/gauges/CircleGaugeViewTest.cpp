// The circle gauge view: set up as the dashboard's circle tile does, the value arc and the point
// for values inside and outside 0 to 1, setter order, colours, animations and bad input.

#include "GaugesTestSupport.h"

#include "platform/kit/test/Harness.h"

#include <limits>

namespace {


class CircleGauge : public ::testing::Test
{
protected:
    // Declared before the view, so the harness is up before the view exists and is torn down after
    // it.
    kit::test::Harness harness;
    ZLCircleGaugeView view{nullptr};

    // As the tile does once it has its gauge: a full ring from 12 o'clock.
    void setUpAsTile(int width, int height)
    {
        view.resize(width, height);
        view.setStartAngle(3 * pi / 2);
        // One whole turn past the start, which the arcs draw as a full ring. An equal start and
        // end would give a sweep of 0.
        view.setEndAngle(3 * pi / 2 + 2 * pi);
        view.setBackgroundCircleColor(QColor(0xA0, 0xA4, 0xA8));
        view.setForegroundCircleStartColor(Qt::transparent);
    }
    // The point is an arc layer of its own, so the centre of its arc is where the point sits on
    // the ring.
    QPointF pointCenter() { return A::point(view).arc()->center; }
};

struct ValueCase
{
    double value;
    double arcSweep;
    QPointF point;
};

TEST_F(CircleGauge, TileSetUpDrawsAFullTrackAndPutsThePointOnTheValueArcsEnd)
{
    setUpAsTile(200, 200);
    view.setForegroundCircleColor(Qt::blue);
    // The point lies at 3π/2 plus value times 2π, clockwise, 97 from the centre. For 0.25 that is
    // 3 o'clock: x is 100 + 97, or 197, and y stays 100. Values 0 and 1 share the top point and
    // differ in the sweep of the arc.
    const ValueCase cases[] = {
        {0.25, pi / 2, {197, 100}},
        {0.5, pi, {100, 197}},
        {1, 2 * pi, {100, 3}},
        {0, 0, {100, 3}},
    };
    for (const ValueCase &c : cases) {
        SCOPED_TRACE(c.value);
        view.setValue(c.value);
        const GaugeArc track = *A::track(view).arc();
        EXPECT_TRUE(near(track.center, {100, 100}));
        EXPECT_DOUBLE_EQ(track.radius, 97);
        EXPECT_DOUBLE_EQ(track.sweep(), 2 * pi);
        EXPECT_EQ(A::track(view).lineWidth(), 3);
        EXPECT_NEAR(A::valueArc(view).arc()->sweep(), c.arcSweep, 1e-12);
        EXPECT_DOUBLE_EQ(A::valueArc(view).arc()->startAngle, 3 * pi / 2);
        EXPECT_TRUE(near(pointCenter(), c.point, 1e-9));
        EXPECT_TRUE(near(A::point(view).anchorPoint(), {0.5, 0.5}));
    }
}

TEST_F(CircleGauge, DefaultAnglesGiveAHalfRingOverTheTop)
{
    view.resize(200, 200);
    view.setValue(0.5);
    // From π over half of the sweep of π, so the arc ends at 3π/2, the top.
    EXPECT_DOUBLE_EQ(A::valueArc(view).endAngle(), 3 * pi / 2);
    EXPECT_DOUBLE_EQ(A::track(view).arc()->sweep(), pi); // the layers' own defaults: π to 0
    view.setEndAngle(0);
    view.setStartAngle(pi);
    view.setValue(1);
    EXPECT_DOUBLE_EQ(A::track(view).arc()->sweep(), pi);
    EXPECT_DOUBLE_EQ(A::valueArc(view).arc()->sweep(), pi);
}

TEST_F(CircleGauge, ValuesOutsideZeroToOneAreClampedForTheArcButNotForThePoint)
{
    setUpAsTile(200, 200);
    view.setValue(2);
    EXPECT_DOUBLE_EQ(view.value(), 2);
    EXPECT_DOUBLE_EQ(A::valueArc(view).arc()->sweep(), 2 * pi);
    // Two whole turns, 2 x 2π, although the arc stops after one.
    EXPECT_DOUBLE_EQ(A::point(view).animationMoveByAngle(), 4 * pi);
    view.setValue(-1);
    EXPECT_DOUBLE_EQ(A::valueArc(view).arc()->sweep(), 0);
    view.setValue(-0.25);
    // A quarter turn back from 12 o'clock is 9 o'clock, so x is 100 - 97.
    EXPECT_TRUE(near(pointCenter(), {3, 100}, 1e-9));
}

TEST_F(CircleGauge, EndAngleAfterValueMovesTheTrackButNotTheValueArc)
{
    setUpAsTile(200, 200);
    view.setValue(0.5);
    view.setEndAngle(2 * pi);
    EXPECT_DOUBLE_EQ(A::track(view).arc()->sweep(), 2 * pi); // until the next redraw
    view.show(); // a layout pass

    ASSERT_TRUE(harness.flush());
    EXPECT_DOUBLE_EQ(A::track(view).arc()->sweep(), pi / 2);
    // Still the end computed by setValue, 3π/2 plus half of 2π. A caller that changes the angles
    // must set the value again to move the arc.
    EXPECT_DOUBLE_EQ(A::valueArc(view).endAngle(), 5 * pi / 2);
}

TEST_F(CircleGauge, ForegroundColourRecoloursTheArcAndThePointAtOnce)
{
    setUpAsTile(200, 200);
    view.setValue(0.3);
    view.setForegroundCircleColor(Qt::magenta);
    EXPECT_EQ(A::valueArc(view).strokeColor(), QColor(Qt::magenta));
    EXPECT_EQ(A::point(view).strokeColor(), QColor(Qt::magenta));
    // The start colour was transparent until now; setting the foreground colour replaces it as
    // well.
    EXPECT_EQ(A::valueArc(view).startColor(), QColor(Qt::magenta));
    EXPECT_EQ(A::track(view).strokeColor(), QColor(0xA0, 0xA4, 0xA8));
    EXPECT_EQ(A::point(view).lineCap(), Qt::RoundCap);
}

TEST_F(CircleGauge, AnimationDrawsTheArcWhileThePointSweepsAndEndsWhereTheModelStands)
{
    kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Stepped);
    setUpAsTile(200, 200);
    view.setForegroundCircleColor(Qt::blue);
    view.setValue(0.25);
    view.animate();
    // The model already stands at the end, so the point starts turned back by its sweep, 0.25 x
    // 2π, and the rotation runs up to 0.
    EXPECT_DOUBLE_EQ(A::point(view).presentedRotation(), -pi / 2);
    EXPECT_EQ(A::valueArc(view).shownStrokeEnd(), 0);
    EXPECT_TRUE(A::track(view).animationKeys().isEmpty());
    harness.advance(0.3);
    // Half done after 0.3 seconds, so the whole animation takes 0.6; the later 0.7 is past its
    // end.
    EXPECT_NEAR(A::valueArc(view).shownStrokeEnd(), 0.5, 1e-6);
    EXPECT_NEAR(A::point(view).presentedRotation(), -pi / 4, 1e-6);
    view.animate(); // starts both again
    EXPECT_EQ(A::valueArc(view).shownStrokeEnd(), 0);
    harness.advance(0.7);
    EXPECT_TRUE(A::valueArc(view).animationKeys().isEmpty());
    EXPECT_TRUE(A::point(view).animationKeys().isEmpty());
    EXPECT_EQ(A::valueArc(view).shownStrokeEnd(), 1);
    EXPECT_EQ(A::point(view).presentedRotation(), 0);
    EXPECT_TRUE(near(pointCenter(), {197, 100}, 1e-9));
}

TEST_F(CircleGauge, ZeroSizeAndBadInputDrawNothingOutsideTheGauge)
{
    setUpAsTile(0, 0);
    view.setForegroundCircleColor(Qt::blue);
    view.setValue(0.4);
    // With a width of 0, an anchor given as a fraction of the size could become a division by
    // zero.
    EXPECT_TRUE(std::isfinite(A::point(view).anchorPoint().x()));
    EXPECT_TRUE(onlyInside(A::paintWithMargin(view, 20), 20));

    // A fresh gauge is made for each input, so one bad value cannot hide another. The cases with a
    // bad angle set a value afterwards, because that is the call that places the value arc.
    const std::function<void(ZLCircleGaugeView &)> inputs[] = {
        [](ZLCircleGaugeView &v) { v.setValue(kNaN); },
        [](ZLCircleGaugeView &v) { v.setValue(kInf); },
        [](ZLCircleGaugeView &v) { v.setValue(-kInf); },
        [](ZLCircleGaugeView &v) { v.setValue(1e300); },
        [](ZLCircleGaugeView &v) {
            v.setStartAngle(kNaN);
            v.setValue(0.5);
        },
        [](ZLCircleGaugeView &v) {
            v.setEndAngle(kInf);
            v.setValue(0.5);
        },
    };
    for (size_t i = 0; i < std::size(inputs); ++i) {
        SCOPED_TRACE(i);
        ZLCircleGaugeView gauge(nullptr);
        gauge.resize(120, 120);
        gauge.setStartAngle(3 * pi / 2);
        gauge.setEndAngle(7 * pi / 2);
        gauge.setBackgroundCircleColor(Qt::lightGray);
        gauge.setForegroundCircleColor(Qt::blue);
        inputs[i](gauge);
        gauge.animate();
        ASSERT_TRUE(harness.flush());
        EXPECT_TRUE(onlyInside(A::paintWithMargin(gauge, 20), 20));
    }
}

} // namespace
