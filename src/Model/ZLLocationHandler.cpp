/*
 * Answers questions about the location permission and the current position, and turns lists of
 * addresses or coordinate texts into places. Each list becomes one shared call object that counts
 * its open requests; every geocoder answer files its place and lowers the count, and the one that
 * reaches zero posts the completion to a common queue. The shared handler sets up the location
 * manager on first access.
 */
#include "Model/ZLLocationHandler.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/location/LocationManager.h"

#include <QSet>

using platform::location::Coordinate;
using platform::location::Geocoder;
using platform::location::LocationManager;
using platform::location::Placemark;

// One geocoding call: the places found so far and the requests still out. Written on the main
// thread only, where every geocoder answer arrives.
struct ZLLocationHandlerCall
{
    // Keyed by the source text as the caller wrote it, so callers can look up their own strings.
    ZLLocationHandler::LocationsDict result;
    // Requests without an answer yet, one for each distinct source that was sent out.
    int pending = 0;
    ZLLocationHandler::Completion completion;
};

namespace {

// One queue for every call's completion: a queue per call would be destroyed by its own last
// task, which must not wait for itself.
const platform::dispatch::QueueRef &handlerQueue()
{
    static const platform::dispatch::QueueRef queue =
        platform::dispatch::Queue::createConcurrent(QStringLiteral("Zenlark.LocationHandler"));
    return queue;
}

} // namespace

ZLLocationHandler &ZLLocationHandler::defaultHandler()
{
    // Allocated once and never deleted, so the callbacks that capture the handler can run at any
    // later time.
    static ZLLocationHandler *handler = new ZLLocationHandler;
    // The flag is set before the manager is touched because the authorization handler calls
    // defaultHandler() itself. Should it run during the request, it finds the setup done and does
    // not ask again.
    if (!handler->m_hasLocationManager) {
        handler->m_hasLocationManager = true;
        LocationManager &manager = LocationManager::shared();
        manager.setAuthorizationHandler([](int status) { defaultHandler().locationManagerDidChangeAuthorizationStatus(status); });
        manager.requestAlwaysAuthorization();
    }
    return *handler;
}

bool ZLLocationHandler::hasPerrmition()
{
    const int status = LocationManager::authorizationStatus();
    return status == LocationManager::AuthorizedAlways || status == LocationManager::AuthorizedWhenInUse;
}

bool ZLLocationHandler::permissionUndetermined()
{
    return LocationManager::authorizationStatus() == LocationManager::NotDetermined;
}

void ZLLocationHandler::askForPermissionIfUndetermined(std::function<void()> answered)
{
    // Called for its side effect: the authorization handler must be in place before the question
    // is asked, so that the answer reaches it.
    defaultHandler();
    LocationManager::shared().requestAlwaysAuthorization([answered = std::move(answered)](int) {
        // The status itself is not passed on; callers read it through hasPerrmition().
        if (answered)
            answered();
    });
}

std::optional<ZLLocation> ZLLocationHandler::getCurrentLocation()
{
    LocationManager &manager = LocationManager::shared();
    // Updates run just around the read, and the stop comes before the test for a missing fix, so
    // each start is matched on both paths.
    manager.startUpdatingLocation();
    const std::optional<Coordinate> fix = manager.location();
    manager.stopUpdatingLocation();
    if (!fix)
        return std::nullopt;
    return ZLLocation{fix->latitude, fix->longitude};
}

void ZLLocationHandler::locationManagerDidChangeAuthorizationStatus(int status)
{
    // One stop may not end the updates when several starts are open, so it is repeated until the
    // manager reports none.
    if (status == LocationManager::Denied)
        while (LocationManager::shared().isUpdating())
            LocationManager::shared().stopUpdatingLocation();
}

void ZLLocationHandler::locationsDictFromSourceArray(const QStringList &sources, bool isByCoords, Completion completion)
{
    if (isByCoords)
        locationsDictFromCoords(sources, std::move(completion));
    else
        locationsDictFromAddresses(sources, std::move(completion));
}

// Called after each answer, and directly when a call has nothing to ask. Only the answer that
// brings the count to zero gets past the test, so the completion is posted once.
void ZLLocationHandler::finishWhenDone(const std::shared_ptr<ZLLocationHandlerCall> &call)
{
    if (call->pending > 0)
        return;
    // The task shares ownership of the call, which keeps the result alive until the completion has
    // returned.
    handlerQueue()->async([call] {
        if (call->completion)
            call->completion(call->result);
    });
}

namespace {

// Builds the geocoder callback for one source. It has to run exactly once per request, since each
// run takes one off the count.
Geocoder::Completion answerFor(const std::shared_ptr<ZLLocationHandlerCall> &call, const QString &source,
                               std::function<void(const std::shared_ptr<ZLLocationHandlerCall> &)> done)
{
    return [call, source, done = std::move(done)](const std::vector<Placemark> &placemarks, const platform::Error &error) {
        if (error || placemarks.empty())
            ZLOG(QStringLiteral("%1").arg(error ? error.localizedDescription() : QStringLiteral("No place was found.")));
        else
            call->result.insert(source, placemarks.front());
        // Failed and empty answers are counted as well; otherwise one unknown address would keep
        // the completion from ever running.
        --call->pending;
        done(call);
    };
}

} // namespace

void ZLLocationHandler::locationsDictFromAddresses(const QStringList &sources, Completion completion)
{
    if (sources.isEmpty()) {
        if (completion)
            completion({});
        return;
    }
    auto call = std::make_shared<ZLLocationHandlerCall>();
    call->completion = std::move(completion);
    // Repeated texts are asked for once: "Oslo", "Rome", "Oslo" gives two requests, a count of 2
    // and at most two entries.
    QSet<QString> seen;
    QStringList requests;
    for (const QString &source : sources) {
        if (seen.contains(source))
            continue;
        seen.insert(source);
        requests.append(source);
    }
    // The full count is set before the first request goes out. If it grew with each request, a
    // geocoder answering at once would bring it to zero after the first source and finish the call
    // too early.
    call->pending = int(requests.size());
    // Made inside a member function because finishWhenDone() is private and answerFor() is a free
    // function.
    const auto done = [this](const std::shared_ptr<ZLLocationHandlerCall> &c) { finishWhenDone(c); };
    for (const QString &source : std::as_const(requests)) {
        Geocoder::Completion answer = answerFor(call, source, done);
        if (m_forward)
            m_forward(source, std::move(answer));
        else
            Geocoder::shared().geocodeAddressString(source, std::move(answer));
    }
}

void ZLLocationHandler::locationsDictFromCoords(const QStringList &sources, Completion completion)
{
    if (sources.isEmpty()) {
        if (completion)
            completion({});
        return;
    }
    auto call = std::make_shared<ZLLocationHandlerCall>();
    call->completion = std::move(completion);
    QSet<QString> seen;
    std::vector<std::pair<QString, Coordinate>> requests;
    for (const QString &source : sources) {
        if (seen.contains(source))
            continue;
        seen.insert(source);
        // Only the copy to be read loses its spaces: "52.5, 13.4" is read as "52.5,13.4" but filed
        // under the original text. Two spellings that differ in spaces are therefore two requests.
        QString compact = source;
        compact.remove(QLatin1Char(' '));
        // Text that is not a number is no place, rather than the point at 0,0, and a position
        // off the Earth is never asked for.
        const std::optional<Coordinate> coordinate = platform::location::coordinateFromText(compact);
        if (!coordinate)
            continue;
        requests.emplace_back(source, *coordinate);
    }
    call->pending = int(requests.size());
    // With every text skipped, no answer will come to finish the call, so it is finished here with
    // an empty result, still on the handler queue.
    if (requests.empty()) {
        finishWhenDone(call);
        return;
    }
    const auto done = [this](const std::shared_ptr<ZLLocationHandlerCall> &c) { finishWhenDone(c); };
    for (const auto &[source, coordinate] : requests) {
        Geocoder::Completion answer = answerFor(call, source, done);
        if (m_reverse)
            m_reverse(coordinate, std::move(answer));
        else
            Geocoder::shared().reverseGeocodeLocation(coordinate, std::move(answer));
    }
}

// An empty function brings back the platform's geocoder for its direction, as both lookups test
// for one before each request.
void ZLLocationHandler::setGeocoderForTesting(ForwardGeocode forward, ReverseGeocode reverse)
{
    m_forward = std::move(forward);
    m_reverse = std::move(reverse);
}

void ZLLocationHandler::setPermissionForTesting(bool granted)
{
    if (!LocationManager::setAuthorizationStatus(granted ? LocationManager::AuthorizedWhenInUse : LocationManager::Denied))
        ZLOG_WARNING(QStringLiteral("The location permission could not be stored"));
}

void ZLLocationHandler::setLastKnownLocationForTesting(std::optional<ZLLocation> location)
{
    // No location clears the stored fix, after which getCurrentLocation() answers none.
    LocationManager::shared().setLocation(location ? std::optional<Coordinate>(Coordinate{location->latitude, location->longitude})
                                                   : std::nullopt);
}
