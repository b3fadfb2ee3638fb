#include "platform/net/SessionConfiguration.h"

namespace platform::net {

SessionConfiguration SessionConfiguration::defaultSessionConfiguration()
{
    return SessionConfiguration(false);
}

SessionConfiguration SessionConfiguration::ephemeralSessionConfiguration()
{
    return SessionConfiguration(true);
}

std::shared_ptr<CookieStorage> SessionConfiguration::cookieStorageForNewSession() const
{
    return m_ephemeral ? std::make_shared<CookieStorage>() : CookieStorage::shared();
}

} // namespace platform::net
