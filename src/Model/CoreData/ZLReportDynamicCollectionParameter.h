#pragma once

#include "ZLReportDynamicCollectionParameterBase.h"

#include "Model/CoreData/ZLDIRowDC.h"
#include "Model/CoreData/ZLSelectionFamily.h"

// A report parameter chosen among the rows of a two-level collection that belong to the value of
// another parameter ("DynamicCollection"); the parameter screen keeps `filteredRows` current.
class ZLReportDynamicCollectionParameter
    : public ZLRowChoiceParameter<ZLReportDynamicCollectionParameterBase, ZLDIRowDC>
{
public:
    // filteredRowsArray.
    QList<RowRef> choiceRows() const override;
    // The rows offered now, by rowID.
    QList<RowRef> filteredRowsArray() const;
    QList<RowRef> defaultfilteredRows() const;
    RowRef firstRowInFilteredArrayWithItemName(const QString &itemName) const;

    // YES when the parent value comes from the parameter with that identifier.
    bool isSourceParameter(const QString &parameterID) const;
    // The report's parameter the parent value comes from; nothing unless the source is a
    // parameter.
    platform::store::Ref<ZLReportParameter> sourceParameter() const;
};
