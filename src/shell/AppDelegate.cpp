#include "shell/AppDelegate.h"

#include "actions/ZLActionsDispatchCenter.h"
#include "actions/log/ActivityLogRegistration.h"

#include "shell/PushNotifHandler.h"
#include "shell/ShellRegistration.h"
#include "shell/ZLAnalyticsManager.h"
#include "shell/ZLQuickActionsManager.h"

#include "actions/form/ActionsFormRegistration.h"
#include "browser/BrowserRegistration.h"
#include "parameters/ParametersRegistration.h"
#include "parameters/form/screen/ParametersFormRegistration.h"

#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLPerformanceBatch.h"
#include "Model/CoreData/ZLUser.h"
#include "Model/Face/ZLAppSettingsViewController.h"
#include "Model/Guid.h"
#include "Model/Plist/PlistHandler.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/SkinUrls.h"
#include "config/ZLMDMManager.h"
#include "import/ZLCoreDataImport.h"
#include "server/ServerManager.h"
#include "ui/UiRegistration.h"
#include "forms/FormsRegistration.h"
#include "ui/PageDots.h"
#include "templates/base/TemplatesItemView.h"
#include "templates/lists/ListsRegistration.h"
#include "templates/lists/coverflow/CoverFlowRegistration.h"
#include "templates/lists/directory/DirectoryRegistration.h"
#include "templates/lists/news/NewsRegistration.h"
#include "templates/lists/grids/GridsRegistration.h"
#include "templates/cards/ZLXibCollectionViewController.h"
#include "templates/charts/screens/ChartsRegistration.h"
#include "templates/dashboard/DashboardRegistration.h"
#include "templates/maps/MapsRegistration.h"
#include "templates/url/ZLUrlTemplateViewController.h"

#include "platform/kit/ActivityViewController.h"
#include "platform/mail/MailComposer.h"
#include "platform/app/ShortcutItems.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertController.h"
#include "platform/kit/Screen.h"
#include "platform/kit/ViewController.h"

namespace {

void launchStep(int number, const char *what)
{
    ZLOG_DEBUG(QStringLiteral("launch step %1: %2").arg(number).arg(QLatin1String(what)));
}

// A system alert over whatever is on top. During the launch the first screen is not up yet (and
// start-up work may turn the event loop before it is): the alert then waits for it, a bounded
// number of short waits.
void showSystemAlert(const QString &title, const QString &message, const QString &button, int waitsLeft = 40)
{
    kit::ViewController *top = kit::Application::shared().topViewController();
    if (!top && waitsLeft > 0) {
        platform::dispatch::Queue::main()->after(50, [title, message, button, waitsLeft] {
            showSystemAlert(title, message, button, waitsLeft - 1);
        });
        return;
    }
    if (!top) {
        ZLOG_WARNING(QStringLiteral("No screen to show an alert on"));
        return;
    }
    auto alert = kit::AlertController::create(title, message, kit::AlertController::Style::Alert);
    alert->addAction(kit::AlertAction::create(button, kit::AlertAction::Style::Cancel));
    top->present(alert, true);
}

} // namespace

void AppDelegate::prepareProcess(bool fontsAfterFirstFrame)
{
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    if (fontsAfterFirstFrame)
        kit::Screen::main().afterFirstFrame([] { SkinFonts::registerFonts(); });
    else
        SkinFonts::registerFonts();
    ZLCoreData::registerCredentialSources();
    ZLCoreDataImport::registerGridTemplateImports();
    // Row and tile images load through the server client, which adds credentials for the
    // publisher's and the gateway's origins only.
    ServerManager::registerImageLoader();
    ServerManager::registerCredentialClearing();
    ZLCoreDataImport::registerViewTemplateBodies();
    ZLAppSettingsViewController::install();
    registerUiInterfaceFiles();
    registerBrowserInterfaceFiles();
    // The share sheet's mail entry writes through the desktop's mail composer.
    kit::ActivityViewController::setMailHandler([](const QString &subject, const QString &body) {
        platform::mail::Message message;
        message.subject = subject;
        message.body = body;
        platform::mail::MailComposer::compose(message, [](platform::mail::Result, const platform::Error &) {});
    }, [] { return platform::mail::MailComposer::canSendMail(); });
    registerShellInterfaceFiles();
    registerItemViews();
    registerListsPages();
    registerDirectoryPages();
    registerCoverFlowPages();
    registerNewsPages();
    registerGridsPages();
    registerMapsPages();
    registerUrlPages();
    registerDashboardPages();
    registerChartsPages();
    registerCardsPages();
    registerFormsPages();
    registerFilterScreens();
    registerParameterEntryViews();
    registerParameterScreen();
    registerParametersForm();
    registerActionForms();
    registerActivityLog();
    // Where the user is, as every screen tells it, goes to the crash reporter.
    ZLAnalyticsManager::connectCrashContext();
    platform::notify::LocalNotificationCenter::shared().setReceiver([](const platform::notify::LocalNotification &notification) {
        platform::app::Application::shared().deliverLocalNotification(notification);
    });
    StoreStack::setFatalAlertPresenter([](const QString &title, const QString &message, const QString &button) {
        showSystemAlert(title, message, button);
    });
    platform::app::ShortcutItems::setLaunchArgumentKey(ZLQuickActionsManager::kQuickActionAppID);
}

AppDelegate::AppDelegate() : m_store(std::make_unique<StoreStack>())
{
    StoreStack::setShared(m_store.get());
}

std::shared_ptr<platform::store::Context> AppDelegate::managedObjectContext() const
{
    return m_store->managedObjectContext();
}

std::shared_ptr<AppDelegate> SW_APP_DELEGATE()
{
    static const std::weak_ptr<AppDelegate> delegate =
        std::dynamic_pointer_cast<AppDelegate>(platform::app::Application::shared().delegate());
    return delegate.lock();
}

AppDelegate::~AppDelegate()
{
    endLaunchWrite();
    // The store ends while it is still the shared one (it lets go of that role itself): the work
    // it waits for on its background queue looks the stack up, and must find this store rather
    // than the process's own, whose contexts belong to other queues.
    m_store.reset();
}

void AppDelegate::endLaunchWrite()
{
    if (m_launchWrite)
        m_launchWrite->reset();
    m_launchWrite.reset();
}

bool AppDelegate::didFinishLaunchingWithOptions(const platform::app::LaunchOptions &options)
{
    platform::UserDefaults &defaults = platform::UserDefaults::standard();
    // The steps below set several defaults; they reach the file in one write.
    const platform::UserDefaults::SaveBatch oneWrite(defaults);
    if (m_waitsForFirstFrame && !m_launchWrite) {
        // A flush to disk that the first frame need not wait for.
        m_launchWrite = std::make_shared<std::unique_ptr<platform::UserDefaults::SaveBatch>>(
            std::make_unique<platform::UserDefaults::SaveBatch>(defaults));
        kit::Screen::main().afterFirstFrame([write = std::weak_ptr(m_launchWrite)] {
            if (const auto held = write.lock())
                held->reset();
        });
    }
    const platform::Bundle &bundle = platform::Bundle::main();
    platform::app::Application &application = platform::app::Application::shared();

    launchStep(1, "execution identifier");
    defaults.setValue(ExecIDKey, Guid::randomGuid().stringValue());

    launchStep(2, "analytics switch");
    ZLAnalyticsManager::setEnableAnalytics(!bundle.boolForInfoDictionaryKey(QStringLiteral("ZLDisableAnalytics")));

    launchStep(3, "store merge subscription");
    ZLCoreData::stack().registerCoreDataMergeNotif();
    // A store the first start of all created leaves a copy of itself, empty, for a rebuild to start
    // from; the copy is flushed to disk, which the first frame need not wait for.
    if (m_waitsForFirstFrame)
        kit::Screen::main().afterFirstFrame([] { ZLCoreData::stack().keepEmptyStoreCopy(); });
    else
        ZLCoreData::stack().keepEmptyStoreCopy();

    // A resend the last run left in progress is polled when the publisher had accepted it, and
    // is otherwise failed for the person to decide: nothing is sent again by itself.
    ZLActionsDispatchCenter::defaultCenter().resumeInterruptedResends();

    launchStep(4, "settings migration");
    configurePlist();

    launchStep(5, "push switch");
    PushNotifHandler &push = PushNotifHandler::defaultHandler();
    push.setEnablePush(!bundle.boolForInfoDictionaryKey(QStringLiteral("ZLDisablePush")));

    launchStep(6, "notification settings");
    application.registerUserNotificationSettings(platform::app::NotificationTypeBadge | platform::app::NotificationTypeSound
                                                 | platform::app::NotificationTypeAlert);

    launchStep(7, "launching push");
    if (push.enablePush() && options.remoteNotification) {
        QVariantMap payload = *options.remoteNotification;
        payload.insert(PushNotifHandler::ShowAlertKey, false);
        push.addPendingPush(payload);
    }

    launchStep(8, "launching local notification");
    if (options.localNotification)
        presentNotification(*options.localNotification);

    launchStep(9, "badge");
    application.setApplicationIconBadgeNumber(0);

    launchStep(10, "skin appearance");
    SkinManager::updateUIAppearance();

    launchStep(11, "crash and usage reporting");
    // Its report is written and flushed to disk as it starts: the first frame does not wait for
    // that (on a busy disk a flush takes many milliseconds).
    if (m_waitsForFirstFrame)
        kit::Screen::main().afterFirstFrame([] { ZLAnalyticsManager::defaultManager().startPlinth(); });
    else
        ZLAnalyticsManager::defaultManager().startPlinth();

    launchStep(12, "home-screen shortcuts");
    if (!ZLQuickActionsManager::isQuickActionsAvailable())
        return true;
    ZLQuickActionsManager &quickActions = ZLQuickActionsManager::defaultManager();
    if (options.shortcutItem)
        quickActions.addPendingActionDict(options.shortcutItem->userInfo);
    const bool isLogedIn = defaults.boolean(IsLogedInKey);
    if (kit::Application::shared().shortcutItems().empty() && isLogedIn)
        quickActions.updateShourtCutItems();
    const platform::store::Ref<ZLUser> login = ZLCoreData::currentLogin();
    const QString userName = login ? login->userName() : QString();
    if (!isLogedIn || userName.isEmpty())
        quickActions.clearAllQuickActions();
    return !options.shortcutItem;
}

void AppDelegate::configurePlist()
{
    platform::Error error;
    PlistHandler::updatePlistVersionIfNeeded(&error);
    if (error)
        ZLOG_ERROR(QStringLiteral("The settings were not migrated and stay as they were: %1").arg(error.localizedDescription()));
}

void AppDelegate::presentNotification(const platform::notify::LocalNotification &notification)
{
    showSystemAlert(notification.alertTitle, notification.alertBody, QStringLiteral("OK"));
}

void AppDelegate::willTerminate()
{
    // What the server client still waits on holds screens: they go now, while the application
    // runs, not in the exit handlers after the statics they use.
    ServerManager::defaultManager().endPendingWork();
    endLaunchWrite();
    // What the screens changed and did not save yet goes into the store before the process ends.
    ZLCoreData::stack().saveContext();
    // Queued before the store goes, which waits for its background queue to finish.
    ZLPerformanceBatch::savePendingPerformance();
    if (ServerManager::defaultManager().useGateway())
        return;
    const platform::store::Ref<ZLUser> login = ZLCoreData::currentLogin();
    const QString userName = login ? login->userName() : QString();
    const bool rememberMe = PlistHandler::getPlistDictionary().value(PlistHandler::RememberMeKey).toBool();
    if (!rememberMe || userName == ServerManager::sampleAccountUserName())
        ZLQuickActionsManager::defaultManager().clearAllQuickActions();
}

void AppDelegate::performActionForShortcutItem(const kit::ShortcutItem &item, std::function<void(bool)> completion)
{
    ZLQuickActionsManager::defaultManager().didRecieveQuickActionDict(item.userInfo);
    if (completion)
        completion(true);
}

void AppDelegate::didReceiveLocalNotification(const platform::notify::LocalNotification &notification)
{
    presentNotification(notification);
    platform::app::Application::shared().setApplicationIconBadgeNumber(0);
}

void AppDelegate::didReceiveRemoteNotification(const QVariantMap &payload)
{
    PushNotifHandler &push = PushNotifHandler::defaultHandler();
    if (!push.enablePush())
        return;
    QVariantMap copy = payload;
    if (m_didEnterForground)
        copy.insert(PushNotifHandler::ShowAlertKey, false);
    push.didRecviePushNotification(copy);
    platform::app::Application::shared().setApplicationIconBadgeNumber(0);
}

void AppDelegate::didRegisterUserNotificationSettings(int)
{
    const auto registerForRemote = [] {
        if (PushNotifHandler::defaultHandler().enablePush())
            platform::app::Application::shared().registerForRemoteNotifications();
    };
    if (m_waitsForFirstFrame)
        kit::Screen::main().afterFirstFrame(registerForRemote);
    else
        registerForRemote();
}

void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray &token)
{
    PushNotifHandler &push = PushNotifHandler::defaultHandler();
    push.saveDeviceToken(token);
    push.didRegisterToAPNS();
}

void AppDelegate::didFailToRegisterForRemoteNotificationsWithError(const platform::Error &error)
{
    PushNotifHandler &push = PushNotifHandler::defaultHandler();
    if (!push.enablePush())
        return;
    ZLOG_ERROR(QStringLiteral("Failed to get token, error: %1").arg(error.localizedDescription()));
    push.failedToRegisterToAPNS();
}
