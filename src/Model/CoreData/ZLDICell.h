#pragma once

#include "ZLDICellBase.h"

// The text value of one row in one column.
class ZLDICell : public ZLDICellBase
{
};
