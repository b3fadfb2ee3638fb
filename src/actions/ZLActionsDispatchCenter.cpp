#include "actions/ZLActionsDispatchCenter.h"

#include "Model/CoreData/ZLActionDispatch.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/Guid.h"
#include "platform/foundation/Log.h"
#include "platform/store/Context.h"

#include <QDateTime>

namespace {

bool isDispatchTextMap(const QVariant &value)
{
    if (value.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap map = value.toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        if (it.value().typeId() != QMetaType::QString)
            return false;
    return true;
}

bool isListOfDispatchTextMaps(const QVariant &value)
{
    if (value.typeId() != QMetaType::QVariantList)
        return false;
    const QVariantList list = value.toList();
    return std::all_of(list.cbegin(), list.cend(), isDispatchTextMap);
}

} // namespace

ZLActionsDispatchCenter &ZLActionsDispatchCenter::defaultCenter()
{
    static ZLActionsDispatchCenter center;
    return center;
}

ZLActionsDispatchCenter::ZLActionsDispatchCenter() : kDispatchUpdate(QStringLiteral("DispatchUpdated")) {}

void ZLActionsDispatchCenter::notifyUpdate()
{
    platform::NotificationCenter::defaultCenter().post(kDispatchUpdate);
}

platform::Error ZLActionsDispatchCenter::saveThenNotify(platform::store::Context &main)
{
    platform::Error error;
    if (!main.save(&error)) {
        ZLCoreData::logSaveFailure(error);
        return error;
    }
    notifyUpdate();
    return {};
}

void ZLActionsDispatchCenter::registerDispatchUpdateObserver(const QObject *observer,
                                                             platform::NotificationCenter::Handler handler)
{
    platform::NotificationCenter::defaultCenter().addObserver(observer, kDispatchUpdate, std::move(handler));
}

void ZLActionsDispatchCenter::registerDispatchUpdateObserver(std::weak_ptr<const void> observer,
                                                             platform::NotificationCenter::Handler handler)
{
    platform::NotificationCenter::defaultCenter().addObserver(std::move(observer), kDispatchUpdate, std::move(handler));
}

void ZLActionsDispatchCenter::unRegisterDispatchUpdateObserver(const void *observer)
{
    platform::NotificationCenter::defaultCenter().removeObserver(observer, kDispatchUpdate);
}

platform::Error ZLActionsDispatchCenter::createDispatchAction(const QString &actionID, const QVariantMap &actionBodyDict,
                                                              const QVariantMap &userInfo,
                                                              const std::optional<QString> &WriteBackID,
                                                              DispatchStatus status)
{
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    if (!main)
        return platform::Error(QStringLiteral("Zenlark"), 555, QStringLiteral("There is no store to keep the action in."));
    platform::store::Ref<ZLActionDispatch> record = main->insert<ZLActionDispatch>();
    record->setDispatchID(Guid::randomGuid().description());
    record->setActionID(actionID);
    record->setDispatchDate(QDateTime::currentDateTime());
    record->setActionDodyDict(actionBodyDict);
    const QVariant params = userInfo.value(QStringLiteral("ParamsArray"));
    if (isListOfDispatchTextMaps(params))
        record->setParamsArray(params.toList());
    const QVariant info = userInfo.value(QStringLiteral("ArbitaryInfo"));
    if (isDispatchTextMap(info))
        record->setUserInfo(info.toMap());
    record->setWriteBackIDs(WriteBackID ? QStringList{*WriteBackID} : QStringList());
    record->setStatus(int(rawValue(status)));
    return saveThenNotify(*main);
}

platform::Error ZLActionsDispatchCenter::deleteActionDispatch(const QString &dispatchID)
{
    return ZLCoreData::deleteDispatchWithID(dispatchID);
}

platform::Error ZLActionsDispatchCenter::setStatus(DispatchStatus status, const QString &forWriteBackID)
{
    const platform::store::Ref<ZLActionDispatch> record = ZLCoreData::actionDispatchWithID(forWriteBackID);
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    if (!record || !main)
        return {};
    record->setStatus(int(rawValue(status)));
    return saveThenNotify(*main);
}

QList<platform::store::Ref<ZLActionDispatch>>
ZLActionsDispatchCenter::dispatchActionsWithStatuses(const QList<DispatchStatus> &statuses) const
{
    QList<platform::store::Ref<ZLActionDispatch>> kept;
    const std::optional<QList<platform::store::Ref<ZLActionDispatch>>> records = ZLCoreData::allActionDispatchs();
    if (!records || statuses.isEmpty())
        return kept;
    for (const platform::store::Ref<ZLActionDispatch> &record : *records) {
        // A stored value outside 0 to 5 is no status, so no status list holds it.
        const std::optional<DispatchStatus> status = dispatchStatusWithRawValue(record->status());
        if (status && statuses.contains(*status))
            kept.append(record);
    }
    return kept;
}

QList<platform::store::Ref<ZLActionDispatch>> ZLActionsDispatchCenter::dispatchPendingActions() const
{
    return dispatchActionsWithStatuses({DispatchStatus::waiting});
}
