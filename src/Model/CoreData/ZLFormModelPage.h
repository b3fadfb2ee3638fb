#pragma once

#include "ZLFormModelPageBase.h"

#include "platform/store/FetchRequest.h"

// One page of a survey; its sections follow their ordinal.
class ZLFormModelPage : public ZLFormModelPageBase
{
public:
    // Every stored ZLFormModelPage, unconditioned and unsorted.
    static platform::store::FetchRequest fetchRequest() { return platform::store::FetchRequest(entityName()); }
};
