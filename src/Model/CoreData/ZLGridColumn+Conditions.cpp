// A grid column's conditional formatting: its rules in order and the format for one row.
#include "Model/CoreData/ZLGridColumn.h"

#include "Model/CoreData/ZLConditionUIFormat.h"
#include "Model/CoreData/ZLConditionalRule.h"

using platform::store::Ref;

QList<Ref<ZLConditionalRule>> ZLGridColumn::conditionRules() const
{
    // Stable, so rules of equal ordinal keep the order the store gives them.
    return platform::store::sortedBy(conditionalRules(), &ZLConditionalRule::executionOrdinal);
}

Ref<ZLConditionUIFormat> ZLGridColumn::evaluatedUIFormatForRow(const ZLDIRow *row) const
{
    for (const Ref<ZLConditionalRule> &rule : conditionRules()) {
        if (rule->holdsForRow(row))
            return rule->uiFormat();
    }
    return {};
}
