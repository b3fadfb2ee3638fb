#pragma once

#include "ZLActionParameterizedDataItemBase.h"

// The search results of an action parameterized-list parameter.
class ZLActionParameterizedDataItem : public ZLActionParameterizedDataItemBase
{
};
