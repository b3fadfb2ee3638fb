/*
 * Points TZ at the system's zone file, unless already set.
 */
#include "platform/foundation/LocalTime.h"

#include <cstdlib>
#include <ctime>

void platform::cacheLocalTimeZone()
{
    if (std::getenv("TZ"))
        return;
    ::setenv("TZ", ":/etc/localtime", 0);
    ::tzset();
}
