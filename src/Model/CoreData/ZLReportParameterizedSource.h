#pragma once

#include "ZLReportParameterizedSourceBase.h"

// One value the server needs to compute the rows of a report parameterized list.
class ZLReportParameterizedSource : public ZLReportParameterizedSourceBase
{
};
