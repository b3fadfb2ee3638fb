/*
 * Imports directory, map and detailed-map templates from small JSON objects and checks what ends
 * up in the stored model. A test hands its JSON to importTemplate, which gives back the stored
 * object or a null reference, and then reads that object's accessors. Some tests also count the
 * stored objects of a type, to catch leftovers from a replaced or rejected import. The
 * table-driven tests run several imports against one store, so a later case starts from what the
 * earlier ones left there.
 */
#include "tests/import/ViewTemplateTestSupport.h"

#include "Model/CoreData/ZLChartMeasure.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLDepartment.h"
#include "Model/CoreData/ZLDetailedMap.h"
#include "Model/CoreData/ZLGrid.h"
#include "Model/CoreData/ZLMap.h"
#include "Model/CoreData/ZLPersons.h"
#include "Model/CoreData/ZLSocialNetwork.h"

namespace importtest {
namespace {

// GoogleTest builds a new fixture for each TEST_F, so SetUp runs again before every test and each
// starts with the same report and two data items.
class DirectoryMapImportTest : public ViewTemplateTest
{
protected:
    void SetUp() override
    {
        // An override replaces the base SetUp, so the base has to be called explicitly, and first,
        // before anything is stored.
        ViewTemplateTest::SetUp();
        storeReport();
        // Both data items have the single column C1, yet the templates below name columns up to
        // C9. The tests therefore expect column IDs to be kept as written, without a matching
        // column in the data item.
        storeDataItems(R"([{"DataItemID": "DI1", "UpdateID": "1", "Columns": [{"DataItemColumnID": "C1"}], "Rows": [{"ID": 1, "C1": "a"}]},
                           {"DataItemID": "DI2", "UpdateID": "1", "Columns": [{"DataItemColumnID": "C1"}], "Rows": [{"ID": 1, "C1": "b"}]}])");
    }
};

// Mixes well-formed entries with broken ones in the same arrays. A broken entry must be dropped on
// its own, without losing its neighbours or failing the import.
TEST_F(DirectoryMapImportTest, Directory_EveryKey_LandsOnThePersonsTemplate)
{
    const Ref<ZLPersons> persons = importTemplate<ZLPersons>(R"({"ID": "D", "Type": "EmployeeDirectory", "DataItemID": "DI1",
        "GridColumns": [{"ID": "GC_PHONE", "IsPrimary": 1}, {"ID": 3}, "GC_X", {"ID": "GC_MAIL", "IsPrimary": 0}],
        "EmployeeStructure": {"FirstName": "C1", "MiddleName": "C2", "LastName": "C3", "JobTitle": "C4", "Department": "C5",
                              "ImageSource": "C8", "Phone": "GC_PHONE", "Email": "GC_MAIL", "ImageType": "None",
                              "SocialNetworks": [{"Type": "LinkedIn", "Link": "C9"}, {"Type": "twitter"}, 4]},
        "DepartmentsStyle": {"DefaultColor": "#607D8B", "Configurations": [{"Name": "Field service", "HexColor": "#1565C0"},
                                                                          {"HexColor": "#80FF0000"}, {"Name": "Stores"}]}})");
    ASSERT_TRUE(persons);
    EXPECT_EQ(persons->type(), QStringLiteral("EmployeeDirectory"));
    // The JSON holds no title, so this text has to come from the tab the template is imported
    // into.
    EXPECT_EQ(persons->title(), QStringLiteral("Tab one"));
    ASSERT_TRUE(persons->dataItem());
    EXPECT_EQ(persons->firstNameColumnID(), QStringLiteral("C1"));
    EXPECT_EQ(persons->middleNameColumnID(), QStringLiteral("C2"));
    EXPECT_EQ(persons->lastNameColumnID(), QStringLiteral("C3"));
    EXPECT_EQ(persons->jobTitleColumnID(), QStringLiteral("C4"));
    EXPECT_EQ(persons->departmentTitleColumnID(), QStringLiteral("C5"));
    EXPECT_EQ(persons->imageSourceColumnID(), QStringLiteral("C8"));
    EXPECT_EQ(persons->phoneGridColumnID(), QStringLiteral("GC_PHONE"));
    EXPECT_EQ(persons->emailGridColumnID(), QStringLiteral("GC_MAIL"));
    EXPECT_EQ(persons->imageType(), QStringLiteral("None"));
    // The colour is compared with its alpha: the six digits 607D8B carry none, so it reads back as
    // fully opaque ff.
    EXPECT_EQ(persons->departmentDefaultColor().name(QColor::HexArgb), QStringLiteral("#ff607d8b"));

    QStringList columns;
    // A trailing asterisk marks a primary column, so one string covers both ID and flag. Of the
    // four entries two survive: {"ID": 3} has an ID that is not a string, and "GC_X" is not an
    // object.
    for (const Ref<ZLGridColumn> &column : persons->columns())
        columns << column->columnID() + (column->isPrimary() ? QStringLiteral("*") : QString());
    // Sorting keeps the comparison independent of the order in which the collection hands out its
    // members. The networks and departments below are sorted for the same reason.
    columns.sort();
    EXPECT_EQ(columns, (QStringList{QStringLiteral("GC_MAIL"), QStringLiteral("GC_PHONE*")}));

    QStringList networks;
    for (const Ref<ZLSocialNetwork> &network : persons->socialNetworks())
        networks << network->type() + QLatin1Char('=') + network->linkColumnID();
    networks.sort();
    // The twitter entry has no Link and is still kept, with nothing after the equals sign. The
    // bare 4 is skipped because it is not an object.
    EXPECT_EQ(networks, (QStringList{QStringLiteral("LinkedIn=C9"), QStringLiteral("twitter=")}));

    QStringList departments;
    for (const Ref<ZLDepartment> &department : persons->departments())
        departments << department->title() + QLatin1Char('=') + department->color().name(QColor::HexArgb);
    departments.sort();
    // Eight digits are read as alpha first, so #80FF0000 is a half-transparent red. A
    // configuration without a colour becomes opaque white, and one without a name is kept
    // untitled; it sorts first because '=' comes before the letters.
    EXPECT_EQ(departments, (QStringList{QStringLiteral("=#80ff0000"), QStringLiteral("Field service=#ff1565c0"),
                                        QStringLiteral("Stores=#ffffffff")}));
}

// Wrong types and misplaced keys must act like absent ones: the import still succeeds and the
// defaults appear.
TEST_F(DirectoryMapImportTest, Directory_MissingAndMistypedKeys_TakeTheirDefaults)
{
    struct Case
    {
        const char *name;
        const char *object;
        // Expected counts for this case; the other expectations in the loop are the same for every
        // case.
        int networks;
        int departments;
    };
    // Social networks count only inside EmployeeStructure, so the top-level array in the second
    // case yields none. An object where an array is expected, as for Configurations and
    // GridColumns in the third, yields no entries. In the last case an empty object inside
    // SocialNetworks still makes one network.
    const Case cases[] = {
        {"bare", R"({"ID": "D", "Type": "EmployeeDirectory"})", 0, 0},
        {"networks outside the structure", R"({"ID": "D", "Type": "EmployeeDirectory", "DataItemID": 5,
            "SocialNetworks": [{"Type": "facebook", "Link": "C1"}], "EmployeeStructure": {"FirstName": 1, "ImageType": null}})", 0, 0},
        {"five-digit colour", R"({"ID": "D", "Type": "EmployeeDirectory", "DepartmentsStyle": {"DefaultColor": "#12345",
            "Configurations": {"Name": "A"}}, "GridColumns": {"ID": "GC"}})", 0, 0},
        {"style not an object", R"({"ID": "D", "Type": "EmployeeDirectory", "DepartmentsStyle": ["#000000"],
            "EmployeeStructure": {"SocialNetworks": [{}]}})", 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Ref<ZLPersons> persons = importTemplate<ZLPersons>(c.object);
        // A failed ASSERT leaves the whole test function, so the remaining cases would not run.
        // The EXPECT checks below report and carry on.
        ASSERT_TRUE(persons);
        EXPECT_EQ(persons->dataItemID(), QStringLiteral(""));
        EXPECT_FALSE(persons->dataItem());
        EXPECT_EQ(persons->firstNameColumnID(), QStringLiteral(""));
        EXPECT_EQ(persons->imageType(), QStringLiteral(""));
        // "#12345" is no valid colour length, so that case falls back to the same opaque white as
        // the cases that give no colour.
        EXPECT_EQ(persons->departmentDefaultColor().name(QColor::HexArgb), QStringLiteral("#ffffffff"));
        EXPECT_EQ(persons->columnsCount(), 0);
        EXPECT_EQ(persons->socialNetworksCount(), c.networks);
        EXPECT_EQ(persons->departmentsCount(), c.departments);
    }
    // Each import replaced the one before, with its links and departments.
    EXPECT_EQ(countOf<ZLPersons>(), 1);
    // The one network left is the empty object of the last case.
    EXPECT_EQ(countOf<ZLSocialNetwork>(), 1);
    EXPECT_EQ(countOf<ZLDepartment>(), 0);
}

// Navigation appears twice in the JSON, inside Map and beside it. Only the outer one may be used.
TEST_F(DirectoryMapImportTest, Map_EveryKey_LandsOnTheMap)
{
    const Ref<ZLMap> map = importTemplate<ZLMap>(R"({"ID": "M", "Type": "Map", "DataItemID": "DI1",
        "Map": {"GPSAddressType": "Address", "GPSAddressColumnID": "C2", "LocationAddressColumnID": "C2",
                "LocationCoordinatesColumnID": "C3", "PhoneColumnID": "C4", "CategoryColumnID": "C5", "SubjectColumnID": "C1",
                "PinStyle": {"ColorType": "DataItem", "ColorSource": "C6", "DefaultColor": "#0A0"},
                "Navigation": {"OpenReport": "inside"}},
        "Navigation": {"OpenReport": "R2"}})");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->locationType(), QStringLiteral("Address"));
    EXPECT_EQ(map->locationDataItemColumnID(), QStringLiteral("C2"));
    EXPECT_EQ(map->locationAddressDataItemColumnID(), QStringLiteral("C2"));
    EXPECT_EQ(map->locationCoordinatesDataItemColumnID(), QStringLiteral("C3"));
    EXPECT_EQ(map->locationPhoneDataItemColumnID(), QStringLiteral("C4"));
    EXPECT_EQ(map->locationCategoryDataItemColumnID(), QStringLiteral("C5"));
    EXPECT_EQ(map->subjectDataItemColumnID(), QStringLiteral("C1"));
    EXPECT_EQ(map->markerColumnID(), QStringLiteral("C6"));
    // The marker colour is kept as the text that was sent: #0A0 is neither expanded to six digits
    // nor changed in case, unlike the directory's colours, which are read back as QColor.
    EXPECT_EQ(map->markerDefaultColorHex(), QStringLiteral("#0A0"));
    ASSERT_TRUE(map->dataItem());
    ASSERT_TRUE(map->navigation());
    EXPECT_EQ(map->navigation()->openReportID(), QStringLiteral("R2"));
    // A count of one shows that the Navigation inside Map, with its "inside" report, created no
    // object of its own.
    EXPECT_EQ(countOf<ZLNavigation>(), 1);
}

// Pins take their colour from a column, a constant or a default, depending on ColorType, which is
// matched with regard to case.
TEST_F(DirectoryMapImportTest, MapPins_FollowTheColourRule)
{
    struct Case
    {
        const char *name;
        // A null pointer leaves the Map key out of the template altogether.
        const char *mapObject;
        QString markerColumnID;
        QString markerDefaultColorHex;
    };
    // The built-in #0e7bbc applies only when there is no PinStyle object; an empty one already
    // switches it off. For "Constant" a valid ColorSource wins, otherwise DefaultColor is tried:
    // #12345 has five digits and is refused, so ABC is taken, even without a hash sign. For
    // "DataItem" ColorSource is the column and DefaultColor the fallback, dropped when invalid, as
    // #12 is. With "dataitem" no type matches, so C6 is ignored but DefaultColor still counts.
    const Case cases[] = {
        {"no map object", nullptr, QStringLiteral(""), QStringLiteral("#0e7bbc")},
        {"no pin style", R"({"SubjectColumnID": "C1"})", QStringLiteral(""), QStringLiteral("#0e7bbc")},
        {"empty pin style", R"({"PinStyle": {}})", QStringLiteral(""), QStringLiteral("")},
        {"pin style not an object", R"({"PinStyle": "#FF0000"})", QStringLiteral(""), QStringLiteral("#0e7bbc")},
        {"constant", R"({"PinStyle": {"ColorType": "Constant", "ColorSource": "#C62828"}})", QStringLiteral(""), QStringLiteral("#C62828")},
        {"constant of five digits", R"({"PinStyle": {"ColorType": "Constant", "ColorSource": "#12345", "DefaultColor": "ABC"}})",
         QStringLiteral(""), QStringLiteral("ABC")},
        {"from the data item", R"({"PinStyle": {"ColorType": "DataItem", "ColorSource": "C6"}})", QStringLiteral("C6"), QStringLiteral("")},
        {"invalid fallback", R"({"PinStyle": {"ColorType": "DataItem", "ColorSource": "C6", "DefaultColor": "#12"}})",
         QStringLiteral("C6"), QStringLiteral("")},
        {"lower-case type", R"({"PinStyle": {"ColorType": "dataitem", "ColorSource": "C6", "DefaultColor": "#FFAA0000"}})",
         QStringLiteral(""), QStringLiteral("#FFAA0000")},
        {"mistyped", R"({"PinStyle": {"ColorType": 1, "ColorSource": ["C6"], "DefaultColor": 255}})", QStringLiteral(""), QStringLiteral("")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject object{{QStringLiteral("ID"), QStringLiteral("M")}, {QStringLiteral("Type"), QStringLiteral("Map")}};
        if (c.mapObject)
            object.insert(QStringLiteral("Map"), json(c.mapObject));
        const Ref<ZLMap> map = importTemplate<ZLMap>(object);
        ASSERT_TRUE(map);
        EXPECT_EQ(map->markerColumnID(), c.markerColumnID);
        EXPECT_EQ(map->markerDefaultColorHex(), c.markerDefaultColorHex);
        // Comparing strings does not show whether the attribute holds a value at all, so both keys
        // are also looked up and must give a valid variant.
        EXPECT_TRUE(map->valueForKey(QStringLiteral("markerColumnID")).isValid());
        EXPECT_TRUE(map->valueForKey(QStringLiteral("markerDefaultColorHex")).isValid());
        EXPECT_FALSE(map->navigation());
        EXPECT_EQ(map->locationType(), QStringLiteral(""));
    }
}

// The detailed map carries a grid of its own, with a different data item. One import has to create
// both templates and link both data items to the report.
TEST_F(DirectoryMapImportTest, DetailedMap_ImportsItsGridWithoutAReport_AndLinksBothDataItems)
{
    const Ref<ZLDetailedMap> map = importTemplate<ZLDetailedMap>(R"({"ID": "DM", "Type": "DetailedMap", "DataItemID": "DI1",
        "AdditionalInfoMapping": {"SourceColumnID": "C1", "TargetColumnID": "C2"},
        "Map": {"GPSAddressType": "Coordinates", "GPSAddressColumnID": "C3", "LocationAddressColumnID": "C2",
                "LocationCoordinatesColumnID": "C3", "PhoneColumnID": "C4", "CategoryColumnID": "C5", "SubjectColumnID": "C1",
                "PinStyle": {"ColorType": "Constant", "ColorSource": "#C62828"}},
        "Navigation": {"OpenReport": "R2"},
        "Grid": {"ID": "G", "Type": "SimpleGrid", "TemplateTitle": "Open tasks", "DataItemID": "DI2"}})");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->type(), QStringLiteral("DetailedMap"));
    // SourceColumnID names the key column on the map's side and TargetColumnID the one on the
    // grid's side.
    EXPECT_EQ(map->mapKeyDataiItemColumnID(), QStringLiteral("C1"));
    EXPECT_EQ(map->gridKeyDataItemColumnID(), QStringLiteral("C2"));
    EXPECT_EQ(map->locationType(), QStringLiteral("Coordinates"));
    EXPECT_EQ(map->locationDataItemColumnID(), QStringLiteral("C3"));
    EXPECT_EQ(map->locationPhoneDataItemColumnID(), QStringLiteral("C4"));
    EXPECT_EQ(map->locationCategoryDataItemColumnID(), QStringLiteral("C5"));
    EXPECT_EQ(map->subjectDataItemColumnID(), QStringLiteral("C1"));
    // A detailed map never reads places by address and coordinates together.
    EXPECT_FALSE(map->valueForKey(QStringLiteral("locationAddressDataItemColumnID")).isValid());
    EXPECT_FALSE(map->valueForKey(QStringLiteral("locationCoordinatesDataItemColumnID")).isValid());
    EXPECT_EQ(map->markerDefaultColorHex(), QStringLiteral("#C62828"));
    ASSERT_TRUE(map->navigation());
    const Ref<ZLGrid> grid = map->detailedGrid();
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->templateID(), QStringLiteral("G"));
    EXPECT_EQ(grid->type(), QStringLiteral("SimpleGrid"));
    EXPECT_EQ(grid->title(), QStringLiteral("Open tasks"));
    // The nested grid hangs on the map and not on a tab, so its title comes from its own
    // TemplateTitle.
    EXPECT_FALSE(grid->tab());
    const Ref<ZLReport> report = ZLCoreData::reportWithID(QStringLiteral("R1"));
    EXPECT_TRUE(report->dataItemWithID(QStringLiteral("DI1")));
    // DI2 is named only by the nested grid, so finding it here shows that the grid's data item
    // reaches the report too.
    EXPECT_TRUE(report->dataItemWithID(QStringLiteral("DI2")));
}

// A Grid object that cannot become a grid rejects the whole detailed map, while a Grid value that
// is not an object counts as having no grid, and the map is imported without one.
TEST_F(DirectoryMapImportTest, DetailedMap_WithAGridThatIsNoGrid_YieldsNoTabAndLeavesNothingBehind)
{
    struct Case
    {
        const char *name;
        const char *object;
        bool imported;
    };
    // The chart case includes a measure so that a leftover child object would show up in the
    // measure count. The nested detailed map is refused although it holds a valid grid itself. The
    // one case that imports comes last, so the zero counts before it are not disturbed by a stored
    // template.
    const Case cases[] = {
        {"chart for a grid", R"({"ID": "DM", "Type": "DetailedMap", "Grid": {"ID": "G", "Type": "Chart", "Measures": [{"MeasureID": "M"}]}})", false},
        {"page for a grid", R"({"ID": "DM", "Type": "DetailedMap", "Grid": {"ID": "G", "Type": "URL"}})", false},
        {"grid without an ID", R"({"ID": "DM", "Type": "DetailedMap", "Grid": {"Type": "Grid"}})", false},
        {"grid of no known kind", R"({"ID": "DM", "Type": "DetailedMap", "Grid": {"ID": "G", "Type": "grid"}})", false},
        {"detailed map for a grid", R"({"ID": "DM", "Type": "DetailedMap", "Grid": {"ID": "G", "Type": "DetailedMap", "Grid": {"ID": "G2", "Type": "Grid"}}})", false},
        {"no grid", R"({"ID": "DM", "Type": "DetailedMap", "Grid": "G"})", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Ref<ZLDetailedMap> map = importTemplate<ZLDetailedMap>(c.object);
        // A null result is expected in most cases, so it is compared and not asserted, and the
        // counts below are still checked.
        EXPECT_EQ(bool(map), c.imported);
        if (map) {
            EXPECT_FALSE(map->detailedGrid());
        }
        EXPECT_EQ(countOf<ZLTemplate>(), c.imported ? 1 : 0);
        EXPECT_EQ(countOf<ZLTab>(), c.imported ? 1 : 0);
        EXPECT_EQ(countOf<ZLChartMeasure>(), 0);
    }
}

TEST_F(DirectoryMapImportTest, DetailedMapsNestedAsDeepAsAReplyCanBe_AreRejectedWithoutTrouble)
{
    // A reply is read with the JSON reader's nesting limit of 1024 levels, two per nested map.
    QJsonObject object{{QStringLiteral("ID"), QStringLiteral("G")}, {QStringLiteral("Type"), QStringLiteral("URL")}};
    // Each pass wraps the previous object, so DM0 holds the URL template G and DM499 ends up
    // outermost. At two levels per map, 500 maps use 1000 of the 1024 levels.
    for (int level = 0; level < 500; ++level)
        object = QJsonObject{{QStringLiteral("ID"), QStringLiteral("DM%1").arg(level)},
                             {QStringLiteral("Type"), QStringLiteral("DetailedMap")},
                             {QStringLiteral("Grid"), object}};
    // The object goes in already built, so no JSON text is parsed here. The import must return
    // null without exhausting the stack and, as the count shows, without storing a template from
    // any level.
    EXPECT_FALSE(importTemplate<ZLDetailedMap>(object));
    EXPECT_EQ(countOf<ZLTemplate>(), 0);
}

} // namespace
} // namespace importtest
