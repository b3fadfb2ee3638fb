// The pie strip's measure cell: its looks, at once and animated.
#include "templates/charts/screens/ChartsRegistration.h"
#include "templates/charts/screens/PieMeasureCollectionViewCell.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/AnimationClock.h"
#include "platform/kit/Label.h"
#include "platform/kit/Nib.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs the cell on a clock that moves only when a test calls advance(), so a test can stop inside
// an animation and read the mask at a known moment. The clock is shared by the whole process,
// hence the care in SetUp and TearDown.
class PieMeasureCellTest : public ::testing::Test
{
protected:
    std::unique_ptr<PieMeasureCollectionViewCell> cell;

    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        registerChartsInterfaceFiles();
    }
    void SetUp() override
    {
        // Stepped mode is set before the cell is loaded, so nothing the cell starts can run by
        // real time.
        kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Stepped);
        cell.reset(kit::Nib::loadFirst<PieMeasureCollectionViewCell>(PieMeasureCollectionViewCell::NibName));
        ASSERT_TRUE(cell);
        // The mask figures in the tests come from this width: the whole bar is 120 wide and its
        // centre line is at x = 60.
        cell->resize(120, 50);
        cell->show();
        // Makes sure the layout has stretched the bar to the cell. With a stale width the mask
        // checks below would fail for the wrong reason.
        ASSERT_EQ(cell->selectionBar()->width(), 120);
    }
    void TearDown() override
    {
        // The cell goes first, then whatever is still running is finished, and last the clock
        // returns to Instant, so that the next suite in this process does not find a stopped
        // clock.
        cell.reset();
        kit::AnimationClock::shared().finishAll();
        kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Instant);
    }
    static void advance(double seconds) { kit::AnimationClock::shared().advance(seconds); }
    static SkinColors &colors() { return SkinManager::defaultManager().colors(); }
};

TEST_F(PieMeasureCellTest, AfterLoading_BarHiddenNoMaskTitleColour)
{
    EXPECT_TRUE(cell->selectionBar()->isHidden());
    EXPECT_FALSE(cell->selectionBar()->maskRect());
    EXPECT_EQ(cell->measureNameLabel()->textColor(), colors().cellGeneralTitleColor());
    EXPECT_EQ(cell->measureNameLabel()->font(), SkinManager::defaultManager().fonts().chartMeasure().value_or(QFont()));
    EXPECT_EQ(cell->selectionBar()->color(), colors().cellSelectedColor());
    EXPECT_FALSE(cell->isAnimatingSelection());
}

TEST_F(PieMeasureCellTest, AnimatedShow_GrowsFromTheCentreLineToTheWholeBarIn02Seconds)
{
    cell->showSelectionAnimated(true);
    EXPECT_FALSE(cell->selectionBar()->isHidden());
    ASSERT_TRUE(cell->selectionBar()->maskRect());
    EXPECT_DOUBLE_EQ(cell->selectionBar()->maskRect()->width(), 0);
    EXPECT_DOUBLE_EQ(cell->selectionBar()->maskRect()->x(), 60);
    // Half of the 0.2 seconds. The tolerance of 8 around 60 leaves room for an eased curve, while
    // the centre has to stay on 60 because the mask grows evenly to both sides.
    advance(0.1);
    const QRectF half = *cell->selectionBar()->maskRect();
    EXPECT_NEAR(half.width(), 60, 8);
    EXPECT_NEAR(half.center().x(), 60, 1e-9);
    // 0.1 + 0.15 = 0.25 seconds, just past the end, so the final state is read and not the last
    // step before it.
    advance(0.15);
    EXPECT_DOUBLE_EQ(cell->selectionBar()->maskRect()->width(), 120);
    EXPECT_FALSE(cell->isAnimatingSelection());
    EXPECT_EQ(cell->measureNameLabel()->textColor(), colors().cellSelectedColor());
}

TEST_F(PieMeasureCellTest, AnimatedShowTwice_StartsFromTheCentreLineAgain)
{
    cell->showSelectionAnimated(true);
    // Past the end of the first show, so the mask is 120 wide here. A width of 0 after the second
    // call can then only come from a fresh start.
    advance(0.3);
    cell->showSelectionAnimated(true);
    EXPECT_DOUBLE_EQ(cell->selectionBar()->maskRect()->width(), 0);
}

TEST_F(PieMeasureCellTest, AnimatedHide_StaysVisibleWhileShrinkingThenHidesAndAShowAtOnceRemovesTheMask)
{
    cell->showSelectionAnimated(false);
    cell->hideSelectionAnimated(true);
    EXPECT_FALSE(cell->selectionBar()->isHidden());
    // The hide puts on a mask of full width before it shrinks, although the show at once before it
    // needed none.
    EXPECT_DOUBLE_EQ(cell->selectionBar()->maskRect()->width(), 120);
    advance(0.1);
    EXPECT_FALSE(cell->selectionBar()->isHidden());
    EXPECT_LT(cell->selectionBar()->maskRect()->width(), 120);
    advance(0.15);
    EXPECT_TRUE(cell->selectionBar()->isHidden());
    // A cell that has been deselected takes the grey menu colour, not the title colour it had
    // after loading.
    EXPECT_EQ(cell->measureNameLabel()->textColor(), colors().menuGreyText());
    cell->showSelectionAnimated(false);
    EXPECT_FALSE(cell->selectionBar()->isHidden());
    EXPECT_FALSE(cell->selectionBar()->maskRect());
    EXPECT_EQ(cell->measureNameLabel()->textColor(), colors().cellSelectedColor());
}

TEST_F(PieMeasureCellTest, HideAtOnce_HidesAtOnceAndLeavesNothingPending)
{
    cell->showSelectionAnimated(false);
    cell->hideSelectionAnimated(false);
    EXPECT_TRUE(cell->selectionBar()->isHidden());
    EXPECT_FALSE(cell->isAnimatingSelection());
    EXPECT_EQ(cell->measureNameLabel()->textColor(), colors().menuGreyText());
}

// A hide whose end comes after a new show must not hide the newly selected bar.
TEST_F(PieMeasureCellTest, ShowDuringAnAnimatedHide_TheHidesEndNoLongerHidesTheBar)
{
    cell->showSelectionAnimated(false);
    cell->hideSelectionAnimated(true);
    // A quarter of the way through the hide, so its end is still to come when the new show starts.
    advance(0.05);
    cell->showSelectionAnimated(true);
    // Passes both the time at which the hide would have ended and the end of the new show.
    advance(0.3);
    EXPECT_FALSE(cell->selectionBar()->isHidden());
    EXPECT_DOUBLE_EQ(cell->selectionBar()->maskRect()->width(), 120);
}

TEST_F(PieMeasureCellTest, CellGoneBeforeTheHideEnds_NothingHappens)
{
    cell->showSelectionAnimated(false);
    cell->hideSelectionAnimated(true);
    // The count is taken as a starting figure, because the test needs to know only that it falls
    // when the cell is destroyed, not how many animations a hide uses.
    const int running = kit::AnimationClock::shared().activeCount();
    ASSERT_GT(running, 0);
    cell.reset();
    EXPECT_LT(kit::AnimationClock::shared().activeCount(), running) << "the mask's animation goes with the cell";
    // Runs past the moment the hide would have ended. A callback still holding the destroyed cell
    // would run here.
    advance(0.3);
    EXPECT_TRUE(kit::AnimationClock::shared().isIdle()) << "nothing of the cell is left running";
}

} // namespace
