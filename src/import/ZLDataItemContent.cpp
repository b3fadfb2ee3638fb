/*
 * Holds a data item's columns and rows in memory as read from JSON, and either compares them with
 * the stored ones or schedules their replacement. addColumn and addRow fill the lists that
 * matchesStored and scheduleReplace later read, so filling has to be finished first. The
 * comparison takes columns in order but rows in any order. The replacement is only registered with
 * the BulkWriter: its deletes and inserts happen when the writer calls the block, which shares
 * ownership of the content until then.
 */
#include "import/ZLDataItemContent.h"

#include "Model/CoreData/ZLDataItem.h"
#include "import/ZLImportReader.h"
#include "platform/store/BulkWriter.h"
#include "platform/store/Context.h"
#include "platform/store/Model.h"

#include <QHash>
#include <QJsonObject>

#include <algorithm>

using platform::store::BulkWriter;

namespace {

// One row as comparable text: its identifier and its cells ordered by column, each part
// length-prefixed so that no value can pass for another split.
QString rowSignature(const std::optional<qint64> &rowID, std::vector<std::pair<QString, QString>> &cells)
{
    // Sorts the caller's vector in place. Row 7 with cells C2="ab" and C1="x" gives
    // "7|2:C11:x|2:C22:ab", whichever cell came first.
    std::sort(cells.begin(), cells.end());
    // A row without a number gets a lone "-", which no number prints as, so it can't be mistaken
    // for a numbered row.
    QString signature = rowID ? QString::number(*rowID) : QStringLiteral("-");
    for (const auto &[columnID, value] : cells) {
        signature += QLatin1Char('|') + QString::number(columnID.size()) + QLatin1Char(':') + columnID
                     + QString::number(value.size()) + QLatin1Char(':') + value;
    }
    return signature;
}

} // namespace

QString ZLDataItemContent::rowEntityFor(const QString &type)
{
    static const QHash<QString, QString> kinds{
        {QStringLiteral("Regular"), QStringLiteral("ZLDIRow")},
        {QStringLiteral("Simple List"), QStringLiteral("ZLDIRowSL")},
        {QStringLiteral("Dynamic Collection"), QStringLiteral("ZLDIRowDC")},
        {QStringLiteral("Color Simple List"), QStringLiteral("ZLDIRowColor")},
        {QStringLiteral("Calendar"), QStringLiteral("ZLDIRowCalendar")},
    };
    // A type that is not listed, or is written in another letter case, gives a null string.
    return kinds.value(type);
}

bool ZLDataItemContent::addColumn(const QJsonObject &dict)
{
    using R = ZLImportReader;
    // The identifier is the one required key: without it nothing is added and the caller gets
    // false.
    if (!R::isText(dict, QLatin1StringView("DataItemColumnID")))
        return false;
    m_columns.push_back({R::text(dict, QLatin1StringView("DataItemColumnID")), R::text(dict, QLatin1StringView("DataItemColumnName")),
                         R::text(dict, QLatin1StringView("DataType")), R::text(dict, QLatin1StringView("ColumnWidestValue"))});
    return true;
}

void ZLDataItemContent::addRow(const QJsonObject &dict)
{
    Row row;
    row.cells.reserve(size_t(dict.size()));
    // Each text value becomes a cell under its key, whether or not a column of that name was
    // added. {"ID": 5, "C1": "x", "C2": 3} gives row 5 with the single cell C1="x", as other
    // non-text values are dropped. The text test comes first, so an "ID" sent as text becomes a
    // cell and leaves the row without a number.
    for (auto it = dict.constBegin(); it != dict.constEnd(); ++it) {
        const QJsonValue value = it.value();
        if (value.isString()) {
            row.cells.push_back(Cell{it.key(), value.toString()});
        } else if (it.key() == QLatin1String("ID")) {
            if (const std::optional<qint64> id = ZLImportReader::number(value))
                row.rowID = id;
        }
    }
    m_rows.push_back(std::move(row));
}

// No value means that a read failed, which is different from false, where the stored content was
// read and differs. The counts are compared before the contents, so the cells are read only when
// columns and row count already agree.
std::optional<bool> ZLDataItemContent::matchesStored(platform::store::Context &context, qint64 itemKey,
                                                     platform::Error *error) const
{
    const auto columns = BulkWriter::readMembers(context, QStringLiteral("ZLDIColumn"), QStringLiteral("dataItem"), itemKey,
                                                 {QStringLiteral("columnID"), QStringLiteral("name"), QStringLiteral("dataType"),
                                                  QStringLiteral("columnWidestValue")},
                                                 error);
    if (!columns)
        return std::nullopt;
    if (columns->size() != m_columns.size())
        return false;
    // Columns are compared by position, so the same columns in another order count as a
    // difference.
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const std::vector<QVariant> &stored = (*columns)[i].values;
        const Column &column = m_columns[i];
        if (stored[0].toString() != column.columnID || stored[1].toString() != column.name
            || stored[2].toString() != column.dataType || stored[3].toString() != column.columnWidestValue)
            return false;
    }
    const auto rows = BulkWriter::readMembers(context, QStringLiteral("ZLDIRow"), QStringLiteral("dataItem"), itemKey,
                                              {QStringLiteral("rowID")}, error);
    if (!rows)
        return std::nullopt;
    if (rows->size() != m_rows.size())
        return false;
    // Cells have no data item of their own in this read; they are found through their row, whose
    // "dataItem" is the item. That is why the call also names the row entity and its relation.
    const auto cells = BulkWriter::readMembers(context, QStringLiteral("ZLDICell"), QStringLiteral("row"), itemKey,
                                               {QStringLiteral("row"), QStringLiteral("columnID"), QStringLiteral("value"),
                                                QStringLiteral("status"), QStringLiteral("color")},
                                               error, QStringLiteral("ZLDIRow"), QStringLiteral("dataItem"));
    if (!cells)
        return std::nullopt;
    // Grouped by the row's store key, not by rowID, which can be absent or occur twice.
    QHash<qint64, std::vector<std::pair<QString, QString>>> cellsByRow;
    cellsByRow.reserve(qsizetype(rows->size()));
    for (const BulkWriter::StoredRow &cell : *cells) {
        // A cell that a write-back marked is not what a fresh import would store.
        if (cell.values[3].toLongLong() != 0 || cell.values[4].isValid())
            return false;
        cellsByRow[cell.values[0].toLongLong()].emplace_back(cell.values[1].toString(), cell.values[2].toString());
    }
    std::vector<QString> stored;
    stored.reserve(rows->size());
    for (const BulkWriter::StoredRow &row : *rows) {
        // The read asked for ZLDIRow, but a stored row can be of another row kind; the same texts
        // under a different kind are still a difference.
        if (!row.entity || row.entity->name() != m_rowEntity)
            return false;
        const QVariant id = row.values[0];
        // A row with no cells has no entry here and gets an empty list, so its signature is just
        // its number or "-".
        std::vector<std::pair<QString, QString>> rowCells = cellsByRow.take(row.key);
        stored.push_back(rowSignature(id.isValid() ? std::optional<qint64>(id.toLongLong()) : std::nullopt, rowCells));
    }
    std::vector<QString> wanted;
    wanted.reserve(m_rows.size());
    for (const Row &row : m_rows) {
        std::vector<std::pair<QString, QString>> rowCells;
        rowCells.reserve(row.cells.size());
        for (const Cell &cell : row.cells)
            rowCells.emplace_back(cell.columnID, cell.value);
        wanted.push_back(rowSignature(row.rowID, rowCells));
    }
    // Sorting both lists makes row order irrelevant while repeated rows still count: rows 1, 1, 2
    // do not match 1, 2, 2 although both have three.
    std::sort(stored.begin(), stored.end());
    std::sort(wanted.begin(), wanted.end());
    return stored == wanted;
}

void ZLDataItemContent::scheduleReplace(platform::store::Context &context, const platform::store::Ref<ZLDataItem> &item,
                                        std::shared_ptr<const ZLDataItemContent> content)
{
    if (!item || !content)
        return;
    // The block keeps the identifier and entity description instead of the item itself.
    const platform::store::ObjectID itemID = item->objectID();
    const platform::store::EntityDescription *itemEntity = item->entity();
    // Captured as a plain pointer, so the context has to exist until the block has run.
    platform::store::Context *target = &context;
    BulkWriter::addWrite(context, itemID, [target, itemID, itemEntity, content](BulkWriter::Session &session, platform::Error *error) {
        const qint64 itemKey = itemID.key;
        // The old rows and columns go first, so the inserts below form the item's whole new
        // content. Any failing step here returns false at once and leaves the reason in `error`.
        if (!session.deleteMembers(QStringLiteral("ZLDIRow"), QStringLiteral("dataItem"), itemKey, error)
            || !session.deleteMembers(QStringLiteral("ZLDIColumn"), QStringLiteral("dataItem"), itemKey, error))
            return false;
        // The numbers passed to the bind calls are positions in this list: 0 is "columnID" and 4
        // is "dataItem". Reordering the names means renumbering the binds; the row and cell
        // inserts work the same way.
        BulkWriter::Insert *column = session.insert(QStringLiteral("ZLDIColumn"),
                                                    {QStringLiteral("columnID"), QStringLiteral("name"), QStringLiteral("dataType"),
                                                     QStringLiteral("columnWidestValue"), QStringLiteral("dataItem")},
                                                    error);
        if (!column)
            return false;
        // The later of two columns with one identifier is the one its cells link to.
        QHash<QString, qint64> columnKeys;
        columnKeys.reserve(qsizetype(content->m_columns.size()));
        for (const Column &c : content->m_columns) {
            // The key is made before the insert so that it can be remembered in columnKeys for the
            // cells.
            const qint64 key = BulkWriter::newKey(*target, QStringLiteral("ZLDIColumn"));
            column->bindText(0, c.columnID);
            column->bindText(1, c.name);
            column->bindText(2, c.dataType);
            column->bindText(3, c.columnWidestValue);
            column->bindInteger(4, itemKey);
            if (!column->step(key, error))
                return false;
            columnKeys.insert(c.columnID, key);
        }
        // With no rows neither insert is requested, so the row entity's name is not used.
        if (!content->m_rows.empty()) {
            BulkWriter::Insert *row = session.insert(content->m_rowEntity, {QStringLiteral("rowID"), QStringLiteral("dataItem")}, error);
            BulkWriter::Insert *cell = session.insert(QStringLiteral("ZLDICell"),
                                                      {QStringLiteral("value"), QStringLiteral("columnID"), QStringLiteral("status"),
                                                       QStringLiteral("column"), QStringLiteral("row")},
                                                      error);
            if (!row || !cell)
                return false;
            for (const Row &r : content->m_rows) {
                const qint64 rowKey = BulkWriter::newKey(*target, content->m_rowEntity);
                if (r.rowID)
                    row->bindInteger(0, *r.rowID);
                row->bindInteger(1, itemKey);
                // The row is inserted before its cells, which refer to it by rowKey.
                if (!row->step(rowKey, error))
                    return false;
                for (const Cell &c : r.cells) {
                    cell->bindText(0, c.value);
                    cell->bindText(1, c.columnID);
                    // Status 0 is what matchesStored expects of an unmarked cell; any other value,
                    // or a color, makes it report a difference.
                    cell->bindInteger(2, 0);
                    // A cell whose key names no column is still inserted with its columnID text;
                    // no link is bound for it.
                    if (const auto found = columnKeys.constFind(c.columnID); found != columnKeys.constEnd())
                        cell->bindInteger(3, found.value());
                    cell->bindInteger(4, rowKey);
                    if (!cell->step(BulkWriter::newKey(*target, QStringLiteral("ZLDICell")), error))
                        return false;
                }
            }
        }
        // Rows and columns were written by key and not through the item object, so the session is
        // told which of its relations changed. This is reached only after every insert has
        // succeeded.
        session.noteToManyChanged(itemID, itemEntity, {QStringLiteral("rows"), QStringLiteral("columns")});
        return true;
    });
}
