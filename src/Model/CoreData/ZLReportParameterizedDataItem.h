#pragma once

#include "ZLReportParameterizedDataItemBase.h"

// The search results of a report parameterized-list parameter.
class ZLReportParameterizedDataItem : public ZLReportParameterizedDataItemBase
{
};
