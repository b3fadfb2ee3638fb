#pragma once

#include "platform/net/CookieStorage.h"

#include <memory>

namespace platform::net {

// How a session is made: where its cookies live. Nothing is written to disk by either kind; an
// ephemeral configuration also keeps its cookies to itself. Time-outs, cache rules and headers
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

private:
    explicit SessionConfiguration(bool ephemeral) : m_ephemeral(ephemeral) {}

    bool m_ephemeral = false;
};

} // namespace platform::net
