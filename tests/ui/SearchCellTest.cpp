// The picker's search result row: its two looks, their cross-fade and its reuse.

#include "ui/SearchTableViewCell.h"
#include "ui/UiRegistration.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/kit/Nib.h"
#include "platform/kit/View.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/test/Harness.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace kit;

namespace {

// Each test gets its own row, loaded from the interface file and placed in a phone-sized window.
// The clock is stepped, so a fade moves on just when a test calls harness.advance. The cell can
// stay a raw pointer because setParent hands it to the root view.
class SearchCellTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { registerUiInterfaceFiles(); }
    void SetUp() override
    {
        harness.setRootViewController(root);
        cell = Nib::loadFirst<SearchTableViewCell>(SearchTableViewCell::NibName);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use the cell
        // without a null check.
        ASSERT_TRUE(cell);
        cell->setParent(root->view());
        cell->setGeometry(0, 100, 320, 45);
        cell->show();
        harness.flush();
    }
    QColor textColour() const { return cell->valueLabel()->palette().color(QPalette::WindowText); }
    // This and looksUnselected are not opposites. A row with the mark but the general text colour
    // satisfies neither, so a half-changed look fails both ways.
    bool looksSelected() const
    {
        const QImage mark = cell->selectionMarkImageView()->image();
        return !mark.isNull() && textColour() == colors.cellSelectedColor();
    }
    bool looksUnselected() const
    {
        return cell->selectionMarkImageView()->image().isNull() && textColour() == colors.cellGeneralTextColor();
    }

    test::Harness harness{DeviceProfile::phone(), Orientation::Portrait, AnimationClock::Mode::Stepped};
    Ref<ViewController> root = std::make_shared<ViewController>();
    SearchTableViewCell *cell = nullptr;
    SkinColors &colors = SkinManager::defaultManager().colors();
};

} // namespace

TEST_F(SearchCellTest, Outlets_TakeTheSkinLookAndLeaveTheMarkTwoSpacingsOfSixAndAHalf)
{
    EXPECT_EQ(cell->valueLabel()->font(), SkinManager::defaultManager().fonts().generalCellTitle());
    EXPECT_EQ(cell->valueLabel()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(looksUnselected());
    EXPECT_TRUE(cell->valueLabel()->text().isEmpty());
    // The row is 45 high and the mark 32, which leaves 13, or 6.5 above and 6.5 below.
    EXPECT_DOUBLE_EQ(cell->imageViewTop()->constant(), 6.5);
    EXPECT_DOUBLE_EQ(cell->imageViewBottom()->constant(), 6.5);
    EXPECT_EQ(cell->selectionMarkImageView()->height(), 32);
    // At the right edge of any row width.
    const QRect mark = cell->selectionMarkImageView()->geometry();
    // QRect::right() is left + width - 1, so the added 1 gives the true edge and 15 is the gap to
    // the row's side.
    EXPECT_EQ(mark.right() + 1 + 15, cell->contentView()->width());
    cell->resize(500, 45);
    EXPECT_EQ(cell->selectionMarkImageView()->geometry().right() + 1 + 15, cell->contentView()->width());
    EXPECT_EQ(view::backgroundColor(cell->contentView()), colors.cellBackgroundColor());
}

TEST_F(SearchCellTest, Select_ShowsTheTintedMarkAndSelectedTextDeselectShowsNeitherTextKept)
{
    cell->valueLabel()->setText(QStringLiteral("Lisbon"));
    cell->selectCellAnimated(false);
    EXPECT_TRUE(looksSelected());
    // Comparing with the masked icon proves the tint; the plain icon would also be non-null and
    // pass looksSelected.
    EXPECT_EQ(cell->selectionMarkImageView()->image(),
              ZLFormats::maskedIcon(ZLFormats::imageNamed(QStringLiteral("v_icon")), colors.cellSelectedColor()));
    EXPECT_EQ(cell->valueLabel()->text(), "Lisbon");
    // Not animated: nothing fades.
    EXPECT_TRUE(AnimationClock::shared().isIdle());
    cell->deSelectCellAnimated(false);
    EXPECT_TRUE(looksUnselected());
    EXPECT_EQ(cell->valueLabel()->text(), "Lisbon");
}

TEST_F(SearchCellTest, Animated_BothLooksCrossFadeOverTwoTenthsOfASecondAlsoForTheLookAlreadyShown)
{
    // The first true changes the look and the second repeats it; the two false steps do the same
    // for deselecting. A repeated step must still start two fades.
    for (bool select : {true, true, false, false}) {
        SCOPED_TRACE(select);
        if (select)
            cell->selectCellAnimated(true);
        else
            cell->deSelectCellAnimated(true);
        // The model values change at once; the fade runs on the clock.
        EXPECT_TRUE(select ? looksSelected() : looksUnselected());
        EXPECT_EQ(AnimationClock::shared().activeCount(), 2);
        // At 0.15 s both 0.2 s fades still run. The next 0.1 s brings the total to 0.25 s, past
        // their end.
        harness.advance(0.15);
        EXPECT_EQ(AnimationClock::shared().activeCount(), 2);
        harness.advance(0.1);
        EXPECT_TRUE(AnimationClock::shared().isIdle());
    }
}

TEST_F(SearchCellTest, Reuse_ASelectedRowComesBackUnselectedAndEmpty)
{
    cell->valueLabel()->setText(QStringLiteral("Porto"));
    cell->selectCellAnimated(false);
    // The checks follow without a flush or a clock step, so the reset has to be complete when the
    // call returns.
    cell->prepareForReuse();
    EXPECT_TRUE(looksUnselected());
    EXPECT_TRUE(cell->valueLabel()->text().isEmpty());
}
