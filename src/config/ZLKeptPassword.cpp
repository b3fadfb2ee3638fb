#include "config/ZLKeptPassword.h"

#include "config/Coffer.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/secure/PasswordHash.h"

#include <QByteArray>

namespace {

// Bumped by every forget(), so that a hash computed for an earlier sign-in is not written after
// the user has been forgotten.
int &keptPasswordGeneration()
{
    static int generation = 0;
    return generation;
}

} // namespace

QString ZLKeptPassword::checkKey(const QString &userName)
{
    return userName + QStringLiteral("#offlinecheck");
}

void ZLKeptPassword::keep(const QString &userName, const QString &password, bool remembered, std::function<void()> done)
{
    if (userName.isEmpty()) {
        platform::dispatch::Queue::main()->async([done = std::move(done)] {
            if (done)
                done();
        });
        return;
    }
    if (remembered) {
        if (!Coffer::setString(password, userName))
            ZLOG_ERROR(QStringLiteral("The secure store did not keep the remembered password"));
    } else {
        (void)Coffer::removeValueForKey(userName);
    }
    const int generation = keptPasswordGeneration();
    platform::dispatch::Queue::global()->async([userName, password, generation, done = std::move(done)]() mutable {
        const QByteArray hashed = platform::secure::PasswordHash::hash(password);
        platform::dispatch::Queue::main()->async([userName, hashed, generation, done = std::move(done)] {
            if (generation == keptPasswordGeneration()) {
                if (hashed.isEmpty() || !Coffer::setString(QString::fromLatin1(hashed), checkKey(userName)))
                    ZLOG_ERROR(QStringLiteral("The offline check of the password could not be kept"));
            }
            if (done)
                done();
        });
    });
}

QString ZLKeptPassword::rememberedPassword(const QString &userName)
{
    if (userName.isEmpty())
        return QStringLiteral("");
    const QString password = Coffer::loadStringForKey(userName);
    return password.isNull() ? QStringLiteral("") : password;
}

void ZLKeptPassword::forget(const QString &userName)
{
    ++keptPasswordGeneration();
    if (userName.isEmpty())
        return;
    (void)Coffer::removeValuesForKeys({userName, checkKey(userName)});
}

void ZLKeptPassword::check(const QString &userName, const QString &password, std::function<void(bool)> completion)
{
    const QString hashed = userName.isEmpty() ? QString() : Coffer::loadStringForKey(checkKey(userName));
    platform::dispatch::Queue::global()->async([hashed, password, completion = std::move(completion)]() mutable {
        const bool matches = !hashed.isEmpty() && platform::secure::PasswordHash::verify(hashed.toLatin1(), password);
        platform::dispatch::Queue::main()->async([matches, completion = std::move(completion)] {
            if (completion)
                completion(matches);
        });
    });
}
