#pragma once

#include "ZLReportAppearanceBase.h"

// The tile of a report in the reports menu: glyph, colours and shape.
class ZLReportAppearance : public ZLReportAppearanceBase
{
};
