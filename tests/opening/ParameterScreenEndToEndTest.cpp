// A parameterized report opened from the main screen through the parameter screen, against the
// sample publisher on loopback: the defaults shown, the screen's own report request sent and
// answered, the report opened; and the same submit with the publisher stopped.

#include "tests/opening/OpeningTestSupport.h"

#include "parameters/ParametersRegistration.h"
#include "parameters/ParametrizedScreenViewController.h"
#include "templates/base/CellViewModel.h"
#include "templates/base/ZLTemplateDispatch.h"

#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLGrid.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/CoreData/ZLNavigation.h"
#include "Model/CoreData/ZLReportParameterizedDataItem.h"
#include "Model/CoreData/ZLReportParameterizedParameter.h"

#include "platform/kit/AnimationClock.h"
#include "platform/kit/Keyboard.h"

#include <QLineEdit>

namespace openingtest {
namespace {

// Tests reach the screen by opening a report through the real flow, then look up the screen in the
// presented chain and the parameters in the store afresh on each call, so an expectation sees the
// present state and not a copy taken earlier.
class ParameterScreenEndToEndTest : public OpeningTest
{
protected:
    // The sample reports and files are given to the publisher before the base SetUp runs. A failed
    // ASSERT returns from here at once, so without its samples a test gets neither the base set-up
    // nor the registration of the screen.
    void SetUp() override
    {
        // "Site visits" and the tasks list that leads to it, as samples/publisher serves them.
        ASSERT_TRUE(publisher.addSampleReports({QStringLiteral("PRM_SITE_VISITS")}, QStringLiteral("OPS")));
        ASSERT_TRUE(publisher.useSampleFiles({QStringLiteral("reports/OPS_TASKS.json"), QStringLiteral("dataitems/DI_TASKS.json"),
                                              QStringLiteral("dataitems/DI_PRM_CONTACTS.json"), QStringLiteral("dataitems/DI_PRM_PRIORITIES.json"),
                                              QStringLiteral("dataitems/DI_PRM_PURPOSES.json"), QStringLiteral("dataitems/DI_PRM_SITES.json"),
                                              QStringLiteral("dataitems/DI_PRM_VISITS.json"),
                                              QStringLiteral("dataitems/DI_PRM_SPARE_PARTS.json"), QStringLiteral("dataitems/DI_PRM_SUPPLIERS.json")}));
        OpeningTest::SetUp();
        // The grabs show the product's colours.
        useProductColours();
        registerParameterScreen();
        // The app's own hook: the parameter screen over the main screen.
        ReportOpeningFlow::shared().reset();
    }

    // Finds a presented navigation controller whose top is the parameter screen. Null means none
    // is presented, or something else has been pushed on top of it. The tests read null as "the
    // screen has closed", so a pointer kept from an earlier call must not be used after a step
    // that can close the screen.
    ParametrizedScreenViewController *parameterScreen() const
    {
        for (kit::ViewController *shown : harness.presentedChain())
            if (auto *navigation = dynamic_cast<kit::NavigationController *>(shown))
                if (auto *screen = dynamic_cast<ParametrizedScreenViewController *>(navigation->topViewController()))
                    return screen;
        return nullptr;
    }

    // The stored region parameter, or a null reference when the report or the parameter is
    // missing. openToTheParameterScreen asserts it for this report, which is why the tests
    // dereference it directly afterwards.
    static Ref<ZLReportParameter> region()
    {
        const Ref<ZLReport> report = ZLCoreData::reportWithID(QStringLiteral("SALES_BY_REGION"));
        return report ? report->parameterWithID(QStringLiteral("P_REGION")) : Ref<ZLReportParameter>();
    }

    // Opens a report as far as its parameter screen and returns once the screen is presented. A
    // failed ASSERT leaves only this helper and not the test that called it, so a test that needs
    // the screen checks parameterScreen() for itself.
    void openToTheParameterScreen(const QString &reportID = QStringLiteral("SALES_BY_REGION"))
    {
        // Reports are looked up in the chosen application.
        if (!reportID.startsWith(QLatin1String("SALES"))) {
            // A report whose ID does not begin with SALES is taken to belong to OPS, the
            // application SetUp files PRM_SITE_VISITS under. For the SALES reports the selection
            // is left as it is.
            ASSERT_TRUE(ZLCoreData::setSelectedAppID(QStringLiteral("OPS")));
        }
        showMainScreen();
        const auto outcome = open(reportID);
        settle(outcome);
        // The screen may come up only after settle() has returned, so it is waited for, up to 20
        // seconds. The wait ends as soon as the screen is there.
        ASSERT_TRUE(dispatch::runMainUntil([&] { return parameterScreen() != nullptr; }, 20000));
        harness.flush();
        if (reportID == QLatin1String("SALES_BY_REGION")) {
            ASSERT_TRUE(region());
        }
    }

    // Looks the parameter up through the report, so OPS has to be the selected application. Null
    // when either the report or the parameter is not found.
    static Ref<ZLReportParameter> siteVisitsParameter(const char *id)
    {
        const Ref<ZLReport> report = ZLCoreData::reportWithID(QStringLiteral("PRM_SITE_VISITS"));
        return report ? report->parameterWithID(QLatin1String(id)) : Ref<ZLReportParameter>();
    }
};

TEST_F(ParameterScreenEndToEndTest, SalesByRegion_DefaultsShown_Submitted_ReportOpened_ValuesKept)
{
    openToTheParameterScreen();
    ParametrizedScreenViewController *screen = parameterScreen();
    EXPECT_EQ(screen->tableView()->numberOfSections(), 2);
    EXPECT_EQ(region()->selectedValue(), "North");
    dispatch::runMainFor(600);
    harness.flush();
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("parameter_screen_sales_by_region_tablet")));
    // The profile changes while the screen is open, so the submit further down is made from the
    // phone layout and not from the one the screen opened in.
    harness.setProfile(kit::DeviceProfile::phone());
    harness.flush();
    dispatch::runMainFor(300);
    harness.flush();
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("parameter_screen_sales_by_region_phone")));
    // Drops whatever the opening sent from the journal, so that the single request counted below
    // is the submit's own.
    publisher.clearRecordedRequests();
    screen->submitButtonPressed();
    // Both conditions must hold in the same poll: the report is up and the parameter screen is
    // gone. Which of the two comes first is left open. On a timeout the alert text is printed, as
    // it usually tells why.
    ASSERT_TRUE(dispatch::runMainUntil([&] { return reportScreen() != nullptr && parameterScreen() == nullptr; }, 20000))
        << harness.alertMessage().toStdString();
    harness.flush();
    EXPECT_FALSE(waitIsUp());
    // Purpose 10 is the report request in these tests, and purpose 11 the list request of a single
    // parameter.
    const QList<QJsonObject> sent = requestsOf(10);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].value(QLatin1String("ReportID")).toString(), "SALES_BY_REGION");
    EXPECT_FALSE(sent[0].contains(QLatin1String("ExternalCredentials")));
    bool regionSent = false;
    // The array is searched and not indexed, so the place of P_REGION among the parameters may
    // change without breaking the test. ID and label have to match in the same entry.
    for (const QJsonValue &entry : sent[0].value(QLatin1String("Parameters")).toArray())
        regionSent = regionSent || (entry.toObject().value(QLatin1String("ParameterID")).toString() == "P_REGION"
                                    && entry.toObject().value(QLatin1String("ValueLabel")).toString() == "North");
    EXPECT_TRUE(regionSent);
    // The screen submitted: what the report was opened with stays for "Edit Parameters".
    dispatch::runMainFor(100);
    EXPECT_EQ(region()->selectedValue(), "North");
}

// A value still being typed when an answer closes the screen (the report received, or the app
// refused): the typing ends, and the keyboard goes, before the screen starts to leave.
TEST_F(ParameterScreenEndToEndTest, SalesByRegion_AnswerClosesTheScreen_TypingEndsBeforeItLeaves)
{
    struct Case
    {
        const char *name;
        // Empty for the case in which the publisher answers normally and the report is received.
        QJsonObject fault;
    };
    const Case cases[] = {
        {"report received", {}},
        {"app refused", {{"purpose", 10}, {"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":51066}"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        openToTheParameterScreen();
        ParametrizedScreenViewController *screen = parameterScreen();
        ASSERT_TRUE(screen && screen->navigationController());
        // A plain line edit put into the screen's view stands for a parameter's editor, so the
        // test does not depend on which row has one. The view is its Qt parent and deletes it, so
        // the field must not be touched once the screen has been destroyed.
        auto *field = new QLineEdit(screen->view());
        field->show();
        ASSERT_TRUE(kit::keyboard::becomeFirstResponder(field));
        // Shares ownership of the navigation controller, so that it can still be asked about its
        // dismissal after the presenter has let go of it.
        const kit::Ref<kit::ViewController> sheet = screen->navigationController()->shared_from_this();
        if (!c.fault.isEmpty())
            publisher.injectFault(c.fault);
        // With the clock stepped, the dismissal moves on only as the harness advances it, so the
        // loop below can catch the sheet while it is still leaving. The mode is switched after the
        // opening, which therefore runs without stepping.
        kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Stepped);
        // Puts the shared clock back at the end of each case, and also when a failed ASSERT
        // returns early. Left in Stepped mode, the next case would wait for animations nobody
        // advances.
        struct Instant
        {
            ~Instant() { kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Instant); }
        } instant;
        screen->submitButtonPressed();
        bool leaving = false;
        bool typing = true;
        // Moves the animation on by 0.02 in each poll and reads the focus in the first poll that
        // sees the sheet leaving. If the sheet vanishes between two polls the loop still ends, but
        // leaving is then false and typing still true, so both expectations below fail instead of
        // passing unnoticed.
        ASSERT_TRUE(dispatch::runMainUntil([&] {
            harness.advance(0.02);
            leaving = sheet->isBeingDismissed();
            if (leaving)
                typing = field->hasFocus();
            return leaving || !sheet->presentingViewController();
        }, 20000)) << harness.alertMessage().toStdString();
        EXPECT_TRUE(leaving);
        EXPECT_FALSE(typing);
        // Plays the rest of the dismissal in larger steps until the sheet has no presenter, so
        // that the next case opens its screen over a bare main screen.
        ASSERT_TRUE(dispatch::runMainUntil([&] { harness.advance(0.05); return !sheet->presentingViewController(); }, 20000));
        harness.flush();
    }
}

TEST_F(ParameterScreenEndToEndTest, SalesByRegion_PublisherStopped_ToldOffline_ScreenStaysWithItsValues)
{
    openToTheParameterScreen();
    ParametrizedScreenViewController *screen = parameterScreen();
    // Stopped only after the screen is open, so that the submit is the step that meets the missing
    // publisher.
    publisher.stop();
    screen->submitButtonPressed();
    ASSERT_TRUE(dispatch::runMainUntil([&] { return harness.currentAlert() != nullptr; }, 20000));
    EXPECT_EQ(harness.alertMessage(), ParametrizedScreenViewController::OfflineMessage);
    EXPECT_TRUE(harness.alertTitle().isEmpty());
    // When the alert is up, the wait screen must already be gone. The two are not allowed to
    // overlap.
    EXPECT_FALSE(screen->indicationViewController()->presentingViewController());
    ASSERT_TRUE(harness.triggerAlertAction(QStringLiteral("OK")));
    harness.flush();
    // Compares pointers: it has to be the same screen, not a second one opened in its place.
    EXPECT_EQ(parameterScreen(), screen);
    EXPECT_EQ(region()->selectedValue(), "North");
}

// The answers of the screen's report request: each outcome ends with the wait screen gone; a
// failure leaves the screen open with its message, an expired token is renewed once per request
// (a second expiry is the failure), a refusal of the app closes the screen quietly.
TEST_F(ParameterScreenEndToEndTest, ReportRequest_Outcomes_WaitScreenAlwaysGoes_RenewalAtMostOnce)
{
    struct Case
    {
        const char *name;
        QJsonObject fault;
        // In these rows 1 lets the request be sent again, and 3 ends it with the renewal's own
        // text.
        int renewal; // what the token renewal answers; 0: not expected
        // Report requests counted after the submit, the repeat after a renewal included.
        int requests;
        QString message; // empty: no alert
        bool screenStays;
    };
    const QString expired = QStringLiteral("{\"Status\":51104,\"Msg\":\"Token expired\"}");
    // "expired twice" faults two answers: the first 51104 calls the renewal, which answers 1, the
    // request goes out again, and the second 51104 ends it with "Token expired". That makes two
    // requests and one renewal. In "expired, renewal failed" the renewal answers 3, so there is no
    // second request and the alert carries the renewal's text.
    const Case cases[] = {
        {"status not success, its Msg", {{"purpose", 10}, {"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":3,\"Msg\":\"<b>No rows</b>\"}"}}, 0, 1,
         QStringLiteral("<b>No rows</b>"), true},
        {"no Status, no Msg", {{"purpose", 10}, {"fault", "error"}, {"httpStatus", 200}, {"body", "{}"}}, 0, 1,
         ParametrizedScreenViewController::ErrorReceivingData, true},
        {"expired twice", {{"purpose", 10}, {"fault", "error"}, {"httpStatus", 200}, {"body", expired}, {"count", 2}}, 1, 2,
         QStringLiteral("Token expired"), true},
        {"expired, renewal failed", {{"purpose", 10}, {"fault", "error"}, {"httpStatus", 200}, {"body", expired}}, 3, 1,
         QStringLiteral("renewal refused"), true},
        {"app refused", {{"purpose", 10}, {"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":51066}"}}, 0, 1, QString(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        openToTheParameterScreen();
        ParametrizedScreenViewController *screen = parameterScreen();
        ASSERT_TRUE(screen);
        int renewals = 0;
        // Stands in for the token renewal and counts its calls. The answer goes through the main
        // queue, so the screen gets it after its own call has returned and not from inside it. The
        // result is copied into the queued block, while renewals and the case are captured by
        // reference and must outlive the request.
        screen->setRevalidateToken([&renewals, &c](std::function<void(int, const QString &)> done) {
            ++renewals;
            dispatch::Queue::main()->async([done, result = c.renewal] { done(result, QStringLiteral("renewal refused")); });
        });
        publisher.clearRecordedRequests();
        // Injected after the opening, so that the fault is there for the submit's request and is
        // not used up earlier.
        publisher.injectFault(c.fault);
        screen->submitButtonPressed();
        if (!c.message.isEmpty()) {
            ASSERT_TRUE(dispatch::runMainUntil([&] { return harness.currentAlert() != nullptr; }, 20000));
            EXPECT_EQ(harness.alertMessage(), c.message);
            EXPECT_FALSE(screen->indicationViewController()->presentingViewController());
            ASSERT_TRUE(harness.triggerAlertAction(QStringLiteral("OK")));
        } else {
            // No message means that the screen closes by itself, so its disappearance is the end
            // to wait for.
            ASSERT_TRUE(dispatch::runMainUntil([&] { return parameterScreen() == nullptr; }, 20000));
        }
        harness.flush();
        EXPECT_EQ(requestsOf(10).size(), c.requests);
        // An exact count: a second renewal after the second expiry would give 2 and fail here.
        EXPECT_EQ(renewals, c.renewal ? 1 : 0);
        EXPECT_EQ(parameterScreen() != nullptr, c.screenStays);
        // A screen that stayed is closed here, so that each case starts from the main screen. The
        // refused case has closed its own already.
        if (parameterScreen())
            parameterScreen()->cancelButtonPressed();
        harness.flush();
        dispatch::runMainFor(50);
    }
}

// The wait screen's Cancel stops the request at the tap: no alert, the screen stays.
TEST_F(ParameterScreenEndToEndTest, ReportRequest_CancelledFromTheWaitScreen_EndsQuietly)
{
    openToTheParameterScreen();
    ParametrizedScreenViewController *screen = parameterScreen();
    // The publisher keeps the answer back, so the wait screen stays up until it is cancelled and
    // the answer cannot win the race.
    publisher.injectFault({{"purpose", 10}, {"fault", "hold"}});
    screen->submitButtonPressed();
    ASSERT_TRUE(dispatch::runMainUntil([&] { return screen->indicationViewController()->presentingViewController() != nullptr; }, 20000));
    dispatch::runMainFor(200);
    screen->indicationViewController()->cancelButtonAction();
    ASSERT_TRUE(dispatch::runMainUntil([&] { return !screen->indicationViewController()->presentingViewController(); }, 20000));
    // An alert that should not come can only be ruled out after giving it time to appear.
    dispatch::runMainFor(200);
    EXPECT_EQ(harness.currentAlert(), nullptr) << harness.alertMessage().toStdString();
    EXPECT_EQ(parameterScreen(), screen);
}


// The answers to a list request, from the publisher: each ends with the list loaded or failed
// (never loading for ever), an alert only where the user can act, a renewal at most once per
// request, and the request counted as sent.
TEST_F(ParameterScreenEndToEndTest, ListRequest_Outcomes_LoadedOrFailed_RenewalAtMostOnce)
{
    enum class End { Loaded, Failed };
    struct Case
    {
        const char *name;
        QJsonObject fault; // empty: none
        bool stopped;      // the publisher is stopped first
        int renewal;       // what the token renewal answers; 0: not expected
        int requests;
        QString message; // empty: no alert
        End end;
    };
    const QString expired = QStringLiteral("{\"Status\":51104,\"Msg\":\"Token expired\"}");
    // Builds the fault for a list request. HTTP status 200 is deliberate: the refusal is in the
    // Status of the body, so these rows go past the HTTP check. count tells how many answers in a
    // row are replaced.
    auto error = [](const QString &body, int count = 1) {
        return QJsonObject{{"purpose", 11}, {"fault", "error"}, {"httpStatus", 200}, {"body", body}, {"count", count}};
    };
    // In "expired, renewed" only the first answer is replaced: 51104, one renewal answering 1,
    // then a second request that gets the real contacts, so two requests and a loaded list. In "no
    // Status" the Msg is the number 7, which is not shown as a text, and the general message
    // appears instead.
    const Case cases[] = {
        {"loaded", {}, false, 0, 1, QString(), End::Loaded},
        {"HTTP error", {{"purpose", 11}, {"fault", "error"}, {"httpStatus", 500}, {"body", "oops"}}, false, 0, 1,
         ParametrizedScreenViewController::ErrorReceivingData, End::Failed},
        {"connection closed", {{"purpose", 11}, {"fault", "close"}}, false, 0, 1, ParametrizedScreenViewController::ErrorReceivingData, End::Failed},
        {"malformed", {{"purpose", 11}, {"fault", "malformed"}}, false, 0, 1, ParametrizedScreenViewController::ErrorReceivingData, End::Failed},
        {"status not success, its Msg as text", error("{\"Status\":3,\"Msg\":\"<b>No contacts</b>\"}"), false, 0, 1,
         QStringLiteral("<b>No contacts</b>"), End::Failed},
        {"status as a digit string", error("{\"Status\":\"3\",\"Msg\":\"Refused\"}"), false, 0, 1, QStringLiteral("Refused"), End::Failed},
        {"no Status", error("{\"Msg\":7}"), false, 0, 1, ParametrizedScreenViewController::ErrorReceivingData, End::Failed},
        {"expired, renewed", error(expired), false, 1, 2, QString(), End::Loaded},
        {"expired twice", error(expired, 2), false, 1, 2, QStringLiteral("Token expired"), End::Failed},
        {"expired, renewal failed", error(expired), false, 3, 1, QStringLiteral("renewal refused"), End::Failed},
        // Last: the publisher stays down.
        {"no connection", {}, true, 0, 0, QString(), End::Failed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        openToTheParameterScreen(QStringLiteral("PRM_SITE_VISITS"));
        ParametrizedScreenViewController *screen = parameterScreen();
        ASSERT_TRUE(screen);
        // The list members used below belong to the parameterized kind of parameter, so the cast
        // has to succeed before the case goes on.
        const auto contact = platform::store::ref_cast<ZLReportParameterizedParameter>(siteVisitsParameter("P_PRM_CONTACT"));
        ASSERT_TRUE(contact);
        int renewals = 0;
        screen->setRevalidateToken([&renewals, &c](std::function<void(int, const QString &)> done) {
            ++renewals;
            dispatch::Queue::main()->async([done, result = c.renewal] { done(result, QStringLiteral("renewal refused")); });
        });
        publisher.clearRecordedRequests();
        if (!c.fault.isEmpty())
            publisher.injectFault(c.fault);
        if (c.stopped)
            publisher.stop();
        // Called directly instead of through a change of the source value. The parameter must
        // count as waiting by the time the call returns, or the loop below could end before any
        // answer has come.
        screen->requestDataItemForParameterizedParameter(contact);
        EXPECT_TRUE(contact->isWaiting());
        // Waits for both the answer and the storing of the list. Reading the parameter while the
        // list is still being stored could show a half-finished state.
        ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(20); return !contact->isWaiting() && !screen->listsBeingStored(); }, 20000));
        // The result is not asserted here. If no alert comes, the comparison of the text below
        // fails and says which message was expected.
        if (!c.message.isEmpty())
            dispatch::runMainUntil([&] { return harness.currentAlert() != nullptr; }, 20000);
        dispatch::runMainFor(200);
        harness.flush();
        if (c.message.isEmpty()) {
            EXPECT_EQ(harness.currentAlert(), nullptr) << harness.alertMessage().toStdString();
        } else {
            EXPECT_EQ(harness.alertMessage(), c.message);
            EXPECT_TRUE(harness.alertTitle().isEmpty());
            ASSERT_TRUE(harness.triggerAlertAction(QStringLiteral("OK")));
        }
        EXPECT_EQ(renewals, c.renewal ? 1 : 0);
        // The journal is read only where the publisher is still running.
        if (!c.stopped) {
            EXPECT_EQ(requestsOf(11).size(), c.requests);
        }
        // The two flags go together: a loaded list leaves the parameter enabled and without error,
        // a failed one leaves it disabled and marked as an error.
        EXPECT_EQ(contact->isError(), c.end == End::Failed);
        EXPECT_EQ(contact->isEnabled(), c.end == End::Loaded);
        if (c.end == End::Loaded) {
            EXPECT_TRUE(contact->parameterizedDataItem());
        }
        harness.flush();
        if (parameterScreen())
            parameterScreen()->cancelButtonPressed();
        harness.flush();
        dispatch::runMainFor(50);
    }
}

// A quick change of source: the earlier request's answer comes late and is dropped; the list
// is the one the later request asked for.
TEST_F(ParameterScreenEndToEndTest, ListRequest_EarlierAnswerLate_Dropped)
{
    openToTheParameterScreen(QStringLiteral("PRM_SITE_VISITS"));
    ParametrizedScreenViewController *screen = parameterScreen();
    const auto contact = platform::store::ref_cast<ZLReportParameterizedParameter>(siteVisitsParameter("P_PRM_CONTACT"));
    ASSERT_TRUE(contact);
    publisher.clearRecordedRequests();
    // Holds the first answer for 1200 ms. The second request goes out after about 100 ms and is
    // answered at once, so the two answers arrive in the opposite order to their requests.
    publisher.injectFault({{"purpose", 11}, {"fault", "delay"}, {"delayMs", 1200}});
    screen->requestDataItemForParameterizedParameter(contact);
    const quint64 first = screen->listGeneration(contact->parameterID());
    dispatch::runMainFor(100);
    screen->requestDataItemForParameterizedParameter(contact);
    // A new request for the same parameter raises its list generation by exactly one, even though
    // the earlier request has not been answered yet.
    EXPECT_EQ(screen->listGeneration(contact->parameterID()), first + 1);
    // The parameter stops waiting on the second answer, while the first is still being held back.
    ASSERT_TRUE(dispatch::runMainUntil([&] { return requestsOf(11).size() == 2 && !contact->isWaiting(); }, 20000));
    const QString dropped = QStringLiteral("A stale list answer for parameter P_PRM_CONTACT was dropped");
    // The log line is the sign that the late answer has come and been thrown away, so its wording
    // is part of this test. Without this wait the checks below could run before that answer
    // arrives and prove nothing.
    EXPECT_TRUE(dispatch::runMainUntil([&] { return harness.log().contains(dropped); }, 20000));
    dispatch::runMainFor(200);
    harness.flush();
    EXPECT_FALSE(contact->isError());
    EXPECT_TRUE(contact->isEnabled());
    EXPECT_EQ(harness.currentAlert(), nullptr);
}

// From the tasks list, a task's Site opens "Site visits" with that Site chosen.
TEST_F(ParameterScreenEndToEndTest, TasksList_SiteOpensSiteVisits_WithTheTasksSite)
{
    // The list page itself is not under test: a plain page stands for it.
    ASSERT_TRUE(ZLTemplateDispatch::registerPageFactory(QStringLiteral("ListCollection"), [](const Ref<ZLTemplate> &t) {
        return std::make_shared<TabContainerViewController>(t);
    }));
    // The factory table is shared by the whole process. Taking the page out at the end of the
    // test, early returns included, keeps the plain page from being used for lists in later tests.
    struct Unregister
    {
        ~Unregister() { ZLTemplateDispatch::unregisterPageFactory(QStringLiteral("ListCollection")); }
    } unregister;
    ASSERT_TRUE(ZLCoreData::setSelectedAppID(QStringLiteral("OPS")));
    showMainScreen();
    settle(open(QStringLiteral("OPS_TASKS")));
    // The report screen can exist before it has any pages, so both are waited for. The failure
    // text tells which of the two was missing.
    ASSERT_TRUE(dispatch::runMainUntil(
        [&] { harness.flush(50); return reportScreen() && !reportScreen()->templatesControllersArray().empty(); }, 20000))
        << (reportScreen() ? "no pages" : "no report screen") << " " << harness.alertMessage().toStdString();
    const kit::Ref<TabContainerViewController> page = reportScreen()->templatesControllersArray().front();
    const Ref<ZLGrid> grid = platform::store::ref_cast<ZLGrid>(reportScreen()->templateForPage(0));
    ASSERT_TRUE(grid);
    Ref<ZLGridColumn> site;
    for (const Ref<ZLGridColumn> &column : grid->columns())
        if (column->columnID() == QLatin1String("GC_SITE"))
            site = column;
    ASSERT_TRUE(site && site->navigation());
    Ref<ZLDIRow> task;
    // A grid column and a data item column have different IDs. dataItemColumnID() leads from the
    // Site column to the cell that holds its value in each row. If several tasks are at North
    // Plant the last one is taken, which does not matter, as only the site is checked.
    for (const Ref<ZLDIRow> &row : grid->dataItem()->rowsArray())
        if (const Ref<ZLDICell> cell = row->DIcellForDIcolumnID(site->dataItemColumnID()); cell && cell->value() == "North Plant")
            task = row;
    ASSERT_TRUE(task);
    // A model with just the column and the row is enough to navigate: the column brings the
    // navigation, the row the value to pass on. It takes the place of a tap on the cell.
    CellViewModel model;
    model.setMetaDataColumn(site);
    model.setDiRow(task);
    page->navigateCellModel(model);
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(50); return parameterScreen() != nullptr; }, 20000))
        << harness.alertMessage().toStdString();
    dispatch::runMainFor(300);
    harness.flush();
    ParametrizedScreenViewController *screen = parameterScreen();
    EXPECT_EQ(screen->ReportID(), "PRM_SITE_VISITS");
    // Not the default, Harbour Depot: the task's own.
    EXPECT_EQ(siteVisitsParameter("P_PRM_SITE")->selectedValue(), "North Plant");
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("parameter_screen_site_visits_from_task_tablet")));
    // The change of profile must neither replace the screen nor put the chosen site back to the
    // default, so both are checked again after it.
    harness.setProfile(kit::DeviceProfile::phone());
    harness.flush();
    dispatch::runMainFor(300);
    harness.flush();
    EXPECT_EQ(parameterScreen(), screen) << "the screen stays through the change of profile";
    EXPECT_EQ(siteVisitsParameter("P_PRM_SITE")->selectedValue(), "North Plant");
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("parameter_screen_site_visits_from_task_phone")));
}

} // namespace
} // namespace openingtest
