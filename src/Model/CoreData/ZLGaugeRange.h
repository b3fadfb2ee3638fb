#pragma once

#include "ZLGaugeRangeBase.h"

// A coloured band of a gauge's scale.
class ZLGaugeRange : public ZLGaugeRangeBase
{
};
