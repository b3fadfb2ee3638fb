// The store gateway's back-navigation stack and push report marker, on the main context.
#include "Model/CoreData/ZLCoreData.h"

#include "Model/CoreData/ZLBackNavStackItem.h"
#include "Model/CoreData/ZLPushReportItem.h"
#include "Model/CoreData/ZLReport.h"
#include "platform/foundation/Log.h"

#include <QDateTime>

using platform::Error;
using platform::store::FetchRequest;
using platform::store::Ref;

namespace {

// Saves the main context; a failure is logged with `message` and answered.
Error saveMain(const QString &message)
{
    return ZLCoreData::saveLoggingFailure(ZLCoreData::mainContext(), message);
}

// The stack newest first; a failed read is logged and answered in `error`.
QList<Ref<ZLBackNavStackItem>> stackOn(const ZLCoreData::ContextRef &context, Error &error)
{
    FetchRequest request(ZLBackNavStackItem::entityName());
    request.sortedBy(QString::fromLatin1(ZLBackNavStackItem::Keys::createDate), false)
        .sortedBy(QString::fromLatin1(ZLBackNavStackItem::Keys::pushOrdinal), false);
    const QList<Ref<ZLBackNavStackItem>> items = context->fetch<ZLBackNavStackItem>(request, &error);
    if (error) {
        ZLOG_ERROR(QStringLiteral("get back stack items array error: %1").arg(error.localizedDescription()));
        return {};
    }
    return items;
}

// Reads the stack and, when it holds an entry, lets `change` alter it (newest first) and saves,
// a failed save logged with `saveFailure`. An empty stack is no change and no error.
template <class Change>
Error changeStack(const QString &saveFailure, Change change)
{
    const ZLCoreData::ContextRef context = ZLCoreData::mainContext();
    if (!context)
        return ZLCoreData::noStoreError();
    Error error;
    const QList<Ref<ZLBackNavStackItem>> stack = stackOn(context, error);
    if (error || stack.isEmpty())
        return error;
    change(*context, stack);
    return saveMain(saveFailure);
}

// The one marker row, if any; a failed read is logged and answered in `error`.
Ref<ZLPushReportItem> pushItemOn(const ZLCoreData::ContextRef &context, Error &error)
{
    const QList<Ref<ZLPushReportItem>> items =
        context->fetch<ZLPushReportItem>(FetchRequest(ZLPushReportItem::entityName()), &error);
    if (error) {
        ZLOG_ERROR(QStringLiteral("fetch Push item error: %1").arg(error.localizedDescription()));
        return {};
    }
    return items.isEmpty() ? Ref<ZLPushReportItem>() : items.first();
}

} // namespace

Error ZLCoreData::saveBackStackItemParameters(const QVariantList &parameters, const QString &reportID)
{
    const ContextRef context = mainContext();
    if (!context)
        return noStoreError();
    // Two pushes within one clock tick share their date; the ordinal keeps them in push order.
    Error error;
    const QList<Ref<ZLBackNavStackItem>> stack = stackOn(context, error);
    if (error)
        return error;
    const qint64 ordinal = stack.isEmpty() ? 1 : stack.first()->pushOrdinal() + 1;
    Ref<ZLBackNavStackItem> item = context->insert<ZLBackNavStackItem>();
    item->setParametersArray(parameters);
    item->setCreateDate(QDateTime::currentDateTime());
    item->setPushOrdinal(ordinal);
    item->setReportID(reportID);
    return saveMain(QStringLiteral("save back nav item error: %1"));
}

QList<ZLCoreData::Ref<ZLBackNavStackItem>> ZLCoreData::backStackArray()
{
    const ContextRef context = mainContext();
    if (!context)
        return {};
    Error error;
    return stackOn(context, error);
}

Error ZLCoreData::deleteBackStackMostRecentNavItem()
{
    return changeStack(QStringLiteral("delete recent nav item error:%1"),
                       [](platform::store::Context &context, const QList<Ref<ZLBackNavStackItem>> &stack) {
                           context.deleteObject(stack.first().get());
                       });
}

Error ZLCoreData::deleteAllBackStackItems()
{
    return changeStack(QStringLiteral("delete recent nav item error:%1"),
                       [](platform::store::Context &context, const QList<Ref<ZLBackNavStackItem>> &stack) {
                           for (const Ref<ZLBackNavStackItem> &item : stack)
                               context.deleteObject(item.get());
                       });
}

Error ZLCoreData::updateRecentItemSlicerDict(const QVariantMap &slicerDict, const QString &templateID)
{
    return changeStack(QStringLiteral("save recent nav item error:%1"),
                       [&](platform::store::Context &, const QList<Ref<ZLBackNavStackItem>> &stack) {
                           stack.first()->setSlicersDict(slicerDict);
                           stack.first()->setTemplateID(templateID);
                       });
}

Error ZLCoreData::updateRecentItemSlicerDict(const QHash<QString, QList<Ref<ZLSlicerValue>>> &selectedSlicers,
                                             const QString &templateID)
{
    return updateRecentItemSlicerDict(ZLBackNavStackItem::slicersDictWithSelectedSlicers(selectedSlicers), templateID);
}

ZLCoreData::Ref<ZLBackNavStackItem> ZLCoreData::navigateBackToItem()
{
    const QList<Ref<ZLBackNavStackItem>> stack = backStackArray();
    return stack.size() < 2 ? Ref<ZLBackNavStackItem>() : stack.at(1);
}

Error ZLCoreData::savePushReportID(const QString &reportID, const QString &tabID)
{
    const ContextRef context = mainContext();
    if (!context)
        return noStoreError();
    Error error;
    Ref<ZLPushReportItem> item = pushItemOn(context, error);
    // A read that failed must not add a second marker row.
    if (error)
        return error;
    if (!item)
        item = context->insert<ZLPushReportItem>();
    item->setOpenReportID(reportID);
    item->setOpenTabID(tabID);
    item->setWasOpen(false);
    return saveMain(QStringLiteral("save push item error %1"));
}

ZLCoreData::Ref<ZLPushReportItem> ZLCoreData::pushReportItem()
{
    const ContextRef context = mainContext();
    if (!context)
        return {};
    Error error;
    return pushItemOn(context, error);
}
