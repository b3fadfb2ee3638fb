#pragma once

#include "ZLDIRowBase.h"

#include <QColor>
#include <QList>
#include <QString>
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
    const Index &index() const;
    const Index &indexWithColumns() const;

    mutable std::unique_ptr<Index> m_index;
};
