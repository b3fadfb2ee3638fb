#pragma once

#include <QList>
#include <QMutex>
#include <QNetworkCookie>
#include <QUrl>

#include <memory>

namespace platform::net {

// Cookies that sessions share: the process-wide store of default sessions, or one store per
// ephemeral session. Held in memory only; safe from any thread.
class CookieStorage
{
public:
    static std::shared_ptr<CookieStorage> shared();

    QList<QNetworkCookie> cookies() const;
    QList<QNetworkCookie> cookiesForUrl(const QUrl &url) const;
    // Stores the cookies a response to `url` set, as a browser's cookie jar accepts them.
    void setCookiesFromUrl(const QList<QNetworkCookie> &cookies, const QUrl &url);
    void deleteAllCookies();
    // Deletes every cookie that would be sent to `host`: those of the host itself and of the
    // domains it lies in. Answers how many went; an empty host deletes none.
    int deleteCookiesForHost(const QString &host);
    // Deletes the cookies whose domain is exactly `domain` (letter case and a leading dot
    // count). Answers how many went.
    int deleteCookiesWithDomain(const QString &domain);

private:
    mutable QMutex m_mutex;
    QList<QNetworkCookie> m_cookies;
};

} // namespace platform::net
