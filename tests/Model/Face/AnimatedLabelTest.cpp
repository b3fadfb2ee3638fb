// The counting label: from 0 to its target over a duration on the kit clock's frames, read
// against a clock the test moves by hand.

#include "Model/Face/AdjustableFontLabel.h"
#include "Model/Face/AnimatedLabel.h"
#include "Model/ZLNumberFormatter.h"

#include "platform/kit/AnimationClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Two things have to move for a label to change: the time it reads, held in now, and a frame of
// the shared animation clock that makes it look at that time. Changing now alone has no effect on
// the text.
class AnimatedLabelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Stepped mode delivers frames when the test calls advance(). In the Instant mode that is
        // restored afterwards, counts end at once.
        kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Stepped);
        AnimatedLabel::setClock([this] { return now; });
    }
    void TearDown() override
    {
        // The label clock is static and the function given to it refers to this fixture, so it
        // must be replaced before the fixture is gone.
        AnimatedLabel::setClock({});
        kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Instant);
    }
    // One frame at the given time.
    void frameAt(double seconds)
    {
        // The time is set first, as the label reads it while advance() runs. The sixtieth of a
        // second moves the frame clock alone; how far a count has come depends on now.
        now = seconds;
        kit::AnimationClock::shared().advance(1.0 / 60);
    }
    // Goes through the label's own formatter, so expected texts follow the same rounding as shown
    // ones.
    QString plain(double value) { return label.formattedText(value); }

    double now = 1000;
    AnimatedLabel label;
};

} // namespace

TEST_F(AnimatedLabelTest, Count_RunsLinearlyFromZeroAndEndsOnTheExactTarget)
{
    struct Case
    {
        const char *name;
        double target;
        double duration;
        double halfway;
    } cases[] = {
        {"up to 100", 100, 1, 50},
        {"down to -500", -500, 1, -250},
        {"to 1234.6 over 0.4 s", 1234.6, 0.4, 617.3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        now = 1000;
        label.animateWithDurationToValue(c.duration, c.target);
        EXPECT_TRUE(label.isCounting());
        // The text is cleared when a count starts and stays empty until the first update.
        EXPECT_EQ(label.text(), "");
        // The first update sets the start of the count, so it shows 0 however long ago the count
        // was asked for.
        frameAt(1000);
        EXPECT_EQ(label.text(), plain(0));
        frameAt(1000 + c.duration / 2);
        EXPECT_EQ(label.text(), plain(c.halfway));
        EXPECT_TRUE(label.isCounting());
        // A little past the end, so that rounding of the times cannot leave the count just short.
        // The value stops at the target and does not run past it, as 101 for a target of 100
        // would.
        frameAt(1000 + c.duration + 0.01);
        EXPECT_EQ(label.text(), plain(c.target));
        EXPECT_FALSE(label.isCounting());
        // No further updates once ended.
        label.setText(QStringLiteral("x"));
        // A frame callback still in place would overwrite the "x".
        frameAt(1000 + c.duration * 3);
        EXPECT_EQ(label.text(), "x");
    }
    // The comparisons above format both sides alike; this pins the sign to a literal text.
    EXPECT_EQ(plain(-250), "-250");
}

TEST_F(AnimatedLabelTest, DefaultFormatter_WholeNumbersWithoutSeparatorsTiesToEven)
{
    EXPECT_EQ(plain(1234.6), "1235");
    EXPECT_EQ(plain(1234567), "1234567");
    // Halves go to the even neighbour: 2.5 down to 2, but 3.5 up to 4.
    EXPECT_EQ(plain(2.5), "2");
    EXPECT_EQ(plain(3.5), "4");
    // The formatter is kept between calls and not made anew for each one.
    EXPECT_EQ(label.numberFormatter(), label.numberFormatter());
}

TEST_F(AnimatedLabelTest, TargetZero_EndsAtTheFirstUpdate)
{
    // The count already stands at its target when it starts, so the duration of 1 is not waited
    // out.
    label.animateWithDurationToValue(1, 0);
    frameAt(1000);
    EXPECT_EQ(label.text(), plain(0));
    EXPECT_FALSE(label.isCounting());
}

TEST_F(AnimatedLabelTest, NoLength_ShowsTheTargetAtOnceAsDoesATargetOrDurationThatIsNotFinite)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // None of these can be counted through: progress over a zero or non-finite duration, or
    // towards a non-finite target, has no usable value. The target is shown without waiting for a
    // frame.
    struct Case
    {
        const char *name;
        double duration;
        double target;
    } cases[] = {
        {"duration 0", 0, 42}, {"target nan", 0.4, nan}, {"target inf", 0.4, inf},
        {"target -inf", 0.4, -inf}, {"duration nan", nan, 42}, {"duration inf", inf, 42},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Text that has to be replaced, so that a call which did nothing would be noticed.
        label.setText(QStringLiteral("before"));
        label.animateWithDurationToValue(c.duration, c.target);
        EXPECT_FALSE(label.isCounting());
        EXPECT_EQ(label.text(), plain(c.target));
    }
}

TEST_F(AnimatedLabelTest, SetText_DuringACountShowsTheTextAndStopsTheUpdates)
{
    label.animateWithDurationToValue(1, 100);
    frameAt(1000);
    frameAt(1000.3);
    // Setting a text ends the count. Otherwise the frame at 1000.6 would put 60 in its place.
    label.setText(QStringLiteral("n/a"));
    EXPECT_FALSE(label.isCounting());
    frameAt(1000.6);
    frameAt(1002);
    EXPECT_EQ(label.text(), "n/a");
}

TEST_F(AnimatedLabelTest, SecondCount_HalfwayRestartsFromZeroAndEndsOnTheNewTarget)
{
    label.animateWithDurationToValue(1, 100);
    frameAt(1000);
    frameAt(1000.5);
    EXPECT_EQ(label.text(), plain(50));
    // The first count is dropped, with its value and its start time. The new one starts at its own
    // first frame, 1000.5, so at 1001 it is halfway to 50 and shows 25.
    label.animateWithDurationToValue(1, 50);
    EXPECT_EQ(label.text(), "");
    frameAt(1000.5);
    EXPECT_EQ(label.text(), plain(0));
    frameAt(1001);
    EXPECT_EQ(label.text(), plain(25));
    frameAt(1001.6);
    EXPECT_EQ(label.text(), plain(50));
    EXPECT_FALSE(label.isCounting());
}

TEST_F(AnimatedLabelTest, FrameInterval_UpdatesEveryNthFrameTakenWhenTheCountStarts)
{
    label.setFrameInterval(3);
    label.animateWithDurationToValue(10, 100);
    // The interval was taken as 3 when the count started, so this change must not affect the count
    // under way.
    label.setFrameInterval(1);
    frameAt(1000);
    frameAt(1001);
    EXPECT_EQ(label.text(), "");
    frameAt(1002);
    // The third frame is the first update: it starts the count's time.
    EXPECT_EQ(label.text(), plain(0));
    frameAt(1003);
    frameAt(1004);
    frameAt(1005);
    // The next update after the one at 1002 comes three frames later, at 1005. That is 3 of 10
    // seconds, so 30 of 100.
    EXPECT_EQ(label.text(), plain(30));
}

TEST_F(AnimatedLabelTest, OwnFormatter_IsUsedForEveryUpdate)
{
    auto formatter = std::make_shared<ZLNumberFormatter>();
    formatter->setNumberStyle(ZLNumberFormatter::Style::Decimal);
    formatter->setLocale(QStringLiteral("en"));
    label.setNumberFormatter(formatter);
    // A duration of 0 shows the target at once. The default formatter would give "12346", with no
    // separator and no decimals.
    label.animateWithDurationToValue(0, 12345.5);
    EXPECT_EQ(label.text(), "12,345.5");
}

TEST_F(AnimatedLabelTest, InstantAnimations_EndTheCountAtOnce)
{
    // Replaces the stepped mode chosen in SetUp, so no frame is needed for the count to end.
    kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Instant);
    label.animateWithDurationToValue(0.4, 77);
    EXPECT_FALSE(label.isCounting());
    EXPECT_EQ(label.text(), plain(77));
}

TEST_F(AnimatedLabelTest, AdjustableFontLabel_CountsAsItsBase)
{
    AdjustableFontLabel tile;
    // The tile is a different object, yet it reads the fixture's time, because the clock belongs
    // to the class and not to one label.
    tile.animateWithDurationToValue(1, 10);
    frameAt(1000);
    frameAt(1002);
    EXPECT_EQ(tile.text(), tile.formattedText(10));
    EXPECT_FALSE(tile.isCounting());
}

TEST_F(AnimatedLabelTest, GoneLabel_LeavesNoFrameCallbackBehind)
{
    kit::AnimationClock &clock = kit::AnimationClock::shared();
    // Compared as a difference, as the clock is shared and may already hold other callbacks.
    const int before = clock.frameCallbackCount();
    auto counting = std::make_unique<AnimatedLabel>();
    counting->animateWithDurationToValue(1, 10);
    EXPECT_EQ(clock.frameCallbackCount(), before + 1);
    counting.reset();
    EXPECT_EQ(clock.frameCallbackCount(), before) << "a real clock would tick for it for ever";
    // With the callback left behind, this frame would call into the destroyed label.
    frameAt(1000.5);
    // An ended count lets go of its callback too.
    label.animateWithDurationToValue(1, 10);
    frameAt(1000);
    frameAt(1002);
    EXPECT_FALSE(label.isCounting());
    EXPECT_EQ(clock.frameCallbackCount(), before);
}
