/*
 * Keeps the mobile network code in the standard user defaults, where setting an empty code removes
 * the entry instead of storing an empty text.
 */
#include "platform/telephony/Carrier.h"

#include "platform/foundation/UserDefaults.h"

namespace platform::telephony {

QString Carrier::mobileNetworkCode()
{
    return UserDefaults::standard().string(kMobileNetworkCodeKey);
}

void Carrier::setMobileNetworkCode(const QString &code)
{
    if (code.isEmpty())
        UserDefaults::standard().remove(kMobileNetworkCodeKey);
    else
        UserDefaults::standard().setValue(kMobileNetworkCodeKey, code);
}

} // namespace platform::telephony
