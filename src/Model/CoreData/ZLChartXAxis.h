#pragma once

#include "ZLChartXAxisBase.h"

// The category axis of a chart: which column labels the categories and which orders them.
class ZLChartXAxis : public ZLChartXAxisBase
{
};
