#pragma once

#include "ZLConditionalRuleBase.h"

class ZLDIRow;

// A comparison of two operands that, when it holds for a row, gives a grid column its format.
class ZLConditionalRule : public ZLConditionalRuleBase
{
public:
    // Whether the rule holds for that row; missing operands count as empty texts and a missing
    // operator as category and operator 0.
    bool holdsForRow(const ZLDIRow *row) const;
};
