/*
 * Hashes and checks passwords with libsodium and makes random hex strings, all after one shared
 * initialisation of the library. An encoded hash carries its own salt and cost limits, so checking
 * it needs no strength.
 */
#include "PasswordHash.h"

#include <sodium.h>

#include <mutex>

namespace samplepublisher {

namespace {
bool ensureSodium()
{
    static std::once_flag once;
    static bool ready = false;
    // A repeated sodium_init() gives 1, so only a negative result is failure; it is remembered,
    // not retried.
    std::call_once(once, [] { ready = sodium_init() >= 0; });
    return ready;
}
} // namespace

std::optional<QByteArray> hashPassword(const QByteArray &password, HashStrength strength)
{
    if (!ensureSodium())
        return std::nullopt;
    const unsigned long long ops = strength == HashStrength::Interactive
        ? crypto_pwhash_OPSLIMIT_INTERACTIVE : crypto_pwhash_OPSLIMIT_MIN;
    const size_t mem = strength == HashStrength::Interactive
        ? crypto_pwhash_MEMLIMIT_INTERACTIVE : crypto_pwhash_MEMLIMIT_MIN;
    char out[crypto_pwhash_STRBYTES];
    // Fails mostly when the memory asked for cannot be had.
    if (crypto_pwhash_str(out, password.constData(), size_t(password.size()), ops, mem) != 0)
        return std::nullopt;
    return QByteArray(out);
}

bool verifyPassword(const QByteArray &encodedHash, const QByteArray &password)
{
    // Equal size is refused too, which keeps a zero byte after the copied hash.
    if (!ensureSodium() || encodedHash.isEmpty() || encodedHash.size() >= crypto_pwhash_STRBYTES)
        return false;
    // The library wants a terminated buffer of its own size.
    char stored[crypto_pwhash_STRBYTES] = {};
    memcpy(stored, encodedHash.constData(), size_t(encodedHash.size()));
    return crypto_pwhash_str_verify(stored, password.constData(), size_t(password.size())) == 0;
}

QByteArray randomHex(int byteCount)
{
    ensureSodium();
    QByteArray bytes(byteCount, Qt::Uninitialized);
    randombytes_buf(bytes.data(), size_t(bytes.size()));
    // Two digits per byte: 16 bytes give 32 characters.
    return bytes.toHex();
}

} // namespace samplepublisher
