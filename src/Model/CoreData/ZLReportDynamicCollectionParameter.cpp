/*
 * Offers the rows now in filteredRows as choices and resolves the parameter that supplies the
 * parent value. The choices, the defaults and the lookup by name all read filteredRowsArray, so
 * they agree on the rowID order and see no row that is filtered out.
 */
#include "Model/CoreData/ZLReportDynamicCollectionParameter.h"

#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLReportDynamicCollectionSource.h"

using platform::store::Ref;

QList<ZLReportDynamicCollectionParameter::RowRef> ZLReportDynamicCollectionParameter::choiceRows() const
{
    return filteredRowsArray();
}

QList<ZLReportDynamicCollectionParameter::RowRef> ZLReportDynamicCollectionParameter::filteredRowsArray() const
{
    return platform::store::sortedBy(filteredRows(), &ZLDIRowDC::rowID);
}

QList<ZLReportDynamicCollectionParameter::RowRef> ZLReportDynamicCollectionParameter::defaultfilteredRows() const
{
    return ZLSelectionFamily::defaults(filteredRowsArray(), &ZLDIRowDC::isDefault);
}

ZLReportDynamicCollectionParameter::RowRef
ZLReportDynamicCollectionParameter::firstRowInFilteredArrayWithItemName(const QString &itemName) const
{
    return ZLSelectionFamily::firstWithLabel(filteredRowsArray(), &ZLDIRowDC::itemName, itemName,
                                             ZLSelectionFamily::MissingLabel::PassesOver);
}

bool ZLReportDynamicCollectionParameter::isSourceParameter(const QString &parameterID) const
{
    // Compares identifiers only, so it can be true where sourceParameter finds nothing, for
    // instance when the report has no such parameter.
    const Ref<ZLReportDynamicCollectionSource> from = source();
    return from && from->sourceType() == QLatin1String("Parameter") && from->sourceID() == parameterID;
}

Ref<ZLReportParameter> ZLReportDynamicCollectionParameter::sourceParameter() const
{
    const Ref<ZLReportDynamicCollectionSource> from = source();
    const Ref<ZLReport> owner = report();
    if (!from || !owner || from->sourceType() != QLatin1String("Parameter"))
        return {};
    // parameterWithID also finds automatic parameters, so one of those can be the source too.
    return owner->parameterWithID(from->sourceID());
}
