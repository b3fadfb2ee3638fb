#include "Model/CoreData/ZLPerformanceBatch.h"

#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLGrid.h"
#include "Model/CoreData/ZLPerformance.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/CoreData/ZLTemplate.h"
#include "Model/CoreData/ZLUser.h"
#include "Model/ZLFormats.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/BulkWriter.h"
#include "platform/store/Context.h"

#include <QMutex>
#include <QMutexLocker>

#include <cmath>
#include <memory>
#include <optional>
#include <utility>

using platform::Error;
using platform::store::Ref;

namespace {

// A whole number held as a number, or (when `acceptsText`) as a text of decimal digits.
std::optional<qint64> wholeNumber(const QVariant &value, bool acceptsText)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Float:
    case QMetaType::Double:
        return qint64(value.toDouble());
    case QMetaType::QString: {
        if (!acceptsText)
            return std::nullopt;
        bool ok = false;
        const qint64 number = value.toString().trimmed().toLongLong(&ok);
        return ok ? std::optional<qint64>(number) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

bool holdsNumber(const QVariant &value) { return wholeNumber(value, false).has_value(); }

QString countText(qint64 number) { return QString::number(number); }

// A save of its own for every server reply, with the main context's save after it, cost the
// app more CPU than the request itself: the reply records wait here and are written together.
constexpr int kBatchedRecordsPerSave = ZLPerformanceBatch::kRecordsPerSave;
constexpr int kBatchSaveDelayMilliseconds = 250;

using WeakStoreContext = std::weak_ptr<platform::store::Context>;

// The records waiting for their save, with the contexts of the store they were made for.
struct WaitingRecords
{
    struct Taken
    {
        QList<ZLPerformanceBatch::Event> events;
        WeakStoreContext background;
        WeakStoreContext main;
    };

    // Never destroyed: a store stack that lives to the end of the process writes its records as
    // it goes, after ordinary statics may have gone.
    static WaitingRecords &shared()
    {
        static WaitingRecords *const records = new WaitingRecords;
        return *records;
    }

    // Under `mutex`.
    Taken take()
    {
        Taken taken{std::exchange(events, {}), background, main};
        background.reset();
        main.reset();
        return taken;
    }

    std::optional<Taken> takeIfAny()
    {
        QMutexLocker lock(&mutex);
        if (events.isEmpty())
            return std::nullopt;
        return take();
    }

    QMutex mutex;
    QList<ZLPerformanceBatch::Event> events;
    WeakStoreContext background;
    WeakStoreContext main;
    bool saveScheduled = false;
    // Saves taken but not yet seen by the main context, and who waits for them to end.
    int savesUnderWay = 0;
    std::vector<std::function<void(bool)>> waitingForSaves;
};

// Ends one save under way with its outcome; on the main queue. Whoever waited for the saves
// under way hears once the last has ended.
void endSave(bool outcome)
{
    WaitingRecords &records = WaitingRecords::shared();
    std::vector<std::function<void(bool)>> waiting;
    {
        QMutexLocker lock(&records.mutex);
        if (--records.savesUnderWay == 0)
            waiting = std::exchange(records.waitingForSaves, {});
    }
    for (const std::function<void(bool)> &completion : waiting)
        completion(outcome);
}

// One background save for the whole batch, then, as the save routine does, the main context's
// save; `completion` (may be empty) runs once on the main queue with the outcome. A batch whose
// store has gone is dropped.
void saveTaken(WaitingRecords::Taken batch, std::function<void(bool)> completion)
{
    {
        WaitingRecords &records = WaitingRecords::shared();
        QMutexLocker lock(&records.mutex);
        ++records.savesUnderWay;
    }
    const ZLCoreData::ContextRef background = batch.background.lock();
    if (!background) {
        ZLOG_ERROR(QStringLiteral("%1 performance records dropped: their store has gone").arg(batch.events.size()));
        platform::dispatch::Queue::main()->async([completion = std::move(completion)] {
            if (completion)
                completion(false);
            endSave(false);
        });
        return;
    }
    background->perform([background, events = std::move(batch.events), weakMain = batch.main,
                         completion = std::move(completion)] {
        Error fetchError;
        const QList<Ref<ZLUser>> users =
            background->fetch<ZLUser>(platform::store::FetchRequest(ZLUser::entityName()), &fetchError);
        if (fetchError)
            ZLOG_ERROR(QStringLiteral("get user error: %1").arg(fetchError.localizedDescription()));
        const Ref<ZLUser> user = platform::store::exactlyOne(users);
        (void)ZLPerformanceBatch::writeAll(*background, user, events);
        background->processPendingChanges();
        Error failure;
        const bool saved = background->save(&failure);
        if (!saved)
            ZLCoreData::logSaveFailure(failure);
        background->reset();
        // Queued after the merge that the save queued, so the completion sees the records.
        platform::dispatch::Queue::main()->async([saved, weakMain, completion] {
            bool outcome = saved;
            if (const ZLCoreData::ContextRef main = weakMain.lock(); main && saved) {
                Error error;
                outcome = main->save(&error);
                if (!outcome)
                    ZLCoreData::logSaveFailure(error);
            }
            if (completion)
                completion(outcome);
            endSave(outcome);
        });
    });
}

void saveWhenDue()
{
    WaitingRecords &records = WaitingRecords::shared();
    std::optional<WaitingRecords::Taken> due;
    {
        QMutexLocker lock(&records.mutex);
        records.saveScheduled = false;
        if (!records.events.isEmpty())
            due = records.take();
    }
    if (due)
        saveTaken(std::move(*due), {});
}

} // namespace

void ZLPerformanceBatch::createPerformance(const QDateTime &startDate, const QString &eventName, int eventType,
                                           const QString &elenemtName, const QString &elementID, bool isReport,
                                           float elementSize, bool isOnline, const QString &methodName,
                                           const QString &eventCategory, const QVariantMap &infoDict)
{
    const ZLCoreData::ContextRef background = ZLCoreData::backgroundContext();
    if (!background)
        return;
    Event event{startDate,   QDateTime::currentDateTimeUtc(), eventName, eventType, elenemtName,   elementID,
                isReport,    elementSize,                  isOnline,  methodName, eventCategory, infoDict,
                platform::UserDefaults::standard().value(QStringLiteral("execid")).toString()};
    WaitingRecords &records = WaitingRecords::shared();
    std::optional<WaitingRecords::Taken> otherStore;
    std::optional<WaitingRecords::Taken> full;
    bool schedule = false;
    {
        QMutexLocker lock(&records.mutex);
        // Records made for a store that has since been replaced go to that store, not this one.
        if (!records.events.isEmpty() && records.background.lock() != background)
            otherStore = records.take();
        if (records.events.isEmpty()) {
            records.background = background;
            records.main = ZLCoreData::mainContext();
            records.events.reserve(kBatchedRecordsPerSave);
        }
        records.events.append(std::move(event));
        if (records.events.size() >= kBatchedRecordsPerSave) {
            full = records.take();
        } else if (!records.saveScheduled) {
            records.saveScheduled = true;
            schedule = true;
        }
    }
    if (otherStore)
        saveTaken(std::move(*otherStore), {});
    if (full)
        saveTaken(std::move(*full), {});
    if (schedule)
        platform::dispatch::Queue::main()->after(kBatchSaveDelayMilliseconds, saveWhenDue);
}

void ZLPerformanceBatch::savePendingPerformance(std::function<void(bool)> completion)
{
    if (std::optional<WaitingRecords::Taken> waiting = WaitingRecords::shared().takeIfAny()) {
        saveTaken(std::move(*waiting), std::move(completion));
        return;
    }
    if (!completion)
        return;
    {
        // A batch that its timer took may still be on its way to the store: the caller counts
        // on seeing it.
        WaitingRecords &records = WaitingRecords::shared();
        QMutexLocker lock(&records.mutex);
        if (records.savesUnderWay > 0) {
            records.waitingForSaves.push_back([completion = std::move(completion)](bool outcome) { completion(outcome); });
            return;
        }
    }
    if (platform::dispatch::Queue::main()->isCurrent())
        completion(true);
    else
        platform::dispatch::Queue::main()->async([completion = std::move(completion)] { completion(true); });
}

namespace {

// What the record of one event holds; members left empty are stored as null.
struct RecordValues
{
    QDateTime eventStartDate;
    QString eventName;
    int eventType = 0;
    QString elementName;
    QString elementID;
    double eventTime = 0;
    float elementSize = 0;
    bool isOnline = false;
    float transferRate = 0;
    std::optional<int> quality;
    QString network;
    QString lines;
    QString columns;
    QString cells;
    QString executionID;
    QString methodName;
    QString eventCategory;
};

// Reads the report of a local build for its counts: on the store's background queue.
RecordValues recordValues(const ZLPerformanceBatch::Event &event)
{
    RecordValues v;
    v.eventStartDate = event.startDate;
    v.eventName = event.eventName;
    v.eventType = event.eventType;
    v.elementName = event.elementName;
    v.elementID = event.elementID;
    v.eventTime = double(event.startDate.msecsTo(event.endDate)) / 1000.0;
    v.elementSize = event.elementSize;
    v.isOnline = event.isOnline;
    v.executionID = event.executionID;
    v.methodName = event.methodName;
    v.eventCategory = event.eventCategory;

    const QVariantMap &infoDict = event.infoDict;
    if (!infoDict.isEmpty()) {
        const QVariant duration = infoDict.value(QStringLiteral("Duration"));
        if (holdsNumber(duration))
            v.eventTime = duration.toDouble();
        const qint64 lines = wholeNumber(infoDict.value(QStringLiteral("Lines")), false).value_or(0);
        const qint64 columns = wholeNumber(infoDict.value(QStringLiteral("Columns")), false).value_or(0);
        if (lines != 0 && columns != 0) {
            v.lines = countText(lines);
            v.columns = countText(columns);
            v.cells = countText(lines * columns);
        } else if (lines != 0) {
            v.lines = QStringLiteral("%1 Parameters").arg(lines);
        }
        if (const auto status = wholeNumber(infoDict.value(QStringLiteral("Status")), true))
            v.eventName = event.eventName + ZLPerformance::statusSuffix(*status);
    }

    if (event.isOnline) {
        const float rate = float(v.elementSize / v.eventTime);
        // A reply timed at zero seconds has no meaningful rate; the upload needs a finite one.
        v.transferRate = std::isfinite(rate) ? rate : 0.0f;
        v.quality = ZLPerformance::qualityForSize(v.elementSize, rate);
        return v;
    }
    v.network = QStringLiteral("Local");
    v.transferRate = 0;
    v.quality = 0;
    if (!event.isReport)
        return v;
    Ref<ZLReport> report;
    // A report that cannot be read leaves the counts out, as a missing one does: the record
    // itself is still worth keeping.
    if (const platform::Error readError = ZLCoreData::reportWithIDBack(event.elementID, report); readError || !report)
        return v;
    QVariantList lineCounts, columnCounts, cellCounts;
    for (const Ref<ZLTab> &tab : report->tabsArray()) {
        const Ref<ZLTemplate> shown = tab->template_();
        const Ref<ZLGrid> grid = platform::store::ref_cast<ZLGrid>(shown);
        const Ref<ZLDataItem> dataItem = grid ? grid->dataItem() : Ref<ZLDataItem>();
        if (grid && !shown->dataItemID().isEmpty()) {
            const qint64 rows = dataItem ? dataItem->rowsCount() : 0;
            const qint64 cols = dataItem ? dataItem->columnsCount() : 0;
            lineCounts.append(countText(rows));
            columnCounts.append(countText(cols));
            cellCounts.append(countText(rows * cols));
        } else {
            lineCounts.append(QStringLiteral("0"));
            columnCounts.append(QStringLiteral("0"));
            cellCounts.append(QStringLiteral("0"));
        }
    }
    v.lines = ZLFormats::ValuesStringFromArray(lineCounts);
    v.columns = ZLFormats::ValuesStringFromArray(columnCounts);
    v.cells = ZLFormats::ValuesStringFromArray(cellCounts);
    return v;
}

// The members a batch writes, in the order writeRows binds them.
const QStringList &recordMembers()
{
    static const QStringList members{
        QStringLiteral("eventStartDate"), QStringLiteral("eventName"),   QStringLiteral("eventType"),
        QStringLiteral("elementName"),    QStringLiteral("elementID"),   QStringLiteral("eventTime"),
        QStringLiteral("elementSize"),    QStringLiteral("isOnline"),    QStringLiteral("transferRate"),
        QStringLiteral("quality"),        QStringLiteral("network"),     QStringLiteral("lines"),
        QStringLiteral("columns"),        QStringLiteral("cells"),       QStringLiteral("executionID"),
        QStringLiteral("methodName"),     QStringLiteral("eventCategory"), QStringLiteral("requestID"),
        QStringLiteral("user")};
    return members;
}

// Writes the rows in the save's own transaction, without an object per record: what a batch of
// server replies costs is then the rows themselves. Each member is bound as its type is stored
// (a date as its milliseconds, a flag as 0 or 1); the texts a record always has are stored as
// texts, empty when they are, and those it may lack as null.
bool writeRows(platform::store::BulkWriter::Session &session, const std::vector<RecordValues> &rows, qint64 userKey,
               platform::store::Context &context, Error *error)
{
    // The whole batch announced, so it goes in a few statements of many rows each.
    platform::store::BulkWriter::Insert *insert =
        session.insert(ZLPerformance::entityName(), recordMembers(), error, qsizetype(rows.size()));
    if (!insert)
        return false;
    static const QString empty = QString(QLatin1String(""));
    const auto text = [](const QString &value) -> const QString & { return value.isNull() ? empty : value; };
    for (const RecordValues &v : rows) {
        insert->bindInteger(0, v.eventStartDate.toMSecsSinceEpoch());
        insert->bindText(1, text(v.eventName));
        insert->bindInteger(2, v.eventType);
        insert->bindText(3, text(v.elementName));
        insert->bindText(4, text(v.elementID));
        insert->bindDouble(5, v.eventTime);
        insert->bindDouble(6, double(v.elementSize));
        insert->bindInteger(7, v.isOnline ? 1 : 0);
        insert->bindDouble(8, double(v.transferRate));
        if (v.quality)
            insert->bindInteger(9, *v.quality);
        insert->bindText(10, v.network);
        insert->bindText(11, v.lines);
        insert->bindText(12, v.columns);
        insert->bindText(13, v.cells);
        insert->bindText(14, text(v.executionID));
        insert->bindText(15, text(v.methodName));
        insert->bindText(16, text(v.eventCategory));
        insert->bindText(17, empty);
        if (userKey)
            insert->bindInteger(18, userKey);
        const qint64 key = platform::store::BulkWriter::newKey(context, ZLPerformance::entityName());
        if (!key || !insert->step(key, error))
            return false;
    }
    return true;
}

} // namespace

bool ZLPerformanceBatch::writeAll(platform::store::Context &context, const Ref<ZLUser> &user, const QList<Event> &events)
{
    if (!platform::store::BulkWriter::supports(context)) {
        for (const Event &event : events)
            write(context, user, event);
        return true;
    }
    std::vector<RecordValues> rows;
    rows.reserve(size_t(events.size()));
    for (const Event &event : events)
        rows.push_back(recordValues(event));
    const platform::store::ObjectID owner = user ? user->objectID() : platform::store::ObjectID();
    const qint64 userKey = owner.isNull() ? 0 : owner.key;
    const platform::store::EntityDescription *userEntity = user ? user->entity() : nullptr;
    platform::store::Context *target = &context;
    platform::store::BulkWriter::addWrite(
        context, owner,
        [rows = std::move(rows), userKey, userEntity, target, owner](platform::store::BulkWriter::Session &session,
                                                                     Error *error) {
            if (!writeRows(session, rows, userKey, *target, error))
                return false;
            if (userKey)
                session.noteToManyChanged(owner, userEntity, {QStringLiteral("performance")});
            return true;
        });
    return true;
}

void ZLPerformanceBatch::write(platform::store::Context &context, const Ref<ZLUser> &user, const Event &event)
{
    const RecordValues v = recordValues(event);
    Ref<ZLPerformance> record = context.insert<ZLPerformance>();
    if (user)
        record->setUser(user);
    // As a stored record reads back: in local time, whichever way it was timed.
    record->setEventStartDate(v.eventStartDate.toLocalTime());
    record->setEventName(v.eventName);
    record->setEventType(v.eventType);
    record->setElementName(v.elementName);
    record->setElementID(v.elementID);
    record->setEventTime(v.eventTime);
    record->setElementSize(v.elementSize);
    record->setIsOnline(v.isOnline);
    record->setExecutionID(v.executionID);
    record->setMethodName(v.methodName);
    record->setEventCategory(v.eventCategory);
    record->setRequestID(QString(QLatin1String("")));
    if (!v.lines.isNull())
        record->setLines(v.lines);
    if (!v.columns.isNull())
        record->setColumns(v.columns);
    if (!v.cells.isNull())
        record->setCells(v.cells);
    record->setTransferRate(v.transferRate);
    if (v.quality)
        record->setQuality(*v.quality);
    if (!v.network.isNull())
        record->setNetwork(v.network);
}
