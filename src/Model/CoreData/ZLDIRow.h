#pragma once

#include "ZLDIRowBase.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <vector>

namespace platform::store {
class EntityDescription;
}

class ZLDICell;
class ZLDIColumn;

// One row of a data item.
class ZLDIRow : public ZLDIRowBase
{
public:
    ZLDIRow();
    ~ZLDIRow() override;

    // By their column's columnID in plain text order.
    QList<platform::store::Ref<ZLDICell>> cellsArray() const;
    // The first cell whose own columnID text equals the identifier.
    platform::store::Ref<ZLDICell> DIcellForDIcolumnID(const QString &columnID) const;
    // {"Name": column name, "Value": cell value} per cell in cellsArray order; empty texts for
    // what is missing. The write-back of an action sends it as the row's old data.
    QVariantList oldDataArray() const;
    // A random sample picture on the publisher, r1.png to r6.png.
    QString pictureURL() const;
    // A random opaque tile colour.
    QColor backgroundColor() const;

    // The one cell whose column (by relationship) is that column; nothing when none or several.
    platform::store::Ref<ZLDICell> cellForColumn(const ZLDIColumn *column) const;
    // The one cell whose column (by relationship) has that columnID; nothing when none or
    // several. The fixed-column fields of the row kinds read through it.
    platform::store::Ref<ZLDICell> cellForColumnRelationshipID(const QString &columnID) const;
    // The value of that one cell, or a null text.
    QString fixedColumnValue(const QString &columnID) const;
    // Every row's fixedColumnValue for each of the identifiers, row after row (the value of row r
    // for identifier c at r * columnIDs.size() + c), read for all the rows at once: from the
    // store without an object per cell when it holds what the cells would show and the rows'
    // cells are not read already, else through the cells, read in a few queries.
    static QList<QString> fixedColumnValues(const QList<platform::store::Ref<ZLDIRow>> &rows, const QStringList &columnIDs);

protected:
    // The fixed-column text that makes a row a default: only "1".
    static bool isDefaultValue(const QString &value) { return value == QLatin1String("1"); }
    // fixedColumnValues of rows of one kind, each row's values (a pointer to the first, in the
    // order of `columnIDs`) made into one record by `make`.
    template <class Record, class Row, class Make>
    static QList<Record> recordsOfRows(const QList<platform::store::Ref<Row>> &rows, const QStringList &columnIDs, const Make &make)
    {
        const QList<QString> values = fixedColumnValues(QList<platform::store::Ref<ZLDIRow>>(rows.cbegin(), rows.cend()), columnIDs);
        QList<Record> records;
        records.reserve(rows.size());
        for (qsizetype at = 0; at < values.size(); at += columnIDs.size())
            records.append(make(values.constData() + at));
        return records;
    }

private:
    struct Entry
    {
        platform::store::Ref<ZLDICell> cell;
        const void *column = nullptr;
        QString columnRelationshipID;
        QString ownColumnID;
        // Compared before ownColumnID, so a lookup reads the texts of the matching entry only.
        size_t ownColumnIDHash = 0;
    };
    struct Index
    {
        quint64 generation = 0;
        const platform::store::Context *context = nullptr;
        // The entities the entries are read from: the index stays valid while none of their
        // objects change, whatever else the context changes meanwhile.
        const platform::store::EntityDescription *cellEntity = nullptr;
        const platform::store::EntityDescription *columnEntity = nullptr;
        std::vector<Entry> entries;
        // Whether the entries hold their columns yet: a lookup by the cell's own column
        // identifier (every grid cell drawn) needs none, so they are read at the first lookup
        // by column.
        bool columnsRead = false;
    };
    // The fixed-column values last read from the store for some identifiers, kept while the
    // row's cells and their columns stay as they were, as the index is kept.
    struct StoredValues
    {
        quint64 generation = 0;
        const platform::store::Context *context = nullptr;
        QStringList columnIDs;
        QList<QString> values;
    };
    const Index &index() const;
    const Index &indexWithColumns() const;
    bool indexIsCurrent() const;
    // fixedColumnValues as every row kept them from its last read from the store; false when
    // one has not kept them or they may be stale.
    static bool keptFixedColumnValues(const QList<platform::store::Ref<ZLDIRow>> &rows, const QStringList &columnIDs,
                                      QList<QString> &values);
    // fixedColumnValues from the store, kept by each row; false, with nothing read, when the
    // store cannot answer so.
    static bool readFixedColumnValues(const QList<platform::store::Ref<ZLDIRow>> &rows, const QStringList &columnIDs,
                                      QList<QString> &values);

    mutable std::unique_ptr<Index> m_index;
    mutable std::unique_ptr<StoredValues> m_storedValues;
};
