#include "platform/foundation/LocalTime.h"

#include <QByteArray>
#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>

namespace {

// Puts TZ back as the test found it.
class LocalTimeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const char *tz = std::getenv("TZ"))
            saved = QByteArray(tz);
    }
    void TearDown() override
    {
        if (saved)
            ::setenv("TZ", saved->constData(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    std::optional<QByteArray> saved;
};

TEST_F(LocalTimeTest, WithoutTZ_NamesTheSystemZoneFileAndKeepsTheSameZone)
{
    ::unsetenv("TZ");
    ::tzset();
    const QByteArray zoneBefore = QTimeZone::systemTimeZoneId();
    const std::time_t noon = 1'500'000'000;
    std::tm before {};
    localtime_r(&noon, &before);

    platform::cacheLocalTimeZone();

    ASSERT_NE(std::getenv("TZ"), nullptr);
    EXPECT_STREQ(std::getenv("TZ"), ":/etc/localtime");
    std::tm after {};
    localtime_r(&noon, &after);
    EXPECT_EQ(after.tm_gmtoff, before.tm_gmtoff);
    EXPECT_EQ(after.tm_hour, before.tm_hour);
    EXPECT_EQ(QTimeZone::systemTimeZoneId(), zoneBefore);
}

TEST_F(LocalTimeTest, AGivenTZIsLeftAlone)
{
    ::setenv("TZ", "Asia/Tokyo", 1);
    platform::cacheLocalTimeZone();
    EXPECT_STREQ(std::getenv("TZ"), "Asia/Tokyo");
}

} // namespace
