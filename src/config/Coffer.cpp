#include "config/Coffer.h"

#include "platform/foundation/Log.h"
#include "platform/secure/SecureStore.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>

#include <atomic>

namespace {

// The first byte of every entry; the CBOR encoding of the value follows it.
enum class Kind : char { None = 'N', Text = 'T', List = 'L', Dictionary = 'D' };

std::atomic<platform::secure::SecureStore *> g_store{nullptr};

platform::secure::SecureStore &store()
{
    platform::secure::SecureStore *chosen = g_store.load();
    return chosen ? *chosen : platform::secure::SecureStore::standard();
}

QByteArray encodeEntry(Kind kind, const QCborValue &value)
{
    QByteArray bytes(1, char(kind));
    if (kind != Kind::None)
        bytes += value.toCbor();
    return bytes;
}

// The value of an entry of the wanted kind; nullopt when the entry is missing, of another kind or
// unreadable (invalid CBOR, a text that is not UTF-8).
std::optional<QCborValue> decodeEntry(const std::optional<QByteArray> &bytes, Kind wanted)
{
    if (!bytes || bytes->isEmpty() || Kind(bytes->at(0)) != wanted)
        return std::nullopt;
    QCborParserError parseError;
    const QCborValue value = QCborValue::fromCbor(bytes->mid(1), &parseError);
    if (parseError.error != QCborError::NoError)
        return std::nullopt;
    switch (wanted) {
    case Kind::Text:
        if (!value.isString())
            return std::nullopt;
        break;
    case Kind::List:
        if (!value.isArray())
            return std::nullopt;
        break;
    case Kind::Dictionary:
        if (!value.isMap())
            return std::nullopt;
        break;
    case Kind::None:
        return std::nullopt;
    }
    return value;
}

std::optional<QByteArray> readEntry(const QString &key)
{
    platform::Error error;
    std::optional<QByteArray> bytes = store().value(key, &error);
    if (error) {
        // The key names the entry; the value never reaches the log.
        ZLOG_ERROR(QStringLiteral("cannot read secure entry %1: %2").arg(key, error.localizedDescription()));
        return std::nullopt;
    }
    return bytes;
}

bool writeEntry(const QString &key, const QByteArray &bytes)
{
    // One set replaces the entry in place (the file backend rewrites its file atomically, the
    // secret service overwrites its item): nothing is removed first, so a failed write keeps
    // the earlier value.
    const platform::Error error = store().set(key, bytes);
    if (error) {
        ZLOG_ERROR(QStringLiteral("cannot store secure entry %1: %2").arg(key, error.localizedDescription()));
        return false;
    }
    return true;
}

} // namespace

QString Coffer::loadStringForKey(const QString &key)
{
    const std::optional<QCborValue> value = decodeEntry(readEntry(key), Kind::Text);
    if (!value)
        return {};
    const QString text = value->toString();
    return text.isNull() ? QStringLiteral("") : text;
}

bool Coffer::setString(const QString &string, const QString &key)
{
    if (string.isNull())
        return writeEntry(key, encodeEntry(Kind::None, {}));
    return writeEntry(key, encodeEntry(Kind::Text, QCborValue(string)));
}

std::optional<QVariantList> Coffer::loadArrayForKey(const QString &key)
{
    const std::optional<QCborValue> value = decodeEntry(readEntry(key), Kind::List);
    if (!value)
        return std::nullopt;
    return value->toArray().toVariantList();
}

bool Coffer::setArray(const QVariantList &array, const QString &key)
{
    return writeEntry(key, encodeEntry(Kind::List, QCborArray::fromVariantList(array)));
}

std::optional<QVariantMap> Coffer::loadDictForKey(const QString &key)
{
    const std::optional<QCborValue> value = decodeEntry(readEntry(key), Kind::Dictionary);
    if (!value)
        return std::nullopt;
    return value->toMap().toVariantMap();
}

bool Coffer::setDict(const QVariantMap &dict, const QString &key)
{
    return writeEntry(key, encodeEntry(Kind::Dictionary, QCborMap::fromVariantMap(dict)));
}

bool Coffer::containsKey(const QString &key)
{
    return readEntry(key).has_value();
}

bool Coffer::removeValueForKey(const QString &key)
{
    const platform::Error error = store().remove(key);
    if (error) {
        ZLOG_ERROR(QStringLiteral("cannot remove secure entry %1: %2").arg(key, error.localizedDescription()));
        return false;
    }
    return true;
}

bool Coffer::removeValuesForKeys(const QStringList &keys)
{
    const platform::Error error = store().removeKeys(keys);
    if (error) {
        ZLOG_ERROR(QStringLiteral("cannot remove secure entries %1: %2").arg(keys.join(QStringLiteral(", ")), error.localizedDescription()));
        return false;
    }
    return true;
}

QVariantMap Coffer::roundTripDict(const QVariantMap &dict)
{
    const std::optional<QCborValue> value =
            decodeEntry(encodeEntry(Kind::Dictionary, QCborMap::fromVariantMap(dict)), Kind::Dictionary);
    return value ? value->toMap().toVariantMap() : QVariantMap();
}

void Coffer::setSecureStore(platform::secure::SecureStore *secureStore)
{
    g_store.store(secureStore);
}
