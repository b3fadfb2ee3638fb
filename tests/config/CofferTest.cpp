#include "platform/secure/SecureStore.h"
#include "config/Coffer.h"

#include <gtest/gtest.h>

namespace {

class CofferTest : public ::testing::Test
{
protected:
    void SetUp() override { platform::secure::SecureStore::standard().remove(kKey); }
    void TearDown() override { platform::secure::SecureStore::standard().remove(kKey); }

    const QString kKey = QStringLiteral("CofferTestKey");
};

} // namespace

TEST_F(CofferTest, SetString_StoresUtf8BytesThatLoadBackAsTheSameText)
{
    const QString text = QStringLiteral("https://gateway.example/äuth \u20AC");
    EXPECT_TRUE(Coffer::setString(text, kKey));
    EXPECT_EQ(platform::secure::SecureStore::standard().value(kKey).value_or(QByteArray()), text.toUtf8());
    EXPECT_EQ(Coffer::loadStringForKey(kKey), text);
}

TEST_F(CofferTest, LoadStringForKey_MissingKeyIsNullAndEmptyTextIsEmpty)
{
    EXPECT_TRUE(Coffer::loadStringForKey(kKey).isNull());
    ASSERT_TRUE(Coffer::setString(QStringLiteral(""), kKey));
    const QString stored = Coffer::loadStringForKey(kKey);
    EXPECT_FALSE(stored.isNull());
    EXPECT_TRUE(stored.isEmpty());
}

TEST_F(CofferTest, SetString_ReplacesTheEarlierText)
{
    ASSERT_TRUE(Coffer::setString(QStringLiteral("first"), kKey));
    ASSERT_TRUE(Coffer::setString(QStringLiteral("second"), kKey));
    EXPECT_EQ(Coffer::loadStringForKey(kKey), QStringLiteral("second"));
}
