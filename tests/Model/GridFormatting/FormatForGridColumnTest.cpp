/*
 * Checks the text that a grid cell shows for a raw value, given the data type, format type,
 * pattern and currency sign of its column. Most tests are tables: each row becomes a column with a
 * format record, passes through formatForGridColumn and is compared with the expected text. The
 * date and number formatters behind it are shared and keep their last settings, so a row runs with
 * what the row before it left there. The last two tests look at that directly, first at the
 * patterns left behind and then at numbers the formatter refuses to read because of earlier
 * settings.
 */
#include "GridFormattingTestSupport.h"

#include "Model/GridFormatting/NSStringFormats.h"
#include "Model/ZLDateFormatter.h"
#include "Model/ZLFormats.h"
#include "Model/ZLNumberFormatter.h"

using namespace gridformatting;

namespace gridformatting {

// One table row. The texts are read as UTF-8, and "" becomes an empty string rather than a null
// one, so null values and null signs need tests of their own.
struct FormatCase
{
    const char *dataType;
    const char *type;
    const char *pattern;
    const char *currencySign;
    const char *value;
    const char *expected;
};

std::string describe(const FormatCase &c)
{
    return std::string(c.dataType) + " / " + c.type + " / \"" + c.pattern + "\" / " + c.value;
}

class FormatForGridColumnTest : public GridFormattingTest
{
protected:
    // Each row gets a new column, held by the Ref while the formatter works on the bare pointer.
    // Failures are not fatal, so the remaining rows still run.
    void expectCases(const FormatCase *begin, const FormatCase *end)
    {
        for (const FormatCase *c = begin; c != end; ++c) {
            const Ref<ZLGridColumn> column =
                gridColumn(QString::fromUtf8(c->dataType), QString::fromUtf8(c->type), QString::fromUtf8(c->pattern),
                           QString::fromUtf8(c->currencySign));
            EXPECT_EQ(NSStringFormats::formatForGridColumn(QString::fromUtf8(c->value), column.get()),
                      QString::fromUtf8(c->expected))
                << describe(*c);
        }
    }
};

} // namespace gridformatting

// A time span has no day of its own and is placed on 1 January 1970, which shows when the pattern
// asks for a date. The lower-case type name falls through to the number rules, where a text that
// is not a number comes back unchanged.
TEST_F(FormatForGridColumnTest, DatesAndTimes_WrittenInThePattern_OrShownAsTheyCameWithoutOne)
{
    const FormatCase cases[] = {
        {"System.DateTime", "", "dd/MM/yyyy", "", "Mar-05-2017 13:45:00", "05/03/2017"},
        {"System.DateTime", "", "", "", "Mar-05-2017 13:45:00", "Mar-05-2017 13:45:00"},
        {"System.DateTime", "", "EEEE d MMMM yyyy, HH:mm", "", "Jul-14-2017 09:05:00", "Friday 14 July 2017, 09:05"},
        // A day without a time stands for its midnight.
        {"System.DateTime", "", "dd/MM/yyyy HH:mm", "", "Jan-05-2017", "05/01/2017 00:00"},
        {"System.TimeSpan", "", "HH:mm", "", "13:45:00", "13:45"},
        {"System.TimeSpan", "", "hh:mm a", "", "13:45:00", "01:45 PM"},
        {"System.TimeSpan", "", "yyyy-MM-dd", "", "13:45:00", "1970-01-01"},
        {"System.TimeSpan", "", "", "", "13:45:00", "13:45:00"},
        // The type names are exact.
        {"system.datetime", "", "dd/MM/yyyy", "", "Mar-05-2017 13:45:00", "Mar-05-2017 13:45:00"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(FormatForGridColumnTest, UnreadableDates_GiveTheInvalidDateInThePattern)
{
    ZLDateFormatter &formatter = ZLFormats::defaultDateFormatter();
    formatter.setDateFormat(QStringLiteral("dd/MM/yyyy"));
    // The expected text is built from invalidDate with the same pattern, so the test does not
    // depend on which day that is. It must be read before the calls below, which set patterns on
    // the same formatter.
    const QString invalid = formatter.stringFromDate(ZLFormats::invalidDate());
    ASSERT_FALSE(invalid.isEmpty());

    const Ref<ZLGridColumn> date = gridColumn(QStringLiteral("System.DateTime"), {}, QStringLiteral("dd/MM/yyyy"));
    const Ref<ZLGridColumn> time = gridColumn(QStringLiteral("System.TimeSpan"), {}, QStringLiteral("dd/MM/yyyy"));
    // A time without a day is unreadable for a date column, although a time span column accepts
    // it. Empty text is treated as unreadable too, not shown as empty.
    for (const QString &value : {QStringLiteral("Monday"), QStringLiteral(""), QStringLiteral("13:45:00")})
        EXPECT_EQ(NSStringFormats::formatForGridColumn(value, date.get()), invalid) << value.toStdString();
    EXPECT_EQ(NSStringFormats::formatForGridColumn(QStringLiteral("noon"), time.get()), invalid);
}

// The whole text must be a number: "12abc" comes back as it is, whereas the KPI images read its
// leading digits. Without a pattern even a number is left alone, so 1234567 gets no separators.
TEST_F(FormatForGridColumnTest, Numbers_WrittenInThePatternWhenNumeric)
{
    const FormatCase cases[] = {
        {"System.Int32", "", "#,##0", "", "1234567", "1,234,567"},
        {"System.Int32", "", "#,##0", "", "abc", "abc"},
        {"System.Int32", "", "#,##0", "", "12abc", "12abc"},
        {"System.Int32", "", "", "", "1234567", "1234567"},
        {"System.Decimal", "", "0.00", "", "1234.567", "1234.57"},
        {"System.Decimal", "", "#,##0.#", "", "-9876.54", "-9,876.5"},
        // Ties go to the even neighbour.
        {"System.Decimal", "", "0", "", "2.5", "2"},
        {"System.Decimal", "", "0", "", "3.5", "4"},
        // Every type but the two date types takes a number pattern.
        {"System.String", "", "000", "", "7", "007"},
        {"", "Number", "#,##0.0", "", "1234.56", "1,234.6"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

// Without a pattern "#,##0.#" is used: 12.345 becomes 1234.5 and is written "1,234.5%". The
// column's own pattern applies to the product, so with "0" the value 0.256 gives 25.6 and then
// "26%". The calculation starts from the raw value, not from text already formatted: 3 with
// "#,##0" gives "300%". The type name is matched exactly, so "percentage" leaves the value alone.
TEST_F(FormatForGridColumnTest, Percentage_MultipliesBy100AndAppendsTheSign)
{
    const FormatCase cases[] = {
        {"System.Decimal", "Percentage", "", "", "0.256", "25.6%"},
        {"System.Decimal", "Percentage", "", "", "1", "100%"},
        {"System.Decimal", "Percentage", "0", "", "0.256", "26%"},
        {"System.Decimal", "Percentage", "", "", "-0.5", "-50%"},
        {"System.Decimal", "Percentage", "", "", "12.345", "1,234.5%"},
        {"System.Decimal", "Percentage", "0.000", "", "0.1", "10.000%"},
        {"System.Decimal", "Percentage", "", "", "0", "0%"},
        // Single precision: 0.0001 times 100 is 0.0099999998, written "0.010000"; 1234.5678 is
        // 1234.5677490 and its product 123456.7734375.
        {"System.Decimal", "Percentage", "0.00000", "", "0.0001", "0.01000%"},
        {"System.Decimal", "Percentage", "0.000000", "", "1234.5678", "123456.773438%"},
        {"System.Decimal", "Percentage", "", "", "n/a", "n/a"},
        // The percentage replaces what the number pattern gave; dates are no exception.
        {"System.Int32", "Percentage", "#,##0", "", "3", "300%"},
        {"System.DateTime", "Percentage", "0.0", "", "2", "200.0%"},
        {"System.Decimal", "percentage", "", "", "0.256", "0.256"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

// The sign goes in front of the finished number, before any minus, as in "EUR -3", and is added
// even without a pattern. Text that is not a number gets no sign, which covers "abc" and the date.
// With "#,##0" the value 1234.5 is a tie and goes to the even 1,234.
TEST_F(FormatForGridColumnTest, Currency_PutsTheSignBeforeNumericValuesOnly)
{
    const FormatCase cases[] = {
        {"System.Decimal", "Currency", "#,##0.00", "$", "1234.5", "$1,234.50"},
        {"System.Decimal", "Currency", "", "$", "1234.5", "$1234.5"},
        {"System.Decimal", "Currency", "#,##0.00", "$", "abc", "abc"},
        {"System.Decimal", "Currency", "", "EUR ", "-3", "EUR -3"},
        {"System.Decimal", "Currency", "#,##0", "", "1234.5", "1,234"},
        {"System.Decimal", "Currency", "", "", "1234.5", "1234.5"},
        {"System.DateTime", "Currency", "", "$", "Mar-05-2017 13:45:00", "Mar-05-2017 13:45:00"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(FormatForGridColumnTest, CurrencyWithoutSign_PutsNothingBeforeTheAmount)
{
    Ref<ZLGridColumn> column = gridColumn(QStringLiteral("System.Decimal"), QStringLiteral("Currency"), {});
    // The tables can only give an empty sign; here it is null, and that must add nothing either.
    column->format()->setCurrencySign(QString());
    EXPECT_EQ(NSStringFormats::formatForGridColumn(QStringLiteral("12"), column.get()), QStringLiteral("12"));
}

TEST_F(FormatForGridColumnTest, NoColumnOrFormat_ShowsTheValueAsItCame)
{
    // This column has a data type but no format record, so there is no pattern to apply.
    Ref<ZLGridColumn> bare = main()->insert<ZLGridColumn>();
    bare->setDataType(QStringLiteral("System.DateTime"));
    EXPECT_EQ(NSStringFormats::formatForGridColumn(QStringLiteral("Mar-05-2017 13:45:00"), bare.get()),
              QStringLiteral("Mar-05-2017 13:45:00"));
    EXPECT_EQ(NSStringFormats::formatForGridColumn(QStringLiteral("0.5"), nullptr), QStringLiteral("0.5"));
    // Null stays null and does not turn into empty text.
    EXPECT_TRUE(NSStringFormats::formatForGridColumn(QString(), bare.get()).isNull());
}

// The patterns are set on the shared formatters and not restored, so whoever uses them next must
// set their own. The percentage case leaves "#,##0.#" there although its column has no pattern,
// which shows that the default goes through the same formatter.
TEST_F(FormatForGridColumnTest, SharedFormatters_KeepTheLastPatternAfterwards)
{
    const Ref<ZLGridColumn> date = gridColumn(QStringLiteral("System.DateTime"), {}, QStringLiteral("dd/MM/yyyy"));
    NSStringFormats::formatForGridColumn(QStringLiteral("Mar-05-2017 13:45:00"), date.get());
    EXPECT_EQ(ZLFormats::defaultDateFormatter().dateFormat(), QStringLiteral("dd/MM/yyyy"));

    const Ref<ZLGridColumn> number = gridColumn(QStringLiteral("System.Int32"), {}, QStringLiteral("#,##0"));
    NSStringFormats::formatForGridColumn(QStringLiteral("5"), number.get());
    EXPECT_EQ(ZLFormats::defaultNumberFormatter().positiveFormat(), QStringLiteral("#,##0"));

    const Ref<ZLGridColumn> percent = gridColumn(QStringLiteral("System.Decimal"), QStringLiteral("Percentage"), {});
    NSStringFormats::formatForGridColumn(QStringLiteral("0.5"), percent.get());
    EXPECT_EQ(ZLFormats::defaultNumberFormatter().positiveFormat(), QStringLiteral("#,##0.#"));
}

// The default number formatter reads before it takes the column's pattern, so what an earlier
// user left on it (a percent pattern, another locale) may refuse a text that is a number all the
// same: the number is then read without those settings and still written in the column's
// pattern, by the formatter as it now stands.
TEST_F(FormatForGridColumnTest, NumberTheFormatterCannotReadBack_IsStillWrittenInThePattern)
{
    ZLNumberFormatter &formatter = ZLFormats::defaultNumberFormatter();
    const Ref<ZLGridColumn> percent = gridColumn(QStringLiteral("System.Decimal"), QStringLiteral("Percentage"), {});
    const Ref<ZLGridColumn> number = gridColumn(QStringLiteral("System.Decimal"), {}, QStringLiteral("#,##0.00"));
    const Ref<ZLGridColumn> currency = gridColumn(QStringLiteral("System.Decimal"), QStringLiteral("Currency"),
                                                  QStringLiteral("#,##0.00"), QStringLiteral("$"));

    const auto format = [](const char *value, const Ref<ZLGridColumn> &column) {
        return NSStringFormats::formatForGridColumn(QString::fromLatin1(value), column.get());
    };
    const QString percentPattern = QStringLiteral("#,##0.00%");
    // Set again before each call, because formatting leaves the column's pattern on the formatter
    // and the next case would no longer meet the refusing one.
    formatter.setPositiveFormat(percentPattern);
    // Makes sure the case is really reached. 0.256 times 100 is written with six decimals as
    // "25.600000", and a formatter whose pattern ends in a percent sign refuses it without one. If
    // it could read the text, the checks below would pass without testing the second way of
    // reading.
    ASSERT_FALSE(formatter.numberFromString(QStringLiteral("25.600000")).has_value());
    EXPECT_EQ(format("0.256", percent), QStringLiteral("25.6%"));
    formatter.setPositiveFormat(percentPattern);
    EXPECT_EQ(format("1234.5", number), QStringLiteral("1,234.50"));
    formatter.setPositiveFormat(percentPattern);
    EXPECT_EQ(format("1234.5", currency), QStringLiteral("$1,234.50"));

    // A locale whose decimal separator is ",", left on the formatter, writes with its separators.
    struct LocaleBack
    {
        // Runs on every way out, including the early return of a failed ASSERT below, so the
        // German locale does not stay on the shared formatter for later tests.
        ~LocaleBack() { ZLFormats::defaultNumberFormatter().setLocale(QString()); }
    } back;
    formatter.setLocale(QStringLiteral("de_DE"));
    ASSERT_FALSE(formatter.numberFromString(QStringLiteral("1234.5")).has_value());
    // The value is read with a decimal point but written with the German separators: a comma for
    // decimals here, and a dot for thousands in the line below.
    EXPECT_EQ(format("0.256", percent), QStringLiteral("25,6%"));
    EXPECT_EQ(format("1234.5", currency), QStringLiteral("$1.234,50"));
}
