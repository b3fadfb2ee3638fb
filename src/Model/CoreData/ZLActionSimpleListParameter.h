#pragma once

#include "ZLActionSimpleListParameterBase.h"

#include "Model/CoreData/ZLDIRowSL.h"
#include "Model/CoreData/ZLSelectionFamily.h"

// An action parameter chosen among the rows of a simple list ("DataItemSimpleList").
class ZLActionSimpleListParameter : public ZLRowChoiceParameter<ZLActionSimpleListParameterBase, ZLDIRowSL>
{
public:
    // The rows of the data item, by rowID.
    QList<RowRef> choiceRows() const override;
};
