#pragma once

#include <QString>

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
};
