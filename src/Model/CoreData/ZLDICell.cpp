/*
 * Empties the store of cells by repeating fetch, delete and save on the context's queue until a
 * fetch brings nothing or a save fails.
 */
#include "Model/CoreData/ZLDICell.h"

#include "Model/CoreData/Context+Cascade.h"
#include "platform/foundation/Log.h"
#include "platform/store/Context.h"
#include "platform/store/FetchRequest.h"

void ZLDICell::deleteRelatedEntitiesInManagedObjectContext(const std::shared_ptr<platform::store::Context> &context,
                                                            std::function<void()> completion)
{
    // Without a context there is no queue to use, so completion runs at once on the caller's
    // thread.
    if (!context) {
        if (completion)
            completion();
        return;
    }
    context->perform([context, completion = std::move(completion)] {
        constexpr int batchSize = 1000;
        for (;;) {
            platform::Error error;
            // No offset is needed, since each saved batch is gone from the next fetch: 2,500 cells
            // come as 1000, 1000 and 500, and a fourth, empty fetch ends the loop.
            QList<platform::store::Ref<ZLDICell>> batch =
                context->fetch<ZLDICell>(platform::store::FetchRequest(entityName()).limit(batchSize), &error);
            if (batch.isEmpty())
                break;
            for (const platform::store::Ref<ZLDICell> &cell : batch)
                context->deleteObject(cell.get());
            batch.clear();
            if (!cascadeSave(*context, &error)) {
                // The unsaved deletions would hide these cells from the next fetch and be
                // written by some later, unrelated save: undo them and stop here.
                ZLOG_ERROR(QStringLiteral("Deleting cells failed: %1").arg(error.localizedDescription()));
                context->rollback();
                break;
            }
        }
        if (completion)
            completion();
    });
}
