#pragma once

#include "ZLActionTableParameterBase.h"

#include "Model/CoreData/ZLSelectionFamily.h"
#include "Model/CoreData/ZLTableParameterItem.h"

// An action parameter whose value is a list of items, each holding one value per define
// parameter ("Table").
class ZLActionTableParameter : public ZLTableKindParameter<ZLActionTableParameterBase, ZLActionParameter>
{
};
