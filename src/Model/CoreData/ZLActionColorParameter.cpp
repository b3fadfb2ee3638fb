/*
 * Offers the rows of a colour list as choices, or none while no data item is linked.
 */
#include "Model/CoreData/ZLActionColorParameter.h"

#include "Model/CoreData/ZLDataItemColor.h"

QList<ZLActionColorParameter::RowRef> ZLActionColorParameter::choiceRows() const
{
    const platform::store::Ref<ZLDataItemColor> item = dataItem();
    return item ? ZLSelectionFamily::rowsOfKind<ZLDIRowColor>(item->rowsArray()) : QList<RowRef>();
}
