// Pushes and shortcuts reaching the main screen: what is shown above it goes, the application is
// switched when needed, and a pushed report opens through the report opening.

#include "tests/opening/OpeningTestSupport.h"

#include "shell/PushObject.h"

namespace {

using namespace openingtest;

// A push that opens without its alert carries the top-level "showAlert" mark (its value does not
// count); one that asks first carries none.
QVariantMap pushPayload(const QString &reportID, const QString &appID, bool showAlert)
{
    // The alert text, title and both IDs sit inside the nested "aps" map, so the "showAlert" mark
    // added below is a sibling of "aps" and not one of its entries.
    QVariantMap payload{{QStringLiteral("aps"), QVariantMap{{QStringLiteral("alert"), QStringLiteral("New figures")},
                                                            {QStringLiteral("title"), QStringLiteral("Sales")},
                                                            {QStringLiteral("reportID"), reportID},
                                                            {QStringLiteral("appID"), appID}}}};
    if (!showAlert)
        payload.insert(QStringLiteral("showAlert"), false);
    return payload;
}

// Gives one entry for each body in the order received. Comparing the result with a one-element
// list therefore checks the report asked for and also that no second request was sent; a body
// without a "ReportID" shows up as an empty string.
QStringList reportIDsRequested(const QList<QJsonObject> &bodies)
{
    QStringList ids;
    for (const QJsonObject &body : bodies)
        ids << body.value(QLatin1String("ReportID")).toString();
    return ids;
}

class PushRoutingTest : public OpeningTest
{
protected:
    // A screen presented over the main screen, as a form or a panel would be.
    kit::Ref<kit::ViewController> presentForm()
    {
        auto form = std::make_shared<kit::ViewController>();
        form->setTitle(QStringLiteral("Form"));
        navigation->present(form, false);
        harness.flush();
        // This has to be an EXPECT, because the ASSERT macros return without a value and cannot
        // stand in a function that returns one.
        EXPECT_EQ(navigation->presentedViewController(), form.get());
        return form;
    }
};

TEST_F(PushRoutingTest, ColdStartPush_OpensThePushedReportAndNotTheDefaultOne)
{
    // SALES_CUSTOMERS is the current application's default report.
    PushNotifHandler::defaultHandler().addPendingPush(pushPayload(QStringLiteral("SALES_ORDERS"), QStringLiteral("SALES"), false));
    // The push is already queued at this point, so showing the main screen is what sets the
    // opening going; the test calls no opening itself.
    showMainScreen(false);
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(50); return reportScreen() != nullptr; }, 20000));
    // The extra half second gives a second opening time to show itself. If the default report were
    // also requested, the list below would hold two IDs and the comparison would fail.
    dispatch::runMainFor(500);
    harness.flush();
    EXPECT_EQ(reportScreen()->reportID(), QStringLiteral("SALES_ORDERS"));
    EXPECT_EQ(reportIDsRequested(requestsOf(2)), QStringList{QStringLiteral("SALES_ORDERS")});
    EXPECT_EQ(harness.currentAlert(), nullptr) << harness.alertMessage().toStdString();
    // The opening asked for its wait screen before the main screen was on screen, and its work
    // ended: no wait screen comes up afterwards with nobody to take it down.
    EXPECT_FALSE(waitIsUp());
    EXPECT_FALSE(wait()->isWaitingToBePresented());
}

TEST_F(PushRoutingTest, FirstAppearanceWithoutAPush_OpensTheDefaultReportByItself)
{
    showMainScreen(false);
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(50); return reportScreen() != nullptr; }, 20000));
    EXPECT_EQ(reportScreen()->reportID(), QStringLiteral("SALES_CUSTOMERS"));
    EXPECT_EQ(reportIDsRequested(requestsOf(2)), QStringList{QStringLiteral("SALES_CUSTOMERS")});
}

TEST_F(PushRoutingTest, PushWhileAnOpeningWaitsForItsReply_ReplacesItCleanly)
{
    showMainScreen();
    ASSERT_TRUE(publisher.injectFault({{"purpose", 2}, {"fault", "hold"}}));
    const auto first = open(QStringLiteral("SALES_MONTHLY"));
    // Waiting for the held request proves that the first opening has reached the publisher, so the
    // push arrives in the middle of it and not before it began.
    ASSERT_EQ(publisher.waitForHeld(1), 1);
    PushNotifHandler::defaultHandler().didRecviePushNotification(
        pushPayload(QStringLiteral("SALES_ORDERS"), QStringLiteral("SALES"), false));
    // The pushed report has to appear while the first reply is still held, so the new opening
    // neither waits for the old one nor runs into the same hold.
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(50); return reportScreen() != nullptr; }, 20000));
    // Now the reply of the replaced opening is let go. It must neither open SALES_MONTHLY over the
    // pushed report nor raise an alert.
    publisher.releaseHeld();
    EXPECT_TRUE(dispatch::runMainUntil([&] { harness.flush(50); return first->calls > 0 && !waitIsUp(); }, 20000));
    dispatch::runMainFor(500);
    harness.flush();
    // A replaced opening still owes its caller an answer: its completion runs once, with false.
    EXPECT_EQ(first->calls, 1);
    EXPECT_FALSE(first->opened);
    EXPECT_EQ(reportScreen()->reportID(), QStringLiteral("SALES_ORDERS"));
    // The main screen and one report screen make two; a report pushed by the late reply would make
    // three.
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_EQ(harness.currentAlert(), nullptr) << harness.alertMessage().toStdString();
    EXPECT_FALSE(waitIsUp());
}

TEST_F(PushRoutingTest, ColdStartPushForAReportNotStored_OpensNothingOfItsOwn)
{
    PushNotifHandler::defaultHandler().addPendingPush(pushPayload(QStringLiteral("GONE"), QStringLiteral("SALES"), false));
    showMainScreen();
    // Nothing is expected to happen, so there is no condition to wait for. The test lets the main
    // queue run for a fixed time and then checks that everything is still absent.
    dispatch::runMainFor(800);
    harness.flush();
    EXPECT_EQ(reportScreen(), nullptr);
    EXPECT_TRUE(requestsOf(2).isEmpty());
    EXPECT_TRUE(requestsOf(9).isEmpty());
    EXPECT_FALSE(ReportOpeningFlow::shared().isOpening());
}

TEST_F(PushRoutingTest, PushWhileAFormIsOpen_DismissesItAndOpensTheReport)
{
    // Both passes share one fixture, so each shows the main screen and clears the recorded
    // requests again; the list compared at the end has to hold the ID of its own pass alone.
    for (const bool withAlert : {false, true}) {
        SCOPED_TRACE(withAlert ? "with its alert" : "without an alert");
        showMainScreen();
        publisher.clearRecordedRequests();
        presentForm();
        PushNotifHandler::defaultHandler().didRecviePushNotification(
            pushPayload(QStringLiteral("SALES_ORDERS"), QStringLiteral("SALES"), withAlert));
        harness.flush();
        if (withAlert) {
            ASSERT_NE(harness.currentAlert(), nullptr);
            EXPECT_TRUE(harness.alertActionTitles().contains(QStringLiteral("Open report")));
            EXPECT_NE(navigation->presentedViewController(), nullptr) << "nothing goes before the user chooses";
            // The chosen action leads to the same result as a push without its alert, so the
            // checks after this block serve both passes.
            harness.triggerAlertAction(QStringLiteral("Open report"));
        }
        ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(50); return reportScreen() != nullptr; }, 20000));
        EXPECT_EQ(reportScreen()->reportID(), QStringLiteral("SALES_ORDERS"));
        EXPECT_EQ(reportIDsRequested(requestsOf(2)), QStringList{QStringLiteral("SALES_ORDERS")});
    }
}

TEST_F(PushRoutingTest, PushForAnotherApplication_SwitchesPopsTheReportScreenAndOpens)
{
    showMainScreen();
    // A report of the first application is opened beforehand, so that the switch has a report
    // screen to take away.
    settle(open(QStringLiteral("SALES_ORDERS")));
    ASSERT_NE(reportScreen(), nullptr);
    publisher.clearRecordedRequests();
    PushNotifHandler::defaultHandler().didRecviePushNotification(
        pushPayload(QStringLiteral("OPS_TASKS"), QStringLiteral("OPS"), false));
    // Waiting for any report screen would end at once on the one already open, so the condition
    // looks at the report ID as well.
    ASSERT_TRUE(dispatch::runMainUntil(
        [&] { harness.flush(50); return reportScreen() && reportScreen()->reportID() == QLatin1String("OPS_TASKS"); }, 20000));
    EXPECT_EQ(ZLCoreData::currentAppID(), QStringLiteral("OPS"));
    EXPECT_EQ(mainScreen->title(), QStringLiteral("Field Operations"));
    EXPECT_EQ(navigation->viewControllers().size(), 2u) << "the first report screen was popped";
    // value(0) gives an empty object when no request was recorded, so a missing request fails the
    // comparison instead of reading past the end of the list.
    const QJsonObject body = requestsOf(2).value(0);
    EXPECT_EQ(body.value(QLatin1String("ApplicationID")).toString(), QStringLiteral("OPS"));
}

TEST_F(PushRoutingTest, ShortcutForAnotherApplication_DismissesAndSwitchesWithoutOpening)
{
    showMainScreen();
    presentForm();
    // The dictionary names an application and no report, so the dismissal and the switch are all
    // that should follow.
    ZLQuickActionsManager::defaultManager().didRecieveQuickActionDict(
        {{ZLQuickActionsManager::kQuickActionAppID, QStringLiteral("OPS")}});
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(50); return navigation->presentedViewController() == nullptr; }, 20000));
    EXPECT_EQ(ZLCoreData::currentAppID(), QStringLiteral("OPS"));
    EXPECT_EQ(mainScreen->title(), QStringLiteral("Field Operations"));
    dispatch::runMainFor(300);
    EXPECT_TRUE(requestsOf(2).isEmpty());
    EXPECT_EQ(reportScreen(), nullptr);
}

TEST_F(PushRoutingTest, ShortcutForTheCurrentApplication_LeavesEverythingAsItIs)
{
    showMainScreen();
    const kit::Ref<kit::ViewController> form = presentForm();
    ZLQuickActionsManager::defaultManager().didRecieveQuickActionDict(
        {{ZLQuickActionsManager::kQuickActionAppID, QStringLiteral("SALES")}});
    dispatch::runMainFor(300);
    harness.flush();
    // Comparing with the kept pointer shows that the very same form is still up, not another
    // screen presented in its place.
    EXPECT_EQ(navigation->presentedViewController(), form.get());
    EXPECT_EQ(ZLCoreData::currentAppID(), QStringLiteral("SALES"));
}

TEST_F(PushRoutingTest, DismissAll_TakesStackedScreensAwayOneByOneBeforeTheCompletion)
{
    showMainScreen();
    presentForm();
    auto second = std::make_shared<kit::ViewController>();
    // Each screen is presented by the one before it, giving the chain navigation, form, second,
    // third. The search for the top screen has to follow it to its end.
    navigation->presentedViewController()->present(second, false);
    auto third = std::make_shared<kit::ViewController>();
    second->present(third, false);
    harness.flush();
    EXPECT_EQ(mainScreen->findTopViewController(), third.get());
    int completions = 0;
    // The check inside the completion shows the order: the whole chain is gone before the
    // completion runs. The counter catches a completion called once for each screen, which would
    // give three.
    mainScreen->dismissAllControllers([&] {
        ++completions;
        EXPECT_EQ(navigation->presentedViewController(), nullptr);
    });
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(50); return completions > 0; }, 20000));
    dispatch::runMainFor(100);
    EXPECT_EQ(completions, 1);
    // With nothing presented, the top screen is the navigation controller and not the main screen
    // inside it.
    EXPECT_EQ(mainScreen->findTopViewController(), navigation.get());
}

} // namespace
