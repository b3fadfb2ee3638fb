/*
 * Remembers per resource whether access was granted, in a JSON file in the data folder, and asks
 * when a caller requests access. `requestAccess` puts the question to the installed prompt or,
 * without one, lets the policy answer; the answer is stored through `setAuthorizationStatus` and
 * then reported on the main queue. One mutex covers the prompt, the policy and the file. It is not
 * recursive, so code that holds it must not call the public methods that lock it.
 */
#include "platform/privacy/Privacy.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/Log.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSaveFile>

#include <memory>

namespace platform::privacy {

namespace {

struct PrivacyState
{
    QMutex mutex;
    Privacy::Prompt prompt;
    Policy policy = Policy::Allow;
};

PrivacyState &privacyState()
{
    static PrivacyState state;
    return state;
}

QString statusFilePath()
{
    return QDir(FileLocations::dataFolder()).filePath(QStringLiteral("Privacy.json"));
}

// Takes no lock; the caller holds the mutex. A file that is absent or is not a JSON object gives
// an empty object.
QJsonObject readStatuses()
{
    QFile file(statusFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

// These names are the keys in the stored file: renaming one makes the answer already stored under
// it unreachable.
QString Privacy::key(Resource resource)
{
    switch (resource) {
    case Resource::Camera:
        return QStringLiteral("camera");
    case Resource::PhotoLibrary:
        return QStringLiteral("photos");
    case Resource::Contacts:
        return QStringLiteral("contacts");
    case Resource::Location:
        return QStringLiteral("location");
    }
    return QString();
}

AuthorizationStatus Privacy::authorizationStatus(Resource resource)
{
    QMutexLocker lock(&privacyState().mutex);
    // A resource with no entry, or with one that is not a number, reads as the status whose value
    // is 0.
    const int value = readStatuses().value(key(resource)).toInt(0);
    // A value the file should not hold is passed on as it is; callers treat unknown values as
    // "no access".
    return AuthorizationStatus(value);
}

bool Privacy::setAuthorizationStatus(Resource resource, AuthorizationStatus status)
{
    QMutexLocker lock(&privacyState().mutex);
    // The whole file is rewritten, so the present entries are read first and one is replaced. The
    // lock spans both steps; otherwise two calls at once could lose an answer.
    QJsonObject statuses = readStatuses();
    statuses.insert(key(resource), int(status));
    // QSaveFile replaces the old file only at `commit`, so a write that fails halfway leaves the
    // earlier answers in place.
    QSaveFile file(statusFilePath());
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(statuses).toJson()) < 0 || !file.commit()) {
        ZLOG_ERROR(QStringLiteral("The permission status could not be stored: %1").arg(file.errorString()));
        return false;
    }
    return true;
}

bool Privacy::setAuthorizationFromText(Resource resource, const QString &text)
{
    // " Granted " counts as "granted". Other words than the three below return false and leave the
    // file untouched.
    const QString answer = text.trimmed().toLower();
    AuthorizationStatus status;
    if (answer == QLatin1String("granted"))
        status = AuthorizationStatus::Authorized;
    else if (answer == QLatin1String("denied"))
        status = AuthorizationStatus::Denied;
    else if (answer == QLatin1String("ask"))
        status = AuthorizationStatus::NotDetermined;
    else
        return false;
    return setAuthorizationStatus(resource, status);
}

void Privacy::setPrompt(Prompt prompt)
{
    QMutexLocker lock(&privacyState().mutex);
    privacyState().prompt = std::move(prompt);
}

void Privacy::setPolicy(Policy policy)
{
    QMutexLocker lock(&privacyState().mutex);
    privacyState().policy = policy;
}

Policy Privacy::policy()
{
    QMutexLocker lock(&privacyState().mutex);
    return privacyState().policy;
}

void Privacy::requestAccess(Resource resource, std::function<void(bool granted)> completion)
{
    Prompt prompt;
    Policy answerWhenAlone;
    {
        // Copied so that the lock is free again before the prompt runs and `finish` stores the
        // answer, which takes the same mutex.
        QMutexLocker lock(&privacyState().mutex);
        prompt = privacyState().prompt;
        answerWhenAlone = privacyState().policy;
    }
    // The prompt may answer at once or never twice; whatever it does, the caller hears once,
    // on a later turn of the main queue.
    auto done = std::make_shared<bool>(false);
    auto finish = [resource, done, completion = std::move(completion)](std::optional<bool> answer) mutable {
        if (*done)
            return;
        *done = true;
        // No answer counts as a refusal for this request but is not stored. If storing a real
        // answer fails, the caller still gets that answer.
        const bool granted = answer.value_or(false);
        if (!answer)
            ZLOG(QStringLiteral("The question about %1 went unanswered; it is asked again next time").arg(key(resource)));
        else if (!setAuthorizationStatus(resource, granted ? AuthorizationStatus::Authorized : AuthorizationStatus::Denied))
            ZLOG_WARNING(QStringLiteral("The answer about %1 is not remembered").arg(key(resource)));
        dispatch::Queue::main()->async([granted, completion = std::move(completion)] {
            if (completion)
                completion(granted);
        });
    };
    dispatch::Queue::main()->async([resource, prompt = std::move(prompt), answerWhenAlone, finish = std::move(finish)]() mutable {
        // The callback given to the prompt holds `finish` through a shared pointer, so copies of
        // the callback use one `finish`. Without a prompt the policy's answer takes the same way
        // and is stored too.
        if (prompt)
            prompt(resource, [finish = std::make_shared<decltype(finish)>(std::move(finish))](std::optional<bool> granted) {
                (*finish)(granted);
            });
        else
            finish(answerWhenAlone == Policy::Allow);
    });
}

} // namespace platform::privacy
