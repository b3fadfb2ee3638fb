#pragma once

#include <QtGlobal>

#include <optional>

// The outcome of the sign-in rules that the login screen reads; the value is the code itself.
enum class ZLAuthStatus : qint64 {
    Failed = 0,
    Success = 1,
    PasswordExpired = 51090,
    PasswordAboutToExpire = 51091,
    VersionNotLatest = 51018,
    VersionNotSupported = 51017,
};

// Exactly the six codes above; none for any other value.
inline std::optional<ZLAuthStatus> zlAuthStatusWithRawValue(qint64 rawValue)
{
    switch (rawValue) {
    case 0:
    case 1:
    case 51090:
    case 51091:
    case 51018:
    case 51017:
        return ZLAuthStatus(rawValue);
    default:
        return std::nullopt;
    }
}
