#include "platform/foundation/UserDefaults.h"
#include "platform/secure/SecureStore.h"
#include "config/Coffer.h"
#include "config/ZLMDMManager.h"

#include <gtest/gtest.h>

namespace {

class ZLMDMManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }

    static void clear()
    {
        platform::UserDefaults::standard().remove(ZLMDMManager::kManagedConfigurationKey);
        platform::secure::SecureStore::standard().remove(ZLMDMManager::kColorsStoreKey);
    }
    static void install(const QVariantMap &configuration)
    {
        platform::UserDefaults::standard().setValue(ZLMDMManager::kManagedConfigurationKey, configuration);
    }

    ZLMDMManager &m_manager = ZLMDMManager::defaultManager();
};

} // namespace

TEST_F(ZLMDMManagerTest, KeyConstants_HaveTheirManagedNames)
{
    EXPECT_EQ(ZLMDMUrlKeys::kPublisherURL, QStringLiteral("DistributionServerURL"));
    EXPECT_EQ(ZLMDMUrlKeys::kGateWayURL, QStringLiteral("AuthorizationURL"));
    EXPECT_EQ(ZLMDMColorKeys::kColorNavBackground, QStringLiteral("ColorNavigationBarBackground"));
    EXPECT_EQ(ZLMDMColorKeys::kColorLoginScreenBackground, QStringLiteral("ColorLoginScreenBackground"));
}

TEST_F(ZLMDMManagerTest, FillManualDefaults_OnlyWhileEnrolledWithTheFlagSet)
{
    struct Case
    {
        const char *name;
        std::optional<QVariantMap> configuration;
        bool enrolled;
        bool fill;
    };
    const QString flag = ZLMDMManager::kUseDefaultsForManualSettingsKey;
    const Case cases[] = {
        {"nothing installed", std::nullopt, false, false},
        {"flag set", QVariantMap{{flag, true}}, true, true},
        {"flag as text", QVariantMap{{flag, QStringLiteral("YES")}}, true, true},
        {"flag cleared", QVariantMap{{flag, false}}, true, false},
        {"flag absent", QVariantMap{{ZLMDMUrlKeys::kPublisherURL, QStringLiteral("https://p.example")}}, true, false},
    };
    for (const Case &c : cases) {
        clear();
        if (c.configuration)
            install(*c.configuration);
        EXPECT_EQ(m_manager.isEnrolled(), c.enrolled) << c.name;
        EXPECT_EQ(m_manager.fillManualDefaults(), c.fill) << c.name;
    }
}

TEST_F(ZLMDMManagerTest, StringConfigForKey_AnswersTextsOnly)
{
    install({{ZLMDMUrlKeys::kPublisherURL, QStringLiteral("https://p.example")},
             {ZLMDMUrlKeys::kGateWayURL, 17},
             {QStringLiteral("Empty"), QStringLiteral("")}});

    EXPECT_EQ(m_manager.stringConfigForKey(ZLMDMUrlKeys::kPublisherURL), QStringLiteral("https://p.example"));
    EXPECT_TRUE(m_manager.stringConfigForKey(ZLMDMUrlKeys::kGateWayURL).isNull());
    EXPECT_TRUE(m_manager.stringConfigForKey(QStringLiteral("Absent")).isNull());
    EXPECT_FALSE(m_manager.stringConfigForKey(QStringLiteral("Empty")).isNull());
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

TEST_F(ZLMDMManagerTest, ColorsDict_UnreadableStoredValueIsEmpty)
{
    ASSERT_TRUE(Coffer::setString(QStringLiteral("not json"), ZLMDMManager::kColorsStoreKey));
    EXPECT_TRUE(m_manager.colorsDict().isEmpty());
}
