#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace platform::secure {
class SecureStore;
}

// Typed values in the secure store (the keychain): texts, lists and dictionaries of
// property-list values, each entry tagged with its kind so that one kind never reads as another.
//
// An entry is one kind byte followed by the CBOR encoding of the value. CBOR keeps texts,
// integers, reals, booleans, dates and data apart, so every value reads back with the kind it
// was stored with. A store replaces the entry in one step: when it fails, the earlier value stays.
class Coffer
{
public:
    // The text under `key`; null when there is none, when the entry holds another kind or when
    // the store cannot be read. An empty text is a value and reads back empty, not null.
    static QString loadStringForKey(const QString &key);
    // Stores `string` under `key` (a null text leaves an entry that reads as no value); answers
    // whether the store took it.
    static bool setString(const QString &string, const QString &key);

    static std::optional<QVariantList> loadArrayForKey(const QString &key);
    static bool setArray(const QVariantList &array, const QString &key);

    static std::optional<QVariantMap> loadDictForKey(const QString &key);
    static bool setDict(const QVariantMap &dict, const QString &key);

    // Whether any entry is stored under `key`, whatever it holds.
    static bool containsKey(const QString &key);
    // Removes the entry under `key`, whatever it holds; a missing entry is no error. Answers
    // whether the entry is gone.
    static bool removeValueForKey(const QString &key);
    // The same for several keys, in one write of the store where it can.
    static bool removeValuesForKeys(const QStringList &keys);

    // What storing `dict` and loading it back would give, without touching the store.
    static QVariantMap roundTripDict(const QVariantMap &dict);

    // Points every operation at `store` (tests); null goes back to the process-wide store.
    static void setSecureStore(platform::secure::SecureStore *store);
};
