/*
 * Fixes what the date and number formatters write and read, both as separate objects and as the
 * shared ones ZLFormats hands out. The shared ones exist once per thread and keep the pattern and
 * locale set last, so a test sets the pattern it needs before it formats, and some tests check
 * what stays behind. Tables of input and expected result drive the broader tests. The later ones
 * cover number checks, short labels and version numbers. Some expected texts need Berlin as the
 * local zone.
 */
#include "Model/ZLDateFormatter.h"
#include "Model/ZLFormats.h"
#include "Model/ZLNumberFormatter.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <limits>
#include <thread>

namespace {

// An afternoon hour with a single-digit day, month and second, so that padded, unpadded and
// twelve-hour patterns give different texts.
const QDateTime kAfternoon(QDate(2017, 1, 5), QTime(13, 45, 7), Qt::LocalTime);

// ---- Date formatter ----

struct PatternCase
{
    QString pattern;
    QString expected;
};

TEST(SharedDateFormatter, WritesUnicodePatternsInEnglish)
{
    // hh counts to twelve, so 13 becomes 01, and dd pads where d does not. Text in single quotes
    // is copied; D outside them is the day of the year, which equals the day of the month here
    // because the date is in January.
    const PatternCase cases[] = {
        {QStringLiteral("MMM-dd-yyyy HH:mm:ss"), QStringLiteral("Jan-05-2017 13:45:07")},
        {QStringLiteral("MMM-dd-yyyy"), QStringLiteral("Jan-05-2017")},
        {QStringLiteral("EEEE, d MMMM yyyy"), QStringLiteral("Thursday, 5 January 2017")},
        {QStringLiteral("hh:mm a"), QStringLiteral("01:45 PM")},
        {QStringLiteral("HH:mm:ss"), QStringLiteral("13:45:07")},
        {QStringLiteral("yy/M/d"), QStringLiteral("17/1/5")},
        {QStringLiteral("'Day' D"), QStringLiteral("Day 5")},
    };
    ZLDateFormatter &formatter = ZLFormats::defaultDateFormatter();
    for (const PatternCase &c : cases) {
        formatter.setDateFormat(c.pattern);
        EXPECT_EQ(formatter.stringFromDate(kAfternoon), c.expected) << c.pattern.toStdString();
        EXPECT_EQ(formatter.dateFormat(), c.pattern);
    }
}

TEST(SharedDateFormatter, IsOneObjectPerThreadAndKeepsItsPattern)
{
    ZLFormats::defaultDateFormatter().setDateFormat(QStringLiteral("MMM"));
    EXPECT_EQ(&ZLFormats::defaultDateFormatter(), &ZLFormats::defaultDateFormatter());
    EXPECT_EQ(ZLFormats::defaultDateFormatter().dateFormat(), QStringLiteral("MMM"));
    EXPECT_EQ(ZLFormats::defaultDateFormatter().locale(), QStringLiteral("en"));
}

TEST(SharedFormatters, EachThreadHasItsOwnSoPatternsNeverInterleave)
{
    // Both patterns are set on this thread before the worker starts; the checks after the join
    // show that its "MMM" did not reach them.
    ZLFormats::defaultDateFormatter().setDateFormat(QStringLiteral("yyyy"));
    ZLFormats::defaultNumberFormatter().setPositiveFormat(QStringLiteral("0.0"));
    const ZLDateFormatter *mainDate = &ZLFormats::defaultDateFormatter();
    const ZLNumberFormatter *mainNumber = &ZLFormats::defaultNumberFormatter();
    const ZLDateFormatter *otherDate = nullptr;
    const ZLNumberFormatter *otherNumber = nullptr;
    QString otherText;
    std::thread worker([&] {
        otherDate = &ZLFormats::defaultDateFormatter();
        otherNumber = &ZLFormats::defaultNumberFormatter();
        ZLFormats::defaultDateFormatter().setDateFormat(QStringLiteral("MMM"));
        otherText = ZLFormats::defaultDateFormatter().stringFromDate(kAfternoon);
    });
    // Joining first makes the variables captured by reference complete before they are read. The
    // worker's formatter pointers are compared and not followed, as per-thread objects need not
    // outlive their thread.
    worker.join();
    EXPECT_NE(otherDate, mainDate);
    EXPECT_NE(otherNumber, mainNumber);
    EXPECT_EQ(otherText, QStringLiteral("Jan"));
    EXPECT_EQ(ZLFormats::defaultDateFormatter().stringFromDate(kAfternoon), QStringLiteral("2017"));
    EXPECT_EQ(ZLFormats::defaultNumberFormatter().stringFromNumber(1), QStringLiteral("1.0"));
}

struct ParseCase
{
    QString pattern;
    QString text;
    bool reads;
};

TEST(SharedDateFormatter, ReadsOnlyTextsThePatternConsumesWhole)
{
    // The pattern has to use up the whole text and the values have to exist: a time after a
    // date-only pattern fails, and Feb-30 is refused instead of becoming 2 March.
    const ParseCase cases[] = {
        {QStringLiteral("MMM-dd-yyyy"), QStringLiteral("Jan-05-2017"), true},
        {QStringLiteral("MMM-dd-yyyy HH:mm:ss"), QStringLiteral("Jan-05-2017 13:45:07"), true},
        {QStringLiteral("MMM-dd-yyyy"), QStringLiteral("Jan-05-2017 13:45:07"), false},
        {QStringLiteral("MMM-dd-yyyy"), QStringLiteral("Jan-05-2017x"), false},
        {QStringLiteral("MMM-dd-yyyy"), QStringLiteral("Feb-30-2017"), false},
        {QStringLiteral("MMM-dd-yyyy HH:mm:ss"), QStringLiteral("Jan-05-2017 25:00:00"), false},
        {QStringLiteral("MMM-dd-yyyy"), QStringLiteral(""), false},
        {QStringLiteral("HH:mm:ss"), QStringLiteral("13:45:07"), true},
    };
    ZLDateFormatter &formatter = ZLFormats::defaultDateFormatter();
    for (const ParseCase &c : cases) {
        formatter.setDateFormat(c.pattern);
        // Failure here is an invalid QDateTime, unlike ZLFormats::dateFromCformatIsOnlyTime, which
        // answers with its marker date.
        const QDateTime date = formatter.dateFromString(c.text);
        EXPECT_EQ(date.isValid(), c.reads) << c.pattern.toStdString() << " / " << c.text.toStdString();
    }
    formatter.setDateFormat(QStringLiteral("MMM-dd-yyyy HH:mm:ss"));
    EXPECT_EQ(formatter.dateFromString(QStringLiteral("Jan-05-2017 13:45:07")), kAfternoon);
}

TEST(DateFormatter, LocaleAndTimeZoneChangeTheText)
{
    ZLDateFormatter formatter;
    formatter.setDateFormat(QStringLiteral("MMMM HH:mm"));
    formatter.setLocale(QStringLiteral("de"));
    EXPECT_EQ(formatter.stringFromDate(kAfternoon), QStringLiteral("Januar 13:45"));
    // The zone changes the text and not the instant: 13:45 in Berlin in January is 12:45 UTC.
    // Reading uses the same zone, so the text goes back to 12:45 UTC.
    formatter.setTimeZone(QTimeZone::utc());
    EXPECT_EQ(formatter.stringFromDate(kAfternoon), QStringLiteral("Januar 12:45"));
    EXPECT_EQ(formatter.dateFromString(QStringLiteral("Januar 12:45")).toUTC().time(), QTime(12, 45));
    EXPECT_TRUE(formatter.stringFromDate(QDateTime()).isNull());
}

// ---- Number formatters ----

struct NumberCase
{
    QString pattern;
    double value;
    QString expected;
};

TEST(DefaultNumberFormatter, PositiveFormatsRoundHalfToEven)
{
    // Ties go to the even digit and are judged on the decimal digits as written: a double holds
    // 2.675 slightly too low, yet it counts as a tie and becomes 2.68. The percent pattern
    // multiplies by 100 before rounding, so 0.12345 is 12.345 and then 12.34%. An optional # digit
    // vanishes when it is zero: 0.05 ties to 0.0 and shows as 0.
    const NumberCase cases[] = {
        {QStringLiteral("#,##0.#"), 1234.25, QStringLiteral("1,234.2")},
        {QStringLiteral("#,##0.#"), 1234.35, QStringLiteral("1,234.4")},
        {QStringLiteral("#,##0.#"), 0.25, QStringLiteral("0.2")},
        {QStringLiteral("#,##0.#"), 0.05, QStringLiteral("0")},
        {QStringLiteral("#,##0.#"), 1234567.0, QStringLiteral("1,234,567")},
        {QStringLiteral("0.00"), 2.675, QStringLiteral("2.68")},
        {QStringLiteral("0.00"), 2.665, QStringLiteral("2.66")},
        {QStringLiteral("0"), 2.5, QStringLiteral("2")},
        {QStringLiteral("0"), 3.5, QStringLiteral("4")},
        {QStringLiteral("0"), -2.5, QStringLiteral("-2")},
        {QStringLiteral("000"), 5, QStringLiteral("005")},
        {QStringLiteral("###"), 42, QStringLiteral("42")},
        {QStringLiteral("#,##0.00%"), 0.12345, QStringLiteral("12.34%")},
    };
    ZLNumberFormatter &formatter = ZLFormats::defaultNumberFormatter();
    for (const NumberCase &c : cases) {
        // No negative pattern is set; negative values borrow this one with a minus sign, as -2.5
        // becoming -2 shows.
        formatter.setPositiveFormat(c.pattern);
        EXPECT_EQ(formatter.stringFromNumber(c.value), c.expected) << c.pattern.toStdString() << " " << c.value;
    }
    // The last pattern stays for the next user.
    EXPECT_EQ(ZLFormats::defaultNumberFormatter().positiveFormat(), QStringLiteral("#,##0.00%"));
}

TEST(NumberFormatter, NoStyleWritesWholeNumbersWithoutGrouping)
{
    ZLNumberFormatter formatter;
    EXPECT_EQ(formatter.stringFromNumber(1234567), QStringLiteral("1234567"));
    EXPECT_EQ(formatter.stringFromNumber(2.5), QStringLiteral("2"));
    EXPECT_EQ(formatter.stringFromNumber(0), QStringLiteral("0"));
    EXPECT_EQ(formatter.stringFromNumber(-7.6), QStringLiteral("-8"));
}

TEST(NumberFormatter, ChartSettingsInEnglishWithGroupingAndTwoFractions)
{
    ZLNumberFormatter formatter;
    formatter.setLocale(QStringLiteral("de"));
    formatter.setLocale(QStringLiteral("en"));
    formatter.setNumberStyle(ZLNumberFormatter::Style::Decimal);
    formatter.setMaximumFractionDigits(2);
    formatter.setUsesGroupingSeparator(true);
    formatter.setGroupingSeparator(QStringLiteral(","));
    formatter.setDecimalSeparator(QStringLiteral("."));
    // The value lies midway between .12 and .13, so the even .12 wins. Two digits are a maximum
    // and not a fixed width, so 0.5 stays 0.5.
    EXPECT_EQ(formatter.stringFromNumber(1234567.125), QStringLiteral("1,234,567.12"));
    EXPECT_EQ(formatter.stringFromNumber(0.5), QStringLiteral("0.5"));
    // A new locale keeps the separators set on purpose.
    formatter.setLocale(QStringLiteral("de"));
    // German separators alone would give 1.234,5.
    EXPECT_EQ(formatter.stringFromNumber(1234.5), QStringLiteral("1,234.5"));
}

TEST(NumberFormatter, DecimalStyleShowsUpToThreeFractionDigits)
{
    ZLNumberFormatter formatter;
    formatter.setLocale(QStringLiteral("en"));
    formatter.setNumberStyle(ZLNumberFormatter::Style::Decimal);
    EXPECT_EQ(formatter.stringFromNumber(1234.56789), QStringLiteral("1,234.568"));
    // No separators were set by hand here, so the new locale's own take effect.
    formatter.setLocale(QStringLiteral("de"));
    EXPECT_EQ(formatter.stringFromNumber(1234.5), QStringLiteral("1.234,5"));
}

TEST(NumberFormatter, AffixesAndTheNegativePatternStayAcrossLaterSettingsUntilCleared)
{
    ZLNumberFormatter formatter;
    formatter.setLocale(QStringLiteral("en"));
    formatter.setPositivePrefix(QStringLiteral("$"));
    formatter.setPositiveSuffix(QStringLiteral("K"));
    formatter.setNegativeFormat(QStringLiteral("(#)"));
    // A pattern set afterwards keeps them.
    formatter.setPositiveFormat(QStringLiteral("#,##0.#"));
    // The affixes wrap the number the later pattern makes: 1500.25 rounds to 1,500.2, then $ and K
    // are added. -3 takes the negative pattern instead, and the positive affixes stay out of it.
    EXPECT_EQ(formatter.stringFromNumber(1500.25), QStringLiteral("$1,500.2K"));
    EXPECT_EQ(formatter.stringFromNumber(-3), QStringLiteral("(3)"));
    formatter.setNegativePrefix(QStringLiteral("-$"));
    // An empty suffix is a setting, not a cleared one: it replaces the closing bracket of "(#)".
    // Clearing takes std::nullopt, as below, after which the suffix comes from the patterns again.
    formatter.setNegativeSuffix(QString());
    EXPECT_EQ(formatter.stringFromNumber(-3), QStringLiteral("-$3"));
    EXPECT_EQ(formatter.positivePrefix(), QStringLiteral("$"));
    EXPECT_EQ(formatter.negativeFormat(), QStringLiteral("(#)"));
    EXPECT_EQ(formatter.positiveFormat(), QStringLiteral("#,##0.#"));
    // Cleared, each falls back to the patterns' own.
    formatter.setPositivePrefix(std::nullopt);
    formatter.setPositiveSuffix(std::nullopt);
    formatter.setNegativeFormat(std::nullopt);
    formatter.setNegativePrefix(std::nullopt);
    formatter.setNegativeSuffix(std::nullopt);
    EXPECT_EQ(formatter.stringFromNumber(1500), QStringLiteral("1,500"));
    EXPECT_EQ(formatter.stringFromNumber(-3), QStringLiteral("-3"));
    // A cleared prefix is an empty optional, which differs from a prefix set to an empty string.
    EXPECT_FALSE(formatter.positivePrefix());
}

struct NumberTestCase
{
    QString text;
    bool numeric;
    bool integer;
};

TEST(NumberTests, AcceptPlainNumbersAsAWhole)
{
    // The whole text must be one finite number: "12a" fails despite its leading digits, and so do
    // NaN and the infinity sign. isInt also refuses a fraction.
    const NumberTestCase cases[] = {
        {QStringLiteral("12"), true, true},
        {QStringLiteral("-7"), true, true},
        {QStringLiteral("0"), true, true},
        {QStringLiteral("12.5"), true, false},
        {QStringLiteral("-0.25"), true, false},
        {QStringLiteral(".5"), true, false},
        {QStringLiteral(""), false, false},
        {QString(), false, false},
        {QStringLiteral("abc"), false, false},
        {QStringLiteral("12a"), false, false},
        {QStringLiteral("1 2"), false, false},
        {QStringLiteral("12.5.1"), false, false},
        {QStringLiteral("NaN"), false, false},
        {QStringLiteral("\u221E"), false, false},
    };
    for (const NumberTestCase &c : cases) {
        EXPECT_EQ(ZLFormats::isNumeric(c.text), c.numeric) << c.text.toStdString();
        EXPECT_EQ(ZLFormats::isDecimal(c.text), c.numeric) << c.text.toStdString();
        EXPECT_EQ(ZLFormats::isInt(c.text), c.integer) << c.text.toStdString();
    }
}

TEST(NumberTests, IsInt_DoesNotDependOnPatternLeftOnSharedFormatter)
{
    ZLNumberFormatter &shared = ZLFormats::defaultNumberFormatter();
    // Leaves a percent pattern and German on the shared formatter, neither of which may sway
    // isInt. "12.0" is refused below although its value is whole.
    shared.setPositiveFormat(QStringLiteral("#,##0.00%"));
    shared.setLocale(QStringLiteral("de"));
    EXPECT_TRUE(ZLFormats::isInt(QStringLiteral("12")));
    EXPECT_FALSE(ZLFormats::isInt(QStringLiteral("12%")));
    EXPECT_FALSE(ZLFormats::isInt(QStringLiteral("12.0")));
    // The shared formatter outlives the test, so German has to come off again for later tests on
    // this thread.
    shared.setLocale(QString());
}

TEST(NumberTests, IsInt_LeavesFractionsOffUntilNextRequest)
{
    ZLFormats::defaultNumberFormatter().setPositiveFormat(QStringLiteral("0.#"));
    EXPECT_FALSE(ZLFormats::isInt(QStringLiteral("12.5")));
    // Asking for the shared formatter again gives it with fractions allowed, whatever isInt did
    // before; the next line relies on that to read 12.5.
    EXPECT_TRUE(ZLFormats::defaultNumberFormatter().allowsFloats());
    EXPECT_EQ(ZLFormats::defaultNumberFormatter().numberFromString(QStringLiteral("12.5")), 12.5);
    EXPECT_TRUE(ZLFormats::testNumberFormatter().allowsFloats());
    EXPECT_NE(&ZLFormats::defaultNumberFormatter(), &ZLFormats::testNumberFormatter());
}

// ---- Short labels and versions ----

struct LabelCase
{
    double value;
    QString expected;
};

TEST(ShortNumberLabel, ThousandsAndMillionsAtTheBoundaries)
{
    // Below 1000 the value is cut towards zero and limited to the int range, without grouping:
    // -999.9 gives -999, -3e9 the lowest int. From 1000 it is divided in single precision and
    // rounded to one optional digit: 1150 becomes slightly less than 1.15, so 1.1 K. The unit is
    // chosen before rounding, so 999999 shows 1,000 K and not 1 M. NaN gives 0 and positive
    // infinity an empty text.
    const LabelCase cases[] = {
        {999, QStringLiteral("999")},
        {999.9, QStringLiteral("999")},
        {1000, QStringLiteral("1 K")},
        {1500, QStringLiteral("1.5 K")},
        {1250, QStringLiteral("1.2 K")},  // tie, to even
        {1750, QStringLiteral("1.8 K")},  // tie, to even
        {1050, QStringLiteral("1 K")},    // 1.05 in single precision lies below the tie
        {1150, QStringLiteral("1.1 K")},
        {1350, QStringLiteral("1.4 K")},
        {999999, QStringLiteral("1,000 K")},
        {1000000, QStringLiteral("1 M")},
        {1250000, QStringLiteral("1.2 M")},
        {12345678, QStringLiteral("12.3 M")},
        {2500000000.0, QStringLiteral("2,500 M")},
        {-5000, QStringLiteral("-5000")},
        {-999.9, QStringLiteral("-999")},
        {0.5, QStringLiteral("0")},
        {-3e9, QStringLiteral("-2147483648")},
        {-std::numeric_limits<double>::infinity(), QStringLiteral("-2147483648")},
        {std::numeric_limits<double>::quiet_NaN(), QStringLiteral("0")},
        {std::numeric_limits<double>::infinity(), QStringLiteral("")},
    };
    for (const LabelCase &c : cases)
        EXPECT_EQ(ZLFormats::kButtifyNumber(c.value), c.expected) << c.value;
}

TEST(FormattedVersion, FirstPartAsIsThenThreeDigitsEach)
{
    // Parts after the first are padded to three digits, so 2.5.13 is 2, 005, 013. Three is a
    // minimum: 1000 keeps its four digits. A part counts as the number it starts with, so "2b" is
    // 2 and "x" is 0, written 000.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("2.5.13"), QStringLiteral("2005013")},
        {QStringLiteral("10.0.1"), QStringLiteral("10000001")},
        {QStringLiteral("1"), QStringLiteral("1")},
        {QStringLiteral("2.5"), QStringLiteral("2005")},
        {QStringLiteral("3.1000"), QStringLiteral("31000")},
        {QStringLiteral("1.x.7"), QStringLiteral("1000007")},
        {QStringLiteral("4.2b"), QStringLiteral("4002")},
        {QStringLiteral("-1.2"), QStringLiteral("-1002")},
        {QStringLiteral(""), QStringLiteral("0")},
    };
    for (const auto &[version, expected] : cases)
        EXPECT_EQ(ZLFormats::getFormatedVersion(version), expected) << version.toStdString();
}

} // namespace
