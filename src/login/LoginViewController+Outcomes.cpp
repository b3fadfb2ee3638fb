// The answers to the version rules' outcomes (unsupported or not the latest version, expired
// or expiring password), the screens the login screen opens over itself, and forgetting the
// stored user.

#include "login/LoginViewController.h"

#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLUser.h"
#include "Model/Plist/PlistHandler.h"
#include "config/Coffer.h"
#include "config/ZLCredentialHelper.h"
#include "config/ZLKeptPassword.h"
#include "server/ServerManager.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/kit/AlertController.h"
#include "platform/kit/Application.h"
#include "platform/kit/Keyboard.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/Storyboard.h"
#include "platform/net/CookieStorage.h"

#include <QLineEdit>
#include <QUrl>

namespace {

// The download page of a newer version, when the build names one (longer than 4 characters).
QString downloadSite()
{
    const QVariant value = platform::Bundle::main().objectForInfoDictionaryKey(QStringLiteral("ZLDownloadSite"));
    const QString site = value.typeId() == QMetaType::QString ? value.toString() : QString();
    return site.size() > 4 ? site : QString();
}

void openDownloadSite(const QString &site)
{
    const QUrl url(site, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty()) {
        ZLOG_WARNING(QStringLiteral("The download address is not a valid address"));
        return;
    }
    kit::Application::shared().openURL(url);
}

// A screen of a storyboard, when that area has registered it.
kit::Ref<kit::ViewController> sceneIfRegistered(const QString &storyboard, const QString &identifier)
{
    if (!kit::Storyboard::hasScene(storyboard, identifier)) {
        ZLOG_WARNING(QStringLiteral("%1 is not wired in yet").arg(identifier));
        return {};
    }
    const kit::Ref<kit::Storyboard> board = kit::Storyboard::storyboardWithName(storyboard);
    return board ? board->instantiateViewControllerWithIdentifier(identifier) : nullptr;
}

} // namespace

void LoginViewController::downloadNewestApp()
{
    auto alert = kit::AlertController::create(QString(), QStringLiteral("Newer version is available."), kit::AlertController::Style::Alert);
    const QString site = downloadSite();
    if (!site.isEmpty()) {
        alert->addAction(kit::AlertAction::create(QStringLiteral("Cancel"), kit::AlertAction::Style::Cancel));
        alert->addAction(kit::AlertAction::create(QStringLiteral("Download"), kit::AlertAction::Style::Default,
                                                  [site](kit::AlertAction &) { openDownloadSite(site); }));
    } else {
        alert->addAction(kit::AlertAction::create(QStringLiteral("OK"), kit::AlertAction::Style::Cancel));
    }
    present(alert, true);
}

void LoginViewController::downloadNewestAppOrLogin()
{
    auto alert = kit::AlertController::create(QString(), QStringLiteral("Version is supported, but is not the latest."),
                                              kit::AlertController::Style::Alert);
    const std::weak_ptr<LoginViewController> weak = self();
    auto login = kit::AlertAction::create(QStringLiteral("Login"), kit::AlertAction::Style::Default, [weak](kit::AlertAction &) {
        platform::dispatch::Queue::main()->async([weak] {
            if (const auto screen = weak.lock())
                screen->startSuccessLoginFlow();
        });
    });
    const QString site = downloadSite();
    if (!site.isEmpty()) {
        alert->addAction(login);
        // The sign-in does not go on: the details kept for it go too.
        alert->addAction(kit::AlertAction::create(QStringLiteral("Download"), kit::AlertAction::Style::Default, [weak, site](kit::AlertAction &) {
            if (const auto screen = weak.lock())
                screen->m_loginDetailsDict.clear();
            openDownloadSite(site);
        }));
    } else {
        alert->addAction(kit::AlertAction::create(QStringLiteral("Cancel"), kit::AlertAction::Style::Cancel, [weak](kit::AlertAction &) {
            if (const auto screen = weak.lock())
                screen->m_loginDetailsDict.clear();
        }));
        alert->addAction(login);
    }
    present(alert, true);
}

void LoginViewController::passwordIsExpired(const std::optional<QString> &message)
{
    auto alert = kit::AlertController::create(QString(), message.value_or(QString()), kit::AlertController::Style::Alert);
    const std::weak_ptr<LoginViewController> weak = self();
    alert->addAction(kit::AlertAction::create(QStringLiteral("Cancel"), kit::AlertAction::Style::Cancel, [weak](kit::AlertAction &) {
        if (const auto screen = weak.lock())
            screen->m_loginDetailsDict.clear();
    }));
    alert->addAction(kit::AlertAction::create(QStringLiteral("Change"), kit::AlertAction::Style::Default, [weak](kit::AlertAction &) {
        if (const auto screen = weak.lock()) {
            screen->m_loginDetailsDict.clear();
            screen->launchAdvancedForChangePassword();
        }
    }));
    present(alert, true);
}

void LoginViewController::passwordAboutToExpire(const std::optional<QString> &message)
{
    auto alert = kit::AlertController::create(QString(), message.value_or(QString()), kit::AlertController::Style::Alert);
    const std::weak_ptr<LoginViewController> weak = self();
    alert->addAction(kit::AlertAction::create(QStringLiteral("Login"), kit::AlertAction::Style::Default, [weak](kit::AlertAction &) {
        if (const auto screen = weak.lock())
            screen->startSuccessLoginFlow();
    }));
    alert->addAction(kit::AlertAction::create(QStringLiteral("Change"), kit::AlertAction::Style::Default, [weak](kit::AlertAction &) {
        if (const auto screen = weak.lock()) {
            screen->m_loginDetailsDict.clear();
            screen->launchAdvancedForChangePassword();
        }
    }));
    present(alert, true);
}

void LoginViewController::launchAdvancedForChangePassword()
{
    const kit::Ref<ChangePasswordTableViewController> form = std::dynamic_pointer_cast<ChangePasswordTableViewController>(
        sceneIfRegistered(ChangePasswordTableViewController::StoryboardName, ChangePasswordTableViewController::Identifier));
    if (!form)
        return;
    form->setDelegate(std::shared_ptr<ChangePasswordTableViewControllerDelegate>(self(), static_cast<ChangePasswordTableViewControllerDelegate *>(this)));
    form->setUserName(m_loginUserTextField ? m_loginUserTextField->text() : QString());
    auto navigation = std::make_shared<kit::NavigationController>(form);
    navigation->navigationBar()->setTranslucent(false);
    navigation->setModalPresentationStyle(kit::ModalPresentationStyle::FormSheet);
    present(navigation, true);
}

void LoginViewController::changePasswordTableViewController(kit::ViewController *controller, const QString &newPassword)
{
    const std::weak_ptr<LoginViewController> weak = self();
    auto signInAgain = [weak, newPassword] {
        if (const auto screen = weak.lock())
            screen->autoLoginWithNewPassword(newPassword);
    };
    if (controller)
        controller->dismiss(true, signInAgain);
    else
        signInAgain();
}

void LoginViewController::launchChangeServer()
{
    kit::keyboard::endEditing(view());
    const kit::Ref<kit::ViewController> servers = sceneIfRegistered(QStringLiteral("SharedViewControllers"), QStringLiteral("NavServerViewController"));
    if (!servers)
        return;
    servers->setModalPresentationStyle(kit::ModalPresentationStyle::FormSheet);
    present(servers, true);
}

void LoginViewController::launcResetPassword()
{
    m_needUpdateStatusBar = false;
    kit::keyboard::resignFirstResponder(m_loginPasswordTextField);
    kit::keyboard::resignFirstResponder(m_loginUserTextField);
    const kit::Ref<ResetPasswordViewController> reset = std::dynamic_pointer_cast<ResetPasswordViewController>(
        sceneIfRegistered(ResetPasswordViewController::StoryboardName, ResetPasswordViewController::Identifier));
    if (!reset)
        return;
    reset->setDelegate(std::shared_ptr<ResetPasswordDelegate>(self(), static_cast<ResetPasswordDelegate *>(this)));
    present(reset, true);
}

void LoginViewController::PasswordViewController(kit::ViewController *controller, const QString &newPassword)
{
    const std::weak_ptr<LoginViewController> weak = self();
    auto fill = [weak, newPassword] {
        if (const auto screen = weak.lock())
            if (screen->m_loginPasswordTextField)
                screen->m_loginPasswordTextField->setText(newPassword);
    };
    if (controller)
        controller->dismiss(true, fill);
    else
        fill();
}

void LoginViewController::PasswordViewController(kit::ViewController *controller, const platform::Error &)
{
    if (controller)
        controller->dismiss(true);
}

void LoginViewController::killUser()
{
    ZLCredentialHelper::deleteLastGatewayUsername();
    const platform::store::Ref<ZLUser> user = ZLCoreData::currentLogin();
    PlistHandler::turnRememberMe(false);
    if (!user)
        return;
    if (m_loginUserTextField)
        m_loginUserTextField->setText(QString());
    if (m_loginPasswordTextField)
        m_loginPasswordTextField->setText(QString());
    ZLKeptPassword::forget(user->userName());
    // The Salesforce cookies are those sent to the instance's host; they are found through the
    // instance address, so they go while it is still stored.
    const QString instance = Coffer::loadStringForKey(ZLCredentialHelper::kSFInstanceUrlKey);
    if (!instance.isEmpty()) {
        QString host = QUrl(instance).host();
        if (host.isEmpty())
            host = QString(instance).remove(QStringLiteral("https://")).remove(QStringLiteral("http://")).section(QLatin1Char('/'), 0, 0);
        if (const auto cookies = platform::net::CookieStorage::shared())
            cookies->deleteCookiesForHost(host);
    }
    // The Salesforce sign-in, the Box client credentials and the gateway tokens: nothing of this
    // user may sign the next one in.
    ZLCredentialHelper::clearAllCreds();
    ZLCredentialHelper::clearGatewayCreds();
    ServerManager::defaultManager().cancelPolling();
    // A failed wipe is logged; the next sign-in of another user wipes again, and does not go on
    // when the store still cannot be wiped.
    (void)ZLCoreData::reCreateDataBase();
}
