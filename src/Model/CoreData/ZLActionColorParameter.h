#pragma once

#include "ZLActionColorParameterBase.h"

#include "Model/CoreData/ZLDIRowColor.h"
#include "Model/CoreData/ZLSelectionFamily.h"

// An action parameter chosen among the rows of a colour list ("DataItemColorSimpleList").
class ZLActionColorParameter : public ZLRowChoiceParameter<ZLActionColorParameterBase, ZLDIRowColor>
{
public:
    // The rows of the data item, by rowID.
    QList<RowRef> choiceRows() const override;
};
