/*
 * Resolves both operands of a rule to texts for one row and passes them to the shared
 * ZLConditionEvaluator.
 */
#include "Model/CoreData/ZLConditionalRule.h"

#include "Model/CoreData/ZLConditionEvaluator.h"
#include "Model/CoreData/ZLConditionOperand.h"
#include "Model/CoreData/ZLConditionOperator.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIRow.h"

using platform::store::Ref;

QString ZLConditionOperand::resolvedValueForRow(const ZLDIRow *row) const
{
    const QString own = value();
    // value() is either the literal text or a column ID; without a row there is no cell to look
    // up, so it is returned unchanged.
    if (!isValueDIColumnID() || !row)
        return own;
    if (const Ref<ZLDICell> cell = row->DIcellForDIcolumnID(own))
        return cell->value();
    return own;
}

bool ZLConditionalRule::holdsForRow(const ZLDIRow *row) const
{
    const Ref<ZLConditionOperand> left = leftOperand();
    const Ref<ZLConditionOperand> right = rightOperand();
    const Ref<ZLConditionOperator> op = conditionOperator();
    const QString subject = left ? left->resolvedValueForRow(row) : QString();
    const QString test = right ? right->resolvedValueForRow(row) : QString();
    // Category 0 with operator 0 is numeric graterThan, so a rule without an operator still
    // compares: "5" against "3" holds, two empty texts do not (0 > 0).
    return ZLConditionEvaluator::defaultEvaluator().evaluateConditionType(op ? op->category() : 0,
                                                                          op ? op->operatorRawValue() : 0,
                                                                          subject, test);
}
