// The lists the server computes for parameterized-list parameters: the list of a parameter, kept
// under its own identifier and written on the store's queue, and the results of a search, kept
// under the reply's identifier in a child context of the main context.
#include "import/ZLCoreDataImport.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLActionParameterizedDataItem.h"
#include "Model/CoreData/ZLActionParameterizedParameter.h"
#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDIColumn.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLFolder.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLReportParameterizedDataItem.h"
#include "Model/CoreData/ZLReportParameterizedParameter.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/CoreData/ZLTemplate.h"
#include "import/ZLDataItemContent.h"
#include "import/ZLImportReader.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/store/BulkWriter.h"
#include "platform/store/Context.h"

#include <QDateTime>
#include <QJsonDocument>

#include <algorithm>
#include <vector>

using R = ZLImportReader;
using platform::Error;
using platform::store::Context;
using platform::store::Key;
using platform::store::ObjectID;
using platform::store::Ref;

namespace {

const QString kSimpleList = QStringLiteral("Simple List");

enum class ListSide { Report, Action };

// The parameterized-list parameter behind the identifier, and its side; none for other kinds.
struct ListParameter
{
    bool exists = false; // something is stored under the identifier
    Ref<ZLParameter> parameter;
    ListSide side = ListSide::Report;
};

ListParameter listParameterOf(const ZLCoreDataImport::ContextRef &context, const ObjectID &id)
{
    if (id.isNull())
        return {};
    const Ref<platform::store::ManagedObject> object = context->objectWithID(id);
    if (const auto report = platform::store::ref_cast<ZLReportParameterizedParameter>(object))
        return {true, report, ListSide::Report};
    if (const auto action = platform::store::ref_cast<ZLActionParameterizedParameter>(object))
        return {true, action, ListSide::Action};
    return {bool(object), {}, ListSide::Report};
}

// For each entry, the position of the first entry equal to it.
std::vector<qsizetype> firstEqualPositions(const QJsonArray &entries)
{
    std::vector<qsizetype> positions;
    positions.reserve(size_t(entries.size()));
    QHash<QByteArray, qsizetype> seen;
    for (qsizetype index = 0; index < entries.size(); ++index) {
        // Objects keep their keys sorted, so equal entries have equal compact texts.
        const QByteArray key = QJsonDocument(QJsonArray{entries.at(index)}).toJson(QJsonDocument::Compact);
        const auto found = seen.constFind(key);
        if (found != seen.constEnd()) {
            positions.push_back(*found);
        } else {
            seen.insert(key, index);
            positions.push_back(index);
        }
    }
    return positions;
}

Ref<ZLDataItemSL> newList(const ZLCoreDataImport::ContextRef &context, ListSide side)
{
    if (side == ListSide::Report)
        return context->insert<ZLReportParameterizedDataItem>();
    return context->insert<ZLActionParameterizedDataItem>();
}

// The stored list as the side's list entity. A read failure is not taken for "none stored",
// which would make a second list that no lookup could find again.
struct StoredList
{
    bool failed = false;
    Ref<ZLDataItem> item;
};

StoredList storedList(const ZLCoreDataImport::ContextRef &context, const QString &listID)
{
    Error error;
    StoredList found;
    found.item = context->fetchOne<ZLDataItem>(Key(ZLDataItem::Keys::dataItemID) == listID, &error);
    if (error) {
        ZLOG_ERROR(QStringLiteral("DataItem id:%1 fetch error: %2").arg(listID, error.localizedDescription()));
        found.failed = true;
    }
    return found;
}

bool isListOfSide(const Ref<ZLDataItem> &item, ListSide side)
{
    if (side == ListSide::Report)
        return bool(platform::store::ref_cast<ZLReportParameterizedDataItem>(item));
    return bool(platform::store::ref_cast<ZLActionParameterizedDataItem>(item));
}

void emptyList(const ZLCoreDataImport::ContextRef &context, const Ref<ZLDataItem> &list)
{
    for (const auto &row : list->rows())
        context->deleteObject(row.get());
    context->processPendingChanges();
    for (const auto &column : list->columns())
        context->deleteObject(column.get());
    context->processPendingChanges();
}

void readColumns(const QJsonObject &data, const Ref<ZLDataItem> &list, const ZLCoreDataImport::ContextRef &context,
                 ZLCoreDataImport::ColumnDict &columnDict)
{
    const std::optional<QJsonArray> columns = R::array(data, QLatin1StringView("Columns"));
    if (!columns)
        return;
    columnDict.reserve(columns->size());
    for (const QJsonValue &entry : *columns) {
        if (const auto column = ZLCoreDataImport::parseDIColumn(entry.toObject(), context)) {
            list->addColumnsObject(column.get());
            // A repeated identifier: both columns stay, the later one takes the cells.
            columnDict.insert(column->columnID(), column);
        }
    }
}

bool readRow(const QJsonValue &entry, const Ref<ZLDataItem> &list, const ZLCoreDataImport::ColumnDict &columnDict,
             const ZLCoreDataImport::ContextRef &context)
{
    if (list->type() != kSimpleList)
        return false;
    const auto row = ZLCoreDataImport::parseDIRow(entry.toObject(), columnDict, kSimpleList, context);
    if (!row)
        return false;
    list->addRowsObject(row.get());
    return true;
}

Ref<ZLApplication> applicationOf(const ListParameter &target)
{
    Ref<ZLReport> report;
    if (target.side == ListSide::Report) {
        if (const auto parameter = platform::store::ref_cast<ZLReportParameterizedParameter>(target.parameter))
            report = parameter->report();
    } else if (const auto parameter = platform::store::ref_cast<ZLActionParameterizedParameter>(target.parameter)) {
        if (const Ref<ZLAction> action = parameter->action())
            if (const Ref<ZLTemplate> shown = action->template_())
                if (const Ref<ZLTab> tab = shown->tab())
                    report = tab->report();
    }
    const Ref<ZLFolder> folder = report ? report->folder() : Ref<ZLFolder>();
    return folder ? folder->application() : Ref<ZLApplication>();
}

void attachList(const ListParameter &target, const Ref<ZLDataItem> &list)
{
    if (target.side == ListSide::Report) {
        const auto parameter = platform::store::ref_cast<ZLReportParameterizedParameter>(target.parameter);
        const auto item = platform::store::ref_cast<ZLReportParameterizedDataItem>(list);
        if (parameter && item)
            parameter->setParameterizedDataItem(item);
    } else {
        const auto parameter = platform::store::ref_cast<ZLActionParameterizedParameter>(target.parameter);
        const auto item = platform::store::ref_cast<ZLActionParameterizedDataItem>(list);
        if (parameter && item)
            parameter->setParameterizedDataItem(item);
    }
    if (const Ref<ZLApplication> application = applicationOf(target))
        application->addDataItemsObject(list.get());
}

// The old rows (with their cells) and columns of a list about to be filled again. False when
// they cannot be read (the list would keep them beside the new ones).
bool replaceList(const ZLCoreDataImport::ContextRef &context, const Ref<ZLDataItem> &list)
{
    Error error;
    if (context->deleteMembers(list.get(), QStringLiteral("rows"), &error)
        && context->deleteMembers(list.get(), QStringLiteral("columns"), &error))
        return true;
    ZLOG_ERROR(QStringLiteral("DataItem id:%1 fetch error: %2").arg(list->dataItemID(), error.localizedDescription()));
    return false;
}

bool commit(const ZLCoreDataImport::ContextRef &context)
{
    Error error;
    if (context->save(&error))
        return true;
    ZLOG_ERROR(QStringLiteral("commit parameterized list error %1").arg(error.localizedDescription()));
    return false;
}

void recordList(const QDateTime &start, const QString &eventName, const QString &elementName, const QString &elementID,
                const QString &category, quint64 lines, quint64 columns)
{
    ZLCoreData::createPerformance(start, eventName, 3, elementName, elementID, false, 0.0f, false, QStringLiteral(""), category,
                                  QVariantMap{{QStringLiteral("Lines"), lines}, {QStringLiteral("Columns"), columns}});
}

void recordList(const QDateTime &start, const QString &eventName, const QString &elementName, const QString &elementID,
                const QString &category, const Ref<ZLDataItem> &list)
{
    recordList(start, eventName, elementName, elementID, category, quint64(list->rowsCount()), quint64(list->columnsCount()));
}

// What the store queue's work tells the main queue once its save has landed.
struct ListOutcome
{
    bool imported = false;
    QString name;
    QString listID;
    quint64 lines = 0;
    quint64 columns = 0;
};

// On the store's queue, in the background context: the parameter's new list replaces its old one.
// False (nothing changed) when the parameter, its stored list or the reply cannot take it.
bool importListInBackground(const QJsonObject &data, const ObjectID &parameterID, ListSide side, ListOutcome &outcome)
{
    const ZLCoreDataImport::ContextRef context = ZLCoreData::backgroundContext();
    const ListParameter target = listParameterOf(context, parameterID);
    if (!target.parameter || target.side != side) {
        ZLOG_ERROR(QStringLiteral("parameter is nil"));
        return false;
    }
    if (!R::isText(data, QLatin1StringView("DataItemID"))) {
        ZLOG_ERROR(QStringLiteral("no data item id in response"));
        return false;
    }
    const QString listID = target.parameter->parameterID();
    const QString type = R::text(data, QLatin1StringView("StructureType"), kSimpleList);
    const StoredList stored = storedList(context, listID);
    if (stored.failed)
        return false;
    // With the store's bulk writer the old rows, cells and columns go and the new ones come in
    // the save's own statements, without an object per row or cell.
    const bool bulk = platform::store::BulkWriter::supports(*context);
    Ref<ZLDataItem> list = stored.item;
    if (list) {
        if (!isListOfSide(list, side)) {
            ZLOG_ERROR(QStringLiteral("DataItem id:%1 is not a parameterized list").arg(listID));
            return false;
        }
        if (!bulk && !replaceList(context, list))
            return false;
    } else if (type == kSimpleList) {
        list = newList(context, side);
    }
    if (!list) {
        // Nothing can hold a list of another structure that was never stored as a simple list.
        ZLOG_ERROR(QStringLiteral("no parameterized list for structure type %1").arg(type));
        return false;
    }
    list->setDataItemID(listID);
    list->setType(type);
    outcome.name = target.parameter->name();
    outcome.listID = listID;
    if (bulk) {
        auto content = std::make_shared<ZLDataItemContent>();
        content->setRowEntity(QStringLiteral("ZLDIRowSL"));
        if (const std::optional<QJsonArray> columns = R::array(data, QLatin1StringView("Columns")))
            for (const QJsonValue &entry : *columns)
                content->addColumn(entry.toObject());
        if (type == kSimpleList)
            if (const std::optional<QJsonArray> rows = R::array(data, QLatin1StringView("Rows"))) {
                content->reserveRows(rows->size());
                for (const QJsonValue &entry : *rows)
                    content->addRow(entry.toObject());
            }
        outcome.lines = quint64(content->rowCount());
        outcome.columns = quint64(content->columnCount());
        ZLDataItemContent::scheduleReplace(*context, list, std::move(content));
    } else {
        ZLCoreDataImport::ColumnDict columnDict;
        readColumns(data, list, context, columnDict);
        if (const std::optional<QJsonArray> rows = R::array(data, QLatin1StringView("Rows")))
            for (const QJsonValue &entry : *rows)
                readRow(entry, list, columnDict, context);
        columnDict.clear();
        outcome.lines = quint64(list->rowsCount());
        outcome.columns = quint64(list->columnsCount());
    }
    attachList(target, list);
    return true;
}

// The list of one parameter. The reply is read and written on the store's queue, in the
// background context, so the main thread only merges what the save changed: the old rows it
// holds end invalid, the parameter points at its new list, whose rows are read when shown.
void importParameterList(const QJsonObject &data, const ObjectID &parameterID, const ZLCoreDataImport::Completion &completion,
                         ListSide side)
{
    const ZLCoreDataImport::Completion finish = completion ? completion : [](bool) {};
    if (data.isEmpty()) {
        finish(true);
        return;
    }
    const QDateTime start = QDateTime::currentDateTime();
    const ZLCoreDataImport::ContextRef main = ZLCoreData::mainContext();
    if (!main) {
        finish(false);
        return;
    }
    auto outcome = std::make_shared<ListOutcome>();
    auto work = [data, parameterID, side, outcome] {
        outcome->imported = importListInBackground(data, parameterID, side, *outcome);
        if (!outcome->imported)
            ZLCoreData::backgroundContext()->rollback();
    };
    auto done = [outcome, side, start, finish](bool saved) {
        if (!saved)
            ZLOG_ERROR(QStringLiteral("commit parameterized list error"));
        const bool success = saved && outcome->imported;
        if (success) {
            if (side == ListSide::Report)
                recordList(start, QStringLiteral("Parse Report Parameterized Parameter DataItem"), outcome->name, outcome->listID,
                           QStringLiteral("Report"), outcome->lines, outcome->columns);
            else
                recordList(start, QStringLiteral("Parse Action Parameterized Parameter DataItem"), outcome->name, outcome->listID,
                           QStringLiteral("Action"), outcome->lines, outcome->columns);
        }
        finish(success);
    };
    const ZLCoreDataImport::ContextRef background = ZLCoreData::backgroundContext();
    // The store's queue reads the file: what the main context has not written yet (the parameter
    // itself, a list it changed, the thousands of rows a source's change refilled) is written
    // there first, behind the main thread, and the list is read once it is in the file.
    if (background && main->hasChanges()) {
        main->saveOnQueue(background->queue(), [work = std::move(work), done = std::move(done), finish](const Error &error) mutable {
            if (error) {
                ZLCoreData::logSaveFailure(error);
                finish(false);
                return;
            }
            ZLCoreData::perfomOnBackContextAndSave(std::move(work), std::move(done), false);
        });
        return;
    }
    ZLCoreData::perfomOnBackContextAndSave(std::move(work), std::move(done), false);
}

} // namespace

std::optional<QStringList> ZLCoreDataImport::parameterListTexts(const QJsonObject &data)
{
    if (data.isEmpty() || !R::isText(data, QLatin1StringView("DataItemID")))
        return std::nullopt;
    if (R::text(data, QLatin1StringView("StructureType"), kSimpleList) != kSimpleList)
        return QStringList();
    const QString nameColumn = QStringLiteral("C2");
    // A cell is kept under a column the reply names.
    bool named = false;
    if (const std::optional<QJsonArray> columns = R::array(data, QLatin1StringView("Columns")))
        for (const QJsonValue &entry : *columns)
            if (const QJsonObject column = entry.toObject(); R::isText(column, QLatin1StringView("DataItemColumnID"))
                                                             && R::text(column, QLatin1StringView("DataItemColumnID")) == nameColumn)
                named = true;
    const std::optional<QJsonArray> rows = R::array(data, QLatin1StringView("Rows"));
    if (!rows)
        return QStringList();
    // The stored rows are read in the order of their identifiers (as whole numbers), rows of one
    // identifier in the reply's order.
    std::vector<std::pair<int, QString>> keyed;
    keyed.reserve(size_t(rows->size()));
    for (const QJsonValue &entry : *rows) {
        const QJsonObject row = entry.toObject();
        int rowID = 0;
        if (const QJsonValue id = row.value(QLatin1String("ID")); !id.isString())
            if (const std::optional<qint64> number = ZLImportReader::number(id))
                rowID = int(*number);
        const QJsonValue name = row.value(nameColumn);
        keyed.emplace_back(rowID, named && name.isString() ? name.toString() : QString());
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList texts;
    texts.reserve(qsizetype(keyed.size()));
    for (auto &[rowID, name] : keyed)
        texts.append(name.isNull() ? QStringLiteral("") : name);
    return texts;
}

void ZLCoreDataImport::saveDataItemForReportParameterizedParameter(const QJsonObject &data, const ObjectID &parameter,
                                                                   Completion completion)
{
    importParameterList(data, parameter, completion, ListSide::Report);
}

void ZLCoreDataImport::saveDataItemForParameterizedParameter(const QJsonObject &data, const ObjectID &parameter,
                                                             Completion completion)
{
    importParameterList(data, parameter, completion, ListSide::Action);
}

void ZLCoreDataImport::createDataItem(const QJsonObject &data, const ObjectID &forReportParameterizedParameter,
                                      Progress progressBlock, ListCompletion completion)
{
    const QDateTime start = QDateTime::currentDateTime();
    const ContextRef main = ZLCoreData::mainContext();
    const platform::dispatch::QueueRef mainQueue = platform::dispatch::Queue::main();
    // The screen is told on the main queue, in the order the import reports.
    auto progress = [mainQueue, progressBlock](float value) {
        if (progressBlock)
            mainQueue->async([progressBlock, value] { progressBlock(value); });
    };
    auto finish = [mainQueue, completion](const QString &listID) {
        mainQueue->async([completion, listID] {
            if (completion)
                completion(listID);
        });
    };
    if (!main) {
        finish(QString());
        return;
    }
    const ContextRef context = Context::createChild(Context::ConcurrencyType::PrivateQueue, main);
    context->setMergePolicy(Context::MergePolicy::Overwrite);
    context->perform([context, data, id = forReportParameterizedParameter, start, progress, finish] {
        const ListParameter target = listParameterOf(context, id);
        if (!target.exists) {
            ZLOG_ERROR(QStringLiteral("parameter is nil"));
            finish(QString());
            return;
        }
        progress(0.0f);
        // Only parameterized lists search the server; anything else has no list to keep.
        if (!target.parameter) {
            ZLOG_ERROR(QStringLiteral("parameter is not a parameterized list"));
            finish(QString());
            return;
        }
        if (!R::isText(data, QLatin1StringView("DataItemID"))) {
            ZLOG_ERROR(QStringLiteral("no data item id in response"));
            finish(QString());
            return;
        }
        const QString listID = R::text(data, QLatin1StringView("DataItemID"));
        const StoredList stored = storedList(context, listID);
        if (stored.failed) {
            finish(QString());
            return;
        }
        Ref<ZLDataItem> list = stored.item;
        if (list) {
            emptyList(context, list);
        } else {
            list = newList(context, target.side);
            if (!list) {
                finish(QString());
                return;
            }
        }
        progress(0.2f);
        list->setDataItemID(listID);
        list->setType(R::text(data, QLatin1StringView("StructureType"), kSimpleList));
        ColumnDict columnDict;
        readColumns(data, list, context, columnDict);
        progress(0.3f);
        if (const std::optional<QJsonArray> rows = R::array(data, QLatin1StringView("Rows"))) {
            const qsizetype n = rows->isEmpty() ? 1 : rows->size();
            // Repeated rows report the value of their first occurrence again.
            const std::vector<qsizetype> first = firstEqualPositions(*rows);
            for (qsizetype index = 0; index < rows->size(); ++index) {
                readRow(rows->at(index), list, columnDict, context);
                const float share = float(first[size_t(index)]) / float(n);
                progress(float(0.3 + 0.6 * double(share)));
            }
        }
        columnDict.clear();
        progress(0.9f);
        if (!commit(context)) {
            finish(QString());
            return;
        }
        progress(0.95f);
        recordList(start, QStringLiteral("Parse Search Parameterized Parameter DataItem"), target.parameter->name(), listID,
                   QStringLiteral("Report"), list);
        progress(0.96f);
        finish(listID);
    });
}
