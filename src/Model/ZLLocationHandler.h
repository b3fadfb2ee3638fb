#pragma once

#include <optional>

// A position in degrees.
struct ZLLocation
{
    double latitude = 0;
    double longitude = 0;
};

// The device location as the request encodings ask for it. Until the maps and location area
// brings a location source, it answers that there is no permission and no location; tests set
// both.
class ZLLocationHandler
{
public:
    static ZLLocationHandler &defaultHandler();
    static bool hasPerrmition();
    // The last known location, without waiting for a new fix.
    std::optional<ZLLocation> getCurrentLocation();

    // For tests and the location area's source.
    static void setPermissionForTesting(bool granted);
    void setLastKnownLocationForTesting(std::optional<ZLLocation> location);

private:
    ZLLocationHandler() = default;
    std::optional<ZLLocation> m_lastKnown;
};
