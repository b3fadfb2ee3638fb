// The store gateway's performance log: recording timed events, grouping them by execution, and
// the upload batches with their deletion.
#include "Model/CoreData/ZLCoreData.h"

#include "Model/CoreData/ZLDIColumn.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLPerformance.h"
#include "Model/CoreData/ZLPerformanceBatch.h"
#include "Model/CoreData/ZLUser.h"
#include "Model/ZLDateFormatter.h"
#include "Model/ZLFormats.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>
#include <utility>

using platform::Error;
using platform::store::FetchRequest;
using platform::store::Key;
using platform::store::ObjectID;
using platform::store::Predicate;
using platform::store::Ref;

namespace {

// The one spelling of the name serves as the fetched property, the key in the conditions and the
// key of the maps that performanceExecutionIDsArrayIsAsc hands out.
const QString executionIDKey = QStringLiteral("executionID");

// The execution identifiers in the order of each one's oldest record. A null text stands for
// the records without an identifier.
std::optional<QStringList> executionIDsByAge(Error *error)
{
    const ZLCoreData::ContextRef context = ZLCoreData::mainContext();
    if (!context)
        return std::nullopt;
    FetchRequest request(ZLPerformance::entityName());
    // Rows arrive by start date, so the first time an identifier turns up marks its oldest record.
    // Rows B, A, B, A give the order B, A.
    request.properties({executionIDKey}).sortedBy(QString::fromLatin1(ZLPerformance::Keys::eventStartDate));
    const QList<QVariantMap> rows = context->executeDictionaryFetchRequest(request, error);
    if (error && *error)
        return std::nullopt;
    QStringList ordered;
    QSet<QString> seen;
    // Records without an identifier need their own flag: Qt treats a null and an empty QString as
    // equal, so in the set they would merge with records whose identifier is an empty text.
    bool seenNone = false;
    for (const QVariantMap &row : rows) {
        const QVariant value = row.value(executionIDKey);
        if (!value.isValid() || value.isNull()) {
            if (!seenNone)
                ordered.append(QString());
            seenNone = true;
            continue;
        }
        const QString identifier = value.toString();
        if (!seen.contains(identifier)) {
            seen.insert(identifier);
            ordered.append(identifier);
        }
    }
    return ordered;
}

// The test is isNull and not isEmpty: a null identifier selects the records that have none, while
// an empty text is compared like any other value.
Predicate executionIs(const QString &identifier)
{
    return identifier.isNull() ? Key(executionIDKey).isNull() : Key(executionIDKey) == identifier;
}

// The records of the `batch` oldest executions, oldest first.
QList<Ref<ZLPerformance>> oldestBatchRecords(quint64 batch, Error *error)
{
    // Going through the public method brings its rules along: a `batch` of 0 takes all executions,
    // and a failed read of the identifiers is logged there and arrives here as an empty list.
    const QVariantList identifiers = ZLCoreData::performanceExecutionIDsArrayIsAsc(true, batch);
    std::vector<Predicate> conditions;
    for (const QVariant &entry : identifiers) {
        const QVariantMap map = entry.toMap();
        // A map without the key is how the list marks the records that have no execution, so it is
        // turned back into a null text for executionIs.
        conditions.push_back(executionIs(map.contains(executionIDKey) ? map.value(executionIDKey).toString() : QString()));
    }
    const ZLCoreData::ContextRef context = ZLCoreData::mainContext();
    // With no executions there is no condition to fetch by, so the answer is an empty list and
    // `error` stays untouched.
    if (!context || conditions.empty())
        return {};
    FetchRequest request(ZLPerformance::entityName());
    // One fetch covers the whole batch. The order is by start date across it, so records of
    // executions that overlap in time come interleaved, not grouped.
    request.where(Predicate::anyOf(conditions)).sortedBy(QString::fromLatin1(ZLPerformance::Keys::eventStartDate));
    return context->fetch<ZLPerformance>(request, error);
}

// What the last upload batch encoded, so the deletion after its reply removes those records
// and no others (records written meanwhile may change which executions are the oldest). Main
// thread only.
std::optional<QList<ObjectID>> &lastEncodedBatch()
{
    // Null and empty differ: null means no batch has been encoded since the last deletion, an
    // empty list means one was encoded and held no records.
    static std::optional<QList<ObjectID>> batch;
    return batch;
}

} // namespace

// Describes the event on the caller's thread and leaves the writing to the background context, so
// the caller gets no result: the completion passed on is an empty function.
void ZLCoreData::createPerformance(const QDateTime &startDate, const QString &eventName, int eventType,
                                   const QString &elenemtName, const QString &elementID, bool isReport,
                                   float elementSize, bool isOnline, const QString &methodName,
                                   const QString &eventCategory, const QVariantMap &infoDict)
{
    ZLPerformanceBatch::Event event{startDate,   {},       eventName,  eventType,     elenemtName, elementID, isReport,
                                    elementSize, isOnline, methodName, eventCategory, infoDict,    {}};
    // The lambda holds its own copy of the event, and `mutable` lets it fill in the end date and
    // execution there.
    auto work = [event]() mutable {
        const ContextRef context = backgroundContext();
        if (!context)
            return;
        // The end date is the moment this work runs, not the moment createPerformance was called.
        // The execution identifier is read from the user defaults at the same point.
        event.endDate = QDateTime::currentDateTime();
        event.executionID = platform::UserDefaults::standard().value(QStringLiteral("execid")).toString();
        // The user comes from currentUserBack so that it goes with the background context the
        // record is written to.
        ZLPerformanceBatch::write(*context, currentUserBack(), event);
    };
    perfomOnBackContextAndSave(work, [](bool) {}, false);
}

// Records without an identifier count together as one execution. Zero is also the answer when the
// store is closed or the read fails.
quint64 ZLCoreData::performanceExecIdsCount()
{
    Error error;
    const auto identifiers = executionIDsByAge(&error);
    if (!identifiers) {
        ZLOG_ERROR(QStringLiteral("get performance Array error: %1").arg(error.localizedDescription()));
        return 0;
    }
    return quint64(identifiers->size());
}

// Returns one map per execution, at most `BatchSize` of them, with 0 meaning no limit. The maps of
// records without an identifier are empty.
QVariantList ZLCoreData::performanceExecutionIDsArrayIsAsc(bool isAsc, quint64 BatchSize)
{
    Error error;
    auto identifiers = executionIDsByAge(&error);
    if (!identifiers) {
        ZLOG_ERROR(QStringLiteral("get performance Array error: %1").arg(error.localizedDescription()));
        return {};
    }
    // The order is turned before the list is cut, so a limited descending call gets the newest
    // executions. With A, B, C from oldest to newest and a size of 2, ascending gives A, B and
    // descending gives C, B.
    if (!isAsc)
        std::reverse(identifiers->begin(), identifiers->end());
    QVariantList result;
    for (const QString &identifier : *identifiers) {
        if (BatchSize != 0 && quint64(result.size()) >= BatchSize)
            break;
        QVariantMap entry;
        if (!identifier.isNull())
            entry.insert(executionIDKey, identifier);
        result.append(entry);
    }
    return result;
}

// A null `execID` asks for the records that have no execution. The records come oldest first; an
// empty list may also mean a closed store or a failed fetch.
QList<ZLCoreData::Ref<ZLPerformance>> ZLCoreData::performanceItemsArrayWithExecID(const QString &execID)
{
    const ContextRef context = mainContext();
    if (!context)
        return {};
    FetchRequest request(ZLPerformance::entityName());
    request.where(executionIs(execID)).sortedBy(QString::fromLatin1(ZLPerformance::Keys::eventStartDate));
    Error error;
    const QList<Ref<ZLPerformance>> records = context->fetch<ZLPerformance>(request, &error);
    if (error) {
        ZLOG_ERROR(QStringLiteral("get performance Array error: %1").arg(error.localizedDescription()));
        return {};
    }
    return records;
}

// For records A1, B1, A2 in start order the loop builds the groups [A1, A2] and [B1], and the
// final turn puts B1's group first. Inside a group the order stays oldest first.
QList<QList<ZLCoreData::Ref<ZLPerformance>>> ZLCoreData::performanceItemsGroupedArray()
{
    // One fetch in start order, grouped here: a fetch per execution took most of the viewer's
    // opening (440 of 600 ms for a log of 2,000 executions). Walking the records oldest first
    // puts each execution where its oldest record is, as the upload batches see them, and keeps
    // each group's records in start order; the newest execution comes first.
    const ContextRef context = mainContext();
    if (!context)
        return {};
    //
    // Only what every row of the grouped list shows is read now (the execution, its title and
    // total, the events' names and times): a record reads the rest of its row when first asked
    // for it, by the details list or for the date of a header in sight. The dates are left out
    // on purpose: each local time costs a look at the system's time zone, 20,000 of them most
    // of the fetch.
    using Keys = ZLPerformance::Keys;
    FetchRequest request(ZLPerformance::entityName());
    request.sortedBy(QString::fromLatin1(Keys::eventStartDate))
        .properties({QString::fromLatin1(Keys::executionID), QString::fromLatin1(Keys::eventCategory),
                     QString::fromLatin1(Keys::elementName), QString::fromLatin1(Keys::eventName),
                     QString::fromLatin1(Keys::eventTime)});
    Error error;
    const QList<Ref<ZLPerformance>> records = context->fetch<ZLPerformance>(request, &error);
    if (error) {
        ZLOG_ERROR(QStringLiteral("get performance Array error: %1").arg(error.localizedDescription()));
        return {};
    }
    QList<QList<Ref<ZLPerformance>>> groups;
    QHash<QString, qsizetype> groupOfExecution;
    // Room for a quarter as many executions as records, so 2,000 records reserve 501 places. It is
    // only a hint: the hash grows if there are more.
    groupOfExecution.reserve(records.size() / 4 + 1);
    // -1 means the group has not been made yet, the same mark the hash lookup gives for an unknown
    // identifier, so one test below covers both. The separate index keeps null identifiers apart
    // from empty ones, which the hash would treat as equal.
    qsizetype groupWithoutExecution = -1;
    for (const Ref<ZLPerformance> &record : records) {
        const QString identifier = record->executionID();
        qsizetype group = identifier.isNull() ? groupWithoutExecution : groupOfExecution.value(identifier, -1);
        if (group < 0) {
            group = groups.size();
            groups.append(QList<Ref<ZLPerformance>>());
            if (identifier.isNull())
                groupWithoutExecution = group;
            else
                groupOfExecution.insert(identifier, group);
        }
        groups[group].append(record);
    }
    // This has to wait until the loop is over: the hash holds positions in `groups`, and they no
    // longer fit once the list is turned.
    std::reverse(groups.begin(), groups.end());
    return groups;
}

// First half of an upload: encodes the records of the `batch` oldest executions and remembers
// their identities for deleteLastIDsBatch. The limit counts executions, so the number of rows can
// be far larger.
QVariantList ZLCoreData::performanceArrayJsonByExecIDBatch(quint64 batch)
{
    Error error;
    const QList<Ref<ZLPerformance>> records = oldestBatchRecords(batch, &error);
    if (error)
        ZLOG_ERROR(QStringLiteral("get performance items array error: %1").arg(error.localizedDescription()));
    QVariantList rows;
    QList<ObjectID> encoded;
    for (const Ref<ZLPerformance> &record : records) {
        rows.append(record->jsonDescription());
        encoded.append(record->objectID());
    }
    // Each call replaces what was remembered before, so a deletion applies to the latest encoding.
    // Object IDs are kept rather than records, and are looked up again when the deletion comes.
    lastEncodedBatch() = encoded;
    return rows;
}

// Second half of an upload: deletes what performanceArrayJsonByExecIDBatch last encoded. `batch`
// matters only when nothing is remembered; then the records of that many oldest executions go
// instead. `PerformanceLog` may be empty; otherwise it is called once, before the method returns.
void ZLCoreData::deleteLastIDsBatch(quint64 batch, const std::function<void(bool)> &PerformanceLog)
{
    const auto callback = [&PerformanceLog](bool outcome) {
        if (PerformanceLog)
            PerformanceLog(outcome);
    };
    const ContextRef context = mainContext();
    // This comes before the remembered batch is taken, so a call without a store leaves that batch
    // in place for a later one.
    if (!context) {
        callback(false);
        return;
    }
    QList<Ref<ZLPerformance>> records;
    // The exchange empties the memory as it reads it, so a batch is used for one deletion only,
    // even if the save below fails. A remembered empty list still takes this branch and deletes
    // nothing, rather than falling back to the oldest executions.
    if (const std::optional<QList<ObjectID>> sent = std::exchange(lastEncodedBatch(), std::nullopt)) {
        for (const ObjectID &identifier : *sent) {
            const Ref<ZLPerformance> record = platform::store::ref_cast<ZLPerformance>(context->objectWithID(identifier));
            // Records may have been removed since the encoding, for instance by
            // deleteAllPerformanceLog; those are passed over.
            if (record && record->isValid() && !record->isDeleted())
                records.append(record);
        }
    } else {
        Error error;
        records = oldestBatchRecords(batch, &error);
        if (error) {
            ZLOG_ERROR(QStringLiteral("get performance items to delete array error: %1").arg(error.localizedDescription()));
            callback(false);
            return;
        }
    }
    for (const Ref<ZLPerformance> &record : records)
        context->deleteObject(record.get());
    Error saveError;
    if (!context->save(&saveError)) {
        ZLOG_ERROR(QStringLiteral(" performance deletion error: %1").arg(saveError.localizedDescription()));
        callback(false);
        return;
    }
    callback(true);
}

// Counts single records, where performanceExecIdsCount counts executions. A negative count is
// taken as a failure and, like a closed store, answered with 0.
quint64 ZLCoreData::performanceCount()
{
    const ContextRef context = mainContext();
    if (!context)
        return 0;
    Error error;
    const qint64 count = context->countForFetchRequest(FetchRequest(ZLPerformance::entityName()), &error);
    if (count < 0 || error) {
        ZLOG_ERROR(QStringLiteral("get performance count error: %1").arg(error.localizedDescription()));
        return 0;
    }
    return quint64(count);
}

namespace {

// The main context's records, newest first; a failed read is logged and answered in `error`.
QList<Ref<ZLPerformance>> performanceRecordsOn(const ZLCoreData::ContextRef &context, Error &error)
{
    FetchRequest request(ZLPerformance::entityName());
    request.sortedBy(QString::fromLatin1(ZLPerformance::Keys::eventStartDate), false);
    const QList<Ref<ZLPerformance>> records = context->fetch<ZLPerformance>(request, &error);
    if (error) {
        ZLOG_ERROR(QStringLiteral("get performance Array error: %1").arg(error.localizedDescription()));
        return {};
    }
    return records;
}

} // namespace

// The error is logged in the helper and not passed on, so an empty list can mean an empty log, a
// closed store or a failed read.
QList<ZLCoreData::Ref<ZLPerformance>> ZLCoreData::performanceItemsArray()
{
    const ContextRef context = mainContext();
    if (!context)
        return {};
    Error error;
    return performanceRecordsOn(context, error);
}

Error ZLCoreData::deleteAllPerformanceLog()
{
    const ContextRef context = mainContext();
    if (!context)
        return noStoreError();
    Error error;
    const QList<Ref<ZLPerformance>> records = performanceRecordsOn(context, error);
    // A failed read ends here with its error, before anything is deleted or saved.
    if (error)
        return error;
    for (const Ref<ZLPerformance> &record : records)
        context->deleteObject(record.get());
    return saveLoggingFailure(context, QStringLiteral("Delete performance log error:%1"));
}

// Presents the performance log as an ordinary data item, with columns, rows and cells like a
// report's table. The records are inserted into the main context and not saved here, and each call
// inserts a new set.
ZLCoreData::Ref<ZLDataItem> ZLCoreData::performanceDataItem()
{
    const ContextRef context = mainContext();
    if (!context)
        return {};
    Ref<ZLDataItem> dataItem = context->insert<ZLDataItem>();
    dataItem->setDataItemID(QStringLiteral("TempID"));
    // The position in this list ties a name to its value: `values` further down has to keep the
    // same order, and columnCount follows from the length.
    static const char *const names[] = {"Event Date", "Event Name", "Event Type", "Element Name", "Element ID",
                                        "Time",       "Lines",      "Columns",    "Cells",        "Size",
                                        "Transfer Rate", "Quality", "isOnline",   "Network"};
    constexpr int columnCount = int(std::size(names));
    QList<Ref<ZLDIColumn>> columns;
    for (int index = 0; index < columnCount; ++index) {
        Ref<ZLDIColumn> column = context->insert<ZLDIColumn>();
        column->setDataType(QStringLiteral("System.String"));
        // The index is simply appended, so the identifiers run from C00 to C013, the last one a
        // character longer.
        column->setColumnID(QStringLiteral("C0%1").arg(index));
        column->setName(QString::fromLatin1(names[index]));
        column->setDataItem(dataItem);
        columns.append(column);
    }

    QList<Ref<ZLPerformance>> records;
    // Only the current user's records are shown, unlike the fetches above, which take the whole
    // log. Without a user the table has its columns and no rows.
    if (const Ref<ZLUser> user = currentUser())
        records = platform::store::sortedBy(user->performance(), &ZLPerformance::eventStartDate);
    std::reverse(records.begin(), records.end());

    ZLDateFormatter &formatter = ZLFormats::defaultDateFormatter();
    QList<QString> widest(columnCount);
    QList<bool> hasCells(columnCount, false);
    for (int i = 0; i < records.size(); ++i) {
        const Ref<ZLPerformance> &record = records.at(i);
        // The formatter is held by reference, so the format set here stays on it after the method
        // returns.
        formatter.setDateFormat(QStringLiteral("MMM-dd-yyyy"));
        // A size of 0.00001 or less counts as not measured, and both the size and the transfer
        // rate then show a dash.
        const bool hasSize = record->elementSize() > 1e-05f;
        const QString quality = [&] {
            // A record with no stored quality falls to 0 and so shows the same dash as an unknown
            // value.
            switch (record->storedQuality().value_or(0)) {
            case 1: return QStringLiteral("Bad");
            case 2: return QStringLiteral("Medium");
            case 3: return QStringLiteral("Good");
            default: return QStringLiteral("-");
            }
        }();
        const QString type = record->eventType() == 1   ? QStringLiteral("Build UI")
                             : record->eventType() == 2 ? QStringLiteral("Request")
                             : record->eventType() == 3 ? QStringLiteral("Parse Data")
                                                        : QString();
        const QString values[columnCount] = {
            formatter.stringFromDate(record->eventStartDate()),
            record->eventName(),
            type,
            record->elementName(),
            record->elementID(),
            QString::asprintf("%.2f sec", record->eventTime()),
            record->lines(),
            record->columns(),
            record->cells(),
            hasSize ? QString::asprintf("%.2f kb", double(record->elementSize())) : QStringLiteral("-"),
            hasSize ? QString::asprintf("%.2f kb/s", double(record->transferRate())) : QStringLiteral("-"),
            quality,
            record->isOnline() ? QStringLiteral("YES") : QStringLiteral("NO"),
            record->network(),
        };
        Ref<ZLDIRow> row = context->insert<ZLDIRow>();
        // The row number is the position in the newest-first list, so row 0 is the latest event.
        row->setRowID(i);
        row->setDataItem(dataItem);
        for (int c = 0; c < columnCount; ++c) {
            Ref<ZLDICell> cell = context->insert<ZLDICell>();
            cell->setValue(values[c]);
            cell->setColumnID(columns.at(c)->columnID());
            cell->setColumn(columns.at(c));
            cell->setRow(row);
            // Width is judged by the number of characters: "Parse Data" with 10 replaces "Request"
            // with 7, and on a tie the earlier value stays. The flag lets the first value in even
            // when it is empty.
            if (!hasCells[c] || values[c].size() > widest[c].size())
                widest[c] = values[c];
            hasCells[c] = true;
        }
    }
    // A column without cells has no value to measure, so a run of wide letters stands in to give
    // it a width.
    for (int c = 0; c < columnCount; ++c)
        columns.at(c)->setColumnWidestValue(hasCells[c] ? widest[c] : QStringLiteral("WWWWWWWWWWWWWWW"));
    return dataItem;
}
