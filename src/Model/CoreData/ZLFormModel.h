#pragma once

#include "ZLFormModelBase.h"

#include "platform/store/FetchRequest.h"

// A survey template with its pages and every question, whatever its page.
class ZLFormModel : public ZLFormModelBase
{
public:
    // Every stored ZLFormModel, unconditioned and unsorted.
    static platform::store::FetchRequest fetchRequest() { return platform::store::FetchRequest(entityName()); }
};
