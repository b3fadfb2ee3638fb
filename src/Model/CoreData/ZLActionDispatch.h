#pragma once

#include "ZLActionDispatchBase.h"

// The local record of one submitted action.
class ZLActionDispatch : public ZLActionDispatchBase
{
};
