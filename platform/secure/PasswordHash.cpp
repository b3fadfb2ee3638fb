/*
 * Turns a password into a hash string that can be stored, and checks a password against one. A
 * failed hash is empty, which verify refuses, so it matches no password. The library puts a fresh
 * salt in each string, so two hashes of one password differ and must be checked through verify.
 */
#include "platform/secure/PasswordHash.h"

#include "platform/secure/Sodium.h"

#include <algorithm>

namespace platform::secure::PasswordHash {

QByteArray hash(const QString &password)
{
    if (!sodiumReady())
        return {};
    const QByteArray utf8 = password.toUtf8();
    QByteArray out(crypto_pwhash_STRBYTES, '\0');
    if (crypto_pwhash_str(out.data(), utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return {};
    // Drops the zero padding; verify puts it back.
    out.truncate(int(qstrnlen(out.constData(), out.size())));
    return out;
}

bool verify(const QByteArray &hashed, const QString &password)
{
    // A string as long as the buffer would leave no room for the zero.
    if (hashed.isEmpty() || hashed.size() >= crypto_pwhash_STRBYTES || !sodiumReady())
        return false;
    // The library wants its terminating zero inside the buffer it reads.
    QByteArray terminated(crypto_pwhash_STRBYTES, '\0');
    std::copy(hashed.cbegin(), hashed.cend(), terminated.begin());
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(terminated.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size()))
        == 0;
}

} // namespace platform::secure::PasswordHash
