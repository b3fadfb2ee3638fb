/*
 * Checks how the shared location handler turns address or coordinate texts into placemarks, and
 * how it reports permission and the last known position. The lookup tests install a fake geocoder
 * that counts requests and holds its answers. A lookup made through run() starts the call,
 * releases the held answers and runs the main queue until the completion has been seen. The
 * permission tests use no geocoder and set process-wide location state instead.
 */
#include "tests/templates/maps/MapsTestSupport.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

using namespace mapstest;

namespace {

class LocationHandlerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Seattle is the one address the fake knows, so a forward request for another name ends in
        // a "not found" error.
        geocoder.addresses.insert(QStringLiteral("Seattle"), placemarkAt(47.6, -122.3, {}, QStringLiteral("Seattle")));
        // Each coordinate gets a placemark at the same point, so a reverse request fails only if
        // it is never made.
        geocoder.reverse = [](const Coordinate &c) { return std::optional<Placemark>(placemarkAt(c.latitude, c.longitude)); };
        geocoder.install();
    }
    // The installed callbacks point at this fixture's geocoder, so they have to leave the shared
    // handler before the fixture is destroyed.
    void TearDown() override { FakeGeocoder::uninstall(); }

    // Runs a call to its completion; the result and whether it came off the main thread.
    ZLLocationHandler::LocationsDict run(const QStringList &sources, bool byCoords, bool *offMain = nullptr, int *calls = nullptr)
    {
        // The completion may run on another thread, and even after run() has given up waiting, so
        // it shares ownership of these three instead of referring to locals.
        auto result = std::make_shared<ZLLocationHandler::LocationsDict>();
        auto count = std::make_shared<std::atomic_int>(0);
        auto off = std::make_shared<std::atomic_bool>(false);
        ZLLocationHandler::defaultHandler().locationsDictFromSourceArray(sources, byCoords, [=](const ZLLocationHandler::LocationsDict &r) {
            *result = r;
            *off = QThread::currentThread() != QCoreApplication::instance()->thread();
            // Raised last, since the wait below takes a count above zero to mean that the result
            // and the thread flag are already written.
            ++*count;
        });
        // Only answers held at this moment are released; a request made later would stay
        // unanswered and the wait would run to its limit.
        geocoder.release();
        platform::dispatch::runMainUntil([&] { return *count > 0; }, 20000);
        // The condition never holds, so the main queue keeps running for the full limit and a
        // second, unwanted completion would still be counted.
        platform::dispatch::runMainUntil([] { return false; }, 30);
        if (offMain)
            *offMain = *off;
        if (calls)
            *calls = *count;
        return *result;
    }

    FakeGeocoder geocoder;
};

} // namespace

TEST_F(LocationHandlerTest, NoSourcesCompleteAtOnceOnTheCallersThread)
{
    int calls = 0;
    // The completion runs inside the call, so it can capture the local by reference, and nothing
    // needs to be pumped before the checks.
    ZLLocationHandler::defaultHandler().locationsDictFromSourceArray({}, false, [&](const ZLLocationHandler::LocationsDict &r) {
        EXPECT_TRUE(r.isEmpty());
        ++calls;
    });
    EXPECT_EQ(calls, 1) << "before the call returned";
    EXPECT_EQ(geocoder.forwardRequests + geocoder.reverseRequests, 0);
}

TEST_F(LocationHandlerTest, TheSameAddressTwiceIsOneRequestAndOneEntry_CompletionOffTheMainThread)
{
    bool offMain = false;
    int calls = 0;
    // Three sources hold two different addresses, hence two requests. Atlantis is not found and
    // leaves no entry, so one entry remains.
    const auto result = run({QStringLiteral("Seattle"), QStringLiteral("Seattle"), QStringLiteral("Atlantis")}, false, &offMain, &calls);
    EXPECT_EQ(geocoder.forwardRequests, 2);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(offMain) << "on the handler's queue; callers hop to the main queue";
    ASSERT_EQ(result.size(), 1);
    EXPECT_DOUBLE_EQ(result.value(QStringLiteral("Seattle")).coordinate.latitude, 47.6);
}

TEST_F(LocationHandlerTest, CoordinateTextsThatAreNotAPositionAreNeverRequested)
{
    // The first two are one position written with and without a blank. The others drop out for one
    // number, three numbers, letters, a latitude beyond 90, values that are not finite, a number
    // too large for a double, and no text.
    const QStringList sources{QStringLiteral("32.08, 34.78"), QStringLiteral("32.08,34.78"), QStringLiteral("32.08"),
                              QStringLiteral("1,2,3"),        QStringLiteral("abc,def"),     QStringLiteral("200,10"),
                              QStringLiteral("nan,inf"),      QStringLiteral("1e400,0"),     QString()};
    const auto result = run(sources, true);
    // Duplicates are judged by text, not by position: the same point in two spellings costs two
    // requests and gives two keys.
    EXPECT_EQ(geocoder.reverseRequests, 2) << "only the two real positions, written two ways";
    ASSERT_EQ(result.size(), 2);
    EXPECT_TRUE(result.contains(QStringLiteral("32.08, 34.78"))) << "keyed by the text as given";
    EXPECT_TRUE(result.contains(QStringLiteral("32.08,34.78")));
    for (const Coordinate &c : geocoder.reversed) {
        EXPECT_DOUBLE_EQ(c.latitude, 32.08);
        EXPECT_DOUBLE_EQ(c.longitude, 34.78);
    }
}

TEST_F(LocationHandlerTest, EveryRequestFailing_StillCompletesOnceWithNothing)
{
    int calls = 0;
    const auto result = run({QStringLiteral("Atlantis"), QStringLiteral("El Dorado")}, false, nullptr, &calls);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(result.isEmpty());
    int skipped = 0;
    EXPECT_TRUE(run({QStringLiteral("abc,def")}, true, nullptr, &skipped).isEmpty());
    EXPECT_EQ(skipped, 1) << "a call whose every source was skipped completes too";
}

TEST(LocationPermission, WhenInUseAndAlwaysAreYes_OthersNo)
{
    // Of the values 0 to 4, only 3 and 4 grant permission. Setting the status must itself succeed,
    // or the check after it would read the status of the previous case.
    const struct
    {
        int status;
        bool permitted;
    } cases[] = {{0, false}, {1, false}, {2, false}, {3, true}, {4, true}};
    for (const auto &c : cases) {
        ASSERT_TRUE(platform::location::LocationManager::setAuthorizationStatus(c.status));
        EXPECT_EQ(ZLLocationHandler::hasPerrmition(), c.permitted) << c.status;
    }
}

TEST(LocationPermission, CurrentLocationIsTheLastFix_NoneBeforeAny)
{
    // With no source, no reported position can replace the ones set here. The handler is shared,
    // so its last position is cleared both before the first check and at the end.
    platform::location::LocationManager::shared().setSource(platform::location::LocationManager::Source::None);
    ZLLocationHandler::defaultHandler().setLastKnownLocationForTesting(std::nullopt);
    EXPECT_FALSE(ZLLocationHandler::defaultHandler().getCurrentLocation());
    ZLLocationHandler::defaultHandler().setLastKnownLocationForTesting(ZLLocation{47.6, -122.3});
    ASSERT_TRUE(ZLLocationHandler::defaultHandler().getCurrentLocation());
    EXPECT_DOUBLE_EQ(ZLLocationHandler::defaultHandler().getCurrentLocation()->longitude, -122.3);
    ZLLocationHandler::defaultHandler().setLastKnownLocationForTesting(std::nullopt);
}
