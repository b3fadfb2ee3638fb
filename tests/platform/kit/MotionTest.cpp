// Animation groups, keyed animations, touches during animations, gestures and layout passes.

#include "platform/foundation/Dispatch.h"
#include "platform/kit/GestureRecognizer.h"
#include "platform/kit/KeyedAnimation.h"
#include "platform/kit/Layout.h"
#include "platform/kit/View.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/test/Harness.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>

#include <functional>
#include <utility>

#include <gtest/gtest.h>

using namespace kit;

namespace motion_test {

// Steps a harness clock by hand and checks what widgets show while animating, what gesture
// recognizers report and when layout passes run. The fixture installs a screen with a
// click-counting button and a plain area before each test body. Gesture tests attach a recognizer
// whose action records its states, then send taps or pans in window coordinates and compare the
// record. Animation tests read values partway through and again past the end, so the order of
// starting, advancing and reading matters. Layout tests use views that count their own passes,
// compared with a count taken beforehand.
class ButtonScreen : public ViewController
{
public:
    // The view owns both widgets as their parent. These pointers only observe them and turn null
    // if the widgets are destroyed.
    QPointer<QPushButton> button;
    QPointer<QWidget> area;
    int clicks = 0;
    void viewDidLoad() override
    {
        button = new QPushButton(QStringLiteral("Submit"), view());
        button->setObjectName(QStringLiteral("submit"));
        button->setGeometry(20, 100, 200, 44);
        // The button is also the context object, so the connection that captures this screen ends
        // when the button is destroyed.
        QObject::connect(button, &QPushButton::clicked, button, [this] { ++clicks; });
        area = new QWidget(view());
        area->setObjectName(QStringLiteral("area"));
        // Tests rely on this starting place: animations move the area from y 200 to y 300, so
        // halfway is 250. The button ends at y 144, clear of the area.
        area->setGeometry(0, 200, 375, 400);
    }
};

struct MotionFixture : ::testing::Test
{
    // Stepped mode moves time only as the tests advance it, which makes values partway through an
    // animation predictable. Declared before the screen, the harness is built first and destroyed
    // after the fixture has let go of the screen.
    test::Harness harness{DeviceProfile::phone(), Orientation::Portrait, AnimationClock::Mode::Stepped};
    Ref<ButtonScreen> screen = std::make_shared<ButtonScreen>();
    void SetUp() override
    {
        // The button and the area are created in viewDidLoad, so tests can use them only once the
        // screen is installed. The second that follows gives anything this starts time to finish
        // before the test body runs.
        harness.setRootViewController(screen);
        harness.advance(1);
    }
    // Turns a point inside the area into the window coordinates that the harness's taps and pans
    // take.
    QPoint areaPoint(int x, int y) const { return screen->area->mapTo(screen->area->window(), QPoint(x, y)); }
};

// Watches a recognizer's states.
struct States
{
    std::vector<GestureRecognizer::State> seen;
    GestureRecognizer::Action action()
    {
        // The action holds a pointer to this object, so a States must stay where it is and outlive
        // every recognizer that can still call it.
        return [this](GestureRecognizer &r) { seen.push_back(r.state()); };
    }
};

} // namespace motion_test

using namespace motion_test;

TEST_F(MotionFixture, ButtonBeingAnimated_TakesNoTapsUnlessTheOptionsAllow)
{
    QPushButton *button = screen->button;
    // Without options the button refuses touches while this runs. The first tap comes 0.2 s into
    // the 1 s animation and is lost; the second comes after 1.2 s, when it is over, and counts.
    animate(1.0, [button] { view::setAlpha(button, 0.5); });
    harness.advance(0.2);
    harness.tap(button);
    EXPECT_EQ(screen->clicks, 0);
    harness.advance(1.0);
    harness.tap(button);
    EXPECT_EQ(screen->clicks, 1);
    // The same kind of animation, again tapped at 0.2 s, but the option lets the tap through while
    // the alpha is still changing.
    animate(1.0, 0, AnimationOptionAllowUserInteraction, [button] { view::setAlpha(button, 1); });
    harness.advance(0.2);
    harness.tap(button);
    EXPECT_EQ(screen->clicks, 2);
}

TEST_F(MotionFixture, TransparentOrHiddenView_TakesNoTaps)
{
    QPushButton *button = screen->button;
    // Only the alpha differs between the two taps: the button keeps its place and is never hidden,
    // so zero alpha by itself must turn the first one away.
    view::setAlpha(button, 0);
    harness.tapAt(button->mapTo(button->window(), button->rect().center()));
    EXPECT_EQ(screen->clicks, 0);
    view::setAlpha(button, 1);
    harness.tap(button);
    EXPECT_EQ(screen->clicks, 1);
}

TEST_F(MotionFixture, BackgroundColour_AnimatesInTheGroupAndTheCompletionRunsLater)
{
    QWidget *area = screen->area;
    view::setBackgroundColor(area, QColor(0, 0, 0));
    // Empty until the completion runs, so a completion that has not come is told apart from one
    // that reports false.
    std::optional<bool> done;
    animate(1.0, 0, AnimationOptionCurveLinear, [area] {
        view::setBackgroundColor(area, QColor(200, 100, 0));
        view::setFrame(area, QRect(0, 300, 375, 400));
    }, [&](bool finished) { done = finished; });
    harness.advance(0.5);
    // The palette and the geometry hold what is shown at this moment. On a linear curve at half
    // time, red is halfway from 0 to 200 and y halfway from 200 to 300.
    EXPECT_NEAR(area->palette().color(QPalette::Window).red(), 100, 2);
    EXPECT_NEAR(area->geometry().y(), 250, 1);
    // Makes 1.1 s in all, past the end of the animation, so the final colour is compared exactly
    // and the completion must have run.
    harness.advance(0.6);
    EXPECT_EQ(area->palette().color(QPalette::Window), QColor(200, 100, 0));
    EXPECT_EQ(done, true);
}

TEST_F(MotionFixture, OverdampedSpring_ReachesTheEndWithoutOvershoot)
{
    QWidget *area = screen->area;
    // A damping of 8 is far above 1, the value at which a spring stops swinging past its end.
    animateWithSpring(1.0, 0, 8.0, 0, AnimationOptionNone, [area] { view::setFrame(area, QRect(0, 300, 375, 400)); });
    int highest = 0;
    // Seventy steps of a sixtieth make about 1.17 s, enough to pass the end. Looking after each
    // step catches an overshoot that the final position alone would not show.
    for (int i = 0; i < 70; ++i) {
        harness.advance(1.0 / 60);
        highest = std::max(highest, area->geometry().y());
    }
    EXPECT_EQ(area->geometry().y(), 300);
    EXPECT_LE(highest, 300);
}

TEST_F(MotionFixture, CrossDissolve_AppliesTheChangeAndCompletes)
{
    QWidget *area = screen->area;
    bool done = false;
    transition(area, 0.3, AnimationOptionTransitionCrossDissolve, [area] { view::setBackgroundColor(area, Qt::red); },
               [&](bool) { done = true; });
    // The change is made inside the call, while a child widget laid over the area still carries
    // the old look and fades.
    EXPECT_EQ(view::backgroundColor(area), QColor(Qt::red));
    EXPECT_NE(area->findChild<QWidget *>(QStringLiteral("kit.dissolve")), nullptr);
    harness.advance(0.4);
    EXPECT_TRUE(done);
    // The completion having run does not say that the overlay is already gone, so pending work is
    // run before looking for it.
    harness.flush();
    EXPECT_EQ(area->findChild<QWidget *>(QStringLiteral("kit.dissolve")), nullptr);
}

// A flip folds the old look about the view's middle: about its horizontal middle from the top
// or the bottom, about its vertical middle from the left or the right.
TEST_F(MotionFixture, Flip_FoldsTheOldLookAboutTheMiddleItsDirectionNames)
{
    struct Case
    {
        const char *name;
        AnimationOptions options;
        // True when the flip turns about the vertical middle, so the old look shrinks in width and
        // leaves the left edge; otherwise it shrinks in height and leaves the top edge.
        bool sideways;
    };
    const Case cases[] = {
        {"from the top", AnimationOptionTransitionFlipFromTop, false},
        {"from the bottom", AnimationOptionTransitionFlipFromBottom, false},
        {"from the left", AnimationOptionTransitionFlipFromLeft, true},
        {"from the right", AnimationOptionTransitionFlipFromRight, true},
    };
    QWidget *area = screen->area;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The case before left the area red. It has to be blue again, or the old look could not be
        // told from the new one.
        view::setBackgroundColor(area, Qt::blue);
        harness.flush();
        bool done = false;
        transition(area, 0.3, c.options, [area] { view::setBackgroundColor(area, Qt::red); }, [&](bool) { done = true; });
        EXPECT_EQ(view::backgroundColor(area), QColor(Qt::red)) << "the change is made at once";
        QWidget *flip = area->findChild<QWidget *>(QStringLiteral("kit.flip"));
        ASSERT_NE(flip, nullptr);
        EXPECT_EQ(area->findChild<QWidget *>(QStringLiteral("kit.dissolve")), nullptr);
        // Within the first half: the old look, narrowed along the axis the flip turns on.
        harness.advance(0.1);
        // Grabs the overlay itself, at 0.1 s of 0.3 s. A flip from the left has uncovered the
        // middle of the left edge, which is then not blue, but still reaches the middle of the top
        // edge; a flip from the top does the reverse. The centre stays blue in both.
        const QImage painted = flip->grab().toImage();
        const QColor edgeMiddle = painted.pixelColor(1, painted.height() / 2);
        const QColor topMiddle = painted.pixelColor(painted.width() / 2, 1);
        EXPECT_EQ(painted.pixelColor(painted.width() / 2, painted.height() / 2), QColor(Qt::blue));
        EXPECT_EQ(edgeMiddle == QColor(Qt::blue), !c.sideways) << "the left edge";
        EXPECT_EQ(topMiddle == QColor(Qt::blue), c.sideways) << "the top edge";
        // Brings the time to 0.4 s, past the 0.3 s the flip lasts.
        harness.advance(0.3);
        EXPECT_TRUE(done);
        harness.flush();
        EXPECT_EQ(area->findChild<QWidget *>(QStringLiteral("kit.flip")), nullptr);
    }
}

TEST_F(MotionFixture, CrossDissolve_OfAViewNotOnScreen_EndsAtOnceWithItsCompletion)
{
    // Never shown, so its child is not on screen either, though that child was never hidden
    // itself. It owns the child and deletes it when the test ends.
    QWidget unshownParent;
    auto *neverShown = new QWidget(&unshownParent);
    auto *hidden = new QWidget(screen->area);
    hidden->setGeometry(0, 0, 50, 50);
    hidden->show();
    harness.flush();
    // This view was on screen first and is hidden only now, so having been shown once must not
    // give it a dissolve.
    hidden->hide();
    for (QWidget *view : {neverShown, hidden}) {
        std::optional<bool> finished;
        transition(view, 0.3, AnimationOptionTransitionCrossDissolve, [view] { view::setBackgroundColor(view, Qt::red); },
                   [&](bool f) { finished = f; });
        EXPECT_EQ(view::backgroundColor(view), QColor(Qt::red));
        EXPECT_EQ(view->findChild<QWidget *>(QStringLiteral("kit.dissolve")), nullptr) << "nothing to fade from";
        EXPECT_FALSE(finished.has_value()) << "on a later turn, as every completion";
        // Only the main queue is run here. A completion that waited for the stepped clock would
        // never come, and the wait would give up at its limit.
        EXPECT_TRUE(platform::dispatch::runMainUntil([&] { return finished.has_value(); }, 20000));
        EXPECT_EQ(finished, true) << "without the clock moving";
    }
}

TEST_F(MotionFixture, EndlessRotation_TurnsPausesResumesAndLeavesTheModelAlone)
{
    QWidget *area = screen->area;
    // One full turn a second, repeated without end until the animation is removed by its key.
    addAnimation(area, QStringLiteral("spin"), KeyedAnimation::rotation(0, 2 * M_PI, 1.0));
    // An animation that never ends must not keep the flush from succeeding.
    EXPECT_TRUE(harness.flush(100));
    harness.advance(0.25);
    const QTransform quarter = view::presentationTransform(area);
    // A quarter of a second is a quarter turn, and m12 is the sine of the angle, so close to 1.
    EXPECT_NEAR(quarter.m12(), 1.0, 0.1);
    pauseAnimations(area);
    harness.advance(0.25);
    // Compared exactly: a paused rotation must not move at all while the clock goes on.
    EXPECT_EQ(view::presentationTransform(area), quarter);
    resumeAnimations(area);
    harness.advance(0.25);
    // The paused quarter second does not count, so the rotation has run for 0.5 s. Half a turn
    // gives a cosine, m11, of -1; had the pause counted, it would be near 0.
    EXPECT_NEAR(view::presentationTransform(area).m11(), -1.0, 0.1);
    EXPECT_TRUE(view::transform(area).isIdentity());
    EXPECT_EQ(animationKeys(area), QStringList{QStringLiteral("spin")});
    removeAnimation(area, QStringLiteral("spin"));
    EXPECT_TRUE(view::presentationTransform(area).isIdentity());
    EXPECT_TRUE(animationKeys(area).isEmpty());
}

TEST_F(MotionFixture, FrameCallback_GetsEachTickUntilRemoved)
{
    double total = 0;
    // The callback refers to a local variable while the clock is shared, so it has to be removed
    // before the test returns.
    const int id = AnimationClock::shared().addFrameCallback([&](double seconds) { total += seconds; });
    harness.advance(0.5);
    // The callback receives the length of each tick, so the sum is the time advanced, however many
    // ticks that took.
    EXPECT_NEAR(total, 0.5, 1e-6);
    AnimationClock::shared().removeFrameCallback(id);
    harness.advance(0.5);
    EXPECT_NEAR(total, 0.5, 1e-6);
}

TEST_F(MotionFixture, DoubleTap_NeedsTwoTapsInQuickSuccession)
{
    States states;
    auto doubleTap = std::make_shared<TapGestureRecognizer>(states.action());
    doubleTap->setNumberOfTapsRequired(2);
    addGestureRecognizer(screen->area, doubleTap);
    harness.tapAt(areaPoint(50, 50));
    EXPECT_TRUE(states.seen.empty());
    // Two points away from the first tap still counts as the same place. The pair is reported
    // once, as Ended, with no Began before it.
    harness.tapAt(areaPoint(52, 50));
    EXPECT_EQ(states.seen, std::vector<GestureRecognizer::State>{GestureRecognizer::State::Ended});
}

TEST_F(MotionFixture, Pan_ReportsTranslationVelocityAndStates)
{
    States states;
    QPointF translation, velocity;
    auto pan = std::make_shared<PanGestureRecognizer>([&](GestureRecognizer &r) {
        states.seen.push_back(r.state());
        auto &p = static_cast<PanGestureRecognizer &>(r);
        translation = p.translationInView();
        velocity = p.velocityInView();
        // The values are copied before the reset, so later calls see the translation counted from
        // where the pan began.
        if (r.state() == GestureRecognizer::State::Began)
            p.setTranslation(QPointF());
    });
    addGestureRecognizer(screen->area, pan);
    // Ten steps of 20 points. The last argument leaves the touch down, so the record ends with
    // Changed until releasePan lifts it.
    harness.pan(areaPoint(100, 100), areaPoint(100, 300), 0.2, 10, false);
    EXPECT_EQ(states.seen.front(), GestureRecognizer::State::Began);
    EXPECT_EQ(states.seen.back(), GestureRecognizer::State::Changed);
    // 20 points per 20 ms; the translation was reset when it began, 20 points in.
    EXPECT_NEAR(velocity.y(), 1000, 1);
    EXPECT_NEAR(translation.y(), 180, 1);
    harness.releasePan();
    EXPECT_EQ(states.seen.back(), GestureRecognizer::State::Ended);
}

struct ReleaseCase
{
    const char *name;
    int releaseMotion;     // points the release moves beyond the last move
    qint64 releaseAfter;   // milliseconds after the last move
    double velocity;       // points per second seen at the end
};

// Test lines name a case by its name.
void PrintTo(const ReleaseCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// Joins the fixture to the parameter interface, so each case gets a harness and a screen of its
// own as well as its values.
class PanReleaseTest : public MotionFixture, public ::testing::WithParamInterface<ReleaseCase>
{
};

// Mouse events with chosen timestamps: moves of 16 points every 16 ms (1000 points per second),
// then the release.
TEST_P(PanReleaseTest, VelocityAtRelease)
{
    const ReleaseCase c = GetParam();
    QPointF ended;
    auto pan = std::make_shared<PanGestureRecognizer>([&](GestureRecognizer &r) {
        if (r.state() == GestureRecognizer::State::Ended)
            ended = static_cast<PanGestureRecognizer &>(r).velocityInView();
    });
    addGestureRecognizer(screen->area, pan);
    QWidget *area = screen->area;
    qint64 time = 700000;
    // Events go straight to the area and are handled before the call returns. Their timestamps
    // carry the timing, since the harness's clock is not advanced here.
    auto send = [area](QEvent::Type type, QPoint local, qint64 at) {
        // As in Qt's own events, a move names no button as its cause but reports the left one as
        // held, while a release names the left one and reports none held.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(local), QPointF(local), QPointF(area->mapToGlobal(local)), button, buttons, Qt::NoModifier);
        event.setTimestamp(quint64(at));
        QApplication::sendEvent(area, &event);
    };
    QPoint point(100, 100);
    send(QEvent::MouseButtonPress, point, time);
    // Five moves take the point from x 100 to x 180 in 80 ms.
    for (int i = 0; i < 5; ++i) {
        time += 16;
        point += QPoint(16, 0);
        send(QEvent::MouseMove, point, time);
    }
    send(QEvent::MouseButtonRelease, point + QPoint(c.releaseMotion, 0), time + c.releaseAfter);
    // Once the end has been reported, the recognizer is back at its starting state, ready for
    // another touch.
    EXPECT_EQ(pan->state(), GestureRecognizer::State::Possible);
    EXPECT_NEAR(ended.x(), c.velocity, 1);
    EXPECT_NEAR(ended.y(), 0, 1e-9);
}

// A release without motion keeps the last speed up to 99 ms after the last move and counts as a
// rest from 100 ms on. A release that moves sets the speed itself, 20 points in 10 ms being 2000
// points per second, unless the rest came first: 20 points after 150 ms give 0, not 133.
INSTANTIATE_TEST_SUITE_P(Releases, PanReleaseTest,
                         ::testing::Values(ReleaseCase{"WhereItLastMovedAtOnce", 0, 8, 1000},
                                           ReleaseCase{"WhereItLastMovedJustInsideTheWindow", 0, 99, 1000},
                                           ReleaseCase{"WhereItLastMovedAfterARest", 0, 100, 0},
                                           ReleaseCase{"WithMotionOfItsOwn", 20, 10, 2000},
                                           ReleaseCase{"WithMotionAfterARest", 20, 150, 0}),
                         [](const ::testing::TestParamInfo<ReleaseCase> &info) { return std::string(info.param.name); });

TEST_F(MotionFixture, DisablingAPanMidGesture_CancelsItAndReEnablingWaitsForTheNextTouch)
{
    States states;
    Ref<PanGestureRecognizer> pan;
    // As a drag past its limit does: disable in the action, enable again once cancelled.
    pan = std::make_shared<PanGestureRecognizer>([&](GestureRecognizer &r) {
        states.seen.push_back(r.state());
        // Disabling the recognizer inside its own action brings a Cancelled call to this same
        // action, whose other branch enables it again.
        if (r.state() == GestureRecognizer::State::Changed && static_cast<PanGestureRecognizer &>(r).translationInView().y() > 50)
            r.setEnabled(false);
        else if (r.state() == GestureRecognizer::State::Cancelled)
            r.setEnabled(true);
    });
    addGestureRecognizer(screen->area, pan);
    // The pan covers 150 points in steps of 15, so it passes the limit of 50 well before its last
    // move. The moves still to come must add nothing after Cancelled, although the recognizer is
    // enabled again.
    harness.pan(areaPoint(100, 100), areaPoint(100, 250), 0.3, 10, false);
    EXPECT_EQ(states.seen.back(), GestureRecognizer::State::Cancelled);
    const size_t seen = states.seen.size();
    harness.releasePan();
    EXPECT_EQ(states.seen.size(), seen);
    EXPECT_TRUE(pan->isEnabled());
    // Thirty points stay under the limit, so this new touch runs through to its end and is
    // released by the call itself.
    harness.pan(areaPoint(100, 100), areaPoint(100, 130), 0.2, 5);
    EXPECT_EQ(states.seen.back(), GestureRecognizer::State::Ended);
}

namespace {
struct Together : GestureRecognizerDelegate
{
    bool allow = false;
    bool shouldRecognizeSimultaneously(GestureRecognizer *, GestureRecognizer *) override { return allow; }
};
} // namespace

TEST_F(MotionFixture, TwoPans_TheFirstTakesTheTouchUnlessTheDelegateLetsBothRun)
{
    for (bool allow : {false, true}) {
        States outer, inner;
        Together delegate;
        delegate.allow = allow;
        auto outerPan = std::make_shared<PanGestureRecognizer>(outer.action());
        auto innerPan = std::make_shared<PanGestureRecognizer>(inner.action());
        // Only the inner pan has a delegate, so its consent alone is enough for both to run.
        innerPan->setDelegate(&delegate);
        addGestureRecognizer(screen->view(), outerPan);
        addGestureRecognizer(screen->area, innerPan);
        harness.pan(areaPoint(100, 100), areaPoint(100, 200), 0.2, 5);
        EXPECT_FALSE(inner.seen.empty()) << allow;
        // The inner pan reports in both rounds; the outer one, on the view that contains the area,
        // does so only when the delegate allows it.
        EXPECT_EQ(outer.seen.empty(), !allow) << allow;
        // The views hold on to their recognizers, which point to this round's delegate and
        // records. Both must be removed before those go out of scope and before the next round
        // adds its own pair.
        removeGestureRecognizer(screen->view(), outerPan.get());
        removeGestureRecognizer(screen->area, innerPan.get());
    }
}

TEST_F(MotionFixture, ShouldBeginFalse_KeepsThePanFromStarting)
{
    struct Refuse : GestureRecognizerDelegate
    {
        // Asked before the pan begins. A refusal leaves no trace in the action: not even a failed
        // or cancelled state is reported.
        bool gestureRecognizerShouldBegin(GestureRecognizer *) override { return false; }
    } refuse;
    States states;
    auto pan = std::make_shared<PanGestureRecognizer>(states.action());
    pan->setDelegate(&refuse);
    addGestureRecognizer(screen->area, pan);
    harness.pan(areaPoint(100, 100), areaPoint(100, 200));
    EXPECT_TRUE(states.seen.empty());
}

TEST_F(MotionFixture, Swipe_RecognisesOnlyItsDirection)
{
    struct Case
    {
        QPoint from, to;
        bool recognised;
    };
    // The first and last cases both go left, over 200 and 30 points, so the shortest swipe
    // accepted lies between the two.
    const Case cases[] = {
        {QPoint(250, 100), QPoint(50, 100), true},   // left
        {QPoint(50, 100), QPoint(250, 100), false},  // right
        {QPoint(100, 50), QPoint(100, 300), false},  // down
        {QPoint(250, 100), QPoint(220, 100), false}, // too short
    };
    for (const Case &c : cases) {
        States states;
        auto swipe = std::make_shared<SwipeGestureRecognizer>(states.action());
        swipe->setDirection(SwipeLeft);
        addGestureRecognizer(screen->area, swipe);
        harness.pan(areaPoint(c.from.x(), c.from.y()), areaPoint(c.to.x(), c.to.y()), 0.15, 5);
        EXPECT_EQ(!states.seen.empty(), c.recognised) << c.from.x() << "->" << c.to.x();
        // Without this, the recognizer would stay on the area and call into a record that ends
        // with this round.
        removeGestureRecognizer(screen->area, swipe.get());
    }
}

TEST_F(MotionFixture, LongPress_BeginsAfterItsDurationOnTheKitClock)
{
    States states;
    auto press = std::make_shared<LongPressGestureRecognizer>(states.action());
    press->setMinimumPressDuration(0.5);
    addGestureRecognizer(screen->area, press);
    // One point of movement does not spoil the press, and the touch stays down so that time can
    // pass under it.
    harness.pan(areaPoint(100, 100), areaPoint(101, 100), 0.05, 1, false);
    harness.advance(0.3);
    EXPECT_TRUE(states.seen.empty());
    // Before this step at most 0.35 s have passed, counting the pan's 0.05 s; after it at least
    // 0.6 s, beyond the 0.5 s required.
    harness.advance(0.3);
    EXPECT_EQ(states.seen, std::vector<GestureRecognizer::State>{GestureRecognizer::State::Began});
    harness.releasePan();
    EXPECT_EQ(states.seen.back(), GestureRecognizer::State::Ended);
}

namespace {
// A panel whose bottom stands `bottom` points above its parent's bottom.
class FormView : public LayoutView
{
public:
    QWidget *panel = new QWidget(this);
    int passes = 0;
    void layoutSubviews() override
    {
        ++passes;
        // The panel is 100 high, so in a form 600 high a constant of 0 puts it at y 500 and one of
        // 250 at y 250. Going through setFrame lets the move animate when the pass runs inside an
        // animation block.
        view::setFrame(panel, QRect(0, height() - 100 - int(constant(QStringLiteral("bottom"))), width(), 100));
    }
};
} // namespace

TEST_F(MotionFixture, ConstraintConstant_AnimatesThroughALayoutPass)
{
    FormView form;
    form.resize(300, 600);
    auto bottom = std::make_shared<LayoutConstraint>(QStringLiteral("bottom"), 0);
    form.addConstraint(bottom);
    form.layoutIfNeeded();
    EXPECT_EQ(form.panel->geometry().y(), 500);
    // Setting the constant only marks the form as waiting. No pass runs between the two changes,
    // so the one that follows sees 250.
    bottom->setConstant(200);
    bottom->setConstant(250);
    EXPECT_TRUE(form.needsLayout());
    // The pass has to run inside the block: that is where the panel's frame changes, and only
    // changes made there are animated.
    animate(1.0, 0, AnimationOptionCurveLinear, [&form] { form.layoutIfNeeded(); });
    // The frame gives the place the panel is heading for at once, while its geometry is still on
    // the way: 375 at half time, midway between 500 and 250.
    EXPECT_EQ(view::frame(form.panel).y(), 250);
    harness.advance(0.5);
    EXPECT_NEAR(form.panel->geometry().y(), 375, 1);
    harness.advance(0.6);
    EXPECT_EQ(form.panel->geometry().y(), 250);
    // The pass inside the block has already answered the request made by setConstant, so the flush
    // must not run it a second time.
    const int passes = form.passes;
    harness.flush();
    EXPECT_EQ(form.passes, passes);
}

TEST_F(MotionFixture, SetNeedsLayout_RunsOnePassOnALaterTurn)
{
    FormView form;
    form.resize(300, 600);
    // Counted after the resize, so that a pass run by the resize itself is not taken for the
    // requested one.
    const int before = form.passes;
    form.setNeedsLayout();
    form.setNeedsLayout();
    EXPECT_EQ(form.passes, before);
    harness.flush();
    EXPECT_EQ(form.passes, before + 1);
}

namespace {
// Counts its passes; its pass may ask another view for one.
class CountingView : public LayoutView
{
public:
    using LayoutView::LayoutView;
    int passes = 0;
    LayoutView *asksDuringPass = nullptr;
    void layoutSubviews() override
    {
        ++passes;
        // Cleared before the request is made, so the view asks once and later passes do not ask
        // again.
        if (LayoutView *other = std::exchange(asksDuringPass, nullptr))
            other->setNeedsLayout();
    }
};

// root > middle > parent > target, and a view outside that tree.
struct LayoutTree
{
    // The root owns the views below it through their parents. The middle one is a plain widget
    // without passes of its own, so a walk has to go through it to reach the others.
    QWidget root;
    QWidget *middle = new QWidget(&root);
    CountingView *parent = new CountingView(middle);
    CountingView *target = new CountingView(parent);
    QWidget elsewhere;
};

// One way to disturb the set of waiting views. Whatever else it does, arrange has to leave the
// target waiting, which the test asserts before it walks.
struct TreeWalkCase
{
    const char *name;
    std::function<void(LayoutTree &)> arrange;
};

// Test lines name a case by its name.
void PrintTo(const TreeWalkCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class TreeWalkTest : public MotionFixture, public ::testing::WithParamInterface<TreeWalkCase>
{
};
} // namespace

// Whatever else waited for a pass or stopped waiting meanwhile, a walk from the root lays out
// the target, which waits, once and at once; a second walk finds nothing left.
TEST_P(TreeWalkTest, WalkFromTheRoot_LaysOutTheWaitingTargetOnce)
{
    LayoutTree tree;
    // Runs what building the tree may have asked for, so that the counts below start from a
    // settled tree.
    harness.flush();
    const int parentPasses = tree.parent->passes;
    const int targetPasses = tree.target->passes;
    GetParam().arrange(tree);
    ASSERT_TRUE(tree.target->needsLayout());
    kit::layoutIfNeeded(&tree.root);
    EXPECT_EQ(tree.target->passes, targetPasses + 1);
    EXPECT_FALSE(tree.target->needsLayout());
    EXPECT_FALSE(tree.parent->needsLayout());
    // Neither a second walk nor a pass queued for a later turn may lay out the target again.
    kit::layoutIfNeeded(&tree.root);
    harness.flush();
    EXPECT_EQ(tree.target->passes, targetPasses + 1);
    // The parent may be passed over or laid out once; the cases do not all give it a reason for a
    // pass.
    EXPECT_LE(tree.parent->passes, parentPasses + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Waits, TreeWalkTest,
    ::testing::Values(
        TreeWalkCase{"OnlyTheTarget", [](LayoutTree &t) { t.target->setNeedsLayout(); }},
        TreeWalkCase{"AWaitingViewDestroyedBefore",
                     [](LayoutTree &t) {
                         auto *other = new CountingView(&t.elsewhere);
                         other->setNeedsLayout();
                         delete other;
                         t.target->setNeedsLayout();
                     }},
        TreeWalkCase{"AWaitingViewDestroyedAfter",
                     [](LayoutTree &t) {
                         // This view stands inside the walked tree and is destroyed while both it
                         // and the target wait, so the walk must neither reach it nor lose the
                         // target.
                         auto *other = new CountingView(t.middle);
                         other->setNeedsLayout();
                         t.target->setNeedsLayout();
                         delete other;
                     }},
        TreeWalkCase{"AViewThatDidNotWaitDestroyed",
                     [](LayoutTree &t) {
                         delete new CountingView(&t.elsewhere);
                         t.target->setNeedsLayout();
                     }},
        TreeWalkCase{"AnotherViewLaidOutOnItsOwn",
                     [](LayoutTree &t) {
                         auto *other = new CountingView(&t.elsewhere);
                         other->setNeedsLayout();
                         t.target->setNeedsLayout();
                         // Ends the other view's wait directly, outside any walk, and must leave
                         // the target's wait untouched.
                         other->layoutIfNeeded();
                     }},
        TreeWalkCase{"TheTargetHidden",
                     [](LayoutTree &t) {
                         // Being hidden does not excuse the target from its pass.
                         t.target->hide();
                         t.target->setNeedsLayout();
                     }},
        TreeWalkCase{"TheTargetMovedIntoTheTree",
                     [](LayoutTree &t) {
                         // The target asks for its pass while under another root and is then moved
                         // back, so the wait has to follow the view rather than the tree it asked
                         // in.
                         t.target->setParent(&t.elsewhere);
                         t.target->setNeedsLayout();
                         t.target->setParent(t.parent);
                     }}),
    [](const ::testing::TestParamInfo<TreeWalkCase> &info) { return std::string(info.param.name); });

// The parent's pass is the last one waiting anywhere; the pass it runs asks for the target's,
// and the same walk goes on down to run it.
TEST_F(MotionFixture, PassAskedForDuringAWalk_RunsInThatWalk)
{
    LayoutTree tree;
    harness.flush();
    const int targetPasses = tree.target->passes;
    // The target is not waiting when the walk starts. A walk that stopped as soon as the parent's
    // pass had begun, with nothing else waiting, would never reach it.
    tree.parent->asksDuringPass = tree.target;
    tree.parent->setNeedsLayout();
    kit::layoutIfNeeded(&tree.root);
    EXPECT_EQ(tree.target->passes, targetPasses + 1);
    EXPECT_FALSE(tree.target->needsLayout());
}
