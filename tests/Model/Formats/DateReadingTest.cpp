/*
 * Checks the reading of date text in the local time zone and the marker date that stands for
 * failure. Readable rows must land on the expected instant; unreadable rows must give
 * ZLFormats::invalidDate(), which is itself a valid QDateTime, so failure is told by isInvalidDate
 * and not by isValid. Some tests expect Berlin as the local zone. The last one follows the
 * fallback through the shared formatter, whose pattern it changes.
 */
#include "Model/ZLDateFormatter.h"
#include "Model/ZLFormats.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// Qt::LocalTime makes the expected instants follow the zone the test runs in, as the reader does.
QDateTime local(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime);
}

struct ReadCase
{
    const char *name;
    bool isOnlyTime;
    QString text;
    QDateTime expected;
};

// Test lines name a case by its name.
void PrintTo(const ReadCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class DateReading : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(DateReading, ReadsTextInDeviceTimeZone)
{
    const ReadCase &c = GetParam();
    const QDateTime date = ZLFormats::dateFromCformatIsOnlyTime(c.isOnlyTime, c.text);
    // Proves little alone, since the failure marker passes it too; the next line rules the marker
    // out.
    ASSERT_TRUE(date.isValid());
    EXPECT_FALSE(ZLFormats::isInvalidDate(date));
    EXPECT_EQ(date.toMSecsSinceEpoch(), c.expected.toMSecsSinceEpoch()) << date.toString(Qt::ISODate).toStdString();
}

// In the long row the date and time take 20 characters, so a cut at 24 bytes still leaves " and"
// behind them. That rest has to be ignored, like the trailing Z, which is not read as UTC.
INSTANTIATE_TEST_SUITE_P(
    Texts, DateReading,
    ::testing::Values(
        ReadCase {"DateAndTime", false, QStringLiteral("Jan-05-2017 13:45:00"), local(2017, 1, 5, 13, 45, 0)},
        ReadCase {"DateOnlyIsMidnight", false, QStringLiteral("Jan-05-2017"), local(2017, 1, 5, 0, 0, 0)},
        ReadCase {"TimeOnlyIsOnFirstOfJanuary1970", true, QStringLiteral("13:45:00"), local(1970, 1, 1, 13, 45, 0)},
        ReadCase {"TrailingZoneLetterIgnored", false, QStringLiteral("Jan-05-2017 13:45:00Z"), local(2017, 1, 5, 13, 45, 0)},
        ReadCase {"SummerDateUsesDaylightSaving", false, QStringLiteral("Jul-05-2017 13:45:00"), local(2017, 7, 5, 13, 45, 0)},
        ReadCase {"OnlyFirst24BytesRead", false, QStringLiteral("Dec-31-2020 23:59:59 and whatever follows"),
                  local(2020, 12, 31, 23, 59, 59)},
        ReadCase {"SingleDigitDay", false, QStringLiteral("Feb-3-2016 08:05:09"), local(2016, 2, 3, 8, 5, 9)}),
    [](const ::testing::TestParamInfo<ReadCase> &info) { return std::string(info.param.name); });

TEST(DateReadingZone, SummerDate_IsTwoHoursAheadOfUtcInBerlin)
{
    // Guards against daylight saving being forced off in the broken-down time.
    const QDateTime date = ZLFormats::dateFromCformatIsOnlyTime(false, QStringLiteral("Jul-05-2017 13:45:00"));
    // Berlin is at UTC+2 in July, so 13:45 is 11:45 UTC; in January it is at UTC+1 and the same
    // wall time is 12:45 UTC.
    EXPECT_EQ(date.toUTC().time(), QTime(11, 45, 0));
    const QDateTime winter = ZLFormats::dateFromCformatIsOnlyTime(false, QStringLiteral("Jan-05-2017 13:45:00"));
    EXPECT_EQ(winter.toUTC().time(), QTime(12, 45, 0));
}

struct UnreadableCase
{
    const char *name;
    bool isOnlyTime;
    QString text;
};

// Test lines name a case by its name.
void PrintTo(const UnreadableCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class UnreadableDate : public ::testing::TestWithParam<UnreadableCase>
{
};

TEST_P(UnreadableDate, GivesTheInvalidDate)
{
    const UnreadableCase &c = GetParam();
    const QDateTime date = ZLFormats::dateFromCformatIsOnlyTime(c.isOnlyTime, c.text);
    EXPECT_TRUE(ZLFormats::isInvalidDate(date));
    EXPECT_EQ(date, ZLFormats::invalidDate());
}

// The flag selects the form expected: a bare time without it, or a date with it, is unreadable
// although the other setting would take it. Values past their range, such as hour 24 or day 32,
// fail instead of rolling over.
INSTANTIATE_TEST_SUITE_P(
    Texts, UnreadableDate,
    ::testing::Values(UnreadableCase {"Empty", false, QStringLiteral("")},
                      UnreadableCase {"Missing", false, QString()},
                      UnreadableCase {"Weekday", false, QStringLiteral("Monday")},
                      UnreadableCase {"IsoDate", false, QStringLiteral("2017-01-05 13:45:00")},
                      UnreadableCase {"UnknownMonth", false, QStringLiteral("Foo-05-2017 13:45:00")},
                      UnreadableCase {"HourOutOfRange", false, QStringLiteral("Jan-05-2017 24:00:00")},
                      UnreadableCase {"DayOutOfRange", false, QStringLiteral("Jan-32-2017 10:00:00")},
                      UnreadableCase {"TimeWithoutFlag", false, QStringLiteral("13:45:00")},
                      UnreadableCase {"DateWithTimeFlag", true, QStringLiteral("Jan-05-2017")},
                      UnreadableCase {"EmptyWithTimeFlag", true, QStringLiteral("")}),
    [](const ::testing::TestParamInfo<UnreadableCase> &info) { return std::string(info.param.name); });

TEST(InvalidDate, IsFixedEarlierThanAnyRealDateAndCanBeWritten)
{
    const QDateTime invalid = ZLFormats::invalidDate();
    EXPECT_TRUE(invalid.isValid());
    EXPECT_EQ(invalid, ZLFormats::invalidDate());
    EXPECT_LT(invalid, QDateTime(QDate(-4713, 1, 2), QTime(0, 0), QTimeZone::utc()));
    EXPECT_TRUE(invalid.toLocalTime().isValid());

    ZLDateFormatter &formatter = ZLFormats::defaultDateFormatter();
    formatter.setDateFormat(QStringLiteral("MMM-dd-yyyy HH:mm:ss"));
    EXPECT_FALSE(formatter.stringFromDate(invalid).isEmpty());
    // The check looks for the marker and not for invalidity: a default-constructed QDateTime,
    // invalid to Qt, is not reported.
    EXPECT_FALSE(ZLFormats::isInvalidDate(QDateTime()));
}

TEST(DateReadingFallback, ConversionReportingMinusOne_IsReadByFormatterAndKeepsItsPattern)
{
    // In Berlin, 00:59:59 on 1 January 1970 is one second before the epoch: the C conversion
    // answers -1, which is also its failure value.
    ZLFormats::defaultDateFormatter().setDateFormat(QStringLiteral("yyyy"));
    const QDateTime date = ZLFormats::dateFromCformatIsOnlyTime(false, QStringLiteral("Jan-01-1970 00:59:59"));
    // Berlin was at UTC+1, so the epoch fell at 01:00:00 local time and 00:59:59 is second -1, a
    // real date here and not an error.
    EXPECT_EQ(date.toSecsSinceEpoch(), -1);
    // The fallback replaces the "yyyy" set above and leaves its own pattern behind, so code
    // sharing the formatter has to set its pattern before it formats.
    EXPECT_EQ(ZLFormats::defaultDateFormatter().dateFormat(), QStringLiteral("MMM-dd-yyyy HH:mm:ss"));
}

} // namespace
