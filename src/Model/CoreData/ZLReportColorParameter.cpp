/*
 * Offers the colour rows of the parameter's data item as choices, or none without a data item.
 */
#include "Model/CoreData/ZLReportColorParameter.h"

#include "Model/CoreData/ZLDataItemColor.h"

QList<ZLReportColorParameter::RowRef> ZLReportColorParameter::choiceRows() const
{
    const platform::store::Ref<ZLDataItemColor> item = dataItem();
    return item ? ZLSelectionFamily::rowsOfKind<ZLDIRowColor>(item->rowsArray()) : QList<RowRef>();
}
