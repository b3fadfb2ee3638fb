#pragma once

#include "ZLSparkChartBase.h"

// The small chart of a spark-chart column, built from other columns of the row.
class ZLSparkChart : public ZLSparkChartBase
{
};
