#include "import/ZLImportReader.h"

#include "Model/ZLDateFormatter.h"
#include "Model/ZLFormats.h"

#include <cmath>
#include <limits>

QString ZLImportReader::text(const QJsonObject &object, QLatin1StringView key, const QString &fallback)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : fallback;
}

bool ZLImportReader::isText(const QJsonObject &object, QLatin1StringView key)
{
    return object.value(key).isString();
}

std::optional<qint64> ZLImportReader::number(const QJsonValue &value)
{
    if (value.isBool())
        return value.toBool() ? 1 : 0;
    if (!value.isDouble())
        return std::nullopt;
    // Whole numbers keep all 64 bits; a decimal gives its integer part, bounded to the range, so
    // a huge or fractional value from the wire never overflows the conversion.
    constexpr qint64 none = std::numeric_limits<qint64>::min();
    const qint64 whole = value.toInteger(none);
    if (whole != none || value.toInteger(0) == none)
        return whole;
    const double d = std::trunc(value.toDouble());
    if (std::isnan(d))
        return 0;
    if (d >= 9223372036854775807.0)
        return std::numeric_limits<qint64>::max();
    if (d <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return qint64(d);
}

qint64 ZLImportReader::integer(const QJsonObject &object, QLatin1StringView key, qint64 fallback)
{
    return number(object.value(key)).value_or(fallback);
}

int ZLImportReader::integer32(const QJsonObject &object, QLatin1StringView key, int fallback)
{
    const qint64 value = integer(object, key, fallback);
    return int(qBound(qint64(std::numeric_limits<int>::min()), value, qint64(std::numeric_limits<int>::max())));
}

bool ZLImportReader::flag(const QJsonObject &object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    if (value.isBool())
        return value.toBool();
    if (value.isDouble())
        return value.toDouble() != 0.0;
    return false;
}

bool ZLImportReader::flagOrText(const QJsonObject &object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return flag(object, key);
    const QString text = value.toString();
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    return first == QLatin1Char('Y') || first == QLatin1Char('y') || first == QLatin1Char('T')
           || first == QLatin1Char('t') || (first >= QLatin1Char('1') && first <= QLatin1Char('9'));
}

std::optional<QJsonArray> ZLImportReader::array(const QJsonObject &object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    if (!value.isArray())
        return std::nullopt;
    return value.toArray();
}

std::optional<QJsonObject> ZLImportReader::object(const QJsonObject &object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    if (!value.isObject())
        return std::nullopt;
    return value.toObject();
}

std::optional<QDateTime> ZLImportReader::date(const QJsonObject &object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return std::nullopt;
    // A formatter of the import's own per thread: the shared one's pattern belongs to the screens.
    thread_local ZLDateFormatter formatter;
    if (formatter.dateFormat().isEmpty())
        formatter.setDateFormat(QStringLiteral("MMM-dd-yyyy HH:mm:ss"));
    const QDateTime date = formatter.dateFromString(value.toString());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QColor> ZLImportReader::color(const QJsonObject &object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return std::nullopt;
    return ZLFormats::colorWithHexString(value.toString());
}
