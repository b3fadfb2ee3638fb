#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <cmath>

// How the password screens read the publisher's replies: a "Status" that is not a whole number
// counts as 0, and a "Msg" that is not text is never shown.
namespace passwordreply {

inline qint64 status(const QJsonObject &reply)
{
    const QJsonValue value = reply.value(QLatin1String("Status"));
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    // Beyond 2^53 a double no longer tells neighbouring integers apart: no status lives there.
    if (!std::isfinite(number) || std::floor(number) != number || std::fabs(number) > 9007199254740992.0)
        return 0;
    return qint64(number);
}

inline QString message(const QJsonObject &reply, const QString &otherwise)
{
    const QJsonValue value = reply.value(QLatin1String("Msg"));
    return value.isString() ? value.toString() : otherwise;
}

} // namespace passwordreply
