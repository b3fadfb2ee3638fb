#pragma once

#include "ZLActionBase.h"

#include <QList>
#include <QVariantList>

class ZLActionAdditionalLabel;
class ZLActionParameter;

// A write-back operation that a template offers, with its parameters and labels.
class ZLAction : public ZLActionBase
{
public:
    // Visible parameters (no login, location or device date-time), by ordinal.
    QList<platform::store::Ref<ZLActionParameter>> parametersArray() const;
    // Every parameter, automatic ones included, by ordinal.
    QList<platform::store::Ref<ZLActionParameter>> fullParametersArray() const;
    // parametersArray by typePriority, ordinal order kept within a priority.
    QList<platform::store::Ref<ZLActionParameter>> parametersArrayByType() const;
    // The dynamic-collection and parameterized-list parameters.
    QList<platform::store::Ref<ZLActionParameter>> parametersArrayWithSourceType() const;
    // The one parameter with that identifier; nothing when none or several have it.
    platform::store::Ref<ZLActionParameter> parameterWithID(const QString &parameterID) const;
    // The dictRepresentation of every visible parameter, in parametersArray order: what a
    // dispatch record keeps as its paramsArray.
    QVariantList visibleParametersDictRepresentation() const;
    // By sourceDataItemColumnID in plain text order.
    QList<platform::store::Ref<ZLActionAdditionalLabel>> labelsArray() const;
    bool needsGPS() const;
    // YES when a parameter (or a table's define parameter) takes its choices from a data item.
    bool isActionNeedDI() const;
    // {"Key": dataItemID, "Value": updateID} of every main-context data item tied to an action
    // with this actionID and holding an update marker.
    QVariantList DataItemsUpdatesArray() const;
};
