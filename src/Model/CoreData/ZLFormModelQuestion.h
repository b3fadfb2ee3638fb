#pragma once

#include "ZLFormModelQuestionBase.h"

#include "platform/store/FetchRequest.h"

// One question of a survey; sections list it by questionID.
class ZLFormModelQuestion : public ZLFormModelQuestionBase
{
public:
    // Every stored ZLFormModelQuestion, unconditioned and unsorted.
    static platform::store::FetchRequest fetchRequest() { return platform::store::FetchRequest(entityName()); }
};
