#pragma once

#include "ZLReportParameterBase.h"

#include <QVariantMap>

// A parameter of a report; the list kinds derive from it.
class ZLReportParameter : public ZLReportParameterBase
{
public:
    // {"ParameterID", "ParameterLabel", "ValueID", "ValueLabel"}, all texts: what the
    // parameterized report request sends for this parameter.
    QVariantMap parameterValuesAndIds() const;
    unsigned parameterValuesCount() const override;
};
