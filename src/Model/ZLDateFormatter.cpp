#include "Model/ZLDateFormatter.h"

#include "Model/ZLIcu_p.h"
#include "platform/foundation/Log.h"

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <algorithm>

namespace zldateformatter {

// The range of ICU's calendars; a date outside it cannot be written by a strict calendar.
constexpr double kEarliestCalendarMillis = -184303902528000000.0;
constexpr double kLatestCalendarMillis = 183882168921600000.0;

} // namespace zldateformatter

ZLDateFormatter::ZLDateFormatter()
{
    rebuild();
}

ZLDateFormatter::~ZLDateFormatter() = default;

void ZLDateFormatter::setDateFormat(const QString &pattern)
{
    if (pattern == m_pattern && m_format)
        return;
    m_pattern = pattern;
    if (!m_format) {
        rebuild();
        return;
    }
    m_format->applyPattern(zlicu::toUnicode(m_pattern));
}

void ZLDateFormatter::setLocale(const QString &localeIdentifier)
{
    if (localeIdentifier == m_locale && m_format)
        return;
    m_locale = localeIdentifier;
    rebuild();
}

void ZLDateFormatter::setTimeZone(const QTimeZone &zone)
{
    m_timeZone = zone;
    if (!m_format)
        return;
    if (m_timeZone.isValid())
        m_format->adoptTimeZone(icu::TimeZone::createTimeZone(zlicu::toUnicode(QString::fromUtf8(m_timeZone.id()))));
    else
        m_format->adoptTimeZone(icu::TimeZone::createDefault());
}

void ZLDateFormatter::rebuild()
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(m_locale.toUtf8().constData());
    auto format = std::make_unique<icu::SimpleDateFormat>(zlicu::toUnicode(m_pattern), locale, status);
    if (U_FAILURE(status)) {
        ZLOG_ERROR(QStringLiteral("Cannot create a date formatter for \"%1\" (%2): %3")
                       .arg(m_pattern, m_locale, QString::fromUtf8(u_errorName(status))));
        m_format.reset();
        return;
    }
    format->setLenient(false);
    m_format = std::move(format);
    setTimeZone(m_timeZone);
}

QString ZLDateFormatter::stringFromDate(const QDateTime &date) const
{
    if (!date.isValid() || !m_format)
        return {};
    const double millis = std::clamp(double(date.toMSecsSinceEpoch()), zldateformatter::kEarliestCalendarMillis,
                                    zldateformatter::kLatestCalendarMillis);
    icu::UnicodeString text;
    m_format->format(millis, text);
    return zlicu::fromUnicode(text);
}

QDateTime ZLDateFormatter::dateFromString(const QString &text) const
{
    if (text.isEmpty() || !m_format)
        return {};
    const icu::UnicodeString source = zlicu::toUnicode(text);
    icu::ParsePosition position(0);
    const UDate millis = m_format->parse(source, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() != source.length())
        return {};
    return QDateTime::fromMSecsSinceEpoch(qint64(millis));
}
