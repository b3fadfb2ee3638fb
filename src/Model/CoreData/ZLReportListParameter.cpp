/*
 * Finds a member by value; among equal values, the order of allowedMembersArray decides.
 */
#include "Model/CoreData/ZLReportListParameter.h"

ZLReportListParameter::MemberRef ZLReportListParameter::firstMemberWithValue(const QString &value) const
{
    return ZLSelectionFamily::firstWithLabel(allowedMembersArray(), &ZLReportAllowedMember::value, value,
                                             ZLSelectionFamily::MissingLabel::IsEmpty);
}
