#pragma once

#include "platform/location/Geocoder.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct ZLLocationHandlerCall;

// A position in degrees.
struct ZLLocation
{
    double latitude = 0;
    double longitude = 0;
};

// The process-wide location service: whether the app may use the device position, where the
// device is now, and where the places named by addresses or coordinate texts are. It holds the
// one location manager and asks for permission the first time it is reached.
class ZLLocationHandler
{
public:
    // A source text, exactly as given, to the first place the geocoder found for it.
    using LocationsDict = QHash<QString, platform::location::Placemark>;
    using Completion = std::function<void(const LocationsDict &result)>;

    static ZLLocationHandler &defaultHandler();
    // The permission is "always" or "when in use". Does not create the shared instance.
    static bool hasPerrmition();
    // Asks for the location while nobody has answered yet (the first question may have gone
    // unanswered); `answered` runs once on the main queue when the answer is known, on a later
    // turn also when it already was.
    static void askForPermissionIfUndetermined(std::function<void()> answered);
    // Nobody has answered the location question yet.
    static bool permissionUndetermined();
    // The last fix the platform holds, without waiting for a new one; none before any.
    std::optional<ZLLocation> getCurrentLocation();

    // The completion runs once: at once on the calling thread for no sources, else on the
    // "Zenlark.LocationHandler" queue (callers hop to the main queue themselves). Sources that
    // were not found, or were skipped, have no entry.
    void locationsDictFromSourceArray(const QStringList &sources, bool isByCoords, Completion completion);
    void locationsDictFromAddresses(const QStringList &sources, Completion completion);
    // Each text is latitude, comma, longitude; spaces are removed before reading. A text that is
    // not exactly two numbers forming a position on the Earth is skipped.
    void locationsDictFromCoords(const QStringList &sources, Completion completion);

    void locationManagerDidChangeAuthorizationStatus(int status);
    bool hasLocationManager() const { return m_hasLocationManager; }

    // The geocoder behind both directions: the platform's by default; tests put fakes in.
    using ForwardGeocode = std::function<void(const QString &address, platform::location::Geocoder::Completion completion)>;
    using ReverseGeocode =
        std::function<void(const platform::location::Coordinate &coordinate, platform::location::Geocoder::Completion completion)>;
    void setGeocoderForTesting(ForwardGeocode forward, ReverseGeocode reverse);

    // For tests: "when in use" or "denied", and the last fix.
    static void setPermissionForTesting(bool granted);
    void setLastKnownLocationForTesting(std::optional<ZLLocation> location);

private:
    ZLLocationHandler() = default;
    void finishWhenDone(const std::shared_ptr<ZLLocationHandlerCall> &call);

    bool m_hasLocationManager = false;
    ForwardGeocode m_forward;
    ReverseGeocode m_reverse;
};
