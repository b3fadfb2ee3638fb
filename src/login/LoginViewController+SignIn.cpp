// The sign-in flow: the token step, the version rules step and its outcomes, the offline entry,
// the registration of the user and the catalogue step that ends on the main screen.

#include "login/LoginViewController.h"

#include "shell/ZLAnalyticsManager.h"

#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLUser.h"
#include "Model/Guid.h"
#include "Model/Plist/PlistHandler.h"
#include "config/ZLCredentialHelper.h"
#include "config/ZLKeptPassword.h"
#include "config/ZLMDMManager.h"
#include "config/ZLTouchIDManager.h"
#include "import/ZLCoreDataImport.h"
#include "server/ServerManager.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertController.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Keyboard.h"
#include "platform/net/NetError.h"

#include <QDateTime>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>

namespace {

// Seconds since the last online sign-in; none when that time lies in the future (the clock was
// set back), which must not extend the offline window.
std::optional<double> secondsSinceLogin(const QDateTime &loginTime)
{
    if (!loginTime.isValid())
        return std::nullopt;
    const qint64 milliseconds = loginTime.msecsTo(QDateTime::currentDateTimeUtc());
    if (milliseconds < 0)
        return std::nullopt;
    return double(milliseconds) / 1000.0;
}

} // namespace

void LoginViewController::showMessage(const QString &message)
{
    auto alert = kit::AlertController::create(QString(), message, kit::AlertController::Style::Alert);
    alert->addAction(kit::AlertAction::create(QStringLiteral("OK"), kit::AlertAction::Style::Cancel));
    present(alert, true);
}

void LoginViewController::restoreVersionLabel()
{
    if (m_loginVersionLabel)
        m_loginVersionLabel->setText(m_originalVersionLabelText);
}

void LoginViewController::endSignIn()
{
    restoreVersionLabel();
    stopLoginAnimation();
    showInteractionViews();
    m_signingIn = false;
}

void LoginViewController::submitButtonPressed()
{
    kit::keyboard::resignFirstResponder(m_loginUserTextField);
    kit::keyboard::resignFirstResponder(m_loginPasswordTextField);
    if (m_signingIn) {
        ZLOG(QStringLiteral("A sign-in runs already; the submit waits for its end"));
        return;
    }
    const QString username = m_loginUserTextField ? m_loginUserTextField->text() : QString();
    const QString password = m_loginPasswordTextField ? m_loginPasswordTextField->text() : QString();
    if (!username.isEmpty() && !password.isEmpty()) {
        loginGatewayRequestUsername(username, password);
        return;
    }
    showMessage(QStringLiteral("Please enter your username and password"));
    showInteractionViews();
}

void LoginViewController::loginGatewayRequestUsername(const QString &username, const QString &password)
{
    m_signingIn = true;
    // The token step is most of the wait (the publisher hashes the password): the label tells
    // it from the first moment, not only from the rules step on.
    if (m_loginVersionLabel)
        m_loginVersionLabel->setText(QStringLiteral("Authenticating..."));
    startLoginAnimation();
    const std::shared_ptr<LoginViewController> screen = self();
    ServerManager::defaultManager().authenticateGatewayUsername(username, password, [screen, username, password](const platform::Error &error) {
        if (!error) {
            screen->loginRequestUsername(username, password);
            return;
        }
        // A token endpoint that cannot be reached is the same lack of connection the version
        // rules step answers with the offline entry of the last user.
        if (ServerManager::isServerUnreachable(error)) {
            screen->offlineEntry(username, password, error);
            return;
        }
        // Cancelled: the sign-in ends and the screen is the user's again, without a message.
        if (!ServerManager::isCancelled(error))
            screen->showMessage(error.localizedDescription());
        screen->endSignIn();
    });
}

void LoginViewController::loginRequestUsername(const QString &username, const QString &password)
{
    m_signingIn = true;
    platform::UserDefaults::standard().setValue(ExecIDKey, Guid::randomGuid().description());
    if (m_loginVersionLabel)
        m_loginVersionLabel->setText(QStringLiteral("Authenticating..."));
    startLoginAnimation();
    const std::shared_ptr<LoginViewController> screen = self();
    ServerManager::defaultManager().validateRules(
        [screen, username, password](ZLAuthStatus status, const std::optional<QString> &message, const platform::Error &error) {
            if (error) {
                if (ServerManager::isServerUnreachable(error)) {
                    screen->offlineEntry(username, password, error);
                    return;
                }
                screen->endSignIn();
                if (!ServerManager::isCancelled(error))
                    screen->showMessage(error.localizedDescription());
                return;
            }
            const QVariantMap details{{QStringLiteral("username"), username}, {QStringLiteral("password"), password}};
            switch (status) {
            case ZLAuthStatus::Success:
                screen->m_loginDetailsDict = details;
                screen->startSuccessLoginFlow();
                return;
            case ZLAuthStatus::VersionNotSupported:
                screen->endSignIn();
                screen->downloadNewestApp();
                return;
            case ZLAuthStatus::VersionNotLatest:
                screen->endSignIn();
                screen->m_loginDetailsDict = details;
                screen->downloadNewestAppOrLogin();
                return;
            case ZLAuthStatus::PasswordExpired:
                screen->endSignIn();
                screen->passwordIsExpired(message);
                return;
            case ZLAuthStatus::PasswordAboutToExpire:
                screen->endSignIn();
                screen->m_loginDetailsDict = details;
                screen->passwordAboutToExpire(message);
                return;
            default:
                screen->endSignIn();
                screen->showMessage(message && !message->isEmpty() ? *message : QStringLiteral("Authentication failed."));
                return;
            }
        });
}

void LoginViewController::refuseOfflineEntry()
{
    // The offline text only for a missing network: a publisher that refused the connection or
    // a name that did not resolve says so.
    showMessage(ServerManager::unreachableMessage(m_offlineEntryCause));
    // The sign-in has ended: neither its label nor the logo's animation stays behind.
    restoreVersionLabel();
    if (m_loginLogoImageView)
        m_loginLogoImageView->stopAnimating();
    showInteractionViews();
    m_signingIn = false;
}

void LoginViewController::enterOffline()
{
    endSignIn();
    callSegueForOfflineWithIdentifier(SegueToMain);
}

void LoginViewController::offlineEntry(const QString &username, const QString &password, const platform::Error &cause)
{
    m_offlineEntryCause = cause;
    const platform::store::Ref<ZLApplication> application = ZLCoreData::currentApplication();
    const platform::store::Ref<ZLUser> user = ZLCoreData::currentLogin();
    if (!application || !user) {
        refuseOfflineEntry();
        return;
    }
    const QString storedName = user->userName();
    const std::optional<double> elapsed = secondsSinceLogin(user->loginTime());
    const bool recent = elapsed && float(*elapsed) <= float(offlineEntryWindow);
    const bool hasFolders = application->foldersCount() > 0;

    if (gatewayMode()) {
        // The stored token stands for the last gateway user only: a typed name must be that user's,
        // or another person would enter holding that user's token.
        const QString lastUser = ZLCredentialHelper::gatewayLastUsername();
        const bool matches = !lastUser.isEmpty() && storedName == lastUser && username == lastUser
            && !ZLCredentialHelper::tagAccessToken().isEmpty();
        if (!matches || !recent || !hasFolders) {
            refuseOfflineEntry();
            return;
        }
        // The automatic sign-in with the stored token types no password; a typed one must be the
        // user's own.
        if (password.isEmpty()) {
            enterOffline();
            return;
        }
        enterOfflineWithKeptPassword(username, password);
        return;
    }

    if (storedName != username || !rememberMeIsOn() || !recent || !hasFolders) {
        refuseOfflineEntry();
        return;
    }
    enterOfflineWithKeptPassword(username, password);
}

void LoginViewController::enterOfflineWithKeptPassword(const QString &username, const QString &password)
{
    const std::shared_ptr<LoginViewController> screen = self();
    ZLKeptPassword::check(username, password, [screen](bool passwordMatches) {
        if (passwordMatches)
            screen->enterOffline();
        else
            screen->refuseOfflineEntry();
    });
}

void LoginViewController::startSuccessLoginFlow()
{
    if (m_loginDetailsDict.isEmpty())
        return;
    m_signingIn = true;
    startLoginAnimation();
    const QString username = m_loginDetailsDict.value(QStringLiteral("username")).toString();
    const QString password = m_loginDetailsDict.value(QStringLiteral("password")).toString();
    const std::shared_ptr<LoginViewController> screen = self();
    const bool gateway = gatewayMode();
    ZLCoreData::setUserWithUsername(username, password, [screen, username, password, gateway](bool stored) {
        if (!stored) {
            screen->endSignIn();
            screen->showMessage(QStringLiteral("Your sign-in could not be saved on this device. Please try again."));
            return;
        }
        if (gateway)
            ZLCredentialHelper::addGatewayLastUsername(username);
        ZLAnalyticsManager::defaultManager().logPlinthUser(username);
        const bool sample = username == ServerManager::sampleAccountUserName();
        // One write of the settings file: neither the sample account nor, where the administrator
        // forbids it, any user is remembered.
        PlistHandler::turnRememberMe(!sample && ZLMDMManager::defaultManager().allowRemeberUser());
        if (sample)
            ZLKeptPassword::forget(username);
        else if (!password.isEmpty())
            ZLKeptPassword::keep(username, password, rememberMeIsOn());
        if (sample) {
            screen->applicationRequest();
            return;
        }
        ZLTouchIDManager::defaultManager().askUserToUseTouchIDPresentOnVC(screen.get(), [screen](bool wantsFingerprint) {
            if (!wantsFingerprint) {
                screen->applicationRequest();
                return;
            }
            ZLTouchIDManager::defaultManager().authenticateUser([screen](bool success) {
                if (success)
                    screen->applicationRequest();
                else
                    screen->endSignIn();
            });
        });
    });
    m_loginDetailsDict.clear();
}

void LoginViewController::applicationRequest()
{
    if (m_loginVersionLabel)
        m_loginVersionLabel->setText(QStringLiteral("Getting MetaData..."));
    const std::shared_ptr<LoginViewController> screen = self();
    ServerManager::defaultManager().requestForPurpose(
        ServerPurpose::ApplicationsList, QJsonObject(),
        [screen](const std::optional<QJsonObject> &reply, const std::optional<platform::net::Response> &response,
                 const platform::Error &error) {
            screen->restoreVersionLabel();
            if (error || !reply) {
                if (!ServerManager::isCancelled(error))
                    screen->showMessage(error ? error.localizedDescription() : ServerManager::generalError().localizedDescription());
                screen->endSignIn();
                return;
            }
            if (ServerManager::defaultManager().isTokenRefusal(response)) {
                screen->showMessage(ServerManager::defaultManager().tokenRefusedByPublisherMessage());
                screen->endSignIn();
                return;
            }
            if (!ServerManager::isStatusSuccess(reply->value(QStringLiteral("Status")).toVariant().toLongLong())) {
                const QJsonValue message = reply->value(QStringLiteral("Msg"));
                screen->showMessage(message.isString() ? message.toString() : QStringLiteral("Connection failed"));
                screen->endSignIn();
                return;
            }
            ZLCoreDataImport::saveApplicationsList(
                *reply, ZLCoreDataImport::CatalogueCompletion([screen](const platform::Error &saveError, bool hasReports) {
                    if (saveError) {
                        // The store refused the catalogue: the sign-in ends here rather than
                        // entering a main screen without it.
                        screen->showMessage(saveError.localizedDescription());
                        screen->endSignIn();
                        return;
                    }
                    if (!hasReports) {
                        screen->showMessage(QStringLiteral("Your default app has no reports.\nProbably you don't have permission to see "
                                                           "them.\nPlease contact your administrator."));
                        screen->endSignIn();
                        return;
                    }
                    if (!rememberMeIsOn()) {
                        screen->m_loginUserTextField->setText(QString());
                        screen->m_loginPasswordTextField->setText(QString());
                    }
                    screen->m_didLoggedIn = true;
                    screen->stopLoginAnimation();
                    screen->m_signingIn = false;
                    ZLOG(QStringLiteral("signed in, entering the main screen"));
                    screen->performSegue(SegueToMain, {});
                }));
        });
}

void LoginViewController::callSegueForOfflineWithIdentifier(const QString &identifier)
{
    if (StoreStack::shared().showBlockScreen())
        return;
    ZLOG(QStringLiteral("entering the main screen offline"));
    performSegue(identifier, {});
}

void LoginViewController::loginToSampleAccount()
{
    PlistHandler::WriteToPlistWithDictionary({{PlistHandler::ServerKey, QStringLiteral("ZL Publisher")}});
    loginRequestUsername(ServerManager::sampleAccountUserName(), ServerManager::sampleAccountPassword());
}

void LoginViewController::autoLoginWithNewPassword(const QString &password)
{
    if (m_loginPasswordTextField)
        m_loginPasswordTextField->setText(password);
    submitButtonPressed();
}
