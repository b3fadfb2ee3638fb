#pragma once

#include "ZLSlicerMappingsBase.h"

// Which data-item column a slicer filters in the template whose templateID is `tabID`.
class ZLSlicerMappings : public ZLSlicerMappingsBase
{
};
