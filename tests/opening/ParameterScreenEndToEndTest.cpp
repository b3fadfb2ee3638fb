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

} // namespace
} // namespace openingtest
