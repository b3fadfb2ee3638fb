#pragma once

#include "ZLNavigationMappingBase.h"

// A slicer of the opened report preset from a column of the source row.
class ZLNavigationMapping : public ZLNavigationMappingBase
{
};
