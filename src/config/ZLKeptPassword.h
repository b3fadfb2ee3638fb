#pragma once

#include <QString>

#include <functional>

// What the device keeps of a user's password between sign-ins, all in the secure store: a slow
// salted hash for the offline entry's check, and, only while the user is remembered, the
// password itself under the user name, which the login form refills.
//
// Hashing and checking take a noticeable moment by design, so they run on a background queue;
// their completions run once, on the main queue. Main thread only.
class ZLKeptPassword
{
public:
    // The secure-store key of the check hash.
    static QString checkKey(const QString &userName);

    // After an online sign-in: keeps the check hash, and the password while `remembered`
    // (otherwise drops it). `done` runs once on the main queue when the entries are written.
    static void keep(const QString &userName, const QString &password, bool remembered, std::function<void()> done = {});
    // The remembered password; the empty text when none is kept.
    static QString rememberedPassword(const QString &userName);
    // Drops the remembered password and the check hash; a keep() still hashing writes nothing.
    static void forget(const QString &userName);
    // Whether `password` is the one of the user's last online sign-in; false when no hash is kept.
    static void check(const QString &userName, const QString &password, std::function<void(bool)> completion);
};
