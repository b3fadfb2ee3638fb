#include "Model/ZLLocationHandler.h"

#include <atomic>

namespace {
std::atomic<bool> g_permission{false};
}

ZLLocationHandler &ZLLocationHandler::defaultHandler()
{
    static ZLLocationHandler handler;
    return handler;
}

bool ZLLocationHandler::hasPerrmition()
{
    return g_permission.load();
}

std::optional<ZLLocation> ZLLocationHandler::getCurrentLocation()
{
    return m_lastKnown;
}

void ZLLocationHandler::setPermissionForTesting(bool granted)
{
    g_permission.store(granted);
}

void ZLLocationHandler::setLastKnownLocationForTesting(std::optional<ZLLocation> location)
{
    m_lastKnown = std::move(location);
}
