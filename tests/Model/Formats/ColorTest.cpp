/*
 * Pins how hex text becomes a colour and how colours between two ends are computed. Two readers
 * with different rules are covered: one answers unreadable text with white and a log line, the
 * other counts unreadable digits as zero and answers non-text with the skin's container
 * background. Each table row runs through one parameterised test, which compares channels by
 * hasComponents so that a failure prints both sets of numbers.
 */
#include "Model/SkinColors.h"
#include "Model/ZLFormats.h"
#include "platform/foundation/Log.h"

#include <QColor>

#include <gtest/gtest.h>

namespace {

struct Rgba
{
    int red, green, blue, alpha;
};

::testing::AssertionResult hasComponents(const QColor &color, Rgba expected)
{
    const QColor rgb = color.toRgb();
    if (rgb.red() == expected.red && rgb.green() == expected.green && rgb.blue() == expected.blue
        && rgb.alpha() == expected.alpha)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << rgb.red() << "," << rgb.green() << "," << rgb.blue() << ","
                                         << rgb.alpha() << " expected " << expected.red << "," << expected.green
                                         << "," << expected.blue << "," << expected.alpha;
}

struct HexCase
{
    const char *name;
    QString text;
    Rgba expected;
    const char *logLine; // nullptr: nothing logged
};

// Test lines name a case by its name.
void PrintTo(const HexCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class HexColor : public ::testing::TestWithParam<HexCase>
{
};

TEST_P(HexColor, ReadsAlphaFirstDigitsOrGivesWhite)
{
    const HexCase &c = GetParam();
    // Has to exist before the conversion runs, since the lines checked below are written during
    // that call.
    platform::log::Capture capture;
    EXPECT_TRUE(hasComponents(ZLFormats::colorWithHexString(c.text), c.expected));
    // A row without a line demands a silent log, so a right colour with a complaint still fails.
    if (c.logLine)
        EXPECT_TRUE(capture.contains(QString::fromUtf8(c.logLine))) << capture.lines().join('\n').toStdString();
    else
        EXPECT_TRUE(capture.lines().isEmpty()) << capture.lines().join('\n').toStdString();
}

// White is both a correct result and the answer to unreadable text, so the log line is what tells
// "#FFF" from "#12345".
constexpr Rgba kWhite {255, 255, 255, 255};
constexpr const char *kInvalid = "ZLFormats::colorWithHexString - Invalid Hex Color";

// Hashes go first, then the number of digits left picks the reading: 3 is RGB, 4 ARGB, 6 RRGGBB, 8
// AARRGGBB. Short forms double each digit, so "8F00" has alpha 0x88 = 136 and red 0xFF. Other
// counts, such as the 5 of "#12345", give white and a log line; a null string gets a line of its
// own.
INSTANTIATE_TEST_SUITE_P(
    Texts, HexColor,
    ::testing::Values(
        HexCase {"ThreeDigitsWithHash", QStringLiteral("#FFF"), kWhite, nullptr},
        HexCase {"ThreeDigitsDoubled", QStringLiteral("#f80"), {0xFF, 0x88, 0x00, 255}, nullptr},
        HexCase {"ThreeDigitsLowerCase", QStringLiteral("abc"), {0xAA, 0xBB, 0xCC, 255}, nullptr},
        HexCase {"FourDigitsAlphaFirst", QStringLiteral("8F00"), {0xFF, 0x00, 0x00, 0x88}, nullptr},
        HexCase {"FourDigitsWithHash", QStringLiteral("#0123"), {0x11, 0x22, 0x33, 0x00}, nullptr},
        HexCase {"SixDigitsWithoutHash", QStringLiteral("ffffff"), kWhite, nullptr},
        HexCase {"SixDigitsWithHash", QStringLiteral("#1A2b3C"), {0x1A, 0x2B, 0x3C, 255}, nullptr},
        HexCase {"EightDigitsAlphaFirst", QStringLiteral("80FF0000"), {0xFF, 0x00, 0x00, 128}, nullptr},
        HexCase {"EightDigitsWithHash", QStringLiteral("#00ff0080"), {0xFF, 0x00, 0x80, 0}, nullptr},
        HexCase {"EveryHashRemoved", QStringLiteral("##FF0000"), {0xFF, 0, 0, 255}, nullptr},
        HexCase {"NonHexDigitsCountAsZero", QStringLiteral("#GGG"), {0, 0, 0, 255}, nullptr},
        HexCase {"FiveDigits", QStringLiteral("#12345"), kWhite, kInvalid},
        HexCase {"Empty", QStringLiteral(""), kWhite, kInvalid},
        HexCase {"OnlyHash", QStringLiteral("#"), kWhite, kInvalid},
        HexCase {"NineDigits", QStringLiteral("123456789"), kWhite, kInvalid},
        HexCase {"Missing", QString(), kWhite, "ZLFormats::colorWithHexString - NULL Hex Color"}),
    [](const ::testing::TestParamInfo<HexCase> &info) { return std::string(info.param.name); });

TEST(HexColorComponent, OneDigitIsDoubledTwoDigitsReadAsTheyStand)
{
    // The numbers are start and length: two characters from index 2 are CD, 205 / 255. The single
    // B in the next line is doubled to BB, 187 / 255.
    EXPECT_DOUBLE_EQ(ZLFormats::colorComponentFrom(QStringLiteral("ABCDEF"), 2, 2), 0xCD / 255.0);
    EXPECT_DOUBLE_EQ(ZLFormats::colorComponentFrom(QStringLiteral("ABC"), 1, 1), 0xBB / 255.0);
    EXPECT_DOUBLE_EQ(ZLFormats::colorComponentFrom(QStringLiteral("FF"), 0, 2), 1.0);
    EXPECT_DOUBLE_EQ(ZLFormats::colorComponentFrom(QStringLiteral("ZZ"), 0, 2), 0.0);
}

struct ScannedCase
{
    const char *name;
    QVariant value;
    Rgba expected;
};

// Test lines name a case by its name.
void PrintTo(const ScannedCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class ScannedHexColor : public ::testing::TestWithParam<ScannedCase>
{
};

TEST_P(ScannedHexColor, SkipsFirstCharacterAndReadsRgb)
{
    EXPECT_TRUE(hasComponents(ZLFormats::colorFromHexString(GetParam().value), GetParam().expected));
}

// The first character is dropped unread and the rest is one number whose low 24 bits are the
// colour. "FF0000" thus becomes 0xF0000, red 15, and "#FFF" becomes 0x000FFF, green 15 and blue
// 255. In "#12g456" reading ends at g, and the 0x12 lands in blue.
INSTANTIATE_TEST_SUITE_P(
    Texts, ScannedHexColor,
    ::testing::Values(ScannedCase {"HashAndSixDigits", QStringLiteral("#00FF00"), {0, 255, 0, 255}},
                      ScannedCase {"WithoutHashLosesFirstDigit", QStringLiteral("FF0000"), {15, 0, 0, 255}},
                      ScannedCase {"ThreeDigitsNotExpanded", QStringLiteral("#FFF"), {0, 0x0F, 0xFF, 255}},
                      ScannedCase {"AlphaOfEightDigitsIgnored", QStringLiteral("#80FF0000"), {0xFF, 0, 0, 255}},
                      ScannedCase {"NoDigitsIsBlack", QStringLiteral("#zz"), {0, 0, 0, 255}},
                      ScannedCase {"StopsAtFirstNonHex", QStringLiteral("#12g456"), {0, 0, 0x12, 255}},
                      ScannedCase {"OnlyHash", QStringLiteral("#"), {0, 0, 0, 255}}),
    [](const ::testing::TestParamInfo<ScannedCase> &info) { return std::string(info.param.name); });

TEST(ScannedHexColorFallback, ValueThatIsNotTextGivesContainerBackground)
{
    const QColor container = SkinColors::defaultHandler().containerBackgroundColor();
    // A number is not taken as a packed colour, and a byte array does not count as text even when
    // it spells one.
    EXPECT_EQ(ZLFormats::colorFromHexString(QVariant(0xFF0000)), container);
    EXPECT_EQ(ZLFormats::colorFromHexString(QVariant()), container);
    EXPECT_EQ(ZLFormats::colorFromHexString(QVariant(QByteArray("#FF0000"))), container);
}

TEST(HexColorCheck, CountsCharactersWithoutTestingThem)
{
    // Hashes are left out of the count, which must be 3, 4, 6 or 8: "#12345" has 5 and fails,
    // although it is 6 characters long.
    const std::pair<QString, bool> cases[] = {
        {QStringLiteral("#GGG"), true},     {QStringLiteral("#12345"), false}, {QStringLiteral("FFFF"), true},
        {QStringLiteral("##FFFFFF"), true}, {QStringLiteral("#FFFFFFFF"), true}, {QStringLiteral(""), false},
        {QString(), false},                 {QStringLiteral("#1234567"), false},
    };
    for (const auto &[text, valid] : cases)
        EXPECT_EQ(ZLFormats::isValidHexColor(text), valid) << text.toStdString();
}

TEST(ColorSteps, StepTowardsEndWithoutReachingIt)
{
    const QList<QColor> steps =
        ZLFormats::arrayOfColorsFrom(QColor::fromRgbF(0, 0, 0, 0.5f), QColor::fromRgbF(1, 0.5f, 0, 1), 4);
    ASSERT_EQ(steps.size(), 4);
    // Step i stands at i / count of the way, so the last of four is at 0.75 and the end colour is
    // not in the list. Green runs to 0.5, half of red throughout.
    const double expectedRed[] = {0, 0.25, 0.5, 0.75};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(steps[i].redF(), expectedRed[i], 1e-4);
        EXPECT_NEAR(steps[i].greenF(), expectedRed[i] / 2, 1e-4);
        EXPECT_NEAR(steps[i].blueF(), 0, 1e-4);
        // The start's alpha of 0.5 is not carried over; the steps are opaque.
        EXPECT_EQ(steps[i].alpha(), 255);
    }
    EXPECT_TRUE(ZLFormats::arrayOfColorsFrom(Qt::red, Qt::blue, 0).isEmpty());
    EXPECT_TRUE(ZLFormats::arrayOfColorsFrom(Qt::red, Qt::blue, -2).isEmpty());
}

} // namespace
