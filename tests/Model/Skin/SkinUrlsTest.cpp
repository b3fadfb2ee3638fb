/*
 * Checks how SkinUrls answers for each setting from managed configuration, the chosen appearance
 * list, the default list, the user's switch and the secure store. Each test gets its own package
 * folder, appearance handler and SkinUrls, while user defaults, the secure store and the
 * ZLMDMManager are shared by the whole process and are cleared around every fixture test. A test
 * usually installs managed values or calls a setter first and then reads, since the first read
 * decides what is kept until resetUrls. The last test reads from several threads while the
 * settings are being reset.
 */
#include "Model/AppearancePlistHandler.h"
#include "Model/SkinUrls.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "config/Coffer.h"
#include "config/ZLMDMManager.h"
#include "tests/Model/Skin/SkinTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using skintest::ManagedConfiguration;
using skintest::TestBundle;

namespace {

// Each source has hosts of its own, so an expected address also shows which source answered:
// managed.example here, chosen.example and default.example in the lists.
const QString kManagedPublisher = QStringLiteral("https://managed.example/publisher");
const QString kManagedGateway = QStringLiteral("https://managed.example/auth");

QVariantMap managed(bool useDefaultsForManualSettings)
{
    // The "GatewayMethod" entry is there to be ignored: with the managed values in force, the
    // method must still read "tag" from the list, not "managed".
    return {{ZLMDMManager::ConfigKeys::kUseManualDefaults, useDefaultsForManualSettings},
            {ZLMDMUrlKeys::kPublisherURL, kManagedPublisher},
            {ZLMDMUrlKeys::kGateWayURL, kManagedGateway},
            {QStringLiteral("GatewayMethod"), QStringLiteral("managed")}};
}

class SkinUrlsTest : public ::testing::Test
{
protected:
    // User defaults and the secure store outlive the test object, so they are cleared before the
    // test against earlier leftovers and after it for the tests that follow.
    void SetUp() override { skintest::clearManagedState(); }
    void TearDown() override { skintest::clearManagedState(); }

    // Members are built in this order, and each needs the one before it: the handler reads the
    // package, and m_urls refers to the handler. The chain ends in a reference, so m_package is a
    // copy of the temporary; both hold just the path, and no destructor removes the folder.
    TestBundle m_package = TestBundle(QStringLiteral("Chosen"))
                               .withFixture(QStringLiteral("chosen.plist"), QStringLiteral("Chosen"))
                               .withDefaultFixture();
    AppearancePlistHandler m_appearance{m_package.bundle()};
    // Built before SetUp and before a test installs its managed configuration, which works because
    // the settings are looked up on reading and not here.
    SkinUrls m_urls{m_appearance, ZLMDMManager::defaultManager()};
};

} // namespace

TEST_F(SkinUrlsTest, Texts_ComeFromTheChosenListThenTheDefaultList)
{
    EXPECT_EQ(m_urls.productionUrl(), QStringLiteral("https://chosen.example/publisher"));
    EXPECT_EQ(m_urls.gatewayMethod(), QStringLiteral("tag"));
    EXPECT_EQ(m_urls.qaUrl(), QStringLiteral("https://qa.example/publisher"));
    EXPECT_EQ(m_urls.gatewayName(), QStringLiteral("Default Gateway"));
    // An empty text in the chosen list is a value: it wins over the default list's.
    EXPECT_TRUE(m_urls.usernameString().isEmpty());
    // isEmpty is true for a null text as well, so this line is what tells an empty value from a
    // missing one.
    EXPECT_FALSE(m_urls.usernameString().isNull());
    // Absent from both lists.
    EXPECT_TRUE(m_urls.gatewayTrackHeader().isNull());
    EXPECT_TRUE(m_urls.wlSecret().isNull());
}

TEST_F(SkinUrlsTest, FillManualDefaults_ManagedAddressesWinOverTheLists)
{
    ManagedConfiguration configuration(managed(true));

    EXPECT_EQ(m_urls.productionUrl(), kManagedPublisher);
    EXPECT_EQ(m_urls.gatewayDefaultUrl(), kManagedGateway);
    // No other setting has a managed override.
    EXPECT_EQ(m_urls.gatewayMethod(), QStringLiteral("tag"));
}

TEST_F(SkinUrlsTest, ManagedConfigurationWithoutFillManualDefaults_IsNotConsulted)
{
    ManagedConfiguration configuration(managed(false));
    // What applying the managed servers makes of "UseDefaultsForManualSettings" false.
    ZLMDMManager::defaultManager().setUseManualDefaults(false);

    EXPECT_EQ(m_urls.productionUrl(), QStringLiteral("https://chosen.example/publisher"));
    EXPECT_EQ(m_urls.gatewayDefaultUrl(), QStringLiteral("https://default.example/auth"));
}

TEST_F(SkinUrlsTest, ManagedValueThatIsNoText_FallsBackToTheLists)
{
    // A QVariant holding 42 would convert to the text "42", so the value's type has to be checked
    // before it is taken as an address.
    ManagedConfiguration configuration({{ZLMDMManager::ConfigKeys::kUseManualDefaults, true},
                                        {ZLMDMUrlKeys::kPublisherURL, 42}});

    EXPECT_EQ(m_urls.productionUrl(), QStringLiteral("https://chosen.example/publisher"));
}

TEST_F(SkinUrlsTest, ManagedAddressChangedAfterRead_OldValueUntilResetUrls)
{
    ManagedConfiguration configuration(managed(true));
    // This read is what makes SkinUrls keep the managed address; without it the changed one would
    // be found at once and the check after replace would fail.
    ASSERT_EQ(m_urls.productionUrl(), kManagedPublisher);
    ASSERT_EQ(m_urls.qaUrl(), QStringLiteral("https://qa.example/publisher"));

    QVariantMap changed = managed(true);
    changed.insert(ZLMDMUrlKeys::kPublisherURL, QStringLiteral("https://moved.example"));
    changed.insert(ZLMDMUrlKeys::kGateWayURL, QStringLiteral("https://moved.example/auth"));
    configuration.replace(changed);
    EXPECT_EQ(m_urls.productionUrl(), kManagedPublisher);

    m_urls.resetUrls();
    EXPECT_EQ(m_urls.productionUrl(), QStringLiteral("https://moved.example"));
    EXPECT_EQ(m_urls.gatewayDefaultUrl(), QStringLiteral("https://moved.example/auth"));
}

TEST_F(SkinUrlsTest, ValueMissingEverywhere_IsLookedUpAgainOnTheNextRead)
{
    // The null answer must not stick: a value set after this read has to be what the next read
    // gives.
    ASSERT_TRUE(m_urls.gatewayTrackPrefix().isNull());
    m_urls.setGatewayTrackPrefix(QStringLiteral("zl-"));
    EXPECT_EQ(m_urls.gatewayTrackPrefix(), QStringLiteral("zl-"));
    m_urls.setGatewayTrackPrefix(QString());
    EXPECT_TRUE(m_urls.gatewayTrackPrefix().isNull());
}

TEST_F(SkinUrlsTest, Flags_ChosenFalseWinsAndMissingFlagsAreFalse)
{
    // A false in the chosen list is an answer, just as an empty text is, and does not send the
    // lookup on to the default list.
    EXPECT_FALSE(m_urls.canChangePassword());
    EXPECT_TRUE(m_urls.isGatwaySupported());
    EXPECT_FALSE(m_urls.isGatwayEnv());
}

TEST_F(SkinUrlsTest, UseGatway_NeedsBothTheBuildsSupportAndTheUsersSwitch)
{
    // The lists already declare support, as the flags test shows, so it is the user's switch that
    // is still missing here.
    EXPECT_FALSE(m_urls.useGatway());
    m_urls.setUseGateway(true);
    // The switch is written to the user defaults and not just kept in the object, so other
    // SkinUrls objects see it too.
    EXPECT_TRUE(platform::UserDefaults::standard().boolean(QStringLiteral("UseGateway")));
    EXPECT_TRUE(m_urls.useGatway());

    // The switch set above is still on in the shared user defaults, so the false below can come
    // from nothing but the missing support.
    const TestBundle unsupported =
        TestBundle().withList({{QStringLiteral("GatewaySupported"), false}}, QStringLiteral("AppearancePlistDefault"));
    AppearancePlistHandler appearance(unsupported.bundle());
    SkinUrls urls(appearance, ZLMDMManager::defaultManager());
    EXPECT_FALSE(urls.useGatway());
}

TEST_F(SkinUrlsTest, UseGatway_SwitchNeverSet_StandsWhereTheSkinPutsIt)
{
    const struct
    {
        const char *name;
        QVariantMap skin;
        QVariant userSwitch; // invalid: never set
        // Support is a precondition: without it the answer is false even when the skin is on by
        // default. With it, a switch the user has set decides, on or off, and the skin's default
        // counts just while none is set.
        bool expected;
    } cases[] = {
        {"on by default", {{"GatewaySupported", true}, {"GatewayOnByDefault", true}}, QVariant(), true},
        {"on by default, switched off", {{"GatewaySupported", true}, {"GatewayOnByDefault", true}}, false, false},
        {"off by default, switched on", {{"GatewaySupported", true}, {"GatewayOnByDefault", false}}, true, true},
        {"no default", {{"GatewaySupported", true}}, QVariant(), false},
        {"on by default, unsupported", {{"GatewaySupported", false}, {"GatewayOnByDefault", true}}, QVariant(), false},
    };
    for (const auto &c : cases) {
        const TestBundle bundle = TestBundle().withList(c.skin, QStringLiteral("AppearancePlistDefault"));
        AppearancePlistHandler appearance(bundle.bundle());
        // A new object for each case, so no value kept from the previous skin can answer for this
        // one.
        SkinUrls urls(appearance, ZLMDMManager::defaultManager());
        // The switch stays in the user defaults from case to case. Without the removal, "no
        // default" would still find the true stored by "off by default, switched on" and answer
        // true instead of false.
        if (c.userSwitch.isValid())
            urls.setUseGateway(c.userSwitch.toBool());
        else
            platform::UserDefaults::standard().remove(SkinUrls::kUseGatewayDefaultsKey);
        EXPECT_EQ(urls.useGatway(), c.expected) << c.name;
    }
    platform::UserDefaults::standard().remove(SkinUrls::kUseGatewayDefaultsKey);
}

// Needs no fixture, because it reads the packaged list itself and never asks a SkinUrls object.
TEST(PackagedSkin, RunsInGatewayModeAgainstTheSamplePublishersTokenEndpoint)
{
    const QVariantMap skin = platform::PropertyList::fromFile(
                                 tests::sourcePath(QStringLiteral("resources/AppearancePlistDefault.plist")))
                                 .toMap();
    // An empty map would fail here, as a missing value reads as false, so a list that gave nothing
    // cannot pass unnoticed.
    EXPECT_TRUE(skin.value(QStringLiteral("GatewaySupported")).toBool());
    EXPECT_TRUE(skin.value(SkinUrls::kGatewayOnByDefaultKey).toBool());
    EXPECT_EQ(skin.value(QStringLiteral("GatewayHeader")).toString(), QStringLiteral("Authorization"));
    // The two addresses are tied together: whoever changes "ProductionUrl" in the list must change
    // "GatewayUrl" to the same address followed by "/token".
    EXPECT_EQ(skin.value(QStringLiteral("GatewayUrl")).toString(),
              skin.value(QStringLiteral("ProductionUrl")).toString() + QStringLiteral("/token"));
}

TEST_F(SkinUrlsTest, GatewaySelectedUrl_StoredSelectionElseTheDefaultAuthenticationServer)
{
    EXPECT_EQ(m_urls.gatewaySelectedUrl(), QStringLiteral("https://default.example/auth"));

    m_urls.setGatewaySelectedUrl(QStringLiteral("https://picked.example/auth"));
    // The setter stores the selection in Coffer under this key, so it can be read without going
    // through SkinUrls.
    EXPECT_EQ(Coffer::loadStringForKey(QStringLiteral("ZLGatewaySelected")), QStringLiteral("https://picked.example/auth"));
    EXPECT_EQ(m_urls.gatewaySelectedUrl(), QStringLiteral("https://picked.example/auth"));

    // An empty selection counts as none.
    m_urls.setGatewaySelectedUrl(QStringLiteral(""));
    EXPECT_EQ(m_urls.gatewaySelectedUrl(), QStringLiteral("https://default.example/auth"));
}

TEST_F(SkinUrlsTest, SelfSignedExceptionDomains_KeepsTheTextsOfTheList)
{
    const std::optional<QStringList> domains = m_urls.selfSignedExceptionDomains();
    ASSERT_TRUE(domains.has_value());
    // The list's order counts too, since QStringList compares element by element.
    EXPECT_EQ(*domains, (QStringList{QStringLiteral("self-signed.example"), QStringLiteral("other.example")}));

    // This package names no chosen list, so the default list alone is asked. Without the entry the
    // result is no value at all, which callers can tell from an empty list.
    const TestBundle without = TestBundle().withDefaultFixture();
    AppearancePlistHandler appearance(without.bundle());
    SkinUrls urls(appearance, ZLMDMManager::defaultManager());
    EXPECT_FALSE(urls.selfSignedExceptionDomains().has_value());
}

TEST_F(SkinUrlsTest, ProductionHost_HostOfThePublisherElseTheBuiltInHost)
{
    EXPECT_EQ(m_urls.productionHost(), QStringLiteral("chosen.example"));
    // The text has no host to extract, so the built-in one must stand in; an empty host would
    // leave callers with nothing to compare against.
    m_urls.setProductionUrl(QStringLiteral("not an address"));
    EXPECT_EQ(m_urls.productionHost(), SkinUrls::kDefaultProductionHost);
}

TEST_F(SkinUrlsTest, ConcurrentReadsAndResets_EveryReadAnswersTheListValue)
{
    // The server client reads the settings from its own queues while screens reset them.
    const QString expected = QStringLiteral("https://chosen.example/publisher");
    // Readers count their failures here instead of using test macros in the threads; it is atomic
    // because four of them may add at once.
    std::atomic<int> wrong = 0;
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                // Two settings are read in each round, so a reset can fall between them as well as
                // within one read; both must still give the list's value.
                if (m_urls.productionUrl() != expected || m_urls.gatewayMethod() != QStringLiteral("tag"))
                    ++wrong;
            }
        });
    }
    // Runs on the test's own thread while the readers go through their 4 times 500 rounds.
    for (int i = 0; i < 500; ++i)
        m_urls.resetUrls();
    // The readers use expected, wrong and m_urls by reference, so they must end before the total
    // is read and before those go away. Destroying a thread that was not joined would also end the
    // program.
    for (std::thread &reader : readers)
        reader.join();
    EXPECT_EQ(wrong.load(), 0);
}
