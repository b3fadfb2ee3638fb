#pragma once

#include <QByteArray>

#include <optional>

namespace samplepublisher {

// Salted password hashes (Argon2id through libsodium) for the users and gateway clients of a
// data folder; no password or client secret is ever kept in the clear.
enum class HashStrength {
    Interactive, // the library's interactive limits: for sample data people sign in with
    Minimal,     // the lowest limits the library allows: for test fixtures, so tests stay quick
};

// The encoded hash text ("$argon2id$..."), or none when the library cannot hash (out of memory).
std::optional<QByteArray> hashPassword(const QByteArray &password, HashStrength strength);

// Whether the password matches the encoded hash; false for any malformed hash.
bool verifyPassword(const QByteArray &encodedHash, const QByteArray &password);

// Random bytes in lower-case hexadecimal, for tokens and identifiers.
QByteArray randomHex(int byteCount);

} // namespace samplepublisher
