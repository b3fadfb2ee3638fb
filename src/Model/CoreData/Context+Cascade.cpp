/*
 * Saves a context and climbs to its parents by recursion, moving on even from a context that had
 * nothing to save.
 */
#include "Model/CoreData/Context+Cascade.h"

#include "platform/store/Context.h"

bool cascadeSave(platform::store::Context &context, platform::Error *error)
{
    bool result = true;
    if (context.hasChanges())
        result = context.save(error);
    if (result && context.parent()) {
        platform::store::Context &parent = *context.parent();
        // The block uses this frame's `result` and `error` by reference, so the call has to wait.
        parent.performAndWait([&] { result = cascadeSave(parent, error); });
    }
    return result;
}
