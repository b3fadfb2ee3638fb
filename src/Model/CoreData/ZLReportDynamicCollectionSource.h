#pragma once

#include "ZLReportDynamicCollectionSourceBase.h"

// Where a report dynamic collection takes its parent value from.
class ZLReportDynamicCollectionSource : public ZLReportDynamicCollectionSourceBase
{
};
