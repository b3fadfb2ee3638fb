#pragma once

#include "ZLDataItemBase.h"

#include "Model/CoreData/ZLSlicerValue.h"
#include "Model/FilterKey.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class ZLDICell;
class ZLDIColumn;
class ZLDIRow;

// A server table shared by identifier: columns, rows and their cells.
// Lookups run against an index of columns and rows by identifier that any change in the owning
// context makes stale; it is rebuilt at the next lookup, so screens that ask once per shown cell
// do not walk every row each time.
class ZLDataItem : public ZLDataItemBase
{
public:
    ZLDataItem();
    ~ZLDataItem() override;

    // The first column found with that identifier.
    platform::store::Ref<ZLDIColumn> DIcolumnWithID(const QString &columnID) const;
    // The one column with that identifier; nothing when several share it.
    platform::store::Ref<ZLDIColumn> getColumnWithID(const QString &columnID) const;
    // The one row with that identifier; nothing when none or several have it.
    platform::store::Ref<ZLDIRow> DIrowWithID(qint64 rowID) const;
    platform::store::Ref<ZLDIRow> getRowWithID(qint64 rowID) const;
    platform::store::Ref<ZLDICell> DIcellForDIColumnID(const QString &columnID, qint64 rowID) const;
    // By columnID in plain text order ("C1", "C10", "C2").
    QList<platform::store::Ref<ZLDIColumn>> columnsArray() const;
    // By rowID ascending.
    QList<platform::store::Ref<ZLDIRow>> rowsArray() const;
    // rowsArray, with every row's cells read in a few queries first: for a walk that looks at a
    // cell of each row (defaults, parents), which would otherwise read the store once per row.
    QList<platform::store::Ref<ZLDIRow>> rowsArrayWithCells() const;
    // The rows in rowsArray order for which `flagged` holds, where `flagged` reads "1" from the
    // cell of the list's column `columnID`: the store is asked for the cells of that column that
    // read "1", so a list of thousands reads only their rows.
    QList<platform::store::Ref<ZLDIRow>> rowsFlaggedIn(const QString &columnID,
                                                       const std::function<bool(const ZLDIRow &)> &flagged) const;
    QVariantMap getColumnsWidestValuesDict() const;

    // ---- Row selection, sorting and aggregates (ZLDataItem+Rows.cpp) ----
    // Pure reads: they return new lists and dictionaries of the store's row objects. The cell of
    // a row for a column is the row's DIcellForDIcolumnID; a row without one equals no text.

    // The lists of texts a filter screen chose, by the column each key filters.
    using FilterDict = QHash<FilterKeyRef, QStringList>;

    // The rows whose cell in every keyed column equals the value of one of that column's chosen
    // slicer values, by rowID. No dictionary or an empty one: rowsArray. A key with an empty
    // list keeps no row.
    QList<platform::store::Ref<ZLDIRow>> DIrowsWithSelectedSlicersDict(const ZLSlicerValuesDict &selectedSlicersDict) const;
    QList<platform::store::Ref<ZLDIRow>> DIrowsWithSelectedSlicersDict(const ZLSlicerValuesDict &selectedSlicersDict,
                                                                       const QString &sortByDIcolumnID, bool isAsc) const;
    // The rows, in their order, whose cell in each key's filterID column equals one of the key's
    // texts; the rows unchanged for an empty dictionary.
    QList<platform::store::Ref<ZLDIRow>> filterRows(const QList<platform::store::Ref<ZLDIRow>> &rows,
                                                    const FilterDict &WithFilterDict) const;
    // The rows sorted on one column by the comparison its dataType calls for (dates, times of
    // day, numbers, else texts), stable: rows that compare the same keep their order. Each
    // row's key is read once. The rows come back unchanged when no column has that identifier;
    // a row without exactly one cell in the column sorts as an empty value.
    QList<platform::store::Ref<ZLDIRow>> sortRows(const QList<platform::store::Ref<ZLDIRow>> &rows,
                                                  const QString &byDIcolumnID, bool isAsc) const;
    // The rows of rowsArray with those identifiers; every row when none has one.
    QList<platform::store::Ref<ZLDIRow>> rowsWithIDs(const QSet<qint64> &rowIDs) const;
    // rowsWithIDs of the intersection of the sets; rowsArray for no set.
    QList<platform::store::Ref<ZLDIRow>> rowsIntersectionArrayOfIdsSets(const QList<QSet<qint64>> &idsSets) const;
    // The rows, in rowsArray order or in the given list's, whose cell in the column holds the text.
    QList<platform::store::Ref<ZLDIRow>> rowsArrayForCellValue(const QString &value, const QString &forColumnID) const;
    QList<platform::store::Ref<ZLDIRow>> rowsArrayForCellValue(const QString &value, const QString &forColumnID,
                                                               const QList<platform::store::Ref<ZLDIRow>> &fromRows) const;
    // The rows of the column's cells holding one of the texts, by rowID; nothing when the column
    // does not exist.
    std::optional<QList<platform::store::Ref<ZLDIRow>>> RowsForValues(const QStringList &values,
                                                                      const QString &inColumnID) const;
    // How many of the column's cells, over all rows, hold the text; 0 without the column.
    int countOfValue(const QString &value, const QString &inColumnID) const;
    // Each distinct value of the column's cells with the number of cells holding it; nothing
    // without the column.
    std::optional<QHash<QString, int>> countsForDistinctValuesInColumnID(const QString &columnID) const;
    // The counts of each identifier that has a column, as countsForDistinctValuesInColumnID gives
    // them, from one read of the store for all of them; identifiers without a column are left out.
    // Counts are kept until the context changes, so asking again costs nothing.
    QHash<QString, QHash<QString, int>> countsForDistinctValuesInColumnIDs(const QStringList &columnIDs) const;
    // Per distinct value of the group column among the rows, the sum of the rows' leading numbers
    // in the sum column ("." as decimal point); 0 for a value once one of its rows reads below 0.
    QHash<QString, double> distictValuesForRows(const QList<platform::store::Ref<ZLDIRow>> &rows,
                                                const QString &DictFromDIColumnID,
                                                const QString &sumOfDIColumnID) const;
    // The rows by their non-empty value in the column, each group in the rows' order.
    QHash<QString, QList<platform::store::Ref<ZLDIRow>>> distinctGroupsFromRows(
        const QList<platform::store::Ref<ZLDIRow>> &rows, const QString &groupedByDIColumnID) const;

private:
    struct Index
    {
        quint64 generation = 0;
        const platform::store::Context *context = nullptr;
        QHash<QString, platform::store::Ref<ZLDIColumn>> firstColumn;
        QHash<QString, int> columnCount;
        // Null where several rows share the identifier; made at the first row lookup, so column
        // lookups never walk the rows.
        std::optional<QHash<qint64, platform::store::Ref<ZLDIRow>>> row;
        // rowsArray, made at its first call: every page refresh starts from it.
        std::optional<QList<platform::store::Ref<ZLDIRow>>> rowsByRowID;
        // countsForDistinctValuesInColumnID of each column counted so far, by identifier: the
        // slicer filter screen asks for every column each time it opens.
        QHash<QString, QHash<QString, int>> valueCounts;
    };
    Index &index() const;
    const QHash<qint64, platform::store::Ref<ZLDIRow>> &rowIndex() const;

    mutable std::unique_ptr<Index> m_index;
};
