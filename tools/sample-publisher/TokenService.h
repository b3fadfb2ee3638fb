#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>

#include <mutex>
#include <optional>

namespace samplepublisher {

class PublisherData;

// The authentication server's token endpoint: the OAuth2 password and refresh-token grants,
// with optional client authentication, and the check of bearer tokens on publisher requests.
// Tokens live in memory only and end with the process.
class TokenService
{
public:
    explicit TokenService(const PublisherData &data);

    struct Reply
    {
        int httpStatus = 200;
        QJsonObject body;
    };
    Reply grant(const QByteArray &contentType, const QByteArray &formBody);

    // The user a bearer token was issued to, or none when it is unknown or has expired.
    std::optional<QString> userForAccessToken(const QByteArray &token);

    // Ends every access token at once (and every refresh token with it when asked), so tests can
    // make the app meet a refused token.
    void expireTokens(bool refreshTokensToo);

private:
    Reply issue(const QString &userName);
    std::optional<Reply> refuseClient(const QHash<QString, QString> &form) const;

    struct AccessToken
    {
        QString userName;
        qint64 expiresAtMs = 0;
    };

    const PublisherData &m_data;
    mutable std::mutex m_mutex;
    QHash<QByteArray, AccessToken> m_accessTokens;
    QHash<QByteArray, QString> m_refreshTokens;
};

// Decodes a form body ("a=b&c=d", percent-encoded, "+" for a space). A malformed body, or one
// that names a field twice, gives none.
std::optional<QHash<QString, QString>> decodeForm(const QByteArray &body);

} // namespace samplepublisher
