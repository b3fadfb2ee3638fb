#pragma once

#include "ZLChartBase.h"

#include <QList>
#include <QString>

class ZLChartMeasure;

// A bar, line or pie chart template: its series, category axis and navigation.
class ZLChart : public ZLChartBase
{
public:
    // The series in drawing order.
    QList<platform::store::Ref<ZLChartMeasure>> measuresArray() const;
    platform::store::Ref<ZLChartMeasure> measureWithID(const QString &measureID) const;
};
