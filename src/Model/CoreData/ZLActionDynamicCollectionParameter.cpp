/*
 * Offers the rows now held in filteredRows as choices and tells which parameter supplies the
 * parent value. Choices and defaults start from the same sorted rows, so a default row that is not
 * among them is not returned as a default. On the parent side, isSourceParameter only compares
 * identifiers, while sourceParameter goes on to look the parameter up in the action.
 */
#include "Model/CoreData/ZLActionDynamicCollectionParameter.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLActionDynamicCollectionSource.h"

using platform::store::Ref;

QList<ZLActionDynamicCollectionParameter::RowRef> ZLActionDynamicCollectionParameter::choiceRows() const
{
    return filteredRowsArray();
}

QList<ZLActionDynamicCollectionParameter::RowRef> ZLActionDynamicCollectionParameter::filteredRowsArray() const
{
    return platform::store::sortedBy(filteredRows(), &ZLDIRowDC::rowID);
}

QList<ZLActionDynamicCollectionParameter::RowRef> ZLActionDynamicCollectionParameter::defaultfilteredRows() const
{
    return ZLSelectionFamily::defaults(filteredRowsArray(), &ZLDIRowDC::isDefault);
}

bool ZLActionDynamicCollectionParameter::isSourceParameter(const QString &parameterID) const
{
    const Ref<ZLActionDynamicCollectionSource> from = source();
    return from && from->sourceType() == QLatin1String("Parameter") && from->sourceID() == parameterID;
}

Ref<ZLActionParameter> ZLActionDynamicCollectionParameter::sourceParameter() const
{
    const Ref<ZLActionDynamicCollectionSource> from = source();
    const Ref<ZLAction> owner = action();
    if (!from || !owner || from->sourceType() != QLatin1String("Parameter"))
        return {};
    // This lookup covers automatic parameters too, so one that the form hides can still be the
    // parent.
    return owner->parameterWithID(from->sourceID());
}
