#include "import/ZLParameterDependents.h"

#include "Model/CoreData/ZLActionDynamicCollectionParameter.h"
#include "Model/CoreData/ZLActionDynamicCollectionSource.h"
#include "Model/CoreData/ZLActionParameterizedParameter.h"
#include "Model/CoreData/ZLActionParameterizedSource.h"
#include "Model/CoreData/ZLReportDynamicCollectionParameter.h"
#include "Model/CoreData/ZLReportDynamicCollectionSource.h"
#include "Model/CoreData/ZLReportParameterizedParameter.h"
#include "Model/CoreData/ZLReportParameterizedSource.h"

#include <QHash>
#include <QStringList>

namespace {

bool namesAParameter(const QString &sourceType)
{
    return sourceType.compare(QLatin1String("Parameter"), Qt::CaseInsensitive) == 0;
}

// The parameter IDs that one parameter's "Parameter" sources name.
template <class DynamicCollection, class Parameterized, class Parameter>
QStringList namedSources(const Parameter &parameter)
{
    QStringList named;
    if (const auto *collection = dynamic_cast<const DynamicCollection *>(&parameter)) {
        if (const auto source = collection->source(); source && namesAParameter(source->sourceType()) && !source->sourceID().isNull())
            named << source->sourceID();
    } else if (const auto *parameterized = dynamic_cast<const Parameterized *>(&parameter)) {
        for (const auto &source : parameterized->sources())
            if (namesAParameter(source->sourceType()) && !source->sourceID().isNull())
                named << source->sourceID();
    }
    return named;
}

template <class DynamicCollection, class Parameterized, class Parameter>
void fill(const QList<platform::store::Ref<Parameter>> &parameters)
{
    QHash<QString, QStringList> dependents;
    for (const auto &parameter : parameters) {
        if (!parameter)
            continue;
        for (const QString &named : namedSources<DynamicCollection, Parameterized>(*parameter)) {
            QStringList &list = dependents[named];
            if (!list.contains(parameter->parameterID()))
                list << parameter->parameterID();
        }
    }
    for (const auto &parameter : parameters) {
        if (!parameter)
            continue;
        const auto found = dependents.constFind(parameter->parameterID());
        if (found != dependents.constEnd() && !found->isEmpty())
            parameter->setDestinatonParametersIDs(*found);
    }
}

} // namespace

namespace ZLParameterDependents {

void fillDestinationParameterIDs(const QList<platform::store::Ref<ZLReportParameter>> &parameters)
{
    fill<ZLReportDynamicCollectionParameter, ZLReportParameterizedParameter>(parameters);
}

void fillDestinationParameterIDs(const QList<platform::store::Ref<ZLActionParameter>> &parameters)
{
    fill<ZLActionDynamicCollectionParameter, ZLActionParameterizedParameter>(parameters);
}

} // namespace ZLParameterDependents
