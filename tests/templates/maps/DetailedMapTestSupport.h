/*
 * Builds a store holding a detailed map over two data items, one of sites and one of tasks, and
 * drives the screen made from them. SetUp writes the records but opens no screen; a test calls
 * show() and may then select places or click headers and read back the rows in the grid. The
 * helpers that read places, rows and headers go through the live screen, so show() has to come
 * first. Animation mode, location permission and current location are process-wide, and SetUp sets
 * them again before each test.
 */
#pragma once

#include "tests/templates/TemplatesTestSupport.h"

#include "templates/maps/MapsRegistration.h"
#include "templates/maps/ZLMApHeaderCell.h"
#include "templates/maps/ZLMapMasterViewController.h"

#include "templates/lists/grids/OLGridCell.h"

#include "Model/CoreData/ZLDetailedMap.h"
#include "Model/SkinFonts.h"
#include "Model/ZLLocationHandler.h"

#include "platform/kit/AnimationClock.h"
#include "platform/kit/test/Harness.h"
#include "platform/location/LocationManager.h"

#include <map>
#include <vector>

namespace detailedmaptest {

using platform::store::Ref;

// A "DetailedMap" template: sites placed by address and coordinates (key column ID), and a
// linked grid of tasks keyed by SITE. Harbor Island holds SITE-1; 4th Avenue stacks two sites
// whose first is "site-2"; Pier 4 has no key; Dock 9 a key no task has.
class DetailedMapTest : public templatestest::SampleDataItemTest
{
protected:
    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        registerMapsPages();
    }

    void SetUp() override
    {
        // The base runs first because the steps below use the store, the item and the grid it
        // provides.
        SampleDataItemTest::SetUp();
        kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Instant);
        // With permission off, no source and no location, a user position appears only when a test
        // sets one.
        ZLLocationHandler::setPermissionForTesting(false);
        platform::location::LocationManager::shared().setSource(platform::location::LocationManager::Source::None);
        platform::location::LocationManager::shared().setLocation(std::nullopt);

        tasks = main()->insert<ZLDataItem>();
        tasks->setDataItemID(QStringLiteral("DI_TASKS"));
        grid->setDataItem(tasks);
        grid->setDataItemID(QStringLiteral("DI_TASKS"));
        grid->setTitle(QStringLiteral("Open tasks"));
        grid->setType(QStringLiteral("SimpleGrid"));
        map = main()->insert<ZLDetailedMap>();
        map->setTemplateID(QStringLiteral("TDM"));
        map->setType(QStringLiteral("DetailedMap"));
        map->setDataItem(item);
        map->setSubjectDataItemColumnID(QStringLiteral("S"));
        map->setLocationPhoneDataItemColumnID(QStringLiteral("P"));
        map->setLocationCategoryDataItemColumnID(QStringLiteral("K"));
        map->setLocationAddressDataItemColumnID(QStringLiteral("A"));
        map->setLocationCoordinatesDataItemColumnID(QStringLiteral("X"));
        map->setMapKeyDataiItemColumnID(QStringLiteral("ID"));
        map->setGridKeyDataItemColumnID(QStringLiteral("SITE"));
        map->setDetailedGrid(grid);

        row(1, {{"ID", "SITE-1"}, {"X", "47.5726,-122.3493"}, {"A", "Harbor Island"}, {"S", "Harbour Depot"},
                {"P", "+1 206 555 0110"}, {"K", "Depot"}});
        row(2, {{"ID", "site-2"}, {"X", "47.6062,-122.3321"}, {"A", "4th Avenue"}, {"S", "City Office"}, {"K", "Office"}});
        row(3, {{"ID", "SITE-3"}, {"X", "47.6062,-122.3321"}, {"A", "4th Avenue"}, {"S", "Annex"}});
        // The ID entry is left out rather than given as empty text, so this site has no key cell
        // to match on.
        row(4, {{"X", "47.6205,-122.3493"}, {"A", "Pier 4"}, {"S", "Pier"}});
        row(5, {{"ID", "NONE"}, {"X", "47.6405,-122.3893"}, {"A", "Dock 9"}, {"S", "Dock"}});

        // Row order, priority order and title order all differ, so a sort is visible in the row
        // IDs. By PRI the five tasks run 102, 101, 103, 104, 105; by T they run 103, 102, 101,
        // 105, 104. For SITE-1 alone, 101 precedes 103 by PRI and follows it by T.
        taskRow(101, {{"SITE", "SITE-1"}, {"T", "Inspect crane"}, {"PRI", "2"}});
        // This key differs from the site's "site-2" in letter case, and the key of row 104 also
        // has a trailing blank, so a test can tell which differences the match forgives.
        taskRow(102, {{"SITE", "Site-2"}, {"T", "Fix door"}, {"PRI", "1"}});
        taskRow(103, {{"SITE", "SITE-1"}, {"T", "Audit"}, {"PRI", "3"}});
        taskRow(104, {{"SITE", "SITE-2 "}, {"T", "Trailing blank"}, {"PRI", "4"}});
        taskRow(105, {{"SITE", "SITE-3"}, {"T", "Paint annex"}, {"PRI", "5"}});
        gridColumn(QStringLiteral("C_T"), QStringLiteral("T"), QStringLiteral("Text"), 1, QStringLiteral("Task"));
        gridColumn(QStringLiteral("C_PRI"), QStringLiteral("PRI"), QStringLiteral("Text"), 2, QStringLiteral("Priority"));
        gridColumn(QStringLiteral("C_SITE"), QStringLiteral("SITE"), QStringLiteral("Text"), 3, QStringLiteral("Site"));
    }

    // Teardown goes from the outside in: the harness, then the screen it shows, then the record
    // references, all before the base's own teardown.
    void TearDown() override
    {
        harness.reset();
        screen.reset();
        map = nullptr;
        tasks = nullptr;
        SampleDataItemTest::TearDown();
    }

    // Adds one task with a cell for each entry of the map. It needs tasks to exist, so it works
    // only after SetUp has created that item; a test may call it for further rows before show().
    Ref<ZLDIRow> taskRow(int rowID, const std::map<QString, QString> &values)
    {
        Ref<ZLDIRow> r = main()->insert<ZLDIRow>();
        r->setRowID(rowID);
        r->setDataItem(tasks);
        for (const auto &[columnID, value] : values) {
            // Columns are shared between rows: row 101 creates PRI, SITE and T, and row 102 finds
            // them again by ID. Linking a new column to tasks is what lets the next lookup find
            // it.
            Ref<ZLDIColumn> c = tasks->DIcolumnWithID(columnID);
            if (!c) {
                c = main()->insert<ZLDIColumn>();
                c->setColumnID(columnID);
                c->setDataItem(tasks);
            }
            Ref<ZLDICell> cell = main()->insert<ZLDICell>();
            cell->setColumnID(columnID);
            cell->setValue(value);
            cell->setColumn(c);
            cell->setRow(r);
        }
        return r;
    }

    // The page, shown at a profile and settled.
    void show(const kit::DeviceProfile &profile = kit::DeviceProfile::phone(),
              kit::AnimationClock::Mode mode = kit::AnimationClock::Mode::Instant)
    {
        harness = std::make_unique<kit::test::Harness>(profile, kit::Orientation::Portrait, mode);
        screen = ZLMapMasterViewController::initWithModelObject(map);
        // A fatal assertion returns from this helper alone, so the calling test carries on even
        // when no screen was made.
        ASSERT_TRUE(screen);
        harness->setRootViewController(screen);
        harness->flush();
    }

    // The address must match exactly, letter case included. The first match wins, and null means
    // that no place has it.
    ZLMapTemplateViewController::PlaceRef place(const QString &address) const
    {
        for (const auto &p : screen->places())
            if (p->address() == address)
                return p;
        return nullptr;
    }

    // Selects through the map view, as a tap would end up doing, and does not flush; a test that
    // depends on deferred work flushes the harness itself.
    void select(const QString &address)
    {
        const auto p = place(address);
        ASSERT_TRUE(p) << address.toStdString();
        screen->mapView()->selectAnnotation(p, true);
    }

    void deselectAll()
    {
        for (const auto &annotation : screen->mapView()->selectedAnnotations())
            screen->mapView()->deselectAnnotation(annotation, true);
    }

    // The IDs come in the grid's current order, so a test can check filtering and sorting with one
    // comparison.
    std::vector<qint64> shownRowIDs() const
    {
        std::vector<qint64> ids;
        for (const Ref<ZLDIRow> &r : screen->gridRowsArray())
            ids.push_back(r->rowID());
        return ids;
    }

    // Row -1 addresses the header of a section. The result is null when there is no cell at that
    // path or it is of another type.
    ZLMApHeaderCell *header(int section, int column) const
    {
        return dynamic_cast<ZLMApHeaderCell *>(screen->gridView()->cellForIndexPath({section, -1, column}));
    }

    // Calls the screen's handler directly, so no pointer event passes through the grid.
    void clickHeader(int section, int column)
    {
        screen->didSelectHeaderAtIndexPath(screen->gridView(), {section, -1, column});
    }

    Ref<ZLDataItem> tasks;
    Ref<ZLDetailedMap> map;
    kit::Ref<ZLMapMasterViewController> screen;
    // Null until show() builds it, because the profile and animation mode are chosen per test.
    std::unique_ptr<kit::test::Harness> harness;
};

} // namespace detailedmaptest
