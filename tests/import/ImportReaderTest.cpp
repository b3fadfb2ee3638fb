/*
 * Feeds small JSON literals to the static readers of ZLImportReader and pins how they convert,
 * clamp and fall back. Each test parses its text into an object first, then reads single keys from
 * it, so no store is needed.
 */
#include "import/ZLImportReader.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Text that does not parse gives an empty object, so a typo in a literal shows up as absent keys
// rather than as a parse error.
QJsonObject parsed(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

TEST(ImportReaderTest, Numbers_ComeAsBooleansWholeNumbersOrDecimals)
{
    struct Case
    {
        const char *value;
        std::optional<qint64> expected;
    };
    // Fractions are cut toward zero, so -7.9 gives -7. 9007199254740993 is 2^53 + 1, which a
    // double cannot hold, so it passes only if whole numbers are not read through one. Values
    // beyond the range, such as 1e300, stop at the nearest limit.
    const Case cases[] = {
        {"true", 1},
        {"false", 0},
        {"7", 7},
        {"-7", -7},
        {"7.9", 7},
        {"-7.9", -7},
        {"4294967296", 4294967296LL},
        {"9007199254740993", 9007199254740993LL},
        {"9223372036854775807", std::numeric_limits<qint64>::max()},
        {"-9223372036854775808", std::numeric_limits<qint64>::min()},
        {"1e300", std::numeric_limits<qint64>::max()},
        {"-1e300", std::numeric_limits<qint64>::min()},
        {"\"7\"", std::nullopt},
        {"null", std::nullopt},
        {"[7]", std::nullopt},
    };
    for (const Case &c : cases) {
        const QJsonObject object = parsed((QByteArray("{\"v\": ") + c.value + "}").constData());
        EXPECT_EQ(ZLImportReader::number(object.value(QLatin1String("v"))), c.expected) << c.value;
    }
}

TEST(ImportReaderTest, TypedKeys_FallBackWhenAbsentOrOfAnotherType)
{
    const QJsonObject object = parsed(R"({"t": "x", "n": 3.5, "b": true, "z": 0, "big": 1e12, "a": [1], "o": {"k": 1}, "null": null})");
    EXPECT_EQ(ZLImportReader::text(object, QLatin1StringView("t")), QStringLiteral("x"));
    EXPECT_EQ(ZLImportReader::text(object, QLatin1StringView("n")), QStringLiteral(""));
    // QString compares a null string equal to an empty one, so only isNull can tell them apart.
    EXPECT_FALSE(ZLImportReader::text(object, QLatin1StringView("null")).isNull());
    EXPECT_EQ(ZLImportReader::integer32(object, QLatin1StringView("n")), 3);
    // 1e12 does not fit an int and must clamp, not wrap.
    EXPECT_EQ(ZLImportReader::integer32(object, QLatin1StringView("big")), std::numeric_limits<int>::max());
    EXPECT_EQ(ZLImportReader::integer32(object, QLatin1StringView("t"), 9), 9);
    EXPECT_TRUE(ZLImportReader::flag(object, QLatin1StringView("b")));
    // Any non-zero number counts as true here, 3.5 included, while the text "x" reads as false.
    EXPECT_TRUE(ZLImportReader::flag(object, QLatin1StringView("n")));
    EXPECT_FALSE(ZLImportReader::flag(object, QLatin1StringView("z")));
    EXPECT_FALSE(ZLImportReader::flag(object, QLatin1StringView("t")));
    EXPECT_TRUE(ZLImportReader::array(object, QLatin1StringView("a")));
    EXPECT_FALSE(ZLImportReader::array(object, QLatin1StringView("o")));
    EXPECT_TRUE(ZLImportReader::object(object, QLatin1StringView("o")));
    EXPECT_FALSE(ZLImportReader::object(object, QLatin1StringView("a")));
}

TEST(ImportReaderTest, Dates_ReadTheWholeTextOrNothing)
{
    // "short" lacks the time, "bad" has another field order, and "n" is not text.
    const QJsonObject object = parsed(R"({"d": "Jan-05-2017 13:45:00", "short": "Jan-05-2017", "bad": "2017-01-05 13:45:00", "n": 5})");
    const std::optional<QDateTime> date = ZLImportReader::date(object, QLatin1StringView("d"));
    ASSERT_TRUE(date);
    EXPECT_EQ(date->date(), QDate(2017, 1, 5));
    EXPECT_EQ(date->time(), QTime(13, 45));
    EXPECT_FALSE(ZLImportReader::date(object, QLatin1StringView("short")));
    EXPECT_FALSE(ZLImportReader::date(object, QLatin1StringView("bad")));
    EXPECT_FALSE(ZLImportReader::date(object, QLatin1StringView("n")));
}

} // namespace
