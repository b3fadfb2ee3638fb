#pragma once

#include "ZLGaugeValueBase.h"

// One number of a gauge: a constant, or the row's cell of a column.
class ZLGaugeValue : public ZLGaugeValueBase
{
};
