#include "login/LoginRegistration.h"

#include "login/ChangePasswordTableViewController.h"
#include "login/LoginViewController.h"
#include "login/ResetPasswordViewController.h"
#include "login/UserCredsInputViewController.h"
#include "platform/kit/Label.h"
#include "shell/MainScreenViewController.h"
#include "shell/ShellServices.h"

#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLUser.h"
#include "Model/SkinManager.h"
#include "Model/SkinUrls.h"
#include "config/Coffer.h"
#include "config/ServerAddressMatch.h"
#include "config/ZLCredentialHelper.h"
#include "server/ServerLists.h"
#include "server/ServerManager.h"

#include "platform/foundation/Log.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/Storyboard.h"

void registerLoginScreens()
{
    const QString board = LoginViewController::StoryboardName;
    if (!kit::Storyboard::hasScene(board, LoginViewController::Identifier)) {
        kit::SceneSpec login;
        login.identifier = LoginViewController::Identifier;
        login.create = [] { return std::make_shared<LoginViewController>(); };
        kit::SegueSpec toMain;
        toMain.identifier = LoginViewController::SegueToMain;
        toMain.destination = LoginViewController::MainNavigationIdentifier;
        toMain.kind = kit::SegueKind::Modal;
        toMain.presentationStyle = kit::ModalPresentationStyle::FullScreen;
        toMain.transitionStyle = kit::ModalTransitionStyle::CrossDissolve;
        login.segues.push_back(toMain);
        kit::Storyboard::registerScene(board, std::move(login));
        kit::SceneSpec main;
        main.identifier = MainScreenViewController::ScreenName;
        main.create = [] { return std::make_shared<MainScreenViewController>(); };
        kit::Storyboard::registerScene(board, std::move(main));
        kit::Storyboard::registerNavigationScene(board, LoginViewController::MainNavigationIdentifier, MainScreenViewController::ScreenName);
        kit::Storyboard::setInitialScene(board, LoginViewController::Identifier);
    }
    registerPasswordScreens();
    ShellServices::shared().makeFirstScreen = [] { return LoginViewController::create(); };
}

namespace {

template <class Screen>
void registerPasswordScene()
{
    if (kit::Storyboard::hasScene(Screen::StoryboardName, Screen::Identifier))
        return;
    kit::SceneSpec scene;
    scene.identifier = Screen::Identifier;
    scene.create = [] { return std::make_shared<Screen>(); };
    kit::Storyboard::registerScene(Screen::StoryboardName, std::move(scene));
}

} // namespace

void registerPasswordScreens()
{
    registerPasswordScene<ResetPasswordViewController>();
    registerPasswordScene<ChangePasswordTableViewController>();
    registerPasswordScene<UserCredsInputViewController>();
    // The gateway renewal asks here when the refresh token is refused. The prompt renews the
    // session of the last gateway user (the stored user when none is kept): signing in someone
    // else there would send that person's requests into this user's store.
    ServerManager::setCredentialPrompt([](const QString &defaultUserName, std::function<void()> cancel, std::function<void()> completion) {
        QString userName = defaultUserName;
        if (userName.isEmpty())
            if (const platform::store::Ref<ZLUser> user = ZLCoreData::currentLogin())
                userName = user->userName();
        UserCredsInputViewController::newCredsInput(CredsInputType::gatewaySession, userName, std::move(cancel), std::move(completion));
    });
}

void applyLaunchAddresses(const QString &publisherUrl, const QString &gatewayUrl)
{
    if (publisherUrl.trimmed().isEmpty() && gatewayUrl.trimmed().isEmpty())
        return;
    SkinUrls::setLaunchAddresses(publisherUrl, gatewayUrl);
    SkinUrls &urls = SkinManager::defaultManager().urls();
    urls.resetUrls();
    const QString publisher = SkinUrls::launchPublisherUrl();
    if (publisher.isEmpty())
        return;
    // The addresses given at start apply before any screen: a failed save is logged, and the
    // next start applies them again.
    if (!ZLCoreData::isOrganization()) {
        (void)ZLCoreData::createDefaultOrganization();
        return;
    }
    // The address given at start stands for the built-in entry of the server list: a saved
    // server the user chose there stays chosen across starts.
    const QString current = ZLCoreData::organizationUrl();
    const std::optional<QStringList> saved = ServerLists::getServerUrls();
    if (saved && serveraddress::matchingEntry(*saved, serveraddress::chosenFromOrganizationUrl(current)))
        return;
    if (current != publisher + QLatin1Char('/')) {
        ZLOG(QStringLiteral("The publisher given at start replaces the organization's address"));
        (void)ZLCoreData::changeOrgUrl(publisher + QLatin1Char('/'));
    }
}

void applyLaunchGatewayClient(const QString &clientID, const QString &clientSecret)
{
    const QString gateway = SkinUrls::launchGatewayUrl();
    if (gateway.isEmpty() || clientID.isEmpty() || clientSecret.isEmpty())
        return;
    // Each scripts/run serves on another port: the entry a start made goes when a later start
    // gives its client for another address, so the store holds one such entry, not one per run.
    // Entries another source made (a managed configuration's servers) are not this one's.
    const QString previous = Coffer::loadStringForKey(kLaunchGatewayClientUrlKey);
    if (!previous.isEmpty() && previous != gateway) {
        ZLCredentialHelper::removeTagCIDForUrl(previous);
        ZLCredentialHelper::removeTagCSForUrl(previous);
    }
    ZLCredentialHelper::addTagCID(clientID, gateway);
    ZLCredentialHelper::addTagCS(clientSecret, gateway);
    if (!Coffer::setString(gateway, kLaunchGatewayClientUrlKey))
        ZLOG_ERROR(QStringLiteral("The address of the client given at start could not be kept"));
}

void signInWithSampleAccountAtStart()
{
    LoginViewController::setSignsInWithSampleAccountAtStart(true);
}
