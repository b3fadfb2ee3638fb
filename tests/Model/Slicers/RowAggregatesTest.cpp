/*
 * Checks what a data item works out per distinct text of a column: sums of a second column, groups
 * of rows, and counts of cells. Most tests build an item with columns C1 and C2 and compare the
 * result with a hand-made map. The counts are also checked after a save, a reset and a new fetch,
 * so that they start from stored data, and once more with unsaved changes on top. In these tests a
 * missing cell, an empty text and a missing column are three different things.
 */
#include "SlicersTestSupport.h"

#include <QMap>

#include <map>

namespace slicers {
namespace {

class RowAggregatesTest : public SlicerStoreTest
{
protected:
    // Rows 1..n with the given C1 and C2 values; a null text leaves that cell out.
    Ref<ZLDataItem> itemWithRows(const QList<std::pair<QString, QString>> &cells)
    {
        Ref<ZLDataItem> item = dataItem();
        column(item.get(), "C1");
        column(item.get(), "C2");
        for (int i = 0; i < cells.size(); ++i) {
            std::map<QString, QString> values;
            // Null and empty differ here: QString() makes a row without the cell, while "" makes a
            // cell that holds the empty text.
            if (!cells.at(i).first.isNull())
                values["C1"] = cells.at(i).first;
            if (!cells.at(i).second.isNull())
                values["C2"] = cells.at(i).second;
            row(item.get(), i + 1, values);
        }
        return item;
    }

    template <class T>
    static QMap<QString, T> sorted(const QHash<QString, T> &hash)
    {
        // A QHash has no fixed order; the map can be compared with the expected literals and
        // prints its keys in a steady order when a check fails.
        QMap<QString, T> map;
        for (auto it = hash.cbegin(); it != hash.cend(); ++it)
            map.insert(it.key(), it.value());
        return map;
    }
};

TEST_F(RowAggregatesTest, Sums_PerGroupValueWithNegativeReadsGivingZero)
{
    struct Case
    {
        const char *name;
        QList<std::pair<QString, QString>> cells; // C1 group, C2 number
        QMap<QString, double> expected;
    };
    // The sum for a group runs in row order. "1,5" reads as 1, so with 2.25 the group gives 3.25.
    // With 5, -1, 3 the negative number sets the group to 0 and the later 3 is no longer added.
    // "x" and a missing cell add 0, which leaves 4. The 9 in a row without a group cell goes
    // nowhere.
    const Case cases[] = {
        {"negative value zeroes its group", {{"A", "5"}, {"A", "2"}, {"B", "-1"}}, {{"A", 7.0}, {"B", 0.0}}},
        {"comma stops the number", {{"A", "1,5"}, {"A", "2.25"}}, {{"A", 3.25}}},
        {"negative stops the group", {{"A", "5"}, {"A", "-1"}, {"A", "3"}}, {{"A", 0.0}}},
        {"texts and missing cells read 0", {{"A", "x"}, {"A", QString()}, {"A", "4"}}, {{"A", 4.0}}},
        {"empty group value is a key", {{"", "2"}, {"B", "1e1"}}, {{"", 2.0}, {"B", 10.0}}},
        {"rows without a group cell", {{QString(), "9"}, {"B", "1"}}, {{"B", 1.0}}},
    };
    for (const Case &c : cases) {
        const Ref<ZLDataItem> item = itemWithRows(c.cells);
        // The first column gives the groups and the second the numbers; swapping them would group
        // by the numbers.
        EXPECT_EQ(sorted(item->distictValuesForRows(item->rowsArray(), "C1", "C2")), c.expected) << c.name;
        main()->deleteObject(item.get());
    }
}

TEST_F(RowAggregatesTest, Sums_OnlyOverTheGivenRowsAndEmptyWithoutTheColumn)
{
    const Ref<ZLDataItem> item = itemWithRows({{"A", "5"}, {"A", "2"}, {"B", "1"}});
    // Row 2 alone holds A with 2, so A gives 2 and not 7, and B gets no entry at all instead of a
    // 0.
    const QList<Ref<ZLDIRow>> some{item->DIrowWithID(2)};
    EXPECT_EQ(sorted(item->distictValuesForRows(some, "C1", "C2")), (QMap<QString, double>{{"A", 2.0}}));
    EXPECT_TRUE(item->distictValuesForRows(item->rowsArray(), "C9", "C2").isEmpty());
    // A missing number column still gives the groups, each with 0, whereas a missing group column
    // above gives nothing.
    EXPECT_EQ(sorted(item->distictValuesForRows(item->rowsArray(), "C1", "C9")), (QMap<QString, double>{{"A", 0.0}, {"B", 0.0}}));
}

TEST_F(RowAggregatesTest, Groups_LeaveOutEmptyValuesAndKeepTheRowsOrder)
{
    const Ref<ZLDataItem> item = itemWithRows({{"x", ""}, {"", ""}, {"y", ""}, {QString(), ""}, {"x", ""}});
    // The rows come in backwards, so a group that took the item's own order would give 1, 5 for
    // "x" instead of 5, 1.
    const QList<Ref<ZLDIRow>> incoming{item->DIrowWithID(5), item->DIrowWithID(4), item->DIrowWithID(3),
                                       item->DIrowWithID(2), item->DIrowWithID(1)};
    const QHash<QString, QList<Ref<ZLDIRow>>> groups = item->distinctGroupsFromRows(incoming, "C1");
    // Row 2 has an empty text and row 4 no cell; neither makes a group, though the sums above do
    // keep the empty text as a key.
    EXPECT_EQ(groups.size(), 2);
    EXPECT_EQ(ids(groups.value("x")), (QList<int>{5, 1}));
    EXPECT_EQ(ids(groups.value("y")), (QList<int>{3}));
    EXPECT_TRUE(item->distinctGroupsFromRows(incoming, "C9").isEmpty());
}

TEST_F(RowAggregatesTest, Counts_OverAllCellsOfTheColumn)
{
    const Ref<ZLDataItem> item = itemWithRows({{"x", ""}, {"y", ""}, {"x", ""}, {QString(), ""}});
    const auto counts = item->countsForDistinctValuesInColumnID("C1");
    ASSERT_TRUE(counts);
    // Row 4 has no C1 cell and is not counted, not even under the empty text.
    EXPECT_EQ(sorted(*counts), (QMap<QString, int>{{"x", 2}, {"y", 1}}));
    // A missing column gives no result here, but countOfValue answers 0 for it, so a caller that
    // needs to know the difference must use this method.
    EXPECT_FALSE(item->countsForDistinctValuesInColumnID("C9"));
    EXPECT_EQ(item->countOfValue("x", "C1"), 2);
    EXPECT_EQ(item->countOfValue("X", "C1"), 0);
    EXPECT_EQ(item->countOfValue("", "C2"), 4);
    EXPECT_EQ(item->countOfValue("x", "C9"), 0);
}

TEST_F(RowAggregatesTest, Counts_GroupedByTheStore_MatchTheWalkOverTheColumnsCells)
{
    // The walk over every cell of the column, as the counts were first made.
    auto walked = [](const ZLDataItem &item, const QString &columnID) {
        QHash<QString, int> counts;
        for (const Ref<ZLDICell> &cell : item.DIcolumnWithID(columnID)->cells())
            ++counts[cell->value()];
        return counts;
    };
    // The texts are close on purpose: case, a trailing space and the two ways to write é must each
    // keep their own count, so the grouping may neither fold nor normalise them.
    const Ref<ZLDataItem> item = itemWithRows({{"x", "1"}, {"X", "1"}, {"x", "2"}, {"", "2"}, {"x ", "3"},
                                              {"é", "3"}, {"e\u0301", "4"}, {QString(), "4"}, {"x", QString()}});
    // A cell of the column without a value counts as the empty text, with the empty ones.
    Ref<ZLDICell> valueless = main()->insert<ZLDICell>();
    valueless->setColumnID(QStringLiteral("C1"));
    valueless->setColumn(item->DIcolumnWithID("C1"));
    valueless->setRow(item->DIrowWithID(8));
    // Copied before the reset, because the item is fetched anew by this identifier afterwards.
    const QString itemID = item->dataItemID();
    save();
    // Dropping the objects in memory makes the counts below work from what was saved.
    main()->reset();
    const Ref<ZLDataItem> stored = main()->fetchOne<ZLDataItem>(platform::store::Key("dataItemID") == itemID);
    ASSERT_TRUE(stored);
    // "x" comes from rows 1, 3 and 9. The empty text counts 2: the cell of row 4 and the one
    // without a value put into row 8.
    const QMap<QString, int> expectedC1{{"x", 3}, {"X", 1}, {"", 2}, {"x ", 1}, {"é", 1}, {"e\u0301", 1}};
    for (const QString &columnID : {QStringLiteral("C1"), QStringLiteral("C2")}) {
        SCOPED_TRACE(columnID.toStdString());
        // Guards the condition this part is about: with unsaved changes pending, the counts would
        // have to follow the cells in memory instead. The walk below must not leave changes behind
        // either, as the loop checks again for C2.
        ASSERT_FALSE(main()->hasChanges());
        const auto counts = stored->countsForDistinctValuesInColumnID(columnID);
        ASSERT_TRUE(counts);
        EXPECT_EQ(sorted(*counts), sorted(walked(*stored, columnID)));
        if (columnID == QLatin1String("C1")) {
            EXPECT_EQ(sorted(*counts), expectedC1);
        }
    }

    // Unsaved changes are counted as the cells hold them.
    const Ref<ZLDIColumn> c1 = stored->DIcolumnWithID("C1");
    // Row 2 turns from "X" into "y", row 3 loses its "x" and row 9 gains a "z". So "X" disappears,
    // "x" falls from 3 to 2, and "y" and "z" count 1 each.
    stored->DIrowWithID(2)->DIcellForDIcolumnID("C1")->setValue(QStringLiteral("y"));
    main()->deleteObject(stored->DIrowWithID(3)->DIcellForDIcolumnID("C1").get());
    Ref<ZLDICell> added = main()->insert<ZLDICell>();
    added->setColumnID(QStringLiteral("C1"));
    added->setValue(QStringLiteral("z"));
    added->setColumn(c1);
    // Row 9 already has an "x" in C1. Counting goes by the column's cells and not by rows, so both
    // texts count.
    added->setRow(stored->DIrowWithID(9));
    // If the changes had been saved by now, the check below would no longer cover the unsaved
    // case.
    ASSERT_TRUE(main()->hasChanges());
    const auto changed = stored->countsForDistinctValuesInColumnID("C1");
    ASSERT_TRUE(changed);
    EXPECT_EQ(sorted(*changed), sorted(walked(*stored, "C1")));
    EXPECT_EQ(sorted(*changed), (QMap<QString, int>{{"x", 2}, {"y", 1}, {"z", 1}, {"", 2}, {"x ", 1}, {"é", 1}, {"e\u0301", 1}}));
}

// A column of many different texts, some long, each kept a few times: the store's grouping
// grows as it reads and still counts each text once, under its own text.
TEST_F(RowAggregatesTest, Counts_GroupedByTheStore_OfManyDifferentTexts)
{
    QList<std::pair<QString, QString>> cells;
    QMap<QString, int> expected;
    for (int i = 0; i < 1500; ++i) {
        // Gives 700 different texts: kinds 0 to 99 come up three times and 100 to 699 twice, 300 +
        // 1200 = 1500 cells. Each seventh kind is a long text that differs from the other long
        // ones only in its closing number, so comparing just the start would merge them.
        const int kind = i % 700;
        const QString text = kind % 7 == 0 ? QStringLiteral("a long text past the short ones, number %1").arg(kind)
                                           : QStringLiteral("v%1").arg(kind);
        cells.append({text, QString::number(i)});
        ++expected[text];
    }
    const Ref<ZLDataItem> item = itemWithRows(cells);
    const QString itemID = item->dataItemID();
    save();
    main()->reset();
    const Ref<ZLDataItem> stored = main()->fetchOne<ZLDataItem>(platform::store::Key("dataItemID") == itemID);
    ASSERT_TRUE(stored);
    // Asks for both columns in one call; the result holds one set of counts per column ID, which
    // must not mix.
    const auto counts = stored->countsForDistinctValuesInColumnIDs({QStringLiteral("C1"), QStringLiteral("C2")});
    EXPECT_EQ(sorted(counts.value("C1")), expected);
    // C2 holds the row's index, so no text repeats and there are as many groups as rows.
    EXPECT_EQ(counts.value("C2").size(), 1500);
    EXPECT_EQ(counts.value("C2").value("1499"), 1);
}

} // namespace
} // namespace slicers
