#pragma once

#include "ZLFormModelSectionBase.h"

#include "platform/store/FetchRequest.h"

// A section of a survey page. It names its questions only through displayQuestionIDs.
class ZLFormModelSection : public ZLFormModelSectionBase
{
public:
    // Every stored ZLFormModelSection, unconditioned and unsorted.
    static platform::store::FetchRequest fetchRequest() { return platform::store::FetchRequest(entityName()); }
};
