// The search picker without a server: the search body made from the stored list body, taking
// over an accepted result, single and multiple selection with Select All, rows without names,
// the message bar on the kit clock, cancel and the one wait screen; grabs at tablet and phone.

#include "tests/pickers/PickersTestSupport.h"
#include "tests/pickers/SearchPickerTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include "pickers/PickerTableHeaderView.h"
#include "ui/SearchTableViewCell.h"
#include "ui/ZLActivityIndicatorViewController.h"

#include "Model/CoreData/ZLReportParameterizedDataItem.h"
#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLBlockTimer.h"

#include "tests/support/PastTimers.h"

#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Font.h"

#include "platform/kit/NavigationItem.h"
#include "platform/kit/SearchBar.h"
#include "platform/kit/TableView.h"
#include "platform/kit/View.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cmath>

namespace pickerstest::searchpicker {
namespace {

using namespace searchpickertest;

// Tests the search picker in a store without a server: a result is imported by hand and given to
// setDataItem() in place of a reply, then rows are tapped, and done() or cancel() ends the visit.
// The shared fixture holds the harness, the root screen, the navigation that keeps the picker
// alive, and a receiver that records what the picker hands back. Tables of cases cover the request
// body and the selection. The message bar tests swap the instant animation clock for one they move
// by hand, while timers run on the real main loop.
QJsonArray recordsOf(std::initializer_list<QJsonObject> records)
{
    QJsonArray array;
    for (const QJsonObject &record : records)
        array.append(record);
    return array;
}

class SearchPickerTest : public PickerStoreTest
{
protected:
    // With the default Instant mode a test need not wait for animations. Stepped mode is for tests
    // that look at the screen half way through one.
    explicit SearchPickerTest(const kit::DeviceProfile &profile = kit::DeviceProfile::tablet(),
                              kit::AnimationClock::Mode mode = kit::AnimationClock::Mode::Instant)
        : harness(profile, kit::Orientation::Portrait, mode)
    {
    }

    void SetUp() override
    {
        PickerStoreTest::SetUp();
        SkinFonts::registerFonts();
        root = std::make_shared<kit::ViewController>();
        harness.setRootViewController(root);
    }

    void TearDown() override
    {
        // The screens are released and flushed before the store is torn down, because a picker
        // works on the parameter and rows that live there.
        navigation.reset();
        harness.setRootViewController(nullptr);
        harness.flush();
        PickerStoreTest::TearDown();
    }

    // Presented as the parameter screen does: a form sheet over the screen.
    SearchPickerViewController *present(const Ref<ZLParameter> &parameter)
    {
        // The fixture's reference is replaced on each call, so a picker pointer from an earlier
        // call must not be used after a second one.
        navigation = searchPickerFor(parameter);
        SearchPickerViewController *picker = pickerOf(navigation);
        if (!picker)
            return nullptr;
        navigation->setModalPresentationStyle(kit::ModalPresentationStyle::FormSheet);
        picker->setDelegate(&receiver);
        root->present(navigation, true);
        harness.flush();
        return picker;
    }

    // Null when the section has no header or one of another type, so callers assert the result
    // before they use its button.
    PickerTableHeaderView *header(SearchPickerViewController *picker) const
    {
        return dynamic_cast<PickerTableHeaderView *>(picker->resultTableView()->headerViewForSection(0));
    }

    // Stands in for a tap by calling the picker's table callbacks directly; the table's own mouse
    // handling takes no part.
    void tapRow(SearchPickerViewController *picker, int row)
    {
        kit::TableView *table = picker->resultTableView();
        // The table's own selection follows the picker's: a chosen row's tap deselects it.
        const bool chosen = picker->selectedIndexes().contains(qint64(row));
        // With multiple selection, two taps on row 1 go to didSelect and then didDeselect. With
        // single selection a second tap goes to didSelect again, as there is nothing to toggle.
        if (chosen && table->allowsMultipleSelection())
            picker->didDeselectRowAtIndexPath(table, {0, row});
        else
            picker->didSelectRowAtIndexPath(table, {0, row});
    }

    kit::test::Harness harness;
    kit::Ref<kit::ViewController> root;
    kit::Ref<kit::NavigationController> navigation;
    // Its address is the picker's delegate, so it must live longer than the picker. Each accepted
    // choice adds one entry to its lists, which lets tests check that a picker finished exactly
    // once or not at all.
    RecordingSearchReceiver receiver;
};

// --- The search body ---

struct BodyCase
{
    // Used as the test's name by GoogleTest: unique in the suite, with letters, digits or
    // underscores.
    const char *name;
    // The records the parameter holds under "Parameters" before the search, in their stored order.
    QJsonArray stored;
    // Records with exactly this name are taken out, and the typed text goes in under it.
    QString sourceName;
    QString text;
    // Nothing: no body.
    std::optional<QJsonArray> sent;
};

// Test lines name a case by its name.
void PrintTo(const BodyCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class SearchBodyTest : public SearchPickerTest, public ::testing::WithParamInterface<BodyCase>
{
};

TEST_P(SearchBodyTest, ReplacesTheSearchRecordsAndKeepsEverythingElse)
{
    const BodyCase &c = GetParam();
    Ref<ZLReportParameterizedParameter> parameter = searchParameter(main(), true, c.sourceName, c.stored);
    // Made without an interface file and not presented: building the body needs the parameter but
    // no loaded view.
    auto picker = std::make_shared<SearchPickerViewController>();
    picker->setDataSourceParameter(parameter);
    const std::optional<QJsonObject> body = picker->requestDictForSearchText(c.text);
    if (!c.sent) {
        EXPECT_FALSE(body);
        return;
    }
    ASSERT_TRUE(body);
    // The arrays are compared in order, so this also checks that kept records hold their places
    // and the search record comes last.
    EXPECT_EQ(body->value(QLatin1String("Parameters")).toArray(), *c.sent);
    EXPECT_EQ(body->value(QLatin1String("ApplicationID")).toString(), QStringLiteral("OPS"));
    EXPECT_EQ(body->value(QLatin1String("ReportID")).toString(), QStringLiteral("R1"));
    EXPECT_EQ(body->value(QLatin1String("ParameterID")).toString(), QStringLiteral("P_SEARCH"));
    // The three IDs and "Parameters" make four. Together with the checks above this shows that no
    // key was dropped and none added.
    EXPECT_EQ(body->size(), 4);
}

// Long enough to show up any cut in the text on its way into the body.
const QString kLongText = QString(2048, QLatin1Char('x'));
// Holds an apostrophe, double quotes, a character that takes two UTF-16 units and a tag, so that
// any escaping or stripping of the typed text would show.
const QString kOddText = QStringLiteral("O'Brien \"Jr\" \U0001F600 <b>");

// Traced for two search records: Customer "a", Region "7", Customer "b" with the text "acme" gives
// Region "7", then one Customer "acme". Names are compared with case, so "customer" does not
// replace "Customer". Note the two ways a bad record ends: one without a name is left out and the
// rest is sent, but one that is not an object, or has a number as its value, means that no body is
// made at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, SearchBodyTest,
    ::testing::Values(
        BodyCase{"RegionKeptCustomerReplaced",
                 recordsOf({parameterRecord("Region", "7", "North"), parameterRecord("Customer", "", "")}),
                 "Customer", "acme",
                 recordsOf({parameterRecord("Region", "7", "North"), parameterRecord("Customer", "acme", "acme")})},
        BodyCase{"TwoSearchRecordsBothReplacedByOneAtTheEnd",
                 recordsOf({parameterRecord("Customer", "a", "a"), parameterRecord("Region", "7", "North"),
                            parameterRecord("Customer", "b", "b")}),
                 "Customer", "acme",
                 recordsOf({parameterRecord("Region", "7", "North"), parameterRecord("Customer", "acme", "acme")})},
        BodyCase{"NameDifferingInCaseStays", recordsOf({parameterRecord("Customer", "", "")}), "customer", "acme",
                 recordsOf({parameterRecord("Customer", "", ""), parameterRecord("customer", "acme", "acme")})},
        BodyCase{"RecordWithoutNameLeftOut",
                 recordsOf({QJsonObject{{QStringLiteral("ValueID"), QStringLiteral("1")}}, parameterRecord("Region", "7", "North")}),
                 "Customer", "acme",
                 recordsOf({parameterRecord("Region", "7", "North"), parameterRecord("Customer", "acme", "acme")})},
        BodyCase{"NumberValueMakesNoBody",
                 recordsOf({QJsonObject{{QStringLiteral("ParameterName"), QStringLiteral("Region")}, {QStringLiteral("ValueID"), 7}}}),
                 "Customer", "acme", std::nullopt},
        BodyCase{"RecordNotAnObjectMakesNoBody", QJsonArray{QStringLiteral("Region")}, "Customer", "acme", std::nullopt},
        BodyCase{"QuotesEmojiAndMarkupSentAsTyped", recordsOf({parameterRecord("Customer", "", "")}), "Customer", kOddText,
                 recordsOf({parameterRecord("Customer", kOddText, kOddText)})},
        BodyCase{"TwoKilobytesSentWhole", {}, "Customer", kLongText, recordsOf({parameterRecord("Customer", kLongText, kLongText)})}),
    [](const ::testing::TestParamInfo<BodyCase> &info) { return std::string(info.param.name); });

TEST_F(SearchPickerTest, Body_NoneWithoutParametersOrStoredBodyOrParameter)
{
    auto picker = std::make_shared<SearchPickerViewController>();
    EXPECT_FALSE(picker->requestDictForSearchText(QStringLiteral("a"))) << "no parameter";

    Ref<ZLReportParameterizedParameter> parameter = searchParameter(main(), true);
    parameter->setRequestDict({});
    picker->setDataSourceParameter(parameter);
    EXPECT_FALSE(picker->requestDictForSearchText(QStringLiteral("a"))) << "no stored body";

    // The picker is not given the parameter again. It reads the stored body afresh on each call,
    // so changes made to the parameter after setDataSourceParameter() count.
    parameter->setRequestDict(QVariantMap{{QStringLiteral("ReportID"), QStringLiteral("R1")}});
    EXPECT_FALSE(picker->requestDictForSearchText(QStringLiteral("a"))) << "no \"Parameters\"";

    parameter->setRequestDict(QVariantMap{{QStringLiteral("Parameters"), QStringLiteral("Region")}});
    EXPECT_FALSE(picker->requestDictForSearchText(QStringLiteral("a"))) << "\"Parameters\" not an array";

    // Without a search source the record goes under the empty name.
    parameter->setRequestDict(QVariantMap{{QStringLiteral("Parameters"), QVariantList{}}});
    // Set after the body so that the missing source is the one thing that differs from a normal
    // search.
    parameter->setSearchSource(nullptr);
    const std::optional<QJsonObject> body = picker->requestDictForSearchText(QStringLiteral("a"));
    ASSERT_TRUE(body);
    EXPECT_EQ(body->value(QLatin1String("Parameters")).toArray(), recordsOf({parameterRecord("", "a", "a")}));
}

TEST_F(SearchPickerTest, SearchWithoutBody_DismissesTheWaitScreenAndSendsNothing)
{
    Ref<ZLReportParameterizedParameter> parameter = searchParameter(main(), true);
    // The number refuses the whole body although the record has no name either; with a text as its
    // value the record would just be left out and the search sent.
    parameter->setRequestDict(QVariantMap{{QStringLiteral("Parameters"), QVariantList{QVariantMap{{QStringLiteral("ValueID"), 3}}}}});
    SearchPickerViewController *picker = present(parameter);
    ASSERT_TRUE(picker);
    picker->searchBar()->setText(QStringLiteral("acme"));
    picker->searchBarSearchButtonClicked(picker->searchBar());
    harness.flush();
    EXPECT_FALSE(picker->presentedViewController()) << "the wait screen went";
    EXPECT_FALSE(harness.currentAlert());
    // A search that was not sent does not count as used, so pressing the key again with the same
    // text is not treated as a repeat.
    EXPECT_FALSE(picker->didUseSearch());
}

// --- Opening and taking over the parameter ---

TEST_F(SearchPickerTest, Opening_KeyboardUpEmptyTableNoHeaderAndDoneOnlyForMultipleSelection)
{
    SearchPickerViewController *picker = present(searchParameter(main(), true));
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->pickerType(), PickerViewType(PickerViewType::search));
    EXPECT_TRUE(picker->searchBar()->field()->hasFocus());
    EXPECT_EQ(picker->searchBar()->field()->placeholderText(), SearchPickerViewController::SearchPlaceholder)
        << "only Enter searches, and the empty field says so";
    EXPECT_FALSE(picker->searchBar()->showsCancelButton());
    EXPECT_EQ(picker->resultTableView()->numberOfRowsInSection(0), 0);
    // Anything below 1 counts as no header. Select All has nothing to work on while the table is
    // empty.
    EXPECT_LT(picker->heightForHeaderInSection(picker->resultTableView(), 0), 1);
    EXPECT_TRUE(picker->navigationItem().rightBarButtonItem());
    EXPECT_FALSE(picker->isMessageBarShown());
    EXPECT_EQ(picker->barCloseLabel()->text(), SkinManager::defaultManager().fonts().ZLSymbols().closeX());
    EXPECT_EQ(kit::fontSize(picker->barCloseLabel()->font()), SearchPickerViewController::CloseMarkPointSize);

    auto single = std::make_shared<SearchPickerViewController>();
    // This picker does not come from the factory, so it is given a button by hand. That shows
    // setDataSourceParameter() taking it away for single selection, where a tap finishes by
    // itself.
    single->navigationItem().setRightBarButtonItem(std::make_shared<kit::BarButtonItem>());
    single->setDataSourceParameter(searchParameter(main(), false));
    EXPECT_FALSE(single->navigationItem().rightBarButtonItem());
}

TEST_F(SearchPickerTest, Typing_SendsNothing)
{
    SearchPickerViewController *picker = present(searchParameter(main(), true));
    ASSERT_TRUE(picker);
    ASSERT_TRUE(harness.type(picker->searchBar()->field(), QStringLiteral("acme")));
    harness.flush();
    // Asked through the has-method, because fetching the wait screen would create it and spoil the
    // check.
    EXPECT_FALSE(picker->hasIndicationViewController());
    EXPECT_FALSE(picker->presentedViewController());
}

TEST_F(SearchPickerTest, Reopening_ShowsTheAcceptedTextRowsMarkAndMessage)
{
    Ref<ZLReportParameterizedParameter> parameter = searchParameter(main(), true);
    save();
    const Ref<ZLDataItemSL> found = importFound(parameter, foundList(foundRows({"Ann", "Bo", "Cy"})));
    ASSERT_TRUE(found);
    // From here the parameter is brought by hand into the state an accepted search leaves: result,
    // chosen row, searched text and message. Each has to be in place before the picker opens,
    // since it takes them over then.
    parameter->setParameterizedDataItem(ref_cast<ZLReportParameterizedDataItem>(found));
    parameter->addSelectedRowsObject(ref_cast<ZLDIRowSL>(found->rowsArray().at(2)).get());
    parameter->searchSource()->setParameterValue(QStringLiteral("an"));
    parameter->setAlertMsg(QStringLiteral("Showing the first 3 of 9 customers"));

    SearchPickerViewController *picker = present(parameter);
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->searchBar()->text(), QStringLiteral("an"));
    EXPECT_EQ(picker->resultValues(), QStringList({"Ann", "Bo", "Cy"}));
    EXPECT_EQ(picker->selectedIndexes(), QList<qint64>{2});
    auto *cell = dynamic_cast<SearchTableViewCell *>(picker->resultTableView()->cellForRowAtIndexPath({0, 2}));
    ASSERT_TRUE(cell);
    const std::vector<kit::IndexPath> selected = picker->resultTableView()->indexPathsForSelectedRows();
    // The table's own selection is checked besides the picker's list, as the two have to agree for
    // the next tap to toggle the right way.
    EXPECT_EQ(selected, std::vector<kit::IndexPath>{kit::IndexPath(0, 2)});
    EXPECT_TRUE(picker->isMessageBarShown()) << "a restored message shows at once";
    EXPECT_EQ(picker->barLabel()->text(), QStringLiteral("Showing the first 3 of 9 customers"));
    EXPECT_TRUE(picker->alertTimer());
    // Text and rows are restored but the search is not marked as used, so the first press of the
    // key asks the server again even with unchanged text.
    EXPECT_FALSE(picker->didUseSearch()) << "the same text searches again";
}

// The result rows are those of the picker's interface file, awoken as it loads them: empty,
// unmarked, on the skin's cell background, until the picker fills them.
TEST_F(SearchPickerTest, Rows_AreTheInterfaceFileRowsOnTheSkinsCellBackground)
{
    Ref<ZLReportParameterizedParameter> parameter = searchParameter(main(), true);
    save();
    SearchPickerViewController *picker = present(parameter);
    ASSERT_TRUE(picker);
    // Takes the place of a server reply: the picker lists the item's named rows and begins with
    // none chosen.
    picker->setDataItem(importFound(parameter, foundList(foundRows({"Ann", "Bo"}))));
    harness.flush();
    const QColor background = SkinManager::defaultManager().colors().cellBackgroundColor();
    const QStringList names{"Ann", "Bo"};
    for (int row = 0; row < names.size(); ++row) {
        SCOPED_TRACE(row);
        auto *cell = dynamic_cast<SearchTableViewCell *>(picker->resultTableView()->cellForRowAtIndexPath({0, row}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(kit::view::backgroundColor(cell->contentView()), background);
        ASSERT_TRUE(cell->valueLabel());
        EXPECT_EQ(cell->valueLabel()->text(), names.at(row));
        ASSERT_TRUE(cell->selectionMarkImageView());
        // A null image is how an unchosen row looks; the row must not come out of the interface
        // file with a mark already set.
        EXPECT_TRUE(cell->selectionMarkImageView()->image().isNull());
    }
}

// --- Selection ---

struct SelectionStep
{
    // Tap goes through the table callbacks, SelectAll presses the header's real button, and
    // NewResult puts a fresh data item into the open picker.
    enum Kind { Tap, SelectAll, NewResult } kind;
    // Read for Tap alone; the other kinds leave it at -1.
    int row = -1;
};

struct SelectionCase
{
    // Shown as the test's name, so it has to be unique and free of spaces and punctuation.
    const char *name;
    // A null QString makes a row without a name, which the data item holds but the table does not
    // list.
    QList<QString> rows;
    std::vector<SelectionStep> steps;
    // Table row numbers in the order they were chosen, not sorted.
    QList<qint64> chosen;
    // Follows the header's select-all flag and not the number of chosen rows, so it can say
    // "deselect" when only some or none are chosen.
    QString headerTitle;
    // What Done hands back, as positions among the data item's rows.
    QList<qint64> sent;
};

// Test lines name a case by its name.
void PrintTo(const SelectionCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class SearchSelectionTest : public SearchPickerTest, public ::testing::WithParamInterface<SelectionCase>
{
};

TEST_P(SearchSelectionTest, MultipleSelection)
{
    const SelectionCase &c = GetParam();
    Ref<ZLReportParameterizedParameter> parameter = searchParameter(main(), true);
    save();
    SearchPickerViewController *picker = present(parameter);
    ASSERT_TRUE(picker);
    picker->setDataItem(importFound(parameter, foundList(foundRows(c.rows))));
    harness.flush();
    for (const SelectionStep &step : c.steps) {
        switch (step.kind) {
        case SelectionStep::Tap:
            tapRow(picker, step.row);
            break;
        case SelectionStep::SelectAll:
            ASSERT_TRUE(header(picker));
            ASSERT_TRUE(harness.tap(header(picker)->selectAllButton()));
            break;
        case SelectionStep::NewResult:
            // The same rows under another ID make a separate data item, as a second search would
            // bring.
            picker->setDataItem(importFound(parameter, foundList(foundRows(c.rows), QStringLiteral("DI_AGAIN"))));
            break;
        }
        harness.flush();
    }
    EXPECT_EQ(picker->selectedIndexes(), c.chosen);
    ASSERT_TRUE(header(picker));
    EXPECT_EQ(header(picker)->selectAllButton()->text(), c.headerTitle);
    picker->done();
    harness.flush();
    ASSERT_EQ(receiver.positions.size(), 1u);
    EXPECT_EQ(receiver.positions.front(), c.sent);
    ASSERT_EQ(receiver.callbackObjects.size(), 1u);
    // std::any_cast needs the exact type stored, so this also checks that the callback object is
    // held as Ref<ZLParameter>; any other type would throw.
    EXPECT_EQ(std::any_cast<Ref<ZLParameter>>(receiver.callbackObjects.front()), Ref<ZLParameter>(parameter));
    EXPECT_EQ(receiver.items.front(), Ref<ZLDataItem>(picker->dataItem()));
}

using S = SelectionStep;
// Shown while the flag is off, when the next press selects every row; kDeselect is shown while it
// is on.
const QString kSelect = PickerTableHeaderView::SelectAllTitle;
const QString kDeselect = PickerTableHeaderView::DeselectAllTitle;

// The flag and the choice move separately. Select All on three rows gives 0, 1, 2 with the flag
// on; a new result empties the choice but leaves the flag, so the next press merely turns it off
// and the choice stays empty. For unnamed rows, A, none, B, none, C lists as rows 0, 1, 2 at
// positions 0, 2, 4, so tapping rows 2 and 1 hands back 4 and 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, SearchSelectionTest,
    ::testing::Values(
        SelectionCase{"TapOrderKept", {"A", "B", "C"}, {{S::Tap, 2}, {S::Tap, 0}}, {2, 0}, kSelect, {2, 0}},
        SelectionCase{"SelectAllInOrder", {"A", "B", "C"}, {{S::SelectAll}}, {0, 1, 2}, kDeselect, {0, 1, 2}},
        SelectionCase{"DeselectAllEmpties", {"A", "B", "C"}, {{S::SelectAll}, {S::SelectAll}}, {}, kSelect, {}},
        SelectionCase{"DeselectOneAfterSelectAll", {"A", "B", "C"}, {{S::SelectAll}, {S::Tap, 1}}, {0, 2}, kDeselect, {0, 2}},
        SelectionCase{"TapChosenRowAgainDropsIt", {"A", "B", "C"}, {{S::Tap, 1}, {S::Tap, 1}, {S::Tap, 0}}, {0}, kSelect, {0}},
        SelectionCase{"NewResultEmptiesTheChoiceNotTheFlag", {"A", "B", "C"}, {{S::SelectAll}, {S::NewResult}}, {}, kDeselect, {}},
        SelectionCase{"FirstTapAfterNewResultOnlyFlips", {"A", "B", "C"}, {{S::SelectAll}, {S::NewResult}, {S::SelectAll}}, {}, kSelect, {}},
        // The table lists the named rows; the hand-back counts every row of the data item.
        SelectionCase{"UnnamedRowsKeepTheirPlaces", {"A", QString(), "B", QString(), "C"}, {{S::Tap, 2}, {S::Tap, 1}}, {2, 1}, kSelect, {4, 2}},
        SelectionCase{"UnnamedRowsSelectAll", {QString(), "A", "B"}, {{S::SelectAll}}, {0, 1}, kDeselect, {1, 2}}),
    [](const ::testing::TestParamInfo<SelectionCase> &info) { return std::string(info.param.name); });

TEST_F(SearchPickerTest, UnnamedRows_RestoredChoiceMapsBackToTheListedRow)
{
    Ref<ZLReportParameterizedParameter> parameter = searchParameter(main(), true);
    save();
    const Ref<ZLDataItemSL> found = importFound(parameter, foundList(foundRows({"A", QString(), "B"})));
    ASSERT_TRUE(found);
    parameter->setParameterizedDataItem(ref_cast<ZLReportParameterizedDataItem>(found));
    for (int position : {1, 2})
        parameter->addSelectedRowsObject(ref_cast<ZLDIRowSL>(found->rowsArray().at(position)).get());
    // Confirms the starting point: the parameter really holds the unnamed row as chosen, so its
    // absence below is the picker's doing.
    ASSERT_EQ(parameter->selectedRowsIndexesArray(), (QList<qint64>{1, 2}));
    SearchPickerViewController *picker = present(parameter);
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->resultValues(), QStringList({"A", "B"}));
    // The unnamed row has no table row to restore into; "B" is row 1.
    EXPECT_EQ(picker->selectedIndexes(), QList<qint64>{1});
    // Listed row 1 maps back to position 2 of the data item. The choice of the unnamed row is lost
    // on the way, and accepting now would hand back position 2 alone.
    EXPECT_EQ(picker->selectedRowPositions(), QList<qint64>{2});
}

TEST_F(SearchPickerTest, SingleSelection_NoHeaderTableBlocksAndFinishesWithTheTappedRow)
{
    Ref<ZLReportParameterizedParameter> parameter = searchParameter(main(), false);
    save();
    const Ref<ZLDataItemSL> found = importFound(parameter, foundList(foundRows({"A", "B", "C"})));
    parameter->setParameterizedDataItem(ref_cast<ZLReportParameterizedDataItem>(found));
    parameter->addSelectedRowsObject(ref_cast<ZLDIRowSL>(found->rowsArray().at(0)).get());
    SearchPickerViewController *picker = present(parameter);
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->isSingleSelect());
    EXPECT_FALSE(picker->resultTableView()->allowsMultipleSelection());
    EXPECT_LT(picker->heightForHeaderInSection(picker->resultTableView(), 0), 1);
    EXPECT_FALSE(picker->viewForHeaderInSection(picker->resultTableView(), 0));
    picker->didSelectRowAtIndexPath(picker->resultTableView(), {0, 2});
    // The restored choice of row 0 is replaced, not added to.
    EXPECT_EQ(picker->selectedIndexes(), QList<qint64>{2});
    // The table lets the mouse through until the picker finishes, so a second tap during the delay
    // cannot change the choice or finish twice.
    EXPECT_TRUE(picker->resultTableView()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(receiver.positions.empty()) << "the mark shows a moment first";
    // The finish waits on a real timer, which the harness's animation clock does not drive, so the
    // main loop has to run past the delay with some margin.
    ASSERT_TRUE(tests::runMainPast(SearchPickerViewController::SingleSelectFinishDelay + 100));
    harness.flush();
    ASSERT_EQ(receiver.positions.size(), 1u);
    EXPECT_EQ(receiver.positions.front(), QList<qint64>{2});
}

TEST_F(SearchPickerTest, SingleSelection_PickerGoneBeforeTheFinish_NothingSent)
{
    Ref<ZLReportParameterizedParameter> parameter = searchParameter(main(), false);
    save();
    // Held by this one reference and not presented, so that reset() below destroys it at once.
    auto picker = std::make_shared<SearchPickerViewController>();
    picker->setDataSourceParameter(parameter);
    picker->setDelegate(&receiver);
    picker->setDataItem(importFound(parameter, foundList(foundRows({"A"}))));
    // The picker gets a plain pointer to this table, which stays alive until after the picker has
    // gone.
    kit::TableView table;
    picker->setResultTableView(&table);
    picker->didSelectRowAtIndexPath(&table, {0, 0});
    picker.reset();
    ASSERT_TRUE(tests::runMainPast(SearchPickerViewController::SingleSelectFinishDelay + 100));
    // The delayed finish was already scheduled when the picker went, so it must not keep the
    // picker alive or call the delegate in its place.
    EXPECT_TRUE(receiver.positions.empty());
}

TEST_F(SearchPickerTest, Finish_WritesTheSearchTextIntoTheSearchSource)
{
    Ref<ZLReportParameterizedParameter> parameter = searchParameter(main(), true);
    SearchPickerViewController *picker = present(parameter);
    ASSERT_TRUE(picker);
    // Set directly in place of a search that succeeded.
    picker->setSearchString(QStringLiteral("acme"));
    picker->done();
    harness.flush();
    EXPECT_EQ(parameter->searchSource()->parameterValue(), QStringLiteral("acme"));
    ASSERT_EQ(receiver.positions.size(), 1u);
    // Accepting without a result or a chosen row still reports once, with an empty list.
    EXPECT_TRUE(receiver.positions.front().isEmpty());
}

// --- Cancel ---

TEST_F(SearchPickerTest, Cancel_ClearsTheMessageOnlyWithoutAStoredResult)
{
    Ref<ZLReportParameterizedParameter> parameter = searchParameter(main(), true);
    save();
    SearchPickerViewController *picker = present(parameter);
    ASSERT_TRUE(picker);
    // Writes the message to the parameter at once, before anything is accepted; that is why
    // cancel() has something to take back.
    picker->setDynamicMsg(QStringLiteral("Showing the first 20 of 34 contacts"));
    EXPECT_EQ(parameter->alertMsg(), QStringLiteral("Showing the first 20 of 34 contacts"));
    picker->cancel();
    harness.flush();
    EXPECT_EQ(parameter->alertMsg(), QStringLiteral(""));
    EXPECT_TRUE(receiver.positions.empty());

    // From now on the parameter has an accepted result, which decides the outcome: the message
    // then stays on cancel.
    parameter->setParameterizedDataItem(ref_cast<ZLReportParameterizedDataItem>(importFound(parameter, foundList(foundRows({"A"})))));
    picker = present(parameter);
    ASSERT_TRUE(picker);
    picker->setDynamicMsg(QStringLiteral("Kept"));
    picker->cancel();
    harness.flush();
    EXPECT_EQ(parameter->alertMsg(), QStringLiteral("Kept"));
}

// --- The wait screen ---

TEST_F(SearchPickerTest, WaitScreen_OnePerPickerCancelableAndHoldingNothingOfIt)
{
    auto picker = std::make_shared<SearchPickerViewController>();
    EXPECT_FALSE(picker->hasIndicationViewController());
    // Taken before the wait screen exists, so a strong reference caught by its cancel action would
    // show as a higher count.
    const long before = picker.use_count();
    ZLActivityIndicatorViewController *first = picker->indicationViewController();
    ASSERT_TRUE(first);
    EXPECT_EQ(picker->indicationViewController(), first);
    EXPECT_TRUE(first->isCancelable());
    EXPECT_TRUE(first->cancelActionClosure());
    EXPECT_EQ(picker.use_count(), before) << "the cancel action holds no reference to the picker";
    std::weak_ptr<SearchPickerViewController> weak = picker;
    picker.reset();
    // The picker owns the wait screen, which owns the cancel action. If that action held the
    // picker strongly, the three would keep each other alive and this would fail. The pointer to
    // the wait screen is no longer good here.
    EXPECT_TRUE(weak.expired());
}

// --- The message bar ---

class SearchMessageBarTest : public SearchPickerTest
{
protected:
    // In Stepped mode animations move only when advance() is called, with the time given in
    // seconds.
    SearchMessageBarTest() : SearchPickerTest(kit::DeviceProfile::tablet(), kit::AnimationClock::Mode::Stepped) {}
};

TEST_F(SearchMessageBarTest, SlidesInFlipsEveryTickAndHides)
{
    Ref<ZLReportParameterizedParameter> parameter = searchParameter(main(), true);
    SearchPickerViewController *picker = present(parameter);
    ASSERT_TRUE(picker);
    // Lets the sheet finish coming up, so that the bar's position read next is its resting place.
    harness.advance(1);
    QWidget *bar = picker->barView();
    // The hidden position. Shown, the bar stands exactly its own height lower, which the checks
    // below measure against.
    const int hiddenY = bar->y();
    const QString message = QStringLiteral("<b>Showing</b> the first 20 of 34 contacts");
    picker->setDynamicMsg(message);
    EXPECT_EQ(parameter->alertMsg(), message) << "stored once the view is loaded";
    EXPECT_EQ(picker->barLabel()->text(), message);
    // Plain text keeps the label from reading the message as markup: the tags in it appear as
    // typed.
    EXPECT_EQ(picker->barLabel()->textFormat(), Qt::PlainText);
    EXPECT_FALSE(picker->alertTimer()) << "the alternation starts once the bar is in";
    // The slide is caught part way at 0.1 s and has ended by 0.25 s in total; the alternation's
    // timer appears at that point and not before.
    harness.advance(0.1);
    EXPECT_GT(bar->y(), hiddenY);
    EXPECT_LT(bar->y(), hiddenY + bar->height());
    harness.advance(0.15);
    EXPECT_EQ(bar->y(), hiddenY + bar->height());
    ASSERT_TRUE(picker->alertTimer());
    EXPECT_TRUE(picker->alertTimer()->isActive());
    EXPECT_EQ(picker->alertTimer()->interval(), 5000);

    // A tick: the label flips to the hint over 1.5 s, the next one back.
    picker->flipBarLabel();
    // The label holds the new text as soon as the flip starts; the turning picture is a child
    // widget laid over it until the animation ends.
    EXPECT_EQ(picker->barLabel()->text(), SearchPickerViewController::StaticMessage);
    QWidget *flip = picker->barLabel()->findChild<QWidget *>(QStringLiteral("kit.flip"));
    EXPECT_TRUE(flip) << "the flip is painted over the label";
    harness.advance(1.0);
    EXPECT_TRUE(picker->barLabel()->findChild<QWidget *>(QStringLiteral("kit.flip")));
    harness.advance(0.6);
    EXPECT_FALSE(picker->barLabel()->findChild<QWidget *>(QStringLiteral("kit.flip")));
    picker->flipBarLabel();
    harness.advance(1.6);
    EXPECT_EQ(picker->barLabel()->text(), message);

    // A new message while shown changes only the text; the alternation goes on.
    QTimer *timer = picker->alertTimer();
    picker->setDynamicMsg(QStringLiteral("Showing the first 20 of 50 contacts"));
    // Comparing the pointers shows that the timer was neither replaced nor stopped by the new
    // text.
    EXPECT_EQ(picker->alertTimer(), timer);
    EXPECT_EQ(picker->barLabel()->text(), QStringLiteral("Showing the first 20 of 50 contacts"));

    picker->setDynamicMsg(QStringLiteral(""));
    EXPECT_FALSE(picker->alertTimer());
    EXPECT_EQ(picker->barLabel()->text(), QStringLiteral(""));
    // The target is set at once while the bar itself is still on its way, so its y reaches hiddenY
    // only after the slide.
    EXPECT_EQ(picker->barTop()->constant(), -bar->height());
    harness.advance(0.1);
    EXPECT_GT(bar->y(), hiddenY);
    harness.advance(0.15);
    EXPECT_EQ(bar->y(), hiddenY);
    EXPECT_EQ(parameter->alertMsg(), QStringLiteral(""));
}

// The label's flip turns it about its middle seen through its perspective of one over 500: the
// transform it is drawn with while turning is projective, and flat again once the flip is over.
TEST_F(SearchMessageBarTest, LabelFlipsInDepth)
{
    Ref<ZLReportParameterizedParameter> parameter = searchParameter(main(), true);
    SearchPickerViewController *picker = present(parameter);
    ASSERT_TRUE(picker);
    harness.advance(1);
    QLabel *label = picker->barLabel();
    ASSERT_TRUE(label);
    // One over 500 is 0.002, the depth factor used again in the check of the turn below.
    EXPECT_DOUBLE_EQ(kit::view::perspective(label), 0.002);
    picker->setDynamicMsg(QStringLiteral("Showing the first 20 of 34 contacts"));
    harness.advance(0.3);
    // No depth before the flip: a transform left over from the slide would make the checks that
    // follow meaningless.
    EXPECT_TRUE(kit::view::transitionTransform(label).isIdentity());

    picker->flipBarLabel();
    // The steps add up, so the turn is looked at 0.2, 0.6 and 1.1 s into its 1.5 s.
    for (const double step : {0.2, 0.4, 0.5}) {
        harness.advance(step);
        SCOPED_TRACE(step);
        const QTransform turn = kit::view::transitionTransform(label);
        ASSERT_FALSE(turn.isAffine()) << "seen in depth";
        // A turn by a about the horizontal middle: rows scale by cos a, depth divides by
        // 1 + y sin a m34.
        const double cosine = turn.m22();
        EXPECT_LT(std::abs(cosine), 1.0);
        // Since sin a is the root of 1 - cos² a, a cosine of 0.6 gives 0.8 and a depth term of
        // 0.0016. The absolute value leaves the direction of the turn open.
        EXPECT_NEAR(std::abs(turn.m23()), std::sqrt(1 - cosine * cosine) * 0.002, 1e-9);
        // A turn about the horizontal middle leaves widths unscaled and adds no depth from left to
        // right, hence 1 here and 0 for m13.
        EXPECT_DOUBLE_EQ(turn.m11(), 1.0);
        EXPECT_DOUBLE_EQ(turn.m13(), 0.0);
    }
    // Brings the total to 2.1 s, well past the end of the flip.
    harness.advance(1.0);
    EXPECT_FALSE(label->findChild<QWidget *>(QStringLiteral("kit.flip")));
    EXPECT_TRUE(kit::view::transitionTransform(label).isIdentity());
    EXPECT_EQ(label->text(), SearchPickerViewController::StaticMessage);
}

TEST_F(SearchMessageBarTest, CloseMarkHidesTheBarAndKeepsTheMessage)
{
    Ref<ZLReportParameterizedParameter> parameter = searchParameter(main(), true);
    SearchPickerViewController *picker = present(parameter);
    ASSERT_TRUE(picker);
    // The sheet comes up on the stepped clock too.
    harness.advance(1);
    picker->setDynamicMsg(QStringLiteral("Showing the first 20 of 34 contacts"));
    harness.advance(0.3);
    ASSERT_TRUE(picker->isMessageBarShown());
    // Found by its object name, so renaming the close mark's widget breaks this tap.
    ASSERT_TRUE(harness.tap(QStringLiteral("searchPicker.closeBar")));
    harness.advance(0.3);
    EXPECT_FALSE(picker->isMessageBarShown());
    EXPECT_FALSE(picker->alertTimer());
    // Closing hides the bar and stops the alternation but clears nothing; an empty message, by
    // contrast, removes the text from the parameter too.
    EXPECT_EQ(picker->dynamicMsg(), QStringLiteral("Showing the first 20 of 34 contacts"));
    EXPECT_EQ(parameter->alertMsg(), QStringLiteral("Showing the first 20 of 34 contacts"));
}

// The alternation's timer runs a block: its firing action flips the label, and a stopped
// alternation leaves the timer without one.
TEST_F(SearchMessageBarTest, AlternationTimer_FiresItsBlockToFlipTheLabel)
{
    Ref<ZLReportParameterizedParameter> parameter = searchParameter(main(), true);
    // Stored before the picker opens, so the bar comes up with the restored message and starts the
    // alternation without a call to setDynamicMsg().
    parameter->setAlertMsg(QStringLiteral("Restored"));
    SearchPickerViewController *picker = present(parameter);
    ASSERT_TRUE(picker);
    harness.advance(0.5);
    // QPointer turns null when the timer is deleted, which lets the last check tell a destroyed
    // timer from one the picker has merely let go of.
    QPointer<QTimer> timer = picker->alertTimer();
    ASSERT_TRUE(timer);
    EXPECT_TRUE(timer->isActive());
    EXPECT_FALSE(timer->isSingleShot());
    EXPECT_EQ(timer->interval(), 5000);

    // Runs the timer's block at once, without waiting for its interval. The 1.6 s that follow
    // cover the whole flip, so each tick begins from a label at rest.
    ZLBlockTimer::execBlock(timer);
    harness.advance(1.6);
    EXPECT_EQ(picker->barLabel()->text(), SearchPickerViewController::StaticMessage);
    ZLBlockTimer::execBlock(timer);
    harness.advance(1.6);
    EXPECT_EQ(picker->barLabel()->text(), QStringLiteral("Restored"));

    picker->setDynamicMsg(QStringLiteral(""));
    EXPECT_FALSE(picker->alertTimer());
    EXPECT_FALSE(timer);
}

TEST_F(SearchMessageBarTest, TimerDiesWithThePicker)
{
    Ref<ZLReportParameterizedParameter> parameter = searchParameter(main(), true);
    parameter->setAlertMsg(QStringLiteral("Restored"));
    SearchPickerViewController *picker = present(parameter);
    ASSERT_TRUE(picker);
    harness.advance(0.1);
    QPointer<QTimer> timer = picker->alertTimer();
    ASSERT_TRUE(timer);
    // Dismissing takes the sheet down, but the fixture still holds the navigation; the picker and
    // its timer go when that reference is reset as well.
    navigation->dismiss(false);
    harness.advance(0.5);
    navigation.reset();
    harness.flush();
    EXPECT_FALSE(timer);
}

// --- Grabs ---

class SearchPickerGrabTest : public SearchPickerTest, public ::testing::WithParamInterface<const char *>
{
protected:
    // GoogleTest sets the parameter before it builds the fixture, so GetParam() works here. The
    // std::string makes this a comparison of text; two const char pointers would be compared by
    // address.
    SearchPickerGrabTest()
        : SearchPickerTest(GetParam() == std::string("phone") ? kit::DeviceProfile::phone() : kit::DeviceProfile::tablet())
    {
    }
};

TEST_P(SearchPickerGrabTest, EmptyWithResultsAndWithTheMessageBar)
{
    Ref<ZLReportParameterizedParameter> parameter = searchParameter(main(), true);
    save();
    SearchPickerViewController *picker = present(parameter);
    ASSERT_TRUE(picker);
    // Goes into the names of the three grabs, so the tablet and phone pictures do not overwrite
    // each other.
    const QString profile = QString::fromLatin1(GetParam());
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("search_picker_empty_%1").arg(profile)));
    // Just fills the field for the picture; setting the text sends no search.
    picker->searchBar()->setText(QStringLiteral("an"));
    QList<QString> names;
    for (const char *name : {"Anna Andersen", "Jonas Novak", "Hannah Brandt", "Daniel Costa", "Frank Haas", "Ivana Kowalski",
                             "Stefan Lange", "Leandro Moreau", "Mariana Nakamura", "Joanna Fernandes", "Ryan Novak"})
        names.append(QString::fromLatin1(name));
    picker->setDataItem(importFound(parameter, foundList(foundRows(names))));
    // One chosen row puts a selection mark into the picture beside unmarked rows.
    picker->didSelectRowAtIndexPath(picker->resultTableView(), {0, 1});
    harness.flush();
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("search_picker_results_%1").arg(profile)));
    picker->setDynamicMsg(QStringLiteral("Showing the first 20 of 34 contacts"));
    // On the instant clock one flush is enough for the bar to stand in its place before the grab.
    harness.flush();
    EXPECT_TRUE(picker->isMessageBarShown());
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("search_picker_message_%1").arg(profile)));
}

// The constructor tests for "phone" alone, so any other value added here would run on the tablet
// profile.
INSTANTIATE_TEST_SUITE_P(Profiles, SearchPickerGrabTest, ::testing::Values("tablet", "phone"));

} // namespace
} // namespace pickerstest::searchpicker
