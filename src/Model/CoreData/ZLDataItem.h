#pragma once

#include "ZLDataItemBase.h"

// A server table shared by identifier: columns, rows and their cells.
class ZLDataItem : public ZLDataItemBase
{
};
