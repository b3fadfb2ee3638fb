#pragma once

// The password screens' tests: the login fixture in gateway mode against a publisher that serves
// no request without a token (as samples/publisher does), with ways to find the screens the
// login screen presents, the wait screen, the requests of one path and the mailed reset code.

#include "LoginTestSupport.h"

#include "login/ChangePasswordTableViewController.h"
#include "login/ResetPasswordViewController.h"
#include "login/UserCredsInputViewController.h"
#include "ui/ZLActivityIndicatorViewController.h"

#include "tests/support/TestEnvironment.h"

#include "Model/SkinColors.h"
#include "Model/ZLFormats.h"

#include "platform/kit/Keyboard.h"
#include "platform/kit/Screen.h"
#include "platform/kit/Window.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace logintest {

class PasswordScreensTest : public LoginTest
{
protected:
    explicit PasswordScreensTest(const kit::DeviceProfile &profile = kit::DeviceProfile::tablet()) : LoginTest(profile) {}

    void prepareData() override { ASSERT_TRUE(setAnonymousUser(QString())); }

    void SetUp() override
    {
        LoginTest::SetUp();
        applyPasswordSkin({});
        setUseGateway(true);
    }

    void TearDown() override
    {
        LoginTest::TearDown();
        // Colours are kept once read: the next test reads its own skin's.
        SkinManager::defaultManager().resetColors();
    }

    // The package's own look (its colours and fonts) over the test's addresses, for grabs.
    void usePackagedLook()
    {
        QVariantMap skin = platform::PropertyList::fromFile(tests::sourcePath(QStringLiteral("resources/AppearancePlistDefault.plist"))).toMap();
        for (const char *key : {"ProductionUrl", "QAUrl", "GatewayUrl", "GatewayMethod", "GatewaySupported", "GatewayEnvironment",
                                "GatewayHeader", "GatewayDefaultEnv", "GatewayDefaultVer", "GatewayEnvironmentHeader",
                                "GatewayVersionHeader", "GatewayTrackHeader", "GatewayTrackPrefix"})
            skin.remove(QLatin1String(key));
        applyPasswordSkin(skin);
        SkinManager::defaultManager().resetColors();
    }

    // The test skin with the login screen's reset link shown, and `overrides` on top.
    void applyPasswordSkin(QVariantMap overrides)
    {
        overrides.insert(QStringLiteral("CanChangePassword"), true);
        applySkin(overrides);
    }

    // The first screen of that class among the presented ones and their navigation stacks, in
    // every window (the prompt has its own).
    template <class T>
    T *presented() const
    {
        for (kit::Window *window : kit::Screen::main().windows()) {
            if (!window || window->isHidden() || !window->rootViewController())
                continue;
            for (kit::ViewController *top = window->rootViewController().get(); top; top = top->presentedViewController()) {
                if (auto *found = dynamic_cast<T *>(top))
                    return found;
                if (auto *navigation = dynamic_cast<kit::NavigationController *>(top))
                    for (const auto &child : navigation->viewControllers())
                        if (auto *found = dynamic_cast<T *>(child.get()))
                            return found;
            }
        }
        return nullptr;
    }

    // The wait screen while it is up (or on its way).
    ZLActivityIndicatorViewController *waitScreen() const { return presented<ZLActivityIndicatorViewController>(); }

    // Runs until nothing of the kit is outstanding and no request is on its way: the wait screen
    // has gone, or an alert shows.
    bool settle(int milliseconds = 15000)
    {
        const bool settled = runUntil(
            [&] {
                harness.flush(50);
                return harness.currentAlert() != nullptr || !waitScreen();
            },
            milliseconds);
        harness.flush();
        return settled;
    }

    // The requests the publisher answered for a method path ("Security/ForgotPassword").
    QList<QJsonObject> requestsTo(const QString &path)
    {
        QList<QJsonObject> found;
        for (const QJsonValue &entry : journal())
            if (entry.toObject().value(QLatin1String("path")).toString().endsWith(path))
                found.append(entry.toObject());
        return found;
    }

    // The code the publisher "mailed" for a reset of `user`.
    QString mailedCode(const QString &user) const
    {
        QFile mail(QDir(publisher.dataFolder()).filePath(QStringLiteral("outbox/%1.txt").arg(user.toLower())));
        if (!mail.open(QIODevice::ReadOnly))
            return {};
        const QStringList lines = QString::fromUtf8(mail.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return lines.isEmpty() ? QString() : lines.last().trimmed();
    }

    // Signs in at the gateway as the login screen does, and keeps the user as the stored and
    // last gateway user.
    void signInAtGateway(const QString &user, const QString &password)
    {
        servertest::SignInOutcome outcome;
        ServerManager::defaultManager().authenticateGatewayUsername(user, password, outcome.completion());
        ASSERT_TRUE(runUntil([&] { return outcome.calls > 0; }));
        ASSERT_FALSE(outcome.error) << qPrintable(outcome.error.localizedDescription());
        storeUser(user);
        ZLCredentialHelper::addGatewayLastUsername(user);
    }

    void storeUser(const QString &user)
    {
        bool stored = false;
        ZLCoreData::setUserWithUsername(user, QString(), [&](bool ok) { stored = ok; });
        ASSERT_TRUE(runUntil([&] { return stored; }));
    }

    static QString serverSetting() { return PlistHandler::getPlistDictionary().value(PlistHandler::ServerKey).toString(); }

    // Nothing the app wrote down holds `secret`: its log, the settings list, the user defaults'
    // file and the store's files.
    void expectNowhere(const QString &secret)
    {
        ASSERT_FALSE(secret.isEmpty());
        for (const QString &line : harness.log().lines())
            EXPECT_FALSE(line.contains(secret)) << "logged: " << qPrintable(line);
        QFile settings(PlistHandler::userPlistPath());
        if (settings.open(QIODevice::ReadOnly)) {
            EXPECT_FALSE(settings.readAll().contains(secret.toUtf8())) << "in the settings list";
        }
        // The run's own data: the user defaults, the settings list, the store, the secure store.
        {
            QDirIterator files(tests::dataRoot(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (files.hasNext()) {
                QFile file(files.next());
                if (file.size() > 64 * 1024 * 1024 || !file.open(QIODevice::ReadOnly))
                    continue;
                EXPECT_FALSE(file.readAll().contains(secret.toUtf8())) << "in " << qPrintable(file.fileName());
            }
        }
        for (const QJsonValue &entry : journal())
            EXPECT_FALSE(QJsonDocument(entry.toObject()).toJson().contains(secret.toUtf8())) << "in the publisher's journal";
    }
};

} // namespace logintest
