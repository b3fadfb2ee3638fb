#include "templates/dashboard/tiles/DashboardSolidGaugeCollectionViewCell.h"

#include "templates/charts/gauges/ZLRadialGaugeView.h"

#include "Model/CoreData/ZLGauge.h"
#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include <algorithm>
#include <cmath>

DashboardSolidGaugeCollectionViewCell::DashboardSolidGaugeCollectionViewCell(QWidget *parent)
    : DashboardRadialGaugeCollectionViewCell(parent)
{
}

void DashboardSolidGaugeCollectionViewCell::addRangesToGauge(const ZLGauge *gauge, const ZLGridColumn *, const GaugeValues &,
                                                             const GaugeProperties &properties)
{
    ZLRadialGaugeView *view = gaugeView();
    if (!view)
        return;
    // The colour of the range that holds the value (the gauge answers the skin's selected colour
    // when none does); a range sent without a colour of its own fills clear.
    QColor color = gauge ? gauge->colorForValue(properties.actualValue)
                         : SkinManager::defaultManager().colors().cellSelectedColor();
    if (!color.isValid())
        color = Qt::transparent;
    const double end = std::isnan(properties.gaugeValue) ? 1.0 : std::clamp(properties.gaugeValue, 0.0, 1.0);
    view->addRangeFromStartValue(0, end, color, true);
}
