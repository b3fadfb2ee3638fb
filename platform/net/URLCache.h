#pragma once

#include <QMutex>

#include <functional>
#include <map>

namespace platform::net {

// The process-wide cache of responses. The sessions of this layer keep no responses of their
// own; a facility that does (the web engine's profile) adds how to empty its cache, so that
// removing all cached responses reaches every answer the process kept. Safe from any thread;
// each clearer runs on the thread that removes.
class URLCache
{
public:
    using Clearer = std::function<void()>;

    static URLCache &shared();

    // Answers a handle for removeCache().
    int addCache(Clearer clear);
    void removeCache(int handle);
    void removeAllCachedResponses();

private:
    QMutex m_mutex;
    std::map<int, Clearer> m_caches;
    int m_next = 1;
};

} // namespace platform::net
