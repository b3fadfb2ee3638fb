#pragma once

#include <QByteArray>
#include <QString>

namespace platform::secure {

// Salted, deliberately slow password hashes in the self-describing text form (algorithm,
// parameters, salt and hash in one string), for checking a password later without keeping it.
// Both calls take a noticeable moment and memory by design: call them off the main thread.
namespace PasswordHash {

// The hash of `password` (UTF-8); empty when hashing failed (out of memory).
QByteArray hash(const QString &password);
// Whether `password` is the one `hashed` was made from; false for an empty or malformed hash.
// The comparison takes the same time wherever the texts differ.
bool verify(const QByteArray &hashed, const QString &password);

} // namespace PasswordHash
} // namespace platform::secure
