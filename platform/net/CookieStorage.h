#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <memory>

class QNetworkCookie;

namespace platform::net {

// Cookies that sessions share: the process-wide store of default sessions, or one store per
// ephemeral session. Held in memory only; safe from any thread. The store lives in the network
// module with the sessions that fill it (platform/net/network); asking for one loads it.
class CookieStorage
{
public:
    // Null when the network module cannot be loaded: then no session ever ran, and there are no
    // cookies to keep or forget.
    static std::shared_ptr<CookieStorage> shared();
    // A store of its own; null as above.
    static std::shared_ptr<CookieStorage> create();

    virtual ~CookieStorage();

    virtual QList<QNetworkCookie> cookies() const = 0;
    virtual QList<QNetworkCookie> cookiesForUrl(const QUrl &url) const = 0;
    // Stores the cookies a response to `url` set, as a browser's cookie jar accepts them.
    virtual void setCookiesFromUrl(const QList<QNetworkCookie> &cookies, const QUrl &url) = 0;
    virtual void deleteAllCookies() = 0;
    // Deletes every cookie that would be sent to `host`: those of the host itself and of the
    // domains it lies in. Answers how many went; an empty host deletes none.
    virtual int deleteCookiesForHost(const QString &host) = 0;
    // Deletes the cookies whose domain is exactly `domain` (letter case and a leading dot
    // count). Answers how many went.
    virtual int deleteCookiesWithDomain(const QString &domain) = 0;
};

} // namespace platform::net
