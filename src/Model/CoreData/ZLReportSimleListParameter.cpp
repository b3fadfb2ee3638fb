/*
 * Offers the data item's rows that are ZLDIRowSL as the choices, and none without a data item.
 */
#include "Model/CoreData/ZLReportSimleListParameter.h"

#include "Model/CoreData/ZLDataItemSL.h"

QList<ZLReportSimleListParameter::RowRef> ZLReportSimleListParameter::choiceRows() const
{
    const platform::store::Ref<ZLDataItemSL> item = dataItem();
    return item ? ZLSelectionFamily::rowsOfKind<ZLDIRowSL>(item->rowsArray()) : QList<RowRef>();
}
