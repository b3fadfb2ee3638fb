#pragma once

#include "ZLBackNavStackItemBase.h"

#include "Model/CoreData/ZLSlicerValue.h"

#include <QVariantMap>

class ZLReport;

// One report on the back-navigation trail: the report, the parameters it was requested with, and
// the tab and slicer selection in force when the user left it.
class ZLBackNavStackItem : public ZLBackNavStackItemBase
{
public:
    // The archived form of a slicer selection: slicer ID -> list of the chosen values' texts. Value
    // objects do not outlive the next import of the report's data, their texts do.
    static QVariantMap slicersDictWithSelectedSlicers(const ZLSlicerValuesDict &selectedSlicers);
    // The stored selection as the report's current values: per slicer ID that the report still
    // has, its values with those texts (slicerValuesForStringArray); an empty list stays empty,
    // and texts the slicer no longer offers are dropped.
    ZLSlicerValuesDict selectedSlicersInReport(const ZLReport *report) const;
};
