// The report screen's server work against the sample publisher on loopback: the activity
// history request and its store, and the write-back of an action without parameters, with
// their failures and cancels.

#include "tests/report/ReportTestSupport.h"
#include "tests/server/ServerTestSupport.h"

#include "import/ZLCoreDataImport.h"
#include "Model/CoreData/ZLDataItem.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/TabBarController.h"
#include "ui/EmptyDataView.h"
#include "ui/MorphingLabel.h"
#include "ui/PageDots.h"
#include "ui/ZLActivityIndicatorViewController.h"
#include "ui/ZLEmptyStateView.h"

namespace {

using namespace reporttest;
namespace dispatch = platform::dispatch;

// Runs the recording report screen on top of the server fixture, so requests reach the sample
// publisher and show up in journal(). Each test stores a report, opens it, then sets
// `useDefaultCallSites`; until then the screen answers history requests and write-backs itself and
// nothing is sent. Faults are injected before the request they are meant for.
class ReportServerTest : public ReportScreenFixture<servertest::ServerTest>
{
protected:
    void SetUp() override
    {
        ReportScreenFixture<servertest::ServerTest>::SetUp();
        // The publisher's sample user, without gateway tokens.
        setUseGateway(false);
    }

    void TearDown() override
    {
        // Goes before the base teardown, which drops the screen and then the store: a request
        // still under way would otherwise be able to answer into objects that are being taken
        // down.
        ServerManager::defaultManager().cancelAllTasks();
        ReportScreenFixture<servertest::ServerTest>::TearDown();
    }

    // Waits until an alert is up (or `timeoutMs` passed), then lets the screen settle.
    bool waitForAlert(int timeoutMs = 10000)
    {
        // The harness is flushed on each poll so that a presentation still pending counts. The
        // result is taken before the last flush, so true means an alert was seen within the time.
        const bool shown = dispatch::runMainUntil([&] { harness.flush(); return harness.currentAlert() != nullptr; }, timeoutMs);
        harness.flush();
        return shown;
    }

    void openSales()
    {
        // One grid tab and no action, so no write-back mixes with the history request in the
        // journal or the alerts.
        storeReport(QStringLiteral("SALES_ORDERS"), QStringLiteral("Orders"), {{QStringLiteral("Orders"), QStringLiteral("Grid")}});
        open(QStringLiteral("SALES_ORDERS"));
        // Has to follow open(), which makes a new screen with the flag off; set earlier, it would
        // be lost with the old screen.
        screen->useDefaultCallSites = true;
    }

    static void registerActivityScreens()
    {
        // The factory keeps `id` by value. The pointer is to a string literal, which lives as long
        // as the program, so the scene can be made long after this loop has ended. Each scene is a
        // bare controller titled with its identifier.
        for (const char *id : {"ActionsDispatchViewController", "DIGridViewController"})
            kit::Storyboard::registerScene(QStringLiteral("Settings"), {QLatin1String(id), [id] {
                                                                           auto screen = std::make_shared<kit::ViewController>();
                                                                           screen->setTitle(QLatin1String(id));
                                                                           return screen;
                                                                       }, {}, {}});
    }
};

TEST_F(ReportServerTest, ActivityHistory_IsRequestedStoredAsHistoryAndTheCenterShown)
{
    // Registered before the request goes out, so the scenes are there by the time the reply is
    // handled.
    registerActivityScreens();
    openSales();
    screen->sendLaunchLogsGrid();
    // The wait asks only for something above the first controller of the chain. The two checks
    // after it tell a failure alert from the tab bar controller that is wanted.
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(); return harness.presentedChain().size() > 1; }, 20000));
    EXPECT_EQ(harness.currentAlert(), nullptr) << harness.alertMessage().toStdString();
    EXPECT_NE(dynamic_cast<kit::TabBarController *>(harness.presentedChain().back()), nullptr);

    const QJsonArray requests = journal();
    // Opening the report must send nothing itself: exactly one entry makes index 0 the history
    // request.
    ASSERT_EQ(requests.size(), 1);
    const QJsonObject body = requests.at(0).toObject().value(QLatin1String("json")).toObject();
    // Only the prefix is compared, which keeps the test independent of the day it runs on.
    EXPECT_TRUE(body.value(QLatin1String("FromDate")).toString().startsWith(QLatin1String("/Date(")))
        << QJsonDocument(body).toJson().toStdString();
    EXPECT_TRUE(ZLCoreDataImport::dataItemByID(QStringLiteral("History")));
}

TEST_F(ReportServerTest, ActivityHistory_FailuresEndInTheirAlertsOnce)
{
    // The first two refusals arrive with HTTP status 200, so the outcome is read from Status in
    // the body, given once as the number 3 and once as the string "3". Msg is expected with its
    // tags untouched, and without Msg a fixed text stands in. The last case has no title:
    // QString() compares equal to an empty string, so a null or an empty title both pass.
    const FaultAlertCase cases[] = {
        {"refused with a message",
         {{"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":3,\"Msg\":\"<b>No history</b>\"}"}},
         QStringLiteral("Fail"), QStringLiteral("<b>No history</b>")},
        {"refused with status text", {{"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":\"3\"}"}},
         QStringLiteral("Fail"), QStringLiteral("Error receiving data,\nPlease try again.")},
        {"not JSON", {{"fault", "malformed"}}, QString(), QStringLiteral("Error receiving data")},
    };
    // The cases share one screen, so each has to dismiss its alert before the next begins.
    openSales();
    for (const FaultAlertCase &c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject fault = c.fault;
        // Added to a copy, since the table is const and its cases leave the purpose out. The
        // history tests use 7, the write-back tests 4.
        fault.insert(QStringLiteral("purpose"), 7);
        ASSERT_TRUE(publisher.injectFault(fault));
        screen->sendLaunchLogsGrid();
        EXPECT_EQ(harness.currentAlert(), nullptr) << "the reply comes on a later turn";
        ASSERT_TRUE(waitForAlert());
        EXPECT_EQ(harness.alertTitle(), c.title);
        EXPECT_EQ(harness.alertMessage(), c.message);
        harness.triggerAlertAction(QStringLiteral("OK"));
        // Gives a second completion time to raise another alert before the check that none is up.
        dispatch::runMainFor(200);
        harness.flush();
        EXPECT_EQ(harness.currentAlert(), nullptr) << "one answer only";
        // A failed request must leave no history item behind; the successful test finds one under
        // this same ID.
        EXPECT_FALSE(ZLCoreDataImport::dataItemByID(QStringLiteral("History")));
    }
}

TEST_F(ReportServerTest, ActivityHistory_CancelledRequestAnswersOnceWithoutAnAlert)
{
    openSales();
    // A held request gets no reply until releaseHeld(), which keeps it in flight for the cancel.
    ASSERT_TRUE(publisher.injectFault({{"purpose", 7}, {"fault", "hold"}}));
    int answers = 0;
    platform::Error seen;
    // Called with the test's own completion instead of through sendLaunchLogsGrid(), so the error
    // and the number of answers can be seen directly.
    screen->requestHistory({{QStringLiteral("FromDate"), QStringLiteral("/Date(2026-12-17)/")}},
                           [&](const QVariantMap &, const platform::Error &error, bool) {
                               ++answers;
                               seen = error;
                               EXPECT_TRUE(dispatch::Queue::main()->isCurrent());
                           });
    // Cancelling before the publisher holds the request would test one that may never have left.
    ASSERT_EQ(publisher.waitForHeld(1), 1);
    ServerManager::defaultManager().cancelAllTasks();
    EXPECT_TRUE(dispatch::runMainUntil([&] { return answers > 0; }, 20000));
    // Released only after the cancel has answered: the late reply then has 300 ms to call the
    // completion again, which would bring `answers` to 2.
    publisher.releaseHeld();
    dispatch::runMainFor(300);
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(platform::net::URLError::isCancelled(seen)) << seen.localizedDescription().toStdString();
}

TEST_F(ReportServerTest, SingleAction_WritesBackWithThePurposeBody)
{
    storeReport(QStringLiteral("OPS_TASKS"), QStringLiteral("Tasks"), {{QStringLiteral("Tasks"), QStringLiteral("ActionCollection"), 1}});
    {
        // storeReport() names the action "A1" and "Action 1". Other values are saved here before
        // the screen opens, so the body checks below prove that the stored action is what gets
        // sent.
        const auto actions = SharedStoreTest::main()->fetch<ZLAction>();
        ASSERT_EQ(actions.size(), 1);
        actions.front()->setActionID(QStringLiteral("A_COMPLETE"));
        actions.front()->setName(QStringLiteral("Complete"));
        actions.front()->setButtonText(QStringLiteral("Done"));
        SharedStoreTest::save();
    }
    open(QStringLiteral("OPS_TASKS"));
    // Nothing launches the action here: the lone tab with its single action is expected to write
    // back by itself, on a later turn than open(), so the flag is set in time.
    screen->useDefaultCallSites = true;
    // `writeBacks` goes up before the request is sent, hence the second wait for the journal
    // entry.
    ASSERT_TRUE(dispatch::runMainUntil([&] { return screen->writeBacks > 0; }, 20000));
    ASSERT_TRUE(dispatch::runMainUntil([&] { return journal().size() > 0; }, 20000));
    // The journal entry can precede the screen's handling of the reply; this leaves time for a
    // failure alert to appear.
    dispatch::runMainFor(500);
    harness.flush();
    EXPECT_EQ(harness.currentAlert(), nullptr) << harness.alertMessage().toStdString();

    const QJsonObject request = journal().at(0).toObject();
    EXPECT_EQ(request.value(QLatin1String("status")).toInt(), 200);
    const QJsonObject body = request.value(QLatin1String("json")).toObject();
    EXPECT_EQ(body.value(QLatin1String("ReportID")).toString(), QStringLiteral("OPS_TASKS"));
    // TabID carries the template's ID: storeReport() numbers templates from 1, so the first tab's
    // is "T_1", while TabName is the tab's own name.
    EXPECT_EQ(body.value(QLatin1String("TabID")).toString(), QStringLiteral("T_1"));
    EXPECT_EQ(body.value(QLatin1String("TabName")).toString(), QStringLiteral("Tasks"));
    EXPECT_TRUE(body.contains(QLatin1String("ApplicationID")));
    const QJsonObject wbData = body.value(QLatin1String("WB_Data")).toObject();
    const QJsonObject action = wbData.value(QLatin1String("Action")).toObject();
    EXPECT_EQ(action.value(QLatin1String("ActionID")).toString(), QStringLiteral("A_COMPLETE"));
    EXPECT_EQ(action.value(QLatin1String("ActionName")).toString(), QStringLiteral("Complete"));
    EXPECT_EQ(action.value(QLatin1String("ButtonText")).toString(), QStringLiteral("Done"));
    EXPECT_EQ(action.value(QLatin1String("ActionDescription")).toString(), QStringLiteral(""));
    // The stored action was given no WaitMode, and the key is expected to be absent, not empty.
    EXPECT_FALSE(action.contains(QLatin1String("WaitMode")));
    EXPECT_EQ(action.value(QLatin1String("parameters")).toArray(), QJsonArray());
    // Without row data, Rows still holds one entry with an empty Data array; an empty Rows would
    // not match.
    EXPECT_EQ(wbData.value(QLatin1String("Rows")).toArray(),
              (QJsonArray{QJsonObject{{QStringLiteral("Data"), QJsonArray()}}}));
    EXPECT_FALSE(platform::UserDefaults::standard().value(QStringLiteral("execid")).toString().isEmpty());
}

TEST_F(ReportServerTest, WriteBack_FailuresShowTheirAlertsAfterTheWaitScreen)
{
    // Status 3 and Status 0 both count as refusals under HTTP status 200. Only the first case
    // brings a Msg, shown as it came; the other four end in the same general text.
    const FaultAlertCase cases[] = {
        {"refused with a message",
         {{"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":3,\"Msg\":\"<i>Task closed</i>\"}"}},
         QStringLiteral("Request failed"), QStringLiteral("<i>Task closed</i>")},
        {"refused without a message", {{"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":0}"}},
         QStringLiteral("Request failed"), QStringLiteral("Please check all data has been filled correctly and try again.")},
        // A request that fails on the way has no words of the publisher's: it reads as a refusal.
        {"not JSON", {{"fault", "malformed"}},
         QStringLiteral("Request failed"), QStringLiteral("Please check all data has been filled correctly and try again.")},
        {"the connection breaks", {{"fault", "close"}},
         QStringLiteral("Request failed"), QStringLiteral("Please check all data has been filled correctly and try again.")},
        {"a server error", {{"fault", "error"}, {"httpStatus", 500}, {"body", "oops"}},
         QStringLiteral("Request failed"), QStringLiteral("Please check all data has been filled correctly and try again.")},
    };
    // Unlike the lone-tab report above, which writes back on its own, this one has a second tab
    // and the test launches the action itself, once per case.
    storeReport(QStringLiteral("OPS_TASKS"), QStringLiteral("Tasks"),
                {{QStringLiteral("Tasks"), QStringLiteral("ActionCollection"), 1}, {QStringLiteral("List"), QStringLiteral("Grid")}});
    const auto actions = SharedStoreTest::main()->fetch<ZLAction>();
    ASSERT_EQ(actions.size(), 1);
    actions.front()->setActionID(QStringLiteral("A_COMPLETE"));
    SharedStoreTest::save();
    open(QStringLiteral("OPS_TASKS"));
    screen->useDefaultCallSites = true;
    for (const FaultAlertCase &c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject fault = c.fault;
        fault.insert(QStringLiteral("purpose"), 4);
        ASSERT_TRUE(publisher.injectFault(fault));
        // The second argument is an empty row reference: the action is launched without a data
        // row.
        screen->launchActionViewControllerWithAction(actions.front(), {});
        ASSERT_TRUE(waitForAlert());
        // Checked while the alert is up, so it proves the order: the wait screen must already have
        // been dismissed when the alert shows.
        EXPECT_EQ(screen->indicationViewController()->presentingViewController(), nullptr) << "the wait screen is gone first";
        EXPECT_EQ(harness.alertTitle(), c.title);
        EXPECT_EQ(harness.alertMessage(), c.message);
        // The button is taken from the alert itself, so the test does not depend on its wording.
        harness.triggerAlertAction(harness.alertActionTitles().value(0));
        dispatch::runMainFor(200);
        harness.flush();
        EXPECT_EQ(harness.currentAlert(), nullptr) << "one answer only";
    }
}

TEST_F(ReportServerTest, WriteBack_CancelledFromTheWaitScreenEndsQuietly)
{
    storeReport(QStringLiteral("OPS_TASKS"), QStringLiteral("Tasks"),
                {{QStringLiteral("Tasks"), QStringLiteral("ActionCollection"), 1}, {QStringLiteral("List"), QStringLiteral("Grid")}});
    const auto actions = SharedStoreTest::main()->fetch<ZLAction>();
    ASSERT_EQ(actions.size(), 1);
    actions.front()->setActionID(QStringLiteral("A_COMPLETE"));
    SharedStoreTest::save();
    open(QStringLiteral("OPS_TASKS"));
    screen->useDefaultCallSites = true;
    ASSERT_TRUE(publisher.injectFault({{"purpose", 4}, {"fault", "hold"}}));
    screen->launchActionViewControllerWithAction(actions.front(), {});
    // While the publisher holds the request, the wait screen has no reply to close it, so it can
    // be examined and cancelled.
    ASSERT_EQ(publisher.waitForHeld(1), 1);
    harness.flush();
    // Keeps its own reference, so the same controller can still be asked about its presenter after
    // it is dismissed.
    kit::Ref<ZLActivityIndicatorViewController> wait = screen->indicationViewController();
    ASSERT_NE(wait->presentingViewController(), nullptr);
    // Calls the button's handler directly, with no tap going through the harness.
    wait->cancelButtonAction();
    EXPECT_TRUE(dispatch::runMainUntil([&] { harness.flush(); return wait->presentingViewController() == nullptr; }, 20000));
    // The reply is let go only after the wait screen has closed; arriving late, it must not raise
    // an alert for a write-back the user gave up.
    publisher.releaseHeld();
    dispatch::runMainFor(300);
    harness.flush();
    EXPECT_EQ(harness.currentAlert(), nullptr) << harness.alertMessage().toStdString();
}

} // namespace
