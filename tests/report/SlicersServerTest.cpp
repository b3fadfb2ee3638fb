// The sample publisher's "Tasks" filtered through its slicers: the report screen's slicer
// button opens the slicer list, filled and answered here as the report screen's hand-off does
// (it fills the list from the report's slicers and the page's data item, and gives every page
// the chosen slicer values); choosing High keeps the two high-priority tasks, Clear brings every
// task back.

#include "tests/report/ReportTestSupport.h"
#include "tests/server/ServerTestSupport.h"
#include "tests/shell/SampleCatalogue.h"
#include "tests/support/TestEnvironment.h"

#include "parameters/ParametersRegistration.h"
#include "parameters/ZLFilterDetailedViewController.h"
#include "parameters/ZLFilterViewController.h"

#include "import/ZLCoreDataImport.h"

#include "Model/CoreData/ZLDIColumn.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLSlicer.h"
#include "Model/CoreData/ZLSlicerMappings.h"
#include "Model/CoreData/ZLSlicerValue.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

namespace {

using namespace reporttest;
namespace dispatch = platform::dispatch;

// What the report screen does with the list's answer: the report's slicer values by slicer ID,
// given to every page with the tab dictionary for the current one.
struct ReportHandOff : ZLFilterViewControllerDelegate
{
    // Not owned, and null until fillAsTheReportScreen sets it, so that must run before the list
    // can answer.
    RecordingReportScreen *screen = nullptr;
    // Counts the answers, so the test can tell one answer for a tap from none or several.
    int calls = 0;
    // Turns the answered strings back into the report's slicer value objects. IDs the report does
    // not know are skipped. An answer without report filters leaves the table empty, which is how
    // Clear removes the slicers from the pages.
    void ZLFilterViewController(::ZLFilterViewController *, const std::optional<QHash<QString, QStringList>> &didFilterReport,
                                const std::optional<QHash<FilterKeyRef, QStringList>> &tabDict) override
    {
        ++calls;
        TabContainerViewController::SlicersDict slicers;
        if (didFilterReport)
            for (auto it = didFilterReport->cbegin(); it != didFilterReport->cend(); ++it)
                if (const Ref<ZLSlicer> slicer = screen->report()->slicerByID(it.key()))
                    slicers.insert(it.key(), slicer->slicerValuesForStringArray(it.value()));
        screen->setSlicersDict(slicers);
        // Entries without a page controller are passed over. The last argument is true just for
        // the page on show, which marks where the tab filter belongs.
        for (int i = 0; i < int(screen->templatesControllersArray().size()); ++i)
            if (TabContainerViewController *page = screen->templatesControllersArray()[size_t(i)].get())
                page->reloadWithReportFilter(slicers, tabDict, i == screen->getCurrentPage());
    }
};

// Joins the report screen's fixture to the server fixture, so the report is fetched from the test
// publisher and then shown and filtered in one test.
class SlicersServerTest : public ReportScreenFixture<servertest::ServerTest>
{
protected:
    void SetUp() override
    {
        // The fixture's "Tasks" takes the slicers of the sample publisher's.
        QFile sample(tests::sourcePath(QStringLiteral("samples/publisher/reports/OPS_TASKS.json")));
        ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
        const QJsonObject slicers = QJsonDocument::fromJson(sample.readAll()).object();
        // Just these two keys are copied and the rest of the fixture's report stays as it is. A
        // key missing in the sample would give an undefined value, and inserting that removes the
        // key. The edit comes before the base SetUp, so the publisher's files already hold the
        // slicers when the screen side is set up.
        ASSERT_TRUE(publisher.editJson(QStringLiteral("reports/OPS_TASKS.json"), [&](QJsonObject &report) {
            for (const char *key : {"ReportSharedSlicers", "SlicerMembers"})
                report.insert(QLatin1String(key), slicers.value(QLatin1String(key)));
        }));
        ReportScreenFixture<servertest::ServerTest>::SetUp();
        setUseGateway(false);
        ZLCoreDataImport::registerGridTemplateImports();
        registerFilterScreens();
        shelltest::fillStoreFromSamplePublisher();
        // The type is set by hand on the stored report, so the store must be filled first, and the
        // change is saved straight after.
        ZLCoreData::reportWithID(QStringLiteral("OPS_TASKS"))->setType(QStringLiteral("SharedSlicers"));
        SharedStoreTest::save();
    }

    void TearDown() override
    {
        // Cancels running requests while the fixture still stands, before the base class takes it
        // down.
        ServerManager::defaultManager().cancelAllTasks();
        ReportScreenFixture<servertest::ServerTest>::TearDown();
    }

    // The tasks the first page shows under its slicer values, by task name.
    QStringList shownTasks() const
    {
        // Works out the tasks from the data item's rows and the slicer values page 0 holds, not
        // from cells on the screen. It therefore checks what reached the page through
        // reloadWithReportFilter.
        const Ref<ZLTemplate> templ = screen->templateForPage(0);
        const Ref<ZLGrid> grid = platform::store::ref_cast<ZLGrid>(templ);
        const Ref<ZLDataItem> item = grid ? grid->dataItem() : nullptr;
        // The marker is a list of one odd entry, so it can match neither the expected count of
        // five nor the expected task names.
        if (!item || !page(0))
            return {QStringLiteral("<no data item>")};
        // The page keys its values by slicer ID, but the data item filters by column, so each
        // slicer's ID is replaced by the column mapped for this template. With no slicers chosen
        // the table is empty and all rows are expected back.
        ZLSlicerValuesDict byColumn;
        for (auto it = page(0)->slicersDict().cbegin(); it != page(0)->slicersDict().cend(); ++it)
            if (const Ref<ZLSlicer> slicer = screen->report()->slicerByID(it.key()))
                byColumn.insert(slicer->dataItemColumIdMappingForTabId(templ->templateID()), it.value());
        QStringList names;
        for (const Ref<ZLDIRow> &row : item->DIrowsWithSelectedSlicersDict(byColumn))
            if (const Ref<ZLDICell> cell = row->DIcellForDIcolumnID(QStringLiteral("C1")))
                names << cell->value();
        // Sorted, so the expected names do not depend on row order.
        names.sort();
        return names;
    }

    // Fills the list as the report screen's hand-off does for the page on show.
    void fillAsTheReportScreen(ZLFilterViewController &list)
    {
        const Ref<ZLTemplate> templ = screen->templateForPage(screen->getCurrentPage());
        const Ref<ZLGrid> grid = platform::store::ref_cast<ZLGrid>(templ);
        const Ref<ZLDataItem> item = grid ? grid->dataItem() : nullptr;
        ASSERT_TRUE(item);
        ZLFilterViewController::FilterValues report;
        ZLFilterViewController::CountsDict counts;
        // Builds one key per slicer of the report. A slicer without a mapping for this template
        // still gets its key and values, with a null column ID and an empty data type.
        for (const Ref<ZLSlicer> &slicer : screen->report()->slicersArray()) {
            const Ref<ZLSlicerMappings> mapping = slicer->mappingForTemplateID(templ->templateID());
            const QString columnID = mapping ? mapping->sourceColumnID() : QString();
            const Ref<ZLDIColumn> column = columnID.isNull() ? nullptr : item->DIcolumnWithID(columnID);
            // Counts are optional: a column the data item has none for gets no entry, rather than
            // an empty one.
            if (const std::optional<QHash<QString, int>> columnCounts = item->countsForDistinctValuesInColumnID(columnID))
                counts.insert(columnID, *columnCounts);
            QStringList values;
            for (const Ref<ZLSlicerValue> &value : slicer->valuesArray())
                values << value->value();
            report.insert(FilterKey::initWithName(slicer->name(), columnID, column ? column->dataType() : QString(),
                                                  slicer->isSingleSelect(), slicer->slicerID()),
                          values);
        }
        list.setReportFilterValues(report);
        list.setDataItemCountsDict(counts);
        list.setDelegate(handOff);
        // The delegate needs the screen before the first tap, since its answer goes straight to
        // the screen's pages.
        handOff->screen = screen.get();
    }

    // Reads a row of the first section: the slicer's name, or with detail set its
    // "chosen/available" text. A missing cell or label gives a marker text, so a failed
    // expectation shows what was wrong instead of crashing.
    QString rowText(ZLFilterViewController &list, int row, bool detail) const
    {
        kit::TableViewCell *cell = list.filterTableView()->cellForRowAtIndexPath(kit::IndexPath::forRow(row, 0));
        QLabel *label = cell ? (detail ? cell->detailTextLabel() : cell->textLabel()) : nullptr;
        return label ? label->text() : QStringLiteral("<no row>");
    }

    // Owned by the fixture, so the delegate lives through the whole test however the list holds
    // it.
    std::shared_ptr<ReportHandOff> handOff = std::make_shared<ReportHandOff>();
};

TEST_F(SlicersServerTest, Tasks_FilteredByPriorityThroughTheSlicerList_ClearBringsThemBack)
{
    ASSERT_FALSE(ZLCoreData::saveBackStackItemParameters({}, QStringLiteral("OPS_TASKS")));
    pushOverMenu(QStringLiteral("OPS_TASKS"), QStringLiteral("Reports"));
    // Taken before the refresh, so the wait below cannot be satisfied by a navigation that had
    // already ended.
    const int ends = screen->navigationEnds;
    screen->templateRightMenuDidSelectAction(QStringLiteral("Refresh"));
    // Waits for two things: a navigation that ended after the refresh, and at most one entry left
    // in the chain of presented screens, so that nothing still covers the report when the slicer
    // button is tapped.
    ASSERT_TRUE(dispatch::runMainUntil([&] {
        harness.flush(100);
        return screen->navigationEnds > ends && harness.presentedChain().size() <= 1;
    }, 20000));
    ASSERT_TRUE(screen->report());
    ASSERT_EQ(screen->report()->slicersArray().size(), 2);
    // All five tasks, as no slicer is chosen yet. The counts checked further down add up to the
    // same: 2 High, 2 Medium and 1 Low.
    EXPECT_EQ(shownTasks().size(), 5);

    // The slicer button opens the list.
    ASSERT_TRUE(harness.tap(*screen->slicerBarButtonItem()));
    harness.flush();
    auto *container = dynamic_cast<kit::NavigationController *>(screen->presentedViewController());
    ASSERT_NE(container, nullptr);
    auto *list = dynamic_cast<ZLFilterViewController *>(container->topViewController());
    ASSERT_NE(list, nullptr);
    fillAsTheReportScreen(*list);
    // The list is already on show when it is filled, so its table has to be read again before the
    // rows are checked.
    list->filterTableView()->reloadData();
    harness.flush();
    EXPECT_EQ(list->dataSourceKey(0), "Report slicers");
    EXPECT_EQ(rowText(*list, 0, false), "Priority");
    // None of Priority's three values is chosen.
    EXPECT_EQ(rowText(*list, 0, true), "0/3");
    EXPECT_EQ(rowText(*list, 1, false), "Status");
    EXPECT_EQ(rowText(*list, 1, true), "0/2");

    // Priority, single select: High, Low and Medium with their row counts; High at once.
    ASSERT_TRUE(harness.tap(list->filterTableView()->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0))));
    harness.flush();
    // The values screen is pushed in the same container, so the list stays beneath it and can be
    // returned to.
    auto *values = dynamic_cast<ZLFilterDetailedViewController *>(container->topViewController());
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->valuesArray(), (QStringList{"High", "Low", "Medium"}));
    EXPECT_EQ(values->valuesCountDict()->value("High"), 2);
    EXPECT_EQ(values->valuesCountDict()->value("Medium"), 2);
    EXPECT_EQ(values->valuesCountDict()->value("Low"), 1);
    // Row 0 is High, the first of the sorted values.
    ASSERT_TRUE(harness.tap(values->tableView()->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0))));
    harness.flush();
    // One tap is enough: with single select the choice is answered at once, without a separate
    // confirmation.
    EXPECT_EQ(handOff->calls, 1);
    EXPECT_EQ(shownTasks(), (QStringList{"Replace filter unit", "Service forklift"}));
    EXPECT_EQ(container->topViewController(), list) << "single select goes back to the list";
    // The title counts slicers with a choice, while the row's "1/3" counts the chosen values
    // within Priority.
    EXPECT_EQ(list->title(), "1 Slicers");
    EXPECT_EQ(rowText(*list, 0, true), "1/3");

    list->Clear(nullptr);
    harness.flush();
    // Clear sends an answer of its own, and that answer is what brings the page back to five
    // tasks.
    EXPECT_EQ(handOff->calls, 2);
    EXPECT_EQ(shownTasks().size(), 5);
    EXPECT_EQ(list->title(), "Slicers");
}

} // namespace
