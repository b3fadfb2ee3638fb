#pragma once

#include <sodium.h>

namespace platform::secure {

// Whether libsodium is set up; the first call sets it up, once for the whole process.
inline bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace platform::secure
