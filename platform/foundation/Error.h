#pragma once

#include <QString>
#include <QVariantMap>

namespace platform {

// An error object: a domain, a code and a user-info map, as failures travel through the system.
// A default-constructed Error means "no error".
class Error
{
public:
    static inline const QString LocalizedDescriptionKey = QStringLiteral("NSLocalizedDescription");
    static inline const QString UnderlyingErrorKey = QStringLiteral("NSUnderlyingError");

    Error() = default;
    Error(QString domain, int code, QVariantMap userInfo = {});
    Error(QString domain, int code, const QString &localizedDescription);

    bool isNull() const { return m_domain.isEmpty(); }
    explicit operator bool() const { return !isNull(); }

    const QString &domain() const { return m_domain; }
    int code() const { return m_code; }
    const QVariantMap &userInfo() const { return m_userInfo; }

    // The user-info description when there is one, else a text naming domain and code.
    QString localizedDescription() const;

    bool operator==(const Error &other) const = default;

private:
    QString m_domain;
    int m_code = 0;
    QVariantMap m_userInfo;
};

// Writes `error` through an optional out-parameter, as callers that ignore errors pass nullptr.
inline void setError(Error *out, const Error &error)
{
    if (out)
        *out = error;
}

} // namespace platform
