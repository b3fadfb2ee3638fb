#pragma once

#include "ZLActionDynamicCollectionParameterBase.h"

#include "Model/CoreData/ZLDIRowDC.h"
#include "Model/CoreData/ZLSelectionFamily.h"

// An action parameter chosen among the rows of a two-level collection that belong to the value
// of another parameter ("DynamicCollection"); the action form keeps `filteredRows` current.
class ZLActionDynamicCollectionParameter
    : public ZLRowChoiceParameter<ZLActionDynamicCollectionParameterBase, ZLDIRowDC>
{
public:
    // filteredRowsArray.
    QList<RowRef> choiceRows() const override;
    // The rows offered now, by rowID.
    QList<RowRef> filteredRowsArray() const;
    QList<RowRef> defaultfilteredRows() const;

    // YES when the parent value comes from the parameter with that identifier.
    bool isSourceParameter(const QString &parameterID) const;
    // The action's parameter the parent value comes from; nothing unless the source is a
    // parameter and exactly one parameter of the action has its identifier.
    platform::store::Ref<ZLActionParameter> sourceParameter() const;
};
