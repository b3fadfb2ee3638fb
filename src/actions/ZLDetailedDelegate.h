#pragma once

#include "platform/store/Ref.h"

class ZLAction;

// What the row actions menu tells the detail screen that opened it. Both calls are optional:
// the menu asks `answers` before each.
class ZLDetailedDelegate
{
public:
    enum class Operation {
        ActionsRightMenuDidSelectAction,
        ScreenCaptureButtonAction,
    };

    virtual ~ZLDetailedDelegate() = default;
    virtual bool answers(Operation /*operation*/) const { return false; }
    virtual void actionsRightMenuDidSelectAction(const platform::store::Ref<ZLAction> & /*action*/) {}
    virtual void screenCaptureButtonAction() {}
};
