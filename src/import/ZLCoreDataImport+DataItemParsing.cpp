// One data item of a reply: its columns, rows and cells, and the lookups by identifier.
#include "import/ZLCoreDataImport.h"

#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIColumn.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDataItem.h"
#include "import/ZLDataItemContent.h"
#include "import/ZLDataItemParse_p.h"
#include "import/ZLImportReader.h"
#include "platform/foundation/Log.h"
#include "platform/store/BulkWriter.h"
#include "platform/store/Context.h"
#include "platform/store/FetchRequest.h"

#include <QJsonArray>

#include <algorithm>

using R = ZLImportReader;
using platform::Error;
using platform::store::BulkWriter;
using platform::store::Key;

namespace {

const QString kEmptyUpdateID = QStringLiteral("00000000-0000-0000-0000-000000000000");

QString itemEntityFor(const QString &type, bool withCalendar)
{
    static const QHash<QString, QString> kinds{
        {QStringLiteral("Regular"), QStringLiteral("ZLDataItem")},
        {QStringLiteral("Simple List"), QStringLiteral("ZLDataItemSL")},
        {QStringLiteral("Dynamic Collection"), QStringLiteral("ZLDataItemDC")},
        {QStringLiteral("Color Simple List"), QStringLiteral("ZLDataItemColor")},
    };
    if (withCalendar && type == QLatin1String("Calendar"))
        return QStringLiteral("ZLDataItemCalendar");
    return kinds.value(type);
}

// The stored item for an identifier. Several copies are made one again: the oldest stays and the
// others go, since an import that added yet another copy would leave the item never found. A
// read that fails is an error, never "not found".
struct ItemLookup
{
    platform::store::Ref<ZLDataItem> item;
    bool failed = false;
};

ItemLookup lookUpItemForImport(const ZLCoreDataImport::ContextRef &context, const QString &dataItemID, Error *error)
{
    ItemLookup result;
    Error fetchError;
    QList<platform::store::Ref<ZLDataItem>> items =
        context->fetch<ZLDataItem>(Key(ZLDataItem::Keys::dataItemID) == dataItemID, &fetchError);
    if (fetchError) {
        ZLOG_ERROR(QStringLiteral("DataItem id:%1 fetch error: %2").arg(dataItemID, fetchError.localizedDescription()));
        if (error)
            *error = fetchError;
        result.failed = true;
        return result;
    }
    if (items.isEmpty())
        return result;
    std::sort(items.begin(), items.end(), [](const auto &a, const auto &b) { return a->objectID().key < b->objectID().key; });
    result.item = items.takeFirst();
    if (!items.isEmpty()) {
        ZLOG_WARNING(QStringLiteral("DataItem id:%1 was stored %2 times; the copies go").arg(dataItemID).arg(items.size() + 1));
        for (const auto &copy : std::as_const(items))
            context->deleteObject(copy.get());
        context->processPendingChanges();
    }
    return result;
}

// Where the import's two whole-item parses differ.
struct ParseRules
{
    bool keepsUnchanged = true; // the update-identifier rule
    bool withCalendar = true;
    QString storedID;           // the identifier to store under, when not the reply's
};

// Builds the item's new content and hands it to the store's bulk writer; without one (a context
// over another context) the rows and cells are made as objects.
ZLParsedDataItem parseWholeItem(const QJsonObject &dict, const ZLCoreDataImport::Progress &progress, const ParseRules &rules,
                                Error *error)
{
    // What an item kept as stored holds.
    auto stored = [](const platform::store::Ref<ZLDataItem> &item) {
        return ZLParsedDataItem{item, item->rowsCount(), item->columnsCount()};
    };
    if (!R::isText(dict, QLatin1StringView("DataItemID")))
        return {};
    const QString dataItemID = rules.storedID.isNull() ? R::text(dict, QLatin1StringView("DataItemID")) : rules.storedID;
    const QString updateID = R::text(dict, QLatin1StringView("UpdateID"));
    const QString type = R::text(dict, QLatin1StringView("StructureType"), QStringLiteral("Regular"));
    const ZLCoreDataImport::ContextRef background = ZLCoreData::backgroundContext();
    if (!background)
        return {};
    const ItemLookup found = lookUpItemForImport(background, dataItemID, error);
    if (found.failed)
        return {};
    platform::store::Ref<ZLDataItem> item = found.item;
    if (item && rules.keepsUnchanged && updateID != kEmptyUpdateID && updateID == item->updateID())
        return stored(item);
    // A word outside the kinds makes no rows: an item stored before keeps its rows and columns
    // rather than losing them to a reply this client cannot read.
    const QString rowEntity = ZLDataItemContent::rowEntityFor(type);
    const bool knownType = !itemEntityFor(type, rules.withCalendar).isEmpty();
    if (!item) {
        if (!knownType)
            return {};
        item = platform::store::ref_cast<ZLDataItem>(background->insertNewObject(itemEntityFor(type, rules.withCalendar)));
        if (!item)
            return {};
    } else if (!knownType) {
        return stored(item);
    }
    const bool bulk = BulkWriter::supports(*background);
    if (!bulk) {
        for (const auto &row : item->rows())
            background->deleteObject(row.get());
        background->processPendingChanges();
        for (const auto &column : item->columns())
            background->deleteObject(column.get());
        background->processPendingChanges();
    }
    if (progress)
        progress(0.05f);
    item->setDataItemID(dataItemID);
    item->setUpdateID(updateID);
    item->setType(type);

    auto content = std::make_shared<ZLDataItemContent>();
    content->setRowEntity(rowEntity);
    ZLCoreDataImport::ColumnDict columnDict;
    const std::optional<QJsonArray> columns = R::array(dict, QLatin1StringView("Columns"));
    if (columns) {
        columnDict.reserve(columns->size());
        for (const QJsonValue &entry : *columns) {
            const QJsonObject column = entry.toObject();
            if (bulk) {
                content->addColumn(column);
            } else if (!R::isText(column, QLatin1StringView("DataItemColumnID"))) {
                continue;
            } else if (const auto built = ZLCoreDataImport::parseBackDIColumn(column)) {
                item->addColumnsObject(built.get());
                columnDict.insert(built->columnID(), built);
            }
        }
    }
    if (progress)
        progress(0.1f);
    const std::optional<QJsonArray> rows = R::array(dict, QLatin1StringView("Rows"));
    if (rows && !rowEntity.isEmpty()) {
        const qsizetype entries = rows->size();
        content->reserveRows(entries);
        qsizetype built = 0;
        for (const QJsonValue &entry : *rows) {
            if (!entry.isObject())
                continue;
            if (bulk) {
                content->addRow(entry.toObject());
            } else if (const auto row = ZLCoreDataImport::parseBackDIRow(entry.toObject(), columnDict, type)) {
                item->addRowsObject(row.get());
                for (const auto &cell : row->cells())
                    cell->setColumn(columnDict.value(cell->columnID()));
            } else {
                continue;
            }
            ++built;
            if (progress)
                progress(0.1f + 0.9f * float(built) / float(entries));
        }
    }
    if (!bulk)
        return stored(item);
    const ZLParsedDataItem parsed{item, content->rowCount(), content->columnCount()};
    // An item whose stored content is the reply's already writes nothing.
    if (!item->isInserted() && !BulkWriter::hasPendingWrites(*background, item->objectID())) {
        Error readError;
        const std::optional<bool> same = content->matchesStored(*background, item->objectID().key, &readError);
        if (!same) {
            ZLOG_ERROR(QStringLiteral("DataItem id:%1 fetch error: %2").arg(dataItemID, readError.localizedDescription()));
            if (error)
                *error = readError;
            return {};
        }
        if (*same)
            return parsed;
    }
    ZLDataItemContent::scheduleReplace(*background, item, std::move(content));
    return parsed;
}

platform::store::Ref<ZLDIRow> buildRow(const QJsonObject &dict, const QString &entity, const ZLCoreDataImport::ContextRef &context,
                                       const ZLCoreDataImport::ColumnDict *linkColumns)
{
    if (!context || entity.isEmpty())
        return {};
    const auto row = platform::store::ref_cast<ZLDIRow>(context->insertNewObject(entity));
    if (!row)
        return {};
    for (auto it = dict.constBegin(); it != dict.constEnd(); ++it) {
        const QJsonValue value = it.value();
        if (value.isString()) {
            const auto cell = context->insert<ZLDICell>();
            if (!cell)
                continue;
            cell->setValue(value.toString());
            // The identifier too on linked cells: the lookups by column identifier read it, not
            // the relationship.
            const QString columnID = it.key();
            cell->setColumnID(columnID);
            if (linkColumns)
                cell->setColumn(linkColumns->value(columnID));
            cell->setRow(row);
        } else if (it.key() == QLatin1String("ID")) {
            if (const std::optional<qint64> id = R::number(value))
                row->setRowID(*id);
        }
    }
    return row;
}

} // namespace

ZLParsedDataItem parseDataItemForImport(const QJsonObject &dict, const ZLCoreDataImport::Progress &progress,
                                        const QString &forID, Error *error)
{
    ParseRules rules;
    if (!forID.isNull()) {
        rules.keepsUnchanged = false;
        rules.withCalendar = false;
        rules.storedID = forID;
    }
    return parseWholeItem(dict, forID.isNull() ? progress : ZLCoreDataImport::Progress(), rules, error);
}

ZLCoreDataImport::Ref<ZLDataItem> ZLCoreDataImport::parseDataItemBack(const QJsonObject &dict, const Progress &progress, Error *error)
{
    return parseDataItemForImport(dict, progress, QString(), error).item;
}

ZLCoreDataImport::Ref<ZLDataItem> ZLCoreDataImport::parseDataItemBack(const QJsonObject &dict, const QString &forID, Error *error)
{
    return parseDataItemForImport(dict, {}, forID.isNull() ? QStringLiteral("") : forID, error).item;
}

ZLCoreDataImport::Ref<ZLDIColumn> ZLCoreDataImport::parseBackDIColumn(const QJsonObject &dict)
{
    return parseDIColumn(dict, ZLCoreData::backgroundContext());
}

ZLCoreDataImport::Ref<ZLDIColumn> ZLCoreDataImport::parseDIColumn(const QJsonObject &dict, const ContextRef &context)
{
    if (!context || !R::isText(dict, QLatin1StringView("DataItemColumnID")))
        return {};
    Ref<ZLDIColumn> column = context->insert<ZLDIColumn>();
    if (!column)
        return {};
    column->setColumnID(R::text(dict, QLatin1StringView("DataItemColumnID")));
    column->setDataType(R::text(dict, QLatin1StringView("DataType")));
    column->setColumnWidestValue(R::text(dict, QLatin1StringView("ColumnWidestValue")));
    column->setName(R::text(dict, QLatin1StringView("DataItemColumnName")));
    return column;
}

ZLCoreDataImport::Ref<ZLDIRow> ZLCoreDataImport::parseBackDIRow(const QJsonObject &dict, const ColumnDict &columnDict,
                                                                const QString &type)
{
    Q_UNUSED(columnDict);
    return buildRow(dict, ZLDataItemContent::rowEntityFor(type), ZLCoreData::backgroundContext(), nullptr);
}

ZLCoreDataImport::Ref<ZLDIRow> ZLCoreDataImport::parseDIRow(const QJsonObject &dict, const ColumnDict &columnDict,
                                                            const QString &type, const ContextRef &contect)
{
    if (type != QLatin1String("Simple List"))
        return {};
    return buildRow(dict, QStringLiteral("ZLDIRowSL"), contect, &columnDict);
}

ZLCoreDataImport::Ref<ZLDataItem> ZLCoreDataImport::dataItemByIDBack(const QString &dataItemID)
{
    return dataItemByID(dataItemID, ZLCoreData::backgroundContext());
}

ZLCoreDataImport::Ref<ZLDataItem> ZLCoreDataImport::dataItemByID(const QString &dataItemID, const ContextRef &context)
{
    return ZLCoreData::dataItemByID(dataItemID, context);
}
