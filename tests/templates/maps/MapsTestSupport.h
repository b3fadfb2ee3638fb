/*
 * Supplies the map tests with a fake geocoder and a fixture holding one map record over the sample
 * data item. The fixture installs the fake in the process-wide location handler before each test
 * and removes it afterwards, so a lookup by the handler ends up in the fake's held list. A test
 * chooses how places are located, adds rows, loads the screen and calls release() when the answers
 * should arrive. The fake also works without the fixture, provided it is installed and uninstalled
 * around its use.
 */
#pragma once

#include "tests/templates/TemplatesTestSupport.h"

#include "templates/maps/MapsRegistration.h"
#include "templates/maps/ZLMapTemplateViewController.h"

#include "Model/CoreData/ZLMap.h"
#include "Model/SkinFonts.h"
#include "Model/ZLLocationHandler.h"

#include "platform/foundation/Dispatch.h"
#include "platform/kit/AnimationClock.h"
#include "platform/location/LocationManager.h"

#include <QHash>

#include <functional>
#include <vector>

namespace mapstest {

using platform::location::Coordinate;
using platform::location::Geocoder;
using platform::location::Placemark;
using platform::store::Ref;

// A geocoder that knows a table of places and answers only when told to, so a test can act
// while the answers are out.
class FakeGeocoder
{
public:
    // Looked up by the exact text of the request; an address not in here is answered with a "not
    // found" error.
    QHash<QString, Placemark> addresses;
    // While unset, each reverse request is answered without a placemark.
    std::function<std::optional<Placemark>(const Coordinate &)> reverse;
    // Requests are counted when they are made, whether or not they are ever released.
    int forwardRequests = 0;
    int reverseRequests = 0;
    std::vector<Coordinate> reversed;

    // The callbacks capture this object's address, so it must stay in place until uninstall() has
    // run.
    void install()
    {
        ZLLocationHandler::defaultHandler().setGeocoderForTesting(
            [this](const QString &address, Geocoder::Completion completion) {
                ++forwardRequests;
                // The answer is fixed now, at request time; changing the table later does not
                // alter an answer already held.
                const auto found = addresses.constFind(address);
                std::vector<Placemark> answer;
                if (found != addresses.constEnd())
                    answer.push_back(found.value());
                m_held.push_back([completion, answer] {
                    completion(answer, answer.empty() ? platform::Error(Geocoder::ErrorDomain, Geocoder::GeocodeFoundNoResult,
                                                                         QStringLiteral("not found"))
                                                      : platform::Error());
                });
            },
            [this](const Coordinate &coordinate, Geocoder::Completion completion) {
                ++reverseRequests;
                reversed.push_back(coordinate);
                std::vector<Placemark> answer;
                if (reverse)
                    if (std::optional<Placemark> found = reverse(coordinate))
                        answer.push_back(*found);
                // Finding nothing gives an empty list without an error here, while the forward
                // lookup above reports GeocodeFoundNoResult.
                m_held.push_back([completion, answer] { completion(answer, {}); });
            });
    }
    static void uninstall() { ZLLocationHandler::defaultHandler().setGeocoderForTesting({}, {}); }

    int held() const { return int(m_held.size()); }
    // Answers every held request, each on its own turn as the platform does.
    void release()
    {
        // The list is taken out before anything runs, so a request made in reaction to an answer
        // lands in a fresh list and waits for the next release(). The clear() makes the member
        // certainly empty after the move.
        auto held = std::move(m_held);
        m_held.clear();
        // Only queues the answers: nothing has been delivered when release() returns, and the main
        // queue must run before a test sees the effect.
        for (auto &answer : held)
            platform::dispatch::Queue::main()->async(answer);
    }

private:
    std::vector<std::function<void()>> m_held;
};

// An empty street or city leaves its key out of the dictionary instead of storing empty text, so a
// test can build a placemark with just a position.
inline Placemark placemarkAt(double latitude, double longitude, const QString &street = {}, const QString &city = {})
{
    Placemark placemark;
    placemark.coordinate = {latitude, longitude};
    if (!street.isEmpty())
        placemark.addressDictionary.insert(platform::location::StreetKey, street);
    if (!city.isEmpty())
        placemark.addressDictionary.insert(platform::location::CityKey, city);
    return placemark;
}

// A "Map" template over the sample data item: subject S, phone P, category K, location L,
// address A, coordinates X, marker colour M.
class MapTest : public templatestest::SampleDataItemTest
{
protected:
    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        registerMapsInterfaceFiles();
    }

    void SetUp() override
    {
        SampleDataItemTest::SetUp();
        kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Instant);
        ZLLocationHandler::setPermissionForTesting(false);
        platform::location::LocationManager::shared().setSource(platform::location::LocationManager::Source::None);
        platform::location::LocationManager::shared().setLocation(std::nullopt);
        map = main()->insert<ZLMap>();
        map->setTemplateID(QStringLiteral("TM"));
        map->setDataItem(item);
        map->setSubjectDataItemColumnID(QStringLiteral("S"));
        map->setLocationPhoneDataItemColumnID(QStringLiteral("P"));
        map->setLocationCategoryDataItemColumnID(QStringLiteral("K"));
        map->setLocationDataItemColumnID(QStringLiteral("L"));
        map->setMarkerColumnID(QStringLiteral("M"));
        map->setMarkerDefaultColorHex(QStringLiteral("#0e7bbc"));
        // Installed before a test can make a screen, so no lookup reaches a real geocoder.
        geocoder.install();
    }
    void TearDown() override
    {
        // Comes first, while the fake is still alive; the screen and the record references then go
        // before the base's teardown.
        FakeGeocoder::uninstall();
        screen.reset();
        map = nullptr;
        SampleDataItemTest::TearDown();
    }

    // SetUp chooses neither way of locating places, so a test calls this or the next method before
    // making the screen.
    void byAddress() { map->setLocationType(QStringLiteral("Address")); }
    void byAddressAndCoordinates()
    {
        map->setLocationAddressDataItemColumnID(QStringLiteral("A"));
        map->setLocationCoordinatesDataItemColumnID(QStringLiteral("X"));
    }

    // The page, loaded (and so asking for its places).
    kit::Ref<ZLMapTemplateViewController> loadScreen()
    {
        // Loads the view without a harness or window, which is enough to start the lookups. The
        // screen is kept in the fixture as well as returned, and is null if none could be made.
        screen = ZLMapTemplateViewController::initWithModelObject(map);
        if (screen)
            screen->loadViewIfNeeded();
        return screen;
    }

    // Runs the main queue until the condition holds. False means the limit passed first, so the
    // result belongs in an assertion.
    bool settle(const std::function<bool()> &condition)
    {
        return platform::dispatch::runMainUntil(condition, 20000);
    }

    // The IDs keep the order of the place's rows, so a comparison checks the stacking order as
    // well as the contents.
    std::vector<qint64> rowIDsOf(const ZLMapTemplateViewController::PlaceRef &place) const
    {
        std::vector<qint64> ids;
        for (const Ref<ZLDIRow> &r : place->rows())
            ids.push_back(r->rowID());
        return ids;
    }

    Ref<ZLMap> map;
    FakeGeocoder geocoder;
    kit::Ref<ZLMapTemplateViewController> screen;
};

} // namespace mapstest
