/*
 * Keeps named byte values in one encrypted file. The entries are not cached: each call that needs
 * them takes the mutex and opens the whole file, and a change seals and writes the whole map
 * again. Only the key stays in memory. An empty result from load has two meanings: with an error
 * set, the file could not be read and callers must not write; without one, nothing is stored or a
 * damaged file was moved aside.
 */
#include "platform/secure/FileSecureBackend.h"

#include "platform/foundation/Log.h"
#include "platform/secure/Sodium.h"

#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSaveFile>

namespace platform::secure {

namespace {

// The file is these 5 bytes, a 24-byte nonce, then the sealed entries; load and save must agree on
// that order.
const QByteArray kMagic("ZLKC1");
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

Error fileError(const QString &text)
{
    return Error(SecureStore::ErrorDomain, SecureStore::FileError, text);
}

bool writePrivately(const QString &path, const QByteArray &bytes, QString *problem)
{
    // The bytes go to a temporary file that commit renames into place, so a failed write leaves
    // the former file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *problem = file.errorString();
        return false;
    }
    // Set before the first byte, so the content is not written under wider permissions.
    file.setPermissions(kOwnerOnly);
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        *problem = file.errorString();
        return false;
    }
    QFile::setPermissions(path, kOwnerOnly);
    return true;
}

} // namespace

FileSecureBackend::FileSecureBackend(QString folder) : m_folder(std::move(folder)) {}

QString FileSecureBackend::dataPath() const
{
    return m_folder + QStringLiteral("/keychain.bin");
}

QString FileSecureBackend::keyPath() const
{
    return m_folder + QStringLiteral("/keychain.key");
}

void FileSecureBackend::moveAside(const QString &path, const QString &reason)
{
    // The time down to the millisecond gives each damaged file a name of its own, as rename does
    // not overwrite an existing file.
    const QString aside = path + QStringLiteral(".damaged-")
            + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    QFile::rename(path, aside);
    ZLOG_ERROR(QStringLiteral("secure store file %1 %2; kept as %3 and read as empty").arg(path, reason, aside));
}

bool FileSecureBackend::loadKey(Error *error)
{
    // The size test doubles as the loaded flag: m_key stays empty until a key of 32 bytes was read
    // or written. Callers hold the mutex, which guards it.
    if (m_key.size() == crypto_secretbox_KEYBYTES)
        return true;
    if (!sodiumReady()) {
        setError(error, fileError(QStringLiteral("The cryptography library did not start.")));
        return false;
    }
    QDir().mkpath(m_folder);
    QFile::setPermissions(m_folder, kOwnerOnly | QFileDevice::ExeOwner);
    QFile file(keyPath());
    if (file.exists()) {
        // A key that exists but cannot be read now is an error, not damage: a new key in its place
        // would leave the sealed entries unreadable.
        if (!file.open(QIODevice::ReadOnly)) {
            setError(error, fileError(QStringLiteral("Cannot read the secure store key: %1").arg(file.errorString())));
            return false;
        }
        const QByteArray key = file.readAll();
        file.close();
        if (key.size() == crypto_secretbox_KEYBYTES) {
            m_key = key;
            return true;
        }
        // Without its key the sealed entries cannot be read: keep both aside, start anew.
        moveAside(keyPath(), QStringLiteral("has a key of the wrong size"));
        if (QFile::exists(dataPath()))
            moveAside(dataPath(), QStringLiteral("was sealed with a damaged key"));
    } else if (QFile::exists(dataPath())) {
        moveAside(dataPath(), QStringLiteral("has lost its key"));
    }
    QByteArray key(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    randombytes_buf(key.data(), size_t(key.size()));
    QString problem;
    if (!writePrivately(keyPath(), key, &problem)) {
        setError(error, fileError(QStringLiteral("Cannot write the secure store key: %1").arg(problem)));
        return false;
    }
    // Set only after the key is on disk; entries sealed with a key that was not kept could not be
    // opened at the next start.
    m_key = key;
    return true;
}

QMap<QString, QByteArray> FileSecureBackend::load(Error *error)
{
    QMap<QString, QByteArray> entries;
    if (!loadKey(error))
        return entries;
    QFile file(dataPath());
    if (!file.exists())
        return entries;
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, fileError(QStringLiteral("Cannot read the secure store: %1").arg(file.errorString())));
        return entries;
    }
    const QByteArray bytes = file.readAll();
    file.close();

    // 5 + 24 = 29 bytes come before the sealed part, which holds at least its 16-byte tag, so
    // anything under 45 bytes is refused. That also keeps the size of the plain buffer below from
    // going negative.
    const qsizetype header = kMagic.size() + crypto_secretbox_NONCEBYTES;
    if (bytes.size() < header + qsizetype(crypto_secretbox_MACBYTES) || !bytes.startsWith(kMagic)) {
        moveAside(dataPath(), QStringLiteral("is truncated or not a secure store"));
        return entries;
    }
    const auto *nonce = reinterpret_cast<const unsigned char *>(bytes.constData() + kMagic.size());
    const auto *sealed = reinterpret_cast<const unsigned char *>(bytes.constData() + header);
    const qsizetype sealedSize = bytes.size() - header;
    QByteArray plain(sealedSize - qsizetype(crypto_secretbox_MACBYTES), Qt::Uninitialized);
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()), sealed,
                                   (unsigned long long)sealedSize, nonce,
                                   reinterpret_cast<const unsigned char *>(m_key.constData()))
        != 0) {
        moveAside(dataPath(), QStringLiteral("failed its integrity check"));
        return entries;
    }
    QDataStream in(plain);
    // Must match the version in save; fixing it lets a later Qt read what an earlier one wrote.
    in.setVersion(QDataStream::Qt_6_0);
    in >> entries;
    sodium_memzero(plain.data(), size_t(plain.size()));
    if (in.status() != QDataStream::Ok) {
        // The result is all entries or none, so what was read before the stream broke off is
        // dropped.
        entries.clear();
        moveAside(dataPath(), QStringLiteral("holds unreadable entries"));
    }
    return entries;
}

Error FileSecureBackend::save(const QMap<QString, QByteArray> &entries)
{
    Error error;
    if (!loadKey(&error))
        return error;
    QByteArray plain;
    {
        QDataStream out(&plain, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        out << entries;
    }
    QByteArray bytes = kMagic;
    // A nonce must not serve twice with one key, so every save draws 24 new random bytes, even for
    // unchanged entries.
    QByteArray nonce(crypto_secretbox_NONCEBYTES, Qt::Uninitialized);
    randombytes_buf(nonce.data(), size_t(nonce.size()));
    bytes += nonce;
    QByteArray sealed(plain.size() + qsizetype(crypto_secretbox_MACBYTES), Qt::Uninitialized);
    crypto_secretbox_easy(reinterpret_cast<unsigned char *>(sealed.data()),
                          reinterpret_cast<const unsigned char *>(plain.constData()),
                          (unsigned long long)plain.size(), reinterpret_cast<const unsigned char *>(nonce.constData()),
                          reinterpret_cast<const unsigned char *>(m_key.constData()));
    sodium_memzero(plain.data(), size_t(plain.size()));
    bytes += sealed;
    QString problem;
    if (!writePrivately(dataPath(), bytes, &problem))
        return fileError(QStringLiteral("Cannot write the secure store: %1").arg(problem));
    return {};
}

Error FileSecureBackend::set(const QString &key, const QByteArray &value)
{
    QMutexLocker lock(&m_mutex);
    Error error;
    QMap<QString, QByteArray> entries = load(&error);
    // Writing after a failed load would replace all stored entries with this one alone.
    if (error)
        return error;
    // Held already: the file stays as it is. Every write is flushed to disk, and a start sets
    // the gateway client's entries again each time.
    if (const auto held = entries.constFind(key); held != entries.cend() && held.value() == value)
        return {};
    entries.insert(key, value);
    return save(entries);
}

std::optional<QByteArray> FileSecureBackend::value(const QString &key, Error *error)
{
    QMutexLocker lock(&m_mutex);
    const QMap<QString, QByteArray> entries = load(error);
    const auto it = entries.constFind(key);
    if (it == entries.cend())
        return std::nullopt;
    return it.value();
}

Error FileSecureBackend::remove(const QString &key)
{
    // Takes no lock here: removeKeys locks the mutex, which is not recursive, so a second lock
    // would hang.
    return removeKeys({key});
}

Error FileSecureBackend::removeKeys(const QStringList &keys)
{
    QMutexLocker lock(&m_mutex);
    Error error;
    QMap<QString, QByteArray> entries = load(&error);
    if (error)
        return error;
    bool removed = false;
    // The removal stands first in the || so that it runs for every key, even after one was found.
    // If none was held, nothing is written.
    for (const QString &key : keys)
        removed = entries.remove(key) > 0 || removed;
    return removed ? save(entries) : Error();
}

Error FileSecureBackend::removeAll()
{
    QMutexLocker lock(&m_mutex);
    Error error;
    // The entries are not needed, but an error must stop the call, and a damaged file is moved
    // aside before an empty map is written in its place.
    load(&error);
    if (error)
        return error;
    return save({});
}

QStringList FileSecureBackend::keys(Error *error)
{
    QMutexLocker lock(&m_mutex);
    return load(error).keys();
}

} // namespace platform::secure
