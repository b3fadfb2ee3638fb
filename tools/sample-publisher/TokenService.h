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

    // After the user's password changed: ends every access and refresh token of that user (the
    // name in any letter case), except those of the session `keptAccessToken` belongs to when it
    // is one of the user's (the session that made the change goes on). Other users keep theirs.
    void endSessionsOf(const QString &userName, const QByteArray &keptAccessToken = QByteArray());

    // The lifetime in seconds of the access tokens issued from now on, in place of the folder's
    // "AccessTokenLifetime"; 0 or less puts that back.
    void setLifetime(int seconds);
    // The same for refresh tokens and the folder's "RefreshTokenLifetime".
    void setRefreshLifetime(int seconds);
    // How long a sign-in can be renewed, counted from its password grant, in place of the
    // folder's "RefreshChainLifetime"; 0 or less puts that back. It holds for the sign-ins made
    // before too, so that a test can end a chain it has renewed.
    void setChainLifetime(int seconds);

private:
    // A session starts with a password grant at `chainStartedAtMs`; each refresh grant carries
    // it on to a new pair until the chain's lifetime from then is over.
    Reply issue(const QString &userName, quint64 session, qint64 chainStartedAtMs);
    std::optional<Reply> refuseClient(const QHash<QString, QString> &form) const;

    struct AccessToken
    {
        QString userName;
        quint64 session = 0;
        qint64 expiresAtMs = 0;
    };
    struct RefreshToken
    {
        QString userName;
        quint64 session = 0;
        qint64 expiresAtMs = 0;
        qint64 chainStartedAtMs = 0; // the session's password grant
    };
    // Ends every token of the session: its access tokens and its refresh token.
    void endSessionLocked(quint64 session);

    const PublisherData &m_data;
    mutable std::mutex m_mutex;
    QHash<QByteArray, AccessToken> m_accessTokens;
    QHash<QByteArray, RefreshToken> m_refreshTokens;
    // Refresh tokens already exchanged, until they would have expired: one that comes again was
    // copied, so the session it belongs to ends.
    QHash<QByteArray, RefreshToken> m_usedRefreshTokens;
    quint64 m_lastSession = 0;
    int m_lifetime = 0;
    int m_refreshLifetime = 0;
    int m_chainLifetime = 0;
};

// Decodes a form body ("a=b&c=d", percent-encoded, "+" for a space). A malformed body, or one
// that names a field twice, gives none.
std::optional<QHash<QString, QString>> decodeForm(const QByteArray &body);

} // namespace samplepublisher
