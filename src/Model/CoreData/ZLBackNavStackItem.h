#pragma once

#include "ZLBackNavStackItemBase.h"

// One report on the back-navigation trail: the report, the parameters it was requested with, and
// the tab and slicer selection in force when the user left it.
class ZLBackNavStackItem : public ZLBackNavStackItemBase
{
};
