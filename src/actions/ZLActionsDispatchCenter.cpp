#include "actions/ZLActionsDispatchCenter.h"

#include "actions/ZLActionWriteBack.h"

#include "Model/CoreData/ZLActionDispatch.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/Guid.h"
#include "config/Coffer.h"
#include "config/ZLCredentialHelper.h"
#include "server/ReplyOnce.h"
#include "server/ServerManager.h"
#include "platform/foundation/Log.h"
#include "platform/kit/AlertController.h"
#include "platform/kit/Application.h"
#include "platform/kit/MainTurn.h"
#include "platform/kit/ViewController.h"
#include "platform/store/Context.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/Predicate.h"

#include <QDateTime>
#include <QHash>
#include <QJsonValue>

#include <algorithm>
#include <cmath>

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

const QString kOfflineTitle = QStringLiteral("The Internet connection appears to be offline.");

// The body to send again with the Salesforce token the credential store holds now (stored bodies
// keep none); none when a Salesforce credential needs a token and none is stored.
std::optional<QVariantMap> bodyWithCurrentCredentials(QVariantMap body)
{
    const auto found = body.constFind(QStringLiteral("ExternalCredentials"));
    if (found == body.constEnd() || found->typeId() != QMetaType::QVariantList)
        return body;
    QVariantList records = found->toList();
    bool needsToken = false;
    for (const QVariant &entry : records)
        if (entry.toMap().value(QStringLiteral("CredentialType")).toString() == QLatin1String("SalesForce"))
            needsToken = true;
    if (!needsToken)
        return body;
    const QString token = Coffer::loadStringForKey(ZLCredentialHelper::kSFTokenKey);
    if (token.isEmpty())
        return std::nullopt;
    for (QVariant &entry : records) {
        if (entry.typeId() != QMetaType::QVariantMap)
            continue;
        QVariantMap record = entry.toMap();
        if (record.value(QStringLiteral("CredentialType")).toString() != QLatin1String("SalesForce"))
            continue;
        record.insert(QStringLiteral("Token"), token);
        entry = record;
    }
    body.insert(QStringLiteral("ExternalCredentials"), records);
    return body;
}

// A write-back identifier the publisher can be asked about: a whole number in the text.
std::optional<qint64> identifierNumber(const QString &text)
{
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

void showOfflineAlert()
{
    kit::ViewController *top = kit::Application::shared().topViewController();
    if (!top) {
        ZLOG_WARNING(QStringLiteral("No screen to show an alert on"));
        return;
    }
    auto alert = kit::AlertController::create(kOfflineTitle, QString(), kit::AlertController::Style::Alert);
    alert->addAction(kit::AlertAction::create(QStringLiteral("OK"), kit::AlertAction::Style::Default));
    top->present(alert, true);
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
    // A record kept after a failed polling holds the identifier the publisher gave; one kept
    // while offline holds a placeholder no one may ask the publisher about.
    if (WriteBackID && status == DispatchStatus::failed)
        record->setPublisherWriteBackID(*WriteBackID);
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

qint64 ZLActionsDispatchCenter::countDispatchActions(const QList<DispatchStatus> &statuses, double afterSeconds,
                                                    platform::Error *error) const
{
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    if (!main) {
        if (error)
            *error = platform::Error(QStringLiteral("ZLActionsDispatchCenter"), 1, QStringLiteral("No store to count the dispatch records in"));
        return -1;
    }
    if (statuses.isEmpty() || std::isnan(afterSeconds))
        return 0;
    using Keys = ZLActionDispatch::Keys;
    using platform::store::Key;
    QVariantList raw;
    for (const DispatchStatus status : statuses)
        raw.append(QVariant::fromValue(qint64(rawValue(status))));
    // Dates are kept to the millisecond, so "after" a fraction of one is after its whole part;
    // a threshold past either end of what a date holds leaves no record, or every dated one.
    constexpr double Limit = 8.0e15;
    const double millis = std::floor(afterSeconds * 1000.0);
    if (millis >= Limit)
        return 0;
    platform::store::Predicate dated = Key(Keys::dispatchDate).isNotNull();
    if (millis > -Limit)
        dated = Key(Keys::dispatchDate) > QDateTime::fromMSecsSinceEpoch(qint64(millis), Qt::UTC);
    platform::Error failure;
    const qint64 count = main->countForFetchRequest(
        platform::store::FetchRequest(ZLActionDispatch::entityName()).where(Key(Keys::status).in(raw) && dated), &failure);
    if (failure || count < 0) {
        if (error)
            *error = failure;
        return -1;
    }
    return count;
}

QList<platform::store::Ref<ZLActionDispatch>> ZLActionsDispatchCenter::dispatchPendingActions() const
{
    return dispatchActionsWithStatuses({DispatchStatus::waiting});
}

QList<platform::store::Ref<ZLActionDispatch>> ZLActionsDispatchCenter::openDispatchActions() const
{
    QList<platform::store::Ref<ZLActionDispatch>> kept;
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    if (!main)
        return kept;
    // What a row shows and a resend starts from, without the bodies and details: those are read
    // for the one record that needs them, when it does.
    using Keys = ZLActionDispatch::Keys;
    platform::Error error;
    QList<platform::store::Ref<ZLActionDispatch>> records = main->fetch<ZLActionDispatch>(
        platform::store::FetchRequest(ZLActionDispatch::entityName())
            .properties({QString::fromLatin1(Keys::dispatchID), QString::fromLatin1(Keys::actionID),
                         QString::fromLatin1(Keys::dispatchDate), QString::fromLatin1(Keys::status),
                         QString::fromLatin1(Keys::writeBackIDs)}),
        &error);
    if (error) {
        ZLOG_ERROR(error.localizedDescription());
        return kept;
    }
    // Oldest first, sorted here: the store would copy every row into a sorter for it.
    std::stable_sort(records.begin(), records.end(), [](const auto &a, const auto &b) {
        return a->dispatchDate() < b->dispatchDate();
    });
    for (const platform::store::Ref<ZLActionDispatch> &record : records) {
        const std::optional<DispatchStatus> status = dispatchStatusWithRawValue(record->status());
        if (!status || *status == DispatchStatus::inProgress || *status == DispatchStatus::failed
            || *status == DispatchStatus::waiting)
            kept.append(record);
    }
    return kept;
}

bool ZLActionsDispatchCenter::lastWriteBackIDIsPublishers(const ZLActionDispatch &record)
{
    const QStringList ids = record.writeBackIDs();
    const QString publishers = record.publisherWriteBackID();
    return !ids.isEmpty() && !publishers.isEmpty() && ids.last() == publishers;
}

QString ZLActionsDispatchCenter::storedActionName(const ZLActionDispatch &record)
{
    const QVariant name = record.actionDodyDict()
                              .value(QStringLiteral("WB_Data")).toMap()
                              .value(QStringLiteral("Action")).toMap()
                              .value(QStringLiteral("ActionName"));
    return name.typeId() == QMetaType::QString ? name.toString() : QStringLiteral("");
}

void ZLActionsDispatchCenter::setStatusLogged(DispatchStatus status, const QString &writeBackID)
{
    // The failed save is logged by saveThenNotify; the status stays in the main context.
    (void)setStatus(status, writeBackID);
}

void ZLActionsDispatchCenter::setStatusLogged(DispatchStatus status, const platform::store::Ref<ZLActionDispatch> &record)
{
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    if (!record || !main)
        return;
    record->setStatus(int(rawValue(status)));
    (void)saveThenNotify(*main);
}

std::optional<ZLActionsDispatchCenter::Resend> ZLActionsDispatchCenter::prepareResend(ZLActionDispatch &record,
                                                                                     const QString &writeBackID,
                                                                                     bool *changed)
{
    *changed = false;
    const QVariantMap stored = record.actionDodyDict();
    if (stored.isEmpty())
        return std::nullopt;
    const std::optional<DispatchStatus> status = dispatchStatusWithRawValue(record.status());
    // Its resend is under way: a second one would run the action twice.
    if (status == DispatchStatus::inProgress)
        return std::nullopt;
    *changed = true;
    const std::optional<QVariantMap> body = bodyWithCurrentCredentials(stored);
    if (!body) {
        ZLOG_WARNING(QStringLiteral("write-back %1 waits for a Salesforce sign-in").arg(writeBackID));
        record.setStatus(int(rawValue(DispatchStatus::waiting)));
        return std::nullopt;
    }
    Resend resend;
    resend.record = platform::store::Ref<ZLActionDispatch>(&record);
    resend.writeBackID = writeBackID;
    resend.body = *body;
    resend.actionName = storedActionName(record);
    resend.askable = status != DispatchStatus::waiting && lastWriteBackIDIsPublishers(record)
                         ? identifierNumber(record.writeBackIDs().last())
                         : std::nullopt;
    record.setStatus(int(rawValue(DispatchStatus::inProgress)));
    return resend;
}

void ZLActionsDispatchCenter::resubmitWriteBackID(const QString &writeBackID)
{
    resubmitWriteBackIDs({writeBackID});
}

void ZLActionsDispatchCenter::resubmitWriteBackIDs(const QStringList &writeBackIDs)
{
    // One read of the store for them all, their statuses set in one save with one announcement:
    // a resend of a thousand records is no thousand reads and saves in one turn of the main queue.
    const std::optional<QList<platform::store::Ref<ZLActionDispatch>>> records = ZLCoreData::allActionDispatchs();
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    if (!records || !main)
        return;
    // The oldest record holding each identifier, as actionDispatchWithID finds it: the records
    // come oldest first, so the first to hold an identifier keeps it.
    QHash<QString, qsizetype> holder;
    holder.reserve(records->size());
    for (qsizetype i = records->size() - 1; i >= 0; --i)
        for (const QString &id : records->at(i)->writeBackIDs())
            holder[id] = i;
    QList<Resend> resends;
    bool anyChanged = false;
    for (const QString &writeBackID : writeBackIDs) {
        const auto found = holder.constFind(writeBackID);
        if (found == holder.cend())
            continue;
        bool changed = false;
        if (std::optional<Resend> resend = prepareResend(*records->at(*found), writeBackID, &changed))
            resends.append(std::move(*resend));
        anyChanged = anyChanged || changed;
    }
    if (!anyChanged)
        return;
    auto saveAndSend = [resends = std::make_shared<const QList<Resend>>(std::move(resends))] {
        // The failed save is logged; the statuses stay in the main context and the resends go on.
        if (const ZLCoreData::ContextRef context = ZLCoreData::mainContext())
            (void)defaultCenter().saveThenNotify(*context);
        defaultCenter().startResends(resends, 0);
    };
    // A resend of many records saves in the next turn of the main queue: the read of every record
    // and the save of their statuses would otherwise hold one turn together. Meanwhile the records
    // are in progress in the main context, so none is started a second time, and a save that
    // comes first (a deletion) keeps their statuses as well.
    if (writeBackIDs.size() > kResendSlice)
        kit::runLater(std::move(saveAndSend));
    else
        saveAndSend();
}

void ZLActionsDispatchCenter::startResends(const std::shared_ptr<const QList<Resend>> &resends, qsizetype from)
{
    // The requests go out a slice per turn of the main queue, so that building a thousand of them
    // holds no turn for long. Each record is already in progress and saved so, so none is sent a
    // second time meanwhile; one deleted before its turn is not sent at all.
    const qsizetype end = std::min(resends->size(), from + kResendSlice);
    for (qsizetype i = from; i < end; ++i) {
        const Resend &resend = resends->at(i);
        const platform::store::Ref<ZLActionDispatch> record = liveRecord(resend.record, resend.writeBackID);
        if (!record)
            continue;
        Resend live = resend;
        live.record = record;
        startResend(live);
    }
    if (end < resends->size())
        kit::runLater([resends, end] { defaultCenter().startResends(resends, end); });
}

void ZLActionsDispatchCenter::startResend(const Resend &resend)
{
    if (!resend.askable) {
        sendForRecord(resend.body, resend.writeBackID, resend.record);
        return;
    }
    // A polling that gave up is no proof the action did not run: the publisher is asked once.
    const qint64 polledID = *resend.askable;
    ReplyOnce::request(ServerPurpose::WriteBackStatus, QJsonObject{{QStringLiteral("WB_ID"), polledID}},
                       [writeBackID = resend.writeBackID, body = resend.body, polledID, actionName = resend.actionName,
                        known = resend.record](const std::optional<QJsonObject> &reply, const platform::Error &error) {
                           ZLActionsDispatchCenter &center = defaultCenter();
                           const platform::store::Ref<ZLActionDispatch> record = liveRecord(known, writeBackID);
                           if (!record)
                               return;
                           if (reply && !error && replyStatusIsSuccess(*reply)) {
                               const std::optional<qint64> result = ZLActionWriteBack::writeBackID(reply->value(QLatin1String("Result")));
                               if (result == 3) {
                                   center.completeRecord(record);
                                   return;
                               }
                               if (result && *result < 3) {
                                   center.pollResend(polledID, actionName, writeBackID, record);
                                   return;
                               }
                           }
                           center.sendForRecord(body, writeBackID, record);
                       });
}

platform::store::Ref<ZLActionDispatch> ZLActionsDispatchCenter::liveRecord(const platform::store::Ref<ZLActionDispatch> &known,
                                                                          const QString &writeBackID)
{
    // The record a resend started from, while the main context still holds it undeleted and it
    // still holds the identifier: no read of every record per reply. Otherwise (the context was
    // reset, say) the store is asked.
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    if (known && main && known->managedObjectContext() == main.get() && !known->isDeleted()
        && known->writeBackIDs().contains(writeBackID))
        return known;
    return ZLCoreData::actionDispatchWithID(writeBackID);
}

void ZLActionsDispatchCenter::sendActionDict(const QVariantMap &body, const QString &forWriteBackID)
{
    sendForRecord(body, forWriteBackID, {});
}

void ZLActionsDispatchCenter::sendForRecord(const QVariantMap &body, const QString &writeBackID,
                                            const platform::store::Ref<ZLActionDispatch> &known)
{
    ReplyOnce::request(ServerPurpose::WriteBack, QJsonObject::fromVariantMap(body),
                       [writeBackID, known](const std::optional<QJsonObject> &reply, const platform::Error &error) {
                           defaultCenter().resendDidReply(writeBackID, known, reply, error);
                       });
}

void ZLActionsDispatchCenter::resendDidReply(const QString &writeBackID, const platform::store::Ref<ZLActionDispatch> &known,
                                             const std::optional<QJsonObject> &reply, const platform::Error &error)
{
    // The record found here is the one changed below.
    const platform::store::Ref<ZLActionDispatch> record = liveRecord(known, writeBackID);
    if (!record)
        return; // deleted meanwhile: nothing is kept or told any more
    if (error && ServerManager::isServerUnreachable(error)) {
        // Nothing reached the publisher: the record waits to be sent again, as one kept offline.
        showOfflineAlert();
        setStatusLogged(DispatchStatus::waiting, record);
        return;
    }
    if (error || !reply || !replyStatusIsSuccess(*reply)) {
        setStatusLogged(DispatchStatus::failed, record);
        return;
    }
    const std::optional<qint64> accepted = ZLActionWriteBack::writeBackID(reply->value(QLatin1String("Result")));
    if (!accepted) {
        // Accepted without an identifier there is nothing to poll, and a number made from the
        // placeholder would ask about someone else's write-back.
        completeRecord(record);
        return;
    }
    // The identifier joins the record at once, so that a launch after this one polls it rather
    // than sending the action a second time.
    const QString text = QString::number(*accepted);
    QStringList ids = record->writeBackIDs();
    ids.append(text);
    record->setWriteBackIDs(ids);
    record->setPublisherWriteBackID(text);
    setStatusLogged(DispatchStatus::inProgress, record);
    pollResend(*accepted, storedActionName(*record), writeBackID, record);
}

void ZLActionsDispatchCenter::pollResend(qint64 pollingID, const QString &actionName, const QString &writeBackID,
                                         const platform::store::Ref<ZLActionDispatch> &known)
{
    ServerManager::defaultManager().startPollingForWBID(pollingID, actionName, 0, std::nullopt,
                                                        [writeBackID, known](DispatchStatus status, const QString &) {
                                                            defaultCenter().resendPolled(writeBackID, known, status);
                                                        });
}

void ZLActionsDispatchCenter::resendPolled(const QString &writeBackID, const platform::store::Ref<ZLActionDispatch> &known,
                                           DispatchStatus status)
{
    const platform::store::Ref<ZLActionDispatch> record = liveRecord(known, writeBackID);
    if (!record)
        return;
    if (status == DispatchStatus::completed) {
        completeRecord(record);
        return;
    }
    // The polled identifier is already the record's last: it joined when it was given.
    setStatusLogged(status, record);
}

void ZLActionsDispatchCenter::completeRecord(const platform::store::Ref<ZLActionDispatch> &record)
{
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    if (!record || !main)
        return;
    // Completed and removed in one save: the record's end is one announcement.
    const QString dispatchID = record->dispatchID();
    record->setStatus(int(rawValue(DispatchStatus::completed)));
    main->deleteObject(record.get());
    if (const platform::Error error = saveThenNotify(*main))
        ZLOG_WARNING(QStringLiteral("The completed action %1 could not be removed: %2").arg(dispatchID, error.localizedDescription()));
}

void ZLActionsDispatchCenter::resumeInterruptedResends()
{
    for (const platform::store::Ref<ZLActionDispatch> &record : dispatchActionsWithStatuses({DispatchStatus::inProgress})) {
        const QStringList ids = record->writeBackIDs();
        if (ids.isEmpty())
            continue;
        const QString writeBackID = ids.last();
        const std::optional<qint64> polled = lastWriteBackIDIsPublishers(*record) ? identifierNumber(writeBackID) : std::nullopt;
        if (polled)
            pollResend(*polled, storedActionName(*record), writeBackID, record);
        else
            setStatusLogged(DispatchStatus::failed, writeBackID);
    }
}
