/*
 * Turns a chart's slicer choice into column values and then into the sorted rows to draw.
 * slicerValues() goes from the chart through its tab to the report to look the slicers up, and its
 * result is meant as input to rows(). Both return an empty result when an object they depend on is
 * absent.
 */
#include "templates/charts/screens/ChartRows.h"

#include "Model/CoreData/ZLChart.h"
#include "Model/CoreData/ZLChartXAxis.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLSlicer.h"
#include "Model/CoreData/ZLSlicerMappings.h"
#include "Model/CoreData/ZLTab.h"

using platform::store::Ref;

namespace chartrows {

ZLSlicerValuesDict slicerValues(const ZLChart *chart, const TabContainerViewController::SlicersDict &slicers)
{
    ZLSlicerValuesDict result;
    const Ref<ZLTab> tab = chart ? chart->tab() : nullptr;
    const Ref<ZLReport> report = tab ? tab->report() : nullptr;
    if (!report)
        return result;
    const QString templateID = chart->templateID();
    for (auto it = slicers.constBegin(); it != slicers.constEnd(); ++it) {
        const Ref<ZLSlicer> slicer = report->slicerByID(it.key());
        // A chosen ID the report has no slicer for is skipped; the others still count.
        if (!slicer)
            continue;
        for (const Ref<ZLSlicerMappings> &mapping : slicer->slicerMappings())
            if (mapping && mapping->tabID() == templateID)
                result.insert(mapping->sourceColumnID(), it.value());
    }
    return result;
}

QList<Ref<ZLDIRow>> rows(const ZLChart &chart, const ZLSlicerValuesDict &slicerValues,
                         const std::optional<TabContainerViewController::FilterDict> &filter)
{
    const Ref<ZLDataItem> item = chart.dataItem();
    const Ref<ZLChartXAxis> xAxis = chart.xAxis();
    if (!item || !xAxis)
        return {};
    QList<Ref<ZLDIRow>> rows = item->DIrowsWithSelectedSlicersDict(slicerValues);
    // No filter and an empty filter differ: an empty one still goes through filterRows().
    if (filter)
        rows = item->filterRows(rows, *filter);
    // Sorting comes last, so it orders only the rows that are left.
    return item->sortRows(rows, xAxis->orderByDataItemColumnID(), true);
}

} // namespace chartrows
