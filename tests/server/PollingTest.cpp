// Write-back status polling against the sample publisher's write-back tracker: every way a
// chain ends (completion, failure, a result the publisher does not handle, a status that never
// succeeds, silence until the last poll, a failed request mid-chain), each with its one
// completion, its notification and the write-back status of the data cell it names; and what
// the cancel operations do to a running chain.

#include "tests/server/ServerTestSupport.h"
#include "tests/support/StoreIdle.h"

#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIColumn.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDataItem.h"
#include "platform/notify/Notify.h"

namespace {

using namespace servertest;
namespace dispatch = platform::dispatch;
using platform::notify::LocalNotification;
using platform::notify::LocalNotificationCenter;

// What one polling chain reported. The test and the completion share it through a shared pointer,
// so a completion that comes late still writes to a live object.
struct PollOutcome
{
    // A count rather than a flag, so that a second completion shows. Zero means that the chain has
    // not reported, which is what the cancel tests expect to last.
    int calls = 0;
    DispatchStatus status = DispatchStatus::none;
    QString message;
    // Has a meaning once calls is above zero; until then it holds its starting value.
    bool onMainThread = true;
    // The cell's stored write-back status when the completion ran.
    int cellStatusAtCompletion = -1;
};

class PollingTest : public ServerTest
{
protected:
    void SetUp() override
    {
        // The tracker's outcomes per action of the report "OPS_TASKS", before the publisher starts.
        ASSERT_TRUE(publisher.editJson(QStringLiteral("reports/OPS_TASKS.json"), [](QJsonObject &report) {
            // toObject() gives a copy, so the edits below do not reach the report until the object
            // is inserted again at the end.
            QJsonObject writeBacks = report.value(QLatin1String("WriteBacks")).toObject();
            // With no pending polls the first reply already carries the outcome, which is why this
            // action is expected to take a single request.
            writeBacks.insert(QStringLiteral("A_SILENT"), QJsonObject{{"PendingPolls", 0},
                                                                      {"Outcome", "Unhandled"},
                                                                      {"Msg", "Archiving is done by the office."},
                                                                      {"ShowMessage", false}});
            // Never finished: every reply says "in progress".
            writeBacks.insert(QStringLiteral("A_REFUSED"), QJsonObject{{"PendingPolls", 100}, {"Outcome", "Completed"}});
            report.insert(QStringLiteral("WriteBacks"), writeBacks);
        }));
        // Comes after the edit because the base set-up starts the publisher, which has to find the
        // changed report.
        ServerTest::SetUp();
        setUseGateway(false);
        // At 0.02 s, the waits of a chain that uses up its 21 requests add up to about 0.4 s, so
        // the long cases stay quick.
        ServerManager::defaultManager().setPollingIntervalForTesting(0.02);
        LocalNotificationCenter::shared().clear();
        makeCell();
    }

    void TearDown() override
    {
        // Zero brings back the normal interval instead of polling without a pause. The client is
        // shared, so a short interval left here would carry over into other tests.
        ServerManager::defaultManager().setPollingIntervalForTesting(0);
        // A test that stopped at a failed assertion may have left a request held; it is let go
        // before the wait for the store.
        publisher.releaseHeld();
        tests::runMainUntilStoreIdle();
        LocalNotificationCenter::shared().clear();
        ServerTest::TearDown();
    }

    static ServerManager &client() { return ServerManager::defaultManager(); }

    // Data item "DI_T" (update "U1"), row 5, column "C1": the cell an in-grid write-back names,
    // set waiting as that caller does before polling starts.
    void makeCell()
    {
        // The cell is linked to both a row and a column of one data item. storedCellStatus() finds
        // it through the row link, so a cell without its row would read as -1.
        const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
        auto item = main->insert<ZLDataItem>();
        item->setDataItemID(QStringLiteral("DI_T"));
        item->setUpdateID(QStringLiteral("U1"));
        auto column = main->insert<ZLDIColumn>();
        column->setColumnID(QStringLiteral("C1"));
        column->setDataItem(item);
        auto row = main->insert<ZLDIRow>();
        row->setRowID(5);
        row->setDataItem(item);
        auto cell = main->insert<ZLDICell>();
        cell->setColumnID(QStringLiteral("C1"));
        cell->setValue(QStringLiteral("Open"));
        // Waiting differs from both final statuses, so success and failure each show as a change,
        // and an untouched cell can be told from an updated one.
        cell->setStatus(ZLDICell::StatusWaiting);
        cell->setColumn(column);
        cell->setRow(row);
        // storedCellStatus() reads through another context, which sees the cell once it has been
        // saved.
        save();
    }

    // The four values together name the cell made by makeCell(). The row identifier must be a
    // number: the same row given as the text "5" does not reach the cell.
    static QVariantMap cellData()
    {
        return {{QStringLiteral("DataItemID"), QStringLiteral("DI_T")},
                {QStringLiteral("RowID"), 5},
                {QStringLiteral("ColumnID"), QStringLiteral("C1")},
                {QStringLiteral("UpdateID"), QStringLiteral("U1")}};
    }

    // The cell's write-back status as the store file holds it.
    static int storedCellStatus()
    {
        // Stays -1 unless exactly one cell matches, so a missing or duplicated cell fails a
        // comparison with a real status.
        int status = -1;
        const ZLCoreData::ContextRef background = ZLCoreData::backgroundContext();
        // Runs on the context's own queue and blocks until done, so the local status can be
        // captured by reference and is set before the return.
        background->performAndWait([&] {
            // Drops objects the context may still hold from an earlier read. Without it the fetch
            // could hand back a cell with its old status instead of the saved one.
            background->reset();
            const auto cells = background->fetch<ZLDICell>(platform::store::Key("row.rowID") == 5);
            if (cells.size() == 1)
                status = cells.front()->status();
            background->reset();
        });
        return status;
    }

    // The write-back the publisher accepted for the action: the identifier to poll.
    qint64 acceptedWriteBack(const QString &actionID)
    {
        const QJsonObject body{
            {QStringLiteral("ApplicationID"), QStringLiteral("OPS")},
            {QStringLiteral("ReportID"), QStringLiteral("OPS_TASKS")},
            {QStringLiteral("WB_Data"), QJsonObject{{QStringLiteral("Action"), QJsonObject{{QStringLiteral("ActionID"), actionID}}}}},
        };
        std::optional<QJsonObject> answer;
        bool done = false;
        // The reply arrives later, so the call notes it in locals and the main queue is run below
        // until done is set, for at most 10 seconds.
        client().requestForPurpose(ServerPurpose::WriteBack, body,
                                   [&](const std::optional<QJsonObject> &reply, const std::optional<platform::net::Response> &,
                                       const platform::Error &) {
                                       answer = reply;
                                       done = true;
                                   });
        EXPECT_TRUE(dispatch::runMainUntil([&] { return done; }, 10000));
        // The ASSERT macros cannot be used in a function that returns a value, so a bad reply is
        // recorded as a failure and 0 is returned. Callers can check for that before they poll.
        EXPECT_TRUE(answer && answer->value(QLatin1String("Result")).isDouble()) << actionID.toStdString();
        // Removes the write-back request itself from the record. The tests later expect the status
        // polls alone there, with the polled identifier in each entry.
        publisher.clearRecordedRequests();
        return answer ? qint64(answer->value(QLatin1String("Result")).toDouble()) : 0;
    }

    // Starts a chain and returns at once with an outcome that is filled in later. Leaving out the
    // second argument names the fixture's cell, while std::nullopt polls without a cell to update.
    std::shared_ptr<PollOutcome> poll(qint64 writeBackID, const std::optional<QVariantMap> &cell = cellData())
    {
        auto outcome = std::make_shared<PollOutcome>();
        client().startPollingForWBID(writeBackID, QStringLiteral("Complete task"), 0, cell,
                                     [outcome](DispatchStatus status, const QString &message) {
                                         ++outcome->calls;
                                         outcome->status = status;
                                         outcome->message = message;
                                         outcome->onMainThread = dispatch::Queue::main()->isCurrent();
                                         // Read from the store inside the completion, because a
                                         // read after the wait could not tell whether the cell was
                                         // saved before or after the caller was told.
                                         outcome->cellStatusAtCompletion = storedCellStatus();
                                     });
        return outcome;
    }

    // Waits for the completion, then a few intervals more so that a second one or a further
    // request would show.
    static void settle(const std::shared_ptr<PollOutcome> &outcome, int timeoutMs = 20000)
    {
        EXPECT_TRUE(dispatch::runMainUntil([&] { return outcome->calls > 0; }, timeoutMs));
        // 200 ms is about ten of the fixture's 0.02 s intervals.
        dispatch::runMainFor(200);
    }

    static QStringList notifications()
    {
        // Scheduled ones fire on a later turn; both lists name the same notifications.
        QStringList shown;
        // Title and body are joined into one text, so a single list comparison checks the wording,
        // the number and the order of the notifications.
        for (const LocalNotification &n : LocalNotificationCenter::shared().scheduledLocalNotifications())
            shown << n.alertTitle + QStringLiteral(": ") + n.alertBody;
        return shown;
    }
};

TEST_F(PollingTest, EveryEnding_ReportsOnceWithItsStatusNotificationAndCell)
{
    struct Case
    {
        const char *action;
        int requests;
        DispatchStatus status;
        QString message;
        QStringList notifications;
        int cellStatus;
    };
    // 21 requests is where a chain gives up. A_REFUSED has 100 pending polls, so the limit ends it
    // long before the publisher would report completion, and it counts as failed.
    const Case cases[] = {
        {"A_COMPLETE", 2, DispatchStatus::completed, QStringLiteral("The task was marked complete."),
         {QStringLiteral("Action completed: The task was marked complete.")}, ZLDICell::StatusSucceeded},
        {"A_ESCALATE", 3, DispatchStatus::failed, QStringLiteral("No technician is free at this site today."),
         {QStringLiteral("Action execution: No technician is free at this site today.")}, ZLDICell::StatusFailed},
        // Not handled by the publisher: still an answer, so nothing waits for ever.
        {"A_SILENT", 1, DispatchStatus::failed, QStringLiteral("Archiving is done by the office."), {}, ZLDICell::StatusFailed},
        // "Status" never successful: every request is used, then the failure.
        {"A_STUCK", 21, DispatchStatus::failed, QStringLiteral("The parts service does not answer."), {}, ZLDICell::StatusFailed},
        // "In progress" until the last poll.
        {"A_REFUSED", 21, DispatchStatus::failed, QStringLiteral(""), {}, ZLDICell::StatusFailed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.action);
        // Notifications outlast a case, so the previous ones would otherwise be counted with this
        // one's.
        LocalNotificationCenter::shared().clear();
        const qint64 id = acceptedWriteBack(QLatin1String(c.action));
        ASSERT_GT(id, 0);
        const auto outcome = poll(id);
        // The completion must not run inside startPollingForWBID, so a caller can finish its own
        // set-up after the call before anything is reported.
        EXPECT_EQ(outcome->calls, 0) << "nothing happens inside the call";
        settle(outcome);
        EXPECT_EQ(outcome->calls, 1);
        EXPECT_TRUE(outcome->onMainThread);
        EXPECT_EQ(outcome->status, c.status);
        EXPECT_EQ(outcome->message, c.message);
        EXPECT_EQ(outcome->cellStatusAtCompletion, c.cellStatus) << "the cell is saved before the caller hears";
        EXPECT_EQ(storedCellStatus(), c.cellStatus);
        EXPECT_EQ(statusRequests(), c.requests);
        EXPECT_EQ(notifications(), c.notifications);
        // A missing WB_ID reads as 0, which cannot equal id because id was checked to be above
        // zero.
        for (const QJsonValue &entry : journal())
            EXPECT_EQ(entry.toObject().value(QLatin1String("json")).toObject().value(QLatin1String("WB_ID")).toInteger(), id);
        // Back to waiting for the next case.
        const auto cell = ZLCoreData::diCellFordataItemID("DI_T", "C1", "5", "U1");
        ASSERT_TRUE(cell);
        cell->setStatus(ZLDICell::StatusWaiting);
        // The change has to be saved, since the next case reads the status from the store and
        // would otherwise start from this case's final value.
        save();
    }
}

TEST_F(PollingTest, ReplyShapes_DecideByStatusResultMessageAndShowMessage)
{
    struct Case
    {
        const char *reply; // every status request answers this
        int requests;
        DispatchStatus status;
        QString message;
        QStringList notifications;
    };
    // A Status of 0 or one sent as text is polled again up to the limit, and so is a successful
    // Status whose Result is missing, negative or not a usable whole number. Result 3 with Status
    // 1 completes at once, while the replies with Result 5 and 7 fail at once. A notification
    // needs ShowMessage to be the boolean true, so the text "yes" shows none.
    const Case cases[] = {
        {R"({"Status":0})", 21, DispatchStatus::failed, QStringLiteral("Action timeout expired"), {}},
        {R"({"Status":0,"Msg":"Busy","ShowMessage":true})", 21, DispatchStatus::failed, QStringLiteral("Busy"),
         {QStringLiteral("Action execution: Busy")}},
        // A status sent as text is no status.
        {R"({"Status":"1","Result":3})", 21, DispatchStatus::failed, QStringLiteral("Action timeout expired"), {}},
        {R"({"Status":1,"Result":-2,"ShowMessage":true})", 21, DispatchStatus::failed, QStringLiteral(""),
         {QStringLiteral("Action execution: ")}},
        {R"({"Status":1})", 21, DispatchStatus::failed, QStringLiteral(""), {}},
        // Results that are no whole number count as not finished.
        {R"({"Status":1,"Result":3.5})", 21, DispatchStatus::failed, QStringLiteral(""), {}},
        {R"({"Status":1,"Result":1e300})", 21, DispatchStatus::failed, QStringLiteral(""), {}},
        {R"({"Status":1,"Result":3})", 1, DispatchStatus::completed, QStringLiteral(""), {}},
        {R"({"Status":1,"Result":3,"Msg":7,"ShowMessage":"yes"})", 1, DispatchStatus::completed, QStringLiteral(""), {}},
        {R"({"Status":2,"Result":5,"Msg":"Rejected","ShowMessage":true})", 1, DispatchStatus::failed,
         QStringLiteral("Rejected"), {QStringLiteral("Action execution: Rejected")}},
        {R"({"Status":51018,"Result":7,"Msg":"Ignored","ShowMessage":true})", 1, DispatchStatus::failed,
         QStringLiteral("Ignored"), {QStringLiteral("Action execution: Ignored")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reply);
        LocalNotificationCenter::shared().clear();
        publisher.clearRecordedRequests();
        // Purpose 5 is the status request. The "error" fault with HTTP status 200 answers with the
        // case's own body, and it has to stay in force for the cases that send 21 requests, so it
        // is lifted by clearFaults() at the end of the case.
        ASSERT_TRUE(publisher.injectFault(
            {{"purpose", 5}, {"fault", "error"}, {"httpStatus", 200}, {"body", QLatin1String(c.reply)}, {"count", 0}}));
        // No write-back with identifier 900 was accepted beforehand; the injected reply takes the
        // place of the tracker's answer. Without cell data the fixture's cell plays no part.
        const auto outcome = poll(900, std::nullopt);
        settle(outcome);
        EXPECT_EQ(outcome->calls, 1);
        EXPECT_EQ(outcome->status, c.status);
        EXPECT_EQ(outcome->message, c.message);
        EXPECT_EQ(statusRequests(), c.requests);
        EXPECT_EQ(notifications(), c.notifications);
        ASSERT_TRUE(publisher.clearFaults());
    }
}

TEST_F(PollingTest, FailedRequestMidChain_EndsFailedWithItsDescriptionWhateverTheServerAsked)
{
    const qint64 id = acceptedWriteBack(QStringLiteral("A_REFUSED"));
    // Holding the first request gives the test time to set up the next fault. Otherwise, at 0.02
    // s, the second request could leave before the fault is in place.
    ASSERT_TRUE(publisher.injectFault({{"purpose", 5}, {"fault", "hold"}}));
    const auto outcome = poll(id);
    ASSERT_EQ(publisher.waitForHeld(1), 1);
    // The first reply says "in progress"; the second request breaks off part way.
    ASSERT_TRUE(publisher.injectFault({{"purpose", 5}, {"fault", "close"}}));
    publisher.releaseHeld();
    settle(outcome);
    EXPECT_EQ(outcome->calls, 1);
    EXPECT_EQ(outcome->status, DispatchStatus::failed);
    // The text comes from the network failure, so its wording is not fixed here. It must not be
    // empty, and the notification must repeat it.
    EXPECT_FALSE(outcome->message.isEmpty());
    EXPECT_EQ(notifications(), QStringList{QStringLiteral("Action execution: ") + outcome->message});
    EXPECT_EQ(storedCellStatus(), ZLDICell::StatusFailed);
    // 300 ms covers about fifteen intervals, enough for a chain that was still alive to send more
    // requests.
    dispatch::runMainFor(300);
    EXPECT_LE(statusRequests(), 2) << "no request after the failure";
}

TEST_F(PollingTest, ReplyThatIsNotJson_EndsFailedWithTheGeneralError)
{
    const qint64 id = acceptedWriteBack(QStringLiteral("A_COMPLETE"));
    ASSERT_TRUE(publisher.injectFault({{"purpose", 5}, {"fault", "malformed"}}));
    // The reply cannot be parsed, which ends the chain as failed instead of leading to another
    // poll, as a readable reply with an unsuccessful Status would.
    const auto outcome = poll(id, std::nullopt);
    settle(outcome);
    EXPECT_EQ(outcome->calls, 1);
    EXPECT_EQ(outcome->status, DispatchStatus::failed);
    EXPECT_EQ(outcome->message, QStringLiteral("Error receiving data"));
    EXPECT_EQ(notifications(), QStringList{QStringLiteral("Action execution: Error receiving data")});
    EXPECT_EQ(storedCellStatus(), ZLDICell::StatusWaiting) << "no cell data, no cell change";
}

TEST_F(PollingTest, UnusableCellData_StillReportsTheOutcomeAndLeavesOtherCellsAlone)
{
    struct Case
    {
        const char *name;
        QVariantMap data;
    };
    // Each map spoils one thing: a missing key, a wrong type, or a complete name that matches no
    // cell. All three must leave the stored cell waiting while the action still reports
    // completion.
    QVariantMap withoutUpdate = cellData();
    withoutUpdate.remove(QStringLiteral("UpdateID"));
    QVariantMap rowAsText = cellData();
    rowAsText.insert(QStringLiteral("RowID"), QStringLiteral("5"));
    QVariantMap otherUpdate = cellData();
    otherUpdate.insert(QStringLiteral("UpdateID"), QStringLiteral("U2"));
    const Case cases[] = {{"no update identifier", withoutUpdate},
                          {"row as text", rowAsText},
                          {"no such cell", otherUpdate}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 id = acceptedWriteBack(QStringLiteral("A_COMPLETE"));
        const auto outcome = poll(id, c.data);
        settle(outcome);
        EXPECT_EQ(outcome->calls, 1);
        EXPECT_EQ(outcome->status, DispatchStatus::completed);
        EXPECT_EQ(storedCellStatus(), ZLDICell::StatusWaiting);
    }
}

TEST_F(PollingTest, FirstRequest_LeavesOneIntervalAfterTheCall)
{
    // Zero selects the normal interval. The test expects it to be longer than 1 second, with the
    // outcome arriving within the 10 seconds that follow.
    client().setPollingIntervalForTesting(0);
    const qint64 id = acceptedWriteBack(QStringLiteral("A_SILENT"));
    const auto outcome = poll(id, std::nullopt);
    dispatch::runMainFor(1000);
    EXPECT_EQ(statusRequests(), 0) << "the first request waits the whole interval";
    settle(outcome, 10000);
    EXPECT_EQ(outcome->calls, 1);
    EXPECT_EQ(statusRequests(), 1);
}

TEST_F(PollingTest, CancelAllTasks_LeavesTheChainRunningToItsOutcome)
{
    const qint64 id = acceptedWriteBack(QStringLiteral("A_COMPLETE"));
    // The hold makes sure that a status request is in flight when cancelAllTasks() is called.
    // A_COMPLETE needs two requests, so the chain has to survive the cancel and also send its next
    // poll.
    ASSERT_TRUE(publisher.injectFault({{"purpose", 5}, {"fault", "hold"}}));
    const auto outcome = poll(id);
    ASSERT_EQ(publisher.waitForHeld(1), 1);
    client().cancelAllTasks();
    publisher.releaseHeld();
    settle(outcome);
    EXPECT_EQ(outcome->calls, 1);
    EXPECT_EQ(outcome->status, DispatchStatus::completed);
    EXPECT_EQ(storedCellStatus(), ZLDICell::StatusSucceeded);
}

TEST_F(PollingTest, CancelPolling_EndsAChainInFlightAndOneThatWaits_SilentlyAndALaterChainRuns)
{
    // In flight: the request is cancelled and the chain ends without a report or a cell change.
    const qint64 held = acceptedWriteBack(QStringLiteral("A_COMPLETE"));
    ASSERT_TRUE(publisher.injectFault({{"purpose", 5}, {"fault", "hold"}}));
    const auto inFlight = poll(held);
    ASSERT_EQ(publisher.waitForHeld(1), 1);
    // The cancel comes before the held reply is released; the other way round, the reply could
    // arrive first and the chain would go on.
    client().cancelPolling();
    publisher.releaseHeld();
    dispatch::runMainFor(500);
    EXPECT_EQ(inFlight->calls, 0);
    EXPECT_EQ(storedCellStatus(), ZLDICell::StatusWaiting);

    // Waiting for its next poll (as at a sign-out): that poll never goes out, nothing reports.
    client().setPollingIntervalForTesting(0.3);
    const qint64 waiting = acceptedWriteBack(QStringLiteral("A_COMPLETE"));
    const auto stopped = poll(waiting);
    client().cancelPolling();
    // 900 ms is three intervals of 0.3 s, time enough for a chain that was still alive to poll and
    // report.
    dispatch::runMainFor(900);
    // Its one poll would have completed it: no report means no poll went out.
    EXPECT_EQ(stopped->calls, 0);

    // A chain started after the cancel polls as ever.
    client().setPollingIntervalForTesting(0.02);
    // Uses the identifier of the stopped chain again: cancelPolling() ends the chains running at
    // that moment but does not block later ones, nor does it finish the write-back.
    const auto later = poll(waiting);
    settle(later);
    EXPECT_EQ(later->calls, 1);
    EXPECT_EQ(later->status, DispatchStatus::completed);
}

TEST_F(PollingTest, ChainsForSeveralWriteBacks_RunSideBySide)
{
    const qint64 first = acceptedWriteBack(QStringLiteral("A_ESCALATE"));
    const qint64 second = acceptedWriteBack(QStringLiteral("A_COMPLETE"));
    // Both chains run without cell data, since they would otherwise write opposite results to the
    // same cell.
    const auto a = poll(first, std::nullopt);
    const auto b = poll(second, std::nullopt);
    // The chains need three and two polls, so the second may finish during this wait. Outcomes are
    // kept apart and counted, so the order of the two waits does not matter.
    settle(a);
    settle(b);
    EXPECT_EQ(a->calls, 1);
    EXPECT_EQ(a->status, DispatchStatus::failed);
    EXPECT_EQ(b->calls, 1);
    EXPECT_EQ(b->status, DispatchStatus::completed);
}

} // namespace
