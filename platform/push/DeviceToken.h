#pragma once

#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace platform::push {

inline const QString ErrorDomain = QStringLiteral("platform.push");

// The device token the push service gives this installation. There is no push service on this
// desktop, so the token comes from a settable source: by default 32 random bytes made once per
// installation and kept in the data folder; tests set a token or a failure.
class DeviceToken
{
public:
    using Answer = std::function<void(const QByteArray &token, const Error &error)>;
    using Source = std::function<std::pair<QByteArray, Error>()>;

    // Asks the source; `answer` runs on the main queue on a later turn, with a token or an error.
    static void request(Answer answer);

    static void setSource(Source source);
    static void setToken(const QByteArray &token);
    static void injectFailure(const Error &error);
    // Back to the per-installation token.
    static void resetSource();

    // The per-installation token, made on first use.
    static QByteArray installationToken(Error *error = nullptr);
};

// A push payload handed over as a file: JSON (an object), or a property list (a dictionary).
// Nothing, with `error` set, for an unreadable file or one that holds no dictionary.
std::optional<QVariantMap> readPayloadFile(const QString &path, Error *error = nullptr);

} // namespace platform::push
