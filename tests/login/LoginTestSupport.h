#pragma once

// A login screen test: the server client's fixture (a fresh store, a package whose skin points at
// a sample publisher on loopback, no stored credentials), the login storyboard registered, and
// the login screen shown as the window's root in a harness, driven through its widgets.

#include "tests/server/ServerTestSupport.h"

#include "login/LoginRegistration.h"
#include "login/LoginViewController.h"
#include "shell/AppDelegate.h"
#include "shell/MainScreenViewController.h"
#include "shell/ShellServices.h"
#include "ui/InfiniteImageView.h"

#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLUser.h"
#include "config/ZLKeptPassword.h"
#include "config/ZLTouchIDManager.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertController.h"
#include "platform/kit/Application.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/View.h"
#include "platform/kit/test/Harness.h"
#include "platform/privacy/Privacy.h"
#include "platform/secure/SecureStore.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace logintest {

using servertest::kDemoPassword;
using servertest::kDemoUser;
inline const QString kFieldAgent = QStringLiteral("field.agent@zenlark.example");
inline const QString kFieldAgentPassword = QStringLiteral("FieldAgent42");
// A user of the tests' own with a valid password who is not the sample account.
inline const QString kOpsLead = QStringLiteral("ops.lead@zenlark.example");
inline const QString kOpsLeadPassword = QStringLiteral("OpsLead2024");

template <class Condition>
bool runUntil(Condition condition, int milliseconds = 10000)
{
    return platform::dispatch::runMainUntil(condition, milliseconds);
}

class LoginTest : public servertest::ServerTest
{
protected:
    explicit LoginTest(const kit::DeviceProfile &profile = kit::DeviceProfile::tablet()) : harness(profile) {}

    void SetUp() override
    {
        ASSERT_TRUE(publisher.editJson(QStringLiteral("users.json"), [](QJsonObject &users) {
            QJsonArray list = users.value("Users").toArray();
            list.append(QJsonObject{
                {"UserName", kOpsLead},
                {"PasswordHash", "$argon2id$v=19$m=65536,t=2,p=1$BPSoRY4WciQt1vKayhBnvw$38mdXzXy3Vv3S8yVhGAtTp5rWxRvaq4k8Pl44Hjgjw8"},
                {"Applications", QJsonArray{"OPS"}},
                {"DefaultApplication", "OPS"},
                {"PasswordStatus", "Valid"}});
            users.insert("Users", list);
        }));
        prepareData();
        ServerTest::SetUp();
        writeInfo({{QStringLiteral("CFBundleShortVersionString"), QStringLiteral("2.5.1")}});
        AppDelegate::prepareProcess();
        // The main screen asks for the location once, with an alert that stays until it is
        // answered: these tests start after the person has answered.
        (void)platform::privacy::Privacy::setAuthorizationStatus(platform::privacy::Resource::Location,
                                                                 platform::privacy::AuthorizationStatus::Denied);
        registerLoginScreens();
        platform::UserDefaults::standard().remove(LoginViewController::LoggedInKey);
        platform::UserDefaults::standard().remove(ZLTouchIDManager::Constants::kDidAsk);
        platform::UserDefaults::standard().remove(ZLTouchIDManager::Constants::kUserWants);
        for (const QString &user : {kDemoUser, kFieldAgent, kOpsLead})
            ZLKeptPassword::forget(user);
        (void)Coffer::removeValueForKey(ZLCredentialHelper::kGateLastUsernameKey);
        setSettings({});
        storeClient(publisher.tokenUrl().toString(), servertest::kClientID, servertest::kClientSecret);
    }

    void TearDown() override
    {
        harness.flush();
        screen.reset();
        harness.setRootViewController(std::make_shared<kit::ViewController>());
        harness.flush();
        ServerTest::TearDown();
    }

    // Changes to the publisher's data before it starts.
    virtual void prepareData() {}

    // A new login screen as the window's root, shown.
    void showLogin()
    {
        screen = LoginViewController::create();
        harness.setRootViewController(screen);
        harness.flush();
    }

    QLineEdit *userField() const { return screen->loginUserTextField(); }
    QLineEdit *passwordField() const { return screen->loginPasswordTextField(); }

    // Types both fields and taps the submit button, as a person would.
    void signIn(const QString &user, const QString &password)
    {
        userField()->clear();
        passwordField()->clear();
        if (!user.isEmpty()) {
            ASSERT_TRUE(harness.type(userField(), user));
        }
        if (!password.isEmpty()) {
            ASSERT_TRUE(harness.type(passwordField(), password));
        }
        ASSERT_TRUE(harness.tap(screen->loginSubmitButton()));
    }

    bool onMainScreen() const
    {
        for (kit::ViewController *controller : harness.presentedChain())
            if (auto *navigation = dynamic_cast<kit::NavigationController *>(controller))
                if (!navigation->viewControllers().empty()
                    && dynamic_cast<MainScreenViewController *>(navigation->viewControllers().front().get()))
                    return true;
        return false;
    }

    // The sign-in has ended: on the main screen, or an alert shows with the form back.
    bool waitForOutcome(int milliseconds = 15000)
    {
        const bool ended = runUntil([&] { return onMainScreen() || harness.currentAlert() != nullptr; }, milliseconds);
        harness.flush();
        return ended;
    }

    bool formIsBack() const
    {
        return !screen->isSigningIn() && screen->loginUserInteractionView()->isVisible()
            && kit::view::alpha(screen->loginUserInteractionView()) == 1.0
            && !screen->loginUserInteractionView()->testAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void dismissAlert(const QString &button = QStringLiteral("OK"))
    {
        ASSERT_TRUE(harness.triggerAlertAction(button));
        harness.flush();
    }

    // Leaves the main screen as its logout does, back to the login screen below it.
    void logOut()
    {
        for (kit::ViewController *controller : harness.presentedChain())
            if (auto *navigation = dynamic_cast<kit::NavigationController *>(controller))
                if (auto *main = dynamic_cast<MainScreenViewController *>(navigation->viewControllers().front().get())) {
                    main->logout();
                    break;
                }
        harness.flush();
    }

    static void setRememberMe(bool on) { PlistHandler::turnRememberMe(on); }

    kit::test::Harness harness;
    kit::Ref<LoginViewController> screen;
};

} // namespace logintest
