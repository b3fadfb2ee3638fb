#pragma once

#include "ZLActionParameterBase.h"

#include <QVariantMap>

// A parameter of an action: what the write-back sends for it and what the dispatch record keeps.
class ZLActionParameter : public ZLActionParameterBase
{
public:
    // {"DataType", "DefaultValue", "Type", "ParameterID", "ParameterText", "ActionID",
    // "SelectedValue"}, all texts: the write-back form of the parameter.
    QVariantMap actionRequestDict() const;
    // {"ParameterName", "ParameterValue"}: what the activity log shows.
    QVariantMap dictRepresentation() const;
    unsigned parameterValuesCount() const override;

private:
    // The value sent or shown; a day with hours and minutes is read only for the request.
    QString valueText(bool forRequest) const;
};
