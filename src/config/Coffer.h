#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// Typed texts in the secure store (the keychain), stored as UTF-8 bytes.
class Coffer
{
public:
    // The text under `key`, or a null text when there is none or the store cannot be read.
    static QString loadStringForKey(const QString &key);
    // Stores `string` under `key`; answers whether the store took it.
    static bool setString(const QString &string, const QString &key);
    // Removes the entry under `key`, whatever it holds; a missing entry is no error. Answers
    // whether the entry is gone.
    static bool removeValueForKey(const QString &key);

    // Lists and dictionaries of property-list values; none when nothing (or something else) is
    // stored under the key.
    static std::optional<QVariantList> loadArrayForKey(const QString &key);
    static bool setArray(const QVariantList &array, const QString &key);
    static std::optional<QVariantMap> loadDictForKey(const QString &key);
    static bool setDict(const QVariantMap &dictionary, const QString &key);
};
