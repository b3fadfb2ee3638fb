#pragma once

// A server client test: a fresh store holding the publisher's organization, a package whose
// appearance list points at a sample publisher on loopback, and no stored credentials, managed
// configuration or settings left from another test.

#include "tests/Model/SharedStoreTest.h"
#include "tests/tools/sample-publisher/PublisherProcess.h"

#include "Model/AppearancePlistHandler.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/Plist/PlistHandler.h"
#include "Model/SkinManager.h"
#include "Model/SkinUrls.h"
#include "config/Coffer.h"
#include "config/ZLCredentialHelper.h"
#include "config/ZLMDMManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/NetError.h"
#include "platform/net/Request.h"
#include "server/ServerManager.h"
#include "server/ServerRequest.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

QT_BEGIN_NAMESPACE
// Failures show header names and values as text.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace servertest {

inline const QString kDemoUser = QStringLiteral("demo@zenlark.example");
inline const QString kDemoPassword = QStringLiteral("Demo2Lark7");
inline const QString kClientID = QStringLiteral("zenlark-desktop");
inline const QString kClientSecret = QStringLiteral("sample-client-secret");

class ServerTest : public SharedStoreTest
{
protected:
    void SetUp() override
    {
        SharedStoreTest::SetUp();
        // The credential store reads the skin's authentication servers through this source.
        ZLCoreData::registerCredentialSources();
        ASSERT_TRUE(m_package.isValid());
        // The package lends the real resources (the object model among them) but its own lists.
        const QDir resources(tests::sourcePath(QStringLiteral("resources")));
        for (const QString &entry : resources.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            if (entry != QLatin1String("Info.plist") && entry != QLatin1String("AppearancePlistDefault.plist")) {
                ASSERT_TRUE(QFile::link(resources.filePath(entry), m_package.filePath(entry)));
            }
        }
        clearDeviceState();
        QString error;
        ASSERT_TRUE(publisher.start(&error)) << error.toStdString();
        writeInfo({{QStringLiteral("CFBundleShortVersionString"), QStringLiteral("2.5.1")}});
        applySkin({});
        // The sample publisher's demo client at its token endpoint, as scripts/run gives it at
        // start: the gateway grant always names a client.
        storeClient(publisher.tokenUrl().toString(), kClientID, kClientSecret);
        ASSERT_FALSE(ZLCoreData::setOrganizationWithName(QStringLiteral("Sample"), QStringLiteral("1"), publisherAddress()));
        publisher.clearRecordedRequests();
    }

    void TearDown() override
    {
        ServerManager::defaultManager().cancelAllTasks();
        ServerManager::defaultManager().cancelPolling();
        clearDeviceState();
        platform::Bundle::setMainPath(tests::sourcePath(QStringLiteral("resources")));
        AppearancePlistHandler::defaultHandler().refreshValuesDict();
        forgetSkinTexts();
        SharedStoreTest::TearDown();
        if (m_productColours)
            SkinManager::defaultManager().resetColors();
    }

    // The server fixture's package has no colours; the grabs want the product's own.
    void useProductColours()
    {
        platform::Error error;
        const QVariant product = platform::PropertyList::fromFile(
            tests::sourcePath(QStringLiteral("resources/AppearancePlistDefault.plist")), &error);
        ASSERT_FALSE(error);
        applySkin({{AppearancePlistHandler::kColorsKey, product.toMap().value(AppearancePlistHandler::kColorsKey)}});
        SkinManager::defaultManager().resetColors();
        m_productColours = true;
    }

    // Whom the publisher serves a request without a bearer token for; before it starts. The
    // fixture serves such requests for the demo user (tests of the direct sign-in); a null text
    // names nobody, so every publisher request needs a token, as samples/publisher does.
    bool setAnonymousUser(const QString &userName)
    {
        return publisher.editJson(QStringLiteral("server.json"), [&userName](QJsonObject &settings) {
            QJsonObject gateway = settings.value(QLatin1String("Gateway")).toObject();
            if (userName.isNull())
                gateway.remove(QStringLiteral("AnonymousUser"));
            else
                gateway.insert(QStringLiteral("AnonymousUser"), userName);
            settings.insert(QStringLiteral("Gateway"), gateway);
        });
    }

    // The publisher's base address without its final "/".
    QString publisherAddress() const { return publisher.baseUrl().toString().chopped(1); }

    // The appearance list of the test's package: the publisher on loopback, the product's own
    // gateway at its token endpoint, with `overrides` on top.
    void applySkin(const QVariantMap &overrides)
    {
        QVariantMap skin{
            {QStringLiteral("ProductionUrl"), publisherAddress()},
            {QStringLiteral("QAUrl"), QStringLiteral("http://qa.invalid/api")},
            {QStringLiteral("GatewayUrl"), publisher.tokenUrl().toString()},
            {QStringLiteral("GatewayMethod"), QStringLiteral("zl")},
            {QStringLiteral("GatewaySupported"), true},
            {QStringLiteral("GatewayEnvironment"), false},
            {QStringLiteral("GatewayHeader"), QStringLiteral("Authorization")},
            {QStringLiteral("GatewayDefaultEnv"), QStringLiteral("production")},
            {QStringLiteral("GatewayDefaultVer"), QStringLiteral("1")},
            // Every header key the client reads is given: a key the list lacks would be looked up
            // in the default list, which is read once per process, from the package of whichever
            // test first needed it.
            {QStringLiteral("GatewayEnvironmentHeader"), QStringLiteral("")},
            {QStringLiteral("GatewayVersionHeader"), QStringLiteral("")},
            {QStringLiteral("GatewayTrackHeader"), QStringLiteral("")},
            {QStringLiteral("GatewayTrackPrefix"), QStringLiteral("")},
        };
        for (auto it = overrides.begin(); it != overrides.end(); ++it) {
            if (it.value().isValid())
                skin.insert(it.key(), it.value());
            else
                skin.remove(it.key());
        }
        ASSERT_TRUE(platform::PropertyList::toFile(skin, m_package.filePath(QStringLiteral("AppearancePlistDefault.plist"))));
        platform::Bundle::setMainPath(m_package.path());
        AppearancePlistHandler::defaultHandler().refreshValuesDict();
        forgetSkinTexts();
    }

    void writeInfo(const QVariantMap &info)
    {
        ASSERT_TRUE(platform::PropertyList::toFile(info, m_package.filePath(QStringLiteral("Info.plist"))));
        platform::Bundle::setMainPath(m_package.path());
    }

    static void setUseGateway(bool on) { SkinManager::defaultManager().urls().setUseGateway(on); }

    static void setSettings(const QVariantMap &settings)
    {
        QFile::remove(PlistHandler::userPlistPath());
        if (settings.isEmpty())
            return;
        ASSERT_TRUE(platform::PropertyList::toFile(settings, PlistHandler::userPlistPath()));
    }

    static void storeClient(const QString &address, const QVariant &clientID, const QVariant &clientSecret)
    {
        QVariantMap ids;
        QVariantMap secrets;
        if (clientID.isValid())
            ids.insert(address, clientID);
        if (clientSecret.isValid())
            secrets.insert(address, clientSecret);
        ASSERT_TRUE(Coffer::setDict(ids, ZLCredentialHelper::kGateClientIDKey));
        ASSERT_TRUE(Coffer::setDict(secrets, ZLCredentialHelper::kGateClientSecretKey));
    }

    // Installs a managed configuration as the device-management system does and waits until the
    // manager has taken it in (on a later main-queue turn). Then sets "allowManualConfig" from
    // "UseManualServerConfigs" as the managed server-list application does when the login screen
    // runs it; "useAuth" stays with the test (setUseAuth).
    static void installManaged(const QVariantMap &configuration)
    {
        ZLMDMManager &manager = ZLMDMManager::defaultManager();
        platform::UserDefaults::standard().setValue(ZLMDMManager::kMDM_ConfigurationKey, configuration);
        ASSERT_TRUE(platform::dispatch::runMainUntil(
            [&] { return manager.isEnrolled() && manager.configDict() == configuration; }, 20000));
        const QVariant allowManual = configuration.value(ZLMDMManager::ConfigKeys::kAllowManualConfig);
        if (allowManual.typeId() == QMetaType::Bool)
            manager.setAllowManualConfig(allowManual.toBool());
    }

    // The requests the publisher answered, control routes aside.
    QJsonArray journal() { return publisher.recordedRequests(); }
    // How many of them asked for a write-back's status.
    int statusRequests()
    {
        int count = 0;
        for (const QJsonValue &entry : journal())
            if (entry.toObject().value(QLatin1String("path")).toString().endsWith(QLatin1String("WriteBackStatus")))
                ++count;
        return count;
    }

    tests::PublisherProcess publisher;

private:
    static void forgetSkinTexts()
    {
        SkinUrls &urls = SkinManager::defaultManager().urls();
        for (auto setter : {&SkinUrls::setProductionUrl, &SkinUrls::setQaUrl, &SkinUrls::setGatewayDefaultUrl,
                            &SkinUrls::setGatewayEnvDefaultUrl, &SkinUrls::setGatewayVerDefaultUrl,
                            &SkinUrls::setGatewayMethod, &SkinUrls::setGatewayHeader, &SkinUrls::setGatewayEnvHeader,
                            &SkinUrls::setGatewayVerHeader, &SkinUrls::setGatewayTrackHeader,
                            &SkinUrls::setGatewayTrackPrefix})
            (urls.*setter)(QString());
        urls.resetUrls();
    }

    static void clearDeviceState()
    {
        for (const QString &key : {ZLCredentialHelper::kGateTokenKey, ZLCredentialHelper::kGateRefreshKey,
                                   ZLCredentialHelper::kTokenExpirationKey, ZLCredentialHelper::kGateClientIDKey,
                                   ZLCredentialHelper::kGateClientSecretKey, ZLCredentialHelper::kGateEnvironmentKey,
                                   ZLCredentialHelper::kGateVersionKey, SkinUrls::kGatewaySelectedStoreKey,
                                   QStringLiteral("savedUrls")})
            (void)Coffer::removeValueForKey(key);
        platform::UserDefaults::standard().remove(SkinUrls::kUseGatewayDefaultsKey);
        // The manager leaves enrolment on a later main-queue turn; its flags keep what the last
        // server-list application set, so they go back to their first values here.
        ZLMDMManager &manager = ZLMDMManager::defaultManager();
        platform::UserDefaults::standard().remove(ZLMDMManager::kMDM_ConfigurationKey);
        ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return !manager.isEnrolled(); }, 20000));
        manager.setUseAuth(false);
        manager.setAllowManualConfig(true);
        QFile::remove(PlistHandler::userPlistPath());
    }

    QTemporaryDir m_package;
    bool m_productColours = false;
};

// Counts a gateway sign-in's completions.
struct SignInOutcome
{
    int calls = 0;
    platform::Error error;
    ServerManager::GatewayCompletion completion()
    {
        return [this](const platform::Error &e) {
            ++calls;
            error = e;
        };
    }
};

} // namespace servertest
