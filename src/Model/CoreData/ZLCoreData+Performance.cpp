// The store gateway's performance log: recording timed events, grouping them by execution, and
// the upload batches with their deletion.
#include "Model/CoreData/ZLCoreData.h"

#include "Model/CoreData/ZLDIColumn.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLGrid.h"
#include "Model/CoreData/ZLPerformance.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/CoreData/ZLTemplate.h"
#include "Model/CoreData/ZLUser.h"
#include "Model/ZLDateFormatter.h"
#include "Model/ZLFormats.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

using platform::Error;
using platform::store::FetchRequest;
using platform::store::Key;
using platform::store::ObjectID;
using platform::store::Predicate;
using platform::store::Ref;

namespace {

const QString executionIDKey = QStringLiteral("executionID");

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

// The execution identifiers in the order of each one's oldest record. A null text stands for
// the records without an identifier.
std::optional<QStringList> executionIDsByAge(Error *error)
{
    const ZLCoreData::ContextRef context = ZLCoreData::mainContext();
    if (!context)
        return std::nullopt;
    FetchRequest request(ZLPerformance::entityName());
    request.properties({executionIDKey}).sortedBy(QString::fromLatin1(ZLPerformance::Keys::eventStartDate));
    const QList<QVariantMap> rows = context->executeDictionaryFetchRequest(request, error);
    if (error && *error)
        return std::nullopt;
    QStringList ordered;
    QSet<QString> seen;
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

Predicate executionIs(const QString &identifier)
{
    return identifier.isNull() ? Key(executionIDKey).isNull() : Key(executionIDKey) == identifier;
}

// The records of the `batch` oldest executions, oldest first.
QList<Ref<ZLPerformance>> oldestBatchRecords(quint64 batch, Error *error)
{
    const QVariantList identifiers = ZLCoreData::performanceExecutionIDsArrayIsAsc(true, batch);
    std::vector<Predicate> conditions;
    for (const QVariant &entry : identifiers) {
        const QVariantMap map = entry.toMap();
        conditions.push_back(executionIs(map.contains(executionIDKey) ? map.value(executionIDKey).toString() : QString()));
    }
    const ZLCoreData::ContextRef context = ZLCoreData::mainContext();
    if (!context || conditions.empty())
        return {};
    FetchRequest request(ZLPerformance::entityName());
    request.where(Predicate::anyOf(conditions)).sortedBy(QString::fromLatin1(ZLPerformance::Keys::eventStartDate));
    return context->fetch<ZLPerformance>(request, error);
}

// What the last upload batch encoded, so the deletion after its reply removes those records
// and no others (records written meanwhile may change which executions are the oldest). Main
// thread only.
std::optional<QList<ObjectID>> &lastEncodedBatch()
{
    static std::optional<QList<ObjectID>> batch;
    return batch;
}

QString countText(qint64 number) { return QString::number(number); }

} // namespace

void ZLCoreData::createPerformance(const QDateTime &startDate, const QString &eventName, int eventType,
                                   const QString &elenemtName, const QString &elementID, bool isReport,
                                   float elementSize, bool isOnline, const QString &methodName,
                                   const QString &eventCategory, const QVariantMap &infoDict)
{
    auto work = [=] {
        const ContextRef context = backgroundContext();
        if (!context)
            return;
        Ref<ZLPerformance> record = context->insert<ZLPerformance>();
        if (const Ref<ZLUser> user = currentUserBack())
            record->setUser(user);
        record->setEventStartDate(startDate);
        record->setEventName(eventName);
        record->setEventType(eventType);
        record->setElementName(elenemtName);
        record->setElementID(elementID);
        record->setEventTime(double(startDate.msecsTo(QDateTime::currentDateTime())) / 1000.0);
        record->setElementSize(elementSize);
        record->setIsOnline(isOnline);
        record->setExecutionID(platform::UserDefaults::standard().value(QStringLiteral("execid")).toString());
        record->setMethodName(methodName);
        record->setEventCategory(eventCategory);
        record->setRequestID(QString(QLatin1String("")));

        if (!infoDict.isEmpty()) {
            const QVariant duration = infoDict.value(QStringLiteral("Duration"));
            if (holdsNumber(duration))
                record->setEventTime(duration.toDouble());
            const qint64 lines = wholeNumber(infoDict.value(QStringLiteral("Lines")), false).value_or(0);
            const qint64 columns = wholeNumber(infoDict.value(QStringLiteral("Columns")), false).value_or(0);
            if (lines != 0 && columns != 0) {
                record->setLines(countText(lines));
                record->setColumns(countText(columns));
                record->setCells(countText(lines * columns));
            } else if (lines != 0) {
                record->setLines(QStringLiteral("%1 Parameters").arg(lines));
            }
            if (const auto status = wholeNumber(infoDict.value(QStringLiteral("Status")), true))
                record->setEventName(eventName + ZLPerformance::statusSuffix(*status));
        }

        if (isOnline) {
            const float rate = float(record->elementSize() / record->eventTime());
            // A reply timed at zero seconds has no meaningful rate; the upload needs a finite one.
            record->setTransferRate(std::isfinite(rate) ? rate : 0.0f);
            if (const auto quality = ZLPerformance::qualityForSize(record->elementSize(), rate))
                record->setQuality(*quality);
        } else {
            record->setNetwork(QStringLiteral("Local"));
            record->setTransferRate(0);
            record->setQuality(0);
            if (isReport) {
                Ref<ZLReport> report;
                // A report that cannot be read leaves the counts out, as a missing one does: the
                // record itself is still worth keeping.
                if (const Error readError = reportWithIDBack(elementID, report); !readError && report) {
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
                    record->setLines(ZLFormats::ValuesStringFromArray(lineCounts));
                    record->setColumns(ZLFormats::ValuesStringFromArray(columnCounts));
                    record->setCells(ZLFormats::ValuesStringFromArray(cellCounts));
                }
            }
        }
    };
    perfomOnBackContextAndSave(work, [](bool) {}, false);
}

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

QVariantList ZLCoreData::performanceExecutionIDsArrayIsAsc(bool isAsc, quint64 BatchSize)
{
    Error error;
    auto identifiers = executionIDsByAge(&error);
    if (!identifiers) {
        ZLOG_ERROR(QStringLiteral("get performance Array error: %1").arg(error.localizedDescription()));
        return {};
    }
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

QList<QList<ZLCoreData::Ref<ZLPerformance>>> ZLCoreData::performanceItemsGroupedArray()
{
    QList<QList<Ref<ZLPerformance>>> groups;
    for (const QVariant &entry : performanceExecutionIDsArrayIsAsc(false, 0)) {
        const QVariantMap map = entry.toMap();
        groups.append(performanceItemsArrayWithExecID(map.contains(executionIDKey) ? map.value(executionIDKey).toString()
                                                                                    : QString()));
    }
    return groups;
}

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
    lastEncodedBatch() = encoded;
    return rows;
}

void ZLCoreData::deleteLastIDsBatch(quint64 batch, const std::function<void(bool)> &PerformanceLog)
{
    const auto callback = [&PerformanceLog](bool outcome) {
        if (PerformanceLog)
            PerformanceLog(outcome);
    };
    const ContextRef context = mainContext();
    if (!context) {
        callback(false);
        return;
    }
    QList<Ref<ZLPerformance>> records;
    if (const std::optional<QList<ObjectID>> sent = std::exchange(lastEncodedBatch(), std::nullopt)) {
        for (const ObjectID &identifier : *sent) {
            const Ref<ZLPerformance> record = platform::store::ref_cast<ZLPerformance>(context->objectWithID(identifier));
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

QList<ZLCoreData::Ref<ZLPerformance>> ZLCoreData::performanceItemsArray()
{
    const ContextRef context = mainContext();
    if (!context)
        return {};
    FetchRequest request(ZLPerformance::entityName());
    request.sortedBy(QString::fromLatin1(ZLPerformance::Keys::eventStartDate), false);
    Error error;
    const QList<Ref<ZLPerformance>> records = context->fetch<ZLPerformance>(request, &error);
    if (error) {
        ZLOG_ERROR(QStringLiteral("get performance Array error: %1").arg(error.localizedDescription()));
        return {};
    }
    return records;
}

void ZLCoreData::deleteAllPerformanceLog()
{
    const ContextRef context = mainContext();
    if (!context)
        return;
    for (const Ref<ZLPerformance> &record : performanceItemsArray())
        context->deleteObject(record.get());
    Error error;
    if (!context->save(&error))
        ZLOG_ERROR(QStringLiteral("Delete performance log error:%1").arg(error.localizedDescription()));
}

ZLCoreData::Ref<ZLDataItem> ZLCoreData::performanceDataItem()
{
    const ContextRef context = mainContext();
    if (!context)
        return {};
    Ref<ZLDataItem> dataItem = context->insert<ZLDataItem>();
    dataItem->setDataItemID(QStringLiteral("TempID"));
    static const char *const names[] = {"Event Date", "Event Name", "Event Type", "Element Name", "Element ID",
                                        "Time",       "Lines",      "Columns",    "Cells",        "Size",
                                        "Transfer Rate", "Quality", "isOnline",   "Network"};
    constexpr int columnCount = int(std::size(names));
    QList<Ref<ZLDIColumn>> columns;
    for (int index = 0; index < columnCount; ++index) {
        Ref<ZLDIColumn> column = context->insert<ZLDIColumn>();
        column->setDataType(QStringLiteral("System.String"));
        column->setColumnID(QStringLiteral("C0%1").arg(index));
        column->setName(QString::fromLatin1(names[index]));
        column->setDataItem(dataItem);
        columns.append(column);
    }

    QList<Ref<ZLPerformance>> records;
    if (const Ref<ZLUser> user = currentUser())
        records = platform::store::sortedBy(user->performance(), &ZLPerformance::eventStartDate);
    std::reverse(records.begin(), records.end());

    ZLDateFormatter &formatter = ZLFormats::defaultDateFormatter();
    QList<QString> widest(columnCount);
    QList<bool> hasCells(columnCount, false);
    for (int i = 0; i < records.size(); ++i) {
        const Ref<ZLPerformance> &record = records.at(i);
        formatter.setDateFormat(QStringLiteral("MMM-dd-yyyy"));
        const bool hasSize = record->elementSize() > 1e-05f;
        const QString quality = [&] {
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
        row->setRowID(i);
        row->setDataItem(dataItem);
        for (int c = 0; c < columnCount; ++c) {
            Ref<ZLDICell> cell = context->insert<ZLDICell>();
            cell->setValue(values[c]);
            cell->setColumnID(columns.at(c)->columnID());
            cell->setColumn(columns.at(c));
            cell->setRow(row);
            if (!hasCells[c] || values[c].size() > widest[c].size())
                widest[c] = values[c];
            hasCells[c] = true;
        }
    }
    for (int c = 0; c < columnCount; ++c)
        columns.at(c)->setColumnWidestValue(hasCells[c] ? widest[c] : QStringLiteral("WWWWWWWWWWWWWWW"));
    return dataItem;
}
