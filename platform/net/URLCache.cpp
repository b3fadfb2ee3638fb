/*
 * Keeps a process-wide table of clearing callbacks under integer handles and runs them all on
 * request; it stores no responses itself.
 */
#include "platform/net/URLCache.h"

#include <QMutexLocker>

#include <vector>

namespace platform::net {

URLCache &URLCache::shared()
{
    static URLCache cache;
    return cache;
}

int URLCache::addCache(Clearer clear)
{
    QMutexLocker lock(&m_mutex);
    const int handle = m_next++;
    // An empty clearer still gets a handle but no entry, so removing that handle later erases
    // nothing.
    if (clear)
        m_caches.emplace(handle, std::move(clear));
    return handle;
}

void URLCache::removeCache(int handle)
{
    QMutexLocker lock(&m_mutex);
    m_caches.erase(handle);
}

void URLCache::removeAllCachedResponses()
{
    // Called outside the lock: a clearer may add or remove caches.
    std::vector<Clearer> clearers;
    {
        QMutexLocker lock(&m_mutex);
        for (const auto &[handle, clear] : m_caches)
            clearers.push_back(clear);
    }
    for (const Clearer &clear : clearers)
        clear();
}

} // namespace platform::net
