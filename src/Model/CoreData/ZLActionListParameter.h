#pragma once

#include "ZLActionListParameterBase.h"

#include "Model/CoreData/ZLActionAllowedMember.h"
#include "Model/CoreData/ZLSelectionFamily.h"

// An action parameter chosen among fixed members ("List").
class ZLActionListParameter : public ZLMemberChoiceParameter<ZLActionListParameterBase, ZLActionAllowedMember>
{
};
