/*
 * Keeps each entry through a QtKeychain job, and beside them an index entry that lists the keys,
 * one to a line. run() makes the asynchronous jobs look like plain calls by waiting in an event
 * loop of its own. set() and remove() change the entry first and the index after it, both under
 * one mutex, and removeAll() works through the index with remove(). The module class at the end
 * hands such backends to the store.
 */
#include "platform/secure/secret-service/SecretServiceBackend.h"

#include "platform/foundation/Log.h"
#include "platform/secure/SecretServiceModule.h"

#include <QEventLoop>
#include <QMutexLocker>

#include <qt6keychain/keychain.h>

namespace platform::secure {

namespace {

const QString kIndexKey = QStringLiteral("zenlark.secure-store.index");

struct Outcome
{
    QKeychain::Error code = QKeychain::NoError;
    QString message;
    QByteArray data;
};

// Runs a keychain job to its end; the job deletes itself.
Outcome run(QKeychain::Job *job)
{
    Outcome outcome;
    QEventLoop loop;
    // The result is copied out inside the handler, because the job deletes itself after finishing
    // and cannot be asked once the loop has ended.
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job *finished) {
        outcome.code = finished->error();
        outcome.message = finished->errorString();
        // A read job alone carries data; after a write or a delete `data` stays empty.
        if (auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(finished))
            outcome.data = read->binaryData();
        loop.quit();
    });
    job->setAutoDelete(true);
    job->start();
    loop.exec();
    return outcome;
}

Error backendError(const Outcome &outcome)
{
    return Error(SecureStore::ErrorDomain, SecureStore::BackendError,
                 QStringLiteral("The secret service failed (%1): %2").arg(int(outcome.code)).arg(outcome.message));
}

} // namespace

SecretServiceBackend::SecretServiceBackend(QString service) : m_service(std::move(service)) {}

bool SecretServiceBackend::isAvailable(const QString &service)
{
    // The probe reads the index entry. "Not found" is an answer too, from a service that holds
    // nothing of ours yet; another error code counts as no service.
    auto *job = new QKeychain::ReadPasswordJob(service);
    job->setKey(kIndexKey);
    const Outcome outcome = run(job);
    return outcome.code == QKeychain::NoError || outcome.code == QKeychain::EntryNotFound;
}

// The caller holds m_mutex. This method must not lock it again, as the mutex is not recursive.
QStringList SecretServiceBackend::readIndex(Error *error)
{
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(kIndexKey);
    const Outcome outcome = run(job);
    if (outcome.code != QKeychain::NoError) {
        // No index yet means no keys, and `error` stays untouched; other failures are reported, so
        // that set() does not take them for an empty index.
        if (outcome.code != QKeychain::EntryNotFound)
            setError(error, backendError(outcome));
        return {};
    }
    // Removing the last key leaves an index of empty text; skipping empty parts turns that into no
    // keys instead of one empty key.
    return QString::fromUtf8(outcome.data).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

Error SecretServiceBackend::writeIndex(const QStringList &keys)
{
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(kIndexKey);
    job->setBinaryData(keys.join(QLatin1Char('\n')).toUtf8());
    const Outcome outcome = run(job);
    return outcome.code == QKeychain::NoError ? Error() : backendError(outcome);
}

Error SecretServiceBackend::set(const QString &key, const QByteArray &value)
{
    // Held over the entry and the index together: two threads that each read the index and wrote
    // it back could otherwise lose one of the keys.
    QMutexLocker lock(&m_mutex);
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(key);
    job->setBinaryData(value);
    const Outcome outcome = run(job);
    if (outcome.code != QKeychain::NoError)
        return backendError(outcome);
    // The index lists every key, so that removing them all misses none: one that cannot be read
    // is not written over with this key alone.
    Error indexError;
    QStringList index = readIndex(&indexError);
    if (indexError)
        return indexError;
    // A new value for a listed key leaves the index as it is and saves the second write.
    if (!index.contains(key)) {
        index << key;
        return writeIndex(index);
    }
    return {};
}

std::optional<QByteArray> SecretServiceBackend::value(const QString &key, Error *error)
{
    QMutexLocker lock(&m_mutex);
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    const Outcome outcome = run(job);
    if (outcome.code == QKeychain::EntryNotFound)
        return std::nullopt;
    if (outcome.code != QKeychain::NoError) {
        setError(error, backendError(outcome));
        return std::nullopt;
    }
    return outcome.data;
}

Error SecretServiceBackend::remove(const QString &key)
{
    QMutexLocker lock(&m_mutex);
    auto *job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(key);
    const Outcome outcome = run(job);
    // An entry already gone still has its key taken out of the index below.
    if (outcome.code != QKeychain::NoError && outcome.code != QKeychain::EntryNotFound)
        return backendError(outcome);
    Error indexError;
    QStringList index = readIndex(&indexError);
    if (indexError)
        return indexError;
    if (index.removeAll(key) > 0)
        return writeIndex(index);
    return {};
}

Error SecretServiceBackend::removeAll()
{
    // Keys that cannot be listed cannot be removed: that is a failure, not an empty store.
    Error error;
    // keys() takes the mutex and releases it before the loop, where remove() takes it for each
    // key.
    const QStringList all = keys(&error);
    if (error)
        return error;
    // Stops at the first failure. Keys removed so far have left the index and the rest are still
    // listed, so another call goes on from there.
    for (const QString &key : all)
        if (Error error = remove(key))
            return error;
    return {};
}

QStringList SecretServiceBackend::keys(Error *error)
{
    QMutexLocker lock(&m_mutex);
    return readIndex(error);
}

class KeychainModule final : public SecretServiceModule
{
public:
    bool isAvailable(const QString &service) override { return SecretServiceBackend::isAvailable(service); }
    std::unique_ptr<SecureBackend> createBackend(const QString &service) override
    {
        return std::make_unique<SecretServiceBackend>(service);
    }
};

} // namespace platform::secure

ZENLARK_MODULE(secret_service, platform::secure::KeychainModule)
