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
    // The colour of the range that holds the value; one without a colour of its own, like no
    // range at all, takes the skin's selected colour.
    QColor color = gauge ? gauge->colorForValue(properties.actualValue) : QColor();
    if (!color.isValid())
        color = SkinManager::defaultManager().colors().cellSelectedColor();
    const double end = std::isnan(properties.gaugeValue) ? 1.0 : std::clamp(properties.gaugeValue, 0.0, 1.0);
    view->addRangeFromStartValue(0, end, color, true);
}
