// A parameterized report opened through the second parameters form, against the sample
// publisher on loopback: the start option's hand-off, the form's submit with the parameterized
// report request and each way its reply ends, Salesforce renewals, a report that left the store
// while its form was open, and cancel. Bodies are read from the publisher's request journal.

#include "tests/opening/OpeningTestSupport.h"
#include "tests/support/StoreFile.h"

#include "parameters/ParametersRegistration.h"
#include "parameters/ParametrizedScreenViewController.h"
#include "parameters/form/screen/ParametersFormRegistration.h"
#include "parameters/form/screen/ParametersFormViewController.h"

#include "config/Coffer.h"
#include "platform/kit/NavigationItem.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLExternalCredential.h"



namespace openingtest {
namespace {

const QString kVisitsReport = QStringLiteral("PRM_SITE_VISITS");

// Adds the purpose to a fault, so that the case tables need to list only what differs. The object
// is taken by value and the caller's own stays as it was. A purpose already in it is overwritten.
QJsonObject formReplyFault(QJsonObject fault, int purpose = 10)
{
    fault.insert(QStringLiteral("purpose"), purpose);
    return fault;
}

// The stubbed hooks write into this fixture: renewals and prompts count calls, and progress_
// collects the reported progress. openToTheForm clears progress_ but not the two counters, so a
// test with several cases sets those back itself.
class ParametersFormOpening : public OpeningTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(publisher.addSampleReports({kVisitsReport}, QStringLiteral("OPS")));
        ASSERT_TRUE(publisher.useSampleFiles({QStringLiteral("dataitems/DI_PRM_CONTACTS.json"), QStringLiteral("dataitems/DI_PRM_PRIORITIES.json"),
                                              QStringLiteral("dataitems/DI_PRM_PURPOSES.json"), QStringLiteral("dataitems/DI_PRM_SITES.json"),
                                              QStringLiteral("dataitems/DI_PRM_VISITS.json"),
                                              QStringLiteral("dataitems/DI_PRM_SPARE_PARTS.json"), QStringLiteral("dataitems/DI_PRM_SUPPLIERS.json")}));
        OpeningTest::SetUp();
        useProductColours();
        registerParameterScreen();
        registerParametersForm();
        // The app's own hooks, with the option on.
        ReportOpeningFlow::shared().reset();
        // Option and stubs are set after reset(), so they are what each test meets, whatever an
        // earlier test left in the shared flow.
        ReportOpeningFlow::shared().setUsesSecondParametersForm(true);
        ReportOpeningFlow::Hooks &hooks = ReportOpeningFlow::shared().hooks();
        hooks.progressWitness = [this](float progress) { progress_.push_back(progress); };
        // Answers with the renewalStatus in force at the moment of the call, on a later turn of
        // the main queue. The text is passed with every status, but the tests expect to see it
        // only where the renewal did not succeed.
        hooks.revalidateSalesforceToken = [this](ReportOpeningFlow::RenewalCompletion completion) {
            ++renewals;
            dispatch::Queue::main()->async([completion, status = renewalStatus] { completion(status, QStringLiteral("Renewal failed")); });
        };
        // Counts the sign-in prompt and answers false, as if the user had not signed in. The flow
        // then has to end in an alert and not in another request.
        hooks.showSalesForcePopup = [this](MainScreenViewController *, ReportOpeningFlow::Completion completion) {
            ++prompts;
            dispatch::Queue::main()->async([completion] { completion(false); });
        };
        ASSERT_TRUE(ZLCoreData::setSelectedAppID(QStringLiteral("OPS")));
    }

    // The option lives in the shared flow and would otherwise still be on for the next test.
    void TearDown() override
    {
        ReportOpeningFlow::shared().setUsesSecondParametersForm(false);
        OpeningTest::TearDown();
    }

    // The form if it is the top of a presented navigation controller, else null. The tests take
    // null as "the form has closed".
    ParametersFormViewController *form() const
    {
        for (kit::ViewController *shown : harness.presentedChain())
            if (auto *navigation = dynamic_cast<kit::NavigationController *>(shown))
                if (auto *screen = dynamic_cast<ParametersFormViewController *>(navigation->topViewController()))
                    return screen;
        return nullptr;
    }

    // Looks the model up in the form now shown, and gives null when there is no form or, as the
    // wait in openToTheForm relies on, while the model is not there yet.
    ParameterViewModel::Ref model(const char *id) const { return form() ? form()->modelForID(QLatin1String(id)) : nullptr; }

    // Opens "Site visits" to its form and waits until the contacts of the default site are in.
    void openToTheForm()
    {
        showMainScreen();
        const auto outcome = open(kVisitsReport);
        settle(outcome);
        // Opening a parameterized report stops at the form, so the outcome must not say that the
        // report was opened.
        EXPECT_FALSE(outcome->opened);
        ASSERT_TRUE(dispatch::runMainUntil([&] { return form() != nullptr && model("P_PRM_CONTACT") != nullptr; }, 20000));
        ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(20); return !model("P_PRM_CONTACT")->isWaiting(); }, 20000));
        harness.flush();
        // The lists loaded while the form opened have left requests and perhaps progress behind.
        // Clearing both makes the counts in the tests start at the open form.
        publisher.clearRecordedRequests();
        progress_.clear();
    }

    // Submits and waits until the wait screen is down and the flow is no longer opening. The wait
    // ends at the first poll that finds neither, so submit() must have set one of them going by
    // then. The extra 200 ms let an alert or a closing form arrive before the test looks.
    void submitAndSettle(int timeoutMs = 20000)
    {
        ASSERT_TRUE(form());
        form()->submit();
        ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(20); return !waitIsUp() && !ReportOpeningFlow::shared().isOpening(); },
                                           timeoutMs));
        dispatch::runMainFor(200);
        harness.flush();
    }

    int renewals = 0;
    int prompts = 0;
    // What the next renewal answers. As the Salesforce cases show, 1 sends the request again, 2
    // leads to the sign-in prompt and 3 ends with the failure text.
    int renewalStatus = 1;
};

TEST_F(ParametersFormOpening, Option_OpensTheForm_AsAFormSheetOfTheNavigation)
{
    openToTheForm();
    ParametersFormViewController *shown = form();
    ASSERT_TRUE(shown);
    kit::NavigationController *formNavigation = shown->navigationController();
    ASSERT_TRUE(formNavigation);
    EXPECT_EQ(formNavigation->presentingViewController(), navigation.get());
    EXPECT_EQ(formNavigation->modalPresentationStyle(), kit::ModalPresentationStyle::FormSheet);
    EXPECT_EQ(shown->title(), QStringLiteral("Site visits"));
    // The report ID travels with the form as its callback object.
    EXPECT_EQ(shown->callBackObject(), QVariant(kVisitsReport));
    EXPECT_EQ(shown->delegate(), static_cast<ParametersFormDelegate *>(mainScreen.get()));
    EXPECT_EQ(shown->paramsTableView()->numberOfRowsInSection(0), 13) << "every visible parameter of the sample";
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("parameters_form_site_visits_tablet")));
    // "Visited from" opens in place.
    const auto from = model("P_PRM_FROM");
    // Rows follow the visible models, so the index has to come from that list and not from all the
    // models of the form.
    const int row = int(shown->visibleParametersViewModels().indexOf(from));
    // Brings the row to the top without animation, so that the editor opening below it is inside
    // the picture taken next.
    shown->paramsTableView()->scrollToRow(kit::IndexPath::forRow(row, 0), kit::TableView::ScrollPosition::Top, false);
    shown->didSelectRowAtIndexPath(shown->paramsTableView(), kit::IndexPath::forRow(row, 0));
    harness.flush();
    EXPECT_TRUE(from->isExpanded());
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("parameters_form_date_open_tablet")));
    harness.setProfile(kit::DeviceProfile::phone());
    harness.flush();
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("parameters_form_date_open_phone")));
}

TEST_F(ParametersFormOpening, WithoutTheOption_TheParameterScreenOpens)
{
    // SetUp has registered both screens and turned the option on. With only the option changed, it
    // alone decides which of the two opens.
    ReportOpeningFlow::shared().setUsesSecondParametersForm(false);
    showMainScreen();
    const auto outcome = open(kVisitsReport);
    settle(outcome);
    auto parameterScreen = [&]() -> ParametrizedScreenViewController * {
        for (kit::ViewController *shown : harness.presentedChain())
            if (auto *nav = dynamic_cast<kit::NavigationController *>(shown))
                if (auto *screen = dynamic_cast<ParametrizedScreenViewController *>(nav->topViewController()))
                    return screen;
        return nullptr;
    };
    EXPECT_TRUE(dispatch::runMainUntil([&] { return parameterScreen() != nullptr; }, 20000));
    EXPECT_EQ(form(), nullptr);
}

TEST_F(ParametersFormOpening, Submit_SouthRegion_OpensTheVisitsReport_ThenClosesTheForm)
{
    openToTheForm();
    const auto region = model("P_PRM_REGION");
    // The first row is the region, and choosing it opens the picker that the next lines look for
    // at the top.
    form()->didSelectRowAtIndexPath(form()->paramsTableView(), kit::IndexPath::forRow(0, 0));
    harness.flush();
    auto *picker = dynamic_cast<BaseFormPickerViewController *>(harness.topViewController());
    ASSERT_TRUE(picker);
    // Hands the choice to the form as the picker would. The 1 picks the entry that appears in the
    // request below with the ValueID "South".
    form()->formPicker(picker, QList<qint64>{1}, region);
    // The contacts may be loading again after the change of region. The submit waits for them, and
    // the journal is cleared afterwards so that such list requests are not left in it.
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(20); return !model("P_PRM_CONTACT")->isWaiting(); }, 20000));
    publisher.clearRecordedRequests();
    // Counted before the submit, because the form is gone afterwards. The request has to carry
    // every model of the form, not just the visible ones.
    const int models = int(form()->parametersViewModels().size());
    submitAndSettle();
    EXPECT_EQ(form(), nullptr) << harness.alertMessage().toStdString();
    ASSERT_NE(reportScreen(), nullptr);
    EXPECT_EQ(reportScreen()->reportID(), kVisitsReport);
    EXPECT_TRUE(ZLCoreData::backStackArray().isEmpty());
    const QList<QJsonObject> sent = requestsOf(10);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_FALSE(sent[0].contains(QLatin1String("RequestID")));
    EXPECT_FALSE(sent[0].contains(QLatin1String("ExternalCredentials")));
    EXPECT_EQ(sent[0].value(QLatin1String("ReportID")).toString(), kVisitsReport);
    const QJsonArray parameters = sent[0].value(QLatin1String("Parameters")).toArray();
    ASSERT_EQ(parameters.size(), models);
    EXPECT_EQ(parameters.at(0).toObject().value(QLatin1String("ParameterID")).toString(), QStringLiteral("P_PRM_REGION"));
    EXPECT_EQ(parameters.at(0).toObject().value(QLatin1String("ValueID")).toString(), QStringLiteral("South"));
    // At least three values are needed for the positions read below, so this is an ASSERT: front()
    // and at(1) on a shorter list would end the test run.
    ASSERT_GE(progress_.size(), 3u);
    EXPECT_FLOAT_EQ(progress_.front(), 0.0f);
    EXPECT_FLOAT_EQ(progress_.at(1), 0.1f);
    // The last value reported is 0.99 and not 1.
    EXPECT_FLOAT_EQ(progress_.back(), 0.99f);
    // Progress may stand still but never go back. The loop starts at 1 because each value is
    // compared with the one before it.
    for (size_t i = 1; i < progress_.size(); ++i)
        EXPECT_GE(progress_.at(i), progress_.at(i - 1));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("parameters_form_visits_report_tablet")));
}

TEST_F(ParametersFormOpening, ReplyBranches)
{
    // Two rows need a second look. Status 51061 with empty Data and ReportMetaData passes as a
    // success and fails only later, for want of tabs. Data given as [1] and ReportMetaData as "x"
    // are not errors of their own either: they count as empty and end with the same message.
    const struct
    {
        const char *name;
        QJsonObject fault;
        QString message;  // empty: no alert
        bool formStays;
        bool opened;
    } cases[] = {
        {"refused with markup", {{"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":3,\"Msg\":\"<b>No</b>\"}"}},
         QStringLiteral("<b>No</b>"), true, false},
        {"refused without a text", {{"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":3}"}},
         ReportOpeningFlow::kReportErrorMessage, true, false},
        {"unchanged is a success", {{"fault", "error"}, {"httpStatus", 200},
                                    {"body", "{\"Status\":51061,\"Data\":{},\"ReportMetaData\":{}}"}},
         ReportOpeningFlow::kNoTabsMessage, true, false},
        {"data and metadata not dictionaries", {{"fault", "error"}, {"httpStatus", 200},
                                                {"body", "{\"Status\":1,\"Data\":[1],\"ReportMetaData\":\"x\"}"}},
         ReportOpeningFlow::kNoTabsMessage, true, false},
        {"garbage", {{"fault", "malformed"}}, QString(), true, false},
        {"metadata changed", {{"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":51066}"}}, QString(), false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        openToTheForm();
        QJsonObject fault = c.fault;
        // Limits the fault to one reply, so that it cannot reach a request beyond the one under
        // test. The case itself is const, hence the copy.
        fault.insert(QStringLiteral("count"), 1);
        ASSERT_TRUE(publisher.injectFault(formReplyFault(fault)));
        submitAndSettle();
        EXPECT_EQ(requestsOf(10).size(), 1);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(harness.alertMessage(), c.message);
        } else if (c.formStays) {
            // For the garbled reply the exact text is left open. The test asks only that the user
            // is told something.
            EXPECT_FALSE(harness.alertMessage().isEmpty());
        } else {
            EXPECT_EQ(harness.currentAlert(), nullptr);
        }
        EXPECT_EQ(form() != nullptr, c.formStays);
        EXPECT_EQ(reportScreen() != nullptr, c.opened);
        if (!c.formStays) {
            // When the form closes without an alert, a request of purpose 1 must have followed.
            EXPECT_FALSE(requestsOf(1).isEmpty());
        }
        if (harness.currentAlert())
            harness.triggerAlertAction(QStringLiteral("OK"));
        harness.flush();
        // Back to the main screen for the next case.
        if (form())
            form()->cancel();
        harness.flush();
        ASSERT_EQ(form(), nullptr);
        // Removes a fault that was not used, so that it cannot hit the next case.
        publisher.clearFaults();
    }
}

// A reply the store cannot take, its data or its tabs: the failure is told over the form, which
// stays for another try, and no wait screen is left up.
TEST_F(ParametersFormOpening, ImportThatCannotBeSaved_IsTold_NoWaitScreenLeft)
{
    // The table names come from the store's model, so they follow a renamed table. The expected
    // message tells which half of the import failed: the data items or the tabs.
    const struct
    {
        const char *name;
        QString table;
        QString message;
    } cases[] = {
        {"data", main()->model().entity(ZLDataItem::entityName())->tableName(), ReportOpeningFlow::kNoDataMessage},
        {"metadata", main()->model().entity(ZLTab::entityName())->tableName(), ReportOpeningFlow::kNoTabsMessage},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        openToTheForm();
        // From here on the store file refuses every new or changed row of the table.
        ASSERT_TRUE(tests::runOnStoreFile(QStringLiteral("CREATE TRIGGER refuse_insert BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'refused'); END;"
                                                  "CREATE TRIGGER refuse_update BEFORE UPDATE ON %1 BEGIN SELECT RAISE(ABORT, 'refused'); END;")
                                       .arg(c.table)));
        {
            // Captures what is logged while the store refuses the rows, and ends with this block
            // so that later output is not held back.
            platform::log::Capture quiet;
            submitAndSettle();
        }
        EXPECT_EQ(requestsOf(10).size(), 1);
        EXPECT_FALSE(waitIsUp());
        EXPECT_FALSE(ReportOpeningFlow::shared().isOpening());
        EXPECT_EQ(harness.alertMessage(), c.message);
        EXPECT_NE(form(), nullptr) << "the form stays for another try";
        EXPECT_EQ(reportScreen(), nullptr);
        // The triggers must go before the form is closed and the next case begins. Otherwise they
        // would go on refusing rows, and creating them again under the same names would fail.
        ASSERT_TRUE(tests::runOnStoreFile(QStringLiteral("DROP TRIGGER refuse_insert; DROP TRIGGER refuse_update;")));
        if (harness.currentAlert())
            harness.triggerAlertAction(QStringLiteral("OK"));
        harness.flush();
        if (form())
            form()->cancel();
        harness.flush();
        ASSERT_EQ(form(), nullptr);
    }
}

TEST_F(ParametersFormOpening, PublisherStopped_ToldItsDescription_FormStays)
{
    openToTheForm();
    publisher.stop();
    submitAndSettle();
    // The text is the connection's own description and may differ between systems, so only its
    // presence is checked.
    EXPECT_FALSE(harness.alertMessage().isEmpty());
    EXPECT_NE(form(), nullptr);
    EXPECT_EQ(reportScreen(), nullptr);
}

TEST_F(ParametersFormOpening, NoNetwork_ToldOffline_FormStays)
{
    openToTheForm();
    // An address no network here routes: the request finds no network at all.
    ASSERT_FALSE(ZLCoreData::setOrganizationWithName(QStringLiteral("Sample"), QStringLiteral("1"), QStringLiteral("http://255.255.255.255:9")));
    submitAndSettle();
    // Here the fixed offline message is expected, unlike with a stopped publisher, where the
    // network is there but nobody answers.
    EXPECT_EQ(harness.alertMessage(), ReportOpeningFlow::kOfflineMessage);
    EXPECT_NE(form(), nullptr);
    EXPECT_EQ(reportScreen(), nullptr);
}

TEST_F(ParametersFormOpening, HeldReply_CancelOnTheWaitScreenEndsIt_AtTheForm)
{
    openToTheForm();
    ASSERT_TRUE(publisher.injectFault(formReplyFault({{"fault", "hold"}, {"count", 1}})));
    form()->submit();
    // Returns once the request has reached the publisher, so the cancel below meets a request that
    // is really under way.
    ASSERT_EQ(publisher.waitForHeld(1), 1);
    harness.flush();
    ASSERT_TRUE(waitIsUp());
    EXPECT_TRUE(wait()->isCancelable());
    wait()->cancelButtonAction();
    harness.flush();
    EXPECT_FALSE(waitIsUp());
    EXPECT_FALSE(ReportOpeningFlow::shared().isOpening());
    // The reply is let go only after the cancel. The 300 ms give it time to arrive, and it must
    // then neither open the report nor raise an alert.
    publisher.releaseHeld();
    dispatch::runMainFor(300);
    harness.flush();
    EXPECT_NE(form(), nullptr);
    EXPECT_EQ(reportScreen(), nullptr);
    EXPECT_EQ(harness.currentAlert(), nullptr);
}

TEST_F(ParametersFormOpening, SalesforceRefusals_OneRenewalPerRequest_ThenTheSignIn)
{
    // refusals is the number of replies with status 51104. "renewed, then refused again" runs like
    // this: the first refusal calls the renewal, which answers 1, the request is repeated and
    // refused again, and now the sign-in prompt comes instead of a second renewal. The prompt
    // answers false, so the case ends with the authentication message after two requests, one
    // renewal and one prompt.
    const struct
    {
        const char *name;
        int renewal;
        int refusals;
        int renewals;
        int prompts;
        int requests;
        QString message;
    } cases[] = {
        {"renewed, then refused again", 1, 2, 1, 1, 2, ReportOpeningFlow::kAuthenticationFailed},
        {"renewed and accepted", 1, 1, 1, 0, 2, ReportOpeningFlow::kNoTabsMessage},
        {"sign-in needed", 2, 1, 1, 1, 1, QStringLiteral("Renewal failed")},
        {"renewal failed", 3, 1, 1, 0, 1, QStringLiteral("Renewal failed")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The counters are those of the fixture and would otherwise add up from case to case.
        renewals = prompts = 0;
        renewalStatus = c.renewal;
        openToTheForm();
        ASSERT_TRUE(publisher.injectFault(
            formReplyFault({{"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":51104}"}, {"count", c.refusals}})));
        // Queues a second reply behind the refusal: a success with nothing in it. An accepted
        // repeat therefore ends in the "no tabs" alert, and every row can be waited for in the
        // same way. Where no repeat is sent this reply stays unused, and clearFaults() takes it
        // away at the end of the case.
        if (c.refusals == 1) {
            ASSERT_TRUE(publisher.injectFault(formReplyFault(
                {{"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":1,\"Data\":{},\"ReportMetaData\":{}}"}, {"count", 1}})));
        }
        form()->submit();
        // Waits for the alert itself, since each row ends in one, after its renewal and prompt
        // have been answered.
        ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(20); return harness.currentAlert() != nullptr; }, 20000));
        EXPECT_EQ(renewals, c.renewals);
        EXPECT_EQ(prompts, c.prompts);
        EXPECT_EQ(requestsOf(10).size(), c.requests);
        EXPECT_EQ(harness.alertMessage(), c.message);
        EXPECT_NE(form(), nullptr);
        harness.triggerAlertAction(QStringLiteral("OK"));
        harness.flush();
        form()->cancel();
        harness.flush();
        publisher.clearFaults();
    }
}

TEST_F(ParametersFormOpening, SalesforceCredentialWithoutToken_LeftOut_RequestStillSent)
{
    const Ref<ZLReport> report = ZLCoreData::reportWithID(kVisitsReport);
    ASSERT_TRUE(report);
    // Gives the stored report a Salesforce credential. Its token is then removed from the Coffer,
    // so the body is built for a credential that has nothing to send.
    Ref<ZLExternalCredential> credential = ZLCoreData::mainContext()->insert<ZLExternalCredential>();
    credential->setCredentialID(QStringLiteral("SF1"));
    credential->setType(QStringLiteral("SalesForce"));
    report->addExternalCredentialsObject(credential.get());
    save();
    (void)Coffer::removeValueForKey(QStringLiteral("zlsftoken"));
    // The body is built directly, with no parameters and without opening the form, so nothing goes
    // to the publisher.
    const QJsonObject body = ReportOpeningFlow::formParameterizedBody(report, {});
    EXPECT_EQ(body.value(QLatin1String("ExternalCredentials")).toArray(), QJsonArray());
    EXPECT_FALSE(body.contains(QLatin1String("RequestID")));
    // Building the body must not ask the user to sign in.
    EXPECT_EQ(prompts, 0);
}

TEST_F(ParametersFormOpening, ReportLeftTheStore_SendsNothing_SaysSo_ClosesTheForm)
{
    openToTheForm();
    const Ref<ZLReport> report = ZLCoreData::reportWithID(kVisitsReport);
    ASSERT_TRUE(report);
    // The report is deleted while its form is open. The form has only the report's ID to go by, so
    // the submit finds out that the report is gone when it looks it up.
    ZLCoreData::mainContext()->deleteObject(report.get());
    save();
    form()->submit();
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(20); return harness.currentAlert() != nullptr; }, 20000));
    EXPECT_EQ(harness.alertMessage(), ReportOpeningFlow::kReportErrorMessage);
    EXPECT_EQ(form(), nullptr);
    // The check for the report comes before the sending, so not even one report request may be in
    // the journal.
    EXPECT_TRUE(requestsOf(10).isEmpty());
    EXPECT_FALSE(waitIsUp());
}

TEST_F(ParametersFormOpening, Cancel_ClosesTheForm_SendsNothing)
{
    openToTheForm();
    // Taps the real button in the navigation bar instead of calling cancel(), so the wiring of the
    // button is tested too.
    ASSERT_TRUE(harness.tap(*form()->navigationItem().leftBarButtonItem()));
    harness.flush();
    EXPECT_EQ(form(), nullptr);
    EXPECT_TRUE(requestsOf(10).isEmpty());
    // Nothing may be left over the main navigation once the form has closed.
    EXPECT_EQ(harness.topViewController(), navigation.get());
}

} // namespace
} // namespace openingtest
