#pragma once

#include "templates/dashboard/tiles/DashboardRadialGaugeCollectionViewCell.h"

// The tile of a "Solid" gauge: the half ring of the needle tile with one band from the arc's
// start to the value, in the colour of the range that holds the actual value, swept in on first
// display and on a tap.
class DashboardSolidGaugeCollectionViewCell : public DashboardRadialGaugeCollectionViewCell
{
public:
    static inline const QString ReuseIdentifier = QStringLiteral("solidCell");

    explicit DashboardSolidGaugeCollectionViewCell(QWidget *parent = nullptr);

protected:
    void addRangesToGauge(const ZLGauge *gauge, const ZLGridColumn *gridColumn, const GaugeValues &values,
                          const GaugeProperties &properties) override;
};
