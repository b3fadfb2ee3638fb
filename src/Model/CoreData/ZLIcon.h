#pragma once

#include "ZLIconBase.h"

// A picture of an application, kept as bytes.
class ZLIcon : public ZLIconBase
{
};
