#pragma once

#include "ZLDataItemBase.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>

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
    QVariantMap getColumnsWidestValuesDict() const;

private:
    struct Index
    {
        quint64 generation = 0;
        const platform::store::Context *context = nullptr;
        QHash<QString, platform::store::Ref<ZLDIColumn>> firstColumn;
        QHash<QString, int> columnCount;
        // Null where several rows share the identifier.
        QHash<qint64, platform::store::Ref<ZLDIRow>> row;
    };
    const Index &index() const;

    mutable std::unique_ptr<Index> m_index;
};
