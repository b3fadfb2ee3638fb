/*
 * Checks how ZLConditionEvaluator compares two strings under a category and an operator number,
 * and how it reads a number from the start of a text. Fixed cases run through one parameterized
 * test, with categories 0, 1 and 2 treating the strings as numbers, texts and dates. Category 3
 * compares a date with today shifted by some days, so its cases are built while the test runs. The
 * other tests hold number reading against the C library and check the shared instance and the
 * layout of a rule record.
 */
#include "Model/CoreData/ZLConditionEvaluator.h"

#include "Model/ZLDateFormatter.h"

#include <QDateTime>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

#include <gtest/gtest.h>

namespace {

// One comparison with its expected answer. The subject is the left side and the test the right:
// {0, 0, "12abc", "9", true} says that 12 is greater than 9.
struct Case
{
    int category;
    int op;
    QString subject;
    QString test;
    bool holds;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Case. Without it a failing case would be printed as raw bytes.
void PrintTo(const Case &c, std::ostream *out)
{
    *out << "category " << c.category << " op " << c.op << " '" << c.subject.toStdString() << "' vs '"
         << c.test.toStdString() << "'";
}

class EvaluatorCases : public ::testing::TestWithParam<Case>
{
};

TEST_P(EvaluatorCases, EvaluateConditionType_AnswersWhetherTheComparisonHolds)
{
    const Case &c = GetParam();
    EXPECT_EQ(ZLConditionEvaluator::defaultEvaluator().evaluateConditionType(c.category, c.op, c.subject, c.test),
              c.holds);
}

// Operator 0 is greater than, 2 less than, 4 equal and 5 not equal, while 1 and 3 hold for equal
// numbers. Text with no leading number counts as 0, so "abc" equals "0" and "" differs from "1".
// Operators outside 0 to 5 answer false.
INSTANTIATE_TEST_SUITE_P(Numbers, EvaluatorCases,
                         ::testing::Values(Case{0, 0, "12abc", "9", true}, Case{0, 0, "9", "12", false},
                                           Case{0, 0, "0", "0", false}, Case{0, 1, "5", "5", true},
                                           Case{0, 2, "-3.5", "2", true}, Case{0, 3, "2e1", "20", true},
                                           Case{0, 4, "abc", "0", true}, Case{0, 4, "  +7.25xyz", "7.25", true},
                                           Case{0, 4, "1,5", "1", true}, // the comma ends the number
                                           Case{0, 5, "3", "3.0", false}, Case{0, 5, "", "1", true},
                                           Case{0, 4, ".5", "0.5", true}, Case{0, 6, "1", "1", false},
                                           Case{0, -1, "1", "0", false},
                                           // beyond a double's range: the exponent's sign decides
                                           Case{0, 0, "1e-400", "1000", false}, Case{0, 0, "01e400", "1000", true},
                                           Case{0, 2, "-1e400", "-1000", true}));

// Operator 0 is contains and 1 its opposite, both ignoring case; 2 is starts with, 3 ends with and
// 4 equals, all three minding case. An empty test text counts as not contained, so 0 gives false
// and 1 gives true, and "" doesn't start with "" either.
INSTANTIATE_TEST_SUITE_P(Texts, EvaluatorCases,
                         ::testing::Values(Case{1, 0, "Hello World", "WORLD", true},
                                           Case{1, 0, "Hello World", "", false},
                                           Case{1, 1, "Hello World", "", true},
                                           Case{1, 1, "Hello World", "world", false},
                                           Case{1, 1, "Hello World", "moon", true},
                                           Case{1, 2, "Hello World", "hello", false},
                                           Case{1, 2, "Hello World", "Hello", true},
                                           Case{1, 3, "Hello World", "World", true},
                                           Case{1, 3, "Hello World", "WORLD", false},
                                           Case{1, 4, "Hello", "Hello", true}, Case{1, 4, "Hello", "hello", false},
                                           // "é" precomposed and as "e" with a combining accent
                                           Case{1, 4, QString::fromUtf8("caf\u00e9"), QString::fromUtf8("cafe\u0301"), true},
                                           Case{1, 2, "", "", false}, Case{1, 5, "a", "a", false}));

// Operator 0 is the same day, 1 an earlier day and 2 a later one. The time of day is ignored:
// 23:59:00 and 00:00:01 on March 5 are the same day. If either side doesn't fit the full pattern
// with its time the answer is false, even for two identical texts such as "Mar-05-2017".
INSTANTIATE_TEST_SUITE_P(Dates, EvaluatorCases,
                         ::testing::Values(Case{2, 1, "Mar-05-2017 23:59:00", "Mar-05-2017 00:00:01", false},
                                           Case{2, 0, "Mar-05-2017 23:59:00", "Mar-05-2017 00:00:01", true},
                                           Case{2, 1, "Mar-04-2017 23:59:00", "Mar-05-2017 00:00:01", true},
                                           Case{2, 2, "Mar-06-2017 00:00:00", "Mar-05-2017 23:59:59", true},
                                           Case{2, 2, "Mar-05-2017 23:59:59", "Mar-05-2017 00:00:00", false},
                                           Case{2, 0, "2017-03-05", "Mar-05-2017 00:00:01", false},
                                           Case{2, 1, "2017-03-05", "Mar-06-2017 00:00:01", false},
                                           Case{2, 0, "Mar-05-2017 10:00:00", "not a date", false},
                                           Case{2, 0, "Mar-05-2017", "Mar-05-2017", false},
                                           Case{2, 0, "", "", false}, Case{2, 3, "Mar-05-2017 10:00:00",
                                                                            "Mar-05-2017 10:00:00", false}));

// An unknown category must not fall back to a text comparison, where "1" contains "1" would hold.
INSTANTIATE_TEST_SUITE_P(UnknownCategories, EvaluatorCases,
                         ::testing::Values(Case{4, 0, "1", "1", false}, Case{-1, 0, "1", "1", false}));

// A moment `days` from now at `time` o'clock, as the evaluator's date pattern writes it.
QString dayText(int days, const QTime &time)
{
    ZLDateFormatter formatter;
    formatter.setDateFormat(QStringLiteral("MMM-dd-yyyy HH:mm:ss"));
    // The shift is made on the calendar date before the time is attached, so a day of 23 or 25
    // hours can't move the result to a neighbouring date.
    return formatter.stringFromDate(QDateTime(QDate::currentDate().addDays(days), time));
}

TEST(DynamicDates, EvaluateConditionType_ComparesWithTodayShiftedByTheTestDays)
{
    // One second after midnight and one second before the next, to show that a whole day counts as
    // one value.
    const QTime early(0, 0, 1), late(23, 59, 59);
    // The test text is a signed whole number of days added to today. With "-8" the limit is eight
    // days ago: a subject three days back lies after it, one nine days back doesn't. "+1" is
    // accepted, while "abc", "1.5" and "" make the comparison false.
    const Case cases[] = {
        {3, 0, dayText(0, early), "0", true},   // today
        {3, 0, dayText(0, late), "0", true},
        {3, 0, dayText(-1, QTime(12, 0)), "-1", true}, // yesterday
        {3, 0, dayText(-1, QTime(12, 0)), "0", false},
        {3, 2, dayText(1, early), "0", true},   // tomorrow is after today
        {3, 2, dayText(0, late), "0", false},  // later today is still today
        {3, 1, dayText(-1, late), "0", true},
        {3, 2, dayText(-3, QTime(12, 0)), "-8", true}, // within the last 7 days
        {3, 2, dayText(-9, QTime(12, 0)), "-8", false},
        {3, 1, dayText(0, QTime(12, 0)), "+1", true},
        {3, 0, dayText(0, QTime(12, 0)), "abc", false},
        {3, 0, dayText(0, QTime(12, 0)), "1.5", false},
        {3, 0, dayText(0, QTime(12, 0)), "", false},
        {3, 0, "yesterday", "0", false},
        {3, 3, dayText(0, QTime(12, 0)), "0", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZLConditionEvaluator::defaultEvaluator().evaluateConditionType(c.category, c.op, c.subject, c.test),
                  c.holds)
            << ::testing::PrintToString(c);
}

// C's reader in the C locale, whatever locale the process runs in.
double cLocaleReader(const std::string &text)
{
    // Created once and kept for the life of the process. Passing it to strtod_l leaves the process
    // locale alone, whereas plain strtod would follow that locale and could expect a comma as the
    // decimal point.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return strtod_l(text.c_str(), nullptr, cLocale);
}

TEST(ConditionEvaluator, LeadingNumber_ReadsAsCsReaderInTheCLocale)
{
    // The long runs of zeros show that the exponent can't be judged without the digits. "0.", 330
    // zeros and "1" is 1e-331, too small for a double, but with "e400" it becomes 1e69. "1" and
    // 330 zeros with "e-5" is 1e325 and overflows to infinity, while with "e-700" it sinks to 0.
    const std::string zeros(330, '0');
    const std::string cases[] = {
        "1e-400", "01e400", "1e400", "-1e-400", "-01e400", "0e999999", "1e-310", "2e-324", "4.9e-324",
        "1.7976931348623157e308", "1.7976931348623159e308", "0." + zeros + "1", "0." + zeros + "1e400",
        "1" + zeros + "e-5", "1" + zeros + "e-700", "0.0001e-320", "10e-325", "1e99999999999999999999",
        "1e-99999999999999999999", "  12abc", "\t-0", "-0.0e-999", "abc", "", "+.5e-3x", "1e", "1e+",
        "5.", ".", "-", "007", "1.5E+3", "3.25,5", "-.e5",
    };
    for (const std::string &text : cases) {
        const double expected = cLocaleReader(text);
        const double read = ZLConditionEvaluator::leadingNumber(QString::fromStdString(text));
        // Compared exactly, without a tolerance, so the last bit has to agree as well. Infinity
        // equals infinity here, which lets the overflowing cases pass through the same check.
        EXPECT_EQ(read, expected) << text;
        // 0.0 == -0.0 is true, so the sign needs its own check: "-0.0e-999" must stay negative,
        // while "-" holds no number and reads as plain 0.
        EXPECT_EQ(std::signbit(read), std::signbit(expected)) << text;
    }
}

TEST(ConditionEvaluator, DefaultEvaluator_IsOneInstance)
{
    // Compares addresses, so two equal but separate evaluators would fail.
    EXPECT_EQ(&ZLConditionEvaluator::defaultEvaluator(), &ZLConditionEvaluator::defaultEvaluator());
}

TEST(ConditionEvaluator, CreateConditionRuleTestDict_BuildsTheSixKeysOfARuleRecord)
{
    // The left operand is marked as a column ID to look up and the right one as a plain value. The
    // single colour argument fills both the foreground and the background, and stays hex text in
    // the record.
    const QVariantMap rule = ZLConditionEvaluator::createConditionRuleTestDictWithExecutionOrdinal(
        3, QStringLiteral("C5"), QStringLiteral("3"), 0, 4, QStringLiteral("FDD017"), {QStringLiteral("GC5")});
    const QVariantMap expected{
        {"ApplyToGridColumnIDs", QStringList{"GC5"}},
        {"ExecutionOrdinal", 3},
        {"LeftOperand", QVariantMap{{"IsValueDIColumnID", true}, {"Value", "C5"}}},
        {"RightOperand", QVariantMap{{"IsValueDIColumnID", false}, {"Value", "3"}}},
        {"ConditionOperator", QVariantMap{{"Category", 0}, {"OperatorRawValue", 4}}},
        {"UiFormat", QVariantMap{{"ForegroundColor", "FDD017"}, {"BackgroundColor", "FDD017"}}},
    };
    EXPECT_EQ(rule, expected);
}

} // namespace
