#include "config/Coffer.h"

#include "platform/foundation/Log.h"
#include "platform/secure/SecureStore.h"

QString Coffer::loadStringForKey(const QString &key)
{
    platform::Error error;
    const std::optional<QByteArray> bytes = platform::secure::SecureStore::standard().value(key, &error);
    if (error) {
        // The key names the entry; the value is never written to the log.
        ZLOG_ERROR(QStringLiteral("cannot read secure entry %1: %2").arg(key, error.localizedDescription()));
        return {};
    }
    if (!bytes)
        return {};
    // An entry holding empty bytes is an empty text, not a missing one.
    return bytes->isEmpty() ? QStringLiteral("") : QString::fromUtf8(*bytes);
}

bool Coffer::setString(const QString &string, const QString &key)
{
    const platform::Error error = platform::secure::SecureStore::standard().set(key, string.toUtf8());
    if (error) {
        ZLOG_ERROR(QStringLiteral("cannot store secure entry %1: %2").arg(key, error.localizedDescription()));
        return false;
    }
    return true;
}

bool Coffer::removeValueForKey(const QString &key)
{
    const platform::Error error = platform::secure::SecureStore::standard().remove(key);
    if (error) {
        ZLOG_ERROR(QStringLiteral("cannot remove secure entry %1: %2").arg(key, error.localizedDescription()));
        return false;
    }
    return true;
}
