/*
 * Checks the template kinds a report tab can show, with the ordering, grouping and lookup done by
 * grids, charts, contacts and persons. Grid tests start from gridWith(), whose layout string fixes
 * each column's flags, identifier and ordinal, and compare identifiers through ids() or groups().
 * Methods that reorder or freeze columns are expected to save by themselves, so these tests look
 * at main()->hasChanges() straight after the call. Where stored state matters, the main context is
 * reset and the records are fetched again.
 */
#include "CatalogueTestSupport.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLCalendar.h"
#include "Model/CoreData/ZLChart.h"
#include "Model/CoreData/ZLChartMeasure.h"
#include "Model/CoreData/ZLChartXAxis.h"
#include "Model/CoreData/ZLContacts.h"
#include "Model/CoreData/ZLDepartment.h"
#include "Model/CoreData/ZLDetailedMap.h"
#include "Model/CoreData/ZLGrid.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/CoreData/ZLMap.h"
#include "Model/CoreData/ZLNews.h"
#include "Model/CoreData/ZLPersons.h"
#include "Model/CoreData/ZLSocialNetwork.h"
#include "Model/CoreData/ZLUrlTemplate.h"
#include "Model/ZLFormats.h"

#include "platform/foundation/Log.h"

using namespace catalogue;
using platform::store::FetchRequest;

namespace {

class TemplatesTest : public StoreTest
{
protected:
    // Columns given as "F" (frozen and primary), "P" (primary) or "N" (neither), in ordinal order,
    // inserted in reverse so the ordering is the operations' doing.
    Ref<ZLGrid> gridWith(const QString &layout)
    {
        Ref<ZLGrid> grid = main()->insert<ZLGrid>();
        grid->setTemplateID(QStringLiteral("G"));
        // For "FPN" this inserts N2 with ordinal 3, then P1 with 2, then F0 with 1. Code that
        // returned columns in insertion order would give them backwards.
        for (int i = int(layout.size()) - 1; i >= 0; --i) {
            Ref<ZLGridColumn> column = main()->insert<ZLGridColumn>();
            const QChar kind = layout.at(i);
            // The number in the identifier is the position counted from 0, while the ordinal
            // counts from 1, so "P2" has ordinal 3.
            column->setColumnID(QString(kind) + QString::number(i));
            column->setOrdinal(i + 1);
            column->setIsFrozen(kind == QLatin1Char('F'));
            column->setIsPrimary(kind != QLatin1Char('N'));
            column->setGrid(grid);
        }
        return grid;
    }

    // Turns each group into one string, so the groups {F0, F1} and {P2} become "F0,F1" and "P2".
    // An empty group becomes an empty string and stays distinct from having no group at all.
    static QStringList groups(const QList<ZLGrid::Columns> &groupsOfColumns)
    {
        QStringList result;
        for (const ZLGrid::Columns &group : groupsOfColumns)
            result << ids(group, &ZLGridColumn::columnID).join(QLatin1Char(','));
        return result;
    }
};

TEST_F(TemplatesTest, Actions_ByNameOutsideTheRowsByOrdinalAndLookedUpExactlyOnce)
{
    const Ref<ZLGrid> grid = main()->insert<ZLGrid>();
    const struct
    {
        const char *id, *name, *location;
        int ordinal;
    } actions[] = {{"a1", "Close", "OutGrid", 3}, {"a2", "Approve", "InGrid", 1}, {"a3", "Bill", "OutGrid", 2}, {"a4", "Zap", "OutGrid", 0}};
    for (const auto &a : actions) {
        const Ref<ZLAction> action = main()->insert<ZLAction>();
        action->setActionID(QString::fromLatin1(a.id));
        action->setName(QString::fromLatin1(a.name));
        action->setActionLocation(QString::fromLatin1(a.location));
        action->setOrdinal(a.ordinal);
        action->setTemplate_(grid);
    }
    EXPECT_EQ(ids(grid->actionsArray(), &ZLAction::name), QStringList({"Approve", "Bill", "Close", "Zap"}));
    // "Approve" is in the rows and is left out; the rest follow their ordinals 0, 2 and 3.
    EXPECT_EQ(ids(grid->outGridActionsArray(), &ZLAction::actionID), QStringList({"a4", "a3", "a1"}));
    ASSERT_TRUE(grid->actionWithID("a2"));
    EXPECT_EQ(grid->actionWithID("a2")->name(), "Approve");
    EXPECT_FALSE(grid->actionWithID("missing"));
    // A second action with the same identifier makes the lookup ambiguous, and it then answers
    // nothing instead of picking one. Nothing is saved in this test, so the grid has to answer
    // from pending records.
    const Ref<ZLAction> twin = main()->insert<ZLAction>();
    twin->setActionID("a2");
    twin->setTemplate_(grid);
    EXPECT_FALSE(grid->actionWithID("a2"));
}

} // namespace

TEST_F(TemplatesTest, EntityNames_AreTheClassNames)
{
    const std::pair<QString, const char *> cases[] = {
        {ZLTemplate::entityName(), "ZLTemplate"}, {ZLGrid::entityName(), "ZLGrid"},
        {ZLChart::entityName(), "ZLChart"}, {ZLChartXAxis::entityName(), "ZLChartXAxis"},
        {ZLChartMeasure::entityName(), "ZLChartMeasure"}, {ZLMap::entityName(), "ZLMap"},
        {ZLDetailedMap::entityName(), "ZLDetailedMap"}, {ZLContacts::entityName(), "ZLContacts"},
        {ZLPersons::entityName(), "ZLPersons"}, {ZLDepartment::entityName(), "ZLDepartment"},
        {ZLSocialNetwork::entityName(), "ZLSocialNetwork"}, {ZLNews::entityName(), "ZLNews"},
        {ZLUrlTemplate::entityName(), "ZLUrlTemplate"}, {ZLCalendar::entityName(), "ZLCalendar"},
    };
    for (const auto &[actual, expected] : cases)
        EXPECT_EQ(actual, QString::fromLatin1(expected));
}

TEST_F(TemplatesTest, Kinds_AreStoredAsTemplates_AndKeepTheirOwnRecords)
{
    // One report with five tabs of different kinds. The ordinals 0 to 4 fix the positions used to
    // pick the tabs out after the reset.
    const Ref<ZLReport> r = report(folder(application(QStringLiteral("A")), QStringLiteral("F"), 0), QStringLiteral("R"), 0);
    const Ref<ZLChart> chart = tab<ZLChart>(r, QStringLiteral("Chart"), 0);
    Ref<ZLChartXAxis> axis = main()->insert<ZLChartXAxis>();
    axis->setDataItemColumnID(QStringLiteral("C1"));
    chart->setXAxis(axis);
    chart->setYAxisMax(250.5);
    const Ref<ZLDetailedMap> map = tab<ZLDetailedMap>(r, QStringLiteral("Map"), 1);
    map->setLocationType(QStringLiteral("Address"));
    // This grid has a tab of its own and is also the detail of the map, so one record is reached
    // by two paths.
    const Ref<ZLGrid> linked = tab<ZLGrid>(r, QStringLiteral("Grid"), 2);
    map->setDetailedGrid(linked);
    const Ref<ZLPersons> persons = tab<ZLPersons>(r, QStringLiteral("People"), 3);
    Ref<ZLDepartment> department = main()->insert<ZLDepartment>();
    department->setTitle(QStringLiteral("Sales"));
    department->setColor(QColor(255, 0, 0));
    persons->addDepartmentsObject(department.get());
    const Ref<ZLNews> news = tab<ZLNews>(r, QStringLiteral("News"), 4);
    news->setCategoryDictionary({{QStringLiteral("sport"), QStringLiteral("e900")}});
    // One data item serves both the news and the grid; the counts at the end check its links back
    // to each.
    const Ref<ZLDataItem> rows = dataItem(QStringLiteral("D1"));
    news->setDataitem(rows);
    linked->setDataItem(rows);
    save();
    main()->reset();

    // A fetch for the base entity also returns the records of its derived kinds, so all five come
    // back although none was inserted as a plain ZLTemplate.
    const QList<Ref<ZLTemplate>> all = main()->fetch<ZLTemplate>(FetchRequest(ZLTemplate::entityName()).sortedBy(QStringLiteral("templateID")));
    ASSERT_EQ(all.size(), 5);
    const Ref<ZLReport> reread = ZLCoreData::reportWithID(QStringLiteral("R"));
    const QList<Ref<ZLTab>> tabs = reread->tabsArray();
    ASSERT_EQ(tabs.size(), 5);
    // A tab hands back the base type, so the kind has to be recovered by a cast. The assertion
    // after each cast stops the test before a null is used.
    const Ref<ZLChart> chartBack = platform::store::ref_cast<ZLChart>(tabs.at(0)->template_());
    ASSERT_TRUE(chartBack);
    EXPECT_EQ(chartBack->xAxis()->dataItemColumnID(), QStringLiteral("C1"));
    EXPECT_EQ(chartBack->yAxisMax(), 250.5);
    const Ref<ZLDetailedMap> mapBack = platform::store::ref_cast<ZLDetailedMap>(tabs.at(1)->template_());
    ASSERT_TRUE(mapBack);
    EXPECT_EQ(mapBack->locationType(), QStringLiteral("Address"));
    ASSERT_TRUE(mapBack->detailedGrid());
    EXPECT_EQ(mapBack->detailedGrid()->templateID(), QStringLiteral("Grid"));
    // Only setDetailedGrid() was called; the link from the grid back to its map must follow from
    // it.
    EXPECT_EQ(mapBack->detailedGrid()->masterMap(), mapBack);
    const Ref<ZLPersons> personsBack = platform::store::ref_cast<ZLPersons>(tabs.at(3)->template_());
    ASSERT_TRUE(personsBack);
    ASSERT_EQ(personsBack->departmentsCount(), 1);
    EXPECT_EQ(personsBack->departments().first()->color(), QColor(255, 0, 0));
    const Ref<ZLNews> newsBack = platform::store::ref_cast<ZLNews>(tabs.at(4)->template_());
    ASSERT_TRUE(newsBack);
    EXPECT_EQ(newsBack->categoryDictionary().value(QStringLiteral("sport")).toString(), QStringLiteral("e900"));
    const Ref<ZLDataItem> item = newsBack->dataitem();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->newsCount(), 1);
    EXPECT_EQ(item->gridCount(), 1);
}

// The expected groups use the form given by groups(): one string per group, identifiers joined by
// commas. The first list leaves out columns that are not primary, the second covers every column.
struct GroupsCase
{
    const char *layout;
    QStringList grids;
    QStringList advanced;
};

// Test lines name a case by its layout.
void PrintTo(const GroupsCase &value, std::ostream *os)
{
    *os << (value.layout ? value.layout : "");
}

class GridGroupsTest : public TemplatesTest, public ::testing::WithParamInterface<GroupsCase>
{
};

// With "FFPN", gridsArray() gives "F0,F1" and "P2", dropping N3, while advancedGridsArray() gives
// "F0,F1" and "P2,N3". If either side of the split would be empty, a single group is returned.
TEST_P(GridGroupsTest, ColumnGroups_SplitFrozenFromScrollingColumnsOnlyWhenBothExist)
{
    const GroupsCase &c = GetParam();
    const Ref<ZLGrid> grid = gridWith(QString::fromLatin1(c.layout));
    save();
    EXPECT_EQ(groups(grid->gridsArray()), c.grids);
    EXPECT_EQ(groups(grid->advancedGridsArray()), c.advanced);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, GridGroupsTest,
    ::testing::Values(
        // No frozen column: one group each.
        GroupsCase{"PNP", {"P0,P2"}, {"P0,N1,P2"}},
        // Every primary column frozen: one group of them; all columns in two when a non-primary exists.
        GroupsCase{"FFN", {"F0,F1"}, {"F0,F1", "N2"}},
        GroupsCase{"FF", {"F0,F1"}, {"F0,F1"}},
        // Frozen F1, F2, shown P1 and hidden N1.
        GroupsCase{"FFPN", {"F0,F1", "P2"}, {"F0,F1", "P2,N3"}},
        // No primary column: one empty group, not an empty list.
        GroupsCase{"NN", {""}, {"N0,N1"}}));

TEST_F(TemplatesTest, ColumnLookups_FirstMatchByIdentifier_SingleMatchByDataColumnAndOrdinal)
{
    const Ref<ZLGrid> grid = gridWith(QStringLiteral("PPP"));
    const ZLGrid::Columns columns = grid->columnsArray();
    // Makes the three columns ambiguous on purpose. Afterwards, the second and third share the
    // data column C2, the first and third share the identifier P0, and the first and second share
    // ordinal 1. Only C1 and ordinal 3 still point to a single column.
    columns.at(0)->setDataItemColumnID(QStringLiteral("C1"));
    columns.at(1)->setDataItemColumnID(QStringLiteral("C2"));
    columns.at(2)->setDataItemColumnID(QStringLiteral("C2"));
    columns.at(2)->setColumnID(QStringLiteral("P0"));
    columns.at(1)->setOrdinal(1);
    for (const auto &column : columns)
        column->setColumnFriendlyName(QStringLiteral("Name of ") + column->dataItemColumnID());
    save();

    // Two columns now have this identifier, and the lookup still answers with one. The lookups by
    // data column and by ordinal below are stricter and give nothing on a double match.
    ASSERT_TRUE(grid->columnWithID(QStringLiteral("P0")));
    EXPECT_EQ(grid->columnWithID(QStringLiteral("P0"))->columnID(), QStringLiteral("P0"));
    EXPECT_FALSE(grid->columnWithID(QStringLiteral("None")));
    ASSERT_TRUE(grid->columnWhereDataItemColumnID(QStringLiteral("C1")));
    EXPECT_FALSE(grid->columnWhereDataItemColumnID(QStringLiteral("C2")));
    EXPECT_FALSE(grid->columnwithOrdinal(1));
    ASSERT_TRUE(grid->columnwithOrdinal(3));
    EXPECT_EQ(grid->columnwithOrdinal(3)->dataItemColumnID(), QStringLiteral("C2"));
    const QVariantMap names = grid->getFriendlyNamesDict();
    EXPECT_EQ(names.value(QStringLiteral("P1")).toString(), QStringLiteral("Name of C2"));
    // The map is keyed by column identifier, so the two columns called P0 share one entry and
    // three columns give two names.
    EXPECT_EQ(names.size(), 2);
}

TEST_F(TemplatesTest, SwitchOrder_SwapsOrdinalsAndSaves)
{
    const Ref<ZLGrid> grid = gridWith(QStringLiteral("PPP"));
    save();
    const ZLGrid::Columns columns = grid->columnsArray();
    // Ordinals 1 and 3 change places while the middle column keeps 2, so the order P0, P1, P2
    // becomes P2, P1, P0.
    EXPECT_TRUE(grid->switchOrderOfColumn(columns.at(0).get(), columns.at(2).get()));
    EXPECT_FALSE(main()->hasChanges());
    main()->reset();
    // The grid is fetched again because the reset cleared the context that the earlier references
    // belong to.
    const Ref<ZLGrid> reread = main()->fetchOne<ZLGrid>();
    EXPECT_EQ(ids(reread->columnsArray(), &ZLGridColumn::columnID), QStringList({"P2", "P1", "P0"}));
}

TEST_F(TemplatesTest, Reorder_HandsTheSameOrdinalsOutInTheGivenOrder)
{
    const Ref<ZLGrid> grid = gridWith(QStringLiteral("PPP"));
    save();
    const ZLGrid::Columns columns = grid->columnsArray(); // ordinals 1, 2, 3
    // The ordinals in use are dealt out again along the given list: P2 takes 1, P0 takes 2 and P1
    // takes 3.
    grid->reorderOfColumnsArray({columns.at(2), columns.at(0), columns.at(1)});
    EXPECT_FALSE(main()->hasChanges());
    // The local list was taken before the call and keeps its old sequence, so index 2 still means
    // P2 here. The grid has to be asked again to see the new order.
    EXPECT_EQ(columns.at(2)->ordinal(), 1);
    EXPECT_EQ(columns.at(0)->ordinal(), 2);
    EXPECT_EQ(columns.at(1)->ordinal(), 3);
    EXPECT_EQ(ids(grid->columnsArray(), &ZLGridColumn::columnID), QStringList({"P2", "P0", "P1"}));
}

TEST_F(TemplatesTest, NewFreezeColumns_FreezeExactlyTheGivenOnes_EmptyUnfreezesAll_NoneOnlySaves)
{
    const Ref<ZLGrid> grid = gridWith(QStringLiteral("FPN"));
    save();
    const ZLGrid::Columns columns = grid->columnsArray();

    // F0 was frozen and is not in the list, so it is unfrozen. N2 was neither frozen nor primary
    // and becomes both, because a frozen column has to be shown.
    grid->setNewFreezeColumns(ZLGrid::Columns{columns.at(2)});
    EXPECT_FALSE(main()->hasChanges());
    EXPECT_EQ(ids(grid->frozenColumnsArray(), &ZLGridColumn::columnID), QStringList({"N2"}));
    EXPECT_TRUE(columns.at(2)->isPrimary());
    EXPECT_TRUE(columns.at(0)->isPrimary());

    // The type is spelled out because an empty list and no list mean different things: this one
    // unfreezes every column. The primary flag is left alone, so N2, shown by the previous call,
    // stays among the primary columns.
    grid->setNewFreezeColumns(ZLGrid::Columns{});
    EXPECT_TRUE(grid->frozenColumnsArray().isEmpty());
    EXPECT_EQ(ids(grid->primaryColumnsArray(), &ZLGridColumn::columnID), QStringList({"F0", "P1", "N2"}));

    // A pending change unrelated to freezing, so the call without a list has something to save.
    columns.at(1)->setColumnFriendlyName(QStringLiteral("pending"));
    grid->setNewFreezeColumns(std::nullopt);
    EXPECT_FALSE(main()->hasChanges());
    EXPECT_TRUE(grid->frozenColumnsArray().isEmpty());
}

TEST_F(TemplatesTest, Measures_InOrdinalOrder_ColourFromHexElseGrey)
{
    Ref<ZLChart> chart = main()->insert<ZLChart>();
    struct Case
    {
        const char *id;
        int ordinal;
        const char *hex; // nullptr: missing
        QColor expected;
    };
    // The ordinals run against the order of the table, so the list sorted by ordinal differs from
    // insertion order: "too short" has 0, "missing" 1 and "six digits" 2.
    const Case cases[] = {
        {"six digits", 2, "#FF0000", ZLFormats::colorFromHexString(QStringLiteral("#FF0000"))},
        {"too short", 0, "#FFF", QColor(Qt::gray)},
        {"missing", 1, nullptr, QColor(Qt::gray)},
    };
    for (const Case &c : cases) {
        Ref<ZLChartMeasure> measure = main()->insert<ZLChartMeasure>();
        measure->setMeasureID(QString::fromLatin1(c.id));
        measure->setOrdinal(c.ordinal);
        // A missing colour is left unset, not written as empty text, so grey is expected for an
        // absent value as well as for one that is too short.
        if (c.hex)
            measure->setHexColor(QString::fromLatin1(c.hex));
        measure->setChart(chart);
    }
    save();
    EXPECT_EQ(ids(chart->measuresArray(), &ZLChartMeasure::measureID), QStringList({"too short", "missing", "six digits"}));
    for (const Case &c : cases) {
        const Ref<ZLChartMeasure> measure = chart->measureWithID(QString::fromLatin1(c.id));
        ASSERT_TRUE(measure) << c.id;
        EXPECT_EQ(measure->color(), c.expected) << c.id;
    }
    // The first case takes its expected colour from this same helper, so the helper is pinned to a
    // literal colour here. Without this, both sides could be wrong in the same way.
    EXPECT_EQ(ZLFormats::colorFromHexString(QStringLiteral("#FF0000")), QColor(255, 0, 0));
    EXPECT_FALSE(chart->measureWithID(QStringLiteral("unknown")));
}

TEST_F(TemplatesTest, ContactsAndPersons_ListTheirColumnsByOrdinal)
{
    Ref<ZLContacts> contacts = main()->insert<ZLContacts>();
    Ref<ZLPersons> persons = main()->insert<ZLPersons>();
    // The ordinals are inserted out of order, so insertion order can't pass for sorting.
    for (int ordinal : {3, 1, 2}) {
        Ref<ZLGridColumn> field = main()->insert<ZLGridColumn>();
        field->setColumnID(QStringLiteral("C%1").arg(ordinal));
        field->setOrdinal(ordinal);
        // Contacts and persons use the same column type but are linked through different
        // relationships. The prefixes C and P would show a column that turned up in the wrong
        // list.
        field->setContactTemplate(contacts);
        Ref<ZLGridColumn> card = main()->insert<ZLGridColumn>();
        card->setColumnID(QStringLiteral("P%1").arg(ordinal));
        card->setOrdinal(ordinal);
        card->setPersonsTemplate(persons);
    }
    save();
    EXPECT_EQ(ids(contacts->columnsArray(), &ZLGridColumn::columnID), QStringList({"C1", "C2", "C3"}));
    EXPECT_EQ(ids(persons->columnsArray(), &ZLGridColumn::columnID), QStringList({"P1", "P2", "P3"}));
}
