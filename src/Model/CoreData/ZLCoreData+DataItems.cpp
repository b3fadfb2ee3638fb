/*
 * Finds data items, actions and action dispatches by their identifiers, and deletes a dispatch.
 * The dispatch methods share one path: allActionDispatchs reads the full list by date, and the
 * search and the deletion then walk it in memory. Lookups that come back empty do not tell a
 * missing record from a failed read, which is only logged; allActionDispatchs does tell them
 * apart.
 */
#include "Model/CoreData/ZLCoreData.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLActionDispatch.h"
#include "Model/CoreData/ZLDataItem.h"
#include "platform/foundation/Log.h"
#include "platform/store/FetchRequest.h"

using platform::store::Key;

// A null `context` means the main one. performAndWait returns only after the block has run, which
// is what lets the block write to the local `result` by reference.
ZLCoreData::Ref<ZLDataItem> ZLCoreData::dataItemByID(const QString &dataItemID, const ContextRef &context)
{
    const ContextRef target = context ? context : mainContext();
    if (!target)
        return {};
    Ref<ZLDataItem> result;
    target->performAndWait([&] {
        platform::Error error;
        result = target->fetchOne<ZLDataItem>(Key(ZLDataItem::Keys::dataItemID) == dataItemID, &error);
        if (error)
            ZLOG_ERROR(QStringLiteral("DataItem id:%1 fetch error: %2").arg(dataItemID, error.localizedDescription()));
    });
    return result;
}

// nullopt stands for a closed store or a failed fetch, an empty list for no dispatches.
std::optional<QList<ZLCoreData::Ref<ZLActionDispatch>>> ZLCoreData::allActionDispatchs()
{
    const ContextRef main = mainContext();
    if (!main)
        return std::nullopt;
    platform::Error error;
    QList<Ref<ZLActionDispatch>> records = main->fetch<ZLActionDispatch>(
        platform::store::FetchRequest(ZLActionDispatch::entityName()).sortedBy(QString::fromLatin1(ZLActionDispatch::Keys::dispatchDate)), &error);
    if (error) {
        ZLOG_ERROR(error.localizedDescription());
        return std::nullopt;
    }
    return records;
}

ZLCoreData::Ref<ZLActionDispatch> ZLCoreData::actionDispatchWithID(const QString &writeBackID)
{
    const std::optional<QList<Ref<ZLActionDispatch>>> records = allActionDispatchs();
    if (!records) {
        ZLOG_ERROR(QStringLiteral("action dispathces fetch from core data failed"));
        return {};
    }
    // The list is sorted by dispatchDate, so if several dispatches hold the identifier, the first
    // in that order is returned.
    for (const Ref<ZLActionDispatch> &record : *records)
        if (record->writeBackIDs().contains(writeBackID))
            return record;
    return {};
}

// Deletes the first match only and stops. The error returned is set just for a failed save: an
// unknown identifier and an unreadable list both give an empty one.
platform::Error ZLCoreData::deleteDispatchWithID(const QString &dispatchID)
{
    const ContextRef main = mainContext();
    const std::optional<QList<Ref<ZLActionDispatch>>> records = allActionDispatchs();
    if (!main || !records)
        return {};
    for (const Ref<ZLActionDispatch> &record : *records) {
        if (record->dispatchID() != dispatchID)
            continue;
        main->deleteObject(record.get());
        platform::Error error;
        if (!main->save(&error)) {
            logSaveFailure(error);
            return error;
        }
        return {};
    }
    return {};
}

ZLCoreData::Ref<ZLAction> ZLCoreData::actionWithID(const QString &actionID)
{
    const ContextRef main = mainContext();
    if (!main)
        return {};
    platform::Error error;
    Ref<ZLAction> action = main->fetchOne<ZLAction>(Key(ZLAction::Keys::actionID) == actionID, &error);
    if (error) {
        ZLOG_ERROR(error.localizedDescription());
        return {};
    }
    return action;
}
