/*
 * Checks that work handed to Screen::afterFirstFrame waits for the screen's first paint, runs a
 * single time, and keeps its order when given after that paint. Both tests use the process-wide
 * Screen::main(), so the first one reads hasPaintedFirstFrame() at its start and skips the checks
 * that need an unpainted screen when it is already true. PaintCounter watches paints through an
 * application-wide event filter, and runUntil turns the event loop until a condition holds or its
 * time is up.
 */
#include "platform/kit/Screen.h"
#include "platform/kit/test/Harness.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace kit;

namespace {

// Counts the paints that reach widgets inside the screen.
class PaintCounter : public QObject
{
public:
    PaintCounter() { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    int paints = 0;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The window() comparison leaves out paints of other top-level windows; isWidgetType() has
        // to come before the cast.
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window() == Screen::main().widget())
            ++paints;
        // False lets the event go on to its receiver; true would swallow the very paint being
        // counted.
        return false;
    }
};

bool runUntil(const std::function<bool()> &condition)
{
    QDeadlineTimer limit(5000);
    while (!condition() && !limit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more, so a condition met in the last round before the limit still counts.
    return condition();
}

} // namespace

TEST(FirstFrame, WorkWaitsForTheScreensFirstPaint_AndRunsAfterItOnce)
{
    // A process that showed the screen before this test runs the work on the next turn.
    const bool paintedBefore = Screen::main().hasPaintedFirstFrame();
    PaintCounter counter;
    int runs = 0;
    // -1 tells work that never ran from work that ran with no paint seen.
    int paintsSeen = -1;
    Screen::main().afterFirstFrame([&] {
        ++runs;
        paintsSeen = counter.paints;
    });
    EXPECT_EQ(runs, 0) << "never during the call";
    QCoreApplication::processEvents();
    if (!paintedBefore) {
        EXPECT_EQ(runs, 0) << "nothing painted yet";
    }
    test::Harness harness;
    ASSERT_TRUE(runUntil([&] { return runs > 0; }));
    EXPECT_TRUE(Screen::main().hasPaintedFirstFrame());
    if (!paintedBefore) {
        EXPECT_GT(paintsSeen, 0) << "the frame's paint came first";
    }
    Screen::main().widget()->update();
    harness.flush();
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1) << "later paints run nothing again";
}

TEST(FirstFrame, OnceTheFrameIsPainted_WorkRunsOnALaterTurn_InTheOrderGiven)
{
    test::Harness harness;
    ASSERT_TRUE(runUntil([] { return Screen::main().hasPaintedFirstFrame(); }));
    std::vector<std::string> order;
    Screen::main().afterFirstFrame([&] { order.push_back("first"); });
    Screen::main().afterFirstFrame([&] { order.push_back("second"); });
    // An empty function must be accepted and add nothing: the wait below ends at two entries.
    Screen::main().afterFirstFrame({});
    EXPECT_TRUE(order.empty());
    ASSERT_TRUE(runUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}
