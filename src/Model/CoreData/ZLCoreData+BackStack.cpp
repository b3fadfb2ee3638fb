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

void saveMain(const QString &message)
{
    const ZLCoreData::ContextRef context = ZLCoreData::mainContext();
    if (!context)
        return;
    Error error;
    if (!context->save(&error))
        ZLOG_ERROR(message.arg(error.localizedDescription()));
}

} // namespace

void ZLCoreData::saveBackStackItemParameters(const QVariantList &parameters, const QString &reportID)
{
    const ContextRef context = mainContext();
    if (!context)
        return;
    // Two pushes within one clock tick share their date; the ordinal keeps them in push order.
    const QList<Ref<ZLBackNavStackItem>> stack = backStackArray();
    const qint64 ordinal = stack.isEmpty() ? 1 : stack.first()->pushOrdinal() + 1;
    Ref<ZLBackNavStackItem> item = context->insert<ZLBackNavStackItem>();
    item->setParametersArray(parameters);
    item->setCreateDate(QDateTime::currentDateTime());
    item->setPushOrdinal(ordinal);
    item->setReportID(reportID);
    saveMain(QStringLiteral("save back nav item error: %1"));
}

QList<ZLCoreData::Ref<ZLBackNavStackItem>> ZLCoreData::backStackArray()
{
    const ContextRef context = mainContext();
    if (!context)
        return {};
    FetchRequest request(ZLBackNavStackItem::entityName());
    request.sortedBy(QString::fromLatin1(ZLBackNavStackItem::Keys::createDate), false)
        .sortedBy(QString::fromLatin1(ZLBackNavStackItem::Keys::pushOrdinal), false);
    Error error;
    const QList<Ref<ZLBackNavStackItem>> items = context->fetch<ZLBackNavStackItem>(request, &error);
    if (error) {
        ZLOG_ERROR(QStringLiteral("get back stack items array error: %1").arg(error.localizedDescription()));
        return {};
    }
    return items;
}

void ZLCoreData::deleteBackStackMostRecentNavItem()
{
    const QList<Ref<ZLBackNavStackItem>> stack = backStackArray();
    if (stack.isEmpty())
        return;
    mainContext()->deleteObject(stack.first().get());
    saveMain(QStringLiteral("delete recent nav item error:%1"));
}

void ZLCoreData::deleteAllBackStackItems()
{
    const QList<Ref<ZLBackNavStackItem>> stack = backStackArray();
    if (stack.isEmpty())
        return;
    const ContextRef context = mainContext();
    for (const Ref<ZLBackNavStackItem> &item : stack)
        context->deleteObject(item.get());
    saveMain(QStringLiteral("delete recent nav item error:%1"));
}

void ZLCoreData::updateRecentItemSlicerDict(const QVariantMap &slicerDict, const QString &templateID)
{
    const QList<Ref<ZLBackNavStackItem>> stack = backStackArray();
    if (stack.isEmpty())
        return;
    stack.first()->setSlicersDict(slicerDict);
    stack.first()->setTemplateID(templateID);
    saveMain(QStringLiteral("save recent nav item error:%1"));
}

void ZLCoreData::updateRecentItemSlicerDict(const QHash<QString, QList<Ref<ZLSlicerValue>>> &selectedSlicers,
                                            const QString &templateID)
{
    updateRecentItemSlicerDict(ZLBackNavStackItem::slicersDictWithSelectedSlicers(selectedSlicers), templateID);
}

ZLCoreData::Ref<ZLBackNavStackItem> ZLCoreData::navigateBackToItem()
{
    const QList<Ref<ZLBackNavStackItem>> stack = backStackArray();
    return stack.size() < 2 ? Ref<ZLBackNavStackItem>() : stack.at(1);
}

void ZLCoreData::savePushReportID(const QString &reportID, const QString &tabID)
{
    const ContextRef context = mainContext();
    if (!context)
        return;
    Ref<ZLPushReportItem> item = pushReportItem();
    if (!item)
        item = context->insert<ZLPushReportItem>();
    item->setOpenReportID(reportID);
    item->setOpenTabID(tabID);
    item->setWasOpen(false);
    saveMain(QStringLiteral("save push item error %1"));
}

ZLCoreData::Ref<ZLPushReportItem> ZLCoreData::pushReportItem()
{
    const ContextRef context = mainContext();
    if (!context)
        return {};
    Error error;
    const QList<Ref<ZLPushReportItem>> items =
        context->fetch<ZLPushReportItem>(FetchRequest(ZLPushReportItem::entityName()), &error);
    if (error) {
        ZLOG_ERROR(QStringLiteral("fetch Push item error: %1").arg(error.localizedDescription()));
        return {};
    }
    return items.isEmpty() ? Ref<ZLPushReportItem>() : items.first();
}
