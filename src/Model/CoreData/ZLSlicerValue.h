#pragma once

#include "ZLSlicerValueBase.h"

#include <QHash>
#include <QList>
#include <QString>

// One value a slicer offers, as shown and as compared with data cells.
class ZLSlicerValue : public ZLSlicerValueBase
{
};

// Chosen slicer values by key: by slicer ID in the report screen's selection, by data-item
// column ID in the map a page hands to its data item.
using ZLSlicerValuesDict = QHash<QString, QList<platform::store::Ref<ZLSlicerValue>>>;
