#pragma once

#include "ZLActionParameterizedParameterBase.h"

#include "Model/CoreData/ZLDIRowSL.h"
#include "Model/CoreData/ZLSelectionFamily.h"

#include <QVariantList>

class ZLAction;
class ZLDIRow;

// An action parameter chosen among rows that the server computes from other values, from the
// row the action runs on, or from a search ("ParameterizedList").
class ZLActionParameterizedParameter
    : public ZLRowChoiceParameter<ZLActionParameterizedParameterBase, ZLDIRowSL>
{
public:
    // The rows of the last answer, by rowID.
    QList<RowRef> choiceRows() const override;

    // YES when exactly one source names that identifier, whatever its type.
    bool isSourceParameter(const QString &parameterID) const;
    // The one visible parameter of the action with that identifier, when exactly one source
    // names it; nothing when none or several match on either side.
    platform::store::Ref<ZLActionParameter> sourceParameterWithID(const QString &parameterID) const;
    // The parameters behind the "Parameter" sources; sources whose parameter is not found are
    // skipped.
    QList<platform::store::Ref<ZLActionParameter>> sourceVisibleParametersArray() const;
    // {"ParameterName", "ValueID", "ValueLabel"} for every source, then one for the search;
    // "Column" sources read the given row of the action's data item (none: empty values).
    QVariantList sourceParametersValuesArrayforDIRow(const platform::store::Ref<ZLDIRow> &row) const;
    // The same, with "Column" sources read through `columnsAction`'s template: a list inside a
    // table parameter's item belongs to a temporary action that has no template of its own.
    QVariantList sourceParametersValuesArrayforDIRow(const platform::store::Ref<ZLDIRow> &row, const ZLAction *columnsAction) const;

protected:
    bool isParameterizedListKind() const override { return true; }
    bool hasSearchSource() const override;
    QList<QPair<QString, QString>> valueSources() const override;
    platform::store::Ref<ZLParameter> ownerParameterWithID(const QString &parameterID) const override;
};
