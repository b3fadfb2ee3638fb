#pragma once

#include "ZLReportTableParameterBase.h"

#include "Model/CoreData/ZLSelectionFamily.h"
#include "Model/CoreData/ZLTableParameterItem.h"

// A report parameter whose value is a list of items, each holding one value per define
// parameter ("Table").
class ZLReportTableParameter : public ZLTableKindParameter<ZLReportTableParameterBase, ZLReportParameter>
{
public:
    // Always empty: a table is sent item by item.
    QString selectedItemsValuesString() const { return QStringLiteral(""); }
};
