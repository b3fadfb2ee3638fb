// A parameterized report opened from the main screen through the parameter screen, against the
// sample publisher on loopback: the defaults shown, the screen's own report request sent and
// answered, the report opened; and the same submit with the publisher stopped.

#include "tests/opening/OpeningTestSupport.h"

#include "parameters/ParametersRegistration.h"
#include "parameters/ParametrizedScreenViewController.h"

namespace openingtest {
namespace {

class ParameterScreenEndToEndTest : public OpeningTest
{
protected:
    void SetUp() override
    {
        OpeningTest::SetUp();
        registerParameterScreen();
        // The app's own hook: the parameter screen over the main screen.
        ReportOpeningFlow::shared().reset();
    }

    ParametrizedScreenViewController *parameterScreen() const
    {
        for (kit::ViewController *shown : harness.presentedChain())
            if (auto *navigation = dynamic_cast<kit::NavigationController *>(shown))
                if (auto *screen = dynamic_cast<ParametrizedScreenViewController *>(navigation->topViewController()))
                    return screen;
        return nullptr;
    }

    static Ref<ZLReportParameter> region()
    {
        const Ref<ZLReport> report = ZLCoreData::reportWithID(QStringLiteral("SALES_BY_REGION"));
        return report ? report->parameterWithID(QStringLiteral("P_REGION")) : Ref<ZLReportParameter>();
    }

    void openToTheParameterScreen()
    {
        showMainScreen();
        const auto outcome = open(QStringLiteral("SALES_BY_REGION"));
        settle(outcome);
        ASSERT_TRUE(dispatch::runMainUntil([&] { return parameterScreen() != nullptr; }, 10000));
        harness.flush();
        ASSERT_TRUE(region());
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
    publisher.clearRecordedRequests();
    screen->submitButtonPressed();
    ASSERT_TRUE(dispatch::runMainUntil([&] { return reportScreen() != nullptr && parameterScreen() == nullptr; }, 20000))
        << harness.alertMessage().toStdString();
    harness.flush();
    EXPECT_FALSE(waitIsUp());
    const QList<QJsonObject> sent = requestsOf(10);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].value(QLatin1String("ReportID")).toString(), "SALES_BY_REGION");
    EXPECT_FALSE(sent[0].contains(QLatin1String("ExternalCredentials")));
    bool regionSent = false;
    for (const QJsonValue &entry : sent[0].value(QLatin1String("Parameters")).toArray())
        regionSent = regionSent || (entry.toObject().value(QLatin1String("ParameterID")).toString() == "P_REGION"
                                    && entry.toObject().value(QLatin1String("ValueLabel")).toString() == "North");
    EXPECT_TRUE(regionSent);
    // The screen submitted: what the report was opened with stays for "Edit Parameters".
    dispatch::runMainFor(100);
    EXPECT_EQ(region()->selectedValue(), "North");
}

TEST_F(ParameterScreenEndToEndTest, SalesByRegion_PublisherStopped_ToldOffline_ScreenStaysWithItsValues)
{
    openToTheParameterScreen();
    ParametrizedScreenViewController *screen = parameterScreen();
    publisher.stop();
    screen->submitButtonPressed();
    ASSERT_TRUE(dispatch::runMainUntil([&] { return harness.currentAlert() != nullptr; }, 20000));
    EXPECT_EQ(harness.alertMessage(), ParametrizedScreenViewController::OfflineMessage);
    EXPECT_TRUE(harness.alertTitle().isEmpty());
    EXPECT_FALSE(screen->indicationViewController()->presentingViewController());
    ASSERT_TRUE(harness.triggerAlertAction(QStringLiteral("OK")));
    harness.flush();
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
        int renewal; // what the token renewal answers; 0: not expected
        int requests;
        QString message; // empty: no alert
        bool screenStays;
    };
    const QString expired = QStringLiteral("{\"Status\":51104,\"Msg\":\"Token expired\"}");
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
        screen->setRevalidateToken([&renewals, &c](std::function<void(int, const QString &)> done) {
            ++renewals;
            dispatch::Queue::main()->async([done, result = c.renewal] { done(result, QStringLiteral("renewal refused")); });
        });
        publisher.clearRecordedRequests();
        publisher.injectFault(c.fault);
        screen->submitButtonPressed();
        if (!c.message.isEmpty()) {
            ASSERT_TRUE(dispatch::runMainUntil([&] { return harness.currentAlert() != nullptr; }, 20000));
            EXPECT_EQ(harness.alertMessage(), c.message);
            EXPECT_FALSE(screen->indicationViewController()->presentingViewController());
            ASSERT_TRUE(harness.triggerAlertAction(QStringLiteral("OK")));
        } else {
            ASSERT_TRUE(dispatch::runMainUntil([&] { return parameterScreen() == nullptr; }, 20000));
        }
        harness.flush();
        EXPECT_EQ(requestsOf(10).size(), c.requests);
        EXPECT_EQ(renewals, c.renewal ? 1 : 0);
        EXPECT_EQ(parameterScreen() != nullptr, c.screenStays);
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
    publisher.injectFault({{"purpose", 10}, {"fault", "hold"}});
    screen->submitButtonPressed();
    ASSERT_TRUE(dispatch::runMainUntil([&] { return screen->indicationViewController()->presentingViewController() != nullptr; }, 10000));
    dispatch::runMainFor(200);
    screen->indicationViewController()->cancelButtonAction();
    ASSERT_TRUE(dispatch::runMainUntil([&] { return !screen->indicationViewController()->presentingViewController(); }, 10000));
    dispatch::runMainFor(200);
    EXPECT_EQ(harness.currentAlert(), nullptr) << harness.alertMessage().toStdString();
    EXPECT_EQ(parameterScreen(), screen);
}

} // namespace
} // namespace openingtest
