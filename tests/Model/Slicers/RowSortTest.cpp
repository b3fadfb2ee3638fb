/*
 * Checks how rows are sorted by one column and how single cells compare. The column's data type
 * picks the comparison: number, date, time, or text for the rest. Rows with equal keys keep the
 * order they came in, ascending and descending alike. Besides tables with fixed results, one test
 * sorts random values and compares the outcome with a stable sort over the cell comparisons, so
 * the row sort and those comparisons have to change together. The last tests pin the comparisons
 * themselves and the number key.
 */
#include "SlicersTestSupport.h"

#include <QRandomGenerator>

#include <algorithm>
#include <limits>

namespace slicers {
namespace {

// One data item whose rows 1..n hold the given values in C1, a column of the given data type.
class RowSortTest : public SlicerStoreTest
{
protected:
    Ref<ZLDataItem> itemWithValues(const QString &dataType, const QStringList &values)
    {
        Ref<ZLDataItem> item = dataItem();
        column(item.get(), "C1")->setDataType(dataType);
        // The values go in as rows 1 to n in list order, so a rowID tells the place of its value
        // in the list.
        for (int i = 0; i < values.size(); ++i)
            row(item.get(), i + 1, {{"C1", values.at(i)}, {"C2", QString::number(i + 1)}});
        return item;
    }

    static QStringList valuesOf(const QList<Ref<ZLDIRow>> &rows)
    {
        QStringList result;
        for (const Ref<ZLDIRow> &r : rows) {
            const Ref<ZLDICell> cell = r->DIcellForDIcolumnID("C1");
            // Makes a missing cell visible in the result; without it, it would look the same as an
            // empty text.
            result.append(cell ? cell->value() : QStringLiteral("<none>"));
        }
        return result;
    }
};

struct SortCase
{
    const char *name;
    QString dataType;
    QStringList values;
    bool isAsc;
    QStringList expected;
};

TEST_F(RowSortTest, SortRows_ByTheColumnsDataTypeGroup)
{
    // As numbers, "abc" reads 0 and an empty text counts as the largest, so ascending gives -1,
    // abc, 9.5, 10 and then the empty one. In "leading number" the keys are 1, 2, 0.5 and 10. As
    // text "a10" stands before "a9", character by character. Dates and times that cannot be read
    // come before all readable ones, and a date without a time comes before 13:45 of the same day.
    const SortCase cases[] = {
        {"number asc", "System.Double", {"10", "9.5", "", "abc", "-1"}, true, {"-1", "abc", "9.5", "10", ""}},
        {"number desc", "System.Decimal", {"10", "9.5", "", "abc", "-1"}, false, {"", "10", "9.5", "abc", "-1"}},
        {"integer kinds", "System.Byte", {"3", "20", "100"}, true, {"3", "20", "100"}},
        {"leading number", "System.Int32", {"1,234", "2", " 0.5kg", "1e1"}, true, {" 0.5kg", "1,234", "2", "1e1"}},
        {"text asc", "System.String", {"b", "A", "a10", "a9"}, true, {"A", "a10", "a9", "b"}},
        {"text desc", "System.String", {"b", "A", "a10", "a9"}, false, {"b", "a9", "a10", "A"}},
        {"boolean as text", "System.Boolean", {"True", "False", "10", "9"}, true, {"10", "9", "False", "True"}},
        {"empty type as text", "", {"10", "9", "b"}, true, {"10", "9", "b"}},
        {"missing type as text", QString(), {"10", "9", "b"}, true, {"10", "9", "b"}},
        {"other type as text", "System.Guid", {"10", "9"}, true, {"10", "9"}},
        {"date asc", "System.DateTime",
         {"Jan-05-2017 13:45:00", "garbage", "Dec-31-2016 23:59:59", "", "Jan-05-2017"}, true,
         {"garbage", "", "Dec-31-2016 23:59:59", "Jan-05-2017", "Jan-05-2017 13:45:00"}},
        {"date desc", "System.DateTime", {"Jan-05-2017 13:45:00", "garbage", "Feb-01-2017 00:00:00"}, false,
         {"Feb-01-2017 00:00:00", "Jan-05-2017 13:45:00", "garbage"}},
        {"time asc", "System.TimeSpan", {"13:45:00", "09:00:00", "later", "23:00:00"}, true,
         {"later", "09:00:00", "13:45:00", "23:00:00"}},
        {"time desc", "System.TimeSpan", {"09:00:00", "13:45:00"}, false, {"13:45:00", "09:00:00"}},
    };
    for (const SortCase &c : cases) {
        const Ref<ZLDataItem> item = itemWithValues(c.dataType, c.values);
        // Compares texts instead of rowIDs, so a failure shows the values in the order they were
        // sorted.
        EXPECT_EQ(valuesOf(item->sortRows(item->rowsArray(), "C1", c.isAsc)), c.expected) << c.name;
        main()->deleteObject(item.get());
    }
}

TEST_F(RowSortTest, SortRows_EqualKeysKeepTheIncomingOrderBothWays)
{
    struct Case
    {
        QString dataType;
        QStringList values;
    };
    // All four values of a case have equal keys: letters differ only in case, the numbers all read
    // 0, and none of the last four is a date, since a time alone does not count as one.
    const Case cases[] = {
        {"System.String", {"a", "A", "a", "A"}},
        {"System.Int32", {"x", "0", "abc", "0.0"}},
        {"System.DateTime", {"bad", "", "worse", "13:45:00"}},
    };
    for (const Case &c : cases) {
        const Ref<ZLDataItem> item = itemWithValues(c.dataType, c.values);
        // The rows come in neither rising nor falling, so breaking ties by rowID would show.
        // Sorting ascending and then reversing would give 2, 4, 1, 3 and fail too.
        const QList<Ref<ZLDIRow>> incoming{item->DIrowWithID(3), item->DIrowWithID(1), item->DIrowWithID(4), item->DIrowWithID(2)};
        EXPECT_EQ(ids(item->sortRows(incoming, "C1", true)), (QList<int>{3, 1, 4, 2})) << c.dataType.toStdString();
        EXPECT_EQ(ids(item->sortRows(incoming, "C1", false)), (QList<int>{3, 1, 4, 2})) << c.dataType.toStdString();
        main()->deleteObject(item.get());
    }
}

TEST_F(RowSortTest, SortRows_WithoutTheColumnKeepsTheRowsAndAMissingCellSortsAsEmpty)
{
    const Ref<ZLDataItem> item = itemWithValues("System.Int32", {"3", "1", "2"});
    // Row 4 has no C1 cell. It counts as an empty text, which in a number column is the largest
    // key, so the row ends up last.
    row(item.get(), 4, {{"C2", "4"}});
    const QList<Ref<ZLDIRow>> incoming{item->DIrowWithID(3), item->DIrowWithID(4), item->DIrowWithID(1), item->DIrowWithID(2)};
    // Without a column there is no key to sort by, and the incoming order comes back unchanged; a
    // null column ID is treated the same way.
    EXPECT_EQ(ids(item->sortRows(incoming, "C9", true)), (QList<int>{3, 4, 1, 2}));
    EXPECT_EQ(ids(item->sortRows(incoming, QString(), true)), (QList<int>{3, 4, 1, 2}));
    EXPECT_EQ(ids(item->sortRows(incoming, "C1", true)), (QList<int>{2, 3, 1, 4}));
    EXPECT_TRUE(item->sortRows({}, "C1", true).isEmpty());
}

TEST_F(RowSortTest, SortRows_RowsSharingARowIDEachSortByTheirOwnCell)
{
    const Ref<ZLDataItem> item = dataItem();
    column(item.get(), "C1")->setDataType("System.Int32");
    // Two rows share rowID 7 and two share 8. Keys kept by rowID would give both rows of a pair
    // the same value, so each key has to belong to the row itself.
    const Ref<ZLDIRow> five = row(item.get(), 7, {{"C1", "5"}});
    const Ref<ZLDIRow> one = row(item.get(), 7, {{"C1", "1"}});
    const Ref<ZLDIRow> three = row(item.get(), 8, {{"C1", "3"}});
    const Ref<ZLDIRow> none = row(item.get(), 8, {{"C2", "x"}});
    const QList<Ref<ZLDIRow>> sorted = item->sortRows({none, five, three, one}, "C1", true);
    // Compares the rows themselves, because the rowIDs alone read 7, 8, 7, 8 and could not tell
    // the two rows of a pair apart.
    EXPECT_EQ(sorted, (QList<Ref<ZLDIRow>>{one, three, five, none}));
}

// The sort reads each key once; its order must be the one the pairwise cell comparisons give.
TEST_F(RowSortTest, SortRows_GivesTheOrderOfTheCellComparisons)
{
    // The fixed seed gives the same values on each run, so a failure can be repeated.
    QRandomGenerator random(20170105);
    // Mixes values that are readable in one group and not in another, with some on the edge:
    // Feb-30 is no date, 25:00:00 no time of day, and "-0" and "0" are equal as numbers. Drawing
    // 200 values from these 22 makes ties certain, so the order of equal rows is tested as well.
    const QStringList pool{"", "abc", "10", "9.5", "-1", "1,5", " 7", "1e3", "A", "a", "b10", "B9",
                           "Jan-05-2017 13:45:00", "Jan-05-2017", "Dec-31-2016 23:59:59", "Feb-30-2017 00:00:00",
                           "09:00:00", "13:45:00", "23:59:59", "25:00:00", "-0", "0"};
    struct Group
    {
        QString dataType;
        // The sort and the expected order must use the same group, so each data type stands beside
        // its own pair of comparisons.
        std::weak_ordering (ZLDICell::*asc)(const ZLDICell &) const;
        std::weak_ordering (ZLDICell::*desc)(const ZLDICell &) const;
    };
    const Group groups[] = {
        {"System.String", &ZLDICell::compareAscAsString, &ZLDICell::compareDescAsString},
        {"System.Single", &ZLDICell::compareAscAsNumber, &ZLDICell::compareDescAsNumber},
        {"System.DateTime", &ZLDICell::compareAscAsDate, &ZLDICell::compareDescAsDate},
        {"System.TimeSpan", &ZLDICell::compareAscAsTime, &ZLDICell::compareDescAsTime},
    };
    for (const Group &g : groups) {
        QStringList values;
        for (int i = 0; i < 200; ++i)
            values.append(pool.at(random.bounded(int(pool.size()))));
        const Ref<ZLDataItem> item = itemWithValues(g.dataType, values);
        const QList<Ref<ZLDIRow>> rows = item->rowsArray();
        for (bool isAsc : {true, false}) {
            QList<Ref<ZLDIRow>> expected = rows;
            const auto compare = isAsc ? g.asc : g.desc;
            // Has to be the stable sort: plain std::sort may reorder equal rows, and the expected
            // list would then differ from the incoming order that sortRows keeps.
            std::stable_sort(expected.begin(), expected.end(), [&](const Ref<ZLDIRow> &a, const Ref<ZLDIRow> &b) {
                // Follows the cell without a check, which holds because itemWithValues gives every
                // row a C1 cell. Less than 0 means strictly before; letting equal cells count as
                // before would break what the sort requires.
                return (*a->DIcellForDIcolumnID("C1").*compare)(*b->DIcellForDIcolumnID("C1")) < 0;
            });
            // The rowIDs are unique here, 1 to 200, so comparing them is enough to compare the
            // rows.
            EXPECT_EQ(ids(item->sortRows(rows, "C1", isAsc)), ids(expected)) << g.dataType.toStdString() << isAsc;
        }
        main()->deleteObject(item.get());
    }
}

// Compares cells that belong to no row or column, so the outcome depends on their values alone;
// the data type plays no part until sortRows picks a comparison.
class CellComparisonTest : public SlicerStoreTest
{
protected:
    static Ref<ZLDICell> cell(const QString &value)
    {
        Ref<ZLDICell> c = main()->insert<ZLDICell>();
        c->setValue(value);
        return c;
    }
};

TEST_F(CellComparisonTest, Comparisons_OrderReceiverAgainstArgumentAndDescSwaps)
{
    using Compare = std::weak_ordering (ZLDICell::*)(const ZLDICell &) const;
    struct Case
    {
        Compare asc;
        Compare desc;
        QString a;
        QString b;
        std::weak_ordering expected; // of the ascending comparison
    };
    const auto less = std::weak_ordering::less;
    const auto same = std::weak_ordering::equivalent;
    const auto greater = std::weak_ordering::greater;
    // An empty text beats "1e30" as a number because its key is the largest finite float, about
    // 3.4e38. As a date it is below the year 1900, and "noon" is below midnight, because
    // unreadable dates and times come first. Two unreadable dates are equal, whatever their texts.
    const Case cases[] = {
        {&ZLDICell::compareAscAsString, &ZLDICell::compareDescAsString, "A", "a", same},
        {&ZLDICell::compareAscAsString, &ZLDICell::compareDescAsString, "a10", "a9", less},
        {&ZLDICell::compareAscAsString, &ZLDICell::compareDescAsString, "b", "A", greater},
        {&ZLDICell::compareAscAsString, &ZLDICell::compareDescAsString, "", "a", less},
        {&ZLDICell::compareAscAsNumber, &ZLDICell::compareDescAsNumber, "10", "9.5", greater},
        {&ZLDICell::compareAscAsNumber, &ZLDICell::compareDescAsNumber, "", "1e30", greater},
        {&ZLDICell::compareAscAsNumber, &ZLDICell::compareDescAsNumber, "abc", "0", same},
        {&ZLDICell::compareAscAsNumber, &ZLDICell::compareDescAsNumber, "1,234", "1", same},
        {&ZLDICell::compareAscAsNumber, &ZLDICell::compareDescAsNumber, "-1", "abc", less},
        {&ZLDICell::compareAscAsDate, &ZLDICell::compareDescAsDate, "Jan-05-2017 13:45:00", "Dec-31-2016 23:59:59", greater},
        {&ZLDICell::compareAscAsDate, &ZLDICell::compareDescAsDate, "", "Jan-01-1900 00:00:00", less},
        {&ZLDICell::compareAscAsDate, &ZLDICell::compareDescAsDate, "bad", "", same},
        {&ZLDICell::compareAscAsTime, &ZLDICell::compareDescAsTime, "09:00:00", "13:45:00", less},
        {&ZLDICell::compareAscAsTime, &ZLDICell::compareDescAsTime, "noon", "00:00:00", less},
    };
    for (const Case &c : cases) {
        const Ref<ZLDICell> a = cell(c.a);
        const Ref<ZLDICell> b = cell(c.b);
        EXPECT_TRUE(((*a).*c.asc)(*b) == c.expected) << c.a.toStdString() << " vs " << c.b.toStdString();
        // Descending is the ascending comparison with the two cells swapped: asked from b against
        // a, it must give what ascending gives from a against b. Equal cells stay equal both ways,
        // which keeps ties in place when sorting.
        EXPECT_TRUE(((*b).*c.desc)(*a) == c.expected) << c.a.toStdString() << " vs " << c.b.toStdString();
    }
}

TEST_F(CellComparisonTest, NumberSortKey_ReadsTheLeadingSinglePrecisionNumber)
{
    struct Case
    {
        QString text;
        float expected;
    };
    // Reading starts after blanks and stops at the first character that does not fit: " \t+2.5e1x"
    // gives 25, and "1e" gives 1 because the exponent has no digits. A number too large for a
    // float becomes infinity, which sorts after the empty text's key. A 1 with 400 zeros and "e-5"
    // is 10 to the power 395, still infinite despite its negative exponent, while 0. with 400
    // zeros before the 1 gives 0.
    const Case cases[] = {
        {"", std::numeric_limits<float>::max()},
        {"abc", 0.0f},
        {"1,234", 1.0f},
        {" \t+2.5e1x", 25.0f},
        {"-.5", -0.5f},
        {"5.", 5.0f},
        {"1e", 1.0f},
        {"1e+", 1.0f},
        {".", 0.0f},
        {"-", 0.0f},
        {"0.1", 0.1f},
        {"1e50", std::numeric_limits<float>::infinity()},
        {"-1e50", -std::numeric_limits<float>::infinity()},
        {"1e-50", 0.0f},
        // Beyond a double: the place of the first significant digit decides, not the exponent's sign.
        {"1e-400", 0.0f},
        {"01e400", std::numeric_limits<float>::infinity()},
        {"-1e400", -std::numeric_limits<float>::infinity()},
        {QStringLiteral("1") + QString(400, QLatin1Char('0')) + QStringLiteral("e-5"), std::numeric_limits<float>::infinity()},
        {QStringLiteral("0.") + QString(400, QLatin1Char('0')) + QStringLiteral("1"), 0.0f},
        {"١٢", 0.0f}, // digits of other scripts are not read
    };
    // Compares exactly, without a tolerance: the key must be the nearest float, as with 0.1, and
    // the infinities compare equal to themselves.
    for (const Case &c : cases)
        EXPECT_EQ(ZLDICell::numberSortKey(c.text), c.expected) << c.text.toStdString();
}

} // namespace
} // namespace slicers
