#pragma once

#include "ZLActionDynamicCollectionSourceBase.h"

// Where an action dynamic collection takes its parent value from.
class ZLActionDynamicCollectionSource : public ZLActionDynamicCollectionSourceBase
{
};
