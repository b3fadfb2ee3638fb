/*
 * Selects, groups and rearranges a grid's columns. The ordered lists all start from columnsArray
 * and filter it, which keeps ordinal order; single lookups go over the unsorted columns. The
 * changing methods write ordinals or flags on the column objects first and save afterwards, so a
 * failed save is logged while the new values stay on the objects.
 */
#include "Model/CoreData/ZLGrid.h"

#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "platform/foundation/Log.h"

using platform::Error;
using platform::store::Ref;

namespace {

template <class Keep>
ZLGrid::Columns kept(const ZLGrid::Columns &columns, Keep keep)
{
    ZLGrid::Columns result;
    for (const ZLGrid::ColumnRef &column : columns)
        if (keep(*column))
            result.append(column);
    return result;
}

} // namespace

ZLGrid::Columns ZLGrid::columnsArray() const
{
    return platform::store::sortedBy(columns(), &ZLGridColumn::ordinal);
}

ZLGrid::Columns ZLGrid::primaryColumnsArray() const
{
    return kept(columnsArray(), [](const ZLGridColumn &c) { return c.isPrimary(); });
}

ZLGrid::Columns ZLGrid::frozenColumnsArray() const
{
    return kept(columnsArray(), [](const ZLGridColumn &c) { return c.isFrozen(); });
}

ZLGrid::Columns ZLGrid::primaryWithoutFrozenColumnsArray() const
{
    return kept(columnsArray(), [](const ZLGridColumn &c) { return !c.isFrozen() && c.isPrimary(); });
}

ZLGrid::Columns ZLGrid::columnsWithoutFrozenColumnsArray() const
{
    return kept(columnsArray(), [](const ZLGridColumn &c) { return !c.isFrozen(); });
}

// With A frozen, B and C primary and D neither, the groups are [A] and [B, C]; advancedGridsArray
// gives [A] and [B, C, D]. When either side would be empty there is a single group, so callers
// always get at least one, which may itself be empty.
QList<ZLGrid::Columns> ZLGrid::gridsArray() const
{
    const Columns frozen = frozenColumnsArray();
    if (!frozen.isEmpty()) {
        const Columns scrolling = primaryWithoutFrozenColumnsArray();
        if (!scrolling.isEmpty())
            return {frozen, scrolling};
    }
    return {primaryColumnsArray()};
}

QList<ZLGrid::Columns> ZLGrid::advancedGridsArray() const
{
    const Columns frozen = frozenColumnsArray();
    if (!frozen.isEmpty()) {
        const Columns scrolling = columnsWithoutFrozenColumnsArray();
        if (!scrolling.isEmpty())
            return {frozen, scrolling};
    }
    return {columnsArray()};
}

ZLGrid::ColumnRef ZLGrid::columnWithID(const QString &columnID) const
{
    for (const ColumnRef &column : columns())
        if (column->columnID() == columnID)
            return column;
    return {};
}

ZLGrid::ColumnRef ZLGrid::columnWhereDataItemColumnID(const QString &dataItemColumnID) const
{
    return platform::store::exactlyOne(
        kept(columns(), [&](const ZLGridColumn &c) { return c.dataItemColumnID() == dataItemColumnID; }));
}

ZLGrid::ColumnRef ZLGrid::columnwithOrdinal(int ordinal) const
{
    return platform::store::exactlyOne(kept(columns(), [&](const ZLGridColumn &c) { return c.ordinal() == ordinal; }));
}

// Where columns share an identifier, the one visited last supplies the name.
QVariantMap ZLGrid::getFriendlyNamesDict() const
{
    QVariantMap names;
    for (const ColumnRef &column : columns())
        names.insert(column->columnID(), column->columnFriendlyName());
    return names;
}

bool ZLGrid::switchOrderOfColumn(ZLGridColumn *column, ZLGridColumn *withColumn)
{
    if (!column || !withColumn)
        return false;
    // Both ordinals are read before either is written; otherwise the second column would get its
    // own value back.
    const int first = column->ordinal();
    const int second = withColumn->ordinal();
    column->setOrdinal(second);
    withColumn->setOrdinal(first);
    platform::store::Context *context = column->managedObjectContext();
    if (!context)
        return false;
    Error error;
    if (!context->save(&error)) {
        ZLOG_ERROR(error.localizedDescription());
        return false;
    }
    return true;
}

void ZLGrid::reorderOfColumnsArray(const Columns &newOrder)
{
    // The ordinals in use are copied out in ascending order before any is overwritten. They are
    // reused, not renumbered: columns A, B, C with ordinals 2, 5, 9 given as C, A, B end with C 2,
    // A 5, B 9.
    QList<int> ordinals;
    for (const ColumnRef &column : columnsArray())
        ordinals.append(column->ordinal());
    // Stops at the shorter list, so columns beyond the known ordinals, or left out of the new
    // order, keep the ordinal they had.
    for (int position = 0; position < newOrder.size() && position < ordinals.size(); ++position)
        newOrder.at(position)->setOrdinal(ordinals.at(position));
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    Error error;
    if (main && !main->save(&error))
        ZLOG_ERROR(error.localizedDescription());
}

void ZLGrid::setNewFreezeColumns(const std::optional<Columns> &frozen)
{
    // No list and an empty list differ: without one the flags stay untouched, while an empty one
    // unfreezes every column.
    if (frozen) {
        // Old flags are cleared before the new ones are set, so a column in both sets ends up
        // frozen. A column that is only unfrozen keeps its isPrimary.
        for (const ColumnRef &column : columns())
            if (column->isFrozen())
                column->setIsFrozen(false);
        for (const ColumnRef &column : *frozen) {
            column->setIsFrozen(true);
            column->setIsPrimary(true);
        }
    }
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    if (main && main->hasChanges()) {
        Error error;
        if (!main->save(&error))
            ZLOG_ERROR(QStringLiteral("Save default report error %1").arg(error.localizedDescription()));
    }
}
