// The list template's model: which rows it shows (slicers, tab filter), how it groups and orders
// them into sections and how each row flattens into its card's table rows.

#include "ListScreenTestSupport.h"

#include "Model/FilterKey.h"

#include <gtest/gtest.h>

namespace templatestest {
namespace {

// Builds small grids with the fixture's helpers and reads back what the list makes of them:
// section keys, the rows of each section and the items that become table rows. Columns, rows and
// actions are mostly added before the list is made, because it reads them then; later changes to
// rows or slicers are followed by a call to filter. Two tests create the controller directly, to
// look at it before its view loads or to compare its column flag.
TEST_F(ListScreenTest, Sections_WithoutSectionColumn_OneSectionUnderTwoSpaces)
{
    column(QStringLiteral("C1"), 1, true);
    // Added as 2 then 1 but expected as 1 then 2, so the order of adding does not decide the order
    // shown.
    row(2, {{QStringLiteral("C1"), QStringLiteral("b")}});
    row(1, {{QStringLiteral("C1"), QStringLiteral("a")}});
    makeList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->sectionsKeysArray(), QStringList{QStringLiteral("  ")});
    const auto rows = list->sectionsDict().value(QStringLiteral("  "));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->rowID(), 1);
    EXPECT_EQ(rows[1]->rowID(), 2);
}

TEST_F(ListScreenTest, Sections_KeysInCodeUnitOrder_RowsWithoutAValueShowNowhere)
{
    column(QStringLiteral("C1"), 1, true);
    grid->setSectionSourceColumnID(QStringLiteral("S"));
    // Keys compare by code unit, neither as numbers nor by locale: "1" (0x31) comes before "9"
    // (0x39), then "B" (0x42), then "a" (0x61). So "10" precedes "9" and capitals precede small
    // letters. The last value is empty and gives no section.
    const char *values[] = {"B", "a", "10", "9", ""};
    for (int i = 0; i < 5; ++i)
        row(i + 1, {{QStringLiteral("C1"), QStringLiteral("v")}, {QStringLiteral("S"), QString::fromLatin1(values[i])}});
    // This row has no cell for S at all, while row 5 has an empty one; both are left out.
    row(6, {{QStringLiteral("C1"), QStringLiteral("no section cell")}});
    makeList();
    EXPECT_EQ(list->sectionsKeysArray(),
              (QStringList{QStringLiteral("10"), QStringLiteral("9"), QStringLiteral("B"), QStringLiteral("a")}));
    // The keys alone would not show a dropped row that slipped into another section, so the rows
    // are counted: six less two is four.
    int shown = 0;
    for (const auto &rows : list->sectionsDict())
        shown += int(rows.size());
    EXPECT_EQ(shown, 4);
}

TEST_F(ListScreenTest, Sections_EveryRowWithoutASectionValue_NoDataOnceLoaded)
{
    column(QStringLiteral("C1"), 1, true);
    grid->setSectionSourceColumnID(QStringLiteral("S"));
    row(1, {{QStringLiteral("C1"), QStringLiteral("v")}, {QStringLiteral("S"), QString()}});
    // The empty state is a view, so this test shows the list instead of only making it.
    show(kit::DeviceProfile::phone());
    EXPECT_TRUE(list->sectionsKeysArray().isEmpty());
    EXPECT_TRUE(list->emptyDataView());
}

// How one data row becomes a card, for the template shapes that matter.
struct CardCase
{
    const char *name;
    int primary;
    int secondary;
    // Counts the actions outside the grid; the test adds one in-grid action to every case on top
    // of these.
    int actions;
    // One letter for each item of both cards in turn. V appears once per primary column, A when
    // there are out-grid actions and E when there is a see-all item.
    const char *kinds;         // of a section of two rows
    // Compared item by item from the start of the section, so a list shorter than the card leaves
    // its tail unchecked.
    std::vector<quint64> order; // of the first card's items
    // Equals the number of the card's items ahead of the see-all item: in "SVAE" three items come
    // before E, so the count is 3.
    quint64 seeAllCount;       // 0: no see-all item
};

// Test lines name a case by its name.
void PrintTo(const CardCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class ListCards : public ListScreenTest, public ::testing::WithParamInterface<CardCase>
{
};

TEST_P(ListCards, FlattensEachRowIntoItsCard)
{
    const CardCase &c = GetParam();
    // Runs on from the primary columns into the others, so no two columns share an ordinal.
    int ordinal = 1;
    for (int i = 0; i < c.primary; ++i)
        column(QStringLiteral("P%1").arg(i), ordinal++, true);
    for (int i = 0; i < c.secondary; ++i)
        column(QStringLiteral("N%1").arg(i), ordinal++, false);
    for (int i = 0; i < c.actions; ++i)
        action(QStringLiteral("Act %1").arg(i), i);
    // Must change nothing: even the cases with 0 actions get this one, and they still expect no
    // bar.
    action(QStringLiteral("In grid"), 9, QStringLiteral("InGrid"));
    row(1, {{QStringLiteral("P0"), QStringLiteral("one")}});
    row(2, {{QStringLiteral("P0"), QStringLiteral("two")}});
    makeList();
    EXPECT_EQ(list->outGridActions().size(), c.actions);
    // Without out-grid actions the names are absent altogether, not an empty list.
    EXPECT_EQ(list->actionsNames().has_value(), c.actions > 0);
    EXPECT_EQ(kinds(QStringLiteral("  ")), QString::fromLatin1(c.kinds));
    const QList<ListMetaDataUnit> items = list->sectionsMetadataDict().value(QStringLiteral("  "));
    // Guards the indexing in the loop below, which would otherwise run past a short list.
    ASSERT_GE(items.size(), qsizetype(c.order.size()));
    for (size_t i = 0; i < c.order.size(); ++i)
        EXPECT_EQ(items[qsizetype(i)].orderType, c.order[i]) << "item " << i;
    for (const ListMetaDataUnit &item : items) {
        // Holds both ways: each value item has a cell model and no other item has one.
        EXPECT_EQ(item.cellModel != nullptr, item.metaDatatype == ListMetaDataUnit::Value);
        if (item.metaDatatype == ListMetaDataUnit::SeeAll) {
            EXPECT_EQ(item.selectionCount, c.seeAllCount);
        }
        if (item.metaDatatype == ListMetaDataUnit::SeeAll || item.metaDatatype == ListMetaDataUnit::ActionBar) {
            EXPECT_TRUE(item.row);
        }
    }
    // The second card's items point at the second row of the section.
    EXPECT_EQ(items.last().rowIndex, 1u);
}

// The order numbers depend on the card's shape as well as the item's kind. With three primary
// columns the values get 0, 1, 2; with two and no see-all item the second value gets 3 and the bar
// 2.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ListCards,
    ::testing::Values(
        CardCase{"TwoPrimaryOneOther", 2, 1, 0, "SVVESVVE", {4, 0, 2, 4}, 3},
        CardCase{"TwoPrimaryTwoActionsAllPrimary", 2, 0, 2, "SVVASVVAS", {4, 0, 3, 2}, 0},
        CardCase{"OnePrimaryNoActions", 1, 1, 0, "SVESVE", {4, 0, 4}, 2},
        CardCase{"OnePrimaryOneAction", 1, 1, 1, "SVAESVAE", {4, 0, 2, 4}, 3},
        CardCase{"NoColumnsWithActions", 0, 0, 1, "SASAS", {4, 2}, 0},
        CardCase{"ThreePrimary", 3, 1, 0, "SVVVESVVVE", {4, 0, 1, 2, 4}, 4}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ListScreenTest, Items_ValueModelsCarryTheRowsCellAndThePagesResources)
{
    column(QStringLiteral("C1"), 1, true);
    column(QStringLiteral("C2"), 2, true);
    const Ref<ZLDIRow> r = row(1, {{QStringLiteral("C1"), QStringLiteral("Northwind")}});
    makeList();
    const QList<ListMetaDataUnit> items = list->sectionsMetadataDict().value(QStringLiteral("  "));
    // Item 0 opens the card, so the values of C1 and C2 are items 1 and 2.
    ASSERT_EQ(items.size(), 4);
    const CellViewModelRef first = items[1].cellModel;
    ASSERT_TRUE(first && first->diCell());
    EXPECT_EQ(first->diCell()->value(), QStringLiteral("Northwind"));
    EXPECT_EQ(first->diRow().get(), r.get());
    EXPECT_EQ(first->columnType(), QStringLiteral("Text"));
    // The model uses the page's own cache, so what one cell stores there is there for the others.
    EXPECT_EQ(first->sharedCache(), list->pageWork().sharedCache());
    ASSERT_TRUE(first->imageTaskQ() && first->mapTaskQ());
    // The list's two queues carry no label.
    EXPECT_TRUE(first->imageTaskQ()->label().isEmpty());
    EXPECT_TRUE(first->mapTaskQ()->label().isEmpty());
    // A row without a cell for the column still has its value item.
    EXPECT_FALSE(items[2].cellModel->diCell());
    EXPECT_EQ(items[2].columnIndex, 1u);
}

TEST_F(ListScreenTest, Slicers_KeepRowsMatchingEverySelectedColumnExactly)
{
    column(QStringLiteral("C1"), 1, true);
    row(1, {{QStringLiteral("C1"), QStringLiteral("5")}, {QStringLiteral("K"), QStringLiteral("x")}});
    // Equal to 5 as a number but not as text, so the slicer for "5" drops this row.
    row(2, {{QStringLiteral("C1"), QStringLiteral("5.0")}, {QStringLiteral("K"), QStringLiteral("x")}});
    row(3, {{QStringLiteral("C1"), QStringLiteral("5")}, {QStringLiteral("K"), QStringLiteral("y")}});
    makeList();
    TabContainerViewController::SlicersDict slicers;
    slicers.insert(QStringLiteral("S1"), {slicerValue(QStringLiteral("S1"), QStringLiteral("C1"), QStringLiteral("5"))});
    // A slicer the report does not have is dropped.
    slicers.insert(QStringLiteral("Unknown"), {slicerValue(QStringLiteral("S9"), QStringLiteral("C1"), QStringLiteral("no"))});
    list->setSlicersDict(slicers);
    // The slicers go in keyed by slicer and come out keyed by the column they act on: S1 becomes
    // C1.
    EXPECT_EQ(list->getDISlicersDict().keys(), QStringList{QStringLiteral("C1")});
    list->filter();
    // Reads the sections anew at each call, so it can be used again after the next filter.
    auto ids = [&] {
        QList<qint64> out;
        for (const Ref<ZLDIRow> &r : list->sectionsDict().value(QStringLiteral("  ")))
            out.append(r->rowID());
        return out;
    };
    EXPECT_EQ(ids(), (QList<qint64>{1, 3}));
    // Columns combine with "and": rows 1 and 3 have "5" in C1, but only row 3 also has "y" in K.
    slicers.insert(QStringLiteral("S2"), {slicerValue(QStringLiteral("S2"), QStringLiteral("K"), QStringLiteral("y"))});
    list->setSlicersDict(slicers);
    list->filter();
    EXPECT_EQ(ids(), (QList<qint64>{3}));
}

TEST_F(ListScreenTest, TabFilter_AppliesAfterTheSlicers)
{
    column(QStringLiteral("C1"), 1, true);
    row(1, {{QStringLiteral("C1"), QStringLiteral("Boston")}});
    row(2, {{QStringLiteral("C1"), QStringLiteral("Denver")}});
    makeList();
    TabContainerViewController::FilterDict filter;
    // The rows have no cell named City, so the match goes by the column ID, C1, and not by the
    // filter's name.
    filter.insert(FilterKey::initWithName(QStringLiteral("City"), QStringLiteral("C1"), QStringLiteral("System.String"), false, QStringLiteral("")),
                  {QStringLiteral("Denver")});
    // Applies the filter by itself; no separate call to filter is needed.
    list->reloadWithReportFilter({}, filter, true);
    const auto rows = list->sectionsDict().value(QStringLiteral("  "));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]->rowID(), 2);
}

TEST_F(ListScreenTest, DetailRowModel_AllColumnsByOrdinalLastOneMarked)
{
    column(QStringLiteral("E"), 5, false);
    column(QStringLiteral("A"), 1, true);
    column(QStringLiteral("C"), 3, false);
    column(QStringLiteral("B"), 2, true);
    column(QStringLiteral("D"), 4, false);
    // The row has a cell for A alone, yet the model must still hold all five columns.
    const Ref<ZLDIRow> r = row(1, {{QStringLiteral("A"), QStringLiteral("a")}});
    makeList();
    const RowViewModelRef model = list->createRowModelForRow(r);
    ASSERT_EQ(model->columnsModels().size(), 5);
    EXPECT_TRUE(model->isOneLayer());
    QString order;
    for (const CellViewModelRef &cell : model->columnsModels()) {
        order += cell->metaDataColumn()->dataItemColumnID();
        // Checked for every column, so a mark on an earlier one fails too.
        EXPECT_EQ(cell->isLast(), cell == model->columnsModels().last());
    }
    EXPECT_EQ(order, QStringLiteral("ABCDE"));
}

TEST_F(ListScreenTest, FilterBeforeLoad_LoadsNoViewAndTheViewShowsTheEmptyStateLater)
{
    column(QStringLiteral("C1"), 1, true);
    // Created directly instead of through makeList, so that the test controls when the view loads.
    list = ZLListViewController::initWithModelObject(grid);
    ASSERT_TRUE(list);
    list->setTemplateDelegate(&reportScreen);
    // Also with a delegate, which closes the (absent) pane first.
    list->filter();
    EXPECT_FALSE(list->isViewLoaded());
    // There may be no table yet, so the pointer is tested before its visibility.
    EXPECT_FALSE(list->listTableView() && list->listTableView()->isVisible());
    list->loadViewIfNeeded();
    // The grid had no rows when filter ran, and the view picks up that result when it loads.
    EXPECT_TRUE(list->emptyDataView());
    // The list does not have to be made again: filter reads the grid's rows anew and takes the
    // empty view away.
    row(1, {{QStringLiteral("C1"), QStringLiteral("now")}});
    list->filter();
    EXPECT_FALSE(list->emptyDataView());
}

TEST_F(ListScreenTest, AllPrimaryFlag_CountsTheGridsColumns)
{
    list = ZLListViewController::initWithModelObject(grid);
    EXPECT_TRUE(list->isAllPrinmary()) << "a grid without columns counts as all primary";
    column(QStringLiteral("C1"), 1, true);
    column(QStringLiteral("C2"), 2, false);
    // A new controller is made after the columns are added, so the flag is taken from the grid as
    // it now stands.
    list = ZLListViewController::initWithModelObject(grid);
    EXPECT_FALSE(list->isAllPrinmary());
    // The grid has two columns, but this array holds just the primary one.
    EXPECT_EQ(list->columnsArray().size(), 1);
    // Without a grid no controller is made, so callers must check the result.
    EXPECT_FALSE(ZLListViewController::initWithModelObject({}));
}

} // namespace
} // namespace templatestest
