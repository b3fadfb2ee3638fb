#pragma once

#include <functional>

namespace kit {

// Runs `work` on a later turn of the main queue. The kit defers its own completions through
// here, so a test harness can tell when nothing the kit promised is still outstanding.
void runLater(std::function<void()> work);
// How many runLater() items have not run yet.
int pendingLaterCount();

} // namespace kit
