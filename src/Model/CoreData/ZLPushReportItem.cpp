/*
 * Sets the flags of a push marker and finds the report it names. Each mark is set before
 * saveOwnContext runs, so that the save includes it.
 */
#include "Model/CoreData/ZLPushReportItem.h"

#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLReport.h"
#include "platform/foundation/Log.h"

namespace {

// An item that belongs to no context keeps its flag unsaved, without a log entry. A failed save is
// logged, not returned, with the error text in place of %1.
void saveOwnContext(ZLPushReportItem *item, const QString &message)
{
    platform::store::Context *context = item->managedObjectContext();
    if (!context)
        return;
    platform::Error error;
    if (!context->save(&error))
        ZLOG_ERROR(message.arg(error.localizedDescription()));
}

} // namespace

void ZLPushReportItem::wasUsed()
{
    setWasOpen(true);
    saveOwnContext(this, QStringLiteral("push was used save error: %1"));
}

void ZLPushReportItem::wasScrolledToTab()
{
    setWasScrolled(true);
    saveOwnContext(this, QStringLiteral("push was scrolled save error: %1"));
}

platform::store::Ref<ZLReport> ZLPushReportItem::report() const
{
    return ZLCoreData::reportWithID(openReportID());
}
