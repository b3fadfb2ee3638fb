/*
 * Lets one template body serve both the report and the action classes. A caller passes one of the
 * two kind structs as a template argument, hands the parameter to visitListKind, and has its
 * visitor called with the concrete list class. Inside the visitor isMemberKind tells at compile
 * time whether the list is read through members or through rows. The structs hold only aliases and
 * a static look-up, so no state is kept here.
 */
#pragma once

// The list kinds of the two parameter families, for the helper's operations that are the same
// in both: a family names its classes and how a parameter finds another of its owner.

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLActionColorParameter.h"
#include "Model/CoreData/ZLActionDynamicCollectionParameter.h"
#include "Model/CoreData/ZLActionDynamicCollectionSource.h"
#include "Model/CoreData/ZLActionListParameter.h"
#include "Model/CoreData/ZLActionParameter.h"
#include "Model/CoreData/ZLActionParameterizedDataItem.h"
#include "Model/CoreData/ZLActionParameterizedParameter.h"
#include "Model/CoreData/ZLActionSimpleListParameter.h"
#include "Model/CoreData/ZLActionTableParameter.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLReportColorParameter.h"
#include "Model/CoreData/ZLReportDynamicCollectionParameter.h"
#include "Model/CoreData/ZLReportDynamicCollectionSource.h"
#include "Model/CoreData/ZLReportListParameter.h"
#include "Model/CoreData/ZLReportParameter.h"
#include "Model/CoreData/ZLReportParameterizedDataItem.h"
#include "Model/CoreData/ZLReportParameterizedParameter.h"
#include "Model/CoreData/ZLReportSimleListParameter.h"
#include "Model/CoreData/ZLReportTableParameter.h"

#include <QLatin1String>

namespace parameterkinds {

// ReportKinds and ActionKinds must offer the same alias names and the same ownerParameter
// signature, because the templates reach them only through Kinds. An alias missing from one breaks
// the build once a template that uses it is instantiated for that family.
struct ReportKinds
{
    using Family = ZLReportParameter;
    using List = ZLReportListParameter;
    using Simple = ZLReportSimleListParameter;
    using Color = ZLReportColorParameter;
    using Dynamic = ZLReportDynamicCollectionParameter;
    using Parameterized = ZLReportParameterizedParameter;
    using Table = ZLReportTableParameter;

    static platform::store::Ref<ZLParameter> ownerParameter(const Family &parameter, const QString &parameterID)
    {
        // A parameter without an owner gives a null reference, which callers have to test before
        // reading it.
        const platform::store::Ref<ZLReport> owner = parameter.report();
        return owner ? platform::store::Ref<ZLParameter>(owner->parameterWithID(parameterID)) : platform::store::Ref<ZLParameter>();
    }
};

struct ActionKinds
{
    using Family = ZLActionParameter;
    using List = ZLActionListParameter;
    using Simple = ZLActionSimpleListParameter;
    using Color = ZLActionColorParameter;
    using Dynamic = ZLActionDynamicCollectionParameter;
    using Parameterized = ZLActionParameterizedParameter;
    using Table = ZLActionTableParameter;

    static platform::store::Ref<ZLParameter> ownerParameter(const Family &parameter, const QString &parameterID)
    {
        const platform::store::Ref<ZLAction> owner = parameter.action();
        return owner ? platform::store::Ref<ZLParameter>(owner->parameterWithID(parameterID)) : platform::store::Ref<ZLParameter>();
    }
};

// Calls `visit` with the parameter as its list kind, chosen by `type` (the class the import made
// for that type); `other` for every type without a value list, or a class that disagrees.
template <class Kinds, class Visit, class Other>
auto visitListKind(typename Kinds::Family &parameter, Visit visit, Other other)
{
    const QString type = parameter.type();
    // Two things must agree: the type text and the class of the object. When the cast fails, the
    // branch ends without a return and control drops to other(), so a "List" that is not a
    // Kinds::List gets the same answer as a "FreeText".
    if (type == QLatin1String("List")) {
        if (auto *kind = dynamic_cast<typename Kinds::List *>(&parameter))
            return visit(*kind);
    } else if (type == QLatin1String("DataItemSimpleList")) {
        if (auto *kind = dynamic_cast<typename Kinds::Simple *>(&parameter))
            return visit(*kind);
    } else if (type == QLatin1String("DataItemColorSimpleList")) {
        if (auto *kind = dynamic_cast<typename Kinds::Color *>(&parameter))
            return visit(*kind);
    } else if (type == QLatin1String("DynamicCollection")) {
        if (auto *kind = dynamic_cast<typename Kinds::Dynamic *>(&parameter))
            return visit(*kind);
    } else if (type == QLatin1String("ParameterizedList")) {
        if (auto *kind = dynamic_cast<typename Kinds::Parameterized *>(&parameter))
            return visit(*kind);
    }
    // The return type is deduced, so visit has to return one type for all five kinds and other has
    // to return that same type.
    return other();
}

// The test is made on a const reference: if allowedMembersArray() were not const, this would be
// false and the class would be sent down the row branch.
template <class Kind>
constexpr bool isMemberKind = requires(const Kind &kind) { kind.allowedMembersArray(); };

} // namespace parameterkinds
