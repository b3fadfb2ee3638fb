#include "config/Coffer.h"
#include "config/ZLCredentialHelper.h"
#include "platform/foundation/Log.h"
#include "platform/secure/SecureStore.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using Helper = ZLCredentialHelper;

namespace {

class ZLCredentialHelperTest : public ::testing::Test
{
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }

    static void reset()
    {
        EXPECT_FALSE(platform::secure::SecureStore::standard().removeAll());
        Helper::setGatewayServerSettings({});
        Helper::setStoredBoxCredentials({});
        Helper::setSalesforceCookieClearer({});
        Helper::setBoxSignOut({});
        Helper::setDidSetBoxClient(false);
    }

    static void storeBoxCredential(const QString &id, const QString &clientID, const QString &clientSecret)
    {
        Coffer::setString(clientID, Helper::boxClientIDKey(id));
        Coffer::setString(clientSecret, Helper::boxClientSecretKey(id));
    }
    static QMap<QString, QString> pair(const QString &clientID, const QString &clientSecret)
    {
        return {{Helper::kBoxCredsClientID, clientID}, {Helper::kBoxCredsClientSecret, clientSecret}};
    }
    static QStringList keys()
    {
        QStringList all = platform::secure::SecureStore::standard().keys();
        all.sort();
        return all;
    }
};

// The four per-server settings share one behaviour over four entries.
struct ServerSetting
{
    const char *name;
    QString key;
    QString (*read)(const QString &);
    void (*add)(const QString &, const QString &);
    void (*remove)(const QString &);
};

const ServerSetting kServerSettings[] = {
    {"environment", QStringLiteral("zlgateenv"), &Helper::tagEnvironmentValueForUrl, &Helper::addTagEnvironmet,
     &Helper::removeTagEnvironmetForUrl},
    {"version", QStringLiteral("zlgatevers"), &Helper::tagVersionValueForUrl, &Helper::addTagVersion,
     &Helper::removeTagVersionForUrl},
    {"client id", QStringLiteral("zlgatecid"), &Helper::tagCIDValueForUrl, &Helper::addTagCID,
     &Helper::removeTagCIDForUrl},
    {"client secret", QStringLiteral("zlgatecss"), &Helper::tagCSValueForUrl, &Helper::addTagCS,
     &Helper::removeTagCSForUrl},
};

const QString kServer = QStringLiteral("https://gw.example/auth");
const QString kOtherServer = QStringLiteral("https://other.example/auth");

} // namespace

// --- Gateway tokens ---

TEST_F(ZLCredentialHelperTest, SavedTokens_ReadBackAndAMissingRefreshOrLifetimeKeepsTheEarlierOne)
{
    const double before = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    Helper::saveGatewayCredsWithExpiration(QStringLiteral("access-1"), QStringLiteral("refresh-1"), 3600);
    const double after = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    EXPECT_EQ(Helper::tagAccessToken(), QStringLiteral("access-1"));
    EXPECT_EQ(Helper::tagRefreshToken(), QStringLiteral("refresh-1"));
    bool isNumber = false;
    const double expiry = Coffer::loadStringForKey(Helper::kTokenExpirationKey).toDouble(&isNumber);
    ASSERT_TRUE(isNumber);
    EXPECT_GE(expiry, before + 3600 - 0.001);
    EXPECT_LE(expiry, after + 3600 + 0.001);

    Helper::saveGatewayCredsWithExpiration(QStringLiteral("access-2"), QString(), std::nullopt);
    EXPECT_EQ(Helper::tagAccessToken(), QStringLiteral("access-2"));
    EXPECT_EQ(Helper::tagRefreshToken(), QStringLiteral("refresh-1"));
    EXPECT_DOUBLE_EQ(Coffer::loadStringForKey(Helper::kTokenExpirationKey).toDouble(), expiry);

    Helper::saveGatewayCreds(QStringLiteral("access-3"), QStringLiteral("refresh-3"));
    EXPECT_EQ(Helper::tagRefreshToken(), QStringLiteral("refresh-3"));
    EXPECT_DOUBLE_EQ(Coffer::loadStringForKey(Helper::kTokenExpirationKey).toDouble(), expiry);
}

TEST_F(ZLCredentialHelperTest, ClearGatewayCreds_EmptiesTheTokensAndKeepsTheRest)
{
    Helper::saveGatewayCredsWithExpiration(QStringLiteral("access"), QStringLiteral("refresh"), 60);
    Helper::addGatewayLastUsername(QStringLiteral("alice"));
    Helper::addTagCID(QStringLiteral("cid"), kServer);

    Helper::clearGatewayCreds();

    EXPECT_EQ(Helper::tagAccessToken(), QStringLiteral(""));
    EXPECT_FALSE(Helper::tagAccessToken().isNull());
    EXPECT_EQ(Helper::tagRefreshToken(), QStringLiteral(""));
    EXPECT_FALSE(Coffer::loadStringForKey(Helper::kTokenExpirationKey).isEmpty());
    EXPECT_EQ(Helper::gatewayLastUsername(), QStringLiteral("alice"));
    EXPECT_EQ(Helper::tagCIDValueForUrl(kServer), QStringLiteral("cid"));
}

TEST_F(ZLCredentialHelperTest, UnreadableTokenEntry_ReadsAsNoToken)
{
    EXPECT_FALSE(platform::secure::SecureStore::standard().set(Helper::kGateTokenKey, QByteArray("T\x62\xff\xfe", 4)));
    EXPECT_FALSE(platform::secure::SecureStore::standard().set(Helper::kGateLastUsernameKey, "garbage"));
    EXPECT_TRUE(Helper::tagAccessToken().isNull());
    EXPECT_TRUE(Helper::tagRefreshToken().isEmpty());
    EXPECT_FALSE(Helper::tagRefreshToken().isNull());
    EXPECT_EQ(Helper::gatewayLastUsername(), QStringLiteral(""));
    EXPECT_FALSE(Helper::gatewayLastUsername().isNull());
}

TEST_F(ZLCredentialHelperTest, LastGatewayUsername_EmptyWhenNeverStored)
{
    EXPECT_EQ(Helper::gatewayLastUsername(), QStringLiteral(""));
    Helper::addGatewayLastUsername(QStringLiteral("alice"));
    Helper::addGatewayLastUsername(QStringLiteral("bob"));
    EXPECT_EQ(Helper::gatewayLastUsername(), QStringLiteral("bob"));
    Helper::deleteLastGatewayUsername();
    EXPECT_EQ(Helper::gatewayLastUsername(), QStringLiteral(""));
    EXPECT_FALSE(Coffer::containsKey(Helper::kGateLastUsernameKey));
}

// --- Per-server settings ---

TEST_F(ZLCredentialHelperTest, PerServerSettings_AddReplacesOnlyThatServersValue)
{
    for (const ServerSetting &setting : kServerSettings) {
        reset();
        EXPECT_TRUE(setting.read(kServer).isNull()) << setting.name;
        setting.add(QStringLiteral("one"), kServer);
        setting.add(QStringLiteral("other"), kOtherServer);
        setting.add(QStringLiteral("two"), kServer);
        EXPECT_EQ(setting.read(kServer), QStringLiteral("two")) << setting.name;
        EXPECT_EQ(setting.read(kOtherServer), QStringLiteral("other")) << setting.name;
        // Addresses are taken exactly as given.
        EXPECT_TRUE(setting.read(kServer + QLatin1Char('/')).isNull()) << setting.name;
        // An empty value is a value.
        setting.add(QStringLiteral(""), kOtherServer);
        EXPECT_FALSE(setting.read(kOtherServer).isNull()) << setting.name;
        EXPECT_EQ(Coffer::loadDictForKey(setting.key)->size(), 2) << setting.name;
    }
}

TEST_F(ZLCredentialHelperTest, PerServerSettings_RemoveLeavesAnEmptyDictionaryAndNothingWhenNoneIsStored)
{
    for (const ServerSetting &setting : kServerSettings) {
        reset();
        setting.remove(kServer);
        EXPECT_FALSE(Coffer::containsKey(setting.key)) << setting.name;

        setting.add(QStringLiteral("one"), kServer);
        setting.remove(kOtherServer);
        EXPECT_EQ(setting.read(kServer), QStringLiteral("one")) << setting.name;
        setting.remove(kServer);
        EXPECT_TRUE(setting.read(kServer).isNull()) << setting.name;
        const std::optional<QVariantMap> stored = Coffer::loadDictForKey(setting.key);
        ASSERT_TRUE(stored.has_value()) << setting.name;
        EXPECT_TRUE(stored->isEmpty()) << setting.name;
    }
}

TEST_F(ZLCredentialHelperTest, PerServerSettings_AValueOfAnotherKindCountsAsNoDictionary)
{
    for (const ServerSetting &setting : kServerSettings) {
        reset();
        Coffer::setString(QStringLiteral("not a dictionary"), setting.key);
        EXPECT_TRUE(setting.read(kServer).isNull()) << setting.name;
        setting.remove(kServer);
        EXPECT_EQ(Coffer::loadStringForKey(setting.key), QStringLiteral("not a dictionary")) << setting.name;

        Coffer::setDict({{kOtherServer, 5}}, setting.key);
        EXPECT_TRUE(setting.read(kOtherServer).isNull()) << setting.name;
        setting.add(QStringLiteral("one"), kServer);
        EXPECT_EQ(Coffer::loadDictForKey(setting.key), (QVariantMap{{kServer, QStringLiteral("one")}})) << setting.name;
    }
}

TEST_F(ZLCredentialHelperTest, PerServerSettings_ConcurrentAddsAllArrive)
{
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([t] {
            for (int i = 0; i < 5; ++i)
                Helper::addTagVersion(QStringLiteral("v"), QStringLiteral("https://s%1-%2.example").arg(t).arg(i));
        });
    for (std::thread &writer : writers)
        writer.join();
    EXPECT_EQ(Coffer::loadDictForKey(Helper::kGateVersionKey)->size(), 20);
}

TEST_F(ZLCredentialHelperTest, SelectedServerValues_FollowTheStoredValuesAndTheSkinsDefaults)
{
    struct Case
    {
        const char *name;
        QString selected;
        QString defaultUrl;
        std::optional<QVariantMap> stored;
        QString expected;
    };
    const QString skinDefault = QStringLiteral("skin-default");
    const Case cases[] = {
        {"nothing stored, default selected", kServer, kServer, std::nullopt, skinDefault},
        {"nothing stored, no servers at all", QString(), QString(), std::nullopt, skinDefault},
        {"nothing stored, another server selected", kOtherServer, kServer, std::nullopt, QString()},
        {"stored, default selected without a value", kServer, kServer, QVariantMap{{kOtherServer, QStringLiteral("x")}},
         QString()},
        {"stored, default selected with an empty value", kServer, kServer,
         QVariantMap{{kServer, QStringLiteral("")}}, skinDefault},
        {"stored, default selected with a value", kServer, kServer, QVariantMap{{kServer, QStringLiteral("mine")}},
         QStringLiteral("mine")},
        {"stored, another server selected with a value", kOtherServer, kServer,
         QVariantMap{{kOtherServer, QStringLiteral("theirs")}}, QStringLiteral("theirs")},
        {"stored, another server selected with an empty value", kOtherServer, kServer,
         QVariantMap{{kOtherServer, QStringLiteral("")}}, QStringLiteral("")},
        {"stored, no server known", QString(), QString(), QVariantMap{{kServer, QStringLiteral("mine")}}, QString()},
    };
    for (const Case &c : cases) {
        Helper::setGatewayServerSettings([&c, &skinDefault] {
            return Helper::GatewayServers{c.selected, c.defaultUrl, skinDefault, skinDefault};
        });
        for (const QString &key : {Helper::kGateEnvironmentKey, Helper::kGateVersionKey}) {
            if (c.stored)
                Coffer::setDict(*c.stored, key);
            else
                Coffer::removeValueForKey(key);
        }
        for (const QString &value : {Helper::tagSelectedEnvironmentValue(), Helper::tagSelectedVersionValue()}) {
            EXPECT_EQ(value, c.expected) << c.name;
            EXPECT_EQ(value.isNull(), c.expected.isNull()) << c.name;
        }
    }
    Helper::setGatewayServerSettings({});
    EXPECT_TRUE(Helper::tagSelectedEnvironmentValue().isNull());
}

// --- Salesforce ---

TEST_F(ZLCredentialHelperTest, ClearSFToken_ForgetsTheTokenAndItsCookiesAndKeepsTheSignInSettings)
{
    QStringList hosts;
    Helper::setSalesforceCookieClearer([&](const QString &host) { hosts << host; });
    EXPECT_FALSE(Helper::hasSFToken());
    Coffer::setString(QStringLiteral("sf-token"), Helper::kSFTokenKey);
    Coffer::setString(QStringLiteral("sf-refresh"), Helper::kSFRefreshTokenKey);
    Coffer::setString(QStringLiteral("https://eu1.sf.example"), Helper::kSFInstanceUrlKey);
    Coffer::setString(QStringLiteral("consumer"), Helper::kSFClientIDKey);
    EXPECT_TRUE(Helper::hasSFToken());

    Helper::clearSFToken();

    EXPECT_FALSE(Helper::hasSFToken());
    EXPECT_EQ(hosts, QStringList{QStringLiteral("eu1.sf.example")});
    EXPECT_EQ(keys(), QStringList{Helper::kSFClientIDKey});
}

TEST_F(ZLCredentialHelperTest, SalesforceCookieHost_LosesOnlyTheScheme)
{
    struct Case
    {
        QString instanceUrl;
        QString host;
    };
    const Case cases[] = {
        {QStringLiteral("https://eu1.sf.example"), QStringLiteral("eu1.sf.example")},
        {QStringLiteral("HTTPS://Eu1.Sf.Example"), QStringLiteral("Eu1.Sf.Example")},
        {QStringLiteral("http://sf.example:8443/path"), QStringLiteral("sf.example:8443/path")},
        {QStringLiteral("https://sf.example/"), QStringLiteral("sf.example/")},
        // Without an address the URL cache is emptied all the same.
        {QString(), QStringLiteral("")},
    };
    for (const Case &c : cases) {
        QStringList hosts;
        Helper::setSalesforceCookieClearer([&](const QString &host) { hosts << host; });
        if (!c.instanceUrl.isNull())
            Coffer::setString(c.instanceUrl, Helper::kSFInstanceUrlKey);
        Helper::clearSFToken();
        EXPECT_EQ(hosts, QStringList{c.host}) << qPrintable(c.instanceUrl);
    }
}

// --- Box ---

TEST_F(ZLCredentialHelperTest, BoxCreds_TheFirstIdentityIsAdoptedAndOnlyItIsHandedOut)
{
    storeBoxCredential(QStringLiteral("A"), QStringLiteral("id-1"), QStringLiteral("secret-1"));
    storeBoxCredential(QStringLiteral("B"), QStringLiteral("id-2"), QStringLiteral("secret-2"));
    storeBoxCredential(QStringLiteral("C"), QStringLiteral("id-1"), QStringLiteral("secret-1"));
    storeBoxCredential(QStringLiteral("D"), QStringLiteral("id-1"), QStringLiteral("secret-2"));

    EXPECT_EQ(Helper::boxCreds(QStringLiteral("A")), pair(QStringLiteral("id-1"), QStringLiteral("secret-1")));
    EXPECT_TRUE(Helper::didSetBoxClient());
    EXPECT_EQ(Coffer::loadStringForKey(Helper::kBoxClientIDSuffix), QStringLiteral("id-1"));
    EXPECT_EQ(Coffer::loadStringForKey(Helper::kBoxClientSecretSuffix), QStringLiteral("secret-1"));
    EXPECT_FALSE(Helper::boxCreds(QStringLiteral("B")).has_value());
    EXPECT_EQ(Helper::boxCreds(QStringLiteral("C")), pair(QStringLiteral("id-1"), QStringLiteral("secret-1")));
    EXPECT_FALSE(Helper::boxCreds(QStringLiteral("D")).has_value());

    // A restart keeps the adopted identity.
    Helper::setDidSetBoxClient(false);
    EXPECT_FALSE(Helper::boxCreds(QStringLiteral("B")).has_value());
    EXPECT_EQ(Helper::boxCreds(QStringLiteral("A")), pair(QStringLiteral("id-1"), QStringLiteral("secret-1")));
}

TEST_F(ZLCredentialHelperTest, BoxCreds_AfterClearingNoneUntilTheNextStart)
{
    storeBoxCredential(QStringLiteral("A"), QStringLiteral("id-1"), QStringLiteral("secret-1"));
    ASSERT_TRUE(Helper::boxCreds(QStringLiteral("A")).has_value());
    Helper::setStoredBoxCredentials([] { return QList<Helper::StoredCredential>(); });
    Helper::clearAllCreds();
    storeBoxCredential(QStringLiteral("A"), QStringLiteral("id-1"), QStringLiteral("secret-1"));

    EXPECT_FALSE(Helper::boxCreds(QStringLiteral("A")).has_value());
    EXPECT_FALSE(Helper::boxCreds(QStringLiteral("A")).has_value());

    Helper::setDidSetBoxClient(false);
    EXPECT_EQ(Helper::boxCreds(QStringLiteral("A")), pair(QStringLiteral("id-1"), QStringLiteral("secret-1")));
}

TEST_F(ZLCredentialHelperTest, BoxCreds_ACredentialWithoutEntriesAdoptsEmptyTextsAndClosesTheDoor)
{
    storeBoxCredential(QStringLiteral("A"), QStringLiteral("id-1"), QStringLiteral("secret-1"));
    EXPECT_EQ(Helper::boxCreds(QStringLiteral("none")), pair(QStringLiteral(""), QStringLiteral("")));
    EXPECT_FALSE(Helper::boxCreds(QStringLiteral("A")).has_value());
    EXPECT_FALSE(Helper::boxCreds(QStringLiteral("none")).has_value());
}

TEST_F(ZLCredentialHelperTest, ClearCredentials_RemovesOnlyTheEntriesOfBoxCredentials)
{
    storeBoxCredential(QStringLiteral("7"), QStringLiteral("id"), QStringLiteral("secret"));
    storeBoxCredential(QStringLiteral("S1"), QStringLiteral("id"), QStringLiteral("secret"));

    Helper::clearCredentials({{QStringLiteral("S1"), QStringLiteral("SalesForce")}});
    EXPECT_EQ(keys().size(), 4);

    Helper::clearCredentials({{QStringLiteral("7"), Helper::kBoxType}, {QString(), Helper::kBoxType}});
    EXPECT_EQ(keys(), (QStringList{QStringLiteral("S1zlboxclientid"), QStringLiteral("S1zlboxclientsecret")}));
}

TEST_F(ZLCredentialHelperTest, ClearAllCreds_RemovesSalesforceAndBoxMaterialAndLeavesTheGatewaysAlone)
{
    for (const QString &key : {Helper::kSFTokenKey, Helper::kSFRefreshTokenKey, Helper::kSFAuthUrlKey,
                               Helper::kSFRedirectUrlKey, Helper::kSFClientIDKey})
        Coffer::setString(QStringLiteral("value"), key);
    Coffer::setString(QStringLiteral("http://sf.example"), Helper::kSFInstanceUrlKey);
    storeBoxCredential(QStringLiteral("B1"), QStringLiteral("id-1"), QStringLiteral("secret-1"));
    storeBoxCredential(QStringLiteral("B2"), QStringLiteral("id-2"), QStringLiteral("secret-2"));
    ASSERT_TRUE(Helper::boxCreds(QStringLiteral("B1")).has_value());
    Helper::saveGatewayCreds(QStringLiteral("gateway"), QStringLiteral("refresh"));
    Helper::addGatewayLastUsername(QStringLiteral("alice"));
    Helper::addTagEnvironmet(QStringLiteral("prod"), kServer);
    Helper::addTagCS(QStringLiteral("css"), kServer);

    QStringList hosts;
    QStringList signedOut;
    Helper::setSalesforceCookieClearer([&](const QString &host) { hosts << host; });
    Helper::setBoxSignOut([&](const QString &id, const QString &secret) { signedOut << id + QLatin1Char('/') + secret; });
    Helper::setStoredBoxCredentials([] {
        return QList<Helper::StoredCredential>{{QStringLiteral("B1"), Helper::kBoxType},
                                               {QStringLiteral("B2"), Helper::kBoxType}};
    });

    Helper::clearAllCreds();

    EXPECT_EQ(hosts, QStringList{QStringLiteral("sf.example")});
    EXPECT_EQ(signedOut, QStringList{QStringLiteral("id-1/secret-1")});
    EXPECT_EQ(keys(), (QStringList{Helper::kGateClientSecretKey, Helper::kGateEnvironmentKey,
                                   Helper::kGateLastUsernameKey, Helper::kGateRefreshKey, Helper::kGateTokenKey}));
    EXPECT_TRUE(Helper::didSetBoxClient());
}

TEST_F(ZLCredentialHelperTest, ClearAllCreds_WithoutAStoreSource_StillRemovesTheAdoptedIdentity)
{
    storeBoxCredential(QStringLiteral("B1"), QStringLiteral("id-1"), QStringLiteral("secret-1"));
    ASSERT_TRUE(Helper::boxCreds(QStringLiteral("B1")).has_value());
    platform::log::Capture capture;

    Helper::clearAllCreds();

    EXPECT_FALSE(Coffer::containsKey(Helper::kBoxClientIDSuffix));
    EXPECT_FALSE(Coffer::containsKey(Helper::kBoxClientSecretSuffix));
    EXPECT_TRUE(Coffer::containsKey(Helper::boxClientIDKey(QStringLiteral("B1"))));
    EXPECT_TRUE(capture.contains(QStringLiteral("no source of stored Box credentials")));
}
