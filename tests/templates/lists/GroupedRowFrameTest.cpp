/*
 * Checks how a plain list row places its card for the four positions in a group, how its side
 * margins follow the gap, and when its separator shows. The order of calls matters: the gap is
 * stored by setGap but reaches the margins only through configureForList, and the separator flag
 * takes effect only at the next setCellModel. Frames are read after a layout pass, while
 * constraint constants can be read at once. The layout pass counter and the needsLayout flag show
 * whether a call did needless work.
 */
#include "ListsTestSupport.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/foundation/Dispatch.h"
#include "platform/kit/Screen.h"
#include "platform/kit/View.h"

#include <gtest/gtest.h>

namespace templatestest {
namespace {

class GroupedRowFrameTest : public PlainCellTest
{
protected:
    // Runs the layout passes the changes asked for.
    static void settle() { platform::dispatch::runMainFor(20); }

    // Same order as PositionCase::constants, so that the two arrays compare directly.
    static std::array<double, 4> constants(const ZLTemplatesPlainTableViewCell &cell)
    {
        return {cell.upperRound()->constant(), cell.lowwerRound()->constant(), cell.innerUper()->constant(),
                cell.innerLowwer()->constant()};
    }
};

struct PositionCase
{
    const char *name;
    // A member function pointer lets the table choose the configure call for its position.
    void (ZLTemplatesPlainTableViewCell::*configure)();
    std::array<double, 4> constants; // upperRound, lowwerRound, innerUper, innerLowwer
    bool topCornersSeen;
    bool bottomCornersSeen;
    int bottomInset; // between the card's surface and the row's bottom edge
};

TEST_F(GroupedRowFrameTest, Positions_FourGeometriesAndTheCornersTheyShow)
{
    // A negative outer constant pushes the back view 8 past the row, which takes its rounded
    // corners out of sight, and the inner 8 brings the surface back level. At the bottom the two
    // add up to the inset: -8 + 8 = 0 for first and middle, 2 + 0 = 2 for last and single.
    const PositionCase cases[] = {
        {"first", &ZLTemplatesPlainTableViewCell::configureFirst, {0, -8, 0, 8}, true, false, 0},
        {"middle", &ZLTemplatesPlainTableViewCell::configureMiddle, {-8, -8, 8, 8}, false, false, 0},
        {"last", &ZLTemplatesPlainTableViewCell::configureLast, {-8, 2, 8, 0}, false, true, 2},
        {"single", &ZLTemplatesPlainTableViewCell::configureSingle, {0, 2, 0, 0}, true, true, 2},
    };
    for (const PositionCase &c : cases) {
        SCOPED_TRACE(c.name);
        const auto cell = loadCell();
        // Must precede configureForList, which reads the gap to set the margins.
        cell->setGap(8);
        cell->configureForList();
        (cell.get()->*c.configure)();
        cell->setCellModel(modelFor(QStringLiteral("value")));
        const int height = cell->heightForWidth(320);
        cell->resize(320, height);
        // The frames below are valid only once the new size and constants have been laid out.
        kit::layoutIfNeeded(cell.get());
        EXPECT_EQ(constants(*cell), c.constants);

        // The back view's rounded edges lie inside the master container only where corners show.
        const QRect master = kit::view::frame(cell->masterContainer());
        const QRect back = kit::view::frame(cell->backView());
        const QRect surface = kit::view::frame(cell->containerView());
        // The gap of 8 on both sides leaves 320 - 16 = 304.
        EXPECT_EQ(master, QRect(8, 0, 304, height));
        EXPECT_EQ(back.top() >= 0, c.topCornersSeen);
        // QRect::bottom() is the last row inside the rectangle, hence the height less one.
        EXPECT_EQ(back.bottom() <= master.height() - 1, c.bottomCornersSeen);
        // The surface spans the back view's width and stays level with the row's visible edges.
        EXPECT_EQ(surface.width(), back.width());
        // The surface's frame is relative to the back view, so both tops are added to get its
        // place in the container.
        EXPECT_EQ(back.top() + surface.top(), 0);
        // For a last row 60 high, the back view runs from -8 to 58 and the surface's bottom() is
        // 65 within it: 60 - (-8 + 65 + 1) = 2.
        EXPECT_EQ(master.height() - (back.top() + surface.bottom() + 1), c.bottomInset);
        EXPECT_EQ(cell->backView()->cornerRadius(), 2.0);
        EXPECT_TRUE(cell->backView()->clipsToBounds());
    }
}

TEST_F(GroupedRowFrameTest, Positions_WriteOnlyTheConstantsThatChange)
{
    const auto cell = loadCell();
    cell->configureMiddle();
    settle();
    // The flag has to be down before the repeated call, or it would say nothing about that call.
    ASSERT_FALSE(cell->frameRoot()->needsLayout());
    cell->configureMiddle();
    EXPECT_FALSE(cell->frameRoot()->needsLayout()) << "a middle row configured as middle again wrote a constant";

    // From middle to last only the two lower constants change, -8 to 2 and 8 to 0.
    cell->configureLast();
    EXPECT_TRUE(cell->frameRoot()->needsLayout());
    EXPECT_EQ(constants(*cell), (std::array<double, 4>{-8, 2, 8, 0}));
}

TEST_F(GroupedRowFrameTest, ListLook_MarginsFollowTheGapAndLayOutAtOnceOnlyWhenTheyChange)
{
    const auto cell = loadCell();
    cell->resize(320, 80);
    settle();
    cell->setGap(0);
    // Baseline for the counts below, taken after the first layout has settled.
    const int passes = cell->frameRoot()->layoutPassCount();
    cell->configureForList();
    EXPECT_EQ(cell->frameRoot()->layoutPassCount(), passes) << "margins already at the gap forced a pass";
    EXPECT_EQ(kit::view::backgroundColor(cell.get()).alpha(), 0);
    EXPECT_EQ(kit::view::backgroundColor(cell->contentView()).alpha(), 0);
    EXPECT_TRUE(cell->masterContainer()->shouldRasterize());
    EXPECT_TRUE(cell->backView()->shouldRasterize());
    EXPECT_EQ(cell->backView()->rasterizationScale(), kit::Screen::main().scale());

    cell->setGap(8);
    cell->configureForList();
    EXPECT_EQ(cell->containerLeft()->constant(), 8);
    EXPECT_EQ(cell->containerRight()->constant(), 8);
    // Exactly one pass, run inside configureForList itself: nothing has turned the main queue
    // since the call.
    EXPECT_EQ(cell->frameRoot()->layoutPassCount(), passes + 1);
    EXPECT_EQ(kit::view::frame(cell->masterContainer()).left(), 8);

    // A gap alone moves nothing: the margins change only through the list look.
    cell->setGap(20);
    // Gives a pending layout the chance to run, so that an unmoved margin is not just a late one.
    settle();
    EXPECT_EQ(cell->containerLeft()->constant(), 8);
    EXPECT_EQ(kit::view::frame(cell->masterContainer()).left(), 8);
}

TEST_F(GroupedRowFrameTest, Separator_ShownOnlyFromADrawingThatAsksForIt)
{
    const auto cell = loadCell();
    EXPECT_TRUE(cell->seperatorView()->isHidden());
    cell->setNeedSeparator(true);
    EXPECT_TRUE(cell->seperatorView()->isHidden()) << "the flag alone changed the screen";
    cell->setCellModel(nullptr); // the separator step runs without a model too
    EXPECT_FALSE(cell->seperatorView()->isHidden());
    // Clearing the flag works like setting it: the line goes away with the next draw.
    cell->setNeedSeparator(false);
    cell->setCellModel(modelFor(QStringLiteral("x")));
    EXPECT_TRUE(cell->seperatorView()->isHidden());
    EXPECT_EQ(cell->seperatorView()->color(), SkinManager::defaultManager().colors().cellSeparatorColor());
}

TEST_F(GroupedRowFrameTest, Separator_OneDevicePixelAtEachScale)
{
    // The screen profile is shared by the whole process, so it is put back at the end. The checks
    // in the loop are non-fatal, so a failing one does not skip the restore.
    const kit::DeviceProfile saved = kit::Screen::main().profile();
    for (const double scale : {2.0, 3.0}) {
        kit::DeviceProfile profile = saved;
        profile.scale = scale;
        kit::Screen::main().setProfile(profile);
        // Loaded after the profile change, so that the row takes its thickness from the new scale:
        // 0.5 at 2 and a third at 3.
        const auto cell = loadCell();
        EXPECT_DOUBLE_EQ(cell->separatorHeight()->constant(), 1.0 / scale);
        EXPECT_DOUBLE_EQ(cell->seperatorView()->thickness(), 1.0 / scale);
    }
    kit::Screen::main().setProfile(saved);
}

} // namespace
} // namespace templatestest
