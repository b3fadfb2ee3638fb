/*
 * Saves pictures of the detailed map page on a tablet and a phone, before and after a place is
 * selected. Columns, widths and tile templates are set before show(), so the first picture already
 * reflects them. The row order and the grid's visibility are checked before the second picture is
 * saved.
 */
#include "tests/templates/maps/DetailedMapTestSupport.h"

#include "platform/maps/TileCache.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace detailedmaptest;

namespace {

struct DetailedGrabCase
{
    const char *name;
    // A function pointer, so the profile is made when the test runs and not while the suite is
    // being registered.
    kit::DeviceProfile (*profile)();
};

// Test lines name a case by its name.
void PrintTo(const DetailedGrabCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class DetailedMapGrab : public DetailedMapTest, public ::testing::WithParamInterface<DetailedGrabCase>
{
};

} // namespace

// "Tasks by site": the map alone, then Harbor Island selected with its panel and its tasks, sorted
// by priority; no tile server, so plain ground.
TEST_P(DetailedMapGrab, TasksBySiteWithAPlaceSelected)
{
    grid->columnWithID(QStringLiteral("C_T"))->setIsFrozen(true);
    tasks->DIcolumnWithID(QStringLiteral("T"))->setColumnWidestValue(QStringLiteral("Trailing blank"));
    tasks->DIcolumnWithID(QStringLiteral("SITE"))->setColumnWidestValue(QStringLiteral("SITE-2 "));
    platform::maps::TileCache::shared().setTemplates(QString(), QString());
    show(GetParam().profile());
    const QString name = QLatin1String(GetParam().name);
    EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("detailed_map_%1").arg(name)));
    select(QStringLiteral("Harbor Island"));
    harness->flush();
    // The frozen task column is alone in section 0, so section 1, column 0 is the priority column.
    // Its first click sorts ascending.
    clickHeader(1, 0);
    harness->flush();
    ASSERT_EQ(shownRowIDs(), (std::vector<qint64>{101, 103}));
    EXPECT_TRUE(screen->gridContainerView()->isVisible());
    EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("detailed_map_selected_%1").arg(name)));
}

INSTANTIATE_TEST_SUITE_P(Profiles, DetailedMapGrab,
                         ::testing::Values(DetailedGrabCase{"tablet", &kit::DeviceProfile::tablet}, DetailedGrabCase{"phone", &kit::DeviceProfile::phone}),
                         [](const ::testing::TestParamInfo<DetailedGrabCase> &info) { return std::string(info.param.name); });
