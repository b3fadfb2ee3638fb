#pragma once

#include "ZLNavigationBase.h"

#include <QList>

class ZLNavigationMapping;
class ZLReportParameterMapping;

// A jump from a row, a chart element or a map place to another report.
class ZLNavigation : public ZLNavigationBase
{
public:
    QList<platform::store::Ref<ZLNavigationMapping>> navigationMappingsArray() const;
    QList<platform::store::Ref<ZLReportParameterMapping>> ParametersMappingsArray() const;
};
