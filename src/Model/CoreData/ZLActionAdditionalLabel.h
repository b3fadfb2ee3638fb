#pragma once

#include "ZLActionAdditionalLabelBase.h"

// A data-item column whose value in the action's row the action form shows read-only.
class ZLActionAdditionalLabel : public ZLActionAdditionalLabelBase
{
};
