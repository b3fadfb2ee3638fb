#include "Model/CoreData/ZLCoreData.h"

#include "Model/CoreData/ZLDICell.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"

using platform::Error;
using platform::store::Key;
using platform::store::ObjectID;
using platform::store::Predicate;

namespace {

// Row identifiers are stored as numbers and arrive as texts. Reading the text as a whole number
// here means the store compares numbers with numbers, in SQL and in memory alike; a text that
// is no whole number ("12.5", "abc", "") names no row at all rather than a nearby one.
std::optional<qint64> cellRowNumber(const QString &rowID)
{
    bool ok = false;
    const qint64 number = rowID.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

Predicate cellCoordinates(const QString &dataItemID, const QString &columnID, qint64 row)
{
    return Key("column.dataItem.dataItemID") == dataItemID && Key("column.columnID") == columnID
        && Key("row.rowID") == row;
}

void completeCellSaveLater(const ZLCoreData::SaveCompletion &completion)
{
    if (completion)
        platform::dispatch::Queue::main()->async([completion] { completion(Error()); });
}

// Runs on the background queue: the one cell at the coordinates, else none.
platform::store::Ref<ZLDICell> backgroundCellAt(const QString &dataItemID, const QString &columnID, qint64 row)
{
    const ZLCoreData::ContextRef background = ZLCoreData::backgroundContext();
    if (!background)
        return {};
    Error error;
    platform::store::Ref<ZLDICell> cell = background->fetchOne<ZLDICell>(cellCoordinates(dataItemID, columnID, row), &error);
    if (error)
        ZLOG_ERROR(QStringLiteral("cell fetch error:%1").arg(error.localizedDescription()));
    return cell;
}

// Runs on the background queue: the record with that identity while it is still stored.
platform::store::Ref<ZLDICell> backgroundCellWithID(const ObjectID &cellID)
{
    const ZLCoreData::ContextRef background = ZLCoreData::backgroundContext();
    if (!background || cellID.isNull())
        return {};
    return platform::store::ref_cast<ZLDICell>(background->objectWithID(cellID));
}

} // namespace

ZLCoreData::Ref<ZLDICell> ZLCoreData::diCellFordataItemID(const QString &dataItemID, const QString &columnID,
                                                         const QString &rowID, const QString &dataItemUpdateID)
{
    const ContextRef main = mainContext();
    const std::optional<qint64> row = cellRowNumber(rowID);
    if (!main || !row)
        return {};
    Error error;
    Ref<ZLDICell> cell = main->fetchOne<ZLDICell>(
        Key("column.dataItem.updateID") == dataItemUpdateID && cellCoordinates(dataItemID, columnID, *row), &error);
    if (error) {
        ZLOG_ERROR(QStringLiteral("cell fetch error:%1").arg(error.localizedDescription()));
        return {};
    }
    return cell;
}

void ZLCoreData::saveCellColor(const std::optional<QColor> &color, const QString &dataItemID, const QString &columnID,
                               const QString &rowID, SaveCompletion completion)
{
    const std::optional<qint64> row = cellRowNumber(rowID);
    if (!color || !row)
        return completeCellSaveLater(completion);
    performOnBackContextAndSaveReporting(
        [color = *color, dataItemID, columnID, row = *row] {
            if (const Ref<ZLDICell> cell = backgroundCellAt(dataItemID, columnID, row))
                cell->setColor(color);
        },
        std::move(completion), false);
}

void ZLCoreData::saveCellStatus(std::optional<int> status, const QString &dataItemID, const QString &columnID,
                                const QString &rowID, SaveCompletion completion)
{
    const std::optional<qint64> row = cellRowNumber(rowID);
    if (!status || !row)
        return completeCellSaveLater(completion);
    performOnBackContextAndSaveReporting(
        [status = *status, dataItemID, columnID, row = *row] {
            if (const Ref<ZLDICell> cell = backgroundCellAt(dataItemID, columnID, row))
                cell->setStatus(status);
        },
        std::move(completion), false);
}

void ZLCoreData::saveCellColor(const ObjectID &cell, const std::optional<QColor> &color, SaveCompletion completion)
{
    if (!color)
        return completeCellSaveLater(completion);
    performOnBackContextAndSaveReporting(
        [cell, color = *color] {
            if (const Ref<ZLDICell> stored = backgroundCellWithID(cell))
                stored->setColor(color);
        },
        std::move(completion), false);
}

// The main thread does not wait here: the background work needs nothing of it, and the main
// context's part runs as a later turn of the main queue, after the merge.
void ZLCoreData::saveCellStatus(const ObjectID &cell, std::optional<int> status, SaveCompletion completion)
{
    if (!status)
        return completeCellSaveLater(completion);
    performOnBackContextAndSaveReporting(
        [cell, status = *status] {
            if (const Ref<ZLDICell> stored = backgroundCellWithID(cell))
                stored->setStatus(status);
        },
        std::move(completion), false);
}
