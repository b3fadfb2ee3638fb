#pragma once

#include "platform/net/CookieStorage.h"

#include <QMutex>
#include <QNetworkCookie>

namespace platform::net {

// The cookie store of the network module: Qt's cookie-jar rules over a list held in memory.
class MemoryCookieStorage final : public CookieStorage
{
public:
    QList<QNetworkCookie> cookies() const override;
    QList<QNetworkCookie> cookiesForUrl(const QUrl &url) const override;
    void setCookiesFromUrl(const QList<QNetworkCookie> &cookies, const QUrl &url) override;
    void deleteAllCookies() override;
    int deleteCookiesForHost(const QString &host) override;
    int deleteCookiesWithDomain(const QString &domain) override;

private:
    mutable QMutex m_mutex;
    QList<QNetworkCookie> m_cookies;
};

} // namespace platform::net
