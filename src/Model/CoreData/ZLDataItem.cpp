/*
 * Answers lookups of a data item's columns, rows and cells from an index held on the item. The
 * index is tied to the store context and its change generation: index() rebuilds the column part
 * when either differs, while the row map and the sorted row list are filled on first use. Lookups
 * therefore go through index() or rowIndex(), not the member itself. Flagged rows take another
 * path, a store query whose candidates are tested again in memory.
 */
#include "Model/CoreData/ZLDataItem.h"

#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIColumn.h"
#include "Model/CoreData/ZLDIRow.h"
#include "platform/foundation/Log.h"
#include "platform/store/Context.h"

#include <algorithm>
#include <vector>

using platform::store::Ref;

ZLDataItem::ZLDataItem() = default;
ZLDataItem::~ZLDataItem() = default;

// A rebuild replaces the whole index, including the row map, sorted rows and value counts kept in
// it. References obtained earlier then dangle, so take a new one after anything that may change
// the context.
ZLDataItem::Index &ZLDataItem::index() const
{
    const platform::store::Context *context = managedObjectContext();
    // Without a context the generation is 0 and the index stays empty.
    const quint64 generation = context ? context->changeGeneration() : 0;
    if (m_index && m_index->context == context && m_index->generation == generation)
        return *m_index;
    auto index = std::make_unique<Index>();
    index->context = context;
    index->generation = generation;
    if (context) {
        for (const Ref<ZLDIColumn> &column : columns()) {
            const QString id = column->columnID();
            // The first column with an identifier wins, while columnCount goes on counting so that
            // getColumnWithID can detect duplicates.
            if (!index->firstColumn.contains(id))
                index->firstColumn.insert(id, column);
            ++index->columnCount[id];
        }
    }
    m_index = std::move(index);
    return *m_index;
}

// Maps a rowID to its row only while that rowID is unique; built at the first row lookup of a
// generation.
const QHash<qint64, Ref<ZLDIRow>> &ZLDataItem::rowIndex() const
{
    Index &i = index();
    if (!i.row) {
        QHash<qint64, Ref<ZLDIRow>> byID;
        if (i.context) {
            const QList<Ref<ZLDIRow>> all = rows();
            byID.reserve(all.size());
            for (const Ref<ZLDIRow> &row : all) {
                auto it = byID.find(row->rowID());
                if (it == byID.end())
                    byID.insert(row->rowID(), row);
                else
                    it.value() = Ref<ZLDIRow>();
            }
        }
        i.row = std::move(byID);
    }
    return *i.row;
}

Ref<ZLDIColumn> ZLDataItem::DIcolumnWithID(const QString &columnID) const
{
    return index().firstColumn.value(columnID);
}

// Stricter than DIcolumnWithID: when two columns share an identifier, that one returns the first
// and this one returns nothing.
Ref<ZLDIColumn> ZLDataItem::getColumnWithID(const QString &columnID) const
{
    const Index &i = index();
    if (i.columnCount.value(columnID) != 1)
        return {};
    return i.firstColumn.value(columnID);
}

Ref<ZLDIRow> ZLDataItem::DIrowWithID(qint64 rowID) const
{
    return rowIndex().value(rowID);
}

Ref<ZLDICell> ZLDataItem::DIcellForDIColumnID(const QString &columnID, qint64 rowID) const
{
    const Ref<ZLDIColumn> column = index().firstColumn.value(columnID);
    const Ref<ZLDIRow> row = rowIndex().value(rowID);
    // The row is also null when its rowID occurs more than once, so an ambiguous row yields no
    // cell.
    if (!column || !row)
        return {};
    return row->cellForColumn(column.get());
}

QList<Ref<ZLDIColumn>> ZLDataItem::columnsArray() const
{
    return platform::store::sortedBy(columns(), &ZLDIColumn::columnID);
}

// Sorted once per index and then returned as Qt's implicitly shared list, so repeated calls don't
// sort again.
QList<Ref<ZLDIRow>> ZLDataItem::rowsArray() const
{
    Index &i = index();
    if (!i.rowsByRowID) {
        const QList<Ref<ZLDIRow>> all = rows();
        // Each rowID read once; rows of one rowID keep the relationship's order.
        std::vector<std::pair<int, qsizetype>> keyed;
        keyed.reserve(size_t(all.size()));
        for (qsizetype k = 0; k < all.size(); ++k)
            keyed.emplace_back(all.at(k)->rowID(), k);
        // Sorting positions rather than rows reads each key once, and stability keeps ties in
        // place: rowIDs 5, 3, 5 give positions 1, 0, 2.
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        QList<Ref<ZLDIRow>> sorted;
        sorted.reserve(all.size());
        for (const auto &[rowID, k] : keyed)
            sorted.append(all.at(k));
        i.rowsByRowID = std::move(sorted);
    }
    return *i.rowsByRowID;
}

QList<Ref<ZLDIRow>> ZLDataItem::rowsArrayWithCells() const
{
    QList<Ref<ZLDIRow>> rows = rowsArray();
    // Loads the cells of the whole list together, so that a caller walking them needs no query per
    // row.
    if (!rows.isEmpty())
        if (platform::store::Context *context = rows.first()->managedObjectContext())
            context->prefetchToMany(rows, QString::fromLatin1(ZLDIRow::Keys::cells));
    return rows;
}

// The query finds only rows with a cell reading "1" in the column, so `flagged` must not accept
// other rows; otherwise the fallback over all rows would give a different answer.
QList<Ref<ZLDIRow>> ZLDataItem::rowsFlaggedIn(const QString &columnID, const std::function<bool(const ZLDIRow &)> &flagged) const
{
    auto keep = [&flagged](const QList<Ref<ZLDIRow>> &rows) {
        QList<Ref<ZLDIRow>> result;
        for (const Ref<ZLDIRow> &row : rows)
            if (flagged(*row))
                result.append(row);
        return result;
    };
    platform::store::Context *context = managedObjectContext();
    if (!context)
        return {};
    // A row's cells link to its own list's columns: the flagged cells are those of the list's
    // columns with that identifier that read "1", found through the cells' column key.
    std::vector<platform::store::Predicate> ofColumn;
    using platform::store::Key;
    for (const Ref<ZLDIColumn> &column : columns())
        if (column->columnID() == columnID)
            ofColumn.push_back(Key(QString::fromLatin1(ZLDICell::Keys::column)) == column);
    // With no matching column there is nothing to query, and the result is empty.
    if (ofColumn.empty())
        return {};
    platform::store::FetchRequest request(ZLDICell::entityName());
    request.where(platform::store::Predicate::anyOf(ofColumn) && Key(QString::fromLatin1(ZLDICell::Keys::value)) == QStringLiteral("1"));
    platform::Error error;
    const QList<Ref<ZLDICell>> cells = context->fetch<ZLDICell>(request, &error);
    // A failed query is logged and answered by testing every row instead, with the cells loaded in
    // advance.
    if (error) {
        ZLOG_ERROR(QStringLiteral("DataItem id:%1 flagged rows: %2").arg(dataItemID(), error.localizedDescription()));
        return keep(rowsArrayWithCells());
    }
    QList<Ref<ZLDIRow>> candidates;
    QSet<qint64> seen;
    for (const Ref<ZLDICell> &cell : cells) {
        const Ref<ZLDIRow> row = cell->row();
        // Skips cells without a row, rows of another data item, and rows already taken through
        // another matching cell.
        if (!row || row->dataItem().get() != this || seen.contains(row->objectID().key))
            continue;
        seen.insert(row->objectID().key);
        candidates.append(row);
    }
    // rowsArray's order: by rowID, rows of one rowID in the order the relationship keeps.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Ref<ZLDIRow> &a, const Ref<ZLDIRow> &b) {
        const qint64 left = a->rowID();
        const qint64 right = b->rowID();
        // Equal rowIDs fall back to the object key: two rows with rowID 4 and keys 20 and 11 come
        // out as 11, then 20.
        return left != right ? left < right : a->objectID().key < b->objectID().key;
    });
    // A matching cell makes a row only a candidate; `flagged` has the last word, as it does in the
    // fallback.
    return keep(candidates);
}

// Where columns share an identifier, the last one visited supplies the value, since insert
// replaces the earlier entry.
QVariantMap ZLDataItem::getColumnsWidestValuesDict() const
{
    QVariantMap result;
    for (const Ref<ZLDIColumn> &column : columns())
        result.insert(column->columnID(), column->columnWidestValue());
    return result;
}

// Gives nothing for an unknown or repeated rowID, as rowIndex() does.
Ref<ZLDIRow> ZLDataItem::getRowWithID(qint64 rowID) const
{
    return DIrowWithID(rowID);
}
