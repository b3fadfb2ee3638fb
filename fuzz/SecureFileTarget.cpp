/*
 * Writes a key file and a store file into a temporary folder, then has FileSecureBackend list the
 * keys and read one value. The first input byte picks the form: 01 61 62 seals "ab" with the key,
 * 00 61 62 makes "ab" the whole file. However damaged the file, the value read must set no error,
 * and a listed key must have a value.
 */
#include "fuzz/FuzzTargets.h"

#include "platform/secure/FileSecureBackend.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sodium.h>

namespace fuzz {

namespace {

// The store's key, the same in every run so that sealed inputs stay reproducible.
QByteArray storeKey()
{
    QByteArray key(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    for (qsizetype i = 0; i < key.size(); ++i)
        key[i] = char(0x5a ^ i);
    return key;
}

// Gives a 5-byte prefix, the 24-byte nonce and the box, which is 16 bytes longer than the plain
// text: 10 plain bytes make 55. The fixed nonce yields the same file for the same input.
QByteArray sealed(const QByteArray &plain)
{
    const QByteArray key = storeKey();
    const QByteArray nonce(crypto_secretbox_NONCEBYTES, '\x17');
    QByteArray box(plain.size() + qsizetype(crypto_secretbox_MACBYTES), Qt::Uninitialized);
    crypto_secretbox_easy(reinterpret_cast<unsigned char *>(box.data()),
                          reinterpret_cast<const unsigned char *>(plain.constData()), (unsigned long long)plain.size(),
                          reinterpret_cast<const unsigned char *>(nonce.constData()),
                          reinterpret_cast<const unsigned char *>(key.constData()));
    return QByteArrayLiteral("ZLKC1") + nonce + box;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

int readSecureStoreFile(const uint8_t *data, size_t size)
{
    // An empty input has no first byte to choose by, and size - 1 would wrap around. sodium_init
    // returns 1 when already initialised, so later calls go on.
    if (size == 0 || sodium_init() < 0)
        return 0;
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/zenlark-fuzz-secure-XXXXXX"));
    if (!folder.isValid())
        __builtin_trap();
    // Each input starts from a folder holding only the key and the store file.
    QDir dir(folder.path());
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
        dir.remove(name);
    const QByteArray rest(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    platform::secure::FileSecureBackend backend(folder.path());
    if (!writeFile(backend.keyPath(), storeKey()) || !writeFile(backend.dataPath(), data[0] & 1 ? sealed(rest) : rest))
        __builtin_trap();
    const QStringList keys = backend.keys(nullptr);
    platform::Error error;
    const std::optional<QByteArray> value = backend.value(keys.isEmpty() ? QStringLiteral("k") : keys.first(), &error);
    // With no keys listed, "k" is looked up and may be absent, but an error still fails.
    if (error || (!keys.isEmpty() && !value))
        __builtin_trap();
    return 0;
}

} // namespace fuzz
