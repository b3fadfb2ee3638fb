/*
 * Runs the step that applies managed server settings and checks which publisher address, gateway
 * selection and client tags are in place afterwards. A test first sets up the user's side (Coffer
 * entries, saved address lists, tags), then installs a managed dictionary if it needs one, then
 * calls apply() and reads the result back. The set-up has to come first, since the outcome depends
 * on what the user has stored when apply() runs. The manager, Coffer and the user defaults are
 * shared by the whole process, so TearDown resets the parts touched here before the base fixture
 * cleans up.
 */
#include "tests/server/ServerTestSupport.h"

#include <QVariantList>

namespace {

using namespace servertest;
using Keys = ZLMDMManager::ConfigKeys;

// Written without a trailing slash. The stored organization address gains one, so expectations
// compare against this text plus "/".
const QString kManagedPublisher = QStringLiteral("https://managed.example/api");
const QString kManagedGateway = QStringLiteral("https://gateway.example/token");

class ManagedServersTest : public ServerTest
{
protected:
    void TearDown() override
    {
        // The result is dropped because not every test stores these keys, so there may be nothing
        // to remove.
        for (const QString &key : {ZLMDMManager::kSavedGatewayUrlsKey, ZLMDMManager::kConfigDict})
            (void)Coffer::removeValueForKey(key);
        ZLMDMManager::defaultManager().setAuthenticationUrl(QStringLiteral(""));
        ZLMDMManager::defaultManager().setUseManualDefaults(true);
        ServerTest::TearDown();
    }

    // Returns void because ASSERT_TRUE leaves the function with a plain return. A failure here
    // ends this helper but not the test that called it.
    static void saveList(const QString &key, const QStringList &addresses)
    {
        ASSERT_TRUE(Coffer::setArray(QVariantList(addresses.begin(), addresses.end()), key));
    }

    static void apply() { ZLMDMManager::defaultManager().applyServersIfNeeded(); }
    // Gives a null string when no gateway is selected, which the test without a configuration
    // relies on.
    static QString selectedGateway() { return Coffer::loadStringForKey(ZLMDMManager::kGatewaySelectedKey); }
    static bool gatewayOn() { return platform::UserDefaults::standard().boolean(SkinUrls::kUseGatewayDefaultsKey); }
};

TEST_F(ManagedServersTest, WithoutConfigurationOnlyTheStoredCopyGoes)
{
    ASSERT_TRUE(Coffer::setDict({{QStringLiteral("a"), 1}}, ZLMDMManager::kConfigDict));
    // Set to true beforehand so that a reset by apply() would show as a change.
    ZLMDMManager::defaultManager().setUseAuth(true);
    const QString before = ZLCoreData::organizationUrl();

    apply();

    EXPECT_FALSE(Coffer::containsKey(ZLMDMManager::kConfigDict));
    EXPECT_TRUE(ZLMDMManager::defaultManager().useAuth());
    EXPECT_EQ(ZLCoreData::organizationUrl(), before);
    EXPECT_TRUE(selectedGateway().isNull());
}

TEST_F(ManagedServersTest, ImposedServersReplaceTheUsersAndTurnOnGatewaySignIn)
{
    installManaged({{Keys::kAllowManualConfig, false},
                    {Keys::kDestributionServer, kManagedPublisher},
                    {Keys::kAuthServerUrl, kManagedGateway},
                    {Keys::kAPIEnvironment, QStringLiteral("prod")},
                    {Keys::kAPIVersion, QStringLiteral("2")},
                    {Keys::kClientID, QStringLiteral("cid")},
                    {Keys::kClientSecret, QStringLiteral("cs")}});
    // A tag the user already had for the same gateway. Imposed settings overwrite it: "old" is
    // expected to read "cid" afterwards, unlike under manual defaults, where the user's value
    // wins.
    ZLCredentialHelper::addTagCID(QStringLiteral("old"), kManagedGateway);

    apply();

    ZLMDMManager &manager = ZLMDMManager::defaultManager();
    EXPECT_EQ(ZLCoreData::organizationUrl(), kManagedPublisher + QLatin1Char('/'));
    EXPECT_EQ(selectedGateway(), kManagedGateway);
    EXPECT_TRUE(gatewayOn());
    EXPECT_TRUE(manager.useAuth());
    EXPECT_TRUE(manager.useGatewayAuth());
    EXPECT_FALSE(manager.allowManualServerChange());
    EXPECT_EQ(ZLCredentialHelper::tagEnvironmentValueForUrl(kManagedGateway), QStringLiteral("prod"));
    EXPECT_EQ(ZLCredentialHelper::tagVersionValueForUrl(kManagedGateway), QStringLiteral("2"));
    EXPECT_EQ(ZLCredentialHelper::tagCIDValueForUrl(kManagedGateway), QStringLiteral("cid"));
    EXPECT_EQ(ZLCredentialHelper::tagCSValueForUrl(kManagedGateway), QStringLiteral("cs"));
}

TEST_F(ManagedServersTest, OfferedServersKeepTheUsersSavedChoice)
{
    // The selection counts as the user's choice because the same address is also in the saved
    // list. The next test leaves the list out, and the same selection is then replaced.
    ASSERT_TRUE(Coffer::setString(QStringLiteral("https://mine.example/token"), ZLMDMManager::kGatewaySelectedKey));
    saveList(ZLMDMManager::kSavedGatewayUrlsKey, {QStringLiteral("https://mine.example/token")});
    installManaged({{Keys::kAllowManualConfig, true}, {Keys::kAuthServerUrl, kManagedGateway}});

    apply();

    EXPECT_EQ(selectedGateway(), QStringLiteral("https://mine.example/token"));
    EXPECT_TRUE(gatewayOn());
    EXPECT_FALSE(ZLMDMManager::defaultManager().useAuth());
    // The managed address is still recorded as the authentication address, although the selection
    // stays with the user's own gateway.
    EXPECT_EQ(ZLMDMManager::defaultManager().authenticationUrl(), kManagedGateway);
}

TEST_F(ManagedServersTest, OfferedServersAreSelectedWhenTheUserSavedNone)
{
    ASSERT_TRUE(Coffer::setString(QStringLiteral("https://mine.example/token"), ZLMDMManager::kGatewaySelectedKey));
    installManaged({{Keys::kAllowManualConfig, true}, {Keys::kAuthServerUrl, kManagedGateway}});

    apply();

    EXPECT_EQ(selectedGateway(), kManagedGateway);
}

TEST_F(ManagedServersTest, ManualDefaultsFillOnlyWhatIsMissing)
{
    // The user's client ID is present and the secret is missing, so the managed "cid" is passed
    // over while "cs" is filled in.
    ZLCredentialHelper::addTagCID(QStringLiteral("users"), kManagedGateway);
    installManaged({{Keys::kAllowManualConfig, true},
                    {Keys::kUseManualDefaults, true},
                    {Keys::kAuthServerUrl, kManagedGateway},
                    {Keys::kClientID, QStringLiteral("cid")},
                    {Keys::kClientSecret, QStringLiteral("cs")}});

    apply();

    EXPECT_EQ(ZLCredentialHelper::tagCIDValueForUrl(kManagedGateway), QStringLiteral("users"));
    EXPECT_EQ(ZLCredentialHelper::tagCSValueForUrl(kManagedGateway), QStringLiteral("cs"));
}

TEST_F(ManagedServersTest, HalfAClientPairIsNotStoredAndIllTypedFlagsAreIgnored)
{
    // The flag is given as text rather than as a boolean, and the client ID comes without a
    // secret, so neither half of the pair may end up stored.
    installManaged({{Keys::kAllowManualConfig, QStringLiteral("false")},
                    {Keys::kAuthServerUrl, kManagedGateway},
                    {Keys::kClientID, QStringLiteral("cid")}});
    ZLMDMManager::defaultManager().setAllowManualConfig(false);

    apply();

    EXPECT_FALSE(ZLMDMManager::defaultManager().allowManualConfig());
    EXPECT_TRUE(ZLCredentialHelper::tagCIDValueForUrl(kManagedGateway).isEmpty());
    EXPECT_TRUE(ZLCredentialHelper::tagCSValueForUrl(kManagedGateway).isEmpty());
}

// The publisher address against the addresses the user saved: it stays only when it is one of
// them, matched whole.
TEST_F(ManagedServersTest, SavedPublisherAddressesMatchWhole)
{
    struct Case
    {
        const char *name;
        QString organization;
        QStringList saved;
        bool reset;
    };
    const QString user = QStringLiteral("https://a.com");
    const QList<Case> cases = {
        {"saved without its slash", user, {user}, false},
        {"saved with its slash", user, {user + QLatin1Char('/')}, false},
        {"longer host that starts like a saved one", QStringLiteral("https://a.com.other.net"), {user}, true},
        {"longer path that starts like a saved one", user + QStringLiteral("/x"), {user}, true},
        {"none saved matches", user, {QStringLiteral("https://b.com")}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // changeOrgUrl returns an error, so false means that the address was changed.
        ASSERT_FALSE(ZLCoreData::changeOrgUrl(c.organization));
        saveList(QStringLiteral("savedUrls"), c.saved);
        installManaged({{Keys::kAllowManualConfig, true}});

        apply();

        const QString expected = c.reset ? publisherAddress() : c.organization;
        EXPECT_EQ(ZLCoreData::organizationUrl(), expected + QLatin1Char('/'));
    }
}

TEST_F(ManagedServersTest, WithoutAProductionAddressTheUsersAddressStays)
{
    applySkin({{QStringLiteral("ProductionUrl"), QVariant()}});
    ASSERT_TRUE(SkinManager::defaultManager().urls().productionUrl().isEmpty());
    ASSERT_FALSE(ZLCoreData::changeOrgUrl(QStringLiteral("https://mine.example")));
    // The user's address is missing from this list, which would normally cause a reset. With no
    // production address to reset to, it has to stay.
    saveList(QStringLiteral("savedUrls"), {QStringLiteral("https://other.example")});
    installManaged({{Keys::kAllowManualConfig, true}});

    apply();

    EXPECT_EQ(ZLCoreData::organizationUrl(), QStringLiteral("https://mine.example/"));
}

} // namespace
