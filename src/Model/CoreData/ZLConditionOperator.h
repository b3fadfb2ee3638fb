#pragma once

#include "ZLConditionOperatorBase.h"

// The category (numbers, texts, dates, dates relative to today) and operator of a rule.
class ZLConditionOperator : public ZLConditionOperatorBase
{
};
