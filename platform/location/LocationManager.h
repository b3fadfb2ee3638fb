#pragma once

#include "platform/location/Coordinate.h"

#include <QString>

#include <functional>
#include <vector>
#include <optional>

namespace platform::location {

class PositionSourceInterface;

// The location permission and the process-wide last fix. The permission is kept with the other
// privacy answers (asked once); the fix comes from the source the command line names while
// someone wants positions: a fixed position (--location LAT,LON), an NMEA file replayed
// (--location-nmea FILE) or the platform's default source. Without any of them there is never
// a fix. Main thread only.
class LocationManager
{
public:
    // As the platform numbers them.
    enum Status : int { NotDetermined = 0, Restricted = 1, Denied = 2, AuthorizedAlways = 3, AuthorizedWhenInUse = 4 };

    static LocationManager &shared();

    static int authorizationStatus();
    // Also what tests and the settings page set. False when it could not be stored.
    [[nodiscard]] static bool setAuthorizationStatus(int status);

    // Asks the user for permanent access when the status is not determined; the answer is
    // stored as "always" or "denied" and told to the authorization handler. Otherwise nothing.
    void requestAlwaysAuthorization();
    // The same, and `answered` runs once on the main queue with the status once it is known:
    // after the user's answer, or on a later turn when nothing needs asking. A question already
    // up is not asked twice.
    void requestAlwaysAuthorization(std::function<void(int status)> answered);
    using AuthorizationHandler = std::function<void(int status)>;
    void setAuthorizationHandler(AuthorizationHandler handler) { m_authorizationHandler = std::move(handler); }

    // Updates are counted: the source runs while at least one caller wants them, and a little
    // longer, so a position asked for now and again finds the fix of the last update.
    void startUpdatingLocation();
    void stopUpdatingLocation();
    bool isUpdating() const { return m_wanted > 0; }

    // The most recent fix, whatever its age.
    std::optional<Coordinate> location() const { return m_location; }
    // Tests, and the sources: every change is told to the observers.
    void setLocation(std::optional<Coordinate> location);
    using Observer = std::function<void(const Coordinate &fix)>;
    // Returns a key for removeObserver.
    int addObserver(Observer observer);
    void removeObserver(int key);

    // The source, from the command line (main() calls it before the first screen).
    enum class Source { None, Fixed, Nmea, Default };
    void setSource(Source source, const Coordinate &fixed = {}, const QString &nmeaFile = {});
    Source source() const { return m_source; }
    // Reads "--location LAT,LON" / "--location-nmea FILE" values; false for a position that is
    // not one (the caller reports it).
    [[nodiscard]] bool configureFromOptions(const QString &fixedPosition, const QString &nmeaFile);

private:
    LocationManager() = default;
    void startSource();
    void stopSource();

    int m_wanted = 0;
    int m_generation = 0;
    std::optional<Coordinate> m_location;
    Source m_source = Source::None;
    Coordinate m_fixed;
    QString m_nmeaFile;
    PositionSourceInterface *m_running = nullptr;
    bool m_asking = false;
    std::vector<std::function<void(int status)>> m_waitingForAnswer;
    AuthorizationHandler m_authorizationHandler;
    int m_nextObserver = 1;
    std::vector<std::pair<int, Observer>> m_observers;
};

} // namespace platform::location
