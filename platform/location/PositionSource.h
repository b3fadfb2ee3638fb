#pragma once

#include "platform/modules/Modules.h"

#include <QString>

#include <functional>

namespace platform::location {

// What the module "location" gives: the platform's position sources (QtPositioning), which
// feed the process-wide last fix while a position is wanted.
class PositionSourceInterface : public platform::modules::Interface
{
public:
    using FixHandler = std::function<void(double latitude, double longitude)>;
    // Starts the source: the NMEA file replayed when `nmeaFile` is not empty, else the
    // platform's default source. False when there is no such source. Fixes come on the main
    // thread until stop().
    virtual bool start(const QString &nmeaFile, FixHandler handler) = 0;
    virtual void stop() = 0;
};

} // namespace platform::location
