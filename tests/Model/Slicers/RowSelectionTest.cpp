/*
 * Checks the ways a data item picks rows: by slicer selection, by filter keys, by row identifiers
 * and by cell texts. All tests work on the same six rows, built anew for each test, and compare
 * the rowIDs of the result in order. Selections made from the whole item come back in rowID order,
 * while calls that are handed rows keep the order of those rows. What an empty input means differs
 * from call to call, from no row to every row, so the tests pin it for each.
 */
#include "SlicersTestSupport.h"

#include <map>

namespace slicers {
namespace {

// Six rows, inserted out of rowID order; row 6 has no C3 cell.
class RowSelectionTest : public SlicerStoreTest
{
protected:
    void SetUp() override
    {
        // The base class goes first, because the item and its rows are made in the store it
        // provides.
        SlicerStoreTest::SetUp();
        item = dataItem();
        row(item.get(), 4, {{"C2", "South"}, {"C3", "2017"}});
        row(item.get(), 1, {{"C2", "North"}, {"C3", "2017"}});
        row(item.get(), 3, {{"C2", "East"}, {"C3", "2017"}});
        row(item.get(), 2, {{"C2", "North"}, {"C3", "2016"}});
        row(item.get(), 5, {{"C2", "North"}, {"C3", "2017"}});
        row(item.get(), 6, {{"C2", "South"}});
    }

    // Chosen values with these texts, by column ID, as a page hands them to its data item.
    static ZLSlicerValuesDict chosen(const std::map<QString, QStringList> &texts)
    {
        ZLSlicerValuesDict dict;
        for (const auto &[columnID, values] : texts) {
            QList<Ref<ZLSlicerValue>> list;
            for (const QString &text : values) {
                Ref<ZLSlicerValue> value = main()->insert<ZLSlicerValue>();
                value->setValue(text);
                list.append(value);
            }
            // A column with no texts still gets its entry: an empty list keeps no row, whereas a
            // column left out does not restrict anything.
            dict.insert(columnID, list);
        }
        return dict;
    }

    QList<Ref<ZLDIRow>> rowsByID(const QList<int> &rowIDs) const
    {
        QList<Ref<ZLDIRow>> rows;
        for (int id : rowIDs)
            rows.append(item->DIrowWithID(id));
        return rows;
    }

    Ref<ZLDataItem> item;
};

// A column filter's key, as the slicer list's presenters make it.
FilterKeyRef columnKey(const QString &columnID, const QString &name = {})
{
    // Every call makes a new key, and keys compare by identity, so a filter has to be looked up
    // with the key it was built with.
    return FilterKey::initWithName(name, columnID, {}, false, QStringLiteral(""));
}

TEST_F(RowSelectionTest, SlicerSelection_AndAcrossColumnsOrWithinByRowID)
{
    struct Case
    {
        const char *name;
        std::map<QString, QStringList> selection;
        QList<int> expected;
    };
    // In "two columns", North or South leaves 1, 2, 4, 5 and 6; 2017 then drops row 2, which has
    // 2016, and row 6, which has no C3 cell. That gives 1, 4, 5 in rowID order, although row 4 was
    // inserted first.
    const Case cases[] = {
        {"two columns", {{"C2", {"North", "South"}}, {"C3", {"2017"}}}, {1, 4, 5}},
        {"one column", {{"C2", {"South"}}}, {4, 6}},
        {"empty list keeps no row", {{"C2", {}}}, {}},
        {"empty dictionary gives all rows", {}, {1, 2, 3, 4, 5, 6}},
        {"row without the cell is dropped", {{"C3", {"2016", "2017"}}}, {1, 2, 3, 4, 5}},
        {"missing column keeps no row", {{"C9", {"North"}}}, {}},
        {"exact text", {{"C2", {"north", "North "}}}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ids(item->DIrowsWithSelectedSlicersDict(chosen(c.selection))), c.expected) << c.name;
}

TEST_F(RowSelectionTest, SlicerSelectionWithSort_SortsTheSelectedRows)
{
    item->DIcolumnWithID("C3")->setDataType("System.Int32");
    const ZLSlicerValuesDict selection = chosen({{"C2", {"North"}}});
    // The North rows are 1, 2 and 5 with 2017, 2016 and 2017. Rows 1 and 5 tie and stay in that
    // order in both directions, so descending is not the ascending list reversed.
    EXPECT_EQ(ids(item->DIrowsWithSelectedSlicersDict(selection, "C3", true)), (QList<int>{2, 1, 5}));
    EXPECT_EQ(ids(item->DIrowsWithSelectedSlicersDict(selection, "C3", false)), (QList<int>{1, 5, 2}));
}

TEST_F(RowSelectionTest, Filter_KeepsIncomingOrderAndCombinesKeys)
{
    struct Case
    {
        const char *name;
        QList<int> rows;
        ZLDataItem::FilterDict filter;
        QList<int> expected;
    };
    // With two keys, row 2 fails on 2016 and the others stay as they came: 5, 4, 1. An empty
    // dictionary passes each incoming row, an empty list of texts none.
    const Case cases[] = {
        {"all match, order kept", {5, 1, 3}, {{columnKey("C3", "Year"), {"2017"}}}, {5, 1, 3}},
        {"empty dictionary", {6, 2}, {}, {6, 2}},
        {"two keys", {5, 4, 2, 1}, {{columnKey("C2"), {"North", "South"}}, {columnKey("C3"), {"2017"}}}, {5, 4, 1}},
        {"row without the cell", {6, 4}, {{columnKey("C3"), {"2017"}}}, {4}},
        {"empty list", {1, 2}, {{columnKey("C2"), {}}}, {}},
        {"missing column", {1, 2}, {{columnKey("C9"), {"North"}}}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ids(item->filterRows(rowsByID(c.rows), c.filter)), c.expected) << c.name;
}

TEST_F(RowSelectionTest, Filter_KeysOfOneColumnAreDistinctEntriesAndBothApply)
{
    // Keys compare by identity: two keys of one column are two entries, and a row must pass both.
    const ZLDataItem::FilterDict filter{{columnKey("C2"), {"North", "South"}}, {columnKey("C2"), {"North"}}};
    // Keys that compared by their column would fall together into one entry, and one of the two
    // conditions would be lost.
    ASSERT_EQ(filter.size(), 2);
    // Row 4 is South: it passes the first key but not the second.
    EXPECT_EQ(ids(item->filterRows(rowsByID({5, 4, 2, 1}), filter)), (QList<int>{5, 2, 1}));
}

TEST_F(RowSelectionTest, RowsByIdentifiers_NoMatchOrEmptyIntersectionGivesEveryRow)
{
    const QList<int> all{1, 2, 3, 4, 5, 6};
    EXPECT_EQ(ids(item->rowsWithIDs({5, 2})), (QList<int>{2, 5}));
    EXPECT_EQ(ids(item->rowsWithIDs({99})), all);
    EXPECT_EQ(ids(item->rowsWithIDs({})), all);
    // Row identifiers are 64-bit: one beyond 32 bits is not row 5.
    EXPECT_EQ(ids(item->rowsWithIDs({(qint64(1) << 32) + 5})), all);

    struct Case
    {
        QList<QSet<qint64>> sets;
        QList<int> expected;
    };
    // The sets are intersected: 1, 2, 3 with 2, 3, 4 and 3, 2, 9 leaves 2 and 3. The sets 1, 2 and
    // 3 share nothing, and that gives every row, just as no sets at all do. A caller must not read
    // a full result as a match.
    const Case cases[] = {
        {{}, all},
        {{{1, 2}}, {1, 2}},
        {{{1, 2}, {3}}, all},
        {{{1, 2, 3}, {2, 3, 4}, {3, 2, 9}}, {2, 3}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ids(item->rowsIntersectionArrayOfIdsSets(c.sets)), c.expected);
}

TEST_F(RowSelectionTest, RowsForOneOrSeveralValues)
{
    EXPECT_EQ(ids(item->rowsArrayForCellValue("North", "C2")), (QList<int>{1, 2, 5}));
    // Only the rows handed in are searched, so row 2 is absent though it is North, and 5 stays
    // ahead of 1.
    EXPECT_EQ(ids(item->rowsArrayForCellValue("North", "C2", rowsByID({5, 4, 1}))), (QList<int>{5, 1}));
    EXPECT_TRUE(item->rowsArrayForCellValue("North", "C9").isEmpty());

    const auto some = item->RowsForValues({"South", "East"}, "C2");
    ASSERT_TRUE(some);
    // The order follows the rows and not the texts asked for: East in row 3 comes before South in
    // 4 and 6.
    EXPECT_EQ(ids(*some), (QList<int>{3, 4, 6}));
    // No texts give a result that is present but empty; a missing column below gives no result at
    // all. Test the optional before using the list.
    const auto none = item->RowsForValues({}, "C2");
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->isEmpty());
    EXPECT_FALSE(item->RowsForValues({"North"}, "C9"));
}

} // namespace
} // namespace slicers
