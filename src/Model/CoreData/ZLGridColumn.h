#pragma once

#include "ZLGridColumnBase.h"

// One field of a template's rows and how the screens show it.
class ZLGridColumn : public ZLGridColumnBase
{
};
