#pragma once

#include "ZLReportColorParameterBase.h"

#include "Model/CoreData/ZLDIRowColor.h"
#include "Model/CoreData/ZLSelectionFamily.h"

// A report parameter chosen among the rows of a colour list ("DataItemColorSimpleList").
class ZLReportColorParameter : public ZLRowChoiceParameter<ZLReportColorParameterBase, ZLDIRowColor>
{
public:
    // The rows of the data item, by rowID.
    QList<RowRef> choiceRows() const override;
};
