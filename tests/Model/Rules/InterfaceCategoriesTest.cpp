#include "Model/ZLBlockTimer.h"
#include "Model/ZLButtonExtensions.h"

#include "platform/foundation/Dispatch.h"

#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class ButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(200, 200);
        button = new ZLButton(QStringLiteral("Go"), &window);
        button->setGeometry(50, 50, 40, 20);
        window.show();
    }

    QWidget window;
    ZLButton *button = nullptr;
};

TEST_F(ButtonTest, PointInside_NegativeInsets_EnlargeTheTouchArea)
{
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
    button->setEnabled(false);
    EXPECT_FALSE(ZLButtonExtensions::pointInside(button, QPointF(-5, 10)));
    EXPECT_FALSE(ZLButtonExtensions::pointInside(button, QPointF(-15, 10)));
    button->setEnabled(true);
    button->hide();
    EXPECT_FALSE(ZLButtonExtensions::pointInside(button, QPointF(-5, 10)));
    button->show();
    ZLButtonExtensions::setHitTestEdgeInsets(button, QMarginsF());
    EXPECT_FALSE(ZLButtonExtensions::pointInside(button, QPointF(-5, 10)));
    EXPECT_TRUE(ZLButtonExtensions::pointInside(button, QPointF(0, 0)));
    EXPECT_FALSE(ZLButtonExtensions::pointInside(button, QPointF(40, 19)));
}

TEST_F(ButtonTest, PointInside_PositiveInsets_ShrinkTheTouchArea)
{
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

TEST(ExclusiveTouch, Button_AddedToAView_BecomesExclusiveTouch)
{
    QWidget view;
    ZLButton loose;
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
    QPointer<QTimer> timer = ZLBlockTimer::scheduledTimerWithTimeInterval(0.001, [&] { ++calls; }, false);
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return timer.isNull(); }));
    EXPECT_EQ(calls, 1);
}

TEST(BlockTimer, RepeatingTimer_CallsItsBlockUntilInvalidated)
{
    int calls = 0;
    QPointer<QTimer> timer = ZLBlockTimer::scheduledTimerWithTimeInterval(0.001, [&] { ++calls; }, true);
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return calls >= 3; }));
    ZLBlockTimer::invalidate(timer);
    const int afterInvalidate = calls;
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return timer.isNull(); }));
    EXPECT_EQ(calls, afterInvalidate);
}

TEST(BlockTimer, UnscheduledTimer_WaitsForTheCallerToStartIt)
{
    int calls = 0;
    QPointer<QTimer> timer = ZLBlockTimer::timerWithTimeInterval(0.001, [&] { ++calls; }, false);
    EXPECT_FALSE(timer->isActive());
    ZLBlockTimer::execBlock(timer);
    EXPECT_EQ(calls, 1);
    timer->start();
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return timer.isNull(); }));
    EXPECT_EQ(calls, 2);
}

} // namespace
