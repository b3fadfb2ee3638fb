/*
 * Resolves the sources of a parameterized list against the report that owns the parameter and
 * turns them into the values sent with the row request. A source names a parameter by identifier,
 * and both the list of source parameters and the request values go through sourceParameterWithID
 * to find it. Nothing is kept between calls, so each answer reflects the sources and the report as
 * they are at that moment.
 */
#include "Model/CoreData/ZLReportParameterizedParameter.h"

#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLReportParameterizedDataItem.h"
#include "Model/CoreData/ZLReportParameterizedSource.h"

#include <algorithm>

using platform::store::Ref;

QList<ZLReportParameterizedParameter::RowRef> ZLReportParameterizedParameter::choiceRows() const
{
    // Without a data item there is nothing to choose from and the list is empty; rows that are not
    // ZLDIRowSL are dropped.
    const Ref<ZLReportParameterizedDataItem> item = parameterizedDataItem();
    return item ? ZLSelectionFamily::rowsOfKind<ZLDIRowSL>(item->rowsArray()) : QList<RowRef>();
}

bool ZLReportParameterizedParameter::isSourceParameter(const QString &parameterID) const
{
    const QList<Ref<ZLReportParameterizedSource>> all = sources();
    return std::any_of(all.begin(), all.end(), [&](const auto &s) { return s->sourceID() == parameterID; });
}

Ref<ZLReportParameter> ZLReportParameterizedParameter::sourceParameterWithID(const QString &parameterID) const
{
    const Ref<ZLReport> owner = report();
    if (!owner || !isSourceParameter(parameterID))
        return {};
    for (const Ref<ZLReportParameter> &candidate : owner->parametersArray())
        if (candidate->parameterID() == parameterID)
            return candidate;
    return {};
}

QList<Ref<ZLReportParameter>> ZLReportParameterizedParameter::sourceVisibleParametersArray() const
{
    // The result follows the order of the sources, and two sources that name the same parameter
    // put it in twice.
    QList<Ref<ZLReportParameter>> result;
    for (const Ref<ZLReportParameterizedSource> &from : sources())
        if (from->sourceType() == QLatin1String("Parameter"))
            if (const Ref<ZLReportParameter> found = sourceParameterWithID(from->sourceID()))
                result.append(found);
    return result;
}

QVariantList ZLReportParameterizedParameter::sourceParametersValuesArray() const
{
    return ZLSelectionFamily::sourceParametersValues(
        sources(), searchSource(), [this](const ZLReportParameterizedSource &from) -> std::optional<QPair<QString, QString>> {
            // The two ways of having no value differ. Nothing at all hands the source on to
            // ZLParameter::automaticSourceValue, while a "Parameter" source whose parameter is not
            // found returns two null texts, so it still gets its entry but no automatic value.
            if (from.sourceType() != QLatin1String("Parameter"))
                return std::nullopt;
            const Ref<ZLReportParameter> parameter = sourceParameterWithID(from.sourceID());
            return parameter ? parameter->sourceValueTexts() : QPair<QString, QString>();
        });
}

bool ZLReportParameterizedParameter::hasSearchSource() const
{
    return bool(searchSource());
}

QList<QPair<QString, QString>> ZLReportParameterizedParameter::valueSources() const
{
    return ZLSelectionFamily::typedSourceIDs(sources());
}

Ref<ZLParameter> ZLReportParameterizedParameter::ownerParameterWithID(const QString &parameterID) const
{
    const Ref<ZLReport> owner = report();
    // Unlike sourceParameterWithID, this asks for no source that names the identifier.
    return owner ? Ref<ZLParameter>(owner->parameterWithID(parameterID)) : Ref<ZLParameter>();
}
