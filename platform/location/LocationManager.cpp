/*
 * Gives the app its current position and the permission to use it. Callers who want positions are
 * counted, and the count starts the chosen source and, after a delay, stops it. Every new
 * position, fixed or measured, goes through setLocation(), which stores it and tells the
 * observers. Questions for permission are joined, so callers who ask while one is open share its
 * answer.
 */
#include "platform/location/LocationManager.h"

#include "platform/location/PositionSource.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/privacy/Privacy.h"

#include <QFileInfo>

#include <utility>

namespace platform::location {

namespace {

// How long a source keeps running after the last caller stopped wanting positions: the
// position fillers start, read and stop at once, and would otherwise never see a fix.
constexpr int LingerMilliseconds = 60000;

} // namespace

LocationManager &LocationManager::shared()
{
    static LocationManager *manager = new LocationManager;
    return *manager;
}

int LocationManager::authorizationStatus()
{
    return int(privacy::Privacy::authorizationStatus(privacy::Resource::Location));
}

bool LocationManager::setAuthorizationStatus(int status)
{
    return privacy::Privacy::setAuthorizationStatus(privacy::Resource::Location, privacy::AuthorizationStatus(status));
}

void LocationManager::requestAlwaysAuthorization()
{
    requestAlwaysAuthorization({});
}

void LocationManager::requestAlwaysAuthorization(std::function<void(int status)> answered)
{
    // A settled status is answered on a later turn without asking. While a question is open the
    // caller joins the list instead.
    if (!m_asking && authorizationStatus() != NotDetermined) {
        if (answered)
            dispatch::Queue::main()->async([answered = std::move(answered)] { answered(authorizationStatus()); });
        return;
    }
    if (answered)
        m_waitingForAnswer.push_back(std::move(answered));
    if (m_asking)
        return;
    m_asking = true;
    privacy::Privacy::requestAccess(privacy::Resource::Location, [this](bool) {
        // Cleared before the callbacks run, so one of them may ask again.
        m_asking = false;
        const int status = authorizationStatus();
        if (m_authorizationHandler)
            m_authorizationHandler(status);
        // The list is emptied first, so a callback that adds a new caller does not change the list
        // being walked.
        const auto waiting = std::exchange(m_waitingForAnswer, {});
        for (const auto &answered : waiting)
            answered(status);
    });
}

void LocationManager::startUpdatingLocation()
{
    ++m_wanted;
    // The new generation voids a delayed stop that is still pending.
    ++m_generation;
    startSource();
}

void LocationManager::stopUpdatingLocation()
{
    if (m_wanted == 0)
        return;
    if (--m_wanted > 0)
        return;
    // Start, stop, start, stop from generation 0 ends at 4. The first stop's timer finds nobody
    // waiting but holds 2, so it leaves the source running for the second timer.
    const int generation = ++m_generation;
    dispatch::Queue::main()->after(LingerMilliseconds, [this, generation] {
        if (m_wanted == 0 && generation == m_generation)
            stopSource();
    });
}

void LocationManager::setLocation(std::optional<Coordinate> location)
{
    m_location = location;
    if (!location)
        return;
    // Walks a copy, since an observer may add or remove observers. One removed during the walk
    // still gets this position.
    const auto observers = m_observers;
    for (const auto &[key, observer] : observers)
        if (observer)
            observer(*location);
}

int LocationManager::addObserver(Observer observer)
{
    const int key = m_nextObserver++;
    m_observers.emplace_back(key, std::move(observer));
    return key;
}

void LocationManager::removeObserver(int key)
{
    std::erase_if(m_observers, [key](const auto &entry) { return entry.first == key; });
}

void LocationManager::setSource(Source source, const Coordinate &fixed, const QString &nmeaFile)
{
    // The old source stops before the settings change, and the new one starts only if somebody
    // wants positions.
    stopSource();
    m_source = source;
    m_fixed = fixed;
    m_nmeaFile = nmeaFile;
    if (m_wanted > 0)
        startSource();
}

bool LocationManager::configureFromOptions(const QString &fixedPosition, const QString &nmeaFile)
{
    // A fixed position wins over a file. An unreadable one returns false and leaves the present
    // source as it was.
    if (!fixedPosition.isEmpty()) {
        const std::optional<Coordinate> fixed = coordinateFromText(fixedPosition);
        if (!fixed)
            return false;
        setSource(Source::Fixed, *fixed);
        return true;
    }
    if (!nmeaFile.isEmpty()) {
        setSource(Source::Nmea, {}, QFileInfo(nmeaFile).absoluteFilePath());
        return true;
    }
    setSource(Source::Default);
    return true;
}

void LocationManager::startSource()
{
    switch (m_source) {
    case Source::None:
        return;
    case Source::Fixed:
        // A repeated start with the same fixed position tells the observers nothing new.
        if (m_location != m_fixed)
            setLocation(m_fixed);
        return;
    case Source::Nmea:
    case Source::Default:
        break;
    }
    // A further start leaves a running module alone.
    if (m_running)
        return;
    PositionSourceInterface *module = nullptr;
    if (Error error = modules::load<PositionSourceInterface>(QStringLiteral("location"), QStringLiteral("location service"), module)) {
        ZLOG_WARNING(QStringLiteral("No position source: %1").arg(error.localizedDescription()));
        // After a failure later starts return at once, until setSource() chooses again.
        m_source = Source::None;
        return;
    }
    // Only the file source passes a path; the default one passes an empty text. Readings outside
    // the valid range are dropped.
    const bool started = module->start(m_source == Source::Nmea ? m_nmeaFile : QString(), [this](double latitude, double longitude) {
        if (isValidCoordinate(latitude, longitude))
            setLocation(Coordinate{latitude, longitude});
    });
    if (!started) {
        ZLOG(QStringLiteral("The platform has no position source"));
        m_source = Source::None;
        return;
    }
    m_running = module;
}

// Does nothing when no module runs. The last position stays stored.
void LocationManager::stopSource()
{
    if (m_running)
        m_running->stop();
    m_running = nullptr;
}

} // namespace platform::location
