#pragma once

#include <QDateTime>
#include <QTimeZone>
#include <QList>
#include <QString>
#include <QStringList>

// The month and week arithmetic behind a month-grid calendar, in the default time zone's
// Gregorian calendar (ICU), with English names. It keeps no state: every call makes its own
// calendar, so it may run on any thread.
//
// Months are 1 (January) to 12, week days 1 (Sunday) to 7 (Saturday). Where a year is taken, one
// below 100 means 2000 + year.
class ZLCalendarData
{
public:
    ZLCalendarData() = delete;

    // A month of 0 or above 12 counts as January.
    static unsigned numberOfDaysInMonth(unsigned month, unsigned inYear);
    // The full English name; a month of 0 or above 12 is January.
    static QString nameForMonth(unsigned month);
    static QStringList monthsArray();
    // Seven short English names, starting on the first week day (0 or above 7: Sunday).
    static QStringList weekDaysArrayStartsAt(unsigned firstWeekDay);
    // The blank cells before the 1st in a week row that starts on `firstWeekDay` (0 or above 7:
    // Sunday), 0 to 6.
    static unsigned numberOfDaysUntilFirstDayOfWeek(unsigned firstWeekDay, unsigned forMonth, unsigned inYear);
    // The grid's cells: one 0 per blank cell, then 1 to the number of days.
    static QList<int> daysArrayOfMonth(unsigned month, unsigned inYear, unsigned withFistWeekDay);

    static unsigned currentYear();
    static unsigned currentMonth();
    // The start of that day in the default zone; day 0 is the 1st.
    static QDateTime dateFromDay(unsigned day, unsigned month, unsigned year);
    static bool isDate(const QDateTime &date, const QDateTime &inSameDayAsDate);
    // Whole months from the first date to the second, plus 1.
    static int numberOfMonthFrom(const QDateTime &from, const QDateTime &to);
    // The month (1-12) and the year of `date` plus a number of months, clamped to the end of a
    // shorter month.
    static int indexOfMonthFromDate(const QDateTime &date, unsigned appendNumberOfMonths);
    static int yearFromDate(const QDateTime &date, unsigned appendNumberOfMonths);
    // Both ends included.
    static bool date(const QDateTime &date, const QDateTime &isBetweenDate, const QDateTime &andDate);
};
