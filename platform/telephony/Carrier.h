#pragma once

#include <QString>

namespace platform::telephony {

// The cellular provider of the subscriber. A desktop has no cellular line: the mobile network
// code is the user default "CarrierMobileNetworkCode", empty unless set.
class Carrier
{
public:
    static inline const QString kMobileNetworkCodeKey = QStringLiteral("CarrierMobileNetworkCode");

    // Empty when there is no carrier.
    static QString mobileNetworkCode();
    static void setMobileNetworkCode(const QString &code);
};

} // namespace platform::telephony
