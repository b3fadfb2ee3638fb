#pragma once

// Waiting for the store's queues to finish what they were given, without blocking the main
// thread on them (a block on the background queue may itself wait for the main queue).

#include "Model/CoreData/ZLCoreData.h"
#include "platform/foundation/Dispatch.h"
#include "platform/store/Context.h"

namespace tests {

// Runs the main queue until the shared store's background and main contexts have run every
// block handed to them and the main queue has taken what those blocks posted back (a save's
// completion, a merge): a harness flush returns while such work still runs. Work that a later
// network reply brings is not known here: wait for that reply's own outcome. False when
// `timeoutMilliseconds` passed first.
inline bool runMainUntilStoreIdle(int timeoutMilliseconds = 20000)
{
    int quietTurns = 0;
    return platform::dispatch::runMainUntil(
        [&] {
            const ZLCoreData::ContextRef background = ZLCoreData::backgroundContext();
            const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
            const bool idle = (!background || background->pendingWork() == 0) && (!main || main->pendingWork() == 0);
            // Each check is a turn of the main queue apart: what the last block posted has run
            // by the third quiet one.
            quietTurns = idle ? quietTurns + 1 : 0;
            return quietTurns >= 3;
        },
        timeoutMilliseconds);
}

} // namespace tests
