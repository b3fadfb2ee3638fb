#pragma once

// Waiting past a product's own timer without guessing how late a busy machine runs it.

#include "platform/foundation/Dispatch.h"

#include <algorithm>
#include <memory>

namespace tests {

// Runs the main queue until a timer of `milliseconds`, started now, has fired and the work it
// posted has run. Timers started earlier with a shorter interval fire first, and what they post
// to the main queue runs before it: afterwards a check that such a timer did *not* do something
// tells the truth, however slow the machine. False when even that never came.
inline bool runMainPast(int milliseconds)
{
    auto reached = std::make_shared<bool>(false);
    platform::dispatch::Queue::main()->after(milliseconds, [reached] { *reached = true; });
    return platform::dispatch::runMainUntil([&] { return *reached; }, std::max(0, milliseconds) + 30000);
}

// Runs the main queue until what was posted to it before this call has run.
inline bool runMainPosted()
{
    return runMainPast(0);
}

} // namespace tests
