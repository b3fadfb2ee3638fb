/*
 * Creates the shared manager on first use and clears the asked flag, leaving the stored answer
 * alone.
 */
#include "config/ZLTouchIDManager.h"

#include "platform/foundation/UserDefaults.h"

ZLTouchIDManager &ZLTouchIDManager::defaultManager()
{
    static ZLTouchIDManager manager;
    return manager;
}

void ZLTouchIDManager::resetUserWantsTouchID()
{
    platform::UserDefaults::standard().setValue(kDidAskUserKey, false);
}
