// The dashboard layout that the report import fetches from the sample publisher over HTTP while
// it runs: stored under the template ID, fetched again only for a new update ID, and never stored
// from a failed or timed-out request.
#include "tests/import/ImportTestSupport.h"
#include "tests/server/ServerTestSupport.h"

#include "Model/CoreData/ZLDashboardLayout.h"
#include "Model/CoreData/ZLGrid.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/Plist/PlistHandler.h"

namespace {

using importtest::CompletionRecord;
using platform::store::Ref;

// Fixture that imports the one-tab report OPS_BOARD and then checks two sides: the requests the
// publisher recorded and the entities in the main context. A test body starts with the application
// OPS imported and the request journal cleared, so layoutRequests() counts from zero.
class DashboardLayoutRequestTest : public servertest::ServerTest
{
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        setUseGateway(false);
        Ref<ZLUser> user = main()->insert<ZLUser>();
        user->setUserName(servertest::kDemoUser);
        save();
        ZLCoreDataImport::registerGridTemplateImports();
        CompletionRecord catalogue;
        // The catalogue ties OPS_BOARD to the application OPS. The first test expects that ID in
        // the layout request although importBoard() never passes it.
        ZLCoreDataImport::saveApplicationsList(
            QJsonObject{{QStringLiteral("Applications"),
                         QJsonArray{QJsonObject{{QStringLiteral("ApplicationID"), QStringLiteral("OPS")},
                                                {QStringLiteral("IsDefault"), true},
                                                {QStringLiteral("Folders"),
                                                 QJsonArray{QJsonObject{{QStringLiteral("FolderName"), QStringLiteral("Work")},
                                                                        {QStringLiteral("Reports"),
                                                                         QJsonArray{QJsonObject{{QStringLiteral("ReportID"),
                                                                                                 QStringLiteral("OPS_BOARD")}}}}}}}}}}},
            catalogue.callback());
        // A fatal failure here makes gtest skip the test body, so no test runs against a missing
        // catalogue.
        ASSERT_TRUE(catalogue.wait());
        // The import's worker uses the publisher address the main thread read last, as it does
        // after the report request that comes before every report import.
        (void)ServerManager::defaultManager().baseUrl();
        // Comes last so that nothing recorded during the set-up is counted; the first test reads
        // journal().at(0) as the layout request.
        publisher.clearRecordedRequests();
    }

    void TearDown() override
    {
        // The template bodies are set through static calls and would outlive this fixture object.
        // Setting an empty one for each word keeps them from reaching the next test.
        for (const char *word : {"Grid", "ListCollection", "SimpleGrid", "Dashboard", "Card", "ActionCollection", "CoverFlow"})
            ZLCoreDataImport::setTemplateBody(QString::fromLatin1(word), {});
        ZLCoreDataImport::setSlicerParser({});
        // A test that stops early may leave an injected fault unused; it must not hit a later
        // request.
        publisher.clearFaults();
        ServerTest::TearDown();
    }

    // The board report with one dashboard tab; no update ID when `updateID` is null.
    static CompletionRecord importBoard(const QString &updateID)
    {
        QJsonObject shown{{QStringLiteral("ID"), QStringLiteral("T_BOARD")}, {QStringLiteral("Type"), QStringLiteral("Dashboard")},
                          {QStringLiteral("GridColumns"), QJsonArray{QJsonObject{{QStringLiteral("ID"), QStringLiteral("GC_B_TASK")}}}}};
        // Tests for null, not for empty: QString() leaves the key out of the template, while an
        // empty non-null string would still be sent as a key.
        if (!updateID.isNull())
            shown.insert(QStringLiteral("LayoutsUpdateID"), updateID);
        const QJsonObject metadata{{QStringLiteral("ReportID"), QStringLiteral("OPS_BOARD")},
                                   {QStringLiteral("Tabs"), QJsonArray{QJsonObject{{QStringLiteral("TabName"), QStringLiteral("Board")},
                                                                                   {QStringLiteral("Template"), shown}}}}};
        CompletionRecord record;
        ZLCoreDataImport::saveReport(metadata, QStringLiteral("OPS_BOARD"), {}, record.callback());
        // Waiting here lets callers read the store right after the call. EXPECT is needed because
        // gtest's ASSERT macros do not compile in a function that returns a value.
        EXPECT_TRUE(record.wait());
        return record;
    }

    // Looks the grid up afresh, because an import may put a new grid in place of the one a test
    // holds. The result is empty when the report is missing or has a tab count other than one, so
    // tests assert it before using it.
    static Ref<ZLGrid> boardGrid()
    {
        const Ref<ZLReport> report = ZLCoreData::reportWithID(QStringLiteral("OPS_BOARD"));
        if (!report || report->tabsCount() != 1)
            return {};
        return platform::store::ref_cast<ZLGrid>(report->tabsArray().first()->template_());
    }

    // Fetches without a filter, so a duplicate or a layout no longer linked to a grid still shows
    // up in the size.
    static QList<Ref<ZLDashboardLayout>> storedLayouts()
    {
        return main()->fetch<ZLDashboardLayout>();
    }

    // Counts journal entries by path, so other requests do not matter. The journal is not cleared
    // between the imports of a test, which is why tests compare running totals.
    int layoutRequests()
    {
        int count = 0;
        for (const QJsonValue &entry : journal())
            count += entry.toObject().value(QLatin1String("path")).toString() == QLatin1String("/DashboardLayout") ? 1 : 0;
        return count;
    }
};

// Four imports build on each other's stored state: layout-1, layout-1 again, layout-2 and no
// update ID. The request totals after them are 1, 1, 2 and 2, so the steps cannot be reordered.
TEST_F(DashboardLayoutRequestTest, Succeeding_StoresTheReplyOnceAndLinksItToEachNewGrid)
{
    EXPECT_TRUE(importBoard(QStringLiteral("layout-1")).flag);
    // Fatal, because the next line reads the first journal entry without checking that there is
    // one.
    ASSERT_EQ(layoutRequests(), 1);
    const QJsonObject sent = journal().at(0).toObject().value(QLatin1String("json")).toObject();
    EXPECT_EQ(sent.value(QLatin1String("ApplicationID")).toString(), QStringLiteral("OPS"));
    EXPECT_EQ(sent.value(QLatin1String("ReportID")).toString(), QStringLiteral("OPS_BOARD"));
    EXPECT_EQ(sent.value(QLatin1String("TabID")).toString(), QStringLiteral("T_BOARD"));
    Ref<ZLGrid> grid = boardGrid();
    ASSERT_TRUE(grid && grid->dashboardLayout());
    const Ref<ZLDashboardLayout> layout = grid->dashboardLayout();
    EXPECT_EQ(layout->templateID(), QStringLiteral("T_BOARD"));
    EXPECT_EQ(layout->updateID(), QStringLiteral("layout-1"));
    EXPECT_EQ(layout->cellsLayoutDictionary().keys(), (QStringList{QStringLiteral("Landscape"), QStringLiteral("Portrait")}));

    // The same update ID: no request; the stored layout goes to the new grid.
    EXPECT_TRUE(importBoard(QStringLiteral("layout-1")).flag);
    EXPECT_EQ(layoutRequests(), 1);
    grid = boardGrid();
    ASSERT_TRUE(grid && grid->dashboardLayout());
    EXPECT_EQ(storedLayouts().size(), 1);
    // Comparing object IDs shows that the new grid got the very entity stored before, not a copy
    // with equal content.
    EXPECT_EQ(grid->dashboardLayout()->objectID(), layout->objectID());

    // Another update ID: one request, the same entity rewritten.
    EXPECT_TRUE(importBoard(QStringLiteral("layout-2")).flag);
    EXPECT_EQ(layoutRequests(), 2);
    ASSERT_EQ(storedLayouts().size(), 1);
    EXPECT_EQ(storedLayouts().first()->updateID(), QStringLiteral("layout-2"));
    EXPECT_EQ(boardGrid()->dashboardLayout()->objectID(), layout->objectID());

    // Without an update ID the stored layout goes.
    EXPECT_TRUE(importBoard(QString()).flag);
    EXPECT_EQ(layoutRequests(), 2);
    EXPECT_TRUE(storedLayouts().isEmpty());
    ASSERT_TRUE(boardGrid());
    EXPECT_FALSE(boardGrid()->dashboardLayout());
}

// Runs three kinds of failure over a layout that is already stored. A failed fetch must leave the
// old layout and its update ID in place, or the next import would take the new ID as already
// fetched.
TEST_F(DashboardLayoutRequestTest, Failing_StoresNothingUnderTheNewUpdateIDAndTheNextImportAsksAgain)
{
    struct Case
    {
        const char *name;
        QJsonObject fault;
    };
    const Case cases[] = {
        {"server error", {{QStringLiteral("purpose"), 16}, {QStringLiteral("fault"), QStringLiteral("error")}, {QStringLiteral("httpStatus"), 500},
                          {QStringLiteral("body"), QStringLiteral(R"({"Status": 0, "Msg": "down"})")}}},
        {"broken body", {{QStringLiteral("purpose"), 16}, {QStringLiteral("fault"), QStringLiteral("malformed")}}},
        {"connection closed", {{QStringLiteral("purpose"), 16}, {QStringLiteral("fault"), QStringLiteral("close")}}},
    };
    // This import succeeds and gives the faults something to spare. The request count is 1 here,
    // reaches 2, 3 and 4 in the loop and 5 after it.
    EXPECT_TRUE(importBoard(QStringLiteral("layout-1")).flag);
    ASSERT_EQ(storedLayouts().size(), 1);
    int requests = layoutRequests();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(publisher.injectFault(c.fault));
        // The import itself goes on: the report and its dashboard are stored.
        EXPECT_TRUE(importBoard(QStringLiteral("layout-2")).flag);
        // The count rises in each pass because the stored ID is still layout-1. Had a failure
        // stored layout-2, the following pass would send no request.
        EXPECT_EQ(layoutRequests(), ++requests);
        ASSERT_EQ(storedLayouts().size(), 1);
        EXPECT_EQ(storedLayouts().first()->updateID(), QStringLiteral("layout-1"));
        // The content has to survive as well as the ID; an emptied layout under layout-1 would
        // pass the check above.
        EXPECT_FALSE(storedLayouts().first()->cellsLayoutDictionary().isEmpty());
        ASSERT_TRUE(boardGrid());
        EXPECT_TRUE(boardGrid()->dashboardLayout());
    }
    // The fault is spent: the next import with the same update ID asks again and stores it.
    EXPECT_TRUE(importBoard(QStringLiteral("layout-2")).flag);
    EXPECT_EQ(layoutRequests(), ++requests);
    ASSERT_EQ(storedLayouts().size(), 1);
    EXPECT_EQ(storedLayouts().first()->updateID(), QStringLiteral("layout-2"));
}

// With no earlier layout there is nothing to fall back on: the grid is stored without one and the
// import still reports success.
TEST_F(DashboardLayoutRequestTest, Failing_WithNoStoredLayoutLeavesTheGridWithout)
{
    ASSERT_TRUE(publisher.injectFault({{QStringLiteral("purpose"), 16}, {QStringLiteral("fault"), QStringLiteral("error")},
                                       {QStringLiteral("httpStatus"), 404}}));
    EXPECT_TRUE(importBoard(QStringLiteral("layout-1")).flag);
    EXPECT_TRUE(storedLayouts().isEmpty());
    ASSERT_TRUE(boardGrid());
    EXPECT_FALSE(boardGrid()->dashboardLayout());
    EXPECT_TRUE(importBoard(QStringLiteral("layout-1")).flag);
    // One failed request and one answered. The second import asks again although its update ID is
    // the same, since nothing was stored under it.
    EXPECT_EQ(layoutRequests(), 2);
    ASSERT_EQ(storedLayouts().size(), 1);
}

TEST_F(DashboardLayoutRequestTest, TimingOut_EndsTheWaitAndStoresNothing)
{
    // The timeout value of 1 has to run out before the reply that is delayed by 4000 ms; otherwise
    // the layout would arrive and be stored.
    setSettings({{PlistHandler::TimeOutKey, 1}});
    ASSERT_TRUE(publisher.injectFault({{QStringLiteral("purpose"), 16}, {QStringLiteral("fault"), QStringLiteral("delay")},
                                       {QStringLiteral("delayMs"), 4000}}));
    const CompletionRecord record = importBoard(QStringLiteral("layout-1"));
    // The expiry must not call the completion a second time, and a missing layout does not turn
    // the import into a failure.
    EXPECT_EQ(record.calls, 1);
    EXPECT_TRUE(record.flag);
    EXPECT_TRUE(storedLayouts().isEmpty());
    ASSERT_TRUE(boardGrid());
    EXPECT_FALSE(boardGrid()->dashboardLayout());
    // The queue is free again: the next import runs and, answered in time, stores the layout.
    setSettings({});
    EXPECT_TRUE(importBoard(QStringLiteral("layout-1")).flag);
    ASSERT_EQ(storedLayouts().size(), 1);
    EXPECT_EQ(storedLayouts().first()->updateID(), QStringLiteral("layout-1"));
}

TEST_F(DashboardLayoutRequestTest, Cancelled_EndsTheWaitAtOnceAndStoresNothing)
{
    // A held reply does not arrive by itself, so the import can end here through the cancel and
    // not through a slow answer.
    ASSERT_TRUE(publisher.injectFault({{QStringLiteral("purpose"), 16}, {QStringLiteral("fault"), QStringLiteral("hold")}}));
    CompletionRecord record;
    // The import is started by hand because importBoard() waits for the completion, which would
    // block before the cancel below could be made.
    QJsonObject shown{{QStringLiteral("ID"), QStringLiteral("T_BOARD")}, {QStringLiteral("Type"), QStringLiteral("Dashboard")},
                      {QStringLiteral("LayoutsUpdateID"), QStringLiteral("layout-1")}};
    ZLCoreDataImport::saveReport(
        QJsonObject{{QStringLiteral("ReportID"), QStringLiteral("OPS_BOARD")},
                    {QStringLiteral("Tabs"), QJsonArray{QJsonObject{{QStringLiteral("TabName"), QStringLiteral("Board")},
                                                                    {QStringLiteral("Template"), shown}}}}},
        QStringLiteral("OPS_BOARD"), {}, record.callback());
    // The request has to be at the publisher before the cancel; cancelling earlier might find no
    // task to end.
    ASSERT_EQ(publisher.waitForHeld(1), 1);
    // What the report opening does when the user cancels the wait screen.
    ServerManager::defaultManager().cancelAllTasks();
    EXPECT_TRUE(record.wait());
    EXPECT_EQ(record.calls, 1);
    EXPECT_TRUE(record.flag);
    EXPECT_TRUE(storedLayouts().isEmpty());
    // Released after the checks, so that no late reply can mix with them and the publisher is not
    // left holding a request.
    publisher.releaseHeld();
}

} // namespace
