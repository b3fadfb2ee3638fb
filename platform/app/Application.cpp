/*
 * Tracks the app's life-cycle state and turns window-system events, outside requests and platform
 * answers into calls on one delegate. The transition methods compare the wanted state with m_state
 * and return when nothing changes, so repeated events from the window system reach the delegate
 * once. A request passed to handle() runs through the same transitions, with its contents
 * delivered between coming to the front and becoming active. Without a delegate the state still
 * moves on and the calls answer with defaults.
 */
#include "platform/app/Application.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/push/DeviceToken.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace platform::app {

Application &Application::shared()
{
    // Built on first use and kept until the program exits, which is why the callbacks below can
    // capture this and run later.
    static Application application;
    return application;
}

void Application::setDelegate(std::shared_ptr<ApplicationDelegate> delegate)
{
    m_delegate = std::move(delegate);
}

const QString Application::WillEnterForegroundNotification = QStringLiteral("UIApplicationWillEnterForegroundNotification");

bool Application::launch(const LaunchOptions &options)
{
    // Set before the delegate runs, so that during its launch it already sees Inactive, and a quit
    // from inside it is reported by terminate().
    m_launched = true;
    m_state = ApplicationState::Inactive;
    m_hasBeenActive = false;
    return m_delegate ? m_delegate->didFinishLaunchingWithOptions(options) : true;
}

void Application::followWindowActivation()
{
    // Call this once the Qt application object exists: the flag is set even when there is none to
    // connect to, and later calls return here.
    if (m_following)
        return;
    m_following = true;
    // With a plain QCoreApplication the cast gives null, and only the quitting below is followed.
    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QObject::connect(gui, &QGuiApplication::applicationStateChanged, gui, [this](Qt::ApplicationState state) {
            switch (state) {
            case Qt::ApplicationActive:
                becomeActive();
                break;
            case Qt::ApplicationInactive:
                resignActive();
                break;
            case Qt::ApplicationHidden:
            case Qt::ApplicationSuspended:
                enterBackground();
                break;
            }
        });
    }
    if (QCoreApplication::instance())
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, QCoreApplication::instance(),
                         [this] { terminate(); });
}

// After a launch the first activation gives only didBecomeActive. When the focus goes and returns,
// the delegate gets willResignActive, then willEnterForeground and didBecomeActive.
void Application::becomeActive()
{
    if (m_terminated || m_state == ApplicationState::Active)
        return;
    // The desktop's way back to the app is its window activated again, after another window
    // took the focus or after it was minimised; the first activation after the launch is none.
    if (m_state == ApplicationState::Background || m_hasBeenActive)
        willEnterForeground();
    m_state = ApplicationState::Active;
    m_hasBeenActive = true;
    if (m_delegate)
        m_delegate->didBecomeActive();
}

void Application::willEnterForeground()
{
    if (m_delegate)
        m_delegate->willEnterForeground();
    // Observers hear of it after the delegate, and also when there is no delegate. m_state still
    // holds the old state while both run.
    NotificationCenter::defaultCenter().post(WillEnterForegroundNotification);
}

void Application::resignActive()
{
    if (m_terminated || m_state != ApplicationState::Active)
        return;
    m_state = ApplicationState::Inactive;
    if (m_delegate)
        m_delegate->willResignActive();
}

void Application::enterBackground()
{
    if (m_terminated || m_state == ApplicationState::Background)
        return;
    // From Active this sends willResignActive before didEnterBackground; from Inactive it returns
    // at once and only the second call is made.
    resignActive();
    m_state = ApplicationState::Background;
    if (m_delegate)
        m_delegate->didEnterBackground();
}

void Application::terminate()
{
    if (m_terminated || !m_launched)
        return;
    // Set before the delegate is called, so a nested call ends at the test above. From here on the
    // other transitions do nothing until reset().
    m_terminated = true;
    if (m_delegate)
        m_delegate->willTerminate();
}

void Application::comeToFront()
{
    if (m_state != ApplicationState::Background)
        return;
    willEnterForeground();
    // Active next without a second announcement.
    m_state = ApplicationState::Inactive;
    // becomeActive() announces the foreground for either Background or this flag, so both have to
    // change to keep it from announcing again.
    m_hasBeenActive = false;
}

void Application::handle(const LaunchOptions &options)
{
    if (options.isEmpty())
        return;
    // Opened from outside: like a tap on a notification or an icon, it brings the app forward.
    comeToFront();
    if (options.remoteNotification)
        deliverRemoteNotification(*options.remoteNotification);
    if (options.localNotification)
        deliverLocalNotification(*options.localNotification);
    if (options.shortcutItem)
        performShortcut(*options.shortcutItem);
    becomeActive();
}

void Application::deliverRemoteNotification(const QVariantMap &payload)
{
    if (m_delegate)
        m_delegate->didReceiveRemoteNotification(payload);
}

void Application::deliverLocalNotification(const notify::LocalNotification &notification)
{
    if (m_delegate)
        m_delegate->didReceiveLocalNotification(notification);
}

void Application::performShortcut(const kit::ShortcutItem &item, std::function<void(bool)> completion)
{
    // Gives the delegate a callable completion in every case, so it need not test for an empty
    // one.
    if (!completion)
        completion = [](bool) {};
    if (m_delegate)
        m_delegate->performActionForShortcutItem(item, std::move(completion));
    else
        completion(false);
}

bool Application::openURL(const QUrl &url)
{
    return m_delegate ? m_delegate->openURL(url) : false;
}

void Application::registerUserNotificationSettings(int types)
{
    m_notificationTypes = types;
    // The delegate is looked up when the block runs, so one set in the meantime gets the answer.
    dispatch::Queue::main()->async([this, types] {
        if (m_delegate)
            m_delegate->didRegisterUserNotificationSettings(types);
    });
}

void Application::registerForRemoteNotifications()
{
    // Records that registration was asked for, not that it succeeded: it stays true when the
    // delegate is told of an error.
    m_remoteRequested = true;
    push::DeviceToken::request([this](const QByteArray &token, const Error &error) {
        if (!m_delegate)
            return;
        if (error)
            m_delegate->didFailToRegisterForRemoteNotificationsWithError(error);
        else
            m_delegate->didRegisterForRemoteNotificationsWithDeviceToken(token);
    });
}

int Application::applicationIconBadgeNumber() const
{
    return kit::Application::shared().applicationIconBadgeNumber();
}

void Application::setApplicationIconBadgeNumber(int number)
{
    kit::Application::shared().setApplicationIconBadgeNumber(number);
}

// m_following keeps its value because the connections to the Qt application stay in place;
// clearing it would let a second followWindowActivation() connect them twice.
void Application::reset()
{
    m_delegate.reset();
    m_state = ApplicationState::Inactive;
    m_launched = false;
    m_terminated = false;
    m_hasBeenActive = false;
    m_notificationTypes = 0;
    m_remoteRequested = false;
}

} // namespace platform::app
