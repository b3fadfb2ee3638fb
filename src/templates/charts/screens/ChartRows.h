#pragma once

#include "templates/base/TabContainerViewController.h"

#include "Model/CoreData/ZLSlicerValue.h"

#include "platform/store/Ref.h"

#include <QList>

#include <optional>

class ZLChart;
class ZLDIRow;

// What the bar and pie chart pages read of their tab's rows alike.
namespace chartrows {

// The chosen slicers' values under the data item's columns: each mapping of a chosen slicer to
// the chart's template names a column that takes that slicer's values. None outside a report.
ZLSlicerValuesDict slicerValues(const ZLChart *chart, const TabContainerViewController::SlicersDict &slicers);

// The chart's rows: its data item's rows under `slicerValues`, then `filter`, sorted by the
// x-axis's order column. None without a data item or an x-axis.
QList<platform::store::Ref<ZLDIRow>> rows(const ZLChart &chart, const ZLSlicerValuesDict &slicerValues,
                                          const std::optional<TabContainerViewController::FilterDict> &filter);

} // namespace chartrows
