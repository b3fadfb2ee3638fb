#pragma once

#include "ZLDashboardLayoutBase.h"

// The tile layout of one dashboard template as the server sent it, one layout per orientation
// under "Landscape", "Portrait", "LandscapeNarrow" and "PortraitNarrow". The dashboard screens
// own the format inside.
class ZLDashboardLayout : public ZLDashboardLayoutBase
{
};
