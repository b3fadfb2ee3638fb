/*
 * Builds the two kinds of configuration and picks the cookie store from the kind: ephemeral makes
 * a fresh store at each call, default hands out the shared one.
 */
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
    return m_ephemeral ? CookieStorage::create() : CookieStorage::shared();
}

void SessionConfiguration::setDiskCache(const QString &folder, qint64 maximumBytes)
{
    m_diskCacheFolder = folder;
    // A negative limit is kept as 0, so -1 becomes 0.
    m_diskCacheMaximumBytes = qMax<qint64>(0, maximumBytes);
}

} // namespace platform::net
