/*
 * Gets cookie stores from the network module, so both factories load it on first use and give null
 * when it cannot be loaded.
 */
#include "platform/net/CookieStorage.h"

#include "platform/net/SessionCore.h"

namespace platform::net {

CookieStorage::~CookieStorage() = default;

std::shared_ptr<CookieStorage> CookieStorage::shared()
{
    NetworkModule *module = networkModule();
    return module ? module->sharedCookieStorage() : nullptr;
}

std::shared_ptr<CookieStorage> CookieStorage::create()
{
    NetworkModule *module = networkModule();
    return module ? module->createCookieStorage() : nullptr;
}

} // namespace platform::net
