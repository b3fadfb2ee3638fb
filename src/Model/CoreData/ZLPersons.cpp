/*
 * Gives the grid columns in ordinal order, sorted afresh on each call.
 */
#include "Model/CoreData/ZLPersons.h"

#include "Model/CoreData/ZLGridColumn.h"

QList<platform::store::Ref<ZLGridColumn>> ZLPersons::columnsArray() const
{
    return platform::store::sortedBy(columns(), &ZLGridColumn::ordinal);
}
