#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <memory>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class SimpleDateFormat;
U_NAMESPACE_END

// A date formatter over ICU: UTS #35 patterns, a locale and a time zone. Reading is strict:
// a text is read only when the pattern consumes all of it.
class ZLDateFormatter
{
public:
    // Locale "en" and the device time zone, with no pattern until one is set.
    ZLDateFormatter();
    ~ZLDateFormatter();
    ZLDateFormatter(const ZLDateFormatter &) = delete;
    ZLDateFormatter &operator=(const ZLDateFormatter &) = delete;

    QString dateFormat() const { return m_pattern; }
    void setDateFormat(const QString &pattern);

    // An ICU locale identifier such as "en" or "en_US_POSIX".
    QString locale() const { return m_locale; }
    void setLocale(const QString &localeIdentifier);

    QTimeZone timeZone() const { return m_timeZone; }
    void setTimeZone(const QTimeZone &zone);

    // A null text for an invalid date. Dates earlier than the formatter's calendar holds are
    // written as its earliest date.
    QString stringFromDate(const QDateTime &date) const;
    // An invalid QDateTime when the text does not match the whole pattern.
    QDateTime dateFromString(const QString &text) const;

private:
    void rebuild();

    QString m_pattern;
    QString m_locale = QStringLiteral("en");
    QTimeZone m_timeZone;
    std::unique_ptr<icu::SimpleDateFormat> m_format;
};
