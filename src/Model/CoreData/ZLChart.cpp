/*
 * Orders a chart's series and finds one by ID, both from the same measures() collection.
 */
#include "Model/CoreData/ZLChart.h"

#include "Model/CoreData/ZLChartMeasure.h"

using platform::store::Ref;

QList<Ref<ZLChartMeasure>> ZLChart::measuresArray() const
{
    return platform::store::sortedBy(measures(), &ZLChartMeasure::ordinal);
}

Ref<ZLChartMeasure> ZLChart::measureWithID(const QString &measureID) const
{
    // With duplicate IDs the first one met wins.
    for (const Ref<ZLChartMeasure> &measure : measures())
        if (measure->measureID() == measureID)
            return measure;
    return {};
}
