// Opening a report from the main screen against the sample publisher: the regular request with
// its progress and back stack, its failures and cancels, the performance-log upload, card
// layouts, the parameters and hidden parameterized requests, and openings that overlap.

#include "tests/opening/OpeningTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include "Model/CoreData/ZLExternalCredential.h"
#include "Model/CoreData/ZLPerformance.h"
#include "Model/CoreData/ZLPerformanceBatch.h"
#include "Model/CoreData/ZLXib.h"
#include "Model/ZLLocationHandler.h"
#include "platform/modules/Modules.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

using namespace openingtest;

// The web engine reads these when its module first loads: no sandbox (tests may run as root),
// no GPU.
const bool g_openingWebEngineSettings = [] {
    // The initializer of this constant runs before main, so the variables are in the environment
    // before a test can load the module.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox");
    // Qt requires this attribute to be set before the application object is created, which is
    // another reason to do it during static initialization.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

// The fault is taken by value, so the const case tables below stay as they are. For example,
// {"fault": "hold"} with purpose 2 becomes {"fault": "hold", "purpose": 2}, which hits report
// requests and lets the other kinds through.
QJsonObject withPurpose(QJsonObject fault, int purpose)
{
    fault.insert(QStringLiteral("purpose"), purpose);
    return fault;
}

TEST_F(OpeningTest, RegularReport_IsRequestedImportedAndOpenedWithItsProgressAndBackStackEntry)
{
    showMainScreen();
    // Read before the opening starts, because the opening is expected to store a new value under
    // the same key.
    const QString execBefore = platform::UserDefaults::standard().value(QStringLiteral("execid")).toString();
    const auto outcome = open(QStringLiteral("SALES_ORDERS"));
    // Right after the call the wait screen may still be on its way up, so either state will do.
    EXPECT_TRUE(waitIsUp() || wait()->isBeingPresented());
    settle(outcome);

    EXPECT_EQ(outcome->calls, 1);
    EXPECT_TRUE(outcome->opened);
    ASSERT_NE(reportScreen(), nullptr);
    EXPECT_EQ(reportScreen()->reportID(), QStringLiteral("SALES_ORDERS"));
    EXPECT_EQ(harness.currentAlert(), nullptr) << harness.alertMessage().toStdString();
    EXPECT_FALSE(waitIsUp());
    EXPECT_NE(platform::UserDefaults::standard().value(QStringLiteral("execid")).toString(), execBefore);

    const QList<QJsonObject> sent = requestsOf(2);
    // An ASSERT, since the lines below index the first element.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].value(QLatin1String("ApplicationID")).toString(), QStringLiteral("SALES"));
    EXPECT_EQ(sent[0].value(QLatin1String("ReportID")).toString(), QStringLiteral("SALES_ORDERS"));
    EXPECT_TRUE(sent[0].value(QLatin1String("DataItemUpdateIDs")).isArray());
    EXPECT_FALSE(sent[0].value(QLatin1String("RequestID")).toString().isEmpty());
    // This report has no credential attached, so the key is left out altogether; the Salesforce
    // tests further down cover the opposite case.
    EXPECT_FALSE(sent[0].contains(QLatin1String("ExternalCredentials")));
    EXPECT_EQ(requestsOf(13).size(), 0) << "the log is far from its threshold";

    // 0.0, 0.1, the data import within 0.1 to 0.7, the metadata within 0.7 to 0.95, then 1.0.
    ASSERT_GE(progress_.size(), 3u);
    EXPECT_FLOAT_EQ(progress_[0], 0.0f);
    EXPECT_FLOAT_EQ(progress_[1], 0.1f);
    EXPECT_FLOAT_EQ(progress_.back(), 1.0f);
    // The loop leaves out the first and last values, which lie outside the import's range. With
    // 0.0, 0.1, 0.4, 0.95, 1.0 it visits the three in the middle. The small tolerance lets equal
    // steps pass despite float rounding.
    for (size_t i = 1; i + 1 < progress_.size(); ++i) {
        EXPECT_GE(progress_[i], 0.1f);
        EXPECT_LE(progress_[i], 0.95f);
        EXPECT_LE(progress_[i - 1], progress_[i] + 1e-6f) << "progress only moves forward";
    }
    // A regular opening that imported its report leaves one entry, which the menu's back
    // navigation can use; an unchanged report leaves none, as the next test shows.
    const QList<Ref<ZLBackNavStackItem>> stack = ZLCoreData::backStackArray();
    ASSERT_EQ(stack.size(), 1);
    EXPECT_EQ(stack[0]->reportID(), QStringLiteral("SALES_ORDERS"));
    const Ref<ZLReport> report = ZLCoreData::reportWithID(QStringLiteral("SALES_ORDERS"));
    ASSERT_TRUE(report);
    // Tabs come from the imported metadata, so their presence shows that the reply reached the
    // store and not just the screen.
    EXPECT_FALSE(report->tabsArray().isEmpty());
}

TEST_F(OpeningTest, StoredReport_UnchangedOnTheServerOpensWithoutImportOrBackStackEntry)
{
    showMainScreen();
    // The first opening imports the report, so that the second one finds it in the store.
    settle(open(QStringLiteral("SALES_ORDERS")));
    navigation->popToRootViewControllerAnimated(false);
    harness.flush();
    // Progress and recorded requests pile up over the whole test. They are cleared here so that
    // the checks below see the second opening alone.
    progress_.clear();
    publisher.clearRecordedRequests();
    // Injected after the first opening has ended, otherwise the first request would use the fault
    // up and nothing would be stored.
    ASSERT_TRUE(publisher.injectFault(withPurpose({{"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":51061}"}}, 2)));

    const auto outcome = open(QStringLiteral("SALES_ORDERS"));
    settle(outcome);
    EXPECT_TRUE(outcome->opened);
    ASSERT_NE(reportScreen(), nullptr);
    // No progress value at all, not even 0.0, means that the import was never started.
    EXPECT_TRUE(progress_.empty());
    // The entry made by the first opening must be gone as well, and the second may add none of its
    // own.
    EXPECT_TRUE(ZLCoreData::backStackArray().isEmpty());
}

TEST_F(OpeningTest, PublisherFailures_EndInOneMessageWithTheWaitScreenGoneAndNothingOpened)
{
    struct Case
    {
        const char *name;
        QJsonObject fault;
        QString message; // empty: any transport description
    };
    // A text "Msg" is shown exactly as sent, markup included. A number for "Msg" or a reply
    // without "Status" falls back to kReportErrorMessage. The last three cases fail in transport
    // or parsing, where the wording is not fixed, so they only require that some text is shown.
    const Case cases[] = {
        {"refused with a message", {{"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":3,\"Msg\":\"<b>No</b>\"}"}},
         QStringLiteral("<b>No</b>")},
        {"refused with a number for message", {{"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":3,\"Msg\":7}"}},
         ReportOpeningFlow::kReportErrorMessage},
        {"no status", {{"fault", "error"}, {"httpStatus", 200}, {"body", "{}"}}, ReportOpeningFlow::kReportErrorMessage},
        {"HTTP error", {{"fault", "error"}, {"httpStatus", 500}}, QString()},
        {"cut reply", {{"fault", "close"}}, QString()},
        {"garbage", {{"fault", "malformed"}}, QString()},
    };
    showMainScreen();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        publisher.clearRecordedRequests();
        // The fault is injected anew for each case, because one without a "count" serves a single
        // request.
        ASSERT_TRUE(publisher.injectFault(withPurpose(c.fault, 2)));
        const auto outcome = open(QStringLiteral("SALES_ORDERS"));
        settle(outcome);
        EXPECT_EQ(outcome->calls, 1);
        EXPECT_FALSE(outcome->opened);
        EXPECT_EQ(reportScreen(), nullptr);
        EXPECT_FALSE(waitIsUp());
        // An ASSERT, because the title, actions and message read next would otherwise belong to no
        // alert.
        ASSERT_NE(harness.currentAlert(), nullptr);
        EXPECT_TRUE(harness.alertTitle().isEmpty());
        EXPECT_EQ(harness.alertActionTitles(), QStringList{QStringLiteral("OK")});
        if (!c.message.isEmpty())
            EXPECT_EQ(harness.alertMessage(), c.message);
        else
            EXPECT_FALSE(harness.alertMessage().isEmpty());
        // The alert has to be closed before the next case, or that case could read this message
        // and pass without raising its own.
        harness.triggerAlertAction(QStringLiteral("OK"));
        harness.flush();
        // A failed opening must not leave an entry behind, or going back would lead to a report
        // that was never shown.
        EXPECT_TRUE(ZLCoreData::backStackArray().isEmpty());
    }
}

TEST_F(OpeningTest, PublisherTimeOut_ShowsTheTimeOutAndOpensNothing)
{
    // A short time-out makes the held request give up well within the 20000 ms that the test is
    // ready to wait.
    setSettings({{QStringLiteral("TimeOut"), 1}});
    showMainScreen();
    ASSERT_TRUE(publisher.injectFault(withPurpose({{"fault", "hold"}}, 2)));
    const auto outcome = open(QStringLiteral("SALES_ORDERS"));
    settle(outcome, 20000);
    EXPECT_FALSE(outcome->opened);
    EXPECT_EQ(reportScreen(), nullptr);
    ASSERT_NE(harness.currentAlert(), nullptr);
    EXPECT_FALSE(harness.alertMessage().isEmpty());
    // Released only after the checks, so it is the time-out that ended the opening and not a late
    // reply.
    publisher.releaseHeld();
}

TEST_F(OpeningTest, CancelOnTheWaitScreen_BeforeOrAfterTheReplyOpensNothingAndShowsNothing)
{
    // The report reply is held, cancelled, then let go; or the card reply comes and the report
    // request it leads to is cancelled.
    for (const bool afterCardReply : {false, true}) {
        SCOPED_TRACE(afterCardReply ? "after the card reply" : "before the reply");
        showMainScreen();
        publisher.clearRecordedRequests();
        // With a card name stored, the opening begins with a card request. The publisher answers
        // that one by itself, and the opening goes on to the report request, which is the one
        // held.
        if (afterCardReply) {
            const Ref<ZLReport> report = ZLCoreData::reportWithID(QStringLiteral("SALES_ORDERS"));
            report->setCardsNames({QStringLiteral("OrderCard")});
            save();
        }
        ASSERT_TRUE(publisher.injectFault(withPurpose({{"fault", "hold"}}, 2)));
        const auto outcome = open(QStringLiteral("SALES_ORDERS"));
        // The cancel has to fall while the request is under way, so the test first makes sure that
        // the publisher holds it.
        ASSERT_EQ(publisher.waitForHeld(1), 1);
        ASSERT_TRUE(waitIsUp());
        wait()->cancelButtonAction();
        harness.flush();
        // The reply is let go after the cancel on purpose: a reply that arrives too late must find
        // nobody waiting for it.
        publisher.releaseHeld();
        settle(outcome);
        // The outcome may settle at the cancel itself, so the queue runs a little longer to let
        // the late reply do whatever it would do.
        dispatch::runMainFor(300);
        harness.flush();
        EXPECT_EQ(outcome->calls, 1);
        EXPECT_FALSE(outcome->opened);
        EXPECT_FALSE(waitIsUp());
        EXPECT_EQ(harness.currentAlert(), nullptr) << harness.alertMessage().toStdString();
        EXPECT_EQ(reportScreen(), nullptr);
        // The flow is a shared object that outlives this pass, so an opening still marked as
        // running would carry over into the next one.
        EXPECT_FALSE(ReportOpeningFlow::shared().isOpening());
        if (afterCardReply) {
            // One card request shows that this pass really took the longer way before it was
            // cancelled.
            EXPECT_EQ(requestsOf(17).size(), 1);
        }
    }
}

TEST_F(OpeningTest, UnknownReportType_DismissesTheWaitScreenAndSaysSo)
{
    showMainScreen();
    const Ref<ZLReport> report = ZLCoreData::reportWithID(QStringLiteral("SALES_ORDERS"));
    // The changed type is saved to the store, where the opening looks up the report by its ID.
    report->setType(QStringLiteral("Calendar"));
    save();
    const auto outcome = open(QStringLiteral("SALES_ORDERS"));
    settle(outcome);
    EXPECT_FALSE(outcome->opened);
    EXPECT_FALSE(waitIsUp());
    EXPECT_EQ(harness.alertMessage(), ReportOpeningFlow::kUnknownTypeMessage);
    // The type is judged before anything is sent, so the publisher never hears of this opening.
    EXPECT_TRUE(requestsOf(2).isEmpty());
}

TEST_F(OpeningTest, SecondOpening_ReplacesACancelableOneAndIsTurnedAwayWhileAnImportRuns)
{
    showMainScreen();
    ASSERT_TRUE(publisher.injectFault(withPurpose({{"fault", "hold"}}, 2)));
    const auto first = open(QStringLiteral("SALES_ORDERS"));
    ASSERT_EQ(publisher.waitForHeld(1), 1);
    // The first opening is still waiting for its held reply and can be cancelled, so this one
    // takes its place instead of being refused.
    const auto second = open(QStringLiteral("SALES_CUSTOMERS"));
    publisher.releaseHeld();
    settle(second);
    // The replaced opening is told once that it did not open, even though its reply is let go
    // afterwards.
    EXPECT_EQ(first->calls, 1);
    EXPECT_FALSE(first->opened);
    EXPECT_EQ(second->calls, 1);
    EXPECT_TRUE(second->opened);
    ASSERT_NE(reportScreen(), nullptr);
    EXPECT_EQ(reportScreen()->reportID(), QStringLiteral("SALES_CUSTOMERS"));
    EXPECT_EQ(harness.currentAlert(), nullptr) << harness.alertMessage().toStdString();

    // A card import cannot be cancelled: an opening asked for meanwhile waits for no one.
    navigation->popToRootViewControllerAnimated(false);
    harness.flush();
    // The first part ended on a report screen that has been popped. From here the stored report
    // gets a card name, so that its opening passes through a card import.
    const Ref<ZLReport> report = ZLCoreData::reportWithID(QStringLiteral("SALES_ORDERS"));
    report->setCardsNames({QStringLiteral("OrderCard")});
    save();
    // An empty list of files with "Status" 1 still counts as something to import, so the hook
    // below is called.
    ASSERT_TRUE(publisher.injectFault(withPurpose(
        {{"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":1,\"CardUIFiles\":[]}"}}, 17)));
    ReportOpeningFlow::Completion cardsDone;
    // The hook keeps the completion instead of calling it, which stops the opening in the middle
    // of its import for as long as the test needs.
    ReportOpeningFlow::shared().hooks().saveCards = [&](const QJsonValue &, const QString &, ReportOpeningFlow::Completion c) {
        cardsDone = std::move(c);
    };
    const auto third = open(QStringLiteral("SALES_ORDERS"));
    // The stored function turns true as soon as the hook has been called, which marks the start of
    // the import.
    ASSERT_TRUE(dispatch::runMainUntil([&] { return bool(cardsDone); }, 20000));
    EXPECT_FALSE(wait()->isCancelable());
    // This opening meets one that cannot be cancelled, so it ends at once with false and leaves
    // the third untouched.
    const auto fourth = open(QStringLiteral("SALES_MONTHLY"));
    settle(fourth);
    EXPECT_FALSE(fourth->opened);
    // The third opening has neither failed nor finished: it is still waiting for the completion
    // kept by the hook.
    EXPECT_EQ(third->calls, 0);
    // Calling the kept completion by hand ends the import, and the third opening then runs on to
    // its report.
    cardsDone(true);
    settle(third);
    EXPECT_TRUE(third->opened);
    ASSERT_NE(reportScreen(), nullptr);
    EXPECT_EQ(reportScreen()->reportID(), QStringLiteral("SALES_ORDERS"));
}

// --- Card layouts ---

TEST_F(OpeningTest, CardLayouts_AreAskedForWithTheStoredUpdatesAndImportedBeforeTheReport)
{
    showMainScreen();
    const Ref<ZLReport> report = ZLCoreData::reportWithID(QStringLiteral("SALES_ORDERS"));
    report->setCardsNames({QStringLiteral("OrderCard")});
    save();
    // The same array goes into the publisher's reply and into the comparison below, so the check
    // is that the hook receives the files unchanged.
    const QJsonArray files{QJsonObject{{"FileName", "OrderCard"}, {"UpdateID", "u1"}, {"FileData", QJsonArray{1, 2}}}};
    ASSERT_TRUE(publisher.injectFault(withPurpose(
        {{"fault", "error"}, {"httpStatus", 200},
         {"body", QString::fromUtf8(QJsonDocument(QJsonObject{{"Status", 1}, {"CardUIFiles", files}}).toJson())}},
        17)));
    QJsonValue stored;
    QString storedFor;
    // Starts as true so that a hook that is never called fails the check at the end instead of
    // passing unnoticed.
    bool cancelableDuringImport = true;
    ReportOpeningFlow::shared().hooks().saveCards = [&](const QJsonValue &value, const QString &reportID,
                                                        ReportOpeningFlow::Completion completion) {
        stored = value;
        storedFor = reportID;
        // Read inside the hook, because the wait screen stops being cancelable only while the
        // import runs.
        cancelableDuringImport = wait()->isCancelable();
        // The completion is queued and not called directly, so the flow gets its answer after the
        // hook has returned, as it would from an import that takes time.
        dispatch::Queue::main()->async([completion] { completion(true); });
    };
    const auto outcome = open(QStringLiteral("SALES_ORDERS"));
    settle(outcome);
    EXPECT_TRUE(outcome->opened);
    // The whole list is compared, so there is one card request, then one report request and
    // nothing else. The parentheses keep the preprocessor from splitting the macro's arguments at
    // the comma within the braces.
    EXPECT_EQ(purposes(), (QList<int>{17, 2}));
    EXPECT_EQ(stored.toArray(), files);
    EXPECT_EQ(storedFor, QStringLiteral("SALES_ORDERS"));
    EXPECT_FALSE(cancelableDuringImport);
}

TEST_F(OpeningTest, CardReplies_UpToDateGoesOnAndFailuresStopWithTheirMessage)
{
    struct Case
    {
        const char *name;
        QJsonObject fault; // none: the publisher's own answer (its cards are up to date)
        // Read by the hook alone, so it matters only in the case that expects an import.
        bool importSucceeds;
        int imports;
        bool opens;
        QString message;
    };
    // A "Status" of 1 leads to the import, whose failure gives kCardsErrorMessage. A refusal never
    // reaches the import: a text "Msg" is shown as it is, and a number falls back to the same
    // constant. In all three the report request is not sent.
    const Case cases[] = {
        {"up to date", {}, true, 0, true, QString()},
        {"import fails", {{"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":1,\"CardUIFiles\":[]}"}}, false, 1,
         false, ReportOpeningFlow::kCardsErrorMessage},
        {"refused with a number", {{"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":3,\"Msg\":5}"}}, true, 0,
         false, ReportOpeningFlow::kCardsErrorMessage},
        {"refused with a message", {{"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":3,\"Msg\":\"Nope\"}"}},
         true, 0, false, QStringLiteral("Nope")},
    };
    showMainScreen();
    const Ref<ZLReport> report = ZLCoreData::reportWithID(QStringLiteral("SALES_ORDERS"));
    // Set once for all cases. The hook stands in for the real import and stores nothing, so no
    // card is in the store in any of the passes.
    report->setCardsNames({QStringLiteral("OrderCard")});
    save();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The first case ends with its report open. Without the pop, the next case would still
        // find a report screen and fail its check.
        navigation->popToRootViewControllerAnimated(false);
        harness.flush();
        publisher.clearRecordedRequests();
        if (!c.fault.isEmpty()) {
            ASSERT_TRUE(publisher.injectFault(withPurpose(c.fault, 17)));
        }
        int imports = 0;
        // Set again in every pass, because it captures the counter and the case of that pass by
        // reference.
        ReportOpeningFlow::shared().hooks().saveCards = [&](const QJsonValue &, const QString &,
                                                            ReportOpeningFlow::Completion completion) {
            ++imports;
            dispatch::Queue::main()->async([completion, ok = c.importSucceeds] { completion(ok); });
        };
        const auto outcome = open(QStringLiteral("SALES_ORDERS"));
        settle(outcome);
        EXPECT_EQ(outcome->opened, c.opens);
        EXPECT_EQ(reportScreen() != nullptr, c.opens);
        // The report request follows the cards only when they are settled, so a case that does not
        // open must show no report request either.
        EXPECT_EQ(requestsOf(2).size(), c.opens ? 1 : 0);
        EXPECT_EQ(imports, c.imports);
        // Only the case without a fault looks at the request body, since it is the one that the
        // publisher answers by itself.
        if (c.fault.isEmpty()) {
            // The publisher's own answer: the request as it was sent.
            const QJsonObject body = requestsOf(17).value(0);
            EXPECT_EQ(body.value(QLatin1String("CardUpdateIDs")).toArray(), QJsonArray()) << "no card is stored yet";
            EXPECT_EQ(body.value(QLatin1String("DeviceType")).toString(), QStringLiteral("ipad"));
            EXPECT_TRUE(body.value(QLatin1String("DeviceOS")).toString().startsWith(QLatin1String("ios ")));
            EXPECT_EQ(body.value(QLatin1String("ApplicationID")).toString(), QStringLiteral("SALES"));
            EXPECT_EQ(body.value(QLatin1String("ReportID")).toString(), QStringLiteral("SALES_ORDERS"));
        }
        if (c.message.isEmpty()) {
            EXPECT_EQ(harness.currentAlert(), nullptr);
        } else {
            EXPECT_EQ(harness.alertMessage(), c.message);
            // Closed here so that the first check on alerts and messages in the following case
            // does not see this one.
            harness.triggerAlertAction(QStringLiteral("OK"));
            harness.flush();
        }
    }
}

// --- Performance log ---

class PerformanceUploadTest : public OpeningTest
{
protected:
    // Records of `count` executions, one each, a minute apart, the oldest first.
    void fillLog(int count)
    {
        // The sign-in's and the catalogue's own records go first, the batched ones with them.
        bool written = false;
        // Records still waiting in their batch are written first; otherwise they could reach the
        // store after the deletion below and disturb the exact count.
        ZLPerformanceBatch::savePendingPerformance([&](bool) { written = true; });
        ASSERT_TRUE(dispatch::runMainUntil([&] { return written; }, 20000));
        // The empty block serves as a barrier: once it has run, the work queued before it on the
        // background context is over.
        if (const ZLCoreData::ContextRef background = ZLCoreData::backgroundContext())
            background->performAndWait([] {});
        dispatch::runMainFor(50);
        // A false result means that there was no error, so the log is known to be empty before it
        // is filled.
        ASSERT_FALSE(ZLCoreData::deleteAllPerformanceLog());
        const ZLCoreData::ContextRef context = ZLCoreData::mainContext();
        // Starting two days back keeps the records older than anything the test run itself logs:
        // the hundredth lies only 99 minutes after the first.
        const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-2);
        for (int i = 0; i < count; ++i) {
            Ref<ZLPerformance> record = context->insert<ZLPerformance>();
            record->setEventStartDate(start.addSecs(60 * i));
            record->setEventName(QStringLiteral("Event %1").arg(i));
            // The number is padded to three digits, so 7 becomes "exec-007" and 50 becomes
            // "exec-050". All the IDs have the same length, and their text order is also their age
            // order.
            record->setExecutionID(QStringLiteral("exec-%1").arg(i, 3, 10, QLatin1Char('0')));
            record->setUser(ZLCoreData::currentUser());
        }
        save();
    }
};

TEST_F(PerformanceUploadTest, HundredExecutions_UploadTheFiftyOldestFirstAndDeleteExactlyThose)
{
    fillLog(100);
    showMainScreen();
    // Makes sure that the log stands exactly at the threshold. One execution fewer would send
    // nothing, as the next test shows.
    ASSERT_EQ(ZLCoreData::performanceExecIdsCount(), 100u);
    ASSERT_TRUE(publisher.injectFault(withPurpose({{"fault", "hold"}}, 13)));
    const auto outcome = open(QStringLiteral("SALES_ORDERS"));
    // The upload comes before the report request, so this is the moment when the batch has been
    // chosen and sent but not yet answered.
    ASSERT_EQ(publisher.waitForHeld(1), 1);
    // Written while the upload runs, older than everything: not in the batch that was sent.
    {
        Ref<ZLPerformance> late = ZLCoreData::mainContext()->insert<ZLPerformance>();
        // Ten days back is older than every record from fillLog. If the deletion picked the fifty
        // oldest again when the reply came, it would take this record and spare one that was sent.
        late->setEventStartDate(QDateTime::currentDateTimeUtc().addDays(-10));
        late->setExecutionID(QStringLiteral("late"));
        late->setUser(ZLCoreData::currentUser());
        save();
    }
    publisher.releaseHeld();
    settle(outcome);
    EXPECT_TRUE(outcome->opened);
    // Only the first two requests are fixed, the upload and then the report; whatever follows is
    // not this test's concern.
    EXPECT_EQ(purposes().mid(0, 2), (QList<int>{13, 2}));
    const QJsonArray rows = requestsOf(13).value(0).value(QLatin1String("PerformanceLogRows")).toArray();
    QSet<QString> sentIDs;
    // Collects the execution IDs from any text field that begins with "exec-", so the check does
    // not depend on the name of the field. The set counts an execution once even if several rows
    // carry it.
    for (const QJsonValue &row : rows) {
        const QJsonObject fields = row.toObject();
        for (auto it = fields.begin(); it != fields.end(); ++it)
            if (it.value().isString() && it.value().toString().startsWith(QLatin1String("exec-")))
                sentIDs.insert(it.value().toString());
    }
    // With fifty executions the batch runs from exec-000 to exec-049, so exec-050 is the first
    // that has to stay behind.
    EXPECT_EQ(sentIDs.size(), 50);
    EXPECT_TRUE(sentIDs.contains(QStringLiteral("exec-000")));
    EXPECT_FALSE(sentIDs.contains(QStringLiteral("exec-050")));
    EXPECT_FALSE(requestsOf(13).value(0).value(QLatin1String("Version")).toString().isEmpty());
    // The body as built; the server client then writes its own "OS" and "Device" into every body.
    const QJsonObject built = ReportOpeningFlow::performanceBody({});
    EXPECT_TRUE(built.value(QLatin1String("OS")).toString().startsWith(QLatin1String("iOS ")));
    EXPECT_EQ(built.value(QLatin1String("PerformanceLogRows")).toArray(), QJsonArray());

    // The report may open before the uploaded records are gone, so the test lets the background
    // context finish first and then waits for the oldest record to disappear.
    if (const ZLCoreData::ContextRef background = ZLCoreData::backgroundContext())
        background->performAndWait([] {});
    dispatch::runMainUntil([] { return ZLCoreData::performanceItemsArrayWithExecID(QStringLiteral("exec-000")).isEmpty(); }, 20000);
    // The three lookups mark the edges of the deletion: the first one sent is gone, the first one
    // not sent remains, and the one written during the upload remains although it is the oldest.
    EXPECT_TRUE(ZLCoreData::performanceItemsArrayWithExecID(QStringLiteral("exec-000")).isEmpty());
    EXPECT_FALSE(ZLCoreData::performanceItemsArrayWithExecID(QStringLiteral("exec-050")).isEmpty());
    EXPECT_FALSE(ZLCoreData::performanceItemsArrayWithExecID(QStringLiteral("late")).isEmpty());
}

TEST_F(PerformanceUploadTest, BelowTheThresholdOrAFailedUpload_KeepEveryRecordAndStillOpen)
{
    struct Case
    {
        const char *name;
        int executions;
        QJsonObject fault;
        int uploads;
    };
    // 99 executions stay one short of the threshold, so no upload is tried. The other two cases
    // reach it and fail, once by an answer and once by a cut connection, and neither failure may
    // stop the report from opening.
    const Case cases[] = {
        {"99 executions", 99, {}, 0},
        {"refused upload", 100, {{"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":3}"}}, 1},
        {"cut upload", 100, {{"fault", "close"}}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the log before filling it, so records left by the previous case do not count
        // towards this one.
        fillLog(c.executions);
        showMainScreen();
        publisher.clearRecordedRequests();
        if (!c.fault.isEmpty()) {
            ASSERT_TRUE(publisher.injectFault(withPurpose(c.fault, 13)));
        }
        const auto outcome = open(QStringLiteral("SALES_ORDERS"));
        settle(outcome);
        EXPECT_TRUE(outcome->opened) << harness.alertMessage().toStdString();
        EXPECT_EQ(requestsOf(13).size(), c.uploads);
        // The oldest record would be the first to go, so finding it shows that nothing was
        // deleted.
        EXPECT_FALSE(ZLCoreData::performanceItemsArrayWithExecID(QStringLiteral("exec-000")).isEmpty());
    }
}

TEST_F(PerformanceUploadTest, ReplyRecordsStillInTheirBatch_CountTowardTheUpload)
{
    // One short of the threshold on purpose: the batched record below has to supply the hundredth
    // execution.
    fillLog(99);
    showMainScreen();
    publisher.clearRecordedRequests();
    // A reply's record of another execution, waiting for its batch's save when the report opens.
    const QString execution = platform::UserDefaults::standard().string(QStringLiteral("execid"));
    // The new record takes its execution ID from this setting, so it is changed for the one call
    // and put back afterwards. With another ID the record counts as an execution of its own.
    platform::UserDefaults::standard().setValue(QStringLiteral("execid"), QStringLiteral("exec-batched"));
    ZLPerformanceBatch::createPerformance(QDateTime::currentDateTime(), QStringLiteral("Report Request"), 2, QString(),
                                         QStringLiteral("batched"), false, 1.0f, true, QStringLiteral("Report"),
                                         QStringLiteral("Report"));
    platform::UserDefaults::standard().setValue(QStringLiteral("execid"), execution);
    const auto outcome = open(QStringLiteral("SALES_ORDERS"));
    settle(outcome);
    EXPECT_TRUE(outcome->opened) << harness.alertMessage().toStdString();
    EXPECT_EQ(requestsOf(13).size(), 1) << "the 100th execution was in the store when the count was taken";
    // The upload takes the fifty oldest executions, and this one was created just now, so it has
    // to survive the deletion that follows.
    EXPECT_FALSE(ZLCoreData::performanceItemsArrayWithExecID(QStringLiteral("exec-batched")).isEmpty())
        << "the newest execution is not in the uploaded batch";
}

// --- Parameterized reports ---

// Stores parameters of the given types for the report, as the parameter import would.
void storeParameters(const QString &reportID, const QStringList &types)
{
    // An ASSERT leaves only this helper and not the test that called it, so a failure here is
    // recorded while the caller runs on.
    const Ref<ZLReport> report = ZLCoreData::reportWithID(reportID);
    ASSERT_TRUE(report);
    int ordinal = 0;
    for (const QString &type : types) {
        Ref<ZLReportParameter> parameter = ZLCoreData::mainContext()->insert<ZLReportParameter>();
        // The ID uses the ordinal before it is raised below, so the first type gets P0 with
        // ordinal 0 and the second P1 with ordinal 1.
        parameter->setParameterID(QStringLiteral("P%1").arg(ordinal));
        parameter->setName(type);
        parameter->setType(type);
        parameter->setOrdinal(ordinal++);
        parameter->setReport(report);
    }
    platform::Error error;
    // Saved before the hooks report success, so the flow finds the parameters in the store when it
    // goes on.
    ASSERT_TRUE(ZLCoreData::mainContext()->save(&error));
}

TEST_F(OpeningTest, ParametersRequest_WithVisibleParametersStopsAtTheParameterScreen)
{
    showMainScreen();
    QJsonArray definitions;
    // The hook keeps the definitions that came with the reply but stores its own two types, so the
    // test decides what the flow finds, whatever the publisher sent.
    ReportOpeningFlow::shared().hooks().saveParameters = [&](const QJsonArray &parameters, const QString &reportID,
                                                             ReportOpeningFlow::Completion completion) {
        definitions = parameters;
        // "List" needs a choice by the user, and that is enough to stop at the parameter screen
        // even though the location could be filled in without one.
        storeParameters(reportID, {QStringLiteral("List"), QStringLiteral("GPSLocation")});
        dispatch::Queue::main()->async([completion] { completion(true); });
    };
    const auto outcome = open(QStringLiteral("SALES_BY_REGION"));
    settle(outcome);
    // Reaching the parameter screen ends the opening with false and without an alert: no report is
    // open yet, but nothing has failed.
    EXPECT_FALSE(outcome->opened);
    EXPECT_EQ(parameterScreens, QStringList{QStringLiteral("SALES_BY_REGION")});
    EXPECT_FALSE(waitIsUp());
    EXPECT_EQ(harness.currentAlert(), nullptr) << harness.alertMessage().toStdString();
    EXPECT_EQ(purposes(), QList<int>{9});
    const QJsonObject body = requestsOf(9).value(0);
    EXPECT_EQ(body.value(QLatin1String("ReportID")).toString(), QStringLiteral("SALES_BY_REGION"));
    // Unlike the regular report request, this one carries no identifier of its own.
    EXPECT_FALSE(body.contains(QLatin1String("RequestID")));
    EXPECT_TRUE(body.contains(QLatin1String("DataItemUpdateIDs")));
    EXPECT_FALSE(definitions.isEmpty());
    EXPECT_TRUE(progress_.empty()) << "no progress while the parameters are imported";
}

TEST_F(OpeningTest, ParametersRequest_ImportedByTheParameterImportReachesTheParameterScreen)
{
    showMainScreen();
    // No hook is replaced here, so the definitions pass through the import that the flow uses by
    // default.
    const auto outcome = open(QStringLiteral("SALES_BY_REGION"));
    settle(outcome);
    EXPECT_FALSE(outcome->opened);
    EXPECT_EQ(harness.currentAlert(), nullptr) << harness.alertMessage().toStdString();
    EXPECT_EQ(parameterScreens, QStringList{QStringLiteral("SALES_BY_REGION")});
    const Ref<ZLReport> report = ZLCoreData::reportWithID(QStringLiteral("SALES_BY_REGION"));
    ASSERT_TRUE(report);
    // Both definitions have to be stored and linked to the report, not merely received.
    EXPECT_EQ(report->parametersArray().size(), 2);
}

TEST_F(OpeningTest, ParametersRequest_WithoutParametersEndsInItsMessage)
{
    struct Case
    {
        const char *name;
        QJsonObject fault;
        QStringList stored;
        QString message;
    };
    // An empty list in the reply ends in kNoDataMessage. Definitions that arrive but leave nothing
    // in the store end in kNoParametersMessage. A refusal shows its own text.
    const Case cases[] = {
        {"no definitions in the reply",
         {{"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":51060,\"Parameters\":[]}"}}, {},
         ReportOpeningFlow::kNoDataMessage},
        {"definitions that store none", {}, {}, ReportOpeningFlow::kNoParametersMessage},
        {"offline message for a refused reply",
         {{"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":3,\"Msg\":\"Closed\"}"}}, {}, QStringLiteral("Closed")},
    };
    showMainScreen();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.fault.isEmpty()) {
            ASSERT_TRUE(publisher.injectFault(withPurpose(c.fault, 9)));
        }
        int imports = 0;
        ReportOpeningFlow::shared().hooks().saveParameters = [&](const QJsonArray &, const QString &reportID,
                                                                 ReportOpeningFlow::Completion completion) {
            ++imports;
            // The types are empty in these cases, so the import reports success while the store
            // holds no parameters.
            storeParameters(reportID, c.stored);
            dispatch::Queue::main()->async([completion] { completion(true); });
        };
        const auto outcome = open(QStringLiteral("SALES_BY_REGION"));
        settle(outcome);
        EXPECT_FALSE(outcome->opened);
        EXPECT_TRUE(parameterScreens.isEmpty());
        EXPECT_EQ(harness.alertMessage(), c.message);
        // Each case reads the message of the current alert, so this one is closed before the next
        // opening starts.
        harness.triggerAlertAction(QStringLiteral("OK"));
        harness.flush();
    }
}

TEST_F(OpeningTest, HiddenParameterizedReport_IsRequestedWithTheAutomaticValuesAndOpened)
{
    showMainScreen();
    ReportOpeningFlow::shared().hooks().saveParameters = [&](const QJsonArray &, const QString &reportID,
                                                             ReportOpeningFlow::Completion completion) {
        // Both types get their values without the user, so the flow passes over the parameter
        // screen and sends the report request itself.
        storeParameters(reportID, {QStringLiteral("Login"), QStringLiteral("MobileDateTime")});
        dispatch::Queue::main()->async([completion] { completion(true); });
    };
    const auto outcome = open(QStringLiteral("SALES_BY_REGION"));
    settle(outcome);
    EXPECT_TRUE(outcome->opened);
    EXPECT_TRUE(parameterScreens.isEmpty());
    EXPECT_EQ(harness.currentAlert(), nullptr) << harness.alertMessage().toStdString();
    ASSERT_NE(reportScreen(), nullptr);
    EXPECT_EQ(reportScreen()->reportID(), QStringLiteral("SALES_BY_REGION"));
    // The definitions are asked for first and the report second, with a request of another kind
    // than the regular one.
    EXPECT_EQ(purposes(), (QList<int>{9, 10}));
    const QJsonObject body = requestsOf(10).value(0);
    EXPECT_EQ(body.value(QLatin1String("ApplicationID")).toString(), QStringLiteral("SALES"));
    EXPECT_FALSE(body.contains(QLatin1String("RequestID")));
    const QJsonArray sent = body.value(QLatin1String("Parameters")).toArray();
    ASSERT_EQ(sent.size(), 2);
    // The parameters go out in the order of their ordinals, so the first is P0.
    EXPECT_EQ(sent[0].toObject().value(QLatin1String("ParameterID")).toString(), QStringLiteral("P0"));
    const QList<Ref<ZLBackNavStackItem>> stack = ZLCoreData::backStackArray();
    ASSERT_EQ(stack.size(), 1);
    // The back stack entry keeps the very values that were sent, so the report can be asked for
    // again with the same parameters.
    EXPECT_EQ(QJsonArray::fromVariantList(stack[0]->parametersArray()), sent);
    ASSERT_FALSE(progress_.empty());
    // On this path the last progress value is 0.99, where the regular request ends at 1.0.
    EXPECT_FLOAT_EQ(progress_.back(), 0.99f);
}

TEST_F(OpeningTest, HiddenLocationParameter_WithoutPermissionStopsBeforeTheRequest)
{
    showMainScreen();
    // Set before the opening starts, since the flow asks for the permission when it gathers the
    // automatic values.
    ZLLocationHandler::setPermissionForTesting(false);
    ReportOpeningFlow::shared().hooks().saveParameters = [&](const QJsonArray &, const QString &reportID,
                                                             ReportOpeningFlow::Completion completion) {
        storeParameters(reportID, {QStringLiteral("GPSLocation")});
        dispatch::Queue::main()->async([completion] { completion(true); });
    };
    const auto outcome = open(QStringLiteral("SALES_BY_REGION"));
    settle(outcome);
    EXPECT_FALSE(outcome->opened);
    EXPECT_EQ(harness.alertMessage(), ReportOpeningFlow::kNoLocationPermission);
    // The missing permission is found before the report request is built, so the parameters
    // request is the last one sent.
    EXPECT_TRUE(requestsOf(10).isEmpty());
}

// --- Salesforce ---

class SalesforceOpeningTest : public OpeningTest
{
protected:
    // The base class goes first because the store and the hooks used here have to be ready. The
    // credential is attached to SALES_ORDERS alone, so other reports open without a sign-in.
    void SetUp() override
    {
        OpeningTest::SetUp();
        const Ref<ZLReport> report = ZLCoreData::reportWithID(QStringLiteral("SALES_ORDERS"));
        Ref<ZLExternalCredential> credential = ZLCoreData::mainContext()->insert<ZLExternalCredential>();
        credential->setCredentialID(QStringLiteral("SF1"));
        credential->setType(QStringLiteral("SalesForce"));
        report->addExternalCredentialsObject(credential.get());
        save();
        ReportOpeningFlow::Hooks &hooks = ReportOpeningFlow::shared().hooks();
        // Kept before it is replaced, so that the two tests of the real sign-in can put it back.
        realSignIn = hooks.showSalesForcePopup;
        // The status is read when the hook runs and not when it is set, so a test can still change
        // renewalStatus after the set-up. The same holds for promptSignsIn below.
        hooks.revalidateSalesforceToken = [this](ReportOpeningFlow::RenewalCompletion completion) {
            ++renewals;
            dispatch::Queue::main()->async([completion, status = renewalStatus] { completion(status, QStringLiteral("Renewal failed")); });
        };
        hooks.showSalesForcePopup = [this](MainScreenViewController *, ReportOpeningFlow::Completion completion) {
            ++prompts;
            dispatch::Queue::main()->async([completion, ok = promptSignsIn] { completion(ok); });
        };
    }
    // The module folder and the stored tokens live outside the fixture, so they are reset here;
    // otherwise the next test would start with a token or without its module. The removal results
    // are ignored because many tests store no token.
    void TearDown() override
    {
        platform::modules::setFolder(QString());
        (void)Coffer::removeValueForKey(QStringLiteral("zlsftoken"));
        (void)Coffer::removeValueForKey(QStringLiteral("zlsfinstanceurl"));
        OpeningTest::TearDown();
    }
    // Token and instance address are stored as a pair, and both go out with the request.
    static void storeTokens()
    {
        ASSERT_TRUE(Coffer::setString(QStringLiteral("sf-token"), QStringLiteral("zlsftoken")));
        ASSERT_TRUE(Coffer::setString(QStringLiteral("https://sf.invalid"), QStringLiteral("zlsfinstanceurl")));
    }
    int renewals = 0;
    int prompts = 0;
    // With 1 the refused request is sent again after the renewal; with 2 the flow turns to the
    // sign-in instead.
    int renewalStatus = 1;
    bool promptSignsIn = false;
    // The sign-in the app shows, through the web engine's module.
    std::function<void(MainScreenViewController *, ReportOpeningFlow::Completion)> realSignIn;
};

TEST_F(SalesforceOpeningTest, MissingToken_AsksForTheSignInWithoutARequest)
{
    showMainScreen();
    const auto outcome = open(QStringLiteral("SALES_ORDERS"));
    // The sign-in hook answers false by default, so the opening ends in the authentication
    // message.
    settle(outcome);
    EXPECT_FALSE(outcome->opened);
    EXPECT_EQ(prompts, 1);
    // The missing token is noticed before the request, so the publisher is not asked at all.
    EXPECT_TRUE(requestsOf(2).isEmpty());
    EXPECT_EQ(harness.alertMessage(), ReportOpeningFlow::kAuthenticationFailed);
}

TEST_F(SalesforceOpeningTest, RefusedTokenTwice_IsRenewedOnceThenTheSignInIsAskedFor)
{
    storeTokens();
    showMainScreen();
    // A "count" of 0 keeps the fault in force for every request, where a fault without it is used
    // up by one.
    ASSERT_TRUE(publisher.injectFault(withPurpose(
        {{"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":51104}"}, {"count", 0}}, 2)));
    const auto outcome = open(QStringLiteral("SALES_ORDERS"));
    settle(outcome);
    EXPECT_FALSE(outcome->opened);
    // The steps are request, refusal, renewal, second request, refusal, sign-in. The second
    // refusal must not lead to another renewal, or the two would go round without end.
    EXPECT_EQ(renewals, 1);
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(requestsOf(2).size(), 2);
    EXPECT_EQ(harness.alertMessage(), ReportOpeningFlow::kAuthenticationFailed);
    EXPECT_FALSE(waitIsUp());
    // This fault does not run out by itself, so it is taken away explicitly.
    publisher.clearFaults();
}

TEST_F(SalesforceOpeningTest, StoredToken_GoesWithTheRequestAndEachRequestHasItsOwnIdentifier)
{
    storeTokens();
    showMainScreen();
    for (int i = 0; i < 2; ++i) {
        settle(open(QStringLiteral("SALES_ORDERS")));
        // Back to the menu after each round, so that the second opening starts from the same place
        // as the first.
        navigation->popToRootViewControllerAnimated(false);
        harness.flush();
    }
    const QList<QJsonObject> sent = requestsOf(2);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_NE(sent[0].value(QLatin1String("RequestID")).toString(), sent[1].value(QLatin1String("RequestID")).toString());
    // The request carries one item for the one credential attached to the report, joined from the
    // stored credential and the stored tokens.
    const QJsonArray credentials = sent[0].value(QLatin1String("ExternalCredentials")).toArray();
    ASSERT_EQ(credentials.size(), 1);
    const QJsonObject item = credentials[0].toObject();
    EXPECT_EQ(item.value(QLatin1String("CredentialID")).toString(), QStringLiteral("SF1"));
    EXPECT_EQ(item.value(QLatin1String("CredentialType")).toString(), QStringLiteral("SalesForce"));
    EXPECT_EQ(item.value(QLatin1String("InstanceURL")).toString(), QStringLiteral("https://sf.invalid"));
    EXPECT_FALSE(item.value(QLatin1String("Token")).toString().isEmpty());
    // A stored token is used as it is; a renewal follows only after a refusal.
    EXPECT_EQ(renewals, 0);
}

TEST_F(SalesforceOpeningTest, SignInAfterARefusal_OpensTheReportFromTheStart)
{
    storeTokens();
    // The renewal fails and the sign-in succeeds, which leaves the sign-in as the only way to the
    // report.
    renewalStatus = 2;
    promptSignsIn = true;
    showMainScreen();
    ASSERT_TRUE(publisher.injectFault(withPurpose({{"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":51104}"}}, 2)));
    const auto outcome = open(QStringLiteral("SALES_ORDERS"));
    settle(outcome);
    EXPECT_TRUE(outcome->opened);
    // The flow starts over after the sign-in, but its caller still gets a single answer.
    EXPECT_EQ(outcome->calls, 1);
    EXPECT_EQ(prompts, 1);
    // One request was refused and one was sent after the sign-in; the fault served only the first.
    EXPECT_EQ(requestsOf(2).size(), 2);
    ASSERT_NE(reportScreen(), nullptr);
}

TEST_F(SalesforceOpeningTest, WithoutTheWebEngineModule_TheAlertNamesItAndOtherReportsStillOpen)
{
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    // An empty folder stands for an installation without the module. The tear-down puts the folder
    // setting back.
    platform::modules::setFolder(empty.path());
    ReportOpeningFlow::shared().hooks().showSalesForcePopup = realSignIn;
    showMainScreen();
    const auto outcome = open(QStringLiteral("SALES_ORDERS"));
    // The test waits for the alert and not for the outcome, because the opening stays unfinished
    // until the alert is answered.
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(50); return harness.currentAlert() != nullptr; }, 20000));
    EXPECT_EQ(harness.alertTitle(), QStringLiteral("Web engine unavailable"));
    EXPECT_TRUE(harness.alertMessage().contains(QStringLiteral("The web engine could not be loaded."))) << harness.alertMessage().toStdString();
    EXPECT_EQ(outcome->calls, 0);
    // Closing the first alert counts as a sign-in that failed, so the opening ends and its own
    // message follows as a second alert.
    ASSERT_TRUE(harness.triggerAlertAction(QStringLiteral("OK")));
    settle(outcome);
    EXPECT_FALSE(outcome->opened);
    EXPECT_EQ(outcome->calls, 1);
    EXPECT_EQ(harness.alertMessage(), ReportOpeningFlow::kAuthenticationFailed);
    ASSERT_TRUE(harness.triggerAlertAction(QStringLiteral("OK")));
    harness.flush();

    // This report has no credential, so it never touches the module that is missing.
    const auto other = open(QStringLiteral("SALES_CUSTOMERS"));
    settle(other);
    EXPECT_TRUE(other->opened);
    EXPECT_NE(reportScreen(), nullptr);
}

// The module is loaded into this test executable as into the app, and its sign-in pop-up
// appears over the main screen.
TEST_F(SalesforceOpeningTest, TheWebEngineModuleLoadsAtTheFirstSignIn)
{
    ReportOpeningFlow::shared().hooks().showSalesForcePopup = realSignIn;
    showMainScreen();
    const auto outcome = open(QStringLiteral("SALES_ORDERS"));
    QWidget *popUp = nullptr;
    // The pop-up is looked up by its object name among all the descendants of the main window. The
    // limit is higher than elsewhere because the web engine has to load first.
    ASSERT_TRUE(dispatch::runMainUntil([&] {
        harness.flush(50);
        popUp = mainScreen->view()->window()->findChild<QWidget *>(QStringLiteral("SalesForcePopUp"));
        return popUp != nullptr;
    }, 30000)) << harness.alertMessage().toStdString();
    EXPECT_EQ(harness.currentAlert(), nullptr) << harness.alertTitle().toStdString();
    // Cancelling the pop-up answers the flow with false, which lets the outcome settle without a
    // real sign-in.
    popUp->findChild<QPushButton *>(QStringLiteral("cancelButton"))->click();
    settle(outcome);
    EXPECT_FALSE(outcome->opened);
}

// --- Catalogue ---

TEST_F(OpeningTest, ChangedApplicationMetadata_ReloadsTheCatalogueAndOpensNothing)
{
    showMainScreen();
    ASSERT_TRUE(publisher.injectFault(withPurpose({{"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":51066}"}}, 2)));
    const auto outcome = open(QStringLiteral("SALES_ORDERS"));
    settle(outcome);
    EXPECT_FALSE(outcome->opened);
    // The answer to the report request sends the flow to the catalogue, and the report is not
    // asked for a second time.
    EXPECT_EQ(purposes(), (QList<int>{2, 1}));
    EXPECT_FALSE(waitIsUp());
    EXPECT_EQ(reportScreen(), nullptr);
    EXPECT_EQ(harness.currentAlert(), nullptr) << harness.alertMessage().toStdString();
    // The main screen has to accept input again after the reload, since nothing else is opened on
    // top of it.
    EXPECT_TRUE(mainScreen->view()->isEnabled());
}

TEST_F(OpeningTest, CatalogueRefresh_FailuresShowTheirMessageAndComplete)
{
    struct Case
    {
        const char *name;
        QJsonObject fault;
        QString message;
    };
    // The same rule as for reports: a text "Msg" is shown, while a number or a missing "Status"
    // falls back to a fixed message.
    const Case cases[] = {
        {"no status", {{"fault", "error"}, {"httpStatus", 200}, {"body", "{}"}}, ReportOpeningFlow::kCatalogueFailedMessage},
        {"number message", {{"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":3,\"Msg\":1}"}},
         ReportOpeningFlow::kCatalogueFailedMessage},
        {"text message", {{"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":3,\"Msg\":\"Later\"}"}},
         QStringLiteral("Later")},
    };
    showMainScreen();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(publisher.injectFault(withPurpose(c.fault, 1)));
        int calls = 0;
        // The refresh is called directly, without an opening. Its completion has to run on failure
        // too, because a caller waits for it.
        mainScreen->refershAppsList([&] { ++calls; });
        ASSERT_TRUE(dispatch::runMainUntil([&] { return calls > 0; }, 20000));
        harness.flush();
        // Counted after the flush, so a second call that was still queued would be seen.
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(harness.alertMessage(), c.message);
        harness.triggerAlertAction(QStringLiteral("OK"));
        harness.flush();
    }
}

} // namespace

namespace {

using namespace openingtest;

// Without a network the publisher cannot be reached at all; an address no network here routes
// stands for that.
void cutTheNetwork()
{
    // A false result means that the new address was stored without an error. An ASSERT here leaves
    // only this helper.
    ASSERT_FALSE(ZLCoreData::setOrganizationWithName(QStringLiteral("Sample"), QStringLiteral("1"), QStringLiteral("http://255.255.255.255:9")));
}

TEST_F(OpeningTest, NoConnection_OpensAStoredReportWithTabsAndOtherwiseSaysOffline)
{
    showMainScreen();
    // This opening reaches the publisher and stores the report with its tabs, which is what makes
    // it usable without a connection later.
    settle(open(QStringLiteral("SALES_ORDERS")));
    ASSERT_NE(reportScreen(), nullptr);
    navigation->popToRootViewControllerAnimated(false);
    harness.flush();
    cutTheNetwork();

    const auto stored = open(QStringLiteral("SALES_ORDERS"));
    settle(stored);
    EXPECT_TRUE(stored->opened) << harness.alertMessage().toStdString();
    ASSERT_NE(reportScreen(), nullptr);
    // An offline opening of a stored report adds its entry, whereas one that the publisher answers
    // as unchanged does not.
    EXPECT_EQ(ZLCoreData::backStackArray().size(), 1);
    navigation->popToRootViewControllerAnimated(false);
    harness.flush();

    // This report was never imported in this test, so the store has no tabs to show and the
    // offline message is all that is left.
    const auto never = open(QStringLiteral("SALES_CUSTOMERS"));
    settle(never);
    EXPECT_FALSE(never->opened);
    EXPECT_EQ(harness.alertMessage(), ReportOpeningFlow::kOfflineMessage);
}

// A stopped publisher (nothing listens at its port) is as unreachable as a missing network: the
// stored report opens by itself, with no alert.
TEST_F(OpeningTest, PublisherNotListening_OpensTheStoredReport)
{
    showMainScreen();
    settle(open(QStringLiteral("SALES_ORDERS")));
    ASSERT_NE(reportScreen(), nullptr);
    navigation->popToRootViewControllerAnimated(false);
    harness.flush();
    // Port 1 on the local machine refuses the connection, so the failure comes from a host that
    // can be reached and not from a missing route.
    ASSERT_FALSE(ZLCoreData::setOrganizationWithName(QStringLiteral("Sample"), QStringLiteral("1"), QStringLiteral("http://127.0.0.1:1")));

    const auto stored = open(QStringLiteral("SALES_ORDERS"));
    settle(stored);
    EXPECT_TRUE(stored->opened) << harness.alertMessage().toStdString();
    EXPECT_NE(reportScreen(), nullptr);
    EXPECT_EQ(ZLCoreData::backStackArray().size(), 1);
}

} // namespace

namespace {

using namespace openingtest;

TEST_F(OpeningTest, EmptyMetadataForAReportWithoutTabs_SaysItHasNoTabs)
{
    showMainScreen();
    // The reply is accepted but carries empty data and empty metadata, so the import leaves the
    // report without tabs.
    ASSERT_TRUE(publisher.injectFault({{"purpose", 2}, {"fault", "error"}, {"httpStatus", 200},
                                       {"body", "{\"Status\":51062,\"Data\":{},\"ReportMetaData\":{}}"}}));
    const auto outcome = open(QStringLiteral("SALES_MONTHLY"));
    settle(outcome);
    EXPECT_FALSE(outcome->opened);
    EXPECT_FALSE(waitIsUp());
    EXPECT_EQ(harness.alertMessage(), ReportOpeningFlow::kNoTabsMessage);
    // The flow finds the missing tabs before it adds an entry, so the menu does not lead back to a
    // report that never opened.
    EXPECT_TRUE(ZLCoreData::backStackArray().isEmpty());
}

// Grabs for people to look at: the wait screen over the reports menu while the report is on its
// way, and the report screen it ends on, at both device profiles.
TEST_F(OpeningTest, Grabs_WaitScreenAndOpenedReport)
{
    for (const bool phone : {false, true}) {
        kit::DeviceProfile profile = phone ? kit::DeviceProfile::phone() : tabletWithForceTouch();
        harness.setProfile(profile);
        showMainScreen();
        publisher.clearRecordedRequests();
        // The held reply keeps the wait screen up long enough to be grabbed; without it the report
        // could already be open.
        ASSERT_TRUE(publisher.injectFault({{"purpose", 2}, {"fault", "hold"}}));
        const auto outcome = open(QStringLiteral("SALES_CUSTOMERS"));
        ASSERT_EQ(publisher.waitForHeld(1), 1);
        harness.flush();
        const QString name = phone ? QStringLiteral("phone") : QStringLiteral("tablet");
        EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("wait-%1").arg(name)));
        publisher.releaseHeld();
        // The second grab needs the opening finished, since it shows the report screen and not the
        // wait screen.
        settle(outcome);
        EXPECT_TRUE(outcome->opened);
        EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("report-%1").arg(name)));
    }
}

} // namespace

namespace {

using namespace openingtest;

TEST_F(OpeningTest, PublisherProbe_HeldKeepsTheMainQueueTurningAndTheOpeningGoesOnAfterIt)
{
    showMainScreen();
    // This fault is matched by path and not by purpose, because the probe that precedes the
    // requests carries none.
    ASSERT_TRUE(publisher.injectFault({{"path", "/"}, {"fault", "hold"}}));
    const auto outcome = open(QStringLiteral("SALES_ORDERS"));
    ASSERT_EQ(publisher.waitForHeld(1), 1);
    int turns = 0;
    // All five blocks have to run while the probe is still held. If the flow blocked the main
    // thread for its answer, they could not.
    for (int i = 0; i < 5; ++i)
        dispatch::Queue::main()->async([&turns] { ++turns; });
    EXPECT_TRUE(dispatch::runMainUntil([&] { return turns == 5; }, 20000)) << "the probe holds nobody";
    // The opening neither fails nor sends the report request while the probe is out; both wait for
    // its answer.
    EXPECT_EQ(outcome->calls, 0);
    EXPECT_TRUE(requestsOf(2).isEmpty());
    publisher.releaseHeld();
    settle(outcome);
    EXPECT_TRUE(outcome->opened);
}

} // namespace

namespace {

using namespace openingtest;

TEST_F(OpeningTest, ReportWithCardLayouts_StoresThemBeforeItOpensAndSendsTheirVersionsNextTime)
{
    // The application is chosen before the main screen is shown, so the screen comes up with it
    // and no switch takes place during the test.
    ASSERT_TRUE(ZLCoreData::setSelectedAppID(QStringLiteral("OPS")));
    showMainScreen();
    const auto first = open(QStringLiteral("OPS_BOARD"));
    settle(first);
    EXPECT_TRUE(first->opened) << harness.alertMessage().toStdString();
    // The cards first, then the report (whose import may ask for its dashboard layouts).
    EXPECT_EQ(purposes().mid(0, 2), (QList<int>{17, 2}));
    // No card is in the store at the first opening, so the list of versions goes out empty.
    EXPECT_EQ(requestsOf(17).value(0).value(QLatin1String("CardUpdateIDs")).toArray(), QJsonArray());
    ASSERT_NE(reportScreen(), nullptr);
    EXPECT_EQ(reportScreen()->reportID(), QStringLiteral("OPS_BOARD"));

    navigation->popToRootViewControllerAnimated(false);
    harness.flush();
    // Cleared so that the first two purposes and the card request read below belong to the second
    // opening.
    publisher.clearRecordedRequests();
    const auto second = open(QStringLiteral("OPS_BOARD"));
    settle(second);
    EXPECT_TRUE(second->opened) << harness.alertMessage().toStdString();
    EXPECT_EQ(purposes().mid(0, 2), (QList<int>{17, 2})) << "the cards are up to date, the report follows";
    // The journal masks the item texts; the store says which card was asked about.
    EXPECT_EQ(requestsOf(17).value(0).value(QLatin1String("CardUpdateIDs")).toArray().size(), 1);
    const Ref<ZLReport> report = ZLCoreData::reportWithID(QStringLiteral("OPS_BOARD"));
    ASSERT_TRUE(report);
    const QList<Ref<ZLXib>> cards = report->allXibsSet();
    // One card after two openings: the second answer did not add the same layout again.
    ASSERT_EQ(cards.size(), 1);
    EXPECT_EQ(cards[0]->xibID(), QStringLiteral("TaskCard"));
    // The stored version is what the second request sends, so it must not be empty.
    EXPECT_FALSE(cards[0]->updateID().isEmpty());
}

} // namespace

namespace {

using namespace openingtest;

TEST_F(OpeningTest, TileTap_InTheReportsMenuOpensThatReport)
{
    showMainScreen();
    MainReportsMenuViewController *menu = mainScreen->reportsMenuViewController();
    ASSERT_NE(menu, nullptr);
    const std::vector<Ref<ZLFolder>> folders = menu->foldersArray();
    ASSERT_FALSE(folders.empty());
    // The expected report is read from the same list of visible reports that the menu shows, so
    // the test does not rely on a fixed report in first place.
    const QList<Ref<ZLReport>> reports = folders.front()->ReportsArrayOfVisibleReports();
    ASSERT_FALSE(reports.isEmpty());
    const QString tapped = reports.front()->reportID();
    // The tap is played by calling the selection method directly, with no collection view. Item 0
    // of section 0 is the first visible report of the first folder.
    menu->didSelectItemAtIndexPath(nullptr, kit::IndexPath::forItem(0, 0));
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(50); return reportScreen() != nullptr; }, 20000));
    EXPECT_EQ(reportScreen()->reportID(), tapped);
    EXPECT_EQ(requestsOf(2).value(0).value(QLatin1String("ReportID")).toString(), tapped);
}

} // namespace
