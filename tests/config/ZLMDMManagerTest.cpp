#include "config/Coffer.h"
#include "config/ZLCredentialHelper.h"
#include "config/ZLMDMManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/secure/SecureStore.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QThread>

#include <gtest/gtest.h>

#include <thread>

using platform::dispatch::runMainFor;
using platform::dispatch::runMainUntil;

namespace {

using Keys = ZLMDMManager::ConfigKeys;

// Long enough for a second, unwanted announcement of the same change to arrive.
constexpr int kSettleMilliseconds = 250;

class ZLMDMManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_manager.registerForConfigUpdates(&m_observer, [this](const platform::Notification &notification) {
            ++m_posts;
            m_lastUserInfo = notification.userInfo;
            m_postedOnMain = m_postedOnMain && QThread::currentThread() == QCoreApplication::instance()->thread();
        });
        reset();
    }
    void TearDown() override
    {
        m_manager.unRegisterForConfigUpdates(&m_observer);
        reset();
    }

    void reset()
    {
        QFile::remove(m_path);
        platform::UserDefaults::standard().setVolatileValue(ZLMDMManager::kMDM_ConfigurationKey, QVariant());
        platform::UserDefaults::standard().remove(ZLMDMManager::kMDM_ConfigurationKey);
        EXPECT_TRUE(runMainUntil([this] { return !m_manager.isEnrolled(); }));
        EXPECT_FALSE(platform::secure::SecureStore::standard().remove(ZLMDMManager::kConfigColorsDict));
        ZLCredentialHelper::clearGatewayCreds();
        m_manager.setUseAuth(false);
        m_manager.setAllowManualConfig(true);
        m_manager.setUseManualDefaults(true);
        m_manager.setAuthenticationUrl(QStringLiteral(""));
        m_posts = 0;
        m_postedOnMain = true;
    }

    // A new file renamed over the old one, as configuration tools write.
    void replaceFile(const QVariantMap &configuration) const
    {
        QDir().mkpath(QFileInfo(m_path).absolutePath());
        ASSERT_TRUE(platform::PropertyList::toFile(configuration, m_path));
    }
    void writeFileInPlace(const QVariantMap &configuration) const
    {
        QFile file(m_path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(platform::PropertyList::toData(configuration));
    }

    // Installs a configuration through the user defaults and waits until the manager took it.
    void install(const QVariantMap &configuration)
    {
        platform::UserDefaults::standard().setVolatileValue(ZLMDMManager::kMDM_ConfigurationKey, configuration);
        ASSERT_TRUE(runMainUntil([&] { return holds(configuration); }));
    }
    bool holds(const QVariantMap &configuration) const
    {
        return m_manager.isEnrolled() && m_manager.configDict() == Coffer::roundTripDict(configuration);
    }
    // Waits for the `expected`-th announcement, then a while longer for any extra one.
    void expectPosts(int expected)
    {
        runMainUntil([&] { return m_posts >= expected; });
        runMainFor(kSettleMilliseconds);
        EXPECT_EQ(m_posts, expected);
    }

    ZLMDMManager &m_manager = ZLMDMManager::defaultManager();
    const QString m_path = ZLMDMManager::managedConfigurationPath();
    QObject m_observer;
    int m_posts = 0;
    bool m_postedOnMain = true;
    QVariantMap m_lastUserInfo;
};

QVariantMap publisherAt(const QString &address)
{
    return {{Keys::kDestributionServer, address}, {ZLMDMColorKeys::kColorLoginScreenBackground, QStringLiteral("#112233")}};
}

} // namespace

TEST_F(ZLMDMManagerTest, KeyConstants_HaveTheirManagedNames)
{
    EXPECT_EQ(ZLMDMUrlKeys::kPublisherURL, QStringLiteral("DistributionServerURL"));
    EXPECT_EQ(ZLMDMUrlKeys::kGateWayURL, QStringLiteral("AuthorizationURL"));
    EXPECT_EQ(ZLMDMColorKeys::kColorNavBackground, QStringLiteral("ColorNavigationBarBackground"));
    EXPECT_EQ(ZLMDMColorKeys::kColorLoginScreenBackground, QStringLiteral("ColorLoginScreenBackground"));
    EXPECT_EQ(ZLMDMManager::kConfigChanged, QStringLiteral("ZLMDMConfigChanged"));
    EXPECT_EQ(ZLMDMManager::kMDM_ConfigurationKey, QStringLiteral("com.apple.configuration.managed"));
    // The tests' own file, never the machine's.
    EXPECT_TRUE(m_path.startsWith(tests::dataRoot()));
}

TEST_F(ZLMDMManagerTest, ManagedFile_AppearsChangesIsReplacedAndDisappears_EachRealChangeAnnouncedOnce)
{
    // Appears (its folder too).
    replaceFile(publisherAt(QStringLiteral("https://one.example")));
    expectPosts(1);
    EXPECT_TRUE(m_manager.isEnrolled());
    EXPECT_EQ(m_manager.stringConfigForKey(Keys::kDestributionServer), QStringLiteral("https://one.example"));
    EXPECT_EQ(m_manager.colorsDict(),
              (QVariantMap{{ZLMDMColorKeys::kColorLoginScreenBackground, QStringLiteral("#112233")}}));
    EXPECT_EQ(m_lastUserInfo, Coffer::roundTripDict(publisherAt(QStringLiteral("https://one.example"))));
    // The copy is compared in memory: nothing but the copy and its colours is stored.
    QStringList keys = platform::secure::SecureStore::standard().keys();
    keys.sort();
    EXPECT_EQ(keys, (QStringList{ZLMDMManager::kConfigColorsDict, ZLMDMManager::kConfigDict}));

    // Edited in place.
    writeFileInPlace(publisherAt(QStringLiteral("https://two.example")));
    expectPosts(2);
    EXPECT_EQ(m_manager.stringConfigForKey(Keys::kDestributionServer), QStringLiteral("https://two.example"));

    // Replaced by the same content: no change to announce.
    replaceFile(publisherAt(QStringLiteral("https://two.example")));
    expectPosts(2);

    // Replaced by new content, then edited in place: the watch follows the new file.
    replaceFile(publisherAt(QStringLiteral("https://three.example")));
    expectPosts(3);
    EXPECT_EQ(m_manager.stringConfigForKey(Keys::kDestributionServer), QStringLiteral("https://three.example"));
    writeFileInPlace(publisherAt(QStringLiteral("https://four.example")));
    expectPosts(4);
    EXPECT_EQ(m_manager.stringConfigForKey(Keys::kDestributionServer), QStringLiteral("https://four.example"));

    // Disappears: unenrolled at once, the stored copies gone, nothing announced.
    ASSERT_TRUE(QFile::remove(m_path));
    EXPECT_TRUE(runMainUntil([this] { return !m_manager.isEnrolled(); }));
    expectPosts(4);
    EXPECT_TRUE(m_manager.configDict().isEmpty());
    EXPECT_TRUE(m_manager.colorsDict().isEmpty());
    EXPECT_TRUE(m_manager.stringConfigForKey(Keys::kDestributionServer).isNull());
    EXPECT_FALSE(Coffer::containsKey(ZLMDMManager::kConfigDict));
    EXPECT_FALSE(Coffer::containsKey(ZLMDMManager::kConfigColorsDict));

    // And comes back.
    replaceFile(publisherAt(QStringLiteral("https://five.example")));
    expectPosts(5);
    EXPECT_TRUE(m_postedOnMain);
}

TEST_F(ZLMDMManagerTest, UnreadableManagedFile_KeepsTheLastConfiguration)
{
    replaceFile(publisherAt(QStringLiteral("https://one.example")));
    expectPosts(1);
    {
        QFile file(m_path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("<?xml version=\"1.0\"?><plist><dict><key>Distrib");
    }
    expectPosts(1);
    EXPECT_EQ(m_manager.stringConfigForKey(Keys::kDestributionServer), QStringLiteral("https://one.example"));
}

TEST_F(ZLMDMManagerTest, ManagedFile_NeverReachesTheDefaultsFile)
{
    replaceFile({{Keys::kClientSecret, QStringLiteral("file-client-secret")}});
    expectPosts(1);
    platform::UserDefaults::standard().setValue(QStringLiteral("unrelated"), 1);
    QFile file(platform::UserDefaults::standard().path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("file-client-secret"));
}

TEST_F(ZLMDMManagerTest, UnrelatedDefaultsWrite_WhileEnrolled_AnnouncesNothing)
{
    install(publisherAt(QStringLiteral("https://one.example")));
    expectPosts(1);
    platform::UserDefaults::standard().setValue(QStringLiteral("execid"), QStringLiteral("5F1C"));
    expectPosts(1);
    EXPECT_TRUE(holds(publisherAt(QStringLiteral("https://one.example"))));
}

TEST_F(ZLMDMManagerTest, ChangeNoticedOffTheMainThread_IsAnnouncedOnTheMainThread)
{
    std::thread writer([] {
        platform::UserDefaults::standard().setVolatileValue(ZLMDMManager::kMDM_ConfigurationKey,
                                                            publisherAt(QStringLiteral("https://worker.example")));
    });
    writer.join();
    expectPosts(1);
    EXPECT_TRUE(m_postedOnMain);
    EXPECT_EQ(m_manager.stringConfigForKey(Keys::kDestributionServer), QStringLiteral("https://worker.example"));
}

TEST_F(ZLMDMManagerTest, FlagAndNumber_AreDifferentConfigurations)
{
    install({{Keys::kAllowManualConfig, true}});
    expectPosts(1);
    install({{Keys::kAllowManualConfig, 1}});
    expectPosts(2);
    EXPECT_EQ(m_manager.configDict().value(Keys::kAllowManualConfig).typeId(), QMetaType::LongLong);
}

TEST_F(ZLMDMManagerTest, TestDictionaryOfTheInformationList_StandsInUnlessAManagedOneIsInstalled)
{
    const QString package = tests::dataRoot() + QStringLiteral("/payload-package");
    QDir().mkpath(package);
    ASSERT_TRUE(platform::PropertyList::toFile(
            QVariantMap{{ZLMDMManager::kPayloadTestDict, publisherAt(QStringLiteral("https://test.example"))}},
            package + QStringLiteral("/Info.plist")));
    struct RestoreBundle
    {
        QString path = platform::Bundle::main().resourcePath();
        ~RestoreBundle() { platform::Bundle::setMainPath(path); }
    } restore;
    platform::Bundle::setMainPath(package);

    // An empty managed dictionary counts as none.
    platform::UserDefaults::standard().setVolatileValue(ZLMDMManager::kMDM_ConfigurationKey, QVariantMap());
    ASSERT_TRUE(runMainUntil([this] { return m_manager.isEnrolled(); }));
    EXPECT_EQ(m_manager.stringConfigForKey(Keys::kDestributionServer), QStringLiteral("https://test.example"));

    install(publisherAt(QStringLiteral("https://managed.example")));
    EXPECT_EQ(m_manager.stringConfigForKey(Keys::kDestributionServer), QStringLiteral("https://managed.example"));
}

TEST_F(ZLMDMManagerTest, DerivedFlags_TakeTheirUnmanagedValuesWhileNotEnrolled)
{
    struct Case
    {
        const char *name;
        bool enrolled;
        bool useAuth;
        bool allowManualConfig;
        bool useManualDefaults;
        bool useGatewayAuth;
        bool allowRemeberUser;
        bool allowManualServerChange;
        bool fillManualDefaults;
    };
    const Case cases[] = {
        {"not enrolled, flags set", false, true, false, true, false, true, true, false},
        {"enrolled, first values", true, false, true, true, false, false, true, true},
        {"enrolled, servers imposed", true, true, false, false, true, false, false, false},
    };
    for (const Case &c : cases) {
        if (c.enrolled)
            install(publisherAt(QStringLiteral("https://one.example")));
        else
            reset();
        m_manager.setUseAuth(c.useAuth);
        m_manager.setAllowManualConfig(c.allowManualConfig);
        m_manager.setUseManualDefaults(c.useManualDefaults);
        EXPECT_EQ(m_manager.isEnrolled(), c.enrolled) << c.name;
        EXPECT_EQ(m_manager.useGatewayAuth(), c.useGatewayAuth) << c.name;
        EXPECT_EQ(m_manager.allowRemeberUser(), c.allowRemeberUser) << c.name;
        EXPECT_EQ(m_manager.allowManualServerChange(), c.allowManualServerChange) << c.name;
        EXPECT_EQ(m_manager.fillManualDefaults(), c.fillManualDefaults) << c.name;
        EXPECT_FALSE(m_manager.allowRememberMe()) << c.name;
    }
}

TEST_F(ZLMDMManagerTest, ColorsDict_HoldsTheNonEmptyTextsOfColourKeys)
{
    install({{ZLMDMColorKeys::kColorLoginScreenBackground, QStringLiteral("#AABBCC")},
             {ZLMDMColorKeys::kColorNavBackground, QStringLiteral("")},
             {QStringLiteral("ColorNumber"), 5},
             {QStringLiteral("colorLowerCase"), QStringLiteral("#FFFFFF")}});
    EXPECT_EQ(m_manager.colorsDict(),
              (QVariantMap{{ZLMDMColorKeys::kColorLoginScreenBackground, QStringLiteral("#AABBCC")}}));

    // A configuration that drops its last colour key leaves no overrides.
    install({{Keys::kDestributionServer, QStringLiteral("https://p.example")}});
    EXPECT_TRUE(m_manager.colorsDict().isEmpty());
}

TEST_F(ZLMDMManagerTest, ColorsDict_AnswersWhatWasStoredOrNothing)
{
    EXPECT_TRUE(m_manager.colorsDict().isEmpty());

    const QVariantMap colors{{ZLMDMColorKeys::kColorNavBackground, QStringLiteral("#336699")}};
    ASSERT_TRUE(m_manager.setColorsDict(colors));
    EXPECT_EQ(m_manager.colorsDict(), colors);

    ASSERT_TRUE(m_manager.setColorsDict({}));
    EXPECT_TRUE(m_manager.colorsDict().isEmpty());
}

TEST_F(ZLMDMManagerTest, ColorsDict_UnreadableOrMixedStoredValueIsEmpty)
{
    ASSERT_TRUE(Coffer::setString(QStringLiteral("not a dictionary"), ZLMDMManager::kConfigColorsDict));
    EXPECT_TRUE(m_manager.colorsDict().isEmpty());
    ASSERT_TRUE(m_manager.setColorsDict({{ZLMDMColorKeys::kColorNavBackground, QStringLiteral("#336699")},
                                         {ZLMDMColorKeys::kColorLoginScreenBackground, 3}}));
    EXPECT_TRUE(m_manager.colorsDict().isEmpty());
}

TEST_F(ZLMDMManagerTest, StringConfigForKey_AnswersTextsOnly)
{
    EXPECT_TRUE(m_manager.stringConfigForKey(ZLMDMUrlKeys::kPublisherURL).isNull());
    install({{ZLMDMUrlKeys::kPublisherURL, QStringLiteral("https://p.example")},
             {ZLMDMUrlKeys::kGateWayURL, 17},
             {QStringLiteral("Empty"), QStringLiteral("")}});

    EXPECT_EQ(m_manager.stringConfigForKey(ZLMDMUrlKeys::kPublisherURL), QStringLiteral("https://p.example"));
    EXPECT_TRUE(m_manager.stringConfigForKey(ZLMDMUrlKeys::kGateWayURL).isNull());
    EXPECT_TRUE(m_manager.stringConfigForKey(QStringLiteral("Absent")).isNull());
    EXPECT_FALSE(m_manager.stringConfigForKey(QStringLiteral("Empty")).isNull());
    EXPECT_TRUE(m_manager.stringConfigForKey(QStringLiteral("Empty")).isEmpty());
}

TEST_F(ZLMDMManagerTest, DefaultConfigs_OnlyWhileFillingManualDefaults)
{
    EXPECT_FALSE(m_manager.defaultConfigs().has_value());

    install({{Keys::kAPIVersion, QStringLiteral("v2")}, {Keys::kAPIEnvironment, QStringLiteral("")},
             {Keys::kClientID, 12}});
    const std::optional<ZLMDMManager::DefaultConfigs> defaults = m_manager.defaultConfigs();
    ASSERT_TRUE(defaults.has_value());
    EXPECT_EQ(defaults->ver, QStringLiteral("v2"));
    EXPECT_FALSE(defaults->env.has_value());
    EXPECT_FALSE(defaults->clientID.has_value());
    EXPECT_FALSE(defaults->clientSec.has_value());

    m_manager.setUseManualDefaults(false);
    EXPECT_FALSE(m_manager.defaultConfigs().has_value());
}

TEST_F(ZLMDMManagerTest, MdmHeaders_FollowTheTemplatesFlagsAndToken)
{
    using Headers = QMap<QString, QString>;
    struct Case
    {
        const char *name;
        QVariantMap configuration;
        bool allowManualConfig;
        bool useAuth;
        QString token;
        Headers expected;
    };
    const QString requestID = Keys::hRequestID;
    const Case cases[] = {
        {"manual configuration allowed", {{Keys::kAPIVersion, QStringLiteral("v1")}}, true, true,
         QStringLiteral("tok"), {}},
        {"no keys", {}, false, false, QString(), {{requestID, QStringLiteral("")}}},
        {"bearer template", {{Keys::kAuthorization, QStringLiteral("Bearer {Token}")}}, false, true,
         QStringLiteral("tok"), {{Keys::hAuthorization, QStringLiteral("Bearer tok")}, {requestID, QStringLiteral("")}}},
        {"placeholder in the middle", {{Keys::kAuthorization, QStringLiteral("A {token} B ")}}, false, true,
         QStringLiteral("tok"), {{Keys::hAuthorization, QStringLiteral("A  B tok")}, {requestID, QStringLiteral("")}}},
        {"no template: bare token", {}, false, true, QStringLiteral("tok"),
         {{Keys::hAuthorization, QStringLiteral("tok")}, {requestID, QStringLiteral("")}}},
        {"no token stored",
         {{Keys::kAuthorization, QStringLiteral("Bearer {Token}")}, {Keys::kAPIVersion, QStringLiteral("v1")},
          {Keys::kAPIEnvironment, QStringLiteral("prod")}},
         false, true, QString(),
         {{Keys::hAPIVersion, QStringLiteral("v1")}, {Keys::hAPIEnvironment, QStringLiteral("prod")},
          {requestID, QStringLiteral("")}}},
        {"authorization off", {{Keys::kAuthorization, QStringLiteral("Bearer {Token}")}}, false, false,
         QStringLiteral("tok"), {{requestID, QStringLiteral("")}}},
        {"request id prefix", {{Keys::kRequestID, QStringLiteral("zl-{GUID}")}}, false, false, QString(),
         {{requestID, QStringLiteral("zl-")}}},
        {"request id placeholder alone", {{Keys::kRequestID, QStringLiteral("{Guid}")}}, false, false, QString(),
         {{requestID, QStringLiteral("")}}},
        {"placeholder of another case stays", {{Keys::kRequestID, QStringLiteral("{gUID}")}}, false, false, QString(),
         {{requestID, QStringLiteral("{gUID}")}}},
        {"custom headers",
         {{QStringLiteral("CustomHeaderField1"), QStringLiteral("{X-Tenant}{acme}")},
          {QStringLiteral("CustomHeaderField2"), QStringLiteral("X-Plain}{v{a}l}")},
          {QStringLiteral("CustomHeaderField3"), QStringLiteral("{A}{b}{c}")},
          {QStringLiteral("CustomHeaderField4"), 7},
          {QStringLiteral("CustomHeaderField5"), QStringLiteral("{}{empty name}")}},
         false, false, QString(),
         {{QStringLiteral("X-Tenant"), QStringLiteral("acme")}, {QStringLiteral("X-Plain"), QStringLiteral("v{al")},
          {requestID, QStringLiteral("")}}},
        {"custom header replaces a fixed one",
         {{Keys::kAPIVersion, QStringLiteral("v1")}, {QStringLiteral("CustomHeaderFieldV"), QStringLiteral("{gws-version}{v9}")}},
         false, false, QString(), {{Keys::hAPIVersion, QStringLiteral("v9")}, {requestID, QStringLiteral("")}}},
        // Entries that would not go onto the wire as one header each are left out.
        {"names that are no token",
         {{QStringLiteral("CustomHeaderField1"), QStringLiteral("{X Space}{v}")},
          {QStringLiteral("CustomHeaderField2"), QStringLiteral("{X:Colon}{v}")},
          {QStringLiteral("CustomHeaderField3"), QStringLiteral("{X-\u00C9}{v}")},
          {QStringLiteral("CustomHeaderField4"), QStringLiteral("{X-Ok}{v}")}},
         false, false, QString(), {{QStringLiteral("X-Ok"), QStringLiteral("v")}, {requestID, QStringLiteral("")}}},
        {"values with line breaks",
         {{QStringLiteral("CustomHeaderField1"), QStringLiteral("{X-A}{v\r\nSet-Cookie: s=1}")},
          {QStringLiteral("CustomHeaderField2"), QStringLiteral("{X-B}{v\n}")},
          {Keys::kAPIVersion, QStringLiteral("v1\r")},
          {Keys::kRequestID, QStringLiteral("id\n{GUID}")}},
         false, false, QString(), {{requestID, QStringLiteral("")}}},
        {"token with a line break", {{Keys::kAuthorization, QStringLiteral("Bearer {Token}")}}, false, true,
         QStringLiteral("tok\r\nX-Injected: 1"), {{requestID, QStringLiteral("")}}},
    };
    for (const Case &c : cases) {
        install(c.configuration.isEmpty() ? QVariantMap{{QStringLiteral("Unrelated"), 1}} : c.configuration);
        m_manager.setAllowManualConfig(c.allowManualConfig);
        m_manager.setUseAuth(c.useAuth);
        if (c.token.isNull())
            ZLCredentialHelper::clearGatewayCreds();
        else
            ZLCredentialHelper::saveGatewayCreds(c.token);
        EXPECT_EQ(m_manager.mdmHeaders(), c.expected) << c.name;
    }

    reset();
    m_manager.setAllowManualConfig(false);
    EXPECT_TRUE(m_manager.mdmHeaders().isEmpty()) << "not enrolled";
}

TEST_F(ZLMDMManagerTest, UnregisteredObserver_HearsNoMoreChanges)
{
    QObject other;
    int otherPosts = 0;
    m_manager.registerForConfigUpdates(&other, [&](const platform::Notification &) { ++otherPosts; });
    install(publisherAt(QStringLiteral("https://one.example")));
    expectPosts(1);
    EXPECT_EQ(otherPosts, 1);

    m_manager.unRegisterForConfigUpdates(&other);
    install(publisherAt(QStringLiteral("https://two.example")));
    expectPosts(2);
    EXPECT_EQ(otherPosts, 1);
}
