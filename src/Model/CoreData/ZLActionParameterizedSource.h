#pragma once

#include "ZLActionParameterizedSourceBase.h"

// One value the server needs to compute the rows of an action parameterized list.
class ZLActionParameterizedSource : public ZLActionParameterizedSourceBase
{
};
