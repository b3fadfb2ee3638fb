/*
 * Gives the module tests their loadable side: each call is answered from the singletons as the
 * module's own code resolves them, so the host can compare those with its own.
 */
#include "tests/platform/modules/ProbeInterface.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

namespace {

class Probe : public ProbeInterface
{
public:
    platform::NotificationCenter *notificationCenter() override { return &platform::NotificationCenter::defaultCenter(); }
    platform::UserDefaults *userDefaults() override { return &platform::UserDefaults::standard(); }
    QString storedText(const QString &key) override { return platform::UserDefaults::standard().value(key).toString(); }
};

} // namespace

ZENLARK_MODULE(probe, Probe)
