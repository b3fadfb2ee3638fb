// The action-bar row of a list card: its look from the skin, the list's highlight of a selected
// data row, the separator at each screen scale, the bar's taps handed on with the data row; and
// the list itself ending each card in a bar of its out-grid actions, "•••" where they do not fit.

#include "ListScreenTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include "templates/lists/ListActionTableViewCell.h"

#include "actions/ActionsBarView.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/AnimationClock.h"
#include "platform/kit/Nib.h"
#include "platform/kit/Screen.h"
#include "platform/kit/View.h"

#include <gtest/gtest.h>

namespace templatestest {
namespace {

// Tests the action-bar row alone and then inside a whole list. The row tests load one cell from
// its nib, drive its bar directly through actionSelected and read what this recording delegate
// collected. The list tests fill a grid with two rows and five actions, show it at the tablet and
// phone profiles and follow a tap through to the launch that the report screen records. Both
// fixtures touch shared state: the row fixture resets the screen profile and the animation clock
// when it ends, the list fixture clears the navigation bar appearance.
class RecordingRowOwner : public ListActionTableViewCellDelegate
{
public:
    std::vector<std::pair<int, Ref<ZLDIRow>>> taps;
    // The source is a bare pointer, kept to compare identity while the cell lives. The row that
    // comes with it is not recorded.
    std::vector<std::pair<int, QWidget *>> more;
    void listCellDidSelectActionIndex(QWidget *, int index, const Ref<ZLDIRow> &row) override { taps.emplace_back(index, row); }
    void listCellDidSelectMoreActionsWithStartIndex(QWidget *, int start, QWidget *source, const Ref<ZLDIRow> &) override
    {
        more.emplace_back(start, source);
    }
};

class ListActionRowTest : public SampleDataItemTest
{
protected:
    // Runs once, ahead of the first SetUp, so fonts and pages are registered before any nib is
    // loaded.
    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        registerListsPages();
    }
    void SetUp() override
    {
        SampleDataItemTest::SetUp();
        // The earlier mode is saved before the switch to Instant, so that TearDown can put back
        // whatever was set.
        m_clock = kit::AnimationClock::shared().mode();
        kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Instant);
        cell.reset(kit::Nib::loadFirst<ListActionTableViewCell>(ListActionTableViewCell::NibName));
        // A fatal failure here skips the test body, so the tests may use the cell without checking
        // it again.
        ASSERT_TRUE(cell);
        cell->resize(375, 70);
        cell->show();
    }
    void TearDown() override
    {
        // The cell has to go first. Members are destroyed in reverse order, so without this reset
        // the owner would die before the cell that still has it as delegate. It also leaves no
        // live cell to see the profile change.
        cell.reset();
        // Resets to the tablet profile, not to a saved one; the separator test leaves a phone
        // profile at scale 3 behind.
        kit::Screen::main().setProfile(kit::DeviceProfile::tablet());
        kit::AnimationClock::shared().setMode(m_clock);
        SampleDataItemTest::TearDown();
    }
    std::unique_ptr<ListActionTableViewCell> cell;
    RecordingRowOwner owner;
    kit::AnimationClock::Mode m_clock = kit::AnimationClock::Mode::Instant;
};

TEST_F(ListActionRowTest, Nib_StylesTheCardAndTheBarFromTheSkin)
{
    SkinColors &colors = SkinManager::defaultManager().colors();
    ASSERT_TRUE(cell->actionsBarView());
    ASSERT_TRUE(cell->backView());
    // The cell is the delegate of its own bar. A tap therefore reaches the cell first, which adds
    // its row and passes it on to the cell's delegate.
    EXPECT_EQ(cell->actionsBarView()->delegate(), static_cast<ActionsBarViewDelegate *>(cell.get()));
    EXPECT_EQ(kit::view::backgroundColor(cell->backView()), colors.cellBackgroundColor());
    EXPECT_DOUBLE_EQ(cell->backView()->cornerRadius(), 2.0);
    EXPECT_TRUE(cell->backView()->clipsToBounds());
    EXPECT_EQ(kit::view::backgroundColor(cell->actionsBarView()), colors.cellBackgroundColor());
    EXPECT_EQ(cell->selectionStyle(), kit::TableViewCell::SelectionStyle::None);
    // A fresh configuration at every request, read from the skin.
    const ActionBarConfiguratorRef first = cell->configuratorForActionBar();
    const ActionBarConfiguratorRef second = cell->configuratorForActionBar();
    EXPECT_NE(first, second);
    EXPECT_EQ(first->separatorColor(), colors.cellSeparatorColor());
    EXPECT_EQ(first->buttonsAttributes()->value(ActionBarConfigurator::ForegroundColorAttributeName).value<QColor>(),
              colors.cellSelectedColor());
    cell->setActionNames({QStringLiteral("Complete task"), QStringLiteral("Acknowledge")});
    // The bar has its buttons only once titles are set, so their colour is read after
    // setActionNames.
    ASSERT_EQ(cell->actionsBarView()->buttons().size(), 2);
    EXPECT_EQ(cell->actionsBarView()->buttons().first()->titleColor(), colors.cellSelectedColor());
    EXPECT_EQ(cell->actionsBarView()->hairlineColor(), colors.cellSeparatorColor());
}

TEST_F(ListActionRowTest, Separator_IsOnePixelAtScalesTwoAndThree_AndClear)
{
    // One device pixel is 1 / scale in points: 0.5 at scale 2 and about 0.333 at scale 3.
    for (const double scale : {2.0, 3.0}) {
        kit::DeviceProfile profile = kit::DeviceProfile::phone();
        profile.scale = scale;
        kit::Screen::main().setProfile(profile);
        // The fixture's cell was loaded under an earlier profile, so a new one is loaded after
        // each profile change.
        std::unique_ptr<ListActionTableViewCell> fresh(kit::Nib::loadFirst<ListActionTableViewCell>(ListActionTableViewCell::NibName));
        ASSERT_TRUE(fresh);
        EXPECT_DOUBLE_EQ(fresh->separatorHeight()->constant(), 1.0 / scale);
        // The separator keeps its height but is fully transparent; the visible line is the bar's
        // own hairline, checked below.
        EXPECT_EQ(kit::view::backgroundColor(fresh->separatorView()).alpha(), 0);
        fresh->resize(375, 70);
        fresh->show();
        fresh->setActionNames({QStringLiteral("One")});
        EXPECT_DOUBLE_EQ(fresh->actionsBarView()->hairlineThickness(), 1.0 / scale);
    }
}

TEST_F(ListActionRowTest, Selection_ColoursTheCellOnce_AndClearsAgain)
{
    const QColor selected = SkinManager::defaultManager().colors().listSelectedCell();
    cell->selectCell(true, false);
    EXPECT_TRUE(cell->isPresentingSelection());
    EXPECT_EQ(kit::view::backgroundColor(cell.get()), selected);
    // Under Instant a restarted fade would end at once and look the same as no fade, so the
    // repeated selection is made in another mode.
    kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Stepped);
    cell->selectCell(true, true);
    EXPECT_EQ(kit::view::backgroundColor(cell.get()), selected) << "already shown: nothing restarts";
    kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Instant);
    cell->selectCell(false, true);
    // Waits for both the flag and the clock, since deselecting is animated. The wait's result is
    // not used; the checks after it decide.
    platform::dispatch::runMainUntil([&] { return !cell->isPresentingSelection() && kit::AnimationClock::shared().isIdle(); }, 20000);
    EXPECT_FALSE(cell->isPresentingSelection());
    EXPECT_EQ(kit::view::backgroundColor(cell.get()).alpha(), 0);
}

TEST_F(ListActionRowTest, Taps_GoToTheOwnerWithTheRow_NothingWithoutOwner)
{
    const Ref<ZLDIRow> data = row(1, {{QStringLiteral("C1"), QStringLiteral("Pump check")}});
    cell->setActionNames({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    cell->setRow(data);
    QList<ActionsBarButton *> buttons = cell->actionsBarView()->buttons();
    ASSERT_EQ(buttons.size(), 3);
    cell->actionsBarView()->actionSelected(buttons[2]);
    // A tap without a delegate is dropped, not kept for later: after setDelegate the next tap
    // makes the count 1, not 2.
    EXPECT_TRUE(owner.taps.empty());
    cell->setDelegate(&owner);
    cell->actionsBarView()->actionSelected(buttons[2]);
    ASSERT_EQ(owner.taps.size(), 1u);
    // Indexes count from zero, so the third button reports 2.
    EXPECT_EQ(owner.taps[0].first, 2);
    EXPECT_EQ(owner.taps[0].second, data);
    // Clearing the row does not silence the bar. The tap still arrives, with a null row, so a
    // delegate must be ready for one.
    cell->setRow({});
    cell->actionsBarView()->actionSelected(buttons[0]);
    ASSERT_EQ(owner.taps.size(), 2u);
    EXPECT_FALSE(owner.taps[1].second);
    // An empty title list leaves the bar as it was.
    cell->setActionNames({});
    EXPECT_EQ(cell->actionsBarView()->buttons().size(), 3);
}

TEST_F(ListActionRowTest, Overflow_ReportsTheFirstHiddenActionAndTheMoreButton)
{
    cell->setDelegate(&owner);
    // Thirty long titles cannot fit a cell 375 wide, which forces the more button to appear.
    QStringList thirty;
    for (int i = 0; i < 30; ++i)
        thirty << QStringLiteral("Action number %1").arg(i);
    cell->setActionNames(thirty);
    ActionsBarButton *more = cell->actionsBarView()->moreButton();
    ASSERT_TRUE(more);
    cell->actionsBarView()->actionSelected(more);
    ASSERT_EQ(owner.more.size(), 1u);
    // The start index is the one the bar itself gives for its more button, so the receiver can
    // list the actions from there on.
    EXPECT_EQ(owner.more[0].first, int(*cell->actionsBarView()->moreButtonIndex()));
    EXPECT_EQ(owner.more[0].second, more);
}

// --- In the list ---

class ListWithActionsTest : public ListScreenTest
{
protected:
    void SetUp() override
    {
        ListScreenTest::SetUp();
        SkinManager::updateUIAppearance();
        column(QStringLiteral("C1"), 1, true)->setColumnFriendlyName(QStringLiteral("Task"));
        column(QStringLiteral("C2"), 2, true)->setColumnFriendlyName(QStringLiteral("Site"));
        row(1, {{QStringLiteral("C1"), QStringLiteral("Replace pump seal")}, {QStringLiteral("C2"), QStringLiteral("North depot")}});
        row(2, {{QStringLiteral("C1"), QStringLiteral("Inspect fire doors")}, {QStringLiteral("C2"), QStringLiteral("Harbour office")}});
        action(QStringLiteral("Complete task"), 1);
        action(QStringLiteral("Escalate task"), 2);
        action(QStringLiteral("Acknowledge"), 3);
        action(QStringLiteral("Request parts"), 4);
        // This fifth action is placed in the grid and must stay out of the bar, which is expected
        // to show the other four in ordinal order.
        action(QStringLiteral("In the grid"), 5, QStringLiteral("InGrid"));
    }
    void TearDown() override
    {
        ListScreenTest::TearDown();
        // The appearance set in SetUp is global, so it is cleared for the tests that follow.
        kit::NavigationBar::setAppearance({});
    }
    // Collects the bars among the visible rows, in the table's order. The cast gives null for
    // other cell kinds, which are skipped. The pointers are not owned and must not be used once
    // the list is reset.
    std::vector<ListActionTableViewCell *> bars() const
    {
        std::vector<ListActionTableViewCell *> found;
        kit::TableView *table = list->listTableView();
        for (const kit::IndexPath &path : table->indexPathsForVisibleRows())
            if (auto *c = dynamic_cast<ListActionTableViewCell *>(table->cellForRowAtIndexPath(path)))
                found.push_back(c);
        return found;
    }
};

TEST_F(ListWithActionsTest, EachCardEndsInABarOfItsOutGridActions_PhoneOverflows_TapLaunchesForTheRow)
{
    for (const kit::DeviceProfile &profile : {kit::DeviceProfile::tablet(), kit::DeviceProfile::phone()}) {
        SCOPED_TRACE(profile.name.toStdString());
        // The list of the previous round is dropped before the next profile is shown, so no cell
        // is carried over.
        list.reset();
        show(profile);
        const std::vector<ListActionTableViewCell *> shown = bars();
        ASSERT_FALSE(shown.empty());
        ListActionTableViewCell *first = shown.front();
        EXPECT_EQ(first->actionNames(), (QStringList{QStringLiteral("Complete task"), QStringLiteral("Escalate task"),
                                                     QStringLiteral("Acknowledge"), QStringLiteral("Request parts")}));
        EXPECT_EQ(first->height(), 70);
        const bool phone = profile.idiom == kit::UserInterfaceIdiom::Phone;
        if (phone) {
            ASSERT_TRUE(first->actionsBarView()->moreButton()) << "four actions do not fit a phone's card";
        }
        // Gives queued main-thread work time to run before the grab; the flush then brings its
        // results to the screen.
        platform::dispatch::runMainFor(150);
        harness->flush();
        EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("list-with-actions-%1").arg(profile.name)));
        // Leaves just the launches of the coming tap to count, which matters in the second round,
        // after the first has launched too.
        reportScreen.launched.clear();
        ActionsBarButton *button = first->actionsBarView()->buttons().first();
        // Goes through the harness as a tap on the widget, unlike the row tests, which call
        // actionSelected themselves.
        ASSERT_TRUE(harness->tap(button));
        harness->flush();
        ASSERT_EQ(reportScreen.launched.size(), 1u);
        EXPECT_EQ(reportScreen.launched[0].first->name(), QStringLiteral("Complete task"));
        EXPECT_EQ(reportScreen.launched[0].second, first->row());
        // Two null rows would also compare equal above, so the row is checked to be there.
        EXPECT_TRUE(reportScreen.launched[0].second);
        for (ListActionTableViewCell *bar : shown)
            EXPECT_TRUE(bar->row()) << "every bar knows its data row";
    }
}

} // namespace
} // namespace templatestest
