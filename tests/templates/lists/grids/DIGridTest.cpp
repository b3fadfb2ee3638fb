// The data-item grid: the raw data view of a given data item (plain text, widths, the empty
// grid, rows that share an identifier, nothing added to the store) and the activity log's
// answers (failure, "Fail" with and without "Msg", a reply that is not an object, a user cancel).

#include "tests/templates/TemplatesTestSupport.h"
#include "tests/support/GlyphInk.h"
#include "tests/support/TestEnvironment.h"

#include "templates/lists/grids/DIGridViewController.h"
#include "templates/lists/grids/GridsRegistration.h"
#include "templates/lists/grids/OLGridCell.h"
#include "templates/lists/grids/ZLHeaderCell.h"

#include "Model/CoreData/ZLDIColumn.h"
#include "Model/FilterKey.h"
#include "ui/ZLFilterHandOff.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/FrozenGridView.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/Screen.h"
#include "platform/kit/Storyboard.h"
#include "platform/foundation/Dispatch.h"
#include "platform/kit/test/Harness.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cfloat>

using namespace templatestest;

namespace {

// Every test starts with two rows over the columns C1 and C2. Their names and widest values are
// chosen so that the name decides the width of C1 and the value decides that of C2.
class DIGridTest : public SampleDataItemTest
{
protected:
    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        registerGridsPages();
    }

    void SetUp() override
    {
        SampleDataItemTest::SetUp();
        // Both rows get identifier 1 on purpose. A grid that looked its rows up by identifier
        // would show P-100 twice.
        row(1, {{QStringLiteral("C1"), QStringLiteral("P-100")}, {QStringLiteral("C2"), QStringLiteral("<b>Keep dry</b>")}});
        row(1, {{QStringLiteral("C1"), QStringLiteral("P-101")}, {QStringLiteral("C2"), QStringLiteral("file:///etc/passwd")}});
        item->DIcolumnWithID(QStringLiteral("C1"))->setName(QStringLiteral("Number of the part"));
        item->DIcolumnWithID(QStringLiteral("C1"))->setColumnWidestValue(QStringLiteral("P-1"));
        item->DIcolumnWithID(QStringLiteral("C2"))->setName(QStringLiteral("N"));
        // 102,400 letters without a space: wrapping finds no place to break, so the measured width
        // meets its upper limit.
        item->DIcolumnWithID(QStringLiteral("C2"))->setColumnWidestValue(QString(100 * 1024, QLatin1Char('w')));
        save();
    }

    // Builds the view from its storyboard scene. The data item and the title are set before the
    // grid becomes the root, because the root's view is loaded and laid out from what is there by
    // then. The data item may be null. A wrong scene type is recorded as a failure and returned as
    // null, so callers check the result before they use it.
    kit::Ref<DIGridViewController> rawData(kit::test::Harness &harness, const Ref<ZLDataItem> &data)
    {
        kit::Ref<kit::ViewController> scene = kit::Storyboard::storyboardWithName(DIGridViewController::RawDataStoryboard)
                                                  ->instantiateViewControllerWithIdentifier(DIGridViewController::RawDataIdentifier);
        auto grid = std::dynamic_pointer_cast<DIGridViewController>(scene);
        EXPECT_NE(grid, nullptr);
        if (!grid)
            return nullptr;
        grid->setDataItem(data);
        grid->setTitle(QStringLiteral(" "));
        harness.setRootViewController(grid);
        EXPECT_TRUE(harness.flush());
        return grid;
    }

    // Counts the grid column records in the store. Taken before and after a grid is shown, it
    // tells whether the columns made for display were stored.
    qint64 gridColumns()
    {
        return main()->countForFetchRequest(platform::store::FetchRequest(ZLGridColumn::entityName()));
    }
};

// Reads the text of one value cell in section 0. If the cell, its item view or its label is not
// there, the result is a visible marker, so a comparison fails with a readable message and no null
// pointer is followed.
QString cellText(kit::FrozenGridView *grid, int row, int column)
{
    auto *cell = dynamic_cast<OLGridCell *>(grid->cellForIndexPath({0, row, column}));
    return cell && cell->itemView() && cell->itemView()->primaryTextLabel() ? cell->itemView()->primaryTextLabel()->text()
                                                                           : QStringLiteral("<none>");
}

} // namespace

TEST_F(DIGridTest, RawData_ShowsEveryColumnAsPlainText_RowsKeepTheirOwnCells_AndAddsNothingToTheStore)
{
    // Taken before either device has shown a grid and compared after both, so a column added on
    // just one of them is noticed too.
    const qint64 before = gridColumns();
    for (const auto &device : {kit::DeviceProfile::tablet(), kit::DeviceProfile::phone()}) {
        kit::test::Harness harness(device);
        kit::Ref<DIGridViewController> grid = rawData(harness, item);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->historyRequests(), 0) << "the raw data view asks for nothing";
        ASSERT_TRUE(grid->dataRows().has_value());
        EXPECT_EQ(grid->dataRows()->size(), 2);
        kit::FrozenGridView *view = grid->gridView();
        EXPECT_EQ(cellText(view, 0, 0), QStringLiteral("P-100"));
        EXPECT_EQ(cellText(view, 1, 0), QStringLiteral("P-101")) << "two rows with one row identifier";
        EXPECT_EQ(cellText(view, 0, 1), QStringLiteral("<b>Keep dry</b>"));
        // Row -1 addresses the header of the column.
        auto *header = dynamic_cast<ZLHeaderCell *>(view->cellForIndexPath({0, -1, 0}));
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->textLabel()->text(), QStringLiteral("Number of the part"));
        EXPECT_EQ(grid->noDataLabel(), nullptr);
        EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("RawData-%1").arg(device.portraitSize.width() > 500 ? "tablet" : "phone")));
    }
    EXPECT_EQ(gridColumns(), before);
    // The count alone could miss other edits, so no unsaved change may be pending either.
    EXPECT_FALSE(main()->hasChanges());
}

// The 20 is part of both expected widths, the 14 only of the first column's. With a name 120
// points wide in a view of 768, the columns are 154 and 788 and the table 942. The second column
// alone is wider than the view, so no space is left over to share out in this case.
TEST_F(DIGridTest, Widths_NameOrValue_FirstColumnAllowance_AndTheLeftoverShared)
{
    kit::test::Harness harness(kit::DeviceProfile::tablet());
    kit::Ref<DIGridViewController> grid = rawData(harness, item);
    ASSERT_NE(grid, nullptr);
    // Must be the font the grid measures with, or the exact comparisons below would fail. An unset
    // skin font falls back to the default one.
    const QFontMetricsF metrics(SkinManager::defaultManager().fonts().gridText().value_or(QFont()));
    // As wide as the view and practically without a limit in height, so that long text wraps
    // instead of being cut off.
    const QRectF box(0, 0, grid->view()->width(), FLT_MAX);
    const double name = metrics.boundingRect(box, Qt::TextWordWrap, QStringLiteral("Number of the part")).width();
    ASSERT_EQ(grid->columnWidthArray().size(), 2);
    EXPECT_DOUBLE_EQ(grid->columnWidthArray()[0], name + 14 + 20) << "the name is wider than the value";
    EXPECT_DOUBLE_EQ(grid->columnWidthArray()[1], grid->view()->width() + 20)
        << "a 100 KB value without a break measures as wide as the view";
    EXPECT_DOUBLE_EQ(grid->tableWidth(), grid->columnWidthArray()[0] + grid->columnWidthArray()[1]);
}

TEST_F(DIGridTest, ATappedCell_StaysUnselected_AndKeepsItsBackground)
{
    // The grid takes no selection: a tap on a value leaves its cell as it was drawn.
    kit::test::Harness harness(kit::DeviceProfile::phone());
    kit::Ref<DIGridViewController> grid = rawData(harness, item);
    ASSERT_NE(grid, nullptr);
    kit::FrozenGridView *view = grid->gridView();
    auto *cell = dynamic_cast<OLGridCell *>(view->cellForIndexPath({0, 1, 0}));
    ASSERT_NE(cell, nullptr);
    // The cell's look before the tap, compared pixel by pixel with its look afterwards.
    const QImage before = cell->grab().toImage();
    ASSERT_TRUE(harness.tap(cell));
    EXPECT_TRUE(harness.flush());
    EXPECT_FALSE(view->selectedIndexPath().has_value());
    // Asks the grid for the cell again, since the flush may have put another cell object in this
    // place.
    auto *after = dynamic_cast<OLGridCell *>(view->cellForIndexPath({0, 1, 0}));
    ASSERT_NE(after, nullptr);
    EXPECT_FALSE(after->isSelected());
    EXPECT_EQ(after->grab().toImage(), before) << "the tapped cell keeps the cell background";
}

// An item with a column but no rows reports one row, to leave room for the text, and that row has
// no cell. The header is still drawn, so the reader sees which columns the item has.
TEST_F(DIGridTest, AnEmptyDataItem_ShowsHeadersAPlaceholderRowAndNoData)
{
    Ref<ZLDataItem> empty = main()->insert<ZLDataItem>();
    empty->setDataItemID(QStringLiteral("EMPTY"));
    Ref<ZLDIColumn> column = main()->insert<ZLDIColumn>();
    column->setColumnID(QStringLiteral("X"));
    column->setName(QStringLiteral("Only"));
    column->setDataItem(empty);
    kit::test::Harness harness(kit::DeviceProfile::phone());
    kit::Ref<DIGridViewController> grid = rawData(harness, empty);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->numberOfRowsInGridView(grid->gridView()), 1);
    EXPECT_EQ(grid->gridView()->cellForIndexPath({0, 0, 0}), nullptr);
    EXPECT_NE(grid->gridView()->cellForIndexPath({0, -1, 0}), nullptr);
    ASSERT_NE(grid->noDataLabel(), nullptr);
    EXPECT_EQ(grid->noDataLabel()->text(), QStringLiteral("No data available"));

    // Without a data item there are no columns at all. Opening the filter in that state must
    // simply do nothing harmful: getting past the last call is the whole check.
    kit::Ref<DIGridViewController> none = rawData(harness, nullptr);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->numberOfColumnsInSection(none->gridView(), 0), 0);
    none->showDataFilterPopUp();
}

namespace {

// The slicer list as the grid sees it: a screen that takes the hand-off.
class RecordingFilterList : public kit::ViewController, public ZLFilterDestination
{
public:
    void setFilterHandOff(const ZLFilterHandOff &handOff) override { given = handOff; }
    void setFilterDelegate(const std::weak_ptr<kit::ViewController> &delegate) override { told = delegate; }
    // A copy of the last hand-off, which the test reads to see what the grid offers.
    ZLFilterHandOff given;
    // Held weakly, so the list does not keep the grid alive. The test locks it to compare it with
    // the grid.
    std::weak_ptr<kit::ViewController> told;
};

} // namespace

// The filter glyph stands 11 points outwards of its button, as its title insets say, in both
// of its looks.
TEST_F(DIGridTest, FilterGlyph_DrawnWhereItsTitleInsetsPutIt)
{
    kit::test::Harness harness(kit::DeviceProfile::tablet());
    auto grid = std::make_shared<DIGridViewController>();
    // Set before the grid becomes the root, because appearing sends the request. This sender never
    // answers, so no history arrives during the test.
    grid->setHistorySender([](const QJsonObject &, auto) {});
    auto navigation = std::make_shared<kit::NavigationController>(grid);
    harness.setRootViewController(navigation);
    ASSERT_TRUE(harness.flush());
    // The wait screen stays up while the request is open. Cancelling takes it down and leaves the
    // navigation bar free to be drawn and looked at.
    grid->cancelHistory();
    ASSERT_TRUE(harness.flush());
    ASSERT_TRUE(grid->filterButton());
    auto *glyph = dynamic_cast<kit::Button *>(grid->filterButton()->customView());
    ASSERT_TRUE(glyph);
    EXPECT_EQ(glyph->size(), QSize(35, 35));
    // What the left inset adds the right one takes away, so the title keeps the full 35 points (35
    // - 11 + 11) and only moves 11 to the right. Two positive insets would leave it 13.
    EXPECT_EQ(glyph->titleEdgeInsets(), QMargins(11, 0, -11, 0));
    QWidget *root = kit::Screen::main().widget();
    // The bar's place in the coordinates of the screen widget, which is the widget passed to the
    // drawing check together with the grab.
    const QRect bar(navigation->navigationBar()->mapTo(root, QPoint(0, 0)), navigation->navigationBar()->size());
    const ZLSymbolsFont &symbols = SkinManager::defaultManager().fonts().ZLSymbols();
    // The glyph changes with the state, so its position is checked for each of the two characters.
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "full" : "empty");
        grid->filterButtonFix(full);
        ASSERT_TRUE(harness.flush());
        EXPECT_EQ(glyph->text(), full ? symbols.filterFull() : symbols.filterEmpty());
        const QImage grab = harness.grab();
        EXPECT_TRUE(tests::titleDrawnAtItsInsets(grab, root, *glyph, bar));
        EXPECT_TRUE(tests::saveGrab(grab, QStringLiteral("activity-log-filter-glyph-%1").arg(full ? "full" : "empty")));
    }
}

// The activity log's filter: its glyph opens the filter list with every column's distinct values
// and counts; a choice keeps the rows that pass it and fills the glyph, no choice shows them all.
TEST_F(DIGridTest, ActivityLogFilter_OffersEveryColumn_AndAChoiceKeepsTheRowsThatPassIt)
{
    // Scenes are registered through static calls, not on a grid or harness, so one that is already
    // there is left alone. The navigation scene wraps the list, which is why the test looks for
    // the list inside a navigation controller.
    if (!kit::Storyboard::hasScene(QStringLiteral("Main"), QStringLiteral("FilterNavID"))) {
        kit::Storyboard::registerScene(QStringLiteral("Main"), {QStringLiteral("FilterList"), [] { return std::make_shared<RecordingFilterList>(); }, {}, {}});
        kit::Storyboard::registerNavigationScene(QStringLiteral("Main"), QStringLiteral("FilterNavID"), QStringLiteral("FilterList"));
    }
    kit::test::Harness harness(kit::DeviceProfile::tablet());
    auto grid = std::make_shared<DIGridViewController>();
    grid->setHistorySender([](const QJsonObject &, auto) {});
    harness.setRootViewController(std::make_shared<kit::NavigationController>(grid));
    ASSERT_TRUE(harness.flush());
    ASSERT_TRUE(grid->filterButton());
    // The request's wait screen goes; then the history as it is stored once it arrives.
    grid->cancelHistory();
    ASSERT_TRUE(harness.flush());
    // Puts the fixture's item in by hand where an answer would have brought one, then reloads so
    // that the rows and the filter are built from it.
    grid->setDataItem(item);
    grid->fullReload();
    ASSERT_TRUE(harness.flush());
    const ZLSymbolsFont &symbols = SkinManager::defaultManager().fonts().ZLSymbols();
    auto *glyph = qobject_cast<QPushButton *>(grid->filterButton()->customView());
    ASSERT_TRUE(glyph);
    EXPECT_EQ(glyph->text(), symbols.filterEmpty());

    // A real tap, so the way from the button to the presented list is tested along with what the
    // list is given.
    ASSERT_TRUE(harness.tap(glyph));
    ASSERT_TRUE(harness.flush());
    auto *presented = dynamic_cast<kit::NavigationController *>(harness.topViewController());
    ASSERT_TRUE(presented && !presented->viewControllers().empty()) << "the filter list is presented";
    auto *list = dynamic_cast<RecordingFilterList *>(presented->viewControllers().front().get());
    ASSERT_TRUE(list);
    EXPECT_EQ(presented->modalPresentationStyle(), kit::ModalPresentationStyle::Popover);
    // The grid names itself as delegate. That is how a choice made in the list finds its way back.
    EXPECT_EQ(list->told.lock(), grid);
    // Unset means that nothing has been chosen yet, which is different from a set of choices.
    EXPECT_FALSE(list->given.tabSelectedFilterValues.has_value());
    // The values are stored under key objects, not under plain column names. The loop finds the
    // key for C1 by its filterID, and that same reference then serves to read the values and to
    // send the choice back.
    FilterKeyRef number;
    for (auto it = list->given.tabFilterValues.cbegin(); it != list->given.tabFilterValues.cend(); ++it)
        if (it.key()->filterID() == QLatin1String("C1"))
            number = it.key();
    ASSERT_TRUE(number);
    EXPECT_EQ(number->filterName(), QStringLiteral("Number of the part"));
    EXPECT_FALSE(number->isSingleSelect());
    QStringList values = list->given.tabFilterValues.value(number);
    // Sorted because the order of the distinct values is not part of what is checked.
    values.sort();
    EXPECT_EQ(values, (QStringList{QStringLiteral("P-100"), QStringLiteral("P-101")}));
    EXPECT_EQ(list->given.dataItemCountsDict.value(QStringLiteral("C1")).value(QStringLiteral("P-100")), 1);
    EXPECT_EQ(list->given.tabFilterValues.size(), 2);

    // Plays the list's answer by calling the delegate method directly. Only the row with P-101
    // passes, so it moves from row 1 to row 0 and the grid has one row.
    grid->ZLFilterViewController(nullptr, std::nullopt, ZLFilterHandOff::Values{{number, {QStringLiteral("P-101")}}});
    ASSERT_TRUE(grid->dataRows());
    ASSERT_EQ(grid->dataRows()->size(), 1);
    EXPECT_EQ(cellText(grid->gridView(), 0, 0), QStringLiteral("P-101"));
    EXPECT_EQ(glyph->text(), symbols.filterFull());
    EXPECT_TRUE(grid->filterHandOff().tabSelectedFilterValues.has_value()) << "the next popover shows the choice";
    ASSERT_TRUE(harness.flush());
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("activity-log-filtered-tablet")));

    // An empty set of choices clears the filter: both rows are back, the glyph is empty again and
    // the filter itself is unset rather than left as an empty one.
    grid->ZLFilterViewController(nullptr, std::nullopt, ZLFilterHandOff::Values{});
    EXPECT_EQ(grid->dataRows()->size(), 2);
    EXPECT_EQ(glyph->text(), symbols.filterEmpty());
    EXPECT_FALSE(grid->filterDict().has_value());
}

TEST_F(DIGridTest, HistoryAnswers_FailuresAlertAfterTheWaitScreen_AndKeepTheGridEmpty)
{
    // One answer and the alert it should lead to. With an error the alert has no title and shows
    // the error's description. With a reply it is titled "Fail" and shows Msg if that is text.
    // With neither, as when the reply is not an object, it has no title and the general message.
    struct Case
    {
        const char *name;
        std::optional<QJsonObject> reply;
        platform::Error error;
        QString title;
        QString message;
    } cases[] = {
        {"error", std::nullopt, platform::Error(QStringLiteral("NSURLErrorDomain"), -1009, {{QStringLiteral("NSLocalizedDescription"), QStringLiteral("The Internet connection appears to be offline.")}}), QString(), QStringLiteral("The Internet connection appears to be offline.")},
        {"failWithMsg", QJsonObject{{QStringLiteral("Status"), 0}, {QStringLiteral("Msg"), QStringLiteral("<b>Denied</b>")}}, {}, QStringLiteral("Fail"), QStringLiteral("<b>Denied</b>")},
        {"failWithoutMsg", QJsonObject{{QStringLiteral("Status"), 0}}, {}, QStringLiteral("Fail"), QStringLiteral("Error receiving data,\nPlease try again.")},
        {"msgNotText", QJsonObject{{QStringLiteral("Status"), 0}, {QStringLiteral("Msg"), 12}}, {}, QStringLiteral("Fail"), QStringLiteral("Error receiving data,\nPlease try again.")},
        {"noStatus", QJsonObject{{QStringLiteral("Data"), QJsonObject()}}, {}, QStringLiteral("Fail"), QStringLiteral("Error receiving data,\nPlease try again.")},
        {"notAnObject", std::nullopt, {}, QString(), QStringLiteral("Error receiving data,\nPlease try again.")},
    };
    for (const Case &c : cases) {
        kit::test::Harness harness(kit::DeviceProfile::phone());
        auto grid = std::make_shared<DIGridViewController>();
        std::vector<std::function<void(const std::optional<QJsonObject> &, const platform::Error &)>> answers;
        std::vector<QJsonObject> bodies;
        // Keeps each body and each answer callback, so the test decides when the request ends and
        // can count how many were sent.
        grid->setHistorySender([&](const QJsonObject &body, auto answer) {
            bodies.push_back(body);
            answers.push_back(std::move(answer));
        });
        auto navigation = std::make_shared<kit::NavigationController>(grid);
        harness.setRootViewController(navigation);
        ASSERT_TRUE(harness.flush());
        // Stops the test if no request went out, since the lines below use the first body and the
        // first answer.
        ASSERT_EQ(answers.size(), 1u) << c.name << ": one request per appearance";
        EXPECT_TRUE(bodies.front().value(QStringLiteral("FromDate")).toString().startsWith(QStringLiteral("/Date(")));
        answers.front()(c.reply, c.error);
        // The answer has to take the wait screen down before the alert can be shown, and the flush
        // lets both steps finish.
        ASSERT_TRUE(harness.flush());
        EXPECT_EQ(harness.alertTitle(), c.title) << c.name;
        EXPECT_EQ(harness.alertMessage(), c.message) << c.name;
        EXPECT_EQ(grid->dataItem(), nullptr);
        ASSERT_TRUE(harness.triggerAlertAction(QStringLiteral("OK")));
        ASSERT_TRUE(harness.flush());
        // With the alert gone the grid is on top again. That must not count as a new appearance,
        // or a failing server would be asked over and over.
        EXPECT_EQ(answers.size(), 1u) << c.name << ": dismissing the alert asks nothing";
        EXPECT_EQ(harness.currentAlert(), nullptr);
    }
}

TEST_F(DIGridTest, HistoryThatCannotBeKept_AlertsOnce_AndLeavesTheGridEmpty)
{
    // A good answer with no application to keep the history under: nothing is shown but the alert.
    kit::test::Harness harness(kit::DeviceProfile::tablet());
    auto grid = std::make_shared<DIGridViewController>();
    std::vector<std::function<void(const std::optional<QJsonObject> &, const platform::Error &)>> answers;
    grid->setHistorySender([&](const QJsonObject &, auto answer) { answers.push_back(std::move(answer)); });
    harness.setRootViewController(std::make_shared<kit::NavigationController>(grid));
    ASSERT_TRUE(harness.flush());
    ASSERT_EQ(answers.size(), 1u);
    answers.front()(QJsonObject{{QStringLiteral("Status"), 51018}, {QStringLiteral("Data"), QJsonObject()}}, {});
    // The alert need not be there right after the answer, because the reply is first taken in and
    // only then found impossible to keep. So the test polls for it instead of flushing once.
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { harness.flush(); return harness.currentAlert() != nullptr; }, 20000));
    EXPECT_EQ(harness.alertTitle(), QStringLiteral("Activity log"));
    EXPECT_EQ(harness.alertMessage(), QStringLiteral("Activity log is not availible, please try again"));
    // The answer itself was good, but the grid must not show data that could not be stored.
    EXPECT_EQ(grid->dataItem(), nullptr);
    ASSERT_TRUE(harness.triggerAlertAction(QStringLiteral("OK")));
    ASSERT_TRUE(harness.flush());
    EXPECT_EQ(harness.currentAlert(), nullptr);
    EXPECT_EQ(answers.size(), 1u) << "dismissing the alert asks nothing";
    EXPECT_EQ(harness.presentedChain().size(), 1u) << "no wait screen stays up";
}

TEST_F(DIGridTest, HistoryCancel_EndsThisRequestOnly_WithoutAnAlert_AndALateAnswerIsLetGo)
{
    kit::test::Harness harness(kit::DeviceProfile::tablet());
    auto grid = std::make_shared<DIGridViewController>();
    std::vector<std::function<void(const std::optional<QJsonObject> &, const platform::Error &)>> answers;
    grid->setHistorySender([&](const QJsonObject &, auto answer) { answers.push_back(std::move(answer)); });
    auto navigation = std::make_shared<kit::NavigationController>(grid);
    harness.setRootViewController(navigation);
    ASSERT_TRUE(harness.flush());
    ASSERT_EQ(answers.size(), 1u);
    // Ends the request the way a user's cancel does. The test still holds the callback, so the
    // answer can come in afterwards.
    grid->cancelHistory();
    ASSERT_TRUE(harness.flush());
    EXPECT_EQ(harness.currentAlert(), nullptr);
    // A Status of 0 raises the "Fail" alert when the request is still open, as the failure cases
    // above show. No alert here therefore means that the answer was ignored and not just taken as
    // a good one.
    answers.front()(QJsonObject{{QStringLiteral("Status"), 0}}, {});
    ASSERT_TRUE(harness.flush());
    EXPECT_EQ(harness.currentAlert(), nullptr) << "the cancelled request's answer is let go";
    EXPECT_EQ(harness.presentedChain().size(), 1u) << "no wait screen stays up";

    // The cancel applies to the first request only: a refresh sends a second one, which brings the
    // count to 2.
    grid->refreshData();
    ASSERT_TRUE(harness.flush());
    EXPECT_EQ(answers.size(), 2u);
}

// Needs no fixture, since the body is made by a static method from the date alone.
TEST(DIGridBody, HistoryBody_IsTodayInGregorianLatinDigits)
{
    // Month 3 and day 5 show that single digits are padded, giving 2017-03-05. Noon keeps the date
    // away from midnight, where a small shift in time would change the day.
    const QDateTime day(QDate(2017, 3, 5), QTime(12, 0));
    EXPECT_EQ(DIGridViewController::historyRequestBody(day),
              (QJsonObject{{QStringLiteral("FromDate"), QStringLiteral("/Date(2017-03-05)/")}}));
}
