// The table picker: its starting choice, taps, the filter, Select All and the finish rule, with
// rows of equal texts kept apart; its header and rows; grabs at the tablet and the phone.

#include "tests/pickers/ParameterPickersTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include "pickers/PickerTableHeaderView.h"
#include "pickers/PickerTableViewCell.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "tests/support/PastTimers.h"

#include "platform/kit/BarButtonItem.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/Screen.h"
#include "platform/kit/SearchBar.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pickerstest::tablepicker {

// One way a person goes through the picker, and what reaches the receiver.
struct Step
{
    // Tap reads only row and Filter only text. SelectAll and Done read neither, so the helpers
    // below fill those fields with -1 and an empty text.
    enum Kind { Tap, Filter, SelectAll, Done } kind;
    // Counts the rows shown at that moment, not positions in the list. With "Smith", "Jones",
    // "Smith", "Smithers" and the filter "smith", positions 0, 2 and 3 stay, so row 1 is position
    // 2.
    int row = -1;
    QString text;
};

// stored and initialValue go into the picker, starts is checked before the first step, and sent
// after the last one.
struct ChoiceCase
{
    const char *name;
    QStringList values;
    bool multiSelect;
    // May hold positions the list doesn't have: of {1, 7} with two values only 1 is taken over.
    QList<qint64> stored;
    // A text found in values replaces the stored choice: stored {1} with "E" at position 4 starts
    // at {4}. A text that isn't found leaves {1} chosen, but Done then sends it although nobody
    // changed it.
    std::optional<QString> initialValue;
    QList<qint64> starts;
    // Has to end with the picker closed, because the test checks that last. So multi-select cases
    // end in done() and single-select ones in a tap that chooses a row.
    std::vector<Step> steps;
    // Nothing: the picker closed without sending.
    std::optional<QList<qint64>> sent;
};

// Test lines name a case by its name.
void PrintTo(const ChoiceCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

Step tap(int row)
{
    return {Step::Tap, row, {}};
}
Step filter(const QString &text)
{
    return {Step::Filter, -1, text};
}
Step selectAll()
{
    return {Step::SelectAll, -1, {}};
}
Step done()
{
    return {Step::Done, -1, {}};
}

// The fixture holds the picker's whole surroundings: a root controller, an anchor for the popover
// and a receiver that records results. Tests call present() once, then drive the picker with run()
// or by direct calls.
class TablePickerTest : public ParameterPickerTest
{
protected:
    // The profile comes through the constructor because the harness is a member and is built
    // before SetUp() runs. Plain TEST_F tests take the default, the tablet.
    explicit TablePickerTest(const kit::DeviceProfile &profile = kit::DeviceProfile::tablet()) : harness(profile) {}

    void SetUp() override
    {
        ParameterPickerTest::SetUp();
        root = std::make_shared<kit::ViewController>();
        harness.setRootViewController(root);
        // Child of the root's view, so Qt deletes it along with that view.
        anchor = new QWidget(root->view());
        anchor->setGeometry(200, 120, 300, 44);
        // A child widget added to a parent that is already visible stays hidden until it is shown
        // itself.
        anchor->show();
    }

    void TearDown() override
    {
        // The reverse of SetUp(): the root leaves the harness and the harness is flushed before
        // the base fixture is torn down.
        harness.setRootViewController(nullptr);
        harness.flush();
        ParameterPickerTest::TearDown();
    }

    // Presented as the parameter screen does: a popover at the anchor, arrows up and down.
    TablePickerViewController *present(const Ref<ZLParameter> &parameter, const std::optional<QString> &initialValue = std::nullopt)
    {
        // Kept in the fixture, so the controllers stay referenced while a test works with the
        // plain picker pointer returned here.
        navigation = tablePickerFor(parameter, initialValue);
        TablePickerViewController *picker = tablePickerIn(navigation);
        // Callers check the result with ASSERT_TRUE, because the steps that follow use the pointer
        // without looking.
        if (!picker)
            return nullptr;
        navigation->setModalPresentationStyle(kit::ModalPresentationStyle::Popover);
        kit::PopoverPresentationController *popover = navigation->popoverPresentationController();
        popover->setSourceView(anchor);
        popover->setPermittedArrowDirections(kit::PopoverArrowDirectionUp | kit::PopoverArrowDirectionDown);
        popover->setBackgroundColor(Qt::white);
        // The picker's own base class also serves as the popover's delegate. It is the first
        // controller of the navigation stack and is passed as a shared pointer, hence the pointer
        // cast.
        popover->setPopoverDelegate(std::dynamic_pointer_cast<PickerBaseViewController>(navigation->viewControllers().front()));
        // Set before presenting, so whatever the picker sends is recorded from the start.
        picker->setDelegate(&receiver);
        root->present(navigation, true);
        // Tests ask for cells and the header straight after present(), so the presentation has to
        // be settled by then.
        harness.flush();
        return picker;
    }

    // Tells only whether something is still presented, not why it closed. Sending and cancelling
    // are told apart by receiver.positions.
    bool presented() const { return root->presentedViewController() != nullptr; }

    // The row is a shown row of section 0. Tests ask for the cell again at each check instead of
    // keeping it over a step, since a step may reload the table.
    PickerTableViewCell *cell(TablePickerViewController *picker, int row) const
    {
        return dynamic_cast<PickerTableViewCell *>(picker->tableView()->cellForRowAtIndexPath({0, row}));
    }

    // A missing cell counts as not marked, so a false result doesn't prove that the row has a
    // cell.
    static bool marked(PickerTableViewCell *cell) { return cell && !cell->selectionImageView()->image().isNull(); }

    // Null when the section has no header, as in a single-select picker.
    PickerTableHeaderView *header(TablePickerViewController *picker) const
    {
        return dynamic_cast<PickerTableHeaderView *>(picker->tableView()->headerViewForSection(0));
    }

    // Returns void because the ASSERT macros need it. A failed one leaves only this function, and
    // the test that called it goes on with its next line.
    void run(TablePickerViewController *picker, const Step &step)
    {
        switch (step.kind) {
        case Step::Tap:
            // Calls the table's selection handler directly, without a simulated touch on the cell.
            picker->didSelectRowAtIndexPath(picker->tableView(), {0, step.row});
            // A single-select choice finishes by itself a moment later.
            if (picker->isSingleSelect()) {
                // Waits after every single-select tap, also one that takes the choice back. In
                // that case the wait shows that nothing is finished later.
                ASSERT_TRUE(tests::runMainPast(TablePickerViewController::SingleSelectFinishDelay + 100));
            }
            break;
        case Step::Filter:
            // The bar's text is set and the change handler is then called by hand, so the bar and
            // the filter hold the same text.
            picker->searchBar()->setText(step.text);
            picker->searchBarTextDidChange(picker->searchBar(), step.text);
            break;
        case Step::SelectAll:
            ASSERT_TRUE(header(picker));
            // The one step that goes through a real button, so it also covers the button's
            // connection to the picker. It needs a header, and therefore a multi-select picker
            // with at least one shown row.
            ASSERT_TRUE(harness.tap(header(picker)->selectAllButton()));
            break;
        case Step::Done:
            picker->done();
            break;
        }
        // Settles the picker after each step, so the next one counts its rows in the list as it
        // now stands.
        harness.flush();
    }

    // Declared first, so it is built before the controllers below and destroyed after them.
    kit::test::Harness harness;
    kit::Ref<kit::ViewController> root;
    // Turns null by itself when the root's view deletes the widget.
    QPointer<QWidget> anchor;
    kit::Ref<kit::NavigationController> navigation;
    // Gets one entry in positions per result sent, so its size shows whether a result came twice.
    RecordingPickerReceiver receiver;
};

// The parameter comes from WithParamInterface because the fixture already derives from the test
// class. TestWithParam would bring in a second one.
class TablePickerChoiceTest : public TablePickerTest, public ::testing::WithParamInterface<ChoiceCase>
{
};

TEST_P(TablePickerChoiceTest, StepsEndWithTheExpectedPositions)
{
    const ChoiceCase &c = GetParam();
    TablePickerViewController *picker = present(listParameter(c.values, c.multiSelect, c.stored), c.initialValue);
    ASSERT_TRUE(picker);
    // Checked before any step, so a wrong start isn't taken for a wrong step.
    EXPECT_EQ(picker->selectedIndexesArray(), c.starts);
    for (const Step &step : c.steps)
        run(picker, step);
    // No value and an empty list differ here: no value means the receiver heard nothing, while an
    // empty list means that an empty choice was sent.
    if (c.sent) {
        ASSERT_EQ(receiver.positions.size(), 1u);
        // The order counts as well: taps on rows 2 and 0 have to arrive as {0, 2}.
        EXPECT_EQ(receiver.positions.front(), *c.sent);
    } else {
        EXPECT_TRUE(receiver.positions.empty());
    }
    EXPECT_FALSE(presented()) << "sent and dismissed, or closed as on Cancel";
}

// In the Select All cases the filter "ab" keeps "Xaby", "ABC" and "cab" at positions 0, 1 and 3.
// It drops "a b" for its space and "zz", the stored choice at 4. Select All then makes the choice
// {0, 1, 3}, without 4. A second press empties it, and since {} differs from the stored {4} it is
// sent.
INSTANTIATE_TEST_SUITE_P(
    Cases, TablePickerChoiceTest,
    ::testing::Values(
        // Two customers named alike are two values: choosing one chooses that one only.
        ChoiceCase{"EqualTextsStayApart", {"Ann Lee", "Bo Ray", "Ann Lee"}, true, {}, std::nullopt, {}, {tap(0), done()}, QList<qint64>{0}},
        ChoiceCase{"EqualTextsSecondOfThem", {"Ann Lee", "Bo Ray", "Ann Lee"}, false, {}, std::nullopt, {}, {tap(2)}, QList<qint64>{2}},
        ChoiceCase{"StoredEqualTextStaysOne", {"A", "B", "A"}, true, {2}, std::nullopt, {2}, {tap(1), done()}, QList<qint64>{1, 2}},
        ChoiceCase{"ListOrderNotTapOrder", {"A", "B", "C"}, true, {}, std::nullopt, {}, {tap(2), tap(0), done()}, QList<qint64>{0, 2}},
        ChoiceCase{"UnchangedStoredChoice_SendsNothing", {"A", "B", "C", "D"}, true, {1, 3}, std::nullopt, {1, 3}, {done()}, std::nullopt},
        ChoiceCase{"UnchosenAndChosenAgain_SendsNothing", {"A", "B", "C", "D"}, true, {1, 3}, std::nullopt, {1, 3}, {tap(3), tap(3), done()},
                   std::nullopt},
        ChoiceCase{"InitialValueFound_StartsThere", {"A", "B", "C", "D", "E"}, true, {1}, QString("E"), {4}, {done()}, std::nullopt},
        ChoiceCase{"InitialValueNotInList_SendsEvenUnchanged", {"A", "B", "C"}, true, {1}, QString("Z"), {1}, {done()}, QList<qint64>{1}},
        ChoiceCase{"SingleTapOther_SendsAfterTheDelay", {"A", "B", "C"}, false, {1}, std::nullopt, {1}, {tap(2)}, QList<qint64>{2}},
        ChoiceCase{"FilteredRowMapsToItsPosition", {"Smith", "Jones", "Smith", "Smithers"}, true, {}, std::nullopt, {},
                   {filter("smith"), tap(1), done()}, QList<qint64>{2}},
        ChoiceCase{"HiddenChoiceStillCounts", {"North", "South", "East"}, true, {}, std::nullopt, {}, {tap(0), filter("ea"), tap(0), done()},
                   QList<qint64>{0, 2}},
        ChoiceCase{"SelectAllUnderFilter_DropsHiddenChoice", {"Xaby", "ABC", "a b", "cab", "zz"}, true, {4}, std::nullopt, {4},
                   {filter("ab"), selectAll(), filter(""), done()}, QList<qint64>{0, 1, 3}},
        ChoiceCase{"DeselectAll_ClearsHiddenToo", {"Xaby", "ABC", "a b", "cab", "zz"}, true, {4}, std::nullopt, {4},
                   {filter("ab"), selectAll(), selectAll(), filter(""), done()}, QList<qint64>{}},
        ChoiceCase{"EmptyList_NothingToSend", {}, true, {}, std::nullopt, {}, {done()}, std::nullopt},
        ChoiceCase{"StoredPositionPastTheList_Skipped", {"A", "B"}, true, {1, 7}, std::nullopt, {1}, {tap(0), done()}, QList<qint64>{0, 1}}),
    [](const ::testing::TestParamInfo<ChoiceCase> &info) { return std::string(info.param.name); });

TEST_F(TablePickerTest, SingleSelect_NoDoneNoHeader_FirstSeparatorHidden_TapOnChosenUnchoosesAndStays)
{
    TablePickerViewController *picker = present(listParameter({"North", "South", "East"}, false, {1}));
    ASSERT_TRUE(picker);
    // There is no Done button because the tap itself finishes a single-select picker.
    EXPECT_FALSE(picker->navigationItem().rightBarButtonItem());
    // A section without a header reports 0.01, not 0. The filter test below expects the same
    // height when no row is shown.
    EXPECT_DOUBLE_EQ(picker->heightForHeaderInSection(picker->tableView(), 0), 0.01);
    EXPECT_FALSE(picker->viewForHeaderInSection(picker->tableView(), 0));
    // Stops the test here if a row has no cell, as the next lines use both cells unchecked.
    ASSERT_TRUE(cell(picker, 0) && cell(picker, 1));
    EXPECT_TRUE(cell(picker, 0)->seperatorView()->isHidden());
    EXPECT_FALSE(cell(picker, 1)->seperatorView()->isHidden());
    EXPECT_TRUE(marked(cell(picker, 1)));
    // run() waits past the finish delay, so the checks below also show that taking the choice back
    // starts no delayed finish.
    run(picker, tap(1));
    EXPECT_TRUE(presented());
    EXPECT_TRUE(picker->selectedIndexesArray().isEmpty());
    EXPECT_FALSE(marked(cell(picker, 1)));
    EXPECT_TRUE(receiver.positions.empty());
}

TEST_F(TablePickerTest, SingleSelect_OtherRow_MarksBlocksTheTable_AndFinishesLater)
{
    TablePickerViewController *picker = present(listParameter({"North", "South", "East"}, false, {0}));
    ASSERT_TRUE(picker);
    // Called directly and not through run(), which would wait out the delay and hide the state in
    // between.
    picker->didSelectRowAtIndexPath(picker->tableView(), {0, 1});
    EXPECT_TRUE(marked(cell(picker, 1)));
    // The table takes no further selection until the finish, so a second tap can't change the
    // choice during the delay.
    EXPECT_FALSE(picker->tableView()->allowsSelection());
    EXPECT_TRUE(receiver.positions.empty()) << "not at the tap";
    ASSERT_TRUE(tests::runMainPast(TablePickerViewController::SingleSelectFinishDelay + 100));
    ASSERT_TRUE(harness.flush());
    ASSERT_EQ(receiver.positions.size(), 1u);
    // The new row replaces the stored one: {0} becomes {1}, not {0, 1}.
    EXPECT_EQ(receiver.positions.front(), QList<qint64>({1}));
}

// No receiver for the result: it is dropped and the picker stays (blocked); Cancel closes it.
TEST_F(TablePickerTest, WithoutAReceiver_ResultDropped_PickerStays)
{
    TablePickerViewController *picker = present(listParameter({"North", "South"}, true));
    ASSERT_TRUE(picker);
    // Takes away the receiver that present() has set, while the picker is already on screen.
    picker->setDelegate(static_cast<PickerBaseViewControllerDelegate *>(nullptr));
    run(picker, tap(0));
    run(picker, done());
    EXPECT_TRUE(presented());
    picker->cancel();
    harness.flush();
    EXPECT_FALSE(presented());
}

TEST_F(TablePickerTest, Filter_CaseInsensitiveContains_SpacesCount_EmptyShowsAll_ChoiceStaysMarked)
{
    TablePickerViewController *picker = present(listParameter({"Xaby", "ABC", "a b", "Ébène"}, true));
    ASSERT_TRUE(picker);
    // Chooses "a b", which none of the three filters that follow shows. The mark checked at the
    // end has to outlast them all.
    run(picker, tap(2));
    run(picker, filter("ab"));
    // "ab" is found inside "Xaby" and, whatever the case, in "ABC". "a b" is left out because its
    // space is compared like any other character.
    EXPECT_EQ(picker->filteredArray(), QStringList({"Xaby", "ABC"}));
    // Case is ignored for accented letters too, so "éb" finds "Ébène".
    run(picker, filter("éb"));
    EXPECT_EQ(picker->filteredArray(), QStringList({"Ébène"}));
    run(picker, filter("zz"));
    EXPECT_TRUE(picker->filteredArray().isEmpty());
    EXPECT_EQ(picker->numberOfRowsInSection(picker->tableView(), 0), 0);
    EXPECT_DOUBLE_EQ(picker->heightForHeaderInSection(picker->tableView(), 0), 0.01) << "nothing shown, no header";
    run(picker, filter(""));
    EXPECT_EQ(picker->filteredArray().size(), 4);
    // The mark belongs to the position, so it is back on row 2 once the whole list is shown again.
    EXPECT_TRUE(marked(cell(picker, 2)));
    EXPECT_FALSE(marked(cell(picker, 0)));
}

// A value is matched by its lower-case form: a capital I with a dot lowers to "i" and a
// combining dot, so the filter "i" finds it as it finds the plain capital I.
TEST_F(TablePickerTest, Filter_MatchesTheLowerCaseFormOfEachValue)
{
    TablePickerViewController *picker = present(listParameter({QStringLiteral("\u0130stanbul"), "Izmir", "Ankara"}, true));
    ASSERT_TRUE(picker);
    run(picker, filter("i"));
    EXPECT_EQ(picker->filteredArray(), QStringList({QStringLiteral("\u0130stanbul"), "Izmir"}));
    // The row is chosen under the filter and sent after the filter is cleared, so the choice has
    // to be kept as a position in the full list.
    run(picker, tap(0));
    run(picker, filter(""));
    run(picker, done());
    ASSERT_EQ(receiver.positions.size(), 1u);
    EXPECT_EQ(receiver.positions.front(), QList<qint64>{0});
}

// Select All sets a flag that the button's title follows. Unchoosing rows 0 and 1 leaves {2}, yet
// the title stays "Deselect All", because taps on rows don't touch the flag.
TEST_F(TablePickerTest, Header_TitleFollowsItsOwnFlag_NotTheRows)
{
    TablePickerViewController *picker = present(listParameter({"A", "B", "C"}, true));
    ASSERT_TRUE(picker);
    ASSERT_TRUE(header(picker));
    EXPECT_EQ(header(picker)->selectAllButton()->text(), "Select All");
    EXPECT_DOUBLE_EQ(picker->heightForHeaderInSection(picker->tableView(), 0), 45.0);
    run(picker, selectAll());
    EXPECT_EQ(picker->selectedIndexesArray(), QList<qint64>({0, 1, 2}));
    // Asked for again, since Select All may have replaced the header that was checked above.
    ASSERT_TRUE(header(picker));
    EXPECT_EQ(header(picker)->selectAllButton()->text(), "Deselect All");
    run(picker, tap(0));
    run(picker, tap(1));
    EXPECT_EQ(picker->selectedIndexesArray(), QList<qint64>({2}));
    EXPECT_EQ(header(picker)->selectAllButton()->text(), "Deselect All");
}

// The table rebuilds its header on every reload; each tap still runs the action once.
TEST_F(TablePickerTest, Header_AfterManyReloads_OneTapSelectsOnce)
{
    TablePickerViewController *picker = present(listParameter({"Alpha", "Beta", "Gamma"}, true));
    ASSERT_TRUE(picker);
    // Ends on the empty filter, so that all three rows are shown when Select All is pressed and
    // the expected choice is {0, 1, 2}.
    for (const char *text : {"a", "al", "a", "", "g", ""})
        run(picker, filter(QString::fromLatin1(text)));
    run(picker, selectAll());
    // If the press ran the action twice, the flag would go on and off again and be false here.
    EXPECT_TRUE(picker->allSelected());
    EXPECT_EQ(picker->selectedIndexesArray(), QList<qint64>({0, 1, 2}));
    run(picker, selectAll());
    EXPECT_FALSE(picker->allSelected());
    EXPECT_TRUE(picker->selectedIndexesArray().isEmpty());
}

TEST_F(TablePickerTest, Rows_ShowMarkupAsPlainText_ChosenInTheSelectedColour)
{
    TablePickerViewController *picker = present(listParameter({"<b>Bold</b> &amp; co", ""}, true, {0}));
    ASSERT_TRUE(picker);
    PickerTableViewCell *first = cell(picker, 0);
    ASSERT_TRUE(first);
    // A QLabel left to detect the format itself could take this text for rich text and show "Bold
    // & co" in bold.
    EXPECT_EQ(first->valueLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(first->valueLabel()->text(), "<b>Bold</b> &amp; co");
    SkinColors &colors = SkinManager::defaultManager().colors();
    EXPECT_EQ(first->valueLabel()->palette().color(QPalette::WindowText), colors.cellSelectedValueColor());
    // An empty text is still a value with a row and a cell of its own.
    PickerTableViewCell *empty = cell(picker, 1);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->valueLabel()->text(), "");
    EXPECT_EQ(empty->valueLabel()->palette().color(QPalette::WindowText), colors.cellGeneralTextColor());
    EXPECT_EQ(picker->tableView()->rowHeight(), 50);
}

TEST_F(TablePickerTest, SearchBar_HiddenAboveTheFirstRow_BackAfterARotation)
{
    TablePickerViewController *picker = present(listParameter({"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L"}, true));
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->tableView()->tableHeaderView(), picker->searchBar());
    // The search bar is the table's header view, so scrolling by exactly its height puts the first
    // row at the top edge.
    EXPECT_EQ(picker->tableView()->contentOffset().y(), TablePickerViewController::SearchBarHeight);
    EXPECT_EQ(picker->preferredContentSize().width(), 320);
    // Scrolls the search bar into view. sizeHeaderToFit() then has to move it out again.
    picker->tableView()->setContentOffset(QPoint(0, 0));
    picker->sizeHeaderToFit();
    EXPECT_EQ(picker->tableView()->contentOffset().y(), TablePickerViewController::SearchBarHeight);
}

TEST_F(TablePickerTest, Cell_Reuse_ClearsTextImageAndColour_InsetsTwelve)
{
    // Built without a table, so the test owns the cell and the unique_ptr deletes it.
    std::unique_ptr<PickerTableViewCell> reused(PickerTableViewCell::build());
    EXPECT_DOUBLE_EQ(reused->top()->constant(), 12.0);
    EXPECT_DOUBLE_EQ(reused->bottom()->constant(), 12.0);
    // Text, image and colour are all set to something other than their defaults, so each one left
    // behind by prepareForReuse() shows up below. A leftover would appear in the next row that
    // gets the cell.
    reused->valueLabel()->setText(QStringLiteral("North"));
    reused->selectionImageView()->setImage(samplePhoto(1));
    setPickerCellTextColor(reused->valueLabel(), Qt::red);
    reused->prepareForReuse();
    EXPECT_TRUE(reused->valueLabel()->text().isEmpty());
    EXPECT_TRUE(reused->selectionImageView()->image().isNull());
    EXPECT_EQ(reused->valueLabel()->palette().color(QPalette::WindowText), SkinManager::defaultManager().colors().cellGeneralTextColor());
}

struct ScaleCase
{
    const char *name;
    double scale;
};

// Test lines name a case by its name.
void PrintTo(const ScaleCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// Uses no picker fixture: the header is built and shown by itself.
class PickerHeaderScaleTest : public ::testing::TestWithParam<ScaleCase>
{
};

// One device pixel at every scale; the line keeps the header's width and the top edge.
TEST_P(PickerHeaderScaleTest, Hairline_OneDevicePixel_FollowsTheWidth)
{
    kit::DeviceProfile profile = kit::DeviceProfile::phone();
    // Set before the harness is built from the profile, since the expected line height is 1.0
    // divided by this scale, a third of a point at 3.0.
    profile.scale = GetParam().scale;
    kit::test::Harness harness(profile);
    std::unique_ptr<PickerTableHeaderView> header(PickerTableHeaderView::build());
    header->show();
    EXPECT_DOUBLE_EQ(header->hairlineHeight(), 1.0 / GetParam().scale);
    EXPECT_EQ(header->selectAllButton()->text(), "Select All");
    EXPECT_EQ(header->selectAllButton()->palette().color(QPalette::ButtonText),
              SkinManager::defaultManager().colors().cellGeneralActionColor());
    // The width first grows and then shrinks, so a line that only follows in one direction is
    // noticed.
    for (const int width : {320, 500, 280}) {
        header->resize(width, 45);
        // Lets pending layout work run before the widths are compared.
        QCoreApplication::processEvents();
        EXPECT_EQ(header->hairline()->width(), header->backView()->width()) << width;
        EXPECT_EQ(header->backView()->width(), width);
        EXPECT_EQ(header->hairline()->y(), 0);
    }
    // Three resizes must not have added further lines.
    EXPECT_EQ(header->backView()->findChildren<QWidget *>(QStringLiteral("pickerHeader.hairline")).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Scales, PickerHeaderScaleTest,
                         ::testing::Values(ScaleCase{"One", 1.0}, ScaleCase{"Two", 2.0}, ScaleCase{"Three", 3.0}),
                         [](const ::testing::TestParamInfo<ScaleCase> &info) { return std::string(info.param.name); });

class TablePickerGrabTest : public TablePickerTest, public ::testing::WithParamInterface<GrabProfile>
{
protected:
    // GetParam() can be used in the constructor because GoogleTest sets the parameter before it
    // creates the fixture.
    TablePickerGrabTest() : TablePickerTest(GetParam().device) {}
};

// A popover at the tablet, full screen with Cancel at the phone.
TEST_P(TablePickerGrabTest, Grab_MultiSelectWithAChoice)
{
    // "Ann Lee" stands at positions 3 and 4 and only 4 is stored, so a picker that compared texts
    // would mark both.
    TablePickerViewController *picker =
        present(listParameter({"Harbour Depot", "North Yard", "Riverside Plant", "Ann Lee", "Ann Lee", "Quarry Office"}, true, {1, 4}));
    ASSERT_TRUE(picker);
    const bool tablet = GetParam().device.idiom == kit::UserInterfaceIdiom::Pad;
    EXPECT_EQ(bool(harness.currentPopover()), tablet);
    EXPECT_EQ(bool(picker->navigationItem().leftBarButtonItem()), !tablet);
    EXPECT_TRUE(marked(cell(picker, 4)));
    EXPECT_FALSE(marked(cell(picker, 3))) << "an equal text is another value";
    // The profile's name is part of the file name, so the tablet and phone grabs don't overwrite
    // each other.
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("table_picker_%1").arg(QLatin1String(GetParam().name))));
}

// The names become part of the test names, so they have to be unique within the suite and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Profiles, TablePickerGrabTest,
                         ::testing::Values(GrabProfile{"tablet", kit::DeviceProfile::tablet()},
                                           GrabProfile{"phone", kit::DeviceProfile::phone()}),
                         [](const ::testing::TestParamInfo<GrabProfile> &info) { return std::string(info.param.name); });

} // namespace pickerstest::tablepicker
