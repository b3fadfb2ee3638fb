#pragma once

#include "platform/modules/Modules.h"

namespace platform {
class NotificationCenter;
class UserDefaults;
} // namespace platform

// What the test module "probe" gives: the process-wide objects as its own code reaches them.
class ProbeInterface : public platform::modules::Interface
{
public:
    virtual platform::NotificationCenter *notificationCenter() = 0;
    virtual platform::UserDefaults *userDefaults() = 0;
    virtual QString storedText(const QString &key) = 0;
};

// An interface the probe does not give.
class OtherInterface : public platform::modules::Interface
{
public:
    virtual int value() = 0;
};
