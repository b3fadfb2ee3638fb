#pragma once

#include "platform/net/CookieStorage.h"

#include <QString>

#include <memory>

namespace platform::net {

// How a session is made: where its cookies live, and whether it keeps responses on disk. Nothing
// is written to disk by either kind unless a disk cache folder is set; an ephemeral configuration
// also keeps its cookies to itself. Time-outs, cache rules and headers
// belong to each request.
class SessionConfiguration
{
public:
    // Cookies in the process-wide store.
    static SessionConfiguration defaultSessionConfiguration();
    // Cookies, credentials and caches held by the session alone, in memory, gone with it.
    static SessionConfiguration ephemeralSessionConfiguration();

    bool isEphemeral() const { return m_ephemeral; }
    // The store a new session uses; every session of an ephemeral configuration gets its own.
    std::shared_ptr<CookieStorage> cookieStorageForNewSession() const;

    // A folder (the caches folder's own, never one from outside input) where responses that HTTP
    // lets be cached are kept, and read back for requests whose cache policy allows it; at most
    // `maximumBytes` in all. The empty text (the default): no disk cache.
    void setDiskCache(const QString &folder, qint64 maximumBytes);
    const QString &diskCacheFolder() const { return m_diskCacheFolder; }
    qint64 diskCacheMaximumBytes() const { return m_diskCacheMaximumBytes; }

    // False: the session's requests carry no cookies, also after a redirect, and the cookies its
    // responses set are dropped (for servers that must never see one, such as map tiles). True by
    // default.
    void setHTTPShouldSetCookies(bool should) { m_httpShouldSetCookies = should; }
    bool httpShouldSetCookies() const { return m_httpShouldSetCookies; }

private:
    explicit SessionConfiguration(bool ephemeral) : m_ephemeral(ephemeral) {}

    bool m_ephemeral = false;
    QString m_diskCacheFolder;
    qint64 m_diskCacheMaximumBytes = 0;
    bool m_httpShouldSetCookies = true;
};

} // namespace platform::net
