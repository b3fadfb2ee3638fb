#pragma once

#include "ZLGridColumnFormatBase.h"

// How a column's value text is formatted: percentage, currency, date or number pattern.
class ZLGridColumnFormat : public ZLGridColumnFormatBase
{
};
