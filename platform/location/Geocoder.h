#pragma once

#include "platform/foundation/Error.h"
#include "platform/location/Coordinate.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace platform::net {
class Session;
}

namespace platform::location {

// Address dictionary keys, as the platform's address book names them.
inline const QString StreetKey = QStringLiteral("Street");
inline const QString CityKey = QStringLiteral("City");
inline const QString StateKey = QStringLiteral("State");
inline const QString ZIPKey = QStringLiteral("ZIP");
inline const QString CountryKey = QStringLiteral("Country");
inline const QString CountryCodeKey = QStringLiteral("CountryCode");

// A place a geocoder found.
struct Placemark
{
    Coordinate coordinate;
    QString name;
    QVariantMap addressDictionary;
};

// The geocoder client: a Nominatim JSON service (/search and /reverse) at the address that
// --geocoder or ZENLARK_GEOCODER_URL names. Without one every request fails and nothing is
// sent. No credentials go with a request. A few requests run at a time, spaced by a rate
// limit, each bounded by a time-out, and answers are kept for the session, so a public service's
// limits do not lose places. Main thread only; every completion runs once on the main thread,
// on a later turn, also for the requests still open when the geocoder goes (GeocodeCanceled).
class Geocoder : public QObject
{
public:
    static inline const QString ErrorDomain = QStringLiteral("kCLErrorDomain");
    enum ErrorCode { Network = 2, GeocodeFoundNoResult = 8, GeocodeCanceled = 10, NoService = 11, TimedOut = 12 };

    using Completion = std::function<void(const std::vector<Placemark> &placemarks, const Error &error)>;

    static Geocoder &shared();
    Geocoder();
    ~Geocoder() override;

    static QUrl serviceURL();
    // Also the options' and the environment's value; an empty URL means none.
    void setServiceURL(const QUrl &url);
    QUrl url() const { return m_url; }

    void geocodeAddressString(const QString &address, Completion completion);
    void reverseGeocodeLocation(const Coordinate &coordinate, Completion completion);

    struct Limits
    {
        int maximumInFlight = 2;
        int minimumIntervalMilliseconds = 1000; // between two requests sent
        int timeoutMilliseconds = 15000;
    };
    void setLimits(const Limits &limits) { m_limits = limits; }
    const Limits &limits() const { return m_limits; }
    void clearCache() { m_cache.clear(); }
    // Requests sent to the service since the start (the cache and refusals send none).
    int requestsSent() const { return m_sent; }

    // The replies' reading, outside the network for tests: a /search array or a /reverse
    // object. Entries without a valid position are left out.
    static std::vector<Placemark> placemarksFromReply(const QByteArray &body, Error *error);

private:
    struct Pending
    {
        QString cacheKey;
        QUrl url;
    };
    void enqueue(const QString &cacheKey, const QUrl &url, Completion completion);
    void pump();
    net::Session &session();
    void finish(const QString &cacheKey, const std::vector<Placemark> &placemarks, const Error &error, bool cache);

    QUrl m_url;
    Limits m_limits;
    std::shared_ptr<net::Session> m_session;
    std::deque<Pending> m_queue;
    QHash<QString, std::vector<Completion>> m_waiting; // one request per key, every caller told
    QHash<QString, std::vector<Placemark>> m_cache;
    int m_inFlight = 0;
    qint64 m_lastSent = 0;
    bool m_pumpScheduled = false;
    int m_sent = 0;
};

} // namespace platform::location
