#pragma once

#include "platform/app/LaunchOptions.h"
#include "platform/foundation/Error.h"
#include "platform/kit/Application.h"
#include "platform/notify/Notify.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace platform::app {

enum class ApplicationState { Active, Inactive, Background };

// The kinds of user notification an app may ask to use.
enum NotificationType { NotificationTypeBadge = 1, NotificationTypeSound = 2, NotificationTypeAlert = 4 };

// What the application object tells the app. Every call comes on the main thread.
class ApplicationDelegate
{
public:
    virtual ~ApplicationDelegate() = default;
    virtual bool didFinishLaunchingWithOptions(const LaunchOptions &) { return true; }
    virtual void willResignActive() {}
    virtual void didEnterBackground() {}
    virtual void willEnterForeground() {}
    virtual void didBecomeActive() {}
    virtual void willTerminate() {}
    virtual bool openURL(const QUrl &) { return false; }
    virtual void performActionForShortcutItem(const kit::ShortcutItem &, std::function<void(bool)> completion)
    {
        completion(false);
    }
    virtual void didReceiveLocalNotification(const notify::LocalNotification &) {}
    virtual void didReceiveRemoteNotification(const QVariantMap &) {}
    virtual void didRegisterUserNotificationSettings(int /*types*/) {}
    virtual void didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray &) {}
    virtual void didFailToRegisterForRemoteNotificationsWithError(const Error &) {}
};

// The application object's life: launched inactive, active while its window is the active one,
// in the background while it is hidden or minimised, terminated when the program quits. It
// hands pushes, shortcuts and local notifications to the delegate, whether they came with the
// launch, from a second start of the program, or from a test. Main thread only.
class Application
{
public:
    static Application &shared();
    // Posted with the delegate's willEnterForeground, on the default notification centre.
    static const QString WillEnterForegroundNotification;

    void setDelegate(std::shared_ptr<ApplicationDelegate> delegate);
    std::shared_ptr<ApplicationDelegate> delegate() const { return m_delegate; }

    ApplicationState applicationState() const { return m_state; }

    // Runs the delegate's launch with these options and answers what it answered.
    bool launch(const LaunchOptions &options);
    // Follows the window system's activation of the app and the program's quitting.
    void followWindowActivation();

    // The transitions, as the window system reports them (also for tests).
    void becomeActive();
    void resignActive();
    void enterBackground();
    void terminate();

    // A request that reached the running app: a push or shortcut that the user chose from
    // outside brings the app to the front first, as opening it from the background does.
    void handle(const LaunchOptions &options);
    void deliverRemoteNotification(const QVariantMap &payload);
    void deliverLocalNotification(const notify::LocalNotification &notification);
    void performShortcut(const kit::ShortcutItem &item, std::function<void(bool)> completion = {});
    bool openURL(const QUrl &url);

    // Answered on a later turn through the delegate.
    void registerUserNotificationSettings(int types);
    void registerForRemoteNotifications();
    int registeredNotificationTypes() const { return m_notificationTypes; }
    bool isRegisteredForRemoteNotifications() const { return m_remoteRequested; }

    int applicationIconBadgeNumber() const;
    void setApplicationIconBadgeNumber(int number);

    // Back to a fresh, never launched object (tests).
    void reset();

private:
    Application() = default;
    void comeToFront();
    void willEnterForeground();

    std::shared_ptr<ApplicationDelegate> m_delegate;
    ApplicationState m_state = ApplicationState::Inactive;
    bool m_launched = false;
    bool m_terminated = false;
    bool m_hasBeenActive = false;
    bool m_following = false;
    int m_notificationTypes = 0;
    bool m_remoteRequested = false;
};

} // namespace platform::app
