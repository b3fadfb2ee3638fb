#pragma once

#include "ZLReportListParameterBase.h"

#include "Model/CoreData/ZLReportAllowedMember.h"
#include "Model/CoreData/ZLSelectionFamily.h"

// A report parameter chosen among fixed members ("List").
class ZLReportListParameter : public ZLMemberChoiceParameter<ZLReportListParameterBase, ZLReportAllowedMember>
{
public:
    // The first member, in identifier order, whose value is exactly that text.
    MemberRef firstMemberWithValue(const QString &value) const;
};
