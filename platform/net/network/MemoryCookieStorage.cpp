/*
 * Keeps cookies in a plain list behind a mutex, with nothing written to disk. Matching and storing
 * by URL go through a temporary Qt jar filled from the list, while the deletions work on the list
 * directly.
 */
#include "platform/net/network/MemoryCookieStorage.h"

#include <QDateTime>
#include <QMutexLocker>
#include <QNetworkCookieJar>

namespace platform::net {

namespace {

// Qt's jar holds the rules for which cookie goes where; this one only lends them.
class RuleJar : public QNetworkCookieJar
{
public:
    using QNetworkCookieJar::allCookies;
    using QNetworkCookieJar::setAllCookies;
};

} // namespace

QList<QNetworkCookie> MemoryCookieStorage::cookies() const
{
    QMutexLocker lock(&m_mutex);
    return m_cookies;
}

QList<QNetworkCookie> MemoryCookieStorage::cookiesForUrl(const QUrl &url) const
{
    RuleJar jar;
    {
        QMutexLocker lock(&m_mutex);
        // Most requests meet an empty store: no jar's rules to run.
        if (m_cookies.isEmpty())
            return {};
        // The jar has its own list from here on, so the matching below runs without the lock.
        jar.setAllCookies(m_cookies);
    }
    return jar.cookiesForUrl(url);
}

void MemoryCookieStorage::setCookiesFromUrl(const QList<QNetworkCookie> &cookies, const QUrl &url)
{
    // Held from filling the jar to taking its list back; otherwise a change made by another thread
    // in between would be overwritten.
    QMutexLocker lock(&m_mutex);
    RuleJar jar;
    jar.setAllCookies(m_cookies);
    jar.setCookiesFromUrl(cookies, url);
    m_cookies = jar.allCookies();
}

void MemoryCookieStorage::deleteAllCookies()
{
    QMutexLocker lock(&m_mutex);
    m_cookies.clear();
}

int MemoryCookieStorage::deleteCookiesForHost(const QString &host)
{
    const QString wanted = host.trimmed().toLower();
    if (wanted.isEmpty())
        return 0;
    QMutexLocker lock(&m_mutex);
    const qsizetype before = m_cookies.size();
    m_cookies.removeIf([&wanted](const QNetworkCookie &cookie) {
        QString domain = cookie.domain().toLower();
        while (domain.startsWith(QLatin1Char('.')))
            domain.remove(0, 1);
        return !domain.isEmpty() && (wanted == domain || wanted.endsWith(QLatin1Char('.') + domain));
    });
    return int(before - m_cookies.size());
}

int MemoryCookieStorage::deleteCookiesWithDomain(const QString &domain)
{
    QMutexLocker lock(&m_mutex);
    const qsizetype before = m_cookies.size();
    // Compared exactly, so case and a leading dot count: "example.com" leaves ".example.com" in
    // place.
    m_cookies.removeIf([&domain](const QNetworkCookie &cookie) { return cookie.domain() == domain; });
    return int(before - m_cookies.size());
}

} // namespace platform::net
