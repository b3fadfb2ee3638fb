/*
 * Checks how a push payload travels from the application to an observer, and what the resulting
 * push object tells the screen. A push given at launch waits in the shared handler until an
 * observer registers, while one that arrives later goes straight to an observer already there. The
 * Pushes fixture collects deliveries in a list, so launch, activation and registration must come
 * in the order under test. PushParsing skips delivery: the handler turns a payload into an object,
 * whose alert is then presented.
 */
#include "ShellTestSupport.h"

#include "platform/kit/AlertController.h"

namespace shelltest {
namespace {

// The showAlert flag sits beside aps, not inside it. An invalid variant leaves the key out
// altogether, whereas false is a valid value and still adds it; the running cases depend on that
// difference.
QVariantMap payload(const QVariantMap &aps, const QVariant &showAlert = {})
{
    QVariantMap map{{"aps", aps}};
    if (showAlert.isValid())
        map.insert(QStringLiteral("showAlert"), showAlert);
    return map;
}

const QVariantMap kSalesPush{{"alert", "Orders are in"}, {"reportID", "SALES_ORDERS"}, {"appID", "SALES"}};

class Pushes : public ShellTest
{
protected:
    std::shared_ptr<int> observer = std::make_shared<int>(0);
    std::vector<PushObject> received;
    void observe()
    {
        PushNotifHandler::defaultHandler().addPushObserver(observer, [this](const PushObject &push) { received.push_back(push); });
    }
};

TEST_F(Pushes, PushThatLaunchedTheApp_IsKeptAndOpensWithoutItsAlertOnce)
{
    platform::app::LaunchOptions options;
    options.remoteNotification = payload(kSalesPush, true); // the sender's wish does not matter here
    launch(options);
    ASSERT_TRUE(PushNotifHandler::defaultHandler().pendingPush());
    EXPECT_TRUE(received.empty());

    // Registration itself hands over the waiting push, so nothing more is sent between this call
    // and the count of one. It also empties the pending slot, which is why the second observer
    // below gets nothing.
    observe();
    ASSERT_EQ(received.size(), 1u) << "delivered during the registration";
    EXPECT_FALSE(received[0].showsAlert());
    EXPECT_EQ(received[0].openReportID(), QStringLiteral("SALES_ORDERS"));
    EXPECT_EQ(received[0].applicationID(), QStringLiteral("SALES"));
    EXPECT_EQ(received[0].titleText(), QStringLiteral("Notification"));
    EXPECT_FALSE(PushNotifHandler::defaultHandler().pendingPush());

    auto second = std::make_shared<int>(0);
    int again = 0;
    PushNotifHandler::defaultHandler().addPushObserver(second, [&](const PushObject &) { ++again; });
    EXPECT_EQ(again, 0);
}

struct RunningCase
{
    const char *name;
    QVariant showAlert; // invalid: absent
    bool fromBackground;
    bool showsAlert;
};

// Test lines name a case by its name.
void PrintTo(const RunningCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class PushesWhileRunning : public Pushes, public ::testing::WithParamInterface<RunningCase>
{
};

TEST_P(PushesWhileRunning, AlertShowsOnlyWithoutAShowAlertKey_WhateverItsValue)
{
    const RunningCase &c = GetParam();
    launch();
    platform::app::Application &app = platform::app::Application::shared();
    app.becomeActive();
    observe();
    // A badge of 3 gives the final check its meaning: with 0 from the start, it would pass even if
    // the delivery never reset the number.
    app.setApplicationIconBadgeNumber(3);
    platform::app::LaunchOptions options;
    options.remoteNotification = payload(kSalesPush, c.showAlert);
    if (c.fromBackground) {
        app.enterBackground();
        app.handle(options); // the user opened it: the app comes to the front around the delivery
        EXPECT_FALSE(delegate->didEnterForground());
    } else {
        app.deliverRemoteNotification(*options.remoteNotification);
    }
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].showsAlert(), c.showsAlert);
    EXPECT_EQ(received[0].bodyText(), QStringLiteral("Orders are in"));
    EXPECT_EQ(app.applicationIconBadgeNumber(), 0);
}

// The expected flag is true just for a push without the key to an active app. Active with
// showAlert true gives false, the same as with false or the text YES, so the key's presence counts
// and not its value. Opened from the background, the alert stays off even without the key.
INSTANTIATE_TEST_SUITE_P(Cases, PushesWhileRunning,
                         ::testing::Values(RunningCase{"Active", QVariant(), false, true},
                                           RunningCase{"ActiveSenderSaysTrue", true, false, false},
                                           RunningCase{"ActiveSenderSaysFalse", false, false, false},
                                           RunningCase{"ActiveSenderSaysText", QStringLiteral("YES"), false, false},
                                           RunningCase{"OpenedFromBackground", QVariant(), true, false},
                                           RunningCase{"OpenedFromBackgroundSenderSaysTrue", true, true, false}),
                         [](const auto &info) { return std::string(info.param.name); });

struct ParseCase
{
    const char *name;
    std::optional<QVariantMap> payload;
    QString body, report, tab, title, app;
    bool showsAlert;
    QStringList buttons;
};

// Test lines name a case by its name.
void PrintTo(const ParseCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class PushParsing : public ShellTest, public ::testing::WithParamInterface<ParseCase>
{
};

TEST_P(PushParsing, FieldsFallBackPerKeyAndTheAlertOffersTheReport)
{
    const ParseCase &c = GetParam();
    const std::unique_ptr<PushObject> push = PushNotifHandler::defaultHandler().objectForPushUserInfo(c.payload);
    EXPECT_EQ(push->bodyText(), c.body);
    EXPECT_EQ(push->openReportID(), c.report);
    EXPECT_EQ(push->openTabID(), c.tab);
    EXPECT_EQ(push->titleText(), c.title);
    EXPECT_EQ(push->applicationID(), c.app);
    EXPECT_EQ(push->showsAlert(), c.showsAlert);

    bool opened = false;
    root->present(push->alertControllerWithOpenReportHandler([&] { opened = true; }), false);
    harness.flush();
    EXPECT_EQ(harness.alertActionTitles(), c.buttons);
    // The button is there just for a push with a usable report ID. Without it, opened stays false
    // and is not checked.
    if (c.buttons.contains(QStringLiteral("Open report"))) {
        ASSERT_TRUE(harness.triggerAlertAction(QStringLiteral("Open report")));
        harness.flush();
        EXPECT_TRUE(opened);
    }
}

// With aps there, a wrong or missing field falls back by itself: title true becomes Notification
// and alert 5 an empty body, while showsAlert stays true. Without aps the title is empty too and
// showsAlert is false, even though NoAps carries showAlert true. Qt compares null and empty
// strings as equal, so these cases do not tell the two apart.
INSTANTIATE_TEST_SUITE_P(
    Cases, PushParsing,
    ::testing::Values(
        ParseCase{"NoTitleNoTab", payload(kSalesPush), "Orders are in", "SALES_ORDERS", "", "Notification", "SALES", true,
                  {"Cancel", "Open report"}},
        ParseCase{"AllZeroReport",
                  payload({{"alert", "Hi"}, {"reportID", "00000000-0000-0000-0000-000000000000"}, {"title", "News"}}), "Hi", "",
                  "", "News", "", true, {"OK"}},
        ParseCase{"AlertAsDictionary", payload({{"alert", QVariantMap{{"body", "x"}}}, {"tabID", "T1"}}), "", "", "T1",
                  "Notification", "", true, {"OK"}},
        ParseCase{"WrongTypes", payload({{"alert", 5}, {"reportID", 7}, {"title", true}}), "", "", "", "Notification", "", true,
                  {"OK"}},
        ParseCase{"NoAps", QVariantMap{{"showAlert", true}}, QString(), QString(), QString(), QString(), QString(), false, {"OK"}},
        ParseCase{"None", std::nullopt, QString(), QString(), QString(), QString(), QString(), false, {"OK"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Pushes, TagReplacesEverySpace)
{
    // Each space turns into :_: on its own, so two spaces give two of them; a name without spaces
    // comes back as it was.
    EXPECT_EQ(PushNotifHandler::tagForUserName(QStringLiteral("Ann Lee Ray")), QStringLiteral("Ann:_:Lee:_:Ray"));
    EXPECT_EQ(PushNotifHandler::tagForUserName(QStringLiteral("ann@zenlark.example")), QStringLiteral("ann@zenlark.example"));
}

TEST_F(Pushes, DisabledPush_KeepsNothingAndRegistersNoObserver)
{
    PushNotifHandler::defaultHandler().setEnablePush(false);
    // Both routes are tried with push turned off: the pending one before the observer is added and
    // the direct one after it. The empty list therefore covers the kept push as well as the new
    // one.
    PushNotifHandler::defaultHandler().addPendingPush(payload(kSalesPush));
    EXPECT_FALSE(PushNotifHandler::defaultHandler().pendingPush());
    observe();
    PushNotifHandler::defaultHandler().didRecviePushNotification(payload(kSalesPush));
    EXPECT_TRUE(received.empty());
}

} // namespace
} // namespace shelltest
