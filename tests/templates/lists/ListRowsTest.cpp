// The list's card rows: the corner view's outlines, the see-all and spacer rows at a large and a
// small screen and their highlight, the section header and the detail pane's header.

#include "ListsTestSupport.h"

#include "templates/lists/DetailedListHeaderView.h"
#include "templates/lists/ListHeaderView.h"
#include "templates/lists/ListSeeAllTableViewCell.h"
#include "templates/lists/ListSpaceTableViewCell.h"
#include "templates/lists/RoundCornerView.h"
#include "templates/lists/RowFrameViews.h"

#include "Model/SkinColors.h"
#include "Model/SkinDimensions.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/Nib.h"
#include "platform/kit/Screen.h"
#include "platform/kit/View.h"
#include "platform/kit/test/Harness.h"

#include <gtest/gtest.h>

#include <memory>

namespace templatestest {
namespace {

// Points are in the view's own coordinates, with y growing downwards. In TopRight12 the disc has
// radius 12 about the opposite corner (0, 12). The point (2, 10) is about 2.8 from there, so it is
// cut away, while (11.5, 0.5) is about 16.3 away and stays filled.
struct CornerCase
{
    const char *name;
    QSize size;
    RoundViewCorner corner;
    QPointF inside;  // in the fill
    QPointF outside; // in the quarter disc
};

// Test lines name a case by its name.
void PrintTo(const CornerCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class RoundCorners : public ::testing::TestWithParam<CornerCase>
{
};

// The view gets its size before its corner, so the outline is checked at the final size; resizing
// after the corner is assigned is not covered here. Both forms of the mask are looked at: the path
// answers the point tests, and the region has to hold some pixels.
TEST_P(RoundCorners, FillOutsideTheQuarterDiscAboutTheOppositeCorner)
{
    const CornerCase &c = GetParam();
    RoundCornerView view;
    view.resize(c.size);
    view.setCorner(c.corner);
    EXPECT_TRUE(view.hasMask());
    EXPECT_TRUE(view.maskPath().contains(c.inside));
    EXPECT_FALSE(view.maskPath().contains(c.outside));
    EXPECT_FALSE(view.mask().isEmpty());
}

// The last case has unequal sides, which shows that the radius is the shorter side. With r = 10
// about (20, 0), the point (5, 5) is about 15.8 away and filled, and (15, 3) is about 5.8 away and
// cut out. A radius taken from the width would put (5, 5) in the disc and fail.
INSTANTIATE_TEST_SUITE_P(
    Corners, RoundCorners,
    ::testing::Values(CornerCase{"TopRight12", {12, 12}, RoundViewCorner::topRight, {11.5, 0.5}, {2, 10}},
                      CornerCase{"TopLeft12", {12, 12}, RoundViewCorner::topLeft, {0.5, 0.5}, {10, 10}},
                      CornerCase{"BottomLeft12", {12, 12}, RoundViewCorner::bottomLeft, {0.5, 11.5}, {10, 2}},
                      CornerCase{"BottomRight12", {12, 12}, RoundViewCorner::bottomRight, {11.5, 11.5}, {2, 2}},
                      // r = 10; the arc about (20, 0) runs from (20, 10) to (10, 0).
                      CornerCase{"BottomLeftWide", {20, 10}, RoundViewCorner::bottomLeft, {5, 5}, {15, 3}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(RoundCornerView, NoMaskUntilTheCornerIsFirstAssigned_PathsAreNewOnEveryRead)
{
    RoundCornerView view;
    view.resize(20, 10);
    // The default corner already reads as bottomLeft although no mask exists yet, so the corner's
    // value alone does not tell whether the view is masked.
    EXPECT_EQ(view.corner(), RoundViewCorner::bottomLeft);
    EXPECT_FALSE(view.hasMask());
    const QPainterPath a = view.bottomLeftPath();
    const QPainterPath b = view.bottomLeftPath();
    EXPECT_EQ(a, b);
    // The outline: start, two lines, the line to the arc's start is none here, the arc, close.
    EXPECT_EQ(a.elementAt(0), QPointF(0, 0));
    // The radius equals the height of 10, so the arc begins at (20, 10), exactly where the second
    // line ends. That is why no further line comes between element 2 and the arc.
    EXPECT_EQ(a.elementAt(1), QPointF(0, 10));
    EXPECT_EQ(a.elementAt(2), QPointF(20, 10));
    // Closing a path moves its current position back to the start, so this fails if the outline is
    // left open at the arc's end, (10, 0).
    EXPECT_EQ(a.currentPosition(), QPointF(0, 0));
    // The arc meets the top edge at (10, 0). The point (9.5, 0.5) is about 10.5 from the centre
    // and so in the fill, while (10.5, 0.5) is about 9.5 away and in the disc.
    EXPECT_TRUE(a.contains(QPointF(10.5, 0.5)) || a.contains(QPointF(9.5, 0.5)));
    EXPECT_FALSE(a.contains(QPointF(19, 1)));
    // This assigns the value the view already has. A setter that returned early on an equal value
    // would leave the view without a mask.
    view.setCorner(RoundViewCorner::bottomLeft);
    EXPECT_TRUE(view.hasMask());
}

// The rows as the list table loads them, on a screen of a given profile.
class CardRows : public ::testing::Test
{
protected:
    // Runs once before a suite's first test, because fonts and interface files have to be
    // registered before a row is loaded. The suite derived from this fixture runs it again, so
    // both registrations must bear being repeated.
    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        registerListsInterfaceFiles();
    }

    // Returns null when the interface file yields no such row, so callers assert the result before
    // using it. Call it with a harness already alive, and declare the row after the harness so
    // that the row is destroyed first. The row is 375 by 27 on either profile; what differs comes
    // from the profile, not from the width.
    template <class Row>
    std::unique_ptr<Row> load(const QString &nib)
    {
        std::unique_ptr<Row> row(kit::Nib::loadFirst<Row>(nib));
        if (row) {
            row->resize(375, 27);
            row->show();
        }
        return row;
    }

    // Expected colours are read from the same shared skin as the views use, so the tests check
    // which colour is chosen and not its value.
    SkinColors &colors() { return SkinManager::defaultManager().colors(); }
};

// The harness sets the profile before the row is loaded. The order matters because the row settles
// its corners and insets from the profile at loading and does not revise them later.
TEST_F(CardRows, SeeAll_LargeScreen_CornersInTheContainerColourAndWiderInsets)
{
    kit::test::Harness harness(kit::DeviceProfile::tablet());
    auto cell = load<ListSeeAllTableViewCell>(ListSeeAllTableViewCell::NibName);
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->leftCornerView()->isHidden());
    EXPECT_FALSE(cell->rightConerView()->isHidden());
    EXPECT_EQ(cell->leftCornerView()->corner(), RoundViewCorner::bottomLeft);
    EXPECT_EQ(cell->rightConerView()->corner(), RoundViewCorner::bottomRight);
    EXPECT_EQ(kit::view::backgroundColor(cell->leftCornerView()), colors().containerBackgroundColor());
    EXPECT_EQ(cell->seeAllLeft()->constant(), 16);
    EXPECT_EQ(cell->separatorLeft()->constant(), 8);
    EXPECT_EQ(cell->separatorRight()->constant(), 8);
}

TEST_F(CardRows, SeeAll_SmallScreen_NoCornersFileInsetsSameTextAndHairline)
{
    kit::test::Harness harness(kit::DeviceProfile::phone());
    auto cell = load<ListSeeAllTableViewCell>(ListSeeAllTableViewCell::NibName);
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->leftCornerView()->isHidden());
    EXPECT_TRUE(cell->rightConerView()->isHidden());
    EXPECT_EQ(cell->seeAllLeft()->constant(), 12);
    EXPECT_EQ(cell->separatorLeft()->constant(), 0);
    const SeeAllAttributedString &text = cell->attributedString();
    EXPECT_EQ(text.string, QStringLiteral("See All"));
    EXPECT_EQ(text.underlineStyle, 1);
    EXPECT_EQ(text.foregroundColor, colors().cellSelectedColor());
    // The attributed string and the label are checked separately: a correct description is of no
    // use if its text or underline does not reach the label.
    EXPECT_EQ(cell->seeAllLabel()->text(), QStringLiteral("See All"));
    EXPECT_TRUE(cell->seeAllLabel()->font().underline());
    EXPECT_EQ(cell->separatorHeight()->constant(), 0.5) << "one pixel at scale 2";
    auto *hairline = dynamic_cast<HairlineView *>(cell->separatorView());
    ASSERT_TRUE(hairline);
    EXPECT_EQ(hairline->color(), colors().cellSeparatorColor());
    // A row keeps the look it was loaded with.
    harness.setProfile(kit::DeviceProfile::tablet());
    EXPECT_TRUE(cell->leftCornerView()->isHidden());
}

// With the stepped clock, animation time moves when the test advances it, so changes can be
// stacked up before any of them has run.
TEST_F(CardRows, SeeAll_SelectionOnlyChangesWhenTheStateDoes)
{
    kit::test::Harness harness(kit::DeviceProfile::tablet(), kit::Orientation::Portrait, kit::AnimationClock::Mode::Stepped);
    auto cell = load<ListSeeAllTableViewCell>(ListSeeAllTableViewCell::NibName);
    ASSERT_TRUE(cell);
    // Deselecting a row that is not selected must leave its background fully transparent.
    cell->selectCell(false, false);
    EXPECT_FALSE(cell->isPresentingSelection());
    EXPECT_EQ(kit::view::backgroundColor(cell->contentView()).alpha(), 0);
    cell->selectCell(true, false);
    harness.advance(0.01);
    EXPECT_EQ(kit::view::backgroundColor(cell->contentView()), colors().listSelectedCell());
    // Three animated calls are made with no time passing between them: off, on, and on again. The
    // last state must win once the half second has passed, so neither the interrupted fade-out nor
    // the repeated call may clear the highlight.
    cell->selectCell(false, true);
    cell->selectCell(true, true);
    cell->selectCell(true, true);
    harness.advance(0.5);
    EXPECT_TRUE(cell->isPresentingSelection());
    EXPECT_EQ(kit::view::backgroundColor(cell->contentView()), colors().listSelectedCell());
    EXPECT_EQ(kit::view::backgroundColor(cell->leftCornerView()), colors().containerBackgroundColor());
}

// The phone half has a scope of its own, so its row and harness are gone before the tablet harness
// is created.
TEST_F(CardRows, Spacer_CornersOnALargeScreenOnlyAndTheGapNeverHighlighted)
{
    {
        kit::test::Harness harness(kit::DeviceProfile::phone());
        auto cell = load<ListSpaceTableViewCell>(ListSpaceTableViewCell::NibName);
        ASSERT_TRUE(cell);
        EXPECT_TRUE(cell->leftCornerView()->isHidden());
        EXPECT_TRUE(cell->rightConerView()->isHidden());
    }
    kit::test::Harness harness(kit::DeviceProfile::tablet());
    auto cell = load<ListSpaceTableViewCell>(ListSpaceTableViewCell::NibName);
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->leftCornerView()->isHidden());
    EXPECT_EQ(cell->leftCornerView()->corner(), RoundViewCorner::topLeft);
    EXPECT_EQ(cell->rightConerView()->corner(), RoundViewCorner::topRight);
    // The gap's own view starts out transparent and takes the container colour at the first real
    // change of state. It keeps that colour after deselection, whereas the content view goes back
    // to transparent. In between it covers the highlight, so the space between cards does not
    // light up.
    EXPECT_EQ(kit::view::backgroundColor(cell->selectedView()).alpha(), 0);
    cell->selectCell(false, false);
    harness.flush();
    EXPECT_EQ(kit::view::backgroundColor(cell->selectedView()).alpha(), 0) << "no change, no colour";
    cell->selectCell(true, true);
    harness.flush();
    EXPECT_EQ(kit::view::backgroundColor(cell->contentView()), colors().listSelectedCell());
    EXPECT_EQ(kit::view::backgroundColor(cell->selectedView()), colors().containerBackgroundColor());
    cell->selectCell(false, true);
    harness.flush();
    EXPECT_EQ(kit::view::backgroundColor(cell->contentView()).alpha(), 0);
    EXPECT_EQ(kit::view::backgroundColor(cell->selectedView()), colors().containerBackgroundColor());
}

// The header is not a row and needs no size or showing, so it is loaded directly and not through
// the fixture's helper. Plain text format means that a title containing markup characters is shown
// as written.
TEST_F(CardRows, ListHeader_LabelInTheSkinsHeaderColour)
{
    kit::test::Harness harness(kit::DeviceProfile::phone());
    std::unique_ptr<ListHeaderView> header(kit::Nib::loadFirst<ListHeaderView>(ListHeaderView::NibName));
    ASSERT_TRUE(header && header->headerLabel());
    EXPECT_EQ(header->headerLabel()->palette().color(QPalette::WindowText), colors().listHeaderTitleColor());
    EXPECT_EQ(header->headerLabel()->textFormat(), Qt::PlainText);
}

struct HeaderScaleCase
{
    const char *name;
    double scale;
};

// Test lines name a case by its name.
void PrintTo(const HeaderScaleCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// Takes the parameter interface beside CardRows; TestWithParam would bring in a second test base
// class.
class DetailHeaderAtScale : public CardRows, public ::testing::WithParamInterface<HeaderScaleCase>
{
};

// The scale is changed in a copy of the tablet profile before the harness takes it, so the header
// already sees it while loading. Scale 2 gives 0.5 points and scale 3 gives a third of a point,
// which has no exact binary form; hence the comparison that allows for rounding.
TEST_P(DetailHeaderAtScale, HairlinesAreOneDevicePixelAndShareTheSelectedColour)
{
    kit::DeviceProfile profile = kit::DeviceProfile::tablet();
    profile.scale = GetParam().scale;
    kit::test::Harness harness(profile);
    std::unique_ptr<DetailedListHeaderView> header(kit::Nib::loadFirst<DetailedListHeaderView>(DetailedListHeaderView::NibName));
    ASSERT_TRUE(header);
    EXPECT_DOUBLE_EQ(header->separatorHeight()->constant(), 1.0 / GetParam().scale);
    EXPECT_DOUBLE_EQ(header->roundedBorderWidth(), 1.0 / GetParam().scale);
    EXPECT_EQ(header->roundedCornerRadius(), SkinManager::defaultManager().dimensions().listCornerRadius());
    EXPECT_EQ(header->roundedBorderColor(), colors().listSelectedCell());
    EXPECT_EQ(kit::view::backgroundColor(header->roundedView()), colors().listSelectedCell());
    EXPECT_EQ(kit::view::backgroundColor(header->backView()), colors().containerBackgroundColor());
    EXPECT_EQ(header->glyphLabel()->text(), QStringLiteral("X"));
    EXPECT_EQ(header->glyphLabel()->palette().color(QPalette::WindowText), colors().cellGeneralActionColor());
    EXPECT_EQ(header->glyphLabel()->font().weight(), QFont::DemiBold);
    EXPECT_TRUE(header->masksToBounds());
    EXPECT_TRUE(header->selectionButton());
}

INSTANTIATE_TEST_SUITE_P(Scales, DetailHeaderAtScale,
                         ::testing::Values(HeaderScaleCase{"Two", 2.0}, HeaderScaleCase{"Three", 3.0}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace templatestest
