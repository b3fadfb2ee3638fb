#include "config/Coffer.h"

#include "platform/foundation/Log.h"
#include "platform/secure/SecureStore.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>

namespace {

std::optional<QCborValue> loadCbor(const QString &key)
{
    platform::Error error;
    const std::optional<QByteArray> bytes = platform::secure::SecureStore::standard().value(key, &error);
    if (error) {
        ZLOG_ERROR(QStringLiteral("cannot read secure entry %1: %2").arg(key, error.localizedDescription()));
        return std::nullopt;
    }
    if (!bytes)
        return std::nullopt;
    QCborParserError parseError;
    const QCborValue value = QCborValue::fromCbor(*bytes, &parseError);
    if (parseError.error != QCborError::NoError)
        return std::nullopt;
    return value;
}

bool storeCbor(const QCborValue &value, const QString &key)
{
    const platform::Error error = platform::secure::SecureStore::standard().set(key, value.toCbor());
    if (error) {
        ZLOG_ERROR(QStringLiteral("cannot store secure entry %1: %2").arg(key, error.localizedDescription()));
        return false;
    }
    return true;
}

} // namespace

std::optional<QVariantList> Coffer::loadArrayForKey(const QString &key)
{
    const std::optional<QCborValue> value = loadCbor(key);
    if (!value || !value->isArray())
        return std::nullopt;
    return value->toArray().toVariantList();
}

bool Coffer::setArray(const QVariantList &array, const QString &key)
{
    return storeCbor(QCborArray::fromVariantList(array), key);
}

std::optional<QVariantMap> Coffer::loadDictForKey(const QString &key)
{
    const std::optional<QCborValue> value = loadCbor(key);
    if (!value || !value->isMap())
        return std::nullopt;
    return value->toMap().toVariantMap();
}

bool Coffer::setDict(const QVariantMap &dictionary, const QString &key)
{
    return storeCbor(QCborMap::fromVariantMap(dictionary), key);
}
