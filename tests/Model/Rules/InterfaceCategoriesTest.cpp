/*
 * Checks two separate helpers: ZLButtonExtensions, which resizes a button's touch area by edge
 * insets and tells whether a button is exclusive touch, and ZLBlockTimer, which runs a block from
 * a QTimer. The insets are tested first through pointInside() alone, then with simulated taps,
 * clicks and touches on a kit screen, where counters tell which view took the press. The timer
 * tests run the main loop until a condition holds, so they don't rely on fixed waits.
 */
#include "Model/ZLBlockTimer.h"
#include "Model/ZLButtonExtensions.h"

#include "platform/foundation/Dispatch.h"
#include "platform/kit/Screen.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/test/Harness.h"

#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace {

class ButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(200, 200);
        // The window is the button's parent and deletes it, so the fixture keeps only a plain
        // pointer.
        button = new ZLButton(QStringLiteral("Go"), &window);
        button->setGeometry(50, 50, 40, 20);
        window.show();
    }

    QWidget window;
    ZLButton *button = nullptr;
};

TEST_F(ButtonTest, PointInside_NegativeInsets_EnlargeTheTouchArea)
{
    // Points are in the button's own coordinates. A 40 by 20 button with insets of -10 answers
    // from -10 up to 50 across and from -10 up to 30 down, so x = -5 is inside and x = -15 is not.
    ZLButtonExtensions::setHitTestEdgeInsets(button, QMarginsF(-10, -10, -10, -10));
    EXPECT_EQ(ZLButtonExtensions::hitTestEdgeInsets(button), QMarginsF(-10, -10, -10, -10));
    EXPECT_TRUE(ZLButtonExtensions::pointInside(button, QPointF(-5, 10)));
    EXPECT_FALSE(ZLButtonExtensions::pointInside(button, QPointF(-15, 10)));
    EXPECT_TRUE(ZLButtonExtensions::pointInside(button, QPointF(-10, -10)));  // left and top edges are inside
    EXPECT_FALSE(ZLButtonExtensions::pointInside(button, QPointF(50, 10)));   // the right edge is not
}

TEST_F(ButtonTest, PointInside_DisabledHiddenOrZeroInsets_AnswersAsAPlainButton)
{
    ZLButtonExtensions::setHitTestEdgeInsets(button, QMarginsF(-10, -10, -10, -10));
    // The enlarged area counts only while the button is enabled and visible. The insets stay set
    // all along, so the state alone turns (-5, 10) into a miss.
    button->setEnabled(false);
    EXPECT_FALSE(ZLButtonExtensions::pointInside(button, QPointF(-5, 10)));
    EXPECT_FALSE(ZLButtonExtensions::pointInside(button, QPointF(-15, 10)));
    button->setEnabled(true);
    button->hide();
    EXPECT_FALSE(ZLButtonExtensions::pointInside(button, QPointF(-5, 10)));
    button->show();
    // With zero insets the plain 40 by 20 rectangle is left: (0, 0) is inside, and x = 40 is
    // already past the right edge.
    ZLButtonExtensions::setHitTestEdgeInsets(button, QMarginsF());
    EXPECT_FALSE(ZLButtonExtensions::pointInside(button, QPointF(-5, 10)));
    EXPECT_TRUE(ZLButtonExtensions::pointInside(button, QPointF(0, 0)));
    EXPECT_FALSE(ZLButtonExtensions::pointInside(button, QPointF(40, 19)));
}

TEST_F(ButtonTest, PointInside_PositiveInsets_ShrinkTheTouchArea)
{
    // Insets of 5 leave 5 up to 35 across and 5 up to 15 down: (5, 5) is on the inner edge and
    // inside, x = 35 is outside.
    ZLButtonExtensions::setHitTestEdgeInsets(button, QMarginsF(5, 5, 5, 5));
    EXPECT_FALSE(ZLButtonExtensions::pointInside(button, QPointF(2, 10)));
    EXPECT_TRUE(ZLButtonExtensions::pointInside(button, QPointF(5, 5)));
    EXPECT_FALSE(ZLButtonExtensions::pointInside(button, QPointF(35, 10)));
}

TEST_F(ButtonTest, HitTestEdgeInsets_ButtonWithoutInsets_AreZero)
{
    QPushButton plain;
    EXPECT_TRUE(ZLButtonExtensions::hitTestEdgeInsets(&plain).isNull());
}

// Counts the presses it takes.
class Pad : public QWidget
{
public:
    using QWidget::QWidget;
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        ++presses;
        // An accepted press isn't passed on to the parent widget.
        event->accept();
    }
};

// On a screen: a backdrop, and over it a box holding a pad beneath a button near the box's left
// edge, with insets of -10 on every side.
class ScreenButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        harness.setRootViewController(screen);
        QWidget *view = screen->view();
        // Siblings created later lie on top, so the order here sets the stacking: backdrop below
        // box, and within the box the pad below the button.
        backdrop = new Pad(view);
        backdrop->setGeometry(view->rect());
        box = new QWidget(view);
        box->setGeometry(50, 50, 200, 100);
        pad = new Pad(box);
        pad->setGeometry(box->rect());
        button = new ZLButton(QStringLiteral("Go"), box);
        // Only 4 points from the box's left edge, so the enlarged area starts at -6 and reaches
        // out of the box. The case to the left of the button depends on that.
        button->setGeometry(4, 40, 60, 20);
        ZLButtonExtensions::setHitTestEdgeInsets(button, QMarginsF(-10, -10, -10, -10));
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        for (QWidget *w : {static_cast<QWidget *>(backdrop), box, static_cast<QWidget *>(pad), static_cast<QWidget *>(button)})
            w->show();
        harness.flush();
    }

    // A screen point, from the button's top-left corner.
    QPoint atButton(int dx, int dy) const
    {
        // Both ways of pressing take points in the screen widget's coordinates, so the button's
        // position inside the box has to be mapped up to that widget.
        return box->mapTo(kit::Screen::main().widget(), button->geometry().topLeft() + QPoint(dx, dy));
    }

    kit::test::Harness harness;
    kit::Ref<kit::ViewController> screen = std::make_shared<kit::ViewController>();
    Pad *backdrop = nullptr;
    QWidget *box = nullptr;
    Pad *pad = nullptr;
    ZLButton *button = nullptr;
    int clicks = 0;
};

TEST_F(ScreenButtonTest, PressesThroughTheWindowAndTheKit_ReachTheButtonInItsEnlargedArea)
{
    // The view that should take the press: the button, the pad under it in the box, or the
    // backdrop behind the box.
    enum Target { Button, Beneath, Backdrop };
    enum State { Enlarged, Disabled, Hidden, ZeroInsets };
    struct Case
    {
        const char *name;
        State state;
        QPoint fromButton;
        Target target;
    };
    // The button is 60 by 20, so its enlarged area runs from -10 up to 70 across and from -10 up
    // to 30 down: 65 is a hit, 75 falls to the pad. Five points to the left is inside that area
    // but at x = -1 in the box, so the press misses the box with all its children and lands on the
    // backdrop.
    const Case cases[] = {
        {"inside", Enlarged, {30, 10}, Button},
        {"5 points above", Enlarged, {30, -5}, Button},
        {"15 points above", Enlarged, {30, -15}, Beneath},
        {"5 points right", Enlarged, {65, 10}, Button},
        {"15 points right", Enlarged, {75, 10}, Beneath},
        {"5 points left, outside the parent", Enlarged, {-5, 10}, Backdrop},
        {"disabled, 5 points above", Disabled, {30, -5}, Beneath},
        {"hidden, 5 points above", Hidden, {30, -5}, Beneath},
        {"hidden, inside", Hidden, {30, 10}, Beneath},
        {"zero insets, 5 points above", ZeroInsets, {30, -5}, Beneath},
        {"zero insets, inside", ZeroInsets, {30, 10}, Button},
    };
    // A widget has a window handle only once its native window exists, so this is checked before
    // any click is sent to it.
    QWindow *window = kit::Screen::main().widget()->windowHandle();
    ASSERT_TRUE(window);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // State, visibility and insets are all set again for each case, so nothing carries over
        // from the one before.
        button->setEnabled(c.state != Disabled);
        button->setVisible(c.state != Hidden);
        ZLButtonExtensions::setHitTestEdgeInsets(button, c.state == ZeroInsets ? QMarginsF() : QMarginsF(-10, -10, -10, -10));
        const QPoint point = atButton(c.fromButton.x(), c.fromButton.y());
        for (const char *through : {"kit tap", "window press"}) {
            SCOPED_TRACE(through);
            clicks = 0;
            pad->presses = 0;
            backdrop->presses = 0;
            // The std::string makes this a comparison of text; comparing two char pointers would
            // compare addresses.
            if (through == std::string("kit tap"))
                ASSERT_TRUE(harness.tapAt(point));
            else
                QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, point);
            harness.flush();
            // The three checks together demand that exactly one view takes the press, once: it may
            // be neither lost nor delivered twice.
            EXPECT_EQ(clicks, c.target == Button ? 1 : 0);
            EXPECT_EQ(pad->presses, c.target == Beneath ? 1 : 0);
            EXPECT_EQ(backdrop->presses, c.target == Backdrop ? 1 : 0);
        }
    }
}

TEST_F(ScreenButtonTest, SecondTouchPointWhileTheButtonIsHeld_ReachesNoOtherView)
{
    EXPECT_TRUE(ZLButtonExtensions::isExclusiveTouch(button));
    QPointingDevice *device = QTest::createTouchDevice();
    QWidget *top = kit::Screen::main().widget();
    // The held point is 5 above the button, so it hits only through the insets. The other is at
    // (154, 70) in the box, over the pad, which would count a press if the second touch were let
    // through.
    const QPoint held = atButton(30, -5);
    const QPoint elsewhere = atButton(150, 30);
    // The touch event is sent when this temporary sequence is destroyed at the end of the
    // statement, so it is complete before flush() runs.
    QTest::touchEvent(top, device).press(0, held, top);
    harness.flush();
    ASSERT_TRUE(button->isDown());
    // The held point stays where it is (a stationary point of a new sequence has no position).
    QTest::touchEvent(top, device).move(0, held, top).press(1, elsewhere, top);
    harness.flush();
    QTest::touchEvent(top, device).move(0, held, top).release(1, elsewhere, top);
    harness.flush();
    // Lifting the second point must not release the button; only the end of the first touch,
    // further down, makes the click.
    EXPECT_TRUE(button->isDown());
    EXPECT_EQ(pad->presses, 0);
    EXPECT_EQ(backdrop->presses, 0);
    QTest::touchEvent(top, device).release(0, held, top);
    harness.flush();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(pad->presses, 0);
}

TEST(ExclusiveTouch, Button_AddedToAView_BecomesExclusiveTouch)
{
    QWidget view;
    ZLButton loose;
    // A button with no parent isn't exclusive touch yet; being given one makes it so, whether
    // through setParent() or in the constructor.
    EXPECT_FALSE(ZLButtonExtensions::isExclusiveTouch(&loose));
    loose.setParent(&view);
    EXPECT_TRUE(ZLButtonExtensions::isExclusiveTouch(&loose));
    loose.setParent(nullptr);
    ZLButton placed(&view);
    EXPECT_TRUE(ZLButtonExtensions::isExclusiveTouch(&placed));
}

TEST(BlockTimer, NonRepeatingTimer_CallsItsBlockExactlyOnceAndGoes)
{
    int calls = 0;
    // QPointer turns null when the timer object is deleted, so waiting for isNull() proves that a
    // timer that fires once also disposes of itself.
    QPointer<QTimer> timer = ZLBlockTimer::scheduledTimerWithTimeInterval(0.001, [&] { ++calls; }, false);
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return timer.isNull(); }));
    EXPECT_EQ(calls, 1);
}

TEST(BlockTimer, RepeatingTimer_CallsItsBlockUntilInvalidated)
{
    int calls = 0;
    QPointer<QTimer> timer = ZLBlockTimer::scheduledTimerWithTimeInterval(0.001, [&] { ++calls; }, true);
    // At least three calls, not exactly three, since the timer may fire again before the condition
    // is looked at.
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return calls >= 3; }));
    ZLBlockTimer::invalidate(timer);
    // Read before the main loop runs again, so a call made after invalidate() would raise the
    // count above this number.
    const int afterInvalidate = calls;
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return timer.isNull(); }));
    EXPECT_EQ(calls, afterInvalidate);
}

TEST(BlockTimer, UnscheduledTimer_WaitsForTheCallerToStartIt)
{
    int calls = 0;
    QPointer<QTimer> timer = ZLBlockTimer::timerWithTimeInterval(0.001, [&] { ++calls; }, false);
    EXPECT_FALSE(timer->isActive());
    // Runs the block at once without starting the timer or using it up: the later start() still
    // brings its own call, which makes two in all.
    ZLBlockTimer::execBlock(timer);
    EXPECT_EQ(calls, 1);
    timer->start();
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return timer.isNull(); }));
    EXPECT_EQ(calls, 2);
}

} // namespace
