#pragma once

#include "ZLReportSimleListParameterBase.h"

#include "Model/CoreData/ZLDIRowSL.h"
#include "Model/CoreData/ZLSelectionFamily.h"

// A report parameter chosen among the rows of a simple list ("DataItemSimpleList").
class ZLReportSimleListParameter : public ZLRowChoiceParameter<ZLReportSimleListParameterBase, ZLDIRowSL>
{
public:
    // The rows of the data item, by rowID.
    QList<RowRef> choiceRows() const override;
};
