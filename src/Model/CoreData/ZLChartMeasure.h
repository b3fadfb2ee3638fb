#pragma once

#include "ZLChartMeasureBase.h"

#include <QColor>

// One series of a chart.
class ZLChartMeasure : public ZLChartMeasureBase
{
public:
    // The series colour from hexColor; grey when that is missing or too short.
    QColor color() const;
};
