/*
 * Checks how tiles turn numbers into text. Captions go through convertedResultForFormatter, which
 * sets up the tile's own formatter from the column's format, shortens large numbers and returns
 * both text and number. Text values go through numberFormatterForText, which hands back a
 * formatter only when the text is numeric or a percentage is forced. The two treat percentages
 * differently: a caption of 45.5 reads 45.5%, while a text of 0.125 reads 12.5%. The static
 * helpers for fallback text and relative values are tested without a tile.
 */
#include "tests/templates/dashboard/DashboardTestSupport.h"

#include "templates/dashboard/tiles/DashboardTextCollectionViewCell.h"

#include "Model/ZLNumberFormatter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace dashboardtest;

namespace {

// Holds one text tile and makes columns for it. The tests assert the tile before using it, since
// they go through the pointer straight away.
class TileNumberFormatting : public DashboardTest
{
protected:
    std::unique_ptr<DashboardTextCollectionViewCell> text = tile<DashboardTextCollectionViewCell>(kDashTextCell);

    // A column with the format, or with none when `type` and `pattern` are both null.
    Ref<ZLGridColumn> column(const char *type, const char *pattern, const char *sign)
    {
        // Raised before use, so the columns of one test are V1, V2 and so on, with no identifier
        // shared.
        ++m_columns;
        Ref<ZLGridColumn> c = gridColumn(QStringLiteral("V%1").arg(m_columns), QStringLiteral("V"), QStringLiteral("Gauge"), m_columns);
        // A sign alone is enough to attach a format. Null arguments are passed on as null strings
        // and "" as an empty one.
        if (type || pattern || sign)
            formatOf(c, type ? QString::fromUtf8(type) : QString(), pattern ? QString::fromUtf8(pattern) : QString(),
                     sign ? QString::fromUtf8(sign) : QString());
        return c;
    }

private:
    int m_columns = 0;
};

// A format, a number and the caption expected. A null type, pattern or sign means that part is not
// given.
struct CaptionCase
{
    const char *name;
    const char *type;
    const char *pattern;
    const char *sign;
    double number;
    bool forcePercentage;
    const char *expected;
};

// Test lines name a case by its name.
void PrintTo(const CaptionCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class GaugeCaption : public TileNumberFormatting, public ::testing::WithParamInterface<CaptionCase>
{
};

} // namespace

// For example, 2500000 with type "Currency" and sign "$" is scaled to 2.5 and written "$2.5M". Its
// negative reads "$-2.5M", with the minus after the sign.
TEST_P(GaugeCaption, ReadsCurrencyMinusDigitsShortenedThenPercent)
{
    const CaptionCase &c = GetParam();
    ASSERT_TRUE(text);
    Ref<ZLGridColumn> col = column(c.type, c.pattern, c.sign);
    ZLNumberFormatter &formatter = text->cellNumberFormatter();
    // The last true has the formatter set up from the column; a test further down passes false
    // there and gets the earlier settings back.
    const auto result = text->convertedResultForFormatter(formatter, col.get(), c.number, true, true, c.forcePercentage);
    EXPECT_EQ(result.numberString, QString::fromUtf8(c.expected));
}

// Shortening is decided before rounding: 999.999 is below 1000, so it gets no K, and two decimals
// then round it to "1000". With the default pattern 1234.5 becomes 1.2345 and reads "1.23K". Ties
// go to the even digit, so 2.5 gives "2" and 3.5 gives "4". The type is matched with its case, so
// "currency" leaves the "$" out.
INSTANTIATE_TEST_SUITE_P(
    Examples, GaugeCaption,
    ::testing::Values(CaptionCase{"ThousandsWithoutFormat", nullptr, nullptr, nullptr, 1234.5, false, "1.23K"},
                      CaptionCase{"CurrencyMillions", "Currency", nullptr, "$", 2500000, false, "$2.5M"},
                      CaptionCase{"CurrencyNegativeMillions", "Currency", nullptr, "$", -2500000, false, "$-2.5M"},
                      CaptionCase{"PercentageNotMultiplied", "Percentage", nullptr, nullptr, 45.5, false, "45.5%"},
                      CaptionCase{"ForcedPercentage", nullptr, nullptr, nullptr, 45.5, true, "45.5%"},
                      CaptionCase{"RoundedTo1000WithoutK", nullptr, nullptr, nullptr, 999.999, false, "1000"},
                      CaptionCase{"NoIntegerDigitRequired", nullptr, nullptr, nullptr, 0.5, false, ".5"},
                      CaptionCase{"NegativeFraction", nullptr, nullptr, nullptr, -0.25, false, "-.25"},
                      CaptionCase{"Whole", nullptr, nullptr, nullptr, 12, false, "12"},
                      CaptionCase{"CurrencyWithoutSign", "Currency", nullptr, nullptr, -12, false, "-12"},
                      CaptionCase{"RequiredDecimals", "Currency", "0.00", "$", 1500, false, "$1.50K"},
                      CaptionCase{"EmptyPatternIsTheDefault", "Text", "", nullptr, 3.14159, false, "3.14"},
                      CaptionCase{"HalfToEven", nullptr, "0", nullptr, 2.5, false, "2"},
                      CaptionCase{"HalfToEvenUp", nullptr, "0", nullptr, 3.5, false, "4"},
                      CaptionCase{"TypeComparedExactly", "currency", nullptr, "$", 5, false, "5"}),
    [](const auto &info) { return std::string(info.param.name); });

// The formatter belongs to the tile and carries its settings from one call to the next, so a call
// without reformatting depends on the call before it.
TEST_F(TileNumberFormatting, TheFormatterKeepsItsSettings_AndWithoutReformatIsUsedAsItStands)
{
    ASSERT_TRUE(text);
    Ref<ZLGridColumn> col = column("Currency", "0.0", "$");
    ZLNumberFormatter &formatter = text->cellNumberFormatter();
    const auto first = text->convertedResultForFormatter(formatter, col.get(), 2000, true, true, false);
    EXPECT_EQ(first.numberString, QStringLiteral("$2.0K"));
    // The number returned is the scaled one, 2000 / 1000, matching the digits in the text.
    EXPECT_DOUBLE_EQ(first.number, 2.0);
    // Without reformatting the column is not needed and 7 is not scaled, yet the text keeps the
    // prefix, decimal and K left by the first call.
    const auto again = text->convertedResultForFormatter(formatter, nullptr, 7, true, false, false);
    EXPECT_EQ(again.numberString, QStringLiteral("$7.0K"));
    EXPECT_DOUBLE_EQ(again.number, 7);
}

// Server patterns are outside input: one ICU refuses, or one of 1,000 characters, leaves a
// caption all the same.
TEST_F(TileNumberFormatting, PatternsTheFormatterCannotUseStillGiveACaption)
{
    ASSERT_TRUE(text);
    // Quotes enclose literal text in ICU patterns, so the first and last patterns end inside an
    // open quote. The check asks only for some caption, not for a particular one.
    for (const QString &pattern : {QStringLiteral("#.#.#;;;'"), QStringLiteral("0").repeated(1000), QStringLiteral("'")}) {
        Ref<ZLGridColumn> col = column("Text", pattern.toUtf8().constData(), nullptr);
        const auto result = text->convertedResultForFormatter(text->cellNumberFormatter(), col.get(), 42, false, true, false);
        EXPECT_FALSE(result.numberString.isEmpty()) << pattern.left(20).toStdString();
    }
}

// Whole numbers keep a ".0" here, so 12 reads "12.0" where the formatter would write "12". Very
// large numbers switch to exponent form.
TEST_F(TileNumberFormatting, FallbackTextIsTheCLocaleNumber)
{
    EXPECT_EQ(DashboardBaseCollectionViewCell::fallbackNumberText(12), QStringLiteral("12.0"));
    EXPECT_EQ(DashboardBaseCollectionViewCell::fallbackNumberText(-3), QStringLiteral("-3.0"));
    EXPECT_EQ(DashboardBaseCollectionViewCell::fallbackNumberText(1.25), QStringLiteral("1.25"));
    EXPECT_EQ(DashboardBaseCollectionViewCell::fallbackNumberText(1e20), QStringLiteral("1e+20"));
}

namespace {

// A text with the column's format and the formatter expected for it. When expectFormatter is false
// the last three fields are not read.
struct TextFormatterCase
{
    const char *name;
    const char *type;
    const char *pattern;
    const char *sign;
    const char *text;
    bool expectFormatter;
    const char *positivePattern;
    double value;
    const char *written;
};

// Test lines name a case by its name.
void PrintTo(const TextFormatterCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class TextFormatter : public TileNumberFormatting, public ::testing::WithParamInterface<TextFormatterCase>
{
};

} // namespace

// Checks the pattern chosen as well as the text it writes, since different patterns can write the
// same number alike.
TEST_P(TextFormatter, PatternFromTheColumnsFormat)
{
    const TextFormatterCase &c = GetParam();
    ASSERT_TRUE(text);
    Ref<ZLGridColumn> col = column(c.type, c.pattern, c.sign);
    const auto formatter = text->numberFormatterForText(QString::fromUtf8(c.text), col.get(), false);
    // Stops the test on a mismatch, so the lines below never follow a null formatter.
    ASSERT_EQ(bool(formatter), c.expectFormatter);
    if (!formatter)
        return;
    EXPECT_EQ(formatter->positiveFormat(), QString::fromUtf8(c.positivePattern));
    EXPECT_EQ(formatter->stringFromNumber(c.value), QString::fromUtf8(c.written));
}

// A percent sign in an ICU pattern multiplies by 100, so 0.125 under "####.##%" is written
// "12.5%". The "$" is part of the pattern here, which puts the minus in front: "-$12.5", where a
// caption would read "$-12.5". Blank texts count as not numeric.
INSTANTIATE_TEST_SUITE_P(
    Examples, TextFormatter,
    ::testing::Values(TextFormatterCase{"NotNumeric", "Currency", nullptr, "$", "abc", false, "", 0, ""},
                      TextFormatterCase{"Empty", nullptr, nullptr, nullptr, "", false, "", 0, ""},
                      TextFormatterCase{"OnlyBlanks", nullptr, nullptr, nullptr, "   ", false, "", 0, ""},
                      TextFormatterCase{"Markup", nullptr, nullptr, nullptr, "<b>", false, "", 0, ""},
                      TextFormatterCase{"Default", nullptr, nullptr, nullptr, "12.5", true, "####.##", 12.5, "12.5"},
                      TextFormatterCase{"PercentInThePattern", "Percentage", nullptr, nullptr, "0.125", true, "####.##%", 0.125, "12.5%"},
                      TextFormatterCase{"CurrencyMinusBeforeTheSign", "Currency", nullptr, "$", "-12.5", true, "$####.##", -12.5, "-$12.5"},
                      TextFormatterCase{"ServerPattern", "Text", "#,##0.0", nullptr, "1234", true, "#,##0.0", 1234, "1,234.0"}),
    [](const auto &info) { return std::string(info.param.name); });

// Forcing a percentage skips the question whether the text is a number, and works with no column
// at all.
TEST_F(TileNumberFormatting, ForcedPercentageGivesAFormatterEvenForText)
{
    ASSERT_TRUE(text);
    const auto formatter = text->numberFormatterForText(QStringLiteral("abc"), nullptr, true);
    ASSERT_TRUE(formatter);
    EXPECT_EQ(formatter->positiveFormat(), QStringLiteral("####.##%"));
}

// The arguments are maximum, minimum and value, and the result is (value - min) / (max - min). It
// is not clamped: 150 on 0 to 100 gives 1.5, and 0 on 50 to 100 gives -50 / 50 = -1.
TEST(TileNumericOperations, RelativeValue)
{
    using Cell = DashboardBaseCollectionViewCell;
    EXPECT_FLOAT_EQ(Cell::relativeValueFromMax(100.f, 0.f, 25.f), 0.25f);
    EXPECT_FLOAT_EQ(Cell::relativeValueFromMax(100.f, 0.f, 150.f), 1.5f);
    EXPECT_FLOAT_EQ(Cell::relativeValueFromMax(100.f, 50.f, 0.f), -1.f);
    // An empty range would divide by zero and a reversed one has no meaning, so both give 0.
    EXPECT_EQ(Cell::relativeValueFromMax(100.f, 100.f, 50.f), 0.f);
    EXPECT_EQ(Cell::relativeValueFromMax(10.f, 100.f, 50.f), 0.f);
    // NaN compares false with any number, so a guard written as max <= min would let it through
    // and the result would be NaN.
    EXPECT_EQ(Cell::relativeValueFromMax(100.f, std::numeric_limits<float>::quiet_NaN(), 50.f), 0.f);
    // If one of the three is missing the result is 0, the same as for a value sitting at the
    // minimum.
    EXPECT_EQ(Cell::relativeValueFromMax(std::nullopt, 0.f, 50.f), 0.f);
    EXPECT_EQ(Cell::relativeValueFromMax(100.f, std::nullopt, 50.f), 0.f);
    EXPECT_EQ(Cell::relativeValueFromMax(100.f, 0.f, std::nullopt), 0.f);
}
