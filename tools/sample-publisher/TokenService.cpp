/*
 * Answers token requests by passing the form through checks that can each end in an OAuth error,
 * then making a pair of random tokens and remembering them in hash tables. A password grant opens
 * a new session number, a refresh grant carries on the number and start time stored with its
 * token, and both finish in issue(). The session number ties tokens together, so that a replayed
 * refresh token or a changed password can end them as a group. One mutex guards the tables, the
 * session counter and the lifetime overrides, and it is not held while passwords are verified.
 */
#include "TokenService.h"

#include "PasswordHash.h"
#include "PublisherData.h"

#include <QDateTime>
#include <QJsonArray>
#include <QUrl>

namespace samplepublisher {

namespace {

TokenService::Reply refusal(int httpStatus, const char *error, const char *description)
{
    return TokenService::Reply{httpStatus,
                               QJsonObject{{QStringLiteral("error"), QLatin1String(error)},
                                           {QStringLiteral("error_description"), QLatin1String(description)}}};
}

} // namespace

// Splits at "&" and "=" before decoding, so that encoded separators stay inside their value:
// "a=1&&b=x%3Dy+z" gives a as "1" and b as "x=y z". An empty body is an empty form, not a
// malformed one.
std::optional<QHash<QString, QString>> decodeForm(const QByteArray &body)
{
    QHash<QString, QString> form;
    if (body.isEmpty())
        return form;
    for (const QByteArray &pair : body.split('&')) {
        if (pair.isEmpty())
            continue;
        const int equals = pair.indexOf('=');
        // Refuses both "abc", where the index is -1, and "=abc", where it is 0. "a=" passes with
        // an empty value.
        if (equals <= 0)
            return std::nullopt;
        auto decode = [](QByteArray part) {
            // This has to come before the percent-decoding; the other way round, "%2B" would turn
            // into "+" and then into a space.
            part.replace('+', ' ');
            return QUrl::fromPercentEncoding(part);
        };
        const QString key = decode(pair.left(equals));
        // The names are compared after decoding, so "a" and "%61" count as the same field.
        if (form.contains(key))
            return std::nullopt;
        form.insert(key, decode(pair.mid(equals + 1)));
    }
    return form;
}

// Only a reference is kept, so `data` must outlive the service.
TokenService::TokenService(const PublisherData &data)
    : m_data(data)
{
}

// Returns the reply to send when the client is refused, and nothing when the request may go on. A
// client_id that is given is checked even if the settings do not require one.
std::optional<TokenService::Reply> TokenService::refuseClient(const QHash<QString, QString> &form) const
{
    const QJsonObject gateway = m_data.settings().value(QLatin1String("Gateway")).toObject();
    const QString clientID = form.value(QStringLiteral("client_id"));
    if (clientID.isEmpty()) {
        if (gateway.value(QLatin1String("ClientRequired")).toBool())
            return refusal(401, "invalid_client", "Client authentication is required.");
        return std::nullopt;
    }
    const QByteArray secret = form.value(QStringLiteral("client_secret")).toUtf8();
    for (const QJsonValue &value : gateway.value(QLatin1String("Clients")).toArray()) {
        const QJsonObject client = value.toObject();
        if (client.value(QLatin1String("ClientID")).toString() != clientID)
            continue;
        if (verifyPassword(client.value(QLatin1String("ClientSecretHash")).toString().toUtf8(), secret))
            return std::nullopt;
        // The first entry with this identifier decides. After a wrong secret the search stops, and
        // the client gets the same answer as an unknown one.
        break;
    }
    return refusal(401, "invalid_client", "Client authentication failed.");
}

TokenService::Reply TokenService::grant(const QByteArray &contentType, const QByteArray &formBody)
{
    // Compares only the start, since parameters such as "; charset=utf-8" may follow the type.
    if (!contentType.toLower().startsWith("application/x-www-form-urlencoded"))
        return refusal(400, "invalid_request", "The request must be form-encoded.");
    const auto form = decodeForm(formBody);
    if (!form)
        return refusal(400, "invalid_request", "The form body is malformed.");
    if (auto refused = refuseClient(*form))
        return *refused;

    const QString grantType = form->value(QStringLiteral("grant_type"));
    if (grantType == QLatin1String("password")) {
        const QString userName = form->value(QStringLiteral("username"));
        const QByteArray password = form->value(QStringLiteral("password")).toUtf8();
        // A missing password field is a malformed request, but an empty password is a value like
        // any other and goes on to verification.
        if (userName.isEmpty() || !form->contains(QStringLiteral("password")))
            return refusal(400, "invalid_request", "A user name and a password are required.");
        const auto user = m_data.user(userName);
        if (!user || !verifyPassword(user->passwordHash, password))
            return refusal(400, "invalid_grant", "The user name or password is incorrect.");
        quint64 session = 0;
        {
            // The lock ends with this block because issue() takes the same mutex, which is not
            // recursive. Counting up before use makes the first session 1 and leaves 0 free to
            // mean "none" in endSessionsOf().
            std::lock_guard lock(m_mutex);
            session = ++m_lastSession;
        }
        return issue(user->userName, session, QDateTime::currentMSecsSinceEpoch());
    }
    if (grantType == QLatin1String("refresh_token")) {
        const QByteArray refreshToken = form->value(QStringLiteral("refresh_token")).toUtf8();
        // Ninety days from the password grant unless the folder says otherwise.
        int chainLifetime = m_data.settings()
                                .value(QLatin1String("Gateway"))
                                .toObject()
                                .value(QLatin1String("RefreshChainLifetime"))
                                .toInt(90 * 86400);
        RefreshToken found;
        {
            std::lock_guard lock(m_mutex);
            const qint64 now = QDateTime::currentMSecsSinceEpoch();
            // A positive override wins over the folder, and a folder value of 0 or less falls back
            // to ninety days. Since tokens store when their chain started and not when it ends, a
            // changed limit also applies to existing sign-ins.
            if (m_chainLifetime > 0)
                chainLifetime = m_chainLifetime;
            if (chainLifetime <= 0)
                chainLifetime = 90 * 86400;
            // Drops records that are past their expiry, so the table does not keep them for good.
            // A token replayed after that is merely unknown: it is refused, but its session goes
            // on.
            for (auto it = m_usedRefreshTokens.begin(); it != m_usedRefreshTokens.end();)
                it = it->expiresAtMs <= now ? m_usedRefreshTokens.erase(it) : std::next(it);
            if (const auto used = m_usedRefreshTokens.constFind(refreshToken); used != m_usedRefreshTokens.constEnd()) {
                // A refresh token works once. The same one again means two holders: whoever
                // has the newer tokens may be the thief, so the whole session ends.
                endSessionLocked(used->session);
                return refusal(400, "invalid_grant", "The refresh token is invalid or has expired.");
            }
            // Each refresh token works once: the new grant carries its successor.
            found = m_refreshTokens.take(refreshToken);
            if (!found.userName.isEmpty()) {
                // Each renewal starts the refresh token's lifetime again, but not its chain's:
                // however busy the sign-in keeps it, the user gives the password again in the end.
                if (found.expiresAtMs <= now || found.chainStartedAtMs + qint64(chainLifetime) * 1000 <= now)
                    found = RefreshToken{};
                else
                    m_usedRefreshTokens.insert(refreshToken, found);
            }
        }
        // The user is looked up again, so a token whose user can no longer be found is refused.
        if (refreshToken.isEmpty() || found.userName.isEmpty() || !m_data.user(found.userName))
            return refusal(400, "invalid_grant", "The refresh token is invalid or has expired.");
        // Passing on the old session and start time keeps the chain's limit where it was. The
        // access token issued earlier is not withdrawn and works until its own expiry.
        return issue(found.userName, found.session, found.chainStartedAtMs);
    }
    return refusal(400, "unsupported_grant_type", "The grant type is not supported.");
}

// Must be called without m_mutex held, since it locks it. For each lifetime a positive override
// comes first, then the folder's setting, then the built-in default.
TokenService::Reply TokenService::issue(const QString &userName, quint64 session, qint64 chainStartedAtMs)
{
    const QJsonObject gateway = m_data.settings().value(QLatin1String("Gateway")).toObject();
    int lifetime = gateway.value(QLatin1String("AccessTokenLifetime")).toInt(3600);
    // Thirty days unless the folder says otherwise; each renewal starts a new one.
    int refreshLifetime = gateway.value(QLatin1String("RefreshTokenLifetime")).toInt(30 * 86400);
    const QByteArray access = randomHex(32);
    const QByteArray refresh = randomHex(32);
    {
        std::lock_guard lock(m_mutex);
        if (m_lifetime > 0)
            lifetime = m_lifetime;
        if (m_refreshLifetime > 0)
            refreshLifetime = m_refreshLifetime;
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // The expiry is fixed here as a point in time, 3,600,000 ms ahead for the default
        // lifetime, so a later setLifetime() does not touch tokens already issued.
        m_accessTokens.insert(access, AccessToken{userName, session, now + qint64(lifetime) * 1000});
        m_refreshTokens.insert(refresh,
                               RefreshToken{userName, session, now + qint64(refreshLifetime) * 1000, chainStartedAtMs});
    }
    return Reply{200, QJsonObject{{QStringLiteral("access_token"), QString::fromLatin1(access)},
                                  {QStringLiteral("token_type"), QStringLiteral("bearer")},
                                  {QStringLiteral("expires_in"), lifetime},
                                  {QStringLiteral("refresh_token"), QString::fromLatin1(refresh)}}};
}

// Without `refreshTokensToo` a client can still renew its session. With it, the records of used
// tokens go as well, so an old refresh token is then simply unknown. The session counter is kept,
// and numbers are not reused.
void TokenService::expireTokens(bool refreshTokensToo)
{
    std::lock_guard lock(m_mutex);
    m_accessTokens.clear();
    if (refreshTokensToo) {
        m_refreshTokens.clear();
        m_usedRefreshTokens.clear();
    }
}

// The caller must hold m_mutex; locking it again here would deadlock. The records of used tokens
// stay, so further replays are still recognised.
void TokenService::endSessionLocked(quint64 session)
{
    for (auto it = m_accessTokens.begin(); it != m_accessTokens.end();)
        it = it->session == session ? m_accessTokens.erase(it) : std::next(it);
    for (auto it = m_refreshTokens.begin(); it != m_refreshTokens.end();)
        it = it->session == session ? m_refreshTokens.erase(it) : std::next(it);
}

void TokenService::setRefreshLifetime(int seconds)
{
    std::lock_guard lock(m_mutex);
    m_refreshLifetime = seconds;
}

void TokenService::setChainLifetime(int seconds)
{
    std::lock_guard lock(m_mutex);
    m_chainLifetime = seconds;
}

void TokenService::setLifetime(int seconds)
{
    std::lock_guard lock(m_mutex);
    m_lifetime = seconds;
}

void TokenService::endSessionsOf(const QString &userName, const QByteArray &keptAccessToken)
{
    std::lock_guard lock(m_mutex);
    auto isUser = [&](const QString &name) { return name.compare(userName, Qt::CaseInsensitive) == 0; };
    // The kept session is the one the change was made in; a token of another user keeps nothing.
    quint64 kept = 0;
    if (const auto it = m_accessTokens.constFind(keptAccessToken); it != m_accessTokens.constEnd() && isUser(it->userName))
        kept = it->session;
    // With `kept` at 0 all of the user's tokens go. If the user has sessions 4 and 7 and the kept
    // token belongs to 7, only those of 4 are removed.
    for (auto it = m_accessTokens.begin(); it != m_accessTokens.end();)
        it = isUser(it->userName) && (kept == 0 || it->session != kept) ? m_accessTokens.erase(it) : std::next(it);
    for (auto it = m_refreshTokens.begin(); it != m_refreshTokens.end();)
        it = isUser(it->userName) && (kept == 0 || it->session != kept) ? m_refreshTokens.erase(it) : std::next(it);
}

// A token counts as expired from the very millisecond of its expiry, and is removed when it is
// presented after that. This lookup can therefore change the table.
std::optional<QString> TokenService::userForAccessToken(const QByteArray &token)
{
    std::lock_guard lock(m_mutex);
    auto it = m_accessTokens.find(token);
    if (it == m_accessTokens.end())
        return std::nullopt;
    if (it->expiresAtMs <= QDateTime::currentMSecsSinceEpoch()) {
        m_accessTokens.erase(it);
        return std::nullopt;
    }
    return it->userName;
}

} // namespace samplepublisher
