/*
 * Answers calendar questions by building a fresh ICU calendar per call and reading fields from it.
 * The helpers form two routes: firstOfMonth starts from month and year numbers, calendarAt from an
 * instant, and both get their zone and rules from calendarOfDefaultZone. ICU counts months from 0
 * while the public methods count from 1, so each crossing adds or subtracts one. ICU failures are
 * not thrown; they surface as a null calendar inside and as a neutral result, such as 0 or an
 * empty date, outside.
 */
#include "ui/ZLCalendarData.h"

#include "platform/foundation/Log.h"

#include <unicode/calendar.h>
#include <unicode/dtfmtsym.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

// 24 becomes 2024 and 99 becomes 2099, while 100 stays the year 100.
unsigned calendarYear(unsigned year)
{
    return year < 100 ? 2000 + year : year;
}

// The calendar of the default zone, made afresh for each call so a changed first week day stays
// inside that call. Gregorian whatever the default locale says: the grid's names are English.
std::unique_ptr<icu::Calendar> calendarOfDefaultZone()
{
    UErrorCode status = U_ZERO_ERROR;
    // The calendar adopts the zone object and deletes it, so it must not be freed here.
    auto calendar = std::make_unique<icu::GregorianCalendar>(icu::TimeZone::createDefault(), icu::Locale::getEnglish(), status);
    if (U_FAILURE(status)) {
        ZLOG_WARNING(QStringLiteral("calendar unavailable: %1").arg(QLatin1String(u_errorName(status))));
        return nullptr;
    }
    return calendar;
}

// The 1st of the month at the start of its day, from calendar fields: reading the month back
// from text at midnight finds no date where the clocks skip midnight on the 1st.
std::unique_ptr<icu::Calendar> firstOfMonth(unsigned month, unsigned year)
{
    auto calendar = calendarOfDefaultZone();
    if (!calendar)
        return nullptr;
    // A new calendar holds the current time. Without clearing it, the hour and minute of the call
    // would stay in the result.
    calendar->clear();
    // The cap keeps a huge year from turning negative in the cast. March, 3, is passed as 2.
    calendar->set(int32_t(std::min<unsigned>(year, std::numeric_limits<int32_t>::max())), int32_t(month) - 1, 1);
    UErrorCode status = U_ZERO_ERROR;
    // ICU works the date out lazily; asking for the time forces that now, so a failure shows here
    // and not in the caller.
    calendar->getTime(status);
    if (U_FAILURE(status))
        return nullptr;
    return calendar;
}

std::unique_ptr<icu::Calendar> calendarAt(const QDateTime &date)
{
    auto calendar = calendarOfDefaultZone();
    if (!calendar)
        return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(UDate(date.toMSecsSinceEpoch()), status);
    return U_SUCCESS(status) ? std::move(calendar) : nullptr;
}

// A failed read gives 0. No week day has that number, which lets numberOfDaysUntilFirstDayOfWeek
// notice it.
int32_t fieldOf(icu::Calendar &calendar, UCalendarDateFields field)
{
    UErrorCode status = U_ZERO_ERROR;
    const int32_t value = calendar.get(field, status);
    return U_SUCCESS(status) ? value : 0;
}

// The instant is expressed in UTC, so its printed date can differ from the local one: the start of
// 1 March in a zone two hours ahead of UTC reads 22:00 on the last day of February.
QDateTime dateOf(icu::Calendar &calendar)
{
    UErrorCode status = U_ZERO_ERROR;
    const UDate time = calendar.getTime(status);
    return U_SUCCESS(status) ? QDateTime::fromMSecsSinceEpoch(qint64(time), QTimeZone::utc()) : QDateTime();
}

unsigned normalisedFirstWeekDay(unsigned firstWeekDay)
{
    return firstWeekDay == 0 || firstWeekDay > 7 ? 1 : firstWeekDay;
}

unsigned normalisedMonth(unsigned month)
{
    return month == 0 || month > 12 ? 1 : month;
}

QStringList englishMonthNames()
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::DateFormatSymbols symbols(icu::Locale::getEnglish(), status);
    QStringList names;
    if (U_FAILURE(status))
        return names;
    int32_t count = 0;
    const icu::UnicodeString *months = symbols.getMonths(count);
    // The length is passed along because an ICU buffer need not end in a null character. The cast
    // relies on both types being 16-bit units.
    for (int32_t i = 0; i < std::min(count, int32_t(12)); ++i)
        names << QString(reinterpret_cast<const QChar *>(months[i].getBuffer()), months[i].length());
    return names;
}

// Month and year are read from the same shifted date, so they agree across a year's end: 15
// November 2024 plus 3 months gives 2 from indexOfMonthFromDate and 2025 from yearFromDate.
std::unique_ptr<icu::Calendar> shifted(const QDateTime &date, unsigned months)
{
    auto calendar = calendarAt(date);
    if (!calendar)
        return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    calendar->add(UCAL_MONTH, int32_t(std::min<unsigned>(months, std::numeric_limits<int32_t>::max())), status);
    return U_SUCCESS(status) ? std::move(calendar) : nullptr;
}

} // namespace

unsigned ZLCalendarData::numberOfDaysInMonth(unsigned month, unsigned inYear)
{
    auto calendar = firstOfMonth(normalisedMonth(month), calendarYear(inYear));
    if (!calendar)
        return 0;
    UErrorCode status = U_ZERO_ERROR;
    // The actual maximum depends on the month and year set above: February gives 29 for 2024 and
    // 28 for 2023.
    const int32_t days = calendar->getActualMaximum(UCAL_DATE, status);
    return U_SUCCESS(status) ? unsigned(days) : 0;
}

QString ZLCalendarData::nameForMonth(unsigned month)
{
    const QStringList names = englishMonthNames();
    const qsizetype index = qsizetype(normalisedMonth(month)) - 1;
    // The name list is empty when ICU has no symbols, hence the bounds check.
    return index < names.size() ? names.at(index) : QString();
}

QStringList ZLCalendarData::monthsArray()
{
    return englishMonthNames();
}

// The titles start on the same first week day as the grid's rows, so each day stands under its
// own title whatever first week day is asked for.
QStringList ZLCalendarData::weekDaysArrayStartsAt(unsigned firstWeekDay)
{
    static const QStringList sundayFirst{QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"),
                                         QStringLiteral("Wed"), QStringLiteral("Thu"), QStringLiteral("Fri"),
                                         QStringLiteral("Sat")};
    // A first week day of 2 gives start 1: Mon to Sat come from the first slice and Sun is
    // appended from the second.
    const qsizetype start = qsizetype(normalisedFirstWeekDay(firstWeekDay)) - 1;
    return sundayFirst.mid(start) + sundayFirst.mid(0, start);
}

unsigned ZLCalendarData::numberOfDaysUntilFirstDayOfWeek(unsigned firstWeekDay, unsigned forMonth, unsigned inYear)
{
    const unsigned first = normalisedFirstWeekDay(firstWeekDay);
    auto calendar = firstOfMonth(forMonth, calendarYear(inYear));
    if (!calendar)
        return 0;
    const int32_t weekDay = fieldOf(*calendar, UCAL_DAY_OF_WEEK);
    if (weekDay < 1 || weekDay > 7)
        return 0;
    // Adding 7 keeps the remainder from going negative. With weeks starting on Monday (2), a 1st
    // on Sunday (1) gives (1 - 2 + 7) % 7 = 6 blanks, and one on Wednesday (4) gives 2.
    return unsigned((weekDay - int32_t(first) + 7) % 7);
}

QList<int> ZLCalendarData::daysArrayOfMonth(unsigned month, unsigned inYear, unsigned withFistWeekDay)
{
    // September 2024 starts on a Sunday, so with Monday first there are 6 zeros and 30 days, 36
    // cells. The last week is not padded.
    const unsigned offset = numberOfDaysUntilFirstDayOfWeek(withFistWeekDay, month, inYear);
    const unsigned days = numberOfDaysInMonth(month, inYear);
    QList<int> cells;
    cells.reserve(qsizetype(offset + days));
    for (unsigned i = 0; i < offset; ++i)
        cells << 0;
    for (unsigned day = 1; day <= days; ++day)
        cells << int(day);
    return cells;
}

unsigned ZLCalendarData::currentYear()
{
    // UTC only names the instant; the fields are read in the default zone, so around New Year this
    // is the local year.
    auto calendar = calendarAt(QDateTime::currentDateTimeUtc());
    return calendar ? unsigned(fieldOf(*calendar, UCAL_YEAR)) : 0;
}

unsigned ZLCalendarData::currentMonth()
{
    auto calendar = calendarAt(QDateTime::currentDateTimeUtc());
    return calendar ? unsigned(fieldOf(*calendar, UCAL_MONTH) + 1) : 0;
}

QDateTime ZLCalendarData::dateFromDay(unsigned day, unsigned month, unsigned year)
{
    auto calendar = calendarOfDefaultZone();
    if (!calendar)
        return {};
    calendar->clear();
    const auto field = [](unsigned value) { return int32_t(std::min<unsigned>(value, std::numeric_limits<int32_t>::max())); };
    // ICU calendars are lenient by default, so values past the end roll over: day 31 of April
    // becomes 1 May, and month 13 is January of the next year.
    calendar->set(field(calendarYear(year)), field(month) - 1, field(day == 0 ? 1 : day));
    return dateOf(*calendar);
}

bool ZLCalendarData::isDate(const QDateTime &date, const QDateTime &inSameDayAsDate)
{
    auto first = calendarAt(date);
    auto second = calendarAt(inSameDayAsDate);
    if (!first || !second)
        return false;
    // Compares local calendar days, not elapsed time: 23:30 and 00:30 an hour later are different
    // days. The extended year also keeps years BC and AD apart.
    return fieldOf(*first, UCAL_DATE) == fieldOf(*second, UCAL_DATE)
        && fieldOf(*first, UCAL_MONTH) == fieldOf(*second, UCAL_MONTH)
        && fieldOf(*first, UCAL_EXTENDED_YEAR) == fieldOf(*second, UCAL_EXTENDED_YEAR);
}

int ZLCalendarData::numberOfMonthFrom(const QDateTime &from, const QDateTime &to)
{
    auto calendar = calendarAt(from);
    if (!calendar)
        return 1;
    UErrorCode status = U_ZERO_ERROR;
    // Months only, never split into years: fourteen months stay fourteen.
    const int32_t months = calendar->fieldDifference(UDate(to.toMSecsSinceEpoch()), UCAL_MONTH, status);
    // From 15 January 2024 to 20 March 2025 is 14 whole months, so the result is 15. Two dates
    // less than a month apart give 1, as does a failure.
    return U_SUCCESS(status) ? months + 1 : 1;
}

int ZLCalendarData::indexOfMonthFromDate(const QDateTime &date, unsigned appendNumberOfMonths)
{
    auto calendar = shifted(date, appendNumberOfMonths);
    return calendar ? fieldOf(*calendar, UCAL_MONTH) + 1 : 0;
}

int ZLCalendarData::yearFromDate(const QDateTime &date, unsigned appendNumberOfMonths)
{
    auto calendar = shifted(date, appendNumberOfMonths);
    return calendar ? fieldOf(*calendar, UCAL_EXTENDED_YEAR) : 0;
}

bool ZLCalendarData::date(const QDateTime &date, const QDateTime &isBetweenDate, const QDateTime &andDate)
{
    // Compares instants, not days, so a later hour on the end date falls outside. Reversed bounds
    // match nothing.
    return !(date < isBetweenDate) && !(andDate < date);
}
