/*
 * Turns addresses and positions into places by asking a web service, and shares each answer among
 * the callers who want it. A look-up is keyed by its kind and text: a cached key is answered at
 * once from memory, a key already waiting just gains a caller, and a new key joins the queue. The
 * queue is drained under a limit on open requests and on their spacing, and is looked at again on
 * each new key, timer and reply. A reply is parsed, cached if it is a real answer, and handed to
 * the callers in later main queue turns.
 */
#include "platform/location/Geocoder.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/net/NetError.h"
#include "platform/net/Request.h"
#include "platform/net/Session.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>
#include <QUrlQuery>

#include <utility>

namespace platform::location {

namespace {

// Far more than any answer of one place; a reply past it is not read.
constexpr qint64 MaximumReplyBytes = 512 * 1024;

Error geocoderError(int code, const QString &description)
{
    return Error(Geocoder::ErrorDomain, code, description);
}

// The order of the keys is the order of preference. A missing key or a value that is not text
// reads as empty and is passed over.
QString firstOf(const QJsonObject &address, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const QString value = address.value(QLatin1String(key)).toString();
        if (!value.isEmpty())
            return value;
    }
    return {};
}

// Takes a position part written as a JSON number or as text, so 48.5 and "48.5" read alike. The
// range is left to the caller to check.
std::optional<double> numberOf(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toDouble();
    if (value.isString()) {
        bool ok = false;
        const double number = value.toString().trimmed().toDouble(&ok);
        if (ok)
            return number;
    }
    return std::nullopt;
}

std::optional<Placemark> placemarkOf(const QJsonObject &object)
{
    const std::optional<double> latitude = numberOf(object.value(QLatin1String("lat")));
    const std::optional<double> longitude = numberOf(object.value(QLatin1String("lon")));
    // A missing or unreadable part ends here, so an entry without a position never becomes a place
    // at 0,0.
    if (!latitude || !longitude || !isValidCoordinate(*latitude, *longitude))
        return std::nullopt;
    Placemark placemark;
    placemark.coordinate = {*latitude, *longitude};
    placemark.name = object.value(QLatin1String("display_name")).toString();
    const QJsonObject address = object.value(QLatin1String("address")).toObject();
    const QString road = firstOf(address, {"road", "pedestrian", "footway", "street"});
    const QString number = address.value(QLatin1String("house_number")).toString();
    // "12" and "Main Street" give "12 Main Street". A house number without a road is dropped,
    // since it names no street by itself.
    const QString street = number.isEmpty() || road.isEmpty() ? road : number + QLatin1Char(' ') + road;
    const QString city = firstOf(address, {"city", "town", "village", "municipality", "hamlet"});
    // Empty values are left out, so a key that is present in the dictionary always has text.
    const auto put = [&](const QString &key, const QString &value) {
        if (!value.isEmpty())
            placemark.addressDictionary.insert(key, value);
    };
    put(StreetKey, street);
    put(CityKey, city);
    put(StateKey, address.value(QLatin1String("state")).toString());
    put(ZIPKey, address.value(QLatin1String("postcode")).toString());
    put(CountryKey, address.value(QLatin1String("country")).toString());
    put(CountryCodeKey, address.value(QLatin1String("country_code")).toString().toUpper());
    return placemark;
}

} // namespace

// Made on first use with the address from the environment, and never deleted, so its destructor
// does not run at exit.
Geocoder &Geocoder::shared()
{
    static Geocoder *geocoder = [] {
        auto *made = new Geocoder;
        made->setServiceURL(serviceURL());
        return made;
    }();
    return *geocoder;
}

Geocoder::Geocoder() = default;

net::Session &Geocoder::session()
{
    // Made at the first look-up: the start of the app (which sets the service before the first
    // screen shows) starts nothing of the network layer.
    if (!m_session) {
        // Answers are kept by this client alone; nothing of the service is remembered elsewhere,
        // and it is sent no cookie.
        net::SessionConfiguration configuration = net::SessionConfiguration::ephemeralSessionConfiguration();
        configuration.setHTTPShouldSetCookies(false);
        m_session = net::Session::create(configuration);
    }
    return *m_session;
}

Geocoder::~Geocoder()
{
    if (m_session)
        m_session->invalidateAndCancel();
    // Whoever still waits hears that the look-up ended.
    const auto waiting = std::exchange(m_waiting, {});
    // The waiting lists hold the callers of queued and of open requests alike, as each is entered
    // before its request is queued. The blocks carry their own copy of the completion and do not
    // touch the geocoder, which is gone when they run.
    for (const std::vector<Completion> &completions : waiting) {
        for (const Completion &completion : completions) {
            if (completion)
                dispatch::Queue::main()->async([completion] {
                    completion({}, geocoderError(GeocodeCanceled, QStringLiteral("The look-up was cancelled.")));
                });
        }
    }
}

// With the variable unset this is an empty URL, which leads each look-up to NoService.
QUrl Geocoder::serviceURL()
{
    return QUrl(qEnvironmentVariable("ZENLARK_GEOCODER_URL"));
}

void Geocoder::setServiceURL(const QUrl &url)
{
    // Anything but an absolute http or https address becomes the empty URL, which enqueue()
    // refuses.
    m_url = url.isValid() && !url.isRelative() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
        ? url
        : QUrl();
    // Credentials are never sent to a geocoder, also not those written into its address.
    m_url.setUserInfo(QString());
    // resolved() replaces whatever follows the last slash of the path. With the path "/geo" the
    // request would go to "/search"; with "/geo/" it goes to "/geo/search".
    if (m_url.isValid() && !m_url.path().endsWith(QLatin1Char('/')))
        m_url.setPath(m_url.path() + QLatin1Char('/'));
    // A service on this machine (the sample publisher) needs no spacing of its requests.
    if (m_url.host() == QLatin1String("127.0.0.1") || m_url.host() == QLatin1String("localhost"))
        m_limits.minimumIntervalMilliseconds = 0;
    // The cache keys do not name the service, so answers of the former one would otherwise pass
    // for answers of the new one.
    m_cache.clear();
}

void Geocoder::geocodeAddressString(const QString &address, Completion completion)
{
    QUrl url = m_url.resolved(QUrl(QStringLiteral("search")));
    // Every reserved character of the address is escaped ("&", "#", "+", "=", line breaks), so
    // the address is one value whatever it holds.
    url.setQuery(QStringLiteral("q=") + QString::fromLatin1(QUrl::toPercentEncoding(address))
                     + QStringLiteral("&format=jsonv2&addressdetails=1&limit=1"),
                 QUrl::StrictMode);
    // The prefix keeps an address from sharing a key with a position. The text is taken exactly,
    // so a different case or an extra space makes another look-up.
    enqueue(QStringLiteral("search:") + address, url, std::move(completion));
}

void Geocoder::reverseGeocodeLocation(const Coordinate &coordinate, Completion completion)
{
    // Refused before a key is made, so a bad position costs no request. NaN fails this check too.
    if (!isValidCoordinate(coordinate.latitude, coordinate.longitude)) {
        dispatch::Queue::main()->async([completion = std::move(completion)] {
            completion({}, geocoderError(GeocodeFoundNoResult, QStringLiteral("The position is not on the Earth.")));
        });
        return;
    }
    QUrl url = m_url.resolved(QUrl(QStringLiteral("reverse")));
    QUrlQuery query;
    // Fixed notation keeps small values free of an exponent: 0.00001 is sent as "0.000010", not as
    // "1e-05".
    query.addQueryItem(QStringLiteral("lat"), QString::number(coordinate.latitude, 'f', 6));
    query.addQueryItem(QStringLiteral("lon"), QString::number(coordinate.longitude, 'f', 6));
    query.addQueryItem(QStringLiteral("format"), QStringLiteral("jsonv2"));
    query.addQueryItem(QStringLiteral("addressdetails"), QStringLiteral("1"));
    url.setQuery(query);
    // The key has the same six decimals as the query, so positions that round alike share one
    // request and one answer.
    enqueue(QStringLiteral("reverse:") + coordinateText(coordinate), url, std::move(completion));
}

void Geocoder::enqueue(const QString &cacheKey, const QUrl &url, Completion completion)
{
    // Even an immediate refusal goes through the main queue, so a completion never runs inside the
    // call that passed it in.
    if (!m_url.isValid()) {
        dispatch::Queue::main()->async([completion = std::move(completion)] {
            completion({}, geocoderError(NoService, QStringLiteral("No geocoding service is set.")));
        });
        return;
    }
    // An empty list in the cache stands for "nothing found" and is given back as that error,
    // without asking the service again.
    if (const auto cached = m_cache.constFind(cacheKey); cached != m_cache.constEnd()) {
        dispatch::Queue::main()->async([completion = std::move(completion), placemarks = cached.value()] {
            if (placemarks.empty())
                completion({}, geocoderError(GeocodeFoundNoResult, QStringLiteral("No place was found.")));
            else
                completion(placemarks, {});
        });
        return;
    }
    // Only the first caller of a key queues a request. Later ones are added to its list and hear
    // the same result from finish().
    auto &waiting = m_waiting[cacheKey];
    waiting.push_back(std::move(completion));
    if (waiting.size() > 1)
        return;
    m_queue.push_back({cacheKey, url});
    pump();
}

void Geocoder::pump()
{
    // A limit of zero or less counts as one, since otherwise the queue would never move.
    while (!m_queue.empty() && m_inFlight < std::max(1, m_limits.maximumInFlight)) {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // With the last request at 10000, an interval of 1000 and the time now 10400, 600 ms are
        // left to wait. A last time of 0 means that nothing was sent yet, so the first request
        // goes at once.
        const qint64 wait = m_lastSent + m_limits.minimumIntervalMilliseconds - now;
        if (m_lastSent > 0 && wait > 0) {
            // One timer serves the whole queue. The flag is cleared before pump() runs again, so
            // that run can set the next timer.
            if (!m_pumpScheduled) {
                m_pumpScheduled = true;
                QTimer::singleShot(int(wait), this, [this] {
                    m_pumpScheduled = false;
                    pump();
                });
            }
            return;
        }
        // Copied, because pop_front() destroys the element.
        const Pending pending = m_queue.front();
        m_queue.pop_front();
        m_lastSent = now;
        ++m_inFlight;
        ++m_sent;
        // A time-out of zero or less falls back to 15 seconds; the request takes seconds, not
        // milliseconds.
        const double timeout = (m_limits.timeoutMilliseconds > 0 ? m_limits.timeoutMilliseconds : 15000) / 1000.0;
        auto request = std::make_shared<net::Request>(pending.url, net::CachePolicy::UseProtocolCachePolicy, timeout);
        request->setRedirectPolicy(net::RedirectPolicy::NoLessSafe);
        request->setMaximumBodyBytes(MaximumReplyBytes);
        request->setValue(QStringLiteral("Zenlark"), QStringLiteral("User-Agent"));
        request->setValue(QStringLiteral("application/json"), QStringLiteral("Accept"));
        QPointer<Geocoder> self(this);
        const QString key = pending.cacheKey;
        session()
            .dataTask(request, dispatch::Queue::main(),
                      [self, key](const QByteArray &data, const std::optional<net::Response> &response, const Error &error) {
                          // A geocoder that went has told its callers already.
                          if (!self)
                              return;
                          // The slot is given back whatever the outcome. A path that skipped this
                          // would leave one request fewer for the rest of the geocoder's life.
                          --self->m_inFlight;
                          // Without a response the status is 0, which also lands in the failure
                          // branch below.
                          const int status = response ? response->statusCode : 0;
                          // The particular errors are tested before the general one, which would
                          // otherwise swallow them. None of these failures is cached, so the next
                          // call for the key asks again.
                          if (error.domain() == net::URLError::Domain && error.code() == net::URLError::TimedOut) {
                              self->finish(key, {}, geocoderError(TimedOut, QStringLiteral("The geocoder did not answer in time.")), false);
                          } else if (error.domain() == net::URLError::Domain && error.code() == net::URLError::Cancelled) {
                              self->finish(key, {}, geocoderError(GeocodeCanceled, QStringLiteral("The look-up was cancelled.")), false);
                          } else if (error.domain() == net::URLError::Domain && error.code() == net::URLError::DataLengthExceedsMaximum) {
                              self->finish(key, {}, geocoderError(Network, QStringLiteral("The geocoder's answer is too long.")), false);
                          } else if (error || status != 200) {
                              self->finish(key, {}, geocoderError(Network, QStringLiteral("The geocoder failed (%1).").arg(status)), false);
                          } else {
                              Error parseError;
                              const std::vector<Placemark> placemarks = placemarksFromReply(data, &parseError);
                              // A well-formed answer that found nothing is an answer too; garbage is not kept.
                              self->finish(key, placemarks, parseError, !parseError || parseError.code() == GeocodeFoundNoResult);
                          }
                          // The freed slot may let the next queued request go, now or after the
                          // spacing.
                          self->pump();
                      })
            ->resume();
    }
}

void Geocoder::finish(const QString &cacheKey, const std::vector<Placemark> &placemarks, const Error &error, bool cache)
{
    if (cache)
        m_cache.insert(cacheKey, placemarks);
    // Taking the list out closes this look-up: a later call for the key finds the cached answer or
    // starts a new request.
    std::vector<Completion> completions = m_waiting.take(cacheKey);
    for (Completion &completion : completions) {
        if (!completion)
            continue;
        // Each caller on its own turn, so one that starts new requests does not re-enter us.
        dispatch::Queue::main()->async([completion = std::move(completion), placemarks, error] { completion(placemarks, error); });
    }
}

std::vector<Placemark> Geocoder::placemarksFromReply(const QByteArray &body, Error *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    std::vector<Placemark> placemarks;
    // Unreadable text counts as a Network error, which keeps it out of the cache, unlike an empty
    // result.
    if (parseError.error != QJsonParseError::NoError || document.isNull()) {
        setError(error, geocoderError(Network, QStringLiteral("The geocoder's answer is not JSON.")));
        return placemarks;
    }
    QJsonArray entries;
    if (document.isArray())
        entries = document.array();
    else if (document.isObject() && !document.object().contains(QLatin1String("error")))
        entries.append(document.object());
    // An entry that is not an object reads as an empty one, has no position and is skipped.
    for (const QJsonValue &entry : std::as_const(entries))
        if (const std::optional<Placemark> placemark = placemarkOf(entry.toObject()))
            placemarks.push_back(*placemark);
    // Reached for an empty array, for an object holding "error" and when no entry had a valid
    // position. On success the error is left untouched.
    if (placemarks.empty())
        setError(error, geocoderError(GeocodeFoundNoResult, QStringLiteral("No place was found.")));
    return placemarks;
}

} // namespace platform::location
