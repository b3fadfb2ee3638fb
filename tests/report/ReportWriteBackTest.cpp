// The report screen's direct write-back after the publisher accepted it: the result polled with
// the wait screen up for a "sync" action and without it otherwise, the dispatch record a failed
// polling leaves, the refresh of an auto-refreshing report, and the record an offline write-back
// leaves.

#include "tests/report/ReportTestSupport.h"
#include "tests/server/ServerTestSupport.h"
#include "tests/support/StoreFile.h"

#include "Model/CoreData/ZLActionDispatch.h"
#include "actions/ZLActionsDispatchCenter.h"
#include "platform/foundation/Log.h"
#include "ui/ZLActivityIndicatorViewController.h"



namespace {

using namespace reporttest;
namespace dispatch = platform::dispatch;

// The tests hold or break the publisher's status request at a chosen moment, so that what the
// screen shows and what the store keeps can be read between the acceptance of a write-back and its
// result. Helpers clear the publisher's journal before a launch, because the request counts and
// the write-back identifier are both read from it.
class ReportWriteBackTest : public ReportScreenFixture<servertest::ServerTest>
{
protected:
    void SetUp() override
    {
        // More of the tracker's endings, before the publisher starts.
        ASSERT_TRUE(publisher.editJson(QStringLiteral("reports/OPS_TASKS.json"), [](QJsonObject &report) {
            QJsonObject writeBacks = report.value(QLatin1String("WriteBacks")).toObject();
            // With no pending polls the first status request already gets the ending, so the case
            // table below expects one request for this action.
            writeBacks.insert(QStringLiteral("A_SILENT"), QJsonObject{{"PendingPolls", 0}, {"Outcome", "Unhandled"}});
            // The 100 pending polls are more than the 21 requests a chain makes in the case table,
            // so the "Completed" outcome is not reached and the chain ends while the action is
            // still in progress.
            writeBacks.insert(QStringLiteral("A_REFUSED"), QJsonObject{{"PendingPolls", 100}, {"Outcome", "Completed"}});
            report.insert(QStringLiteral("WriteBacks"), writeBacks);
        }));
        ReportScreenFixture<servertest::ServerTest>::SetUp();
        setUseGateway(false);
        // A short interval lets even the longest chain, 21 requests, end well inside the 20000
        // limit of the waits. It is set on the manager and not on the fixture, which is why
        // TearDown sets it again.
        ServerManager::defaultManager().setPollingIntervalForTesting(0.02);
    }

    void TearDown() override
    {
        // A failed assertion leaves a test early, perhaps with a request still held, so held
        // requests are let go before the tasks are cancelled and the base fixture is torn down.
        publisher.releaseHeld();
        ServerManager::defaultManager().setPollingIntervalForTesting(0);
        ServerManager::defaultManager().cancelAllTasks();
        ReportScreenFixture<servertest::ServerTest>::TearDown();
    }

    // The report "OPS_TASKS" with one action of the publisher's, shown.
    Ref<ZLAction> openWithAction(const QString &actionID, const QString &waitMode, bool autoRefresh)
    {
        storeReport(QStringLiteral("OPS_TASKS"), QStringLiteral("Tasks"),
                    {{QStringLiteral("Tasks"), QStringLiteral("ActionCollection"), 1}, {QStringLiteral("List"), QStringLiteral("Grid")}});
        // storeReport made one action with the "Tasks" tab. It is changed in place, so each test
        // picks the ending through the identifier and the behaviour of the screen through the wait
        // mode.
        const auto actions = SharedStoreTest::main()->fetch<ZLAction>();
        EXPECT_EQ(actions.size(), 1);
        const Ref<ZLAction> action = actions.front();
        action->setActionID(actionID);
        action->setName(QStringLiteral("Task action"));
        action->setWaitMode(waitMode);
        action->setIsAutoRefresh(autoRefresh);
        // As the publisher types it, so that the refresh after the write-back is sent.
        ZLCoreData::reportWithID(QStringLiteral("OPS_TASKS"))->setType(QStringLiteral("SharedSlicers"));
        // The changes are saved before the screen opens, and the action is looked up again by its
        // new identifier afterwards.
        SharedStoreTest::save();
        open(QStringLiteral("OPS_TASKS"));
        screen->useDefaultCallSites = true;
        // Opening the screen may have let go of the objects read before.
        return ZLCoreData::actionWithID(actionID);
    }

    // The flush comes first so that a presentation or dismissal still under way is settled before
    // the presenter is read. Several waits use this as their condition, so it runs many times
    // within one wait.
    bool waitScreenUp() { harness.flush(); return screen->indicationViewController()->presentingViewController() != nullptr; }

    static QList<Ref<ZLActionDispatch>> records()
    {
        // The statuses are listed in full so that an unexpected one still shows up: an empty
        // result stands for no record in any of these six, not just for no failed one.
        return ZLActionsDispatchCenter::defaultCenter().dispatchActionsWithStatuses(
            {DispatchStatus::none, DispatchStatus::submitted, DispatchStatus::inProgress, DispatchStatus::failed,
             DispatchStatus::completed, DispatchStatus::waiting});
    }

    // The write-back identifier the publisher gave, from the recorded status requests.
    qint64 polledID()
    {
        // The first entry with a "WB_ID" wins, so the journal has to be cleared before the launch,
        // or the identifier of an earlier write-back would be returned.
        for (const QJsonValue &entry : journal()) {
            const QJsonObject json = entry.toObject().value(QLatin1String("json")).toObject();
            if (json.contains(QLatin1String("WB_ID")))
                return json.value(QLatin1String("WB_ID")).toInteger();
        }
        // Zero means that no status request was recorded. The comparison with the kept record then
        // fails unless the record itself holds "0".
        return 0;
    }

    // A "sync" action of the publisher's, written back with its first status request held.
    void runSyncAction(const QString &actionID, bool failed)
    {
        // The wait mode is "SYNC" and auto-refresh is on, the pair for which the screen stays
        // covered until the polling ends and then navigates once.
        const Ref<ZLAction> action = openWithAction(actionID, QStringLiteral("SYNC"), true);
        publisher.clearRecordedRequests();
        // The fault has to be in place before the launch. Set later, the first status request
        // could be answered before the test has looked at the wait screen.
        ASSERT_TRUE(publisher.injectFault({{"purpose", 5}, {"fault", "hold"}}));
        screen->launchActionViewControllerWithAction(action, {});
        // A held status request shows that the write-back was accepted and the polling has begun,
        // so the checks below do not race with the acceptance.
        ASSERT_EQ(publisher.waitForHeld(1), 1);
        EXPECT_TRUE(waitScreenUp()) << "accepted, but its result is not in yet";
        EXPECT_FALSE(screen->indicationViewController()->isCancelable());
        EXPECT_TRUE(screen->navigations.empty());
        publisher.releaseHeld();
        // The wait screen may close only after the release: it was seen up while the request was
        // held, and nothing else changes in between.
        ASSERT_TRUE(dispatch::runMainUntil([&] { return !waitScreenUp(); }, 20000));
        // The result of this wait is not checked here. If no navigation comes, the size check
        // below fails with its own message.
        dispatch::runMainUntil([&] { return !screen->navigations.empty(); }, 20000);
        // The extra time gives a second refresh or a late alert the chance to appear. Without it,
        // the check for exactly one navigation could pass too early.
        dispatch::runMainFor(200);
        harness.flush();
        EXPECT_EQ(harness.currentAlert(), nullptr) << harness.alertMessage().toStdString();
        ASSERT_EQ(screen->navigations.size(), 1u) << "the report is refreshed after the polling, whatever it gave";
        EXPECT_TRUE(screen->navigations.front().value(QStringLiteral("refresh")).toBool());

        const auto kept = records();
        // Only a failed action has a record to look into, so the completed case ends here.
        if (!failed) {
            EXPECT_TRUE(kept.isEmpty()) << "a completed action leaves no record";
            return;
        }
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(kept.front()->status(), int(DispatchStatus::failed));
        EXPECT_EQ(kept.front()->actionID(), actionID);
        // The record keeps its identifiers as text while the journal holds a number, hence the
        // conversion. Exactly one identifier is expected, the one that was polled.
        EXPECT_EQ(kept.front()->writeBackIDs(), QStringList{QString::number(polledID())});
        // The record carries the body that was sent, nested as WB_Data, Action, ActionName.
        // Finding the name set in openWithAction there shows that the action's own data was kept.
        const QVariantMap body = kept.front()->actionDodyDict();
        EXPECT_EQ(body.value(QStringLiteral("WB_Data")).toMap().value(QStringLiteral("Action")).toMap()
                      .value(QStringLiteral("ActionName")).toString(), QStringLiteral("Task action"));
        EXPECT_EQ(kept.front()->userInfo().value(QStringLiteral("TabName")).toString(), QStringLiteral("Tasks"));
        EXPECT_EQ(kept.front()->userInfo().value(QStringLiteral("ReportName")).toString(), QStringLiteral("Tasks"));
    }

    // An action whose report the user leaves while the chain waits for its first status: the
    // chain goes on without the screen, keeps the failure's record and tells no one.
    void closeReportMidChain(const QString &waitMode)
    {
        // "A_ESCALATE" is used because it ends in failure. A completed action leaves no record, so
        // nothing would show that the chain went on after the screen was gone.
        const Ref<ZLAction> action = openWithAction(QStringLiteral("A_ESCALATE"), waitMode, true);
        publisher.clearRecordedRequests();
        ASSERT_TRUE(publisher.injectFault({{"purpose", 5}, {"fault", "hold"}}));
        screen->launchActionViewControllerWithAction(action, {});
        ASSERT_EQ(publisher.waitForHeld(1), 1);

        // The weak pointer watches the screen without keeping it alive. The new root takes the
        // screen out of the harness, and the two resets below drop the fixture's own references.
        std::weak_ptr<RecordingReportScreen> weak = screen;
        harness.setRootViewController(std::make_shared<kit::ViewController>());
        harness.flush();
        navigation.reset();
        screen.reset();
        // The status request is still held here, so the screen has to go while the chain is in the
        // middle of its work and not merely after it has ended.
        EXPECT_TRUE(dispatch::runMainUntil([&] { return weak.expired(); }, 20000)) << "the chain does not keep the report alive";

        publisher.releaseHeld();
        ASSERT_TRUE(dispatch::runMainUntil([&] { return !records().isEmpty(); }, 20000)) << "the chain went on";
        dispatch::runMainFor(200);
        harness.flush();
        // The held request counts too: one before the screen went and two after it, the same three
        // the case table gives for this action.
        EXPECT_EQ(statusRequests(), 3);
        const auto kept = records();
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(kept.front()->status(), int(DispatchStatus::failed));
        EXPECT_EQ(kept.front()->writeBackIDs(), QStringList{QString::number(polledID())});
        EXPECT_EQ(harness.currentAlert(), nullptr) << harness.alertMessage().toStdString();
    }
};

// The wait screen is still up when the report goes, so the chain loses both the report and the
// screen it would have closed.
TEST_F(ReportWriteBackTest, SyncAction_ReportClosedMidChain_ThePollingGoesOnWithoutTheScreen)
{
    closeReportMidChain(QStringLiteral("SYNC"));
}

// The same steps with a wait mode that does not cover the report while polling, so both kinds of
// chain are shown to outlive the screen.
TEST_F(ReportWriteBackTest, BackgroundAction_ReportClosedMidChain_ThePollingGoesOnWithoutTheScreen)
{
    closeReportMidChain(QStringLiteral("Background"));
}

TEST_F(ReportWriteBackTest, SyncAction_ThatCompletes_KeepsTheWaitScreenUntilThePollingEndsThenRefreshes)
{
    runSyncAction(QStringLiteral("A_COMPLETE"), false);
}

// The refresh does not depend on the outcome: the helper expects one navigation here as well, and
// the failed record besides.
TEST_F(ReportWriteBackTest, SyncAction_ThatFails_IsKeptAsFailedAndStillRefreshes)
{
    runSyncAction(QStringLiteral("A_ESCALATE"), true);
}


TEST_F(ReportWriteBackTest, BackgroundAction_ClosesTheWaitScreenOnAcceptanceAndKeepsAFailureLater)
{
    const Ref<ZLAction> action = openWithAction(QStringLiteral("A_ESCALATE"), QStringLiteral("Background"), true);
    publisher.clearRecordedRequests();
    ASSERT_TRUE(publisher.injectFault({{"purpose", 5}, {"fault", "hold"}}));
    screen->launchActionViewControllerWithAction(action, {});
    ASSERT_EQ(publisher.waitForHeld(1), 1);
    // The status request is still held, so the wait screen can only have closed because the
    // write-back was accepted, not because a result came in.
    EXPECT_TRUE(dispatch::runMainUntil([&] { return !waitScreenUp(); }, 20000)) << "closed while the polling runs";
    // No result is known yet, so a record at this point would have been written too early.
    EXPECT_TRUE(records().isEmpty());
    publisher.releaseHeld();
    ASSERT_TRUE(dispatch::runMainUntil([&] { return !records().isEmpty(); }, 20000));
    dispatch::runMainFor(200);
    harness.flush();
    const auto kept = records();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.front()->status(), int(DispatchStatus::failed));
    EXPECT_EQ(kept.front()->writeBackIDs(), QStringList{QString::number(polledID())});
    EXPECT_EQ(statusRequests(), 3);
    EXPECT_EQ(harness.currentAlert(), nullptr) << harness.alertMessage().toStdString();
    // The action was opened with auto-refresh on, so it is the wait mode that keeps the report
    // from being refreshed here.
    EXPECT_TRUE(screen->navigations.empty()) << "a background write-back never refreshes";
}

TEST_F(ReportWriteBackTest, BackgroundAction_EveryPollingEndingLeavesOneRecordUnlessCompleted)
{
    // One row is one ending of the chain: the requests it takes and whether a record stays. The
    // request count is not compared for the row whose request fails in the middle.
    struct Case
    {
        const char *name;
        const char *action;
        bool failRequestMidChain;
        int requests;
        bool kept;
    };
    const Case cases[] = {
        {"completed", "A_COMPLETE", false, 2, false},
        {"failed", "A_ESCALATE", false, 3, true},
        {"not handled", "A_SILENT", false, 1, true},
        {"status never successful", "A_STUCK", false, 21, true},
        {"in progress until the last poll", "A_REFUSED", false, 21, true},
        {"request failed mid-chain", "A_REFUSED", true, 2, true},
    };
    // One action serves every row. Only its identifier changes between launches, and the report
    // stays open throughout.
    Ref<ZLAction> action = openWithAction(QStringLiteral("A_COMPLETE"), QStringLiteral("Background"), false);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The action is read again under the identifier it still has from the row before, so this
        // must come before the new identifier is set.
        action = ZLCoreData::actionWithID(action->actionID());
        ASSERT_TRUE(action);
        action->setActionID(QLatin1String(c.action));
        SharedStoreTest::save();
        publisher.clearRecordedRequests();
        if (c.failRequestMidChain) {
            ASSERT_TRUE(publisher.injectFault({{"purpose", 5}, {"fault", "hold"}}));
        }
        screen->launchActionViewControllerWithAction(action, {});
        if (c.failRequestMidChain) {
            ASSERT_EQ(publisher.waitForHeld(1), 1);
            // The second fault is set while the first request is still held, so it meets the next
            // one: the first status is answered, and the second request has its connection closed.
            ASSERT_TRUE(publisher.injectFault({{"purpose", 5}, {"fault", "close"}}));
            publisher.releaseHeld();
        }
        // A kept record marks the end of a failing chain. A completed one leaves nothing to wait
        // for, so there the number of requests is the sign.
        if (c.kept) {
            ASSERT_TRUE(dispatch::runMainUntil([&] { return !records().isEmpty(); }, 20000));
        } else {
            ASSERT_TRUE(dispatch::runMainUntil([&] { return statusRequests() >= c.requests; }, 20000));
        }
        // A chain that polls once too often would send the extra request in this time and break
        // the exact count below.
        dispatch::runMainFor(300);
        harness.flush();
        EXPECT_FALSE(waitScreenUp());
        EXPECT_EQ(harness.currentAlert(), nullptr) << harness.alertMessage().toStdString();
        if (!c.failRequestMidChain) {
            EXPECT_EQ(statusRequests(), c.requests);
        }
        const auto kept = records();
        ASSERT_EQ(kept.size(), c.kept ? 1 : 0);
        if (c.kept) {
            EXPECT_EQ(kept.front()->status(), int(DispatchStatus::failed));
            EXPECT_EQ(kept.front()->actionID(), QLatin1String(c.action));
            EXPECT_EQ(kept.front()->writeBackIDs(), QStringList{QString::number(polledID())});
            // The record is removed before the next row. Left in place, it would satisfy that
            // row's wait at once and make two records where one is expected.
            ASSERT_FALSE(ZLActionsDispatchCenter::defaultCenter().deleteActionDispatch(kept.front()->dispatchID()));
        }
    }
}

TEST_F(ReportWriteBackTest, BackgroundAction_ThatCompletesLeavesNoRecord)
{
    // The wait mode is a null string here, and the action is expected to act like a background
    // one: no wait screen stays up and nothing is kept.
    const Ref<ZLAction> action = openWithAction(QStringLiteral("A_COMPLETE"), QString(), false);
    publisher.clearRecordedRequests();
    screen->launchActionViewControllerWithAction(action, {});
    ASSERT_TRUE(dispatch::runMainUntil([&] { return statusRequests() == 2; }, 20000));
    dispatch::runMainFor(300);
    harness.flush();
    EXPECT_FALSE(waitScreenUp());
    EXPECT_TRUE(records().isEmpty());
    EXPECT_EQ(harness.currentAlert(), nullptr) << harness.alertMessage().toStdString();
}

TEST_F(ReportWriteBackTest, Accepted_AResultThatIsNoNumberIsNotPolled)
{
    // "5120" looks like a number but is a JSON string. Together with a missing and a null result
    // it has to count as no identifier, whatever the wait mode and its letter case.
    const struct
    {
        const char *waitMode;
        const char *reply;
    } cases[] = {
        {"Background", R"({"Status":1,"Result":"5120"})"},
        {"Background", R"({"Status":1})"},
        {"sync", R"({"Status":1,"Result":"5120"})"},
        {"SYNC", R"({"Status":1,"Result":null})"},
    };
    Ref<ZLAction> action = openWithAction(QStringLiteral("A_ESCALATE"), QStringLiteral("Background"), false);
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.waitMode) + " " + c.reply);
        action = ZLCoreData::actionWithID(QStringLiteral("A_ESCALATE"));
        ASSERT_TRUE(action);
        action->setWaitMode(QLatin1String(c.waitMode));
        SharedStoreTest::save();
        publisher.clearRecordedRequests();
        // The fault only replaces the reply: with HTTP status 200 the body reaches the screen as
        // an ordinary accepted answer.
        ASSERT_TRUE(publisher.injectFault({{"purpose", 4}, {"fault", "error"}, {"httpStatus", 200}, {"body", c.reply}}));
        screen->launchActionViewControllerWithAction(action, {});
        // Both halves are needed. Before the request is out the wait screen may not be up yet, so
        // its absence alone could end the wait too soon.
        ASSERT_TRUE(dispatch::runMainUntil([&] { return journal().size() > 0 && !waitScreenUp(); }, 20000))
            << "the wait screen closes once the publisher has answered";
        dispatch::runMainFor(300);
        harness.flush();
        EXPECT_EQ(statusRequests(), 0) << "nothing is polled";
        EXPECT_TRUE(records().isEmpty());
        EXPECT_EQ(harness.currentAlert(), nullptr) << harness.alertMessage().toStdString();
    }
}

TEST_F(ReportWriteBackTest, Offline_KeepsTheActionAsWaitingAndSaysSo)
{
    const Ref<ZLAction> action = openWithAction(QStringLiteral("A_COMPLETE"), QStringLiteral("Sync"), true);
    // The body is built once and handed to all three calls, so the record kept can be compared
    // with it below.
    const QJsonObject body = TemplatesViewController::actionWriteBackBody(action, {});
    // The action is kept whenever the publisher cannot be reached; the title says why.
    const struct
    {
        int code;
        QString title;
    } cases[] = {
        {-1009, QStringLiteral("The Internet connection appears to be offline.")},
        {-1004, QStringLiteral("Could not connect to the server.")},
        {-1003, QStringLiteral("A server with the specified hostname could not be found.")},
    };
    for (const auto &c : cases) {
        int calls = 0;
        platform::Error told;
        // The reply handler is called directly, without a reply and with a network error, so no
        // connection is needed. The callback is expected before the call returns, since the
        // counter is read right after it.
        TemplatesViewController::actionWriteBackDidReply(screen, action, body, std::nullopt, platform::net::URLError::make(c.code),
                                                         [&](const platform::Error &error) {
                                                             ++calls;
                                                             told = error;
                                                         });
        EXPECT_EQ(calls, 1) << c.code;
        EXPECT_EQ(told.code(), c.code);
        EXPECT_EQ(told.localizedDescription(), QStringLiteral("Your action is waiting on activity center"));
        EXPECT_EQ(told.userInfo().value(QStringLiteral("ZLAlertTitle")).toString(), c.title);
    }
    const auto pending = ZLActionsDispatchCenter::defaultCenter().dispatchPendingActions();
    // Each of the three calls adds a record of its own, although action and body are the same:
    // repeated write-backs are not folded into one.
    ASSERT_EQ(pending.size(), std::size(cases));
    EXPECT_EQ(pending.front()->actionID(), QStringLiteral("A_COMPLETE"));
    EXPECT_EQ(QJsonObject::fromVariantMap(pending.front()->actionDodyDict()), body);
    ASSERT_EQ(pending.front()->writeBackIDs().size(), 1);
    bool isNumber = false;
    // The publisher gave no identifier, so the record has one of its own making. The checks ask
    // only that it is a number in the signed 32-bit range, not which one.
    const qint64 placeholder = pending.front()->writeBackIDs().front().toLongLong(&isNumber);
    EXPECT_TRUE(isNumber);
    EXPECT_GE(placeholder, qint64(std::numeric_limits<qint32>::min()));
    EXPECT_LE(placeholder, qint64(std::numeric_limits<qint32>::max()));
    dispatch::runMainFor(100);
    EXPECT_EQ(statusRequests(), 0) << "nothing to poll";
}

TEST_F(ReportWriteBackTest, Offline_ARecordThatCannotBeKeptIsToldNotHidden)
{
    const Ref<ZLAction> action = openWithAction(QStringLiteral("A_COMPLETE"), QString(), false);
    {
        // Every new record is refused by the store file from here on.
        const QString table = SharedStoreTest::main()->model().entity(ZLActionDispatch::entityName())->tableName();
        // The table name comes from the model, so the trigger hits the table the records really go
        // to. ABORT makes the insert fail, and the save with it.
        ASSERT_TRUE(tests::runOnStoreFile(
            QStringLiteral("CREATE TRIGGER refuse_insert BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'refused'); END").arg(table)));
    }
    platform::log::Capture quiet;
    platform::Error told;
    int calls = 0;
    TemplatesViewController::actionWriteBackDidReply(
        screen, action, TemplatesViewController::actionWriteBackBody(action, {}), std::nullopt,
        platform::net::URLError::make(platform::net::URLError::NotConnectedToInternet), [&](const platform::Error &error) {
            ++calls;
            told = error;
        });
    // The callback still comes exactly once. A second call would tell the user both that the
    // action waits and that it could not be kept.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(told.userInfo().value(QStringLiteral("ZLAlertTitle")).toString(), QStringLiteral("Request failed"));
    // Only the start of the text is compared, so any detail that follows it is left open.
    EXPECT_TRUE(told.localizedDescription().startsWith(QStringLiteral("The action could not be kept in the activity center")))
        << told.localizedDescription().toStdString();
}

} // namespace
