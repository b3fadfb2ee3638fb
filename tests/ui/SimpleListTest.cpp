// The simple selectable list: its popover size, the marked row, taps that report without
// closing the list, taps outside, and the phone profile.

#include "ui/UiRegistration.h"
#include "ui/ZLSimpleTableViewCell.h"
#include "ui/ZLSimpleTableViewController.h"

#include "Model/SkinFonts.h"

#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/View.h"
#include "platform/kit/test/Harness.h"

#include "tests/support/TestEnvironment.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace kit;

namespace {

// Keeps every reported index in order, repeats included, so a test can tell one report from two
// and see that there was none.
struct PickRecorder : ZLSimpleTableViewControllerDelegate
{
    std::vector<int> picks;
    void simpleTableViewControllerDidSelectIndex(ZLSimpleTableViewController *, int index) override { picks.push_back(index); }
};

// The first count names. mid() stops at the end of the list, so asking for more than six gives
// six.
QStringList namesOf(int count)
{
    static const QStringList all{QStringLiteral("Overview"), QStringLiteral("Cards"), QStringLiteral("Flow"),
                                 QStringLiteral("Simple"),   QStringLiteral("Grid"),  QStringLiteral("Actions")};
    return all.mid(0, count);
}

class SimpleListTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        registerUiInterfaceFiles();
    }

    // The profile has to be known when the harness is built, so it is a constructor argument.
    // GoogleTest builds fixtures without arguments, which gives the tablet; the phone fixture
    // passes its own.
    explicit SimpleListTest(const DeviceProfile &profile = DeviceProfile::tablet()) : harness(profile) {}

    // The root is installed before the anchor, whose place is worked out from the root view's
    // width: 120 wide, starting 60 left of the middle, so it is centred near the top. A failed
    // ASSERT here keeps the test body from running, so tests may use the list without checking it
    // again.
    void SetUp() override
    {
        harness.setRootViewController(root);
        anchor = new QWidget(root->view());
        anchor->setGeometry(root->view()->width() / 2 - 60, 20, 120, 44);
        anchor->show();
        list = ZLSimpleTableViewController::createFromStroyboard();
        ASSERT_NE(list, nullptr);
        list->setDelegate(recorder);
    }

    // The index and the names are set before presenting, so the table's first load already shows
    // both and needs no reload. The source view and arrow direction are set before presenting too;
    // with the anchor at the top, an upward arrow puts the list below it. A failed ASSERT leaves
    // this helper but not the calling test.
    void present(const QStringList &names, int selected)
    {
        list->setSelectedIndex(selected);
        list->setDataArray(names);
        PopoverPresentationController *popover = list->popoverPresentationController();
        ASSERT_NE(popover, nullptr);
        popover->setSourceView(anchor);
        popover->setPermittedArrowDirections(PopoverArrowDirectionUp);
        root->present(list, true);
        harness.flush();
    }

    // Null when the table has no cell of this class for the row. Tests look the row up again for
    // each tap, so they don't rely on the table keeping the same cell object.
    ZLSimpleTableViewCell *row(int index) const
    {
        return dynamic_cast<ZLSimpleTableViewCell *>(list->valuesTableView()->cellForRowAtIndexPath(IndexPath::forRow(index, 0)));
    }

    // A row counts as marked when its selection view is not hidden. isHidden() tells the view's
    // own state and not whether it is on screen, so this also works for a list that has not been
    // presented.
    std::vector<int> markedRows() const
    {
        std::vector<int> marked;
        for (int i = 0; i < list->valuesTableView()->numberOfRowsInSection(0); ++i)
            if (ZLSimpleTableViewCell *cell = row(i); cell && cell->selectionView() && !cell->selectionView()->isHidden())
                marked.push_back(i);
        return marked;
    }

    test::Harness harness;
    Ref<ViewController> root = std::make_shared<ViewController>();
    QWidget *anchor = nullptr;
    Ref<ZLSimpleTableViewController> list;
    std::shared_ptr<PickRecorder> recorder = std::make_shared<PickRecorder>();
};

class SimpleListPhoneTest : public SimpleListTest
{
protected:
    SimpleListPhoneTest() : SimpleListTest(DeviceProfile::phone()) {}
};

} // namespace

TEST_F(SimpleListTest, Factory_MakesThePopoverSceneThatIsItsOwnPopoverDelegate)
{
    EXPECT_EQ(list->modalPresentationStyle(), ModalPresentationStyle::Popover);
    ASSERT_NE(list->popoverPresentationController(), nullptr);
    // The cast converts the list to its delegate base, so both sides are pointers of the same type
    // and compare as the same object.
    EXPECT_EQ(list->popoverPresentationController()->popoverDelegate(),
              static_cast<PopoverPresentationControllerDelegate *>(list.get()));
    EXPECT_EQ(list->selectedIndex(), 0);
    EXPECT_TRUE(list->dataArray().isEmpty());
    // The scene connects the table, which the list then drives.
    list->loadViewIfNeeded();
    ASSERT_NE(list->valuesTableView(), nullptr);
    EXPECT_FALSE(list->valuesTableView()->allowsMultipleSelection());
    EXPECT_FALSE(list->valuesTableView()->bounces());
}

TEST_F(SimpleListTest, PreferredSize_LeavesTheWidthOpenAndFitsTheRows)
{
    // The height is 45 per row less 3: two rows give 90 - 3 = 87, six give 270 - 3 = 267. A width
    // of 0 leaves the choice to the popover, which takes 320 below.
    struct Case
    {
        int count;
        int height;
    } cases[] = {{2, 87}, {3, 132}, {5, 222}, {6, 267}};
    for (const Case &c : cases) {
        list->setDataArray(namesOf(c.count));
        EXPECT_EQ(list->preferredContentSize(), QSize(0, c.height)) << c.count;
    }
    // Presented, the popover keeps that height and takes its default width.
    present(namesOf(5), 0);
    EXPECT_EQ(view::frame(list->view()).size(), QSize(320, 222));
    // The rows themselves stay 45 high. Five of them take 225, so the 222 high view is 3 short of
    // the full rows.
    EXPECT_EQ(list->valuesTableView()->rectForRowAtIndexPath(IndexPath::forRow(4, 0)).height(), 45);
}

TEST_F(SimpleListTest, SelectedIndex_MarksOnlyThatRow)
{
    // With three rows, -1 and 3 lie just outside either end, and both mark nothing. One list goes
    // through all the cases, so each must also clear the mark of the one before.
    struct Case
    {
        int selected;
        std::vector<int> marked;
    } cases[] = {{1, {1}}, {0, {0}}, {-1, {}}, {3, {}}};
    for (const Case &c : cases) {
        list->setDataArray(namesOf(3));
        list->setSelectedIndex(c.selected);
        list->loadViewIfNeeded();
        // The list is not presented here, so the table gets its size by hand: 132 is the preferred
        // height for three rows.
        list->valuesTableView()->resize(320, 132);
        list->valuesTableView()->reloadData();
        harness.flush();
        EXPECT_EQ(markedRows(), c.marked) << c.selected;
        EXPECT_EQ(list->valuesTableView()->numberOfRowsInSection(0), 3);
    }
}

TEST_F(SimpleListTest, TapOnARow_MovesTheMarkReportsItAndKeepsTheList)
{
    present(namesOf(3), 0);
    ASSERT_EQ(markedRows(), std::vector<int>{0});
    ASSERT_TRUE(harness.tap(row(2)));
    EXPECT_EQ(list->selectedIndex(), 2);
    EXPECT_EQ(markedRows(), std::vector<int>{2});
    EXPECT_EQ(recorder->picks, std::vector<int>{2});
    EXPECT_EQ(harness.topViewController(), list.get()) << "the list never closes itself";

    // The marked row again: the same index again.
    ASSERT_TRUE(harness.tap(row(2)));
    EXPECT_EQ(recorder->picks, (std::vector<int>{2, 2}));
    EXPECT_EQ(markedRows(), std::vector<int>{2});
    EXPECT_EQ(harness.topViewController(), list.get());
}

TEST_F(SimpleListTest, TapWithoutADelegate_StillMovesTheMark)
{
    // Takes away the recorder that SetUp() installed. The tap then has nobody to report to, but
    // the mark must still move.
    list->setDelegate(static_cast<ZLSimpleTableViewControllerDelegate *>(nullptr));
    present(namesOf(3), 0);
    ASSERT_TRUE(harness.tap(row(1)));
    EXPECT_EQ(markedRows(), std::vector<int>{1});
    EXPECT_TRUE(recorder->picks.empty());
}

TEST_F(SimpleListTest, SettingDataArray_ResizesButWaitsForAReloadToShowTheRows)
{
    present(namesOf(2), 0);
    // The preferred size follows the new names at once, 5 × 45 - 3 = 222, while the table keeps
    // its two rows. Whoever changes the names of a list on show has to call reloadData() as well.
    list->setDataArray(namesOf(5));
    EXPECT_EQ(list->preferredContentSize(), QSize(0, 222));
    EXPECT_EQ(list->valuesTableView()->numberOfRowsInSection(0), 2);
    list->valuesTableView()->reloadData();
    EXPECT_EQ(list->valuesTableView()->numberOfRowsInSection(0), 5);
}

TEST_F(SimpleListTest, TabNames_AreShownAsPlainText)
{
    present({QStringLiteral("<b>Q3</b>"), QStringLiteral("Q4 & more")}, 0);
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(row(i), nullptr);
        // QLabel's default format guesses from the text and would draw the first name in bold
        // without its tags.
        EXPECT_EQ(row(i)->valueLabel()->textFormat(), Qt::PlainText);
    }
    EXPECT_EQ(row(0)->valueLabel()->text(), QStringLiteral("<b>Q3</b>"));
}

TEST_F(SimpleListTest, TapOutside_ClosesTheListWithoutADelegateCall)
{
    present(namesOf(3), 1);
    ASSERT_NE(harness.currentPopover(), nullptr);
    // Far below the list, which is 132 high and hangs from an anchor near the top. Row 1 is
    // marked, so the empty record also shows that closing doesn't report the current choice.
    EXPECT_TRUE(harness.tapAt(QPoint(20, 1000)));
    harness.flush();
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_TRUE(recorder->picks.empty());
}

// The phone gives the same height as the tablet, 6 × 45 - 3 = 267, and a tap on a row is reported
// in the same way.
TEST_F(SimpleListPhoneTest, CompactWidth_StaysAPopover267High)
{
    present(namesOf(6), 2);
    ASSERT_NE(harness.currentPopover(), nullptr);
    EXPECT_EQ(list->presentationController()->presentationStyle(), ModalPresentationStyle::Popover);
    const QRect frame = view::frame(list->view());
    EXPECT_EQ(frame.height(), 267);
    EXPECT_LT(frame.width(), 375);
    EXPECT_EQ(markedRows(), std::vector<int>{2});
    ASSERT_TRUE(harness.tap(row(4)));
    EXPECT_EQ(recorder->picks, std::vector<int>{4});
}
