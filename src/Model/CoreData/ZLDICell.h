#pragma once

#include "ZLDICellBase.h"

#include <functional>
#include <memory>

// The text value of one row in one column.
class ZLDICell : public ZLDICellBase
{
public:
    // Write-back state kept in `status`.
    enum Status { StatusNone = 0, StatusWaiting = 1, StatusSucceeded = 2, StatusFailed = 3, StatusSent = 4 };

    // Deletes every cell of the store through `context`, 1000 at a time, each batch saved and
    // released before the next is fetched, then calls `completion` once on the context's queue.
    // Returns at once. A batch that cannot be saved is rolled back and ends the work (logged),
    // so a failing store neither loops nor passes over cells it never deleted.
    static void deleteRelatedEntitiesInManagedObjectContext(const std::shared_ptr<platform::store::Context> &context,
                                                            std::function<void()> completion);
};
