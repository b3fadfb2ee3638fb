/*
 * Checks the calendar arithmetic of ZLCalendarData against fixed tables and against ICU's own
 * Gregorian calendar. The parameterised tests run once in each zone of the list near the end: the
 * fixture makes that zone ICU's default before the test body and puts the previous one back
 * afterwards. The helpers turn wall-clock times into instants and instants into calendar fields
 * through that same default, so they must run while the fixture lives. The two plain tests at the
 * end cover names and titles and run in whatever default zone the process has.
 */
#include "ui/ZLCalendarData.h"

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Makes a zone the default for one test and gives the previous one back.
class DefaultZone
{
public:
    // createDefault() returns a copy that the caller owns. It is taken in the initialiser, before
    // the body replaces the default.
    explicit DefaultZone(const char *id) : m_previous(icu::TimeZone::createDefault())
    {
        // adoptDefault() takes ownership of the new zone. ICU answers an unknown id with a GMT
        // zone and not with null, so a mistyped id would run the tests in GMT without any error
        // here.
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(id)));
    }
    // Ownership of the saved zone passes back to ICU, so there is nothing to delete.
    ~DefaultZone() { icu::TimeZone::adoptDefault(m_previous); }
    // A copy would hand the same zone pointer to ICU twice.
    DefaultZone(const DefaultZone &) = delete;
    DefaultZone &operator=(const DefaultZone &) = delete;

private:
    icu::TimeZone *m_previous;
};

// A wall-clock time in the default zone.
QDateTime localTime(int year, int month, int day, int hour = 12, int minute = 0)
{
    // ICU functions do nothing once the status holds a failure, so the single check further down
    // covers the construction and the conversion.
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar calendar(icu::TimeZone::createDefault(), status);
    // A new calendar holds the present moment, and set() below leaves the milliseconds alone.
    // Without clear() two calls with equal arguments could give different instants.
    calendar.clear();
    // ICU counts months from 0, so January is passed as 0.
    calendar.set(year, month - 1, day, hour, minute, 0);
    const UDate time = calendar.getTime(status);
    EXPECT_TRUE(U_SUCCESS(status));
    // The result carries UTC as its zone; what matters is the instant. Code that reads day or hour
    // straight from it would get UTC values.
    return QDateTime::fromMSecsSinceEpoch(qint64(time), QTimeZone::utc());
}

// Calendar fields in the default zone, with the month from 1 to 12 and the hour from 0 to 23.
struct LocalFields
{
    int year, month, day, hour;
};

LocalFields fieldsOf(const QDateTime &date)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar calendar(icu::TimeZone::createDefault(), status);
    calendar.setTime(UDate(date.toMSecsSinceEpoch()), status);
    // The extended year needs no era beside it, and the 1 added to the month undoes ICU's count
    // from 0.
    return {calendar.get(UCAL_EXTENDED_YEAR, status), calendar.get(UCAL_MONTH, status) + 1, calendar.get(UCAL_DATE, status),
            calendar.get(UCAL_HOUR_OF_DAY, status)};
}

// Takes ICU's numbering, 1 for Sunday to 7 for Saturday. Other numbers are outside the list, as
// at() does not wrap.
QString shortEnglishWeekDay(int weekDay)
{
    static const QStringList names{QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"),
                                   QStringLiteral("Thu"), QStringLiteral("Fri"), QStringLiteral("Sat")};
    return names.at(weekDay - 1);
}

int weekDayOf(const QDateTime &date)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar calendar(icu::TimeZone::createDefault(), status);
    calendar.setTime(UDate(date.toMSecsSinceEpoch()), status);
    return calendar.get(UCAL_DAY_OF_WEEK, status);
}

// Zones with daylight saving at midnight (Asuncion and, until 2018, São Paulo), one across the
// date line, one without offsets and the suite's own.
class CalendarInZone : public ::testing::TestWithParam<const char *>
{
protected:
    // GoogleTest builds a new fixture object for each test, so the zone is set before the body and
    // restored when the object is destroyed.
    DefaultZone zone{GetParam()};
};

} // namespace

TEST_P(CalendarInZone, NumberOfDaysInMonth_CountsTheMonthAndTakesJanuaryForMonthsOutside1To12)
{
    struct Case
    {
        // 1900 is divisible by 100 but not by 400, so its February has 28 days; 2000 is divisible
        // by 400 and has 29. Months 0 and 13 count as January, hence 31.
        unsigned month, year, days;
    } const cases[] = {
        {2, 2016, 29}, {2, 16, 29}, {2, 1900, 28}, {2, 2000, 29}, {2, 2017, 28}, {4, 2017, 30}, {12, 2017, 31},
        {13, 2017, 31}, {0, 2017, 31}, {2, 99, 28}, {2, 96, 29}, {10, 2017, 31}, {11, 2018, 30}, {10, 2018, 31},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZLCalendarData::numberOfDaysInMonth(c.month, c.year), c.days) << c.month << "-" << c.year;
}

TEST_P(CalendarInZone, FirstOfAMonthWhoseMidnightIsSkipped_IsStillFound)
{
    // Asuncion's clocks went from 00:00 to 01:00 on 1 October 2017, a Sunday; São Paulo's on
    // 4 November 2018, inside the month.
    EXPECT_EQ(ZLCalendarData::numberOfDaysInMonth(10, 2017), 31u);
    // The 1st is a Sunday, so a week starting on Sunday has no blank cell before it and one
    // starting on Monday has six.
    EXPECT_EQ(ZLCalendarData::numberOfDaysUntilFirstDayOfWeek(1, 10, 2017), 0u);
    EXPECT_EQ(ZLCalendarData::numberOfDaysUntilFirstDayOfWeek(2, 10, 2017), 6u);
    const QList<int> grid = ZLCalendarData::daysArrayOfMonth(10, 2017, 2);
    // Six blanks and 31 days make 37 cells, and the 1st sits at index 6.
    ASSERT_EQ(grid.size(), 37);
    EXPECT_EQ(grid.at(6), 1);
    // The hour is not compared, because in Asuncion this day begins at 01:00.
    const LocalFields first = fieldsOf(ZLCalendarData::dateFromDay(1, 10, 2017));
    EXPECT_EQ(first.year, 2017);
    EXPECT_EQ(first.month, 10);
    EXPECT_EQ(first.day, 1);
}

TEST_P(CalendarInZone, BlankCells_CountFromTheFirstWeekDayAndTreat0AndAbove7AsSunday)
{
    struct Case
    {
        // The blanks are the steps from the first week day to the 1st. March 2017 began on day 4,
        // so from 2 it is 2 steps, and from 7 it is 4 - 7 + 7 = 4.
        unsigned firstWeekDay, month, year, blanks;
    } const cases[] = {
        // January 2017 began on a Sunday, March 2017 on a Wednesday.
        {1, 1, 2017, 0}, {2, 1, 2017, 6}, {0, 1, 2017, 0}, {9, 1, 2017, 0}, {8, 1, 2017, 0},
        {1, 3, 2017, 3}, {2, 3, 2017, 2}, {4, 3, 2017, 0}, {7, 3, 2017, 4}, {0, 3, 17, 3},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZLCalendarData::numberOfDaysUntilFirstDayOfWeek(c.firstWeekDay, c.month, c.year), c.blanks)
            << c.firstWeekDay << " " << c.month << "-" << c.year;
}

TEST_P(CalendarInZone, MonthGrid_HoldsTheBlankCellsThenTheDays)
{
    // Parentheses matter here: this is six zeros, while braces would make a list of the two
    // numbers 6 and 0.
    QList<int> mondayFirst(6, 0);
    QList<int> sundayFirst;
    for (int day = 1; day <= 31; ++day) {
        mondayFirst << day;
        sundayFirst << day;
    }
    EXPECT_EQ(ZLCalendarData::daysArrayOfMonth(1, 2017, 2), mondayFirst);
    EXPECT_EQ(ZLCalendarData::daysArrayOfMonth(1, 2017, 1), sundayFirst);
    EXPECT_EQ(ZLCalendarData::daysArrayOfMonth(1, 17, 0), sundayFirst);
}

// Ties the titles to the blanks: the title at the index of the 1st must be the week day ICU gives
// for that date. A shift in one of the two alone would fail here.
TEST_P(CalendarInZone, EveryFirstWeekDay_PutsThe1stUnderItsOwnTitle)
{
    for (unsigned firstWeekDay = 0; firstWeekDay <= 9; ++firstWeekDay) {
        const QStringList titles = ZLCalendarData::weekDaysArrayStartsAt(firstWeekDay);
        ASSERT_EQ(titles.size(), 7);
        for (unsigned month = 1; month <= 12; ++month) {
            const unsigned blanks = ZLCalendarData::numberOfDaysUntilFirstDayOfWeek(firstWeekDay, month, 2017);
            // Also guards the at() below, which needs an index under 7.
            ASSERT_LT(blanks, 7u);
            const QString expected = shortEnglishWeekDay(weekDayOf(localTime(2017, int(month), 1)));
            EXPECT_EQ(titles.at(blanks), expected) << "first week day " << firstWeekDay << ", month " << month;
        }
    }
}

TEST_P(CalendarInZone, DateFromParts_IsTheStartOfThatDayWithTheYearRuleAndDay0AsThe1st)
{
    struct Case
    {
        // Years below 100 get 2000 added, so 99 becomes 2099 and 5 becomes 2005, while 100 stays
        // as it is.
        unsigned day, month, year;
        LocalFields expected;
    } const cases[] = {
        {15, 3, 2017, {2017, 3, 15, 0}}, {0, 3, 2017, {2017, 3, 1, 0}}, {1, 1, 99, {2099, 1, 1, 0}},
        {1, 1, 100, {100, 1, 1, 0}},     {1, 1, 5, {2005, 1, 1, 0}},
    };
    for (const Case &c : cases) {
        const LocalFields fields = fieldsOf(ZLCalendarData::dateFromDay(c.day, c.month, c.year));
        EXPECT_EQ(fields.year, c.expected.year);
        EXPECT_EQ(fields.month, c.expected.month);
        EXPECT_EQ(fields.day, c.expected.day);
        EXPECT_EQ(fields.hour, c.expected.hour);
    }
}

TEST_P(CalendarInZone, SameDay_ComparesTheLocalDayMonthAndYear)
{
    EXPECT_TRUE(ZLCalendarData::isDate(localTime(2017, 5, 9, 0, 30), localTime(2017, 5, 9, 23, 30)));
    EXPECT_FALSE(ZLCalendarData::isDate(localTime(2017, 5, 9), localTime(2017, 6, 9)));
    EXPECT_FALSE(ZLCalendarData::isDate(localTime(2017, 5, 9), localTime(2018, 5, 9)));
    // Only an hour apart, yet on two days, whereas the first pair is 23 hours apart on one day.
    // Elapsed time must not decide.
    EXPECT_FALSE(ZLCalendarData::isDate(localTime(2017, 5, 9, 23, 30), localTime(2017, 5, 10, 0, 30)));
}

TEST_P(CalendarInZone, MonthsBetween_CountsWholeMonthsPlusOne)
{
    struct Case
    {
        QDateTime from, to;
        // From 15 January to 10 February no month is complete, so 0 + 1 = 1. Backwards from 15
        // March to 10 February is one whole month, so -1 + 1 = 0.
        int result;
    } const cases[] = {
        {localTime(2017, 1, 15), localTime(2017, 2, 10), 1},
        {localTime(2017, 1, 15), localTime(2017, 2, 15), 2},
        {localTime(2017, 1, 15), localTime(2018, 3, 15), 15},
        {localTime(2017, 3, 15), localTime(2017, 2, 10), 0},
        {localTime(2017, 3, 15), localTime(2017, 1, 10), -1},
        {localTime(2017, 3, 15), localTime(2017, 3, 15), 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZLCalendarData::numberOfMonthFrom(c.from, c.to), c.result) << c.from.toString().toStdString();
}

TEST_P(CalendarInZone, ShiftedMonthAndYear_ClampToTheEndOfAShorterMonth)
{
    struct Case
    {
        QDateTime date;
        // 31 January plus one month ends in February and must not spill into March. May plus 20 is
        // month 25, which is January two years on.
        unsigned months;
        int month, year;
    } const cases[] = {
        {localTime(2017, 1, 31), 1, 2, 2017}, {localTime(2017, 12, 10), 1, 1, 2018}, {localTime(2017, 5, 1), 0, 5, 2017},
        {localTime(2017, 5, 1), 20, 1, 2019},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ZLCalendarData::indexOfMonthFromDate(c.date, c.months), c.month);
        EXPECT_EQ(ZLCalendarData::yearFromDate(c.date, c.months), c.year);
    }
}

TEST_P(CalendarInZone, Between_IncludesBothEnds)
{
    const QDateTime start = localTime(2017, 4, 1, 9);
    const QDateTime end = localTime(2017, 4, 30, 18);
    EXPECT_TRUE(ZLCalendarData::date(start, start, end));
    EXPECT_TRUE(ZLCalendarData::date(end, start, end));
    EXPECT_TRUE(ZLCalendarData::date(localTime(2017, 4, 15), start, end));
    EXPECT_FALSE(ZLCalendarData::date(start.addMSecs(-1), start, end));
    EXPECT_FALSE(ZLCalendarData::date(end.addMSecs(1), start, end));
}

TEST_P(CalendarInZone, PresentYearAndMonth_AreThoseOfNowInTheZone)
{
    // Near the end of a month the zones can be in different months, so the expected values are
    // read in the zone under test.
    const LocalFields now = fieldsOf(QDateTime::currentDateTimeUtc());
    EXPECT_EQ(int(ZLCalendarData::currentYear()), now.year);
    EXPECT_EQ(int(ZLCalendarData::currentMonth()), now.month);
}

TEST_P(CalendarInZone, MonthsAndWeekDaysOutsideTheirRange_TakeTheDefaultsWithoutFailing)
{
    // 4000000000 does not fit a 32-bit int and would turn negative in a cast, so the range has to
    // hold for such values too.
    for (unsigned month : {0u, 13u, 99u, 4000000000u})
        for (unsigned firstWeekDay : {0u, 9u, 4000000000u}) {
            const unsigned blanks = ZLCalendarData::numberOfDaysUntilFirstDayOfWeek(firstWeekDay, month, 2017);
            EXPECT_LT(blanks, 7u);
            EXPECT_LE(ZLCalendarData::daysArrayOfMonth(month, 2017, firstWeekDay).size(), 37);
            EXPECT_EQ(ZLCalendarData::numberOfDaysInMonth(month, 2017), 31u);
            EXPECT_EQ(ZLCalendarData::nameForMonth(month), QStringLiteral("January"));
        }
    EXPECT_TRUE(ZLCalendarData::dateFromDay(0, 0, 0).isValid());
}

INSTANTIATE_TEST_SUITE_P(Zones, CalendarInZone,
                         ::testing::Values("America/Asuncion", "America/Sao_Paulo", "Europe/Berlin", "Pacific/Apia", "Etc/UTC"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             // GoogleTest does not accept a slash in a test name, so
                             // "Europe/Berlin" becomes "Europe_Berlin".
                             std::string name = info.param;
                             for (char &c : name)
                                 if (c == '/')
                                     c = '_';
                             return name;
                         });

TEST(CalendarData, MonthNames_AreEnglishWithJanuaryForMonthsOutside1To12)
{
    EXPECT_EQ(ZLCalendarData::nameForMonth(12), QStringLiteral("December"));
    EXPECT_EQ(ZLCalendarData::nameForMonth(1), QStringLiteral("January"));
    EXPECT_EQ(ZLCalendarData::nameForMonth(0), QStringLiteral("January"));
    EXPECT_EQ(ZLCalendarData::nameForMonth(13), QStringLiteral("January"));
    const QStringList months = ZLCalendarData::monthsArray();
    ASSERT_EQ(months.size(), 12);
    EXPECT_EQ(months.first(), QStringLiteral("January"));
    // The list counts from 0, so September, month 9, is at index 8.
    EXPECT_EQ(months.at(8), QStringLiteral("September"));
    EXPECT_EQ(months.last(), QStringLiteral("December"));
}

TEST(CalendarData, WeekDayTitles_StartOnTheFirstWeekDay)
{
    const QStringList sunday{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    const QStringList monday{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    struct Case
    {
        unsigned firstWeekDay;
        QStringList titles;
    } const cases[] = {
        {1, sunday},
        {2, monday},
        // 0 and above 7 are Sunday, as in the grid.
        {0, sunday},
        {8, sunday},
        {9, sunday},
        {3, {"Tue", "Wed", "Thu", "Fri", "Sat", "Sun", "Mon"}},
        {7, {"Sat", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZLCalendarData::weekDaysArrayStartsAt(c.firstWeekDay), c.titles) << c.firstWeekDay;
}
