#pragma once

#include "ZLReportParameterizedParameterBase.h"

#include "Model/CoreData/ZLDIRowSL.h"
#include "Model/CoreData/ZLSelectionFamily.h"

#include <QVariantList>

// A report parameter chosen among rows that the server computes from other values or from a
// search ("ParameterizedList").
class ZLReportParameterizedParameter
    : public ZLRowChoiceParameter<ZLReportParameterizedParameterBase, ZLDIRowSL>
{
public:
    // The rows of the last answer, by rowID.
    QList<RowRef> choiceRows() const override;

    // YES when any source names that identifier, whatever its type.
    bool isSourceParameter(const QString &parameterID) const;
    // The first visible parameter of the report with that identifier, when a source names it.
    platform::store::Ref<ZLReportParameter> sourceParameterWithID(const QString &parameterID) const;
    // The parameters behind the "Parameter" sources; sources whose parameter is gone are skipped.
    QList<platform::store::Ref<ZLReportParameter>> sourceVisibleParametersArray() const;
    // {"ParameterName", "ValueID", "ValueLabel"} for every source, then one for the search.
    QVariantList sourceParametersValuesArray() const;

protected:
    bool isParameterizedListKind() const override { return true; }
    bool hasSearchSource() const override;
    QList<QPair<QString, QString>> valueSources() const override;
    platform::store::Ref<ZLParameter> ownerParameterWithID(const QString &parameterID) const override;
};
