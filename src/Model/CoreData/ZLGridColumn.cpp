/*
 * Changes a column's visibility and saves it through the main context, answering with an empty
 * Error on success.
 */
#include "Model/CoreData/ZLGridColumn.h"

#include "Model/CoreData/ZLCoreData.h"
#include "platform/foundation/Log.h"

platform::Error ZLGridColumn::saveIsPrimary(bool isPrimary)
{
    setIsPrimary(isPrimary);
    // Showing a column again does not bring back its frozen flag.
    if (!isPrimary)
        setIsFrozen(false);
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    if (!main)
        return platform::Error(QStringLiteral("ZLCoreData"), 1, QStringLiteral("The column could not be saved."));
    platform::Error error;
    if (main->save(&error))
        return {};
    // One arg() for both: a "%2" in the friendly name stays as it is.
    ZLOG_ERROR(QStringLiteral("GridColumn %1 Save IsPrimary to %2 failed")
                   .arg(columnFriendlyName(), QString::number(isPrimary ? 1 : 0)));
    // An empty Error would read as success, so a failed save that gave no details gets a general
    // one.
    return error ? error : platform::Error(QStringLiteral("ZLCoreData"), 1, QStringLiteral("The column could not be saved."));
}
