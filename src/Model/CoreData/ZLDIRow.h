#pragma once

#include "ZLDIRowBase.h"

// One row of a data item.
class ZLDIRow : public ZLDIRowBase
{
};
