/*
 * Walks one map screen through its states, from the sites to a stacked place's popup and then its
 * phone and directions sheets, and saves a picture of each. The walk runs once per device profile,
 * and the profile's name becomes part of the picture names. The steps build on one another: a
 * sheet is cancelled before the next one opens, and the harness is flushed in between so that
 * queued work is done before a picture is taken.
 */
#include "tests/templates/maps/MapsTestSupport.h"

#include "templates/maps/MapDetailedTableViewCell.h"
#include "templates/maps/ZLMapDetailedViewController.h"

#include "platform/kit/test/Harness.h"
#include "platform/maps/TileCache.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace mapstest;

namespace {

struct GrabCase
{
    // Used as the test's name suffix too, so it may hold only letters, digits and underscores and
    // must differ between cases.
    const char *name;
    // A function rather than a finished profile, so the profile is built when the test body calls
    // it and not while the tests are being registered.
    kit::DeviceProfile (*profile)();
};

// Test lines name a case by its name.
void PrintTo(const GrabCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// WithParamInterface adds only GetParam(). MapTest already brings the test base class, and
// TestWithParam would bring a second one.
class MapGrab : public MapTest, public ::testing::WithParamInterface<GrabCase>
{
};

} // namespace

// "Sites" as the sample data has it: five places, Harbour Depot with two rows, one pin whose
// colour is not one, the user in the city; no tile server, so plain ground.
TEST_P(MapGrab, SitesAndThePlacePopup)
{
    // The map must know its address and coordinate columns before the screen is made from it.
    byAddressAndCoordinates();
    const struct
    {
        // Rows 1 and 6 share address and coordinates and so fall on one place, which is how six
        // rows give the five places expected below.
        int id;
        const char *name, *address, *coordinates, *phone, *kind, *colour;
    } sites[] = {
        {1, "Harbour Depot", "Harbor Island, Seattle, WA 98134", "47.5726,-122.3493", "+1 206 555 0110", "Depot", "#1565C0"},
        {2, "North Plant", "Everett, WA 98201", "47.9790,-122.2021", "+1 425 555 0120", "Plant", "#6A1B9A"},
        {3, "City Office", "4th Avenue, Seattle, WA 98101", "47.6062,-122.3321", "+1 206 555 0130", "Office", "#2E7D32"},
        {4, "South Yard", "Port of Tacoma, Tacoma, WA 98421", "47.2529,-122.4443", "+1 253 555 0160", "Depot", "not a colour"},
        {5, "East Warehouse", "Bellevue, WA 98004", "47.6101,-122.2015", "+1 425 555 0170", "Warehouse", "#EF6C00"},
        {6, "Harbour Depot Cold Store", "Harbor Island, Seattle, WA 98134", "47.5726,-122.3493", "", "Depot", "#1565C0"},
    };
    for (const auto &s : sites)
        row(s.id, {{"S", s.name}, {"A", s.address}, {"X", s.coordinates}, {"P", s.phone}, {"K", s.kind}, {"M", s.colour}});
    platform::maps::TileCache::shared().setTemplates(QString(), QString());
    // Local to the body, so it is gone before TearDown drops the screen.
    kit::test::Harness harness(GetParam().profile());
    // Set before the screen exists, so that the user's position is already known when the first
    // picture is taken.
    platform::location::LocationManager::shared().setLocation(Coordinate{47.6097, -122.3331});
    screen = ZLMapTemplateViewController::initWithModelObject(map);
    ASSERT_TRUE(screen);
    harness.setRootViewController(screen);
    harness.flush();
    ASSERT_EQ(screen->places().size(), 5u);
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("map_sites_%1").arg(QLatin1String(GetParam().name))));

    // Only the Harbor Island place has two rows, so exactly one place is selected and one popup
    // opens.
    for (const auto &place : screen->places())
        if (place->rows().size() == 2)
            screen->mapView()->selectAnnotation(place, false);
    harness.flush();
    auto *popup = dynamic_cast<ZLMapDetailedViewController *>(harness.topViewController());
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->itemsTableView()->numberOfRowsInSection(0), 2);
    // The table must be taller than 166. On failure the message gives the table's top and the
    // height of the popup's view, which show where the space went.
    EXPECT_GT(popup->itemsTableView()->height(), 2 * 83) << popup->itemsTableView()->geometry().y() << " "
                                                         << popup->view()->height();
    EXPECT_EQ(popup->itemsTableView()->visibleCells().size(), 2u);
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("map_popup_%1").arg(QLatin1String(GetParam().name))));

    // The phone sheet from the first row's phone button, then the directions sheet.
    auto *cell = dynamic_cast<MapDetailedTableViewCell *>(popup->itemsTableView()->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(cell && cell->phoneButton());
    cell->didSelectPhone();
    harness.flush();
    EXPECT_EQ(harness.alertTitle(), QStringLiteral("Phone"));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("map_phone_sheet_%1").arg(QLatin1String(GetParam().name))));
    // The sheet has to be gone before the next is asked for, since the harness reports on the
    // alert that is showing.
    ASSERT_TRUE(harness.triggerAlertAction(QStringLiteral("Cancel")));
    harness.flush();
    // Whatever its name suggests, this call brings up the sheet titled "Address", which is saved
    // as the directions sheet.
    popup->openNavigationControllerForPhone();
    harness.flush();
    EXPECT_EQ(harness.alertTitle(), QStringLiteral("Address"));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("map_directions_sheet_%1").arg(QLatin1String(GetParam().name))));
    ASSERT_TRUE(harness.triggerAlertAction(QStringLiteral("Cancel")));
    harness.flush();
    EXPECT_EQ(harness.topViewController(), popup) << "the popup stays under its sheets";
    // The location is process-wide. MapTest::SetUp clears it too, so a test that stops early at an
    // assertion does not pass it on to the next map test.
    platform::location::LocationManager::shared().setLocation(std::nullopt);
}

// The last argument names each run after its case instead of its index, as in
// Profiles/MapGrab.SitesAndThePlacePopup/tablet.
INSTANTIATE_TEST_SUITE_P(Profiles, MapGrab,
                         ::testing::Values(GrabCase{"tablet", &kit::DeviceProfile::tablet}, GrabCase{"phone", &kit::DeviceProfile::phone}),
                         [](const ::testing::TestParamInfo<GrabCase> &info) { return std::string(info.param.name); });
