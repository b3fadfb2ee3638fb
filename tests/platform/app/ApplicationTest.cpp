/*
 * Checks the application object's life cycle, its launch options and the hand-off between two
 * processes by recording what the delegate is told and comparing the calls in order. The
 * application, the kept shortcuts and the device token are shared by the whole process, so the
 * fixture resets the application around every test and the token source after it. Answers that
 * come on a later turn need a running event loop, which runUntil provides while it waits.
 */
#include "platform/app/Application.h"
#include "platform/app/LaunchOptions.h"
#include "platform/app/ShortcutItems.h"
#include "platform/app/SingleInstance.h"
#include "platform/push/DeviceToken.h"
#include "platform/foundation/NotificationCenter.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace platform::app;

namespace {

// Keeps the event loop turning until the condition holds or the time is up. The condition is
// called many times, so it must not change anything.
template <class Condition>
bool runUntil(Condition condition, int milliseconds = 5000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asks once more after the loop, so a condition that came true during the last turn still
    // counts even if the time ran out with it.
    return condition();
}

// Writes each call as a short word, with the part that matters behind a colon, so that a test can
// compare the whole course of events with one list.
class Recorder : public ApplicationDelegate
{
public:
    QStringList calls;
    bool launchAnswer = true;
    LaunchOptions launched;
    bool didFinishLaunchingWithOptions(const LaunchOptions &options) override
    {
        launched = options;
        calls << "launch";
        return launchAnswer;
    }
    void willResignActive() override { calls << "willResignActive"; }
    void didEnterBackground() override { calls << "didEnterBackground"; }
    void willEnterForeground() override { calls << "willEnterForeground"; }
    void didBecomeActive() override { calls << "didBecomeActive"; }
    void willTerminate() override { calls << "willTerminate"; }
    void performActionForShortcutItem(const kit::ShortcutItem &item, std::function<void(bool)> completion) override
    {
        calls << "shortcut:" + item.localizedTitle;
        completion(true);
    }
    void didReceiveLocalNotification(const platform::notify::LocalNotification &n) override { calls << "local:" + n.alertBody; }
    void didReceiveRemoteNotification(const QVariantMap &payload) override
    {
        // Missing keys give an empty map or string in Qt, so a payload without an alert is
        // recorded as "remote:" and does not fail.
        calls << "remote:" + payload.value("aps").toMap().value("alert").toString();
    }
    void didRegisterUserNotificationSettings(int types) override { calls << QStringLiteral("settings:%1").arg(types); }
    void didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray &token) override { calls << "token:" + token; }
    void didFailToRegisterForRemoteNotificationsWithError(const platform::Error &) override { calls << "tokenFailed"; }
};

class ApplicationLife : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The reset comes before the delegate is set, so that the recorder starts with an
        // application that has no state from an earlier test.
        Application::shared().reset();
        Application::shared().setDelegate(recorder);
    }
    void TearDown() override
    {
        Application::shared().reset();
        platform::push::DeviceToken::resetSource();
    }
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    QTemporaryDir dir;

    QString write(const char *name, const QByteArray &data)
    {
        QFile file(dir.filePath(QLatin1String(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        // The file object closes as the function returns, which writes out its buffer, so the
        // caller can read the data at once.
        return file.fileName();
    }
};

TEST_F(ApplicationLife, StatesFollowActivationBackgroundAndQuitting)
{
    Application &app = Application::shared();
    // A delegate that answers false does not stop the application: the answer is passed on by
    // launch(), and the states go on as usual.
    recorder->launchAnswer = false;
    EXPECT_FALSE(app.launch({}));
    EXPECT_EQ(app.applicationState(), ApplicationState::Inactive);
    app.becomeActive();
    app.becomeActive(); // already active: nothing more
    // Entered straight from the active state, so willResignActive has to be reported before
    // didEnterBackground.
    app.enterBackground();
    EXPECT_EQ(app.applicationState(), ApplicationState::Background);
    app.becomeActive();
    // Quitting while active reports willTerminate alone, without resigning first, and the second
    // call adds nothing.
    app.terminate();
    app.terminate();
    app.becomeActive(); // nothing after termination
    EXPECT_EQ(recorder->calls, QStringList({"launch", "didBecomeActive", "willResignActive", "didEnterBackground",
                                            "willEnterForeground", "didBecomeActive", "willTerminate"}));
}

TEST_F(ApplicationLife, WindowActivatedAgainAfterDeactivationOrMinimising_PostsWillEnterForeground)
{
    Application &app = Application::shared();
    // The observer is tied to this object through a weak pointer. The lambda refers to local
    // variables, so the object must live no longer than the test.
    auto owner = std::make_shared<int>(0);
    int posted = 0;
    platform::NotificationCenter::defaultCenter().addObserver(
        std::weak_ptr<const void>(owner), QStringLiteral("UIApplicationWillEnterForegroundNotification"),
        [&](const platform::Notification &) {
            ++posted;
            recorder->calls << "posted";
        });
    app.launch({});
    app.becomeActive();
    EXPECT_EQ(posted, 0) << "the first activation after the launch";
    // Losing the focus is enough: the next activation is announced as coming to the foreground
    // even though the application never entered the background.
    app.resignActive(); // another window took the focus
    app.becomeActive();
    EXPECT_EQ(posted, 1);
    app.enterBackground(); // minimised
    app.becomeActive();
    EXPECT_EQ(posted, 2);
    // Fixes the order within one return: the delegate hears willEnterForeground, then the
    // notification is posted, then didBecomeActive follows.
    EXPECT_EQ(recorder->calls, QStringList({"launch", "didBecomeActive", "willResignActive", "willEnterForeground", "posted",
                                            "didBecomeActive", "willResignActive", "didEnterBackground", "willEnterForeground",
                                            "posted", "didBecomeActive"}));
}

TEST_F(ApplicationLife, RequestWhileInTheBackground_ComesToTheFrontAroundTheDelivery)
{
    Application &app = Application::shared();
    app.launch({});
    app.becomeActive();
    app.enterBackground();
    recorder->calls.clear();
    LaunchOptions options;
    options.remoteNotification = QVariantMap{{"aps", QVariantMap{{"alert", "Hello"}}}};
    // The delivery falls between willEnterForeground and didBecomeActive, so the delegate has the
    // payload before it is told that the application is active.
    app.handle(options);
    EXPECT_EQ(recorder->calls, QStringList({"willEnterForeground", "remote:Hello", "didBecomeActive"}));

    recorder->calls.clear();
    app.handle(options); // while active: delivered as is
    EXPECT_EQ(recorder->calls, QStringList({"remote:Hello"}));
}

TEST_F(ApplicationLife, LaunchOptionsReadTheFilesAndKeptShortcuts)
{
    ShortcutItems::setLaunchArgumentKey(QStringLiteral("appID"));
    ShortcutItems::set({kit::ShortcutItem{QStringLiteral("t"), QStringLiteral("Sales"), {}, {}, {{"appID", "SALES"}}}});
    // The request only resolves names against the folder, so it can be made before the two files
    // exist. They are read when the launch options are built from it.
    const LaunchRequest request = LaunchRequest::fromValues(
        QStringLiteral("push.json"), QStringLiteral("SALES"), QStringLiteral("local.json"), dir.path());
    write("push.json", R"({"aps": {"alert": "Stock low", "reportID": "R1"}})");
    write("local.json", R"({"alertTitle": "Reminder", "alertBody": "Sync now", "userInfo": {"k": 1}})");
    EXPECT_TRUE(QFileInfo(request.pushFile).isAbsolute());

    // Goes through JSON and back, the form in which a request reaches another process, so a field
    // lost on the way would show below.
    const LaunchOptions options = LaunchOptions::fromRequest(LaunchRequest::fromJson(request.toJson()));
    ASSERT_TRUE(options.remoteNotification);
    EXPECT_EQ(options.remoteNotification->value("aps").toMap().value("reportID").toString(), QStringLiteral("R1"));
    ASSERT_TRUE(options.localNotification);
    EXPECT_EQ(options.localNotification->alertTitle, QStringLiteral("Reminder"));
    EXPECT_EQ(options.localNotification->alertBody, QStringLiteral("Sync now"));
    // The shortcut is found by its value under the launch argument key: "SALES" matches the kept
    // item whose "appID" is "SALES".
    ASSERT_TRUE(options.shortcutItem);
    EXPECT_EQ(options.shortcutItem->localizedTitle, QStringLiteral("Sales"));

    const LaunchOptions unknown = LaunchOptions::fromRequest(
        LaunchRequest::fromValues(QStringLiteral("missing.json"), QStringLiteral("OPS"), QString(), dir.path()));
    EXPECT_TRUE(unknown.isEmpty()) << "an unreadable file and a shortcut nobody keeps give nothing";
    // Kept shortcuts are shared by the process and are not cleared by the fixture, so this test
    // empties them itself.
    ShortcutItems::set({});
}

TEST_F(ApplicationLife, RequestsFromAnotherProcessTakeOnlyAbsolutePaths)
{
    // A relative path would be resolved against the folder of the receiving process, not of the
    // sender, so it is dropped. The other fields of the same request are kept.
    const LaunchRequest request = LaunchRequest::fromJson(
        QJsonObject{{"push", "relative/push.json"}, {"shortcut", "OPS"}, {"localNotification", "/srv/launch/n.json"}});
    EXPECT_TRUE(request.pushFile.isEmpty());
    EXPECT_EQ(request.shortcutID, QStringLiteral("OPS"));
    EXPECT_EQ(request.localNotificationFile, QStringLiteral("/srv/launch/n.json"));
}

TEST_F(ApplicationLife, NotificationRegistrationsAnswerOnALaterTurn)
{
    Application &app = Application::shared();
    platform::push::DeviceToken::setToken("T0K3N");
    app.registerUserNotificationSettings(NotificationTypeBadge | NotificationTypeAlert);
    app.registerForRemoteNotifications();
    // Nothing may be reported during the calls themselves; a caller can finish its own setup
    // before the answers arrive.
    EXPECT_TRUE(recorder->calls.isEmpty());
    ASSERT_TRUE(runUntil([&] { return recorder->calls.size() == 2; }));
    // The 5 is the badge and alert flags combined into one number. The answers come in the order
    // in which they were asked for.
    EXPECT_EQ(recorder->calls, QStringList({"settings:5", "token:T0K3N"}));

    recorder->calls.clear();
    platform::push::DeviceToken::injectFailure(platform::Error(QStringLiteral("push"), 1, QStringLiteral("no")));
    app.registerForRemoteNotifications();
    ASSERT_TRUE(runUntil([&] { return !recorder->calls.isEmpty(); }));
    EXPECT_EQ(recorder->calls, QStringList({"tokenFailed"}));
}

TEST_F(ApplicationLife, SecondStartHandsItsRequestToTheRunningInstance)
{
    // Asked before any instance listens, so the result has to be that nobody does, which is a
    // different answer from an instance that stays silent.
    EXPECT_EQ(SingleInstance::handOff(LaunchRequest{}, 300), SingleInstance::HandOff::NobodyListens);
    SingleInstance instance;
    std::vector<LaunchRequest> received;
    ASSERT_TRUE(instance.listen([&](const LaunchRequest &request) { received.push_back(request); }));

    SingleInstance::HandOff handedOff = SingleInstance::HandOff::NoAnswer;
    std::atomic<bool> done{false};
    // handOff waits for its answer, and the listening instance needs this thread's event loop to
    // give one. Called from here, it would block the loop it depends on, so it runs on a second
    // thread.
    std::thread second([&] {
        handedOff = SingleInstance::handOff(LaunchRequest{QStringLiteral("/srv/launch/p.json"), QStringLiteral("SALES"), QString()});
        // Set last, after the result has been stored. The result itself is read only after the
        // join.
        done = true;
    });
    const bool finished = runUntil([&] { return done.load(); });
    // The join comes before the ASSERT, because a failed ASSERT returns at once, and destroying a
    // thread that is still joinable ends the whole program.
    second.join();
    ASSERT_TRUE(finished);
    EXPECT_EQ(handedOff, SingleInstance::HandOff::Taken);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].shortcutID, QStringLiteral("SALES"));
    EXPECT_EQ(received[0].pushFile, QStringLiteral("/srv/launch/p.json"));
}

} // namespace
