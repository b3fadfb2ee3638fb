#pragma once

#include "ZLReportParameterMappingBase.h"

// A parameter of the opened report prefilled from a column of the source row.
class ZLReportParameterMapping : public ZLReportParameterMappingBase
{
};
