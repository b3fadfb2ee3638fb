#pragma once

#include "platform/app/Application.h"
#include "platform/foundation/UserDefaults.h"

#include <QString>

#include <memory>

class StoreStack;
namespace platform::store {
class Context;
}

// The application delegate: prepares the process at launch (a fresh execution identifier, the
// analytics and push switches, the store, the settings migration, notifications, the push or
// notification that launched the app, the badge, the skin, crash reporting and the home-screen
// shortcuts) and answers the application object's lifecycle, notification and shortcut calls.
// It builds no screen. Main thread only.
class AppDelegate : public platform::app::ApplicationDelegate
{
public:
    static inline const QString ExecIDKey = QStringLiteral("execid");
    static inline const QString IsLogedInKey = QStringLiteral("isLogedIn");

    // What the process needs before the delegate launches: the credential store's sources, the
    // settings page and permission prompts, the receiver of local notifications and the
    // interface files. Calling it again does nothing more. The package's fonts go into the font
    // database here, or, with `fontsAfterFirstFrame`, once the screen has painted its first
    // frame (the login screen draws with none of them; any lookup of them registers them first).
    static void prepareProcess(bool fontsAfterFirstFrame = false);

    // The delegate owns the store stack and makes it the shared one while it lives, so the
    // store closes before the application object goes.
    AppDelegate();
    ~AppDelegate() override;

    // When this is set, the launch's work that the first frame does not need waits for the
    // screen to paint it. The launch sets several defaults: they reach the file in one write at
    // its end, or, when set, once the first frame is painted (with what else was set by then) and
    // at the latest when the delegate goes. The device token is asked for then, too.
    void setWaitsForFirstFrame(bool waits) { m_waitsForFirstFrame = waits; }

    bool didFinishLaunchingWithOptions(const platform::app::LaunchOptions &options) override;
    void configurePlist();
    void presentNotification(const platform::notify::LocalNotification &notification);

    void willResignActive() override {}
    void didEnterBackground() override {}
    void willEnterForeground() override { m_didEnterForground = true; }
    void didBecomeActive() override { m_didEnterForground = false; }
    void willTerminate() override;
    bool openURL(const QUrl &) override { return true; }
    void performActionForShortcutItem(const kit::ShortcutItem &item, std::function<void(bool)> completion) override;
    void didReceiveLocalNotification(const platform::notify::LocalNotification &notification) override;
    void didReceiveRemoteNotification(const QVariantMap &payload) override;
    void didRegisterUserNotificationSettings(int types) override;
    void didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray &token) override;
    void didFailToRegisterForRemoteNotificationsWithError(const platform::Error &error) override;

    bool didEnterForground() const { return m_didEnterForground; }
    // The main context of the store the delegate owns.
    std::shared_ptr<platform::store::Context> managedObjectContext() const;

private:
    void endLaunchWrite();

    std::unique_ptr<StoreStack> m_store;
    bool m_didEnterForground = false;
    bool m_waitsForFirstFrame = false;
    // The launch's write of the defaults while it waits for the first frame.
    std::shared_ptr<std::unique_ptr<platform::UserDefaults::SaveBatch>> m_launchWrite;
};

// The application's delegate, read from the application object on first use and kept (weakly,
// so the delegate still goes with the application). Empty when the delegate then was none or not
// an AppDelegate, and once it has gone.
std::shared_ptr<AppDelegate> SW_APP_DELEGATE();
