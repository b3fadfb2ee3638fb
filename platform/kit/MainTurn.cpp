/*
 * Defers closures to the main queue and counts those not yet started.
 */
#include "platform/kit/MainTurn.h"

#include "platform/kit/Ref.h"

#include "platform/foundation/Dispatch.h"

namespace kit {

namespace {
int g_pending = 0;
}

void runLater(std::function<void()> work)
{
    ++g_pending;
    platform::dispatch::Queue::main()->async([work = std::move(work)] {
        // Lowered before the work runs, so running work does not count itself.
        --g_pending;
        if (work)
            work();
    });
}

int pendingLaterCount()
{
    return g_pending;
}

void detail::releaseOnLaterTurn(std::shared_ptr<const void> last)
{
    // The object dies on that turn only if no other owner remains.
    runLater([last = std::move(last)]() mutable { last.reset(); });
}

} // namespace kit
