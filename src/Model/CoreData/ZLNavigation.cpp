/*
 * Hands out a navigation's two kinds of mappings as lists, each by forwarding to the matching
 * inherited getter.
 */
#include "Model/CoreData/ZLNavigation.h"

#include "Model/CoreData/ZLNavigationMapping.h"
#include "Model/CoreData/ZLReportParameterMapping.h"

using platform::store::Ref;

QList<Ref<ZLNavigationMapping>> ZLNavigation::navigationMappingsArray() const
{
    return navigationMappings();
}

QList<Ref<ZLReportParameterMapping>> ZLNavigation::ParametersMappingsArray() const
{
    return reportParametersMappings();
}
