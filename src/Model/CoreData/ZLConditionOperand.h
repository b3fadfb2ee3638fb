#pragma once

#include "ZLConditionOperandBase.h"

class ZLDIRow;

// One side of a conditional rule: a fixed text, or the row's value in a data-item column.
class ZLConditionOperand : public ZLConditionOperandBase
{
public:
    // The operand's text for that row: the cell's value when it refers to a column the row has,
    // else its own value.
    QString resolvedValueForRow(const ZLDIRow *row) const;
};
