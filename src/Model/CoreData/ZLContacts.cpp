/*
 * Lists the template's grid columns, sorted by their ordinal.
 */
#include "Model/CoreData/ZLContacts.h"

#include "Model/CoreData/ZLGridColumn.h"

QList<platform::store::Ref<ZLGridColumn>> ZLContacts::columnsArray() const
{
    return platform::store::sortedBy(gridColumns(), &ZLGridColumn::ordinal);
}
