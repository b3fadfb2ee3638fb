/*
 * Checks the lookups of cells, rows and columns on a data item, and above all that they stay right
 * while objects change. Tests typically look something up first, then insert, change, delete or
 * merge from the background context, and look again, so that an answer kept from before would show
 * as stale. A cell can be reached in two ways, by its own columnID text or by the identifier of
 * the column it is linked to, and several tests make the two disagree. The last fixture compares
 * the bulk read of many rows with each row's own lookup, and counts cell objects to see whether
 * the bulk read loaded them. Tests with background work keep the main queue running until the
 * completion arrives.
 */
#include "DataItemsTestSupport.h"

#include "platform/foundation/Dispatch.h"
#include "platform/store/FetchRequest.h"

#include <QRegularExpression>

#include <optional>

namespace dataitems {
namespace {

class DataItemTest : public DataItemStoreTest
{
};

TEST_F(DataItemTest, CellLookups_FindCellByColumnAndRowAndNothingForGaps)
{
    Ref<ZLDataItem> item = dataItem();
    row(item.get(), 1, {{"C1", "a"}, {"C2", "b"}});
    // Row 2 has no C2 cell although column C2 exists through row 1, which separates a gap in the
    // grid from an unknown column or row.
    row(item.get(), 2, {{"C1", "c"}});

    ASSERT_TRUE(item->DIcellForDIColumnID("C2", 1));
    EXPECT_EQ(item->DIcellForDIColumnID("C2", 1)->value(), "b");
    EXPECT_EQ(item->DIcellForDIColumnID("C1", 2)->value(), "c");
    EXPECT_FALSE(item->DIcellForDIColumnID("C2", 2)); // row without that cell
    EXPECT_FALSE(item->DIrowWithID(2)->DIcellForDIcolumnID("C2"));
    EXPECT_FALSE(item->DIcellForDIColumnID("C9", 1));
    EXPECT_FALSE(item->DIcellForDIColumnID("C1", 7));
    EXPECT_FALSE(item->DIcolumnWithID("C9"));
    EXPECT_FALSE(item->getColumnWithID("c1")); // case-sensitive
    EXPECT_FALSE(item->DIrowWithID(7));
    EXPECT_FALSE(item->getRowWithID(7));
    EXPECT_EQ(item->DIcolumnWithID("C1")->DIcellForDIrowID(2)->value(), "c");
    EXPECT_FALSE(item->DIcolumnWithID("C2")->DIcellForDIrowID(2));
}

TEST_F(DataItemTest, DuplicateIdentifiers_AmbiguousLookupsGiveNothingAndFirstColumnIsFound)
{
    Ref<ZLDataItem> item = dataItem();
    Ref<ZLDIColumn> first = column(item.get(), "C1", "first");
    column(item.get(), "C1", "second");
    row(item.get(), 5, {});
    row(item.get(), 5, {});

    // The two column lookups differ on duplicates: getColumnWithID answers only when the match is
    // unique, while DIcolumnWithID returns the first column. Both row lookups return nothing for a
    // doubled rowID.
    EXPECT_FALSE(item->getColumnWithID("C1"));
    ASSERT_TRUE(item->DIcolumnWithID("C1"));
    EXPECT_EQ(item->DIcolumnWithID("C1")->name(), "first");
    EXPECT_FALSE(item->DIrowWithID(5));
    EXPECT_FALSE(item->getRowWithID(5));
}

TEST_F(DataItemTest, OrderedViews_ColumnsInTextOrderRowsNumerically)
{
    Ref<ZLDataItem> item = dataItem();
    column(item.get(), "C2");
    column(item.get(), "C10");
    column(item.get(), "C1");
    row(item.get(), 100, {});
    row(item.get(), 2, {});
    row(item.get(), 10, {});

    QStringList columnIDs;
    for (const Ref<ZLDIColumn> &c : item->columnsArray())
        columnIDs << c->columnID();
    // Identifiers sort as text, so "C10" comes before "C2". Rows sort as numbers; as text, 2, 10,
    // 100 would come out as 10, 100, 2.
    EXPECT_EQ(columnIDs, QStringList({"C1", "C10", "C2"}));
    QList<int> rowIDs;
    for (const Ref<ZLDIRow> &r : item->rowsArray())
        rowIDs << r->rowID();
    EXPECT_EQ(rowIDs, QList<int>({2, 10, 100}));
    // No row here has a cell, yet all three columns have an entry: the map is built from the
    // columns, keyed by columnID.
    const QVariantMap widest = item->getColumnsWidestValuesDict();
    EXPECT_EQ(widest.size(), 3);
    EXPECT_EQ(widest.value("C10").toString(), "WC10");
}

TEST_F(DataItemTest, OldDataArray_RecordsInColumnOrderWithEmptyTextsForMissingValues)
{
    Ref<ZLDataItem> item = dataItem();
    column(item.get(), "C2", "City");
    column(item.get(), "C1", "Customer");
    // The cells are given C2 first and C1 has a null value. The records must still start with C1
    // and show its value as an empty text.
    Ref<ZLDIRow> r = row(item.get(), 1, {{"C2", "Rome"}, {"C1", QString()}});

    const QVariantList records = r->oldDataArray();
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].toMap(), (QVariantMap{{"Name", "Customer"}, {"Value", ""}}));
    EXPECT_EQ(records[1].toMap(), (QVariantMap{{"Name", "City"}, {"Value", "Rome"}}));
    // The data item has two columns, but a row without cells gives no records: the list follows
    // the row's cells, not the columns.
    EXPECT_TRUE(row(item.get(), 2, {})->oldDataArray().isEmpty());
}

TEST_F(DataItemTest, CellsOfSearchResults_FoundThroughColumnButNotByColumnIDText)
{
    Ref<ZLDataItem> item = dataItem();
    // The final false leaves the cells without their own columnID text. The row's
    // DIcellForDIcolumnID compares that text and finds nothing, whereas the item's lookup and
    // fixedColumnValue go through the linked column and find "x".
    Ref<ZLDIRow> r = row(item.get(), 1, {{"C1", "x"}}, false);
    EXPECT_FALSE(r->DIcellForDIcolumnID("C1"));
    ASSERT_TRUE(item->DIcellForDIColumnID("C1", 1));
    EXPECT_EQ(r->fixedColumnValue("C1"), "x");
}

TEST_F(DataItemTest, CellIndex_SeesLaterInsertsChangesAndDeletes)
{
    Ref<ZLDataItem> item = dataItem();
    Ref<ZLDIRow> r = row(item.get(), 1, {{"C1", "a"}});
    // Both lookups come before any change, one with a hit and one with a miss, so an index kept
    // from here would have to be renewed to pass the checks below.
    ASSERT_TRUE(item->DIcellForDIColumnID("C1", 1));
    EXPECT_FALSE(item->DIcellForDIColumnID("C2", 1));

    // This row also brings column C2 into being, which the added cell is then linked to.
    row(item.get(), 2, {{"C2", "new"}});
    Ref<ZLDICell> added = main()->insert<ZLDICell>();
    added->setColumnID("C2");
    added->setValue("late");
    added->setColumn(item->DIcolumnWithID("C2"));
    added->setRow(r);
    ASSERT_TRUE(item->DIcellForDIColumnID("C2", 1));
    EXPECT_EQ(item->DIcellForDIColumnID("C2", 1)->value(), "late");
    EXPECT_EQ(r->DIcellForDIcolumnID("C2")->value(), "late");

    // Renumbering the row must move its cells as well: C1 is now reached under 3 and nothing is
    // left under 1.
    r->setRowID(3);
    EXPECT_FALSE(item->DIrowWithID(1));
    EXPECT_EQ(item->DIcellForDIColumnID("C1", 3)->value(), "a");

    main()->deleteObject(added.get());
    // The deletion is processed before the lookup, so the check covers the state after the pending
    // changes have been worked through.
    main()->processPendingChanges();
    EXPECT_FALSE(item->DIcellForDIColumnID("C2", 3));
}

// A row's own lookups are kept across changes that cannot move its cells (the row's other
// values, other entities), and follow every change of a cell or a column.
TEST_F(DataItemTest, RowCellLookups_FollowCellAndColumnChangesWhateverElseChanges)
{
    Ref<ZLDataItem> item = dataItem();
    Ref<ZLDIRow> r = row(item.get(), 1, {{"C1", "a"}, {"C2", "b"}});
    Ref<ZLDIRow> other = row(item.get(), 2, {});
    Ref<ZLDICell> c1 = r->DIcellForDIcolumnID("C1");
    ASSERT_TRUE(c1);
    // The cases run in order on the same objects and build on each other without a reset. After
    // the third the cell's own text is C9 for good, and after the fourth its column is K1, which
    // is why the later cases look under C9 and K1.
    const struct
    {
        const char *what;
        std::function<void()> change;
        const char *ownID;      // what DIcellForDIcolumnID finds it under
        const char *columnID;   // what fixedColumnValue finds it under
        bool inRow;
    } cases[] = {
        {"the row's own value", [&] { r->setRowID(7); }, "C1", "C1", true},
        {"another entity", [&] { item->setDataItemID(QStringLiteral("DI2")); }, "C1", "C1", true},
        {"the cell's identifier", [&] { c1->setColumnID("C9"); }, "C9", "C1", true},
        {"the column's identifier", [&] { item->DIcolumnWithID("C1")->setColumnID("K1"); }, "C9", "K1", true},
        {"the cell moved to another row", [&] { c1->setRow(other); }, "C9", "K1", false},
        {"the cell back", [&] { r->addCellsObject(c1.get()); }, "C9", "K1", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        // The lookup is compared with c1 first and the outcome with inRow, so one line covers both
        // finding the very same cell and not finding it.
        EXPECT_EQ(r->DIcellForDIcolumnID(QString::fromLatin1(c.ownID)) == c1, c.inRow);
        EXPECT_EQ(r->fixedColumnValue(QString::fromLatin1(c.columnID)), c.inRow ? QStringLiteral("a") : QString());
        // The other row must give the opposite answer: it finds the cell only while the cell has
        // been moved there.
        EXPECT_EQ(other->DIcellForDIcolumnID(QString::fromLatin1(c.ownID)) == c1, !c.inRow);
        EXPECT_EQ(r->DIcellForDIcolumnID("C2")->value(), "b");
    }
}

TEST_F(DataItemTest, CellIndex_SeesRowsMergedFromBackgroundImport)
{
    Ref<ZLDataItem> item = dataItem();
    row(item.get(), 1, {{"C1", "a"}});
    // The background work fetches DI1 and its column C1 from its own context, so both have to be
    // saved first.
    ASSERT_TRUE(main()->save());
    // A miss for row 2 is recorded before the import, so that a remembered miss would fail the
    // check after the merge.
    EXPECT_FALSE(item->DIrowWithID(2));

    std::optional<bool> saved;
    ZLCoreData::perfomOnBackContextAndSave(
        [] {
            const ZLCoreData::ContextRef back = ZLCoreData::backgroundContext();
            // The work uses its own copy of the data item, and takes the column from that copy
            // too, because `item` belongs to the main context.
            Ref<ZLDataItem> backItem = back->fetchOne<ZLDataItem>(platform::store::Key("dataItemID") == QStringLiteral("DI1"));
            Ref<ZLDIRow> r = back->insert<ZLDIRow>();
            r->setRowID(2);
            r->setDataItem(backItem);
            Ref<ZLDICell> cell = back->insert<ZLDICell>();
            cell->setColumnID("C1");
            cell->setValue("merged");
            cell->setColumn(backItem->DIcolumnWithID("C1"));
            cell->setRow(r);
        },
        [&saved](bool ok) { saved = ok; }, false);
    // The main queue has to keep running for the completion to arrive; the optional tells "not yet
    // called" from "called with false".
    ASSERT_TRUE(platform::dispatch::runMainUntil([&saved] { return saved.has_value(); }, 10000));
    ASSERT_TRUE(*saved);
    ASSERT_TRUE(item->DIcellForDIColumnID("C1", 2));
    EXPECT_EQ(item->DIcellForDIColumnID("C1", 2)->value(), "merged");
}

TEST_F(DataItemTest, PictureAndTileColour_StayInTheirRanges)
{
    Ref<ZLDIRow> r = row(dataItem().get(), 1, {});
    const QRegularExpression picture(QStringLiteral("/beta/SampleImages/r[1-6]\\.png$"));
    // One call says little about a range, so both getters are asked 200 times. Each colour part
    // must stay strictly below 1 while alpha is exactly 1.
    for (int i = 0; i < 200; ++i) {
        EXPECT_TRUE(picture.match(r->pictureURL()).hasMatch()) << r->pictureURL().toStdString();
        const QColor colour = r->backgroundColor();
        EXPECT_LT(colour.redF(), 1.0f);
        EXPECT_LT(colour.greenF(), 1.0f);
        EXPECT_LT(colour.blueF(), 1.0f);
        EXPECT_EQ(colour.alphaF(), 1.0f);
    }
}

TEST_F(DataItemTest, BatchDeletion_DeletesEveryCellAndCallsBackOnce)
{
    // The first pass deletes 2500 cells; the second has none to delete and must still call back
    // once.
    for (int count : {2500, 0}) {
        Ref<ZLDataItem> item = dataItem(QString::number(count));
        Ref<ZLDIColumn> c = column(item.get(), "C1");
        for (int i = 0; i < count; ++i) {
            Ref<ZLDIRow> r = main()->insert<ZLDIRow>();
            r->setRowID(i);
            r->setDataItem(item);
            Ref<ZLDICell> cell = main()->insert<ZLDICell>();
            cell->setColumn(c);
            cell->setRow(r);
        }
        ASSERT_TRUE(main()->save());

        int calls = 0;
        ZLDICell::deleteRelatedEntitiesInManagedObjectContext(main(), [&calls] { ++calls; });
        EXPECT_EQ(calls, 0); // returns at once
        platform::dispatch::runMainUntil([&calls] { return calls > 0; }, 20000);
        // The condition is never true, so this waits out its full time and gives a wrongly
        // repeated callback the chance to show up in the count.
        platform::dispatch::runMainUntil([] { return false; }, 50);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(main()->countForFetchRequest(platform::store::FetchRequest(ZLDICell::entityName())), 0);
        // The deletion must not leave the main context with changes that a later save would write.
        EXPECT_FALSE(main()->hasChanges());
        EXPECT_EQ(item->rowsCount(), count); // rows stay
    }
}

// Rows of every shape the fixed-column lookup tells apart, saved: a value, an empty and a missing
// one, a cell without its column, two cells on columns of one identifier, a column whose
// identifier is not the cell's own text, and a row without cells.
class FixedColumnValuesTest : public DataItemTest
{
protected:
    // The order of these identifiers fixes the layout of the flat result lists: row index times 3
    // plus identifier index. The K1 value of the fifth row is thus at 4 * 3 + 2 = 14.
    const QStringList ids{QStringLiteral("C1"), QStringLiteral("C2"), QStringLiteral("K1")};

    void SetUp() override
    {
        DataItemTest::SetUp();
        Ref<ZLDataItem> item = dataItem();
        row(item.get(), 1, {{"C1", "a"}, {"C2", "b"}});
        row(item.get(), 2, {{"C1", ""}, {"C2", QString()}});
        Ref<ZLDIRow> unlinked = row(item.get(), 3, {{"C2", "linked"}});
        // Its text says C1 but it has no column. Fixed-column lookups go through the column, so
        // row 3 has no C1 value.
        Ref<ZLDICell> loose = main()->insert<ZLDICell>();
        loose->setColumnID(QStringLiteral("C1"));
        loose->setValue(QStringLiteral("no column"));
        loose->setRow(unlinked);
        Ref<ZLDIRow> twice = row(item.get(), 4, {{"C1", "one"}});
        Ref<ZLDICell> again = main()->insert<ZLDICell>();
        again->setColumnID(QStringLiteral("C1"));
        again->setValue(QStringLiteral("two"));
        // This makes a second column that is also called C1. Row 4 then has one cell on each, and
        // its C1 value is ambiguous and therefore null.
        again->setColumn(column(item.get(), QStringLiteral("C1"), QStringLiteral("second C1")));
        again->setRow(twice);
        Ref<ZLDIRow> renamed = row(item.get(), 5, {{"C2", "kept"}});
        Ref<ZLDICell> onK1 = main()->insert<ZLDICell>();
        onK1->setColumnID(QStringLiteral("C1"));
        onK1->setValue(QStringLiteral("under K1"));
        // The text says C1 but the column is K1, so the value must appear under K1 and not under
        // C1.
        onK1->setColumn(column(item.get(), QStringLiteral("K1")));
        onK1->setRow(renamed);
        row(item.get(), 6, {});
        // storedRows resets the main context, which would discard all of these objects if they
        // were not saved.
        save();
    }

    // The rows as the store file holds them, in a context that holds none of their cells.
    static QList<Ref<ZLDIRow>> storedRows()
    {
        // The reset empties the main context, so rows obtained earlier should not be used
        // afterwards; each test takes fresh ones from here.
        main()->reset();
        const Ref<ZLDataItem> item = ZLCoreData::dataItemByID(QStringLiteral("DI1"));
        EXPECT_TRUE(item);
        return item ? item->rowsArray() : QList<Ref<ZLDIRow>>();
    }

    // What each row's own lookup answers.
    QList<QString> eachRowsOwn(const QList<Ref<ZLDIRow>> &rows) const
    {
        // Rows form the outer loop and identifiers the inner one, the same layout as
        // fixedColumnValues, so the two lists can be compared directly.
        QList<QString> values;
        for (const Ref<ZLDIRow> &r : rows)
            for (const QString &id : ids)
                values.append(r->fixedColumnValue(id));
        return values;
    }

    // Runs `work` in the background context and saves it, as the import does, until the main
    // context has merged the save.
    static void inBackground(const std::function<void(platform::store::Context &)> &work)
    {
        std::optional<bool> saved;
        ZLCoreData::perfomOnBackContextAndSave([work] { work(*ZLCoreData::backgroundContext()); }, [&saved](bool ok) { saved = ok; }, false);
        // A failed ASSERT here leaves only this helper; the calling test goes on to its own
        // checks.
        ASSERT_TRUE(platform::dispatch::runMainUntil([&saved] { return saved.has_value(); }, 10000));
        ASSERT_TRUE(*saved);
    }

    static qsizetype cellObjects()
    {
        qsizetype cells = 0;
        // Counts the cells the main context has registered. Zero after a read means the values
        // came without any cell object being made.
        for (const Ref<platform::store::ManagedObject> &object : main()->registeredObjects())
            cells += platform::store::ref_cast<ZLDICell>(object) ? 1 : 0;
        return cells;
    }
};

TEST_F(FixedColumnValuesTest, ReadFromTheStore_AreEachRowsOwnWithoutACellObject)
{
    QList<Ref<ZLDIRow>> rows = storedRows();
    ASSERT_EQ(rows.size(), 6);
    // Seven entries with three identifiers make 21 values, and the repeated row must get its
    // values again at the end.
    rows.append(rows.at(0)); // a row given twice
    const QList<QString> values = ZLDIRow::fixedColumnValues(rows, ids);
    // This has to come before eachRowsOwn, whose lookups load the cells.
    EXPECT_EQ(cellObjects(), 0);
    const QList<QString> expected{"a", "b", {}, "", {}, {}, {}, "linked", {}, {}, {}, {}, {}, "kept", "under K1", {}, {}, {}, "a", "b", {}};
    EXPECT_EQ(values, expected);
    // QString's == takes null and empty as equal, so the comparison above cannot tell row 2's
    // empty C1 at index 3 from its null C2 at index 4. Null is checked separately here.
    for (qsizetype i = 0; i < values.size(); ++i)
        EXPECT_EQ(values.at(i).isNull(), expected.at(i).isNull()) << i;
    EXPECT_EQ(values, eachRowsOwn(rows));
    // With the cells read, the rows answer from them, as before.
    EXPECT_GT(cellObjects(), 0);
    EXPECT_EQ(ZLDIRow::fixedColumnValues(rows, ids), expected);
}

TEST_F(FixedColumnValuesTest, UnsavedChangesOfCellsRowsAndColumns_Show)
{
    // Index 16 is the sixth row's C2 (5 * 3 + 1), null in the store because that row has no cells.
    // Index 12 is the fifth row's C1, null until column K1 is renamed to C1.
    const struct
    {
        const char *what;
        std::function<void(const QList<Ref<ZLDIRow>> &)> change;
        qsizetype at; // the value that changes
        QString shows;
    } cases[] = {
        {"a cell's value", [](const auto &rows) { rows.at(0)->DIcellForDIcolumnID("C1")->setValue("changed"); }, 0, "changed"},
        {"a cell inserted",
         [](const auto &rows) {
             Ref<ZLDICell> cell = main()->insert<ZLDICell>();
             cell->setColumnID(QStringLiteral("C2"));
             cell->setValue(QStringLiteral("new"));
             cell->setColumn(rows.at(5)->dataItem()->DIcolumnWithID("C2"));
             cell->setRow(rows.at(5));
         },
         16, "new"},
        {"a cell deleted", [](const auto &rows) { main()->deleteObject(rows.at(0)->DIcellForDIcolumnID("C2").get()); }, 1, {}},
        {"a cell moved to another row", [](const auto &rows) { rows.at(0)->DIcellForDIcolumnID("C2")->setRow(rows.at(5)); }, 16, "b"},
        {"a column's identifier", [](const auto &rows) { rows.at(4)->dataItem()->DIcolumnWithID("K1")->setColumnID("C1"); }, 12, "under K1"},
        {"a row deleted", [](const auto &rows) { main()->deleteObject(rows.at(0).get()); main()->processPendingChanges(); }, 0, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from the stored state with new row objects, and the rollback at the
        // end drops its change.
        const QList<Ref<ZLDIRow>> rows = storedRows();
        ASSERT_EQ(rows.size(), 6);
        c.change(rows);
        const QList<QString> values = ZLDIRow::fixedColumnValues(rows, ids);
        ASSERT_EQ(values.size(), 18);
        EXPECT_EQ(values.at(c.at), c.shows);
        // Checking one index alone would miss side effects, such as a moved cell still showing in
        // its old row; comparing all 18 values with the rows' own lookups catches them.
        EXPECT_EQ(values, eachRowsOwn(rows));
        main()->rollback();
    }
}

TEST_F(FixedColumnValuesTest, ReadAgain_AreKeptUntilACellOrColumnChanges)
{
    const QList<Ref<ZLDIRow>> rows = storedRows();
    ASSERT_EQ(rows.size(), 6);
    const QList<QString> first = ZLDIRow::fixedColumnValues(rows, ids);
    // Other values and entities may change; the rows answer as before, still without cells.
    rows.at(0)->setRowID(11);
    // Neither change can alter which cell stands in which column, so the values already read stay
    // good and no cell object may appear.
    rows.at(0)->dataItem()->setDataItemID(QStringLiteral("DI2"));
    EXPECT_EQ(ZLDIRow::fixedColumnValues(rows, ids), first);
    EXPECT_EQ(cellObjects(), 0);
    // Other identifiers are read for themselves.
    EXPECT_EQ(ZLDIRow::fixedColumnValues(rows, {QStringLiteral("K1")}).at(4), QStringLiteral("under K1"));
    // Asking for K1 alone must not disturb the answer for the full set. With a single identifier,
    // index 4 above was simply the fifth row.
    EXPECT_EQ(ZLDIRow::fixedColumnValues(rows, ids), first);
    EXPECT_EQ(cellObjects(), 0);

    // No rollback happens between these cases, so their changes add up. The two background ones
    // come first, while the main context has only its harmless unsaved changes.
    const struct
    {
        const char *what;
        std::function<void()> change;
        qsizetype at;
        QString shows;
    } cases[] = {
        // What an import saves in the background reaches the main context by its merge.
        {"a cell's value saved in the background",
         [] {
             inBackground([](platform::store::Context &back) {
                 // The cell is found by its value because the rows held by the test belong to the
                 // main context. "kept" is the fifth row's C2, index 4 * 3 + 1 = 13.
                 back.fetchOne<ZLDICell>(platform::store::Key(ZLDICell::Keys::value) == QStringLiteral("kept"))->setValue("imported");
             });
         },
         13, "imported"},
        {"a cell added in the background",
         [] {
             inBackground([](platform::store::Context &back) {
                 // The cell with "b" serves only to reach column C2 in the background context.
                 const Ref<ZLDICell> linked = back.fetchOne<ZLDICell>(platform::store::Key(ZLDICell::Keys::value) == QStringLiteral("b"));
                 Ref<ZLDICell> cell = back.insert<ZLDICell>();
                 cell->setColumnID(QStringLiteral("C2"));
                 cell->setValue(QStringLiteral("arrived"));
                 cell->setColumn(linked->column());
                 cell->setRow(back.fetchOne<ZLDIRow>(platform::store::Key(ZLDIRow::Keys::rowID) == 6));
             });
         },
         16, "arrived"},
        {"a cell's value", [&] { rows.at(1)->DIcellForDIcolumnID("C1")->setValue("changed"); }, 3, "changed"},
        {"a column's identifier", [&] { rows.at(0)->dataItem()->DIcolumnWithID("C2")->setColumnID("C9"); }, 1, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        // The bulk read comes before the rows' own lookups. Those load cell objects in the first
        // case, so the later cases also cover rows whose cells are already in memory.
        const QList<QString> values = ZLDIRow::fixedColumnValues(rows, ids);
        EXPECT_EQ(values.at(c.at), c.shows);
        EXPECT_EQ(values, eachRowsOwn(rows));
    }
}

} // namespace
} // namespace dataitems
