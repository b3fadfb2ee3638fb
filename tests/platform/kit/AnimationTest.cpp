/*
 * Drives view animations, timing curves and transforms, and compares the model value that a view
 * reports with what its widget really shows. A change made inside animate() reaches the model at
 * once, while the widget follows as the harness's clock moves. How a test waits depends on that
 * clock: flush() settles the default one, advance() moves the stepped one by a given time, and the
 * real one needs the main loop to run.
 */
#include "platform/foundation/Dispatch.h"
#include "platform/kit/AnimationClock.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/Screen.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/View.h"
#include "platform/kit/test/Harness.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

using namespace kit;

TEST(Animation, InstantClock_EndsOnALaterTurnAndRunsTheCompletion)
{
    test::Harness harness;
    QWidget parent;
    auto *w = new QWidget(&parent);
    w->setGeometry(0, 0, 10, 10);
    // Being optional, it tells a completion that has not run from one that ran with false.
    std::optional<bool> finished;
    animate(0.3, [w] {
        view::setFrame(w, QRect(100, 0, 10, 10));
        view::setAlpha(w, 0.5);
    }, [&](bool f) { finished = f; });
    // The model value is there at once; the view gets there when the animation does.
    EXPECT_EQ(view::frame(w), QRect(100, 0, 10, 10));
    // The widget's own geometry is the shown position, so it must still hold the start value until
    // the flush.
    EXPECT_EQ(w->geometry().x(), 0);
    EXPECT_FALSE(finished.has_value());
    harness.flush();
    EXPECT_EQ(finished, true);
    EXPECT_EQ(w->geometry().x(), 100);
    EXPECT_DOUBLE_EQ(view::presentationAlpha(w), 0.5);
}

TEST(Animation, SteppedClock_MovesByTheCurve)
{
    test::Harness harness(DeviceProfile::phone(), Orientation::Portrait, AnimationClock::Mode::Stepped);
    QWidget parent;
    auto *w = new QWidget(&parent);
    w->setGeometry(0, 0, 10, 10);
    // With a linear curve over 1.0 the position is simply the share of time passed: 0.25 gives x =
    // 25, and 0.25 + 0.5 gives 75.
    animate(1.0, 0, AnimationOptionCurveLinear, [w] { view::setFrame(w, QRect(100, 0, 10, 10)); });
    harness.advance(0.25);
    EXPECT_NEAR(w->geometry().x(), 25, 1);
    harness.advance(0.5);
    EXPECT_NEAR(w->geometry().x(), 75, 1);
    // Time now adds up to 1.25, past the end, and x has to stop at 100 instead of running on to
    // 125.
    harness.advance(0.5);
    EXPECT_EQ(w->geometry().x(), 100);
}

TEST(Animation, NewAnimationOfTheSameProperty_TakesOverAndTheOldReportsUnfinished)
{
    test::Harness harness(DeviceProfile::phone(), Orientation::Portrait, AnimationClock::Mode::Stepped);
    QWidget parent;
    auto *w = new QWidget(&parent);
    std::optional<bool> first, second;
    animate(1.0, [w] { view::setAlpha(w, 0); }, [&](bool f) { first = f; });
    harness.advance(0.5);
    animate(0.2, 0, AnimationOptionBeginFromCurrentState, [w] { view::setAlpha(w, 1); }, [&](bool f) { second = f; });
    // This goes past the end of both animations. The first would have ended at 1.0 had it kept
    // running, so its false shows that it was replaced at 0.5.
    harness.advance(2.0);
    EXPECT_EQ(first, false);
    EXPECT_EQ(second, true);
    EXPECT_DOUBLE_EQ(view::presentationAlpha(w), 1.0);
}

TEST(Animation, ZeroDurationAndNoChanges_StillCompleteLater)
{
    test::Harness harness;
    int runs = 0;
    animate(0, [] {}, [&](bool) { ++runs; });
    animate(0.3, [] {}, [&](bool) { ++runs; });
    // Even a duration of 0 must not call the completion from within animate(), so a caller can
    // rely on it coming later.
    EXPECT_EQ(runs, 0);
    harness.flush();
    EXPECT_EQ(runs, 2);
}

TEST(Animation, Curves_StartAtZeroAndEndAtOne)
{
    for (const TimingCurve &curve : {TimingCurve::linear(), TimingCurve::easeInOut(), TimingCurve::easeIn(), TimingCurve::easeOut(),
                                     TimingCurve::spring(0.5, 0), TimingCurve::spring(0.5, 10), TimingCurve::spring(300, 5)}) {
        EXPECT_DOUBLE_EQ(curve.value(0, 0.3), 0.0);
        EXPECT_DOUBLE_EQ(curve.value(1, 0.3), 1.0);
        // Guards against a curve that is still far away and only jumps to 1 at its last point: at
        // 0.99 it must lie between 0.95 and 1.05.
        EXPECT_NEAR(curve.value(0.99, 0.3), 1.0, 0.05);
    }
    // An under-damped spring overshoots on the way.
    double peak = 0;
    // Both ends are left out because they are exactly 0 and 1, so a peak above 1 can only come
    // from the swing in between.
    for (int i = 1; i < 100; ++i)
        peak = std::max(peak, TimingCurve::spring(0.5, 0).value(i / 100.0, 0.3));
    EXPECT_GT(peak, 1.0);
}

TEST(Animation, Transform_IsDrawnByAProxyAndTheViewComesBackWithIdentity)
{
    test::Harness harness;
    QWidget parent;
    parent.resize(200, 200);
    auto *w = new QWidget(&parent);
    w->setGeometry(50, 50, 100, 100);
    parent.show();
    view::setTransform(w, QTransform::fromScale(0.5, 0.5));
    EXPECT_NE(parent.findChild<QWidget *>(QStringLiteral("kit.transformproxy")), nullptr);
    // Nothing runs between this call and the checks, so the proxy has to be out of the parent's
    // tree by the time setTransform returns.
    view::setTransform(w, QTransform());
    EXPECT_EQ(parent.findChild<QWidget *>(QStringLiteral("kit.transformproxy")), nullptr);
    EXPECT_EQ(w->graphicsEffect(), nullptr);
}

// An image view turned within its bounds (an arrow turned a quarter) draws the turn itself: no
// proxy grabs it, and what shows is the turned picture, also once it is shown after the turn.
TEST(Animation, ImageViewTurnedWithinItsBounds_DrawsTheTurnItselfWithoutAProxy)
{
    test::Harness harness;
    QImage halves(20, 20, QImage::Format_ARGB32_Premultiplied);
    halves.fill(Qt::blue);
    {
        // The inner scope ends the painter before the image is handed to the view. Red on the left
        // and blue on the right make a turn visible.
        QPainter painter(&halves);
        painter.fillRect(0, 0, 10, 20, Qt::red);
    }
    QWidget parent;
    parent.resize(100, 100);
    auto *arrow = new ImageView(halves, &parent);
    // The view is square, so a quarter turn covers the same 20 x 20 pixels and stays within its
    // bounds.
    arrow->setGeometry(40, 40, 20, 20);
    // Turned before it is shown, as a header's arrow is when the header is made.
    view::setTransform(arrow, QTransform().rotate(90));
    parent.show();
    EXPECT_EQ(parent.findChild<QWidget *>(QStringLiteral("kit.transformproxy")), nullptr);
    EXPECT_EQ(arrow->graphicsEffect(), nullptr);
    EXPECT_EQ(view::transform(arrow), QTransform().rotate(90));
    // A point in the parent's coordinates with the colour expected in each state. The points lie 5
    // pixels from the view's middle at 50, clear of the colour edge. At (55, 45), top right, the
    // turned picture is red and the plain one blue.
    struct Probe
    {
        QPoint at;
        bool redTurned;
        bool redPlain;
    };
    // A quarter turn clockwise on screen takes the left half to the top.
    const std::vector<Probe> probes{{{55, 45}, true, false}, {{45, 55}, false, true}, {{45, 45}, true, true}, {{55, 55}, false, false}};
    const QImage turned = parent.grab().toImage();
    view::setTransform(arrow, QTransform());
    const QImage plain = parent.grab().toImage();
    // The grabbed image is in device pixels: at a ratio of 2, the point (55, 45) is read at (110,
    // 90).
    const double ratio = turned.devicePixelRatio();
    // Smooth drawing may round a channel by one.
    auto isRed = [](const QColor &c) { return c.red() > 250 && c.blue() < 5; };
    auto isBlue = [](const QColor &c) { return c.blue() > 250 && c.red() < 5; };
    for (const Probe &probe : probes) {
        const QPoint pixel(int(probe.at.x() * ratio), int(probe.at.y() * ratio));
        const QColor t = turned.pixelColor(pixel), p = plain.pixelColor(pixel);
        EXPECT_TRUE(probe.redTurned ? isRed(t) : isBlue(t)) << probe.at.x() << "," << probe.at.y() << " " << t.name().toStdString();
        EXPECT_TRUE(probe.redPlain ? isRed(p) : isBlue(p)) << probe.at.x() << "," << probe.at.y() << " " << p.name().toStdString();
    }
    // A turn that reaches outside the view is drawn by a proxy.
    arrow->setGeometry(30, 45, 40, 10);
    // Turned, the 40 x 10 view needs 40 pixels of height and has only 10.
    view::setTransform(arrow, QTransform().rotate(90));
    EXPECT_NE(parent.findChild<QWidget *>(QStringLiteral("kit.transformproxy")), nullptr);
}

TEST(Animation, RealClock_DrivesAPresentationToItsEnd)
{
    test::Harness harness(DeviceProfile::phone(), Orientation::Portrait, AnimationClock::Mode::Real);
    auto root = std::make_shared<ViewController>();
    harness.setRootViewController(root);
    auto panel = std::make_shared<ViewController>();
    bool presented = false;
    root->present(panel, true, [&] { presented = true; });
    // Nothing steps the clock here, so the main loop has to run until the completion sets the
    // flag. Only then are the final frames compared.
    EXPECT_TRUE(platform::dispatch::runMainUntil([&] { return presented; }, 20000));
    EXPECT_EQ(view::frame(panel->view()), QRect(0, 0, 375, 667));
    EXPECT_EQ(panel->view()->geometry(), QRect(0, 0, 375, 667));
}

TEST(Harness, TeardownWithAFingerStillHoldingATransition_LeavesABareScreen)
{
    {
        test::Harness harness;
        auto root = std::make_shared<ViewController>();
        auto navigation = std::make_shared<NavigationController>(root);
        harness.setRootViewController(navigation);
        navigation->pushViewController(std::make_shared<ViewController>(), false);
        harness.flush();
        // The drag starts 3 pixels from the left edge, and the last argument, false, keeps the
        // finger down. The pop therefore stays under way, which needs the second screen pushed
        // above.
        harness.pan(QPoint(3, 300), QPoint(150, 300), 0.5, 10, false);
        EXPECT_TRUE(navigation->isTransitioning());
        auto modal = std::make_shared<ViewController>();
        // Presented in the middle of the transition and never flushed, so the harness is torn down
        // with both unsettled.
        root->present(modal, false);
    }
    // Screen::main() is shared by both harnesses, so anything the first left behind would show
    // here. The one window expected is the new harness's own.
    test::Harness next;
    EXPECT_EQ(next.topViewController(), nullptr);
    EXPECT_EQ(Screen::main().windows().size(), 1u);
}
