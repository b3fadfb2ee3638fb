#include "platform/location/Geocoder.h"

#include "platform/foundation/Dispatch.h"

#include "tests/tools/sample-publisher/PublisherProcess.h"
#include "tests/support/HttpPeer.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <gtest/gtest.h>

using platform::location::Geocoder;
using platform::location::Placemark;

namespace {

struct Answer
{
    int calls = 0;
    bool onMainThread = false;
    std::vector<Placemark> placemarks;
    platform::Error error;
};

Geocoder::Completion recordInto(Answer &answer)
{
    return [&answer](const std::vector<Placemark> &placemarks, const platform::Error &error) {
        ++answer.calls;
        answer.onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        answer.placemarks = placemarks;
        answer.error = error;
    };
}

// The sample data's places stand behind the publisher's geocoder.
class GeocoderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(publisher.start(&error)) << error.toStdString();
        geocoder.setServiceURL(publisher.url(QStringLiteral("geocoder/")));
        Geocoder::Limits limits;
        limits.timeoutMilliseconds = 1500;
        geocoder.setLimits(limits);
    }

    bool wait(const Answer &answer) { return platform::dispatch::runMainUntil([&] { return answer.calls > 0; }, 10000); }

    tests::PublisherProcess publisher{tests::PublisherProcess::sampleDataFolder()};
    Geocoder geocoder;
};

// A geocoder on this machine that answers `body`, or redirects to `elsewhere`, or holds every
// request unanswered.
class GeocoderPeer : public tests::HttpPeer
{
public:
    GeocoderPeer() : HttpPeer([this](QTcpSocket *socket, const QByteArray &head) { answer(socket, head); }) {}

    QByteArray body;
    QByteArray elsewhere;
    bool hold = false;
    int withCookie = 0;

private:
    void answer(QTcpSocket *socket, const QByteArray &head)
    {
        withCookie += hasHeader(head, "cookie") ? 1 : 0;
        if (hold)
            return;
        if (!elsewhere.isEmpty())
            socket->write("HTTP/1.1 302 Found\r\nLocation: " + elsewhere + pathOf(head) + "\r\nContent-Length: 0\r\n\r\n");
        else
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nSet-Cookie: visitor=42; Path=/\r\n"
                          "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    }
};

const QByteArray kSeattle = R"([{"lat":"47.6062","lon":"-122.3321","address":{"city":"Seattle"}}])";

} // namespace

TEST_F(GeocoderTest, FindsAKnownCity_WithItsAddressFields_OnTheMainThread)
{
    Answer answer;
    geocoder.geocodeAddressString(QStringLiteral("Seattle"), recordInto(answer));
    EXPECT_EQ(answer.calls, 0) << "never inside the call";
    ASSERT_TRUE(wait(answer));
    ASSERT_FALSE(answer.error) << answer.error.localizedDescription().toStdString();
    ASSERT_EQ(answer.placemarks.size(), 1u);
    EXPECT_TRUE(answer.onMainThread);
    EXPECT_NEAR(answer.placemarks[0].coordinate.latitude, 47.6062, 1e-4);
    EXPECT_EQ(answer.placemarks[0].addressDictionary.value(platform::location::CityKey).toString(), QStringLiteral("Seattle"));
    EXPECT_TRUE(answer.placemarks[0].addressDictionary.value(platform::location::StreetKey).toString().isEmpty()) << "the city, no street";

    // An address is found as that address, with its street.
    Answer street;
    geocoder.geocodeAddressString(QStringLiteral("1200 4th Avenue, Seattle, WA 98101"), recordInto(street));
    ASSERT_TRUE(wait(street));
    ASSERT_EQ(street.placemarks.size(), 1u);
    EXPECT_EQ(street.placemarks[0].addressDictionary.value(platform::location::StreetKey).toString(), QStringLiteral("1200 4th Avenue"));
    EXPECT_EQ(street.placemarks[0].addressDictionary.value(platform::location::ZIPKey).toString(), QStringLiteral("98101"));
}

TEST_F(GeocoderTest, UnknownPlacesAndAwkwardAddressesCompleteOnceWithoutAPlace)
{
    const QString texts[] = {QStringLiteral("Atlantis"), QStringLiteral("Fish & Chips #4"), QStringLiteral("line one\nline two"),
                             QString(5 * 1024, QLatin1Char('x')), QStringLiteral("a+b=c?d")};
    for (const QString &text : texts) {
        Answer answer;
        geocoder.geocodeAddressString(text, recordInto(answer));
        ASSERT_TRUE(wait(answer)) << text.left(20).toStdString();
        platform::dispatch::runMainUntil([] { return false; }, 20);
        EXPECT_EQ(answer.calls, 1);
        EXPECT_TRUE(answer.placemarks.empty());
        EXPECT_EQ(answer.error.code(), Geocoder::GeocodeFoundNoResult) << text.left(20).toStdString();
    }
}

TEST_F(GeocoderTest, ReverseFindsTheNearestPlace_AndNoneFarFromAny)
{
    Answer near;
    geocoder.reverseGeocodeLocation({47.6097, -122.3331}, recordInto(near));
    ASSERT_TRUE(wait(near));
    ASSERT_EQ(near.placemarks.size(), 1u);
    EXPECT_EQ(near.placemarks[0].addressDictionary.value(platform::location::CityKey).toString(), QStringLiteral("Seattle"));

    Answer far;
    geocoder.reverseGeocodeLocation({0, 0}, recordInto(far));
    ASSERT_TRUE(wait(far));
    EXPECT_EQ(far.error.code(), Geocoder::GeocodeFoundNoResult);

    Answer off;
    geocoder.reverseGeocodeLocation({200, 10}, recordInto(off));
    ASSERT_TRUE(wait(off));
    EXPECT_EQ(off.error.code(), Geocoder::GeocodeFoundNoResult);
}

TEST_F(GeocoderTest, AnswersAreKeptForTheSession_AndOneRequestServesCallersAskingTogether)
{
    Answer first;
    Answer second;
    geocoder.geocodeAddressString(QStringLiteral("Boston"), recordInto(first));
    geocoder.geocodeAddressString(QStringLiteral("Boston"), recordInto(second));
    ASSERT_TRUE(wait(first) && wait(second));
    EXPECT_EQ(geocoder.requestsSent(), 1);
    Answer third;
    geocoder.geocodeAddressString(QStringLiteral("Boston"), recordInto(third));
    ASSERT_TRUE(wait(third));
    EXPECT_EQ(third.placemarks.size(), 1u);
    EXPECT_EQ(geocoder.requestsSent(), 1) << "from the cache";
}

TEST_F(GeocoderTest, FaultsOfTheServiceCompleteOnceWithAnError)
{
    const struct
    {
        const char *name;
        QJsonObject rule;
        int code;
    } cases[] = {
        {"not JSON", {{"fault", "malformed"}, {"body", "<html>busy</html>"}}, Geocoder::Network},
        {"server error", {{"fault", "error"}, {"httpStatus", 503}}, Geocoder::Network},
        {"cut off", {{"fault", "close"}}, Geocoder::Network},
        {"blank", {{"fault", "error"}, {"httpStatus", 200}, {"body", " "}}, Geocoder::Network},
        {"no position", {{"fault", "error"}, {"httpStatus", 200}, {"body", "[{\"display_name\":\"x\"}]"}}, Geocoder::GeocodeFoundNoResult},
        {"not a number", {{"fault", "error"}, {"httpStatus", 200}, {"body", "[{\"lat\":\"abc\",\"lon\":\"1\"}]"}}, Geocoder::GeocodeFoundNoResult},
        {"off the Earth", {{"fault", "error"}, {"httpStatus", 200}, {"body", "[{\"lat\":\"95\",\"lon\":\"10\"}]"}}, Geocoder::GeocodeFoundNoResult},
        {"held past the time-out", {{"fault", "hold"}}, Geocoder::TimedOut},
    };
    int index = 0;
    for (const auto &c : cases) {
        QJsonObject rule = c.rule;
        rule.insert(QStringLiteral("path"), QStringLiteral("geocoder/search"));
        rule.insert(QStringLiteral("count"), 1);
        ASSERT_TRUE(publisher.injectFault(rule)) << c.name;
        Answer answer;
        geocoder.geocodeAddressString(QStringLiteral("Denver %1").arg(index++), recordInto(answer));
        ASSERT_TRUE(wait(answer)) << c.name;
        platform::dispatch::runMainUntil([] { return false; }, 20);
        EXPECT_EQ(answer.calls, 1) << c.name;
        EXPECT_TRUE(answer.placemarks.empty()) << c.name;
        EXPECT_EQ(answer.error.code(), c.code) << c.name;
        publisher.releaseHeld();
        publisher.clearFaults();
    }
}

TEST(GeocoderWithoutService, EveryRequestFailsAndNothingIsSent)
{
    Geocoder geocoder;
    geocoder.setServiceURL(QUrl());
    Answer answer;
    geocoder.geocodeAddressString(QStringLiteral("Seattle"), recordInto(answer));
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return answer.calls > 0; }, 20000));
    EXPECT_EQ(answer.error.code(), Geocoder::NoService);
    EXPECT_EQ(geocoder.requestsSent(), 0);
}

TEST(GeocoderAddress, CredentialsWrittenIntoTheServiceAddressAreDropped)
{
    Geocoder geocoder;
    geocoder.setServiceURL(QUrl(QStringLiteral("https://user:secret@geo.example/nominatim")));
    EXPECT_EQ(geocoder.url().toString(), QStringLiteral("https://geo.example/nominatim/"));
    geocoder.setServiceURL(QUrl(QStringLiteral("file:///etc/passwd")));
    EXPECT_TRUE(geocoder.url().isEmpty());
}

TEST(GeocoderReply, ReadsSearchArraysAndReverseObjects)
{
    platform::Error error;
    auto search = Geocoder::placemarksFromReply(
        R"([{"lat":"47.5","lon":"-122.3","address":{"road":"Pike Street","house_number":"85","town":"Kent"}}])", &error);
    ASSERT_EQ(search.size(), 1u);
    EXPECT_EQ(search[0].addressDictionary.value(platform::location::StreetKey).toString(), QStringLiteral("85 Pike Street"));
    EXPECT_EQ(search[0].addressDictionary.value(platform::location::CityKey).toString(), QStringLiteral("Kent"));
    auto reverse = Geocoder::placemarksFromReply(R"({"lat":1.5,"lon":2.5,"address":{}})", &error);
    ASSERT_EQ(reverse.size(), 1u);
    EXPECT_TRUE(reverse[0].addressDictionary.isEmpty());
    platform::Error none;
    EXPECT_TRUE(Geocoder::placemarksFromReply(R"({"error":"Unable to geocode"})", &none).empty());
    EXPECT_EQ(none.code(), Geocoder::GeocodeFoundNoResult);
}

TEST(GeocoderTransfers, LongAnswersFail_RedirectsToAnotherOriginAreFollowed_AndNoCookieGoesAlong)
{
    // Blank space inside an array is well-formed JSON: unread, it would be an answer without a place.
    const QByteArray tooLong = "[" + QByteArray(600 * 1024, ' ') + "]";
    const struct
    {
        const char *name;
        QByteArray body;
        bool redirected;
        int code; // 0: Seattle is found
    } cases[] = {
        {"an answer", kSeattle, false, 0},
        {"too long", tooLong, false, Geocoder::Network},
        {"from another origin", kSeattle, true, 0},
    };
    for (const auto &c : cases) {
        GeocoderPeer service;
        GeocoderPeer other;
        ASSERT_TRUE(service.start() && other.start());
        service.body = c.body;
        other.body = c.body;
        if (c.redirected)
            service.elsewhere = other.base();
        Geocoder geocoder;
        geocoder.setServiceURL(QUrl(QString::fromLatin1(service.base() + "/")));
        for (const QString &address : {QStringLiteral("Seattle"), QStringLiteral("Seattle, WA")}) {
            Answer answer;
            geocoder.geocodeAddressString(address, recordInto(answer));
            ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return answer.calls > 0; }, 10000)) << c.name;
            platform::dispatch::runMainUntil([] { return false; }, 20);
            EXPECT_EQ(answer.calls, 1) << c.name;
            EXPECT_TRUE(answer.onMainThread) << c.name;
            EXPECT_EQ(answer.error.code(), c.code) << c.name;
            if (!c.code) {
                ASSERT_EQ(answer.placemarks.size(), 1u) << c.name;
                EXPECT_NEAR(answer.placemarks[0].coordinate.latitude, 47.6062, 1e-4) << c.name;
            }
        }
        EXPECT_GE((c.redirected ? other : service).requests, 2) << c.name;
        EXPECT_EQ(service.withCookie + other.withCookie, 0) << c.name;
    }
}

TEST(GeocoderTransfers, AGeocoderThatGoesTellsItsWaitingCallersOnce)
{
    GeocoderPeer service;
    ASSERT_TRUE(service.start());
    service.hold = true;
    Answer answer;
    {
        Geocoder geocoder;
        geocoder.setServiceURL(QUrl(QString::fromLatin1(service.base() + "/")));
        geocoder.geocodeAddressString(QStringLiteral("Seattle"), recordInto(answer));
        ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return service.requests > 0; }, 10000));
    }
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return answer.calls > 0; }, 10000));
    platform::dispatch::runMainUntil([] { return false; }, 50);
    EXPECT_EQ(answer.calls, 1);
    EXPECT_TRUE(answer.onMainThread);
    EXPECT_EQ(answer.error.code(), Geocoder::GeocodeCanceled);
}
