#pragma once

#include "ZLConditionUIFormatBase.h"

// The colours a conditional rule gives a cell when it holds.
class ZLConditionUIFormat : public ZLConditionUIFormatBase
{
};
