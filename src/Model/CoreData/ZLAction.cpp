/*
 * Answers questions about an action by filtering, sorting and searching the parameters and labels
 * its base class holds, worked out afresh on each call. The visible list feeds both the
 * type-ordered list and the dictionary form, so a change to its filter or order reaches both. The
 * lookup by identifier, the GPS test and the data-item test scan the unfiltered parameters
 * instead, automatic ones included. One method goes beyond the action's own objects and fetches
 * data items from the main context by this action's identifier.
 */
#include "Model/CoreData/ZLAction.h"

#include "Model/CoreData/ZLActionAdditionalLabel.h"
#include "Model/CoreData/ZLActionParameter.h"
#include "Model/CoreData/ZLActionTableParameter.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDataItem.h"
#include "platform/foundation/Log.h"
#include "platform/store/FetchRequest.h"

#include <algorithm>

using platform::store::Ref;

namespace {

// Takes the list by value, so the sort reorders a copy and the caller's list keeps its order.
// Parameters with equal ordinals stay in the order they came in.
QList<Ref<ZLActionParameter>> byOrdinal(QList<Ref<ZLActionParameter>> parameters)
{
    std::stable_sort(parameters.begin(), parameters.end(),
                     [](const Ref<ZLActionParameter> &a, const Ref<ZLActionParameter> &b) { return a->ordinal() < b->ordinal(); });
    return parameters;
}

bool hasDataItemType(const ZLActionParameter &parameter)
{
    const QString type = parameter.type();
    return type == QLatin1String("DataItemSimpleList") || type == QLatin1String("DynamicCollection")
        || type == QLatin1String("ParameterizedList") || type == QLatin1String("DataItemColorSimpleList");
}

} // namespace

QList<Ref<ZLActionParameter>> ZLAction::parametersArray() const
{
    QList<Ref<ZLActionParameter>> visible;
    for (const Ref<ZLActionParameter> &p : actionParameters())
        if (!p->isAutomaticParameter())
            visible.append(p);
    return byOrdinal(visible);
}

QList<Ref<ZLActionParameter>> ZLAction::fullParametersArray() const
{
    return byOrdinal(actionParameters());
}

QList<Ref<ZLActionParameter>> ZLAction::parametersArrayByType() const
{
    QList<Ref<ZLActionParameter>> result = parametersArray();
    // The sort has to be stable: ordinals 1, 2, 3 with priorities 2, 1, 2 must come out as 2, 1,
    // 3, and an unstable sort could swap 1 and 3.
    std::stable_sort(result.begin(), result.end(),
                     [](const Ref<ZLActionParameter> &a, const Ref<ZLActionParameter> &b) { return a->typePriority() < b->typePriority(); });
    return result;
}

QList<Ref<ZLActionParameter>> ZLAction::parametersArrayWithSourceType() const
{
    QList<Ref<ZLActionParameter>> result;
    for (const Ref<ZLActionParameter> &p : actionParameters())
        if (p->type() == QLatin1String("DynamicCollection") || p->type() == QLatin1String("ParameterizedList"))
            result.append(p);
    return result;
}

Ref<ZLActionParameter> ZLAction::parameterWithID(const QString &parameterID) const
{
    Ref<ZLActionParameter> found;
    for (const Ref<ZLActionParameter> &p : actionParameters()) {
        if (p->parameterID() != parameterID)
            continue;
        // A second match makes the identifier ambiguous, so the search ends with nothing instead
        // of favouring whichever came first.
        if (found)
            return {};
        found = p;
    }
    return found;
}

QList<Ref<ZLActionAdditionalLabel>> ZLAction::labelsArray() const
{
    return platform::store::sortedBy(additionalLabels(), &ZLActionAdditionalLabel::sourceDataItemColumnID);
}

bool ZLAction::needsGPS() const
{
    // Held in a local so that begin and end belong to the same list, not to two separate results.
    const QList<Ref<ZLActionParameter>> all = actionParameters();
    return std::any_of(all.begin(), all.end(), [](const Ref<ZLActionParameter> &p) { return p->isGPSLocationParameter(); });
}

bool ZLAction::isActionNeedDI() const
{
    // Direct parameters are tested first, so table definitions are opened only when none of those
    // settles the answer.
    const QList<Ref<ZLActionParameter>> all = actionParameters();
    for (const Ref<ZLActionParameter> &p : all)
        if (hasDataItemType(*p))
            return true;
    for (const Ref<ZLActionParameter> &p : all) {
        if (p->type() != QLatin1String("Table"))
            continue;
        // The type text alone does not prove the class, so a parameter whose cast yields nothing
        // is passed over.
        const Ref<ZLActionTableParameter> table = platform::store::ref_cast<ZLActionTableParameter>(p);
        if (!table)
            continue;
        for (const Ref<ZLActionParameter> &define : table->itemDefineParameters())
            if (hasDataItemType(*define))
                return true;
    }
    return false;
}

QVariantList ZLAction::DataItemsUpdatesArray() const
{
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    if (!main)
        return {};
    platform::Error error;
    const QList<Ref<ZLDataItem>> items = main->fetch<ZLDataItem>(
        platform::store::FetchRequest(ZLDataItem::entityName())
            .where(platform::store::Key(QStringLiteral("actions")).any(platform::store::Key(QStringLiteral("actionID")) == actionID())),
        &error);
    // A missing main context, a failed fetch and a fetch without matches all give an empty list;
    // of these, only the failure is logged.
    if (error) {
        ZLOG_ERROR(QStringLiteral("DataItems fetch error: %1").arg(error.localizedDescription()));
        return {};
    }
    QVariantList result;
    for (const Ref<ZLDataItem> &item : items) {
        const QString updateID = item->updateID();
        if (!updateID.isEmpty())
            result.append(QVariantMap{{QStringLiteral("Key"), item->dataItemID()}, {QStringLiteral("Value"), updateID}});
    }
    return result;
}

QVariantList ZLAction::visibleParametersDictRepresentation() const
{
    QVariantList result;
    for (const Ref<ZLActionParameter> &parameter : parametersArray())
        result.append(parameter->dictRepresentation());
    return result;
}
