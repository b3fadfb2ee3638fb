/*
 * Offers the rows of a simple list as choices, or none while no data item is linked.
 */
#include "Model/CoreData/ZLActionSimpleListParameter.h"

#include "Model/CoreData/ZLDataItemSL.h"

QList<ZLActionSimpleListParameter::RowRef> ZLActionSimpleListParameter::choiceRows() const
{
    const platform::store::Ref<ZLDataItemSL> item = dataItem();
    return item ? ZLSelectionFamily::rowsOfKind<ZLDIRowSL>(item->rowsArray()) : QList<RowRef>();
}
