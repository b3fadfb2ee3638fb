/*
 * Empties a table parameter item by item, with one save for the whole batch.
 */
#include "Model/CoreData/ZLSelectionFamily.h"

#include "Model/CoreData/ZLTableParameterItem.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Log.h"
#include "platform/store/Context.h"

void ZLSelectionFamily::wipeItems(const QList<platform::store::Ref<ZLTableParameterItem>> &items,
                                  platform::store::Context *tableContext)
{
    // An item that no context holds is passed over.
    for (const platform::store::Ref<ZLTableParameterItem> &item : items)
        if (platform::store::Context *holder = item->managedObjectContext())
            holder->deleteObject(item.get());
    // The deletions are already made here; without a table context this function leaves them
    // unsaved.
    if (!tableContext)
        return;
    platform::Error error;
    if (!tableContext->save(&error))
        ZLOG_ERROR(QStringLiteral("Error Deleting action table param items: %1").arg(error.localizedDescription()));
}
