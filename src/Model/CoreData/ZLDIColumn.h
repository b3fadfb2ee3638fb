#pragma once

#include "ZLDIColumnBase.h"

// One column of a data item.
class ZLDIColumn : public ZLDIColumnBase
{
};
