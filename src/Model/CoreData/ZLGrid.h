#pragma once

#include "ZLGridBase.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

class ZLGridColumn;

// A grid, list, dashboard or card template and its columns.
class ZLGrid : public ZLGridBase
{
public:
    using ColumnRef = platform::store::Ref<ZLGridColumn>;
    using Columns = QList<ColumnRef>;

    // Every list keeps ordinal order.
    Columns columnsArray() const;
    Columns primaryColumnsArray() const;
    Columns frozenColumnsArray() const;
    Columns primaryWithoutFrozenColumnsArray() const;
    Columns columnsWithoutFrozenColumnsArray() const;
    // The shown columns in one group, or in two: [frozen, shown and not frozen].
    QList<Columns> gridsArray() const;
    // All columns in one group, or in two: [frozen, not frozen].
    QList<Columns> advancedGridsArray() const;

    ColumnRef columnWithID(const QString &columnID) const;
    ColumnRef columnWhereDataItemColumnID(const QString &dataItemColumnID) const;
    ColumnRef columnwithOrdinal(int ordinal) const;
    // columnID → columnFriendlyName of every column.
    QVariantMap getFriendlyNamesDict() const;

    // Swaps the two columns' ordinals and saves the first one's context.
    bool switchOrderOfColumn(ZLGridColumn *column, ZLGridColumn *withColumn);
    // Hands the grid's ordinals out again in the order of `columns` and saves the main context.
    void reorderOfColumnsArray(const Columns &columns);
    // Makes exactly these columns the frozen (and shown) ones; without a list only saves.
    void setNewFreezeColumns(const std::optional<Columns> &columns);
};
