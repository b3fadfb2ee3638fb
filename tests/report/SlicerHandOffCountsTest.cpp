// What the report screen hands the slicer filter screen, checked against a plain walk over every
// cell of each counted column: a seeded grid with blank, repeated and look-alike values, several
// slicers (one on a column the item lacks, one without a mapping, one on a column the grid also
// shows), two columns sharing an identifier, and the same again with unsaved edits, deletions
// and insertions, and after changes saved elsewhere and merged.

#include "report/TemplatesViewController.h"

#include "tests/Model/SharedStoreTest.h"

#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIColumn.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLGrid.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLSlicer.h"
#include "Model/CoreData/ZLSlicerMappings.h"
#include "Model/CoreData/ZLSlicerValue.h"

#include "platform/foundation/Dispatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace slicerhandoffcountstest {

using platform::store::Key;
using platform::store::Ref;

// Enough rows for each text of the pool to turn up many times in a column: 240 rows spread over 13
// texts give about 18 cells for each.
constexpr int kRows = 240;
constexpr int kColumns = 7;

// Blank, repeated and look-alike texts: the counts must keep every one apart.
const QStringList kPool{QString(), QStringLiteral(""), QStringLiteral("Open"), QStringLiteral("open"), QStringLiteral("Open "),
                        QStringLiteral("Done"), QStringLiteral("\u00e9"), QStringLiteral("e\u0301"), QStringLiteral("V1"),
                        QStringLiteral("V2"), QStringLiteral("V3"), QStringLiteral("42"), QStringLiteral("4.20")};

// The counts as a walk over every cell of the first column with that identifier makes them.
std::optional<QHash<QString, int>> walkedCounts(const ZLDataItem &item, const QString &columnID)
{
    // A column the item lacks gives no value at all, which differs from an empty table: that one
    // means the column exists but has no cells left to count.
    const Ref<ZLDIColumn> column = item.DIcolumnWithID(columnID);
    if (!column)
        return std::nullopt;
    // QString compares code unit by code unit, so "Open" and "Open " or the two spellings of the
    // accented letter get separate entries. A null and an empty string are equal in Qt and share
    // one entry.
    QHash<QString, int> counts;
    for (const Ref<ZLDICell> &cell : column->cells())
        if (!cell->isDeleted())
            ++counts[cell->value()];
    return counts;
}

std::string keyText(const FilterKey &key)
{
    // Keys are compared by what they hold, because the expected and the actual hand-off each make
    // their own key objects. Every field is written out, so a wrong data type or slicer identifier
    // shows as a different line.
    return QStringLiteral("[%1|%2|%3|%4|%5]")
        .arg(key.filterName(), key.filterID(), key.dataType(), key.isSingleSelect() ? QStringLiteral("single") : QStringLiteral("many"),
             key.slicerID())
        .toStdString();
}

// One line per entry, in a stable order; value lists kept in their order or sorted.
std::vector<std::string> lines(const ZLFilterHandOff::Values &values, bool sortValues)
{
    // Turning the entries into sorted lines takes the order of the container out of the
    // comparison, while the order inside a value list is kept unless the caller asks for sorting.
    std::vector<std::string> result;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        QStringList texts = it.value();
        if (sortValues)
            texts.sort();
        std::string line = keyText(*it.key()) + " =";
        for (const QString &text : texts)
            line += " <" + text.toStdString() + ">";
        result.push_back(line);
    }
    std::sort(result.begin(), result.end());
    return result;
}

// One line for each column and value, so a failure names the very text whose count is off.
std::vector<std::string> lines(const QHash<QString, QHash<QString, int>> &counts)
{
    std::vector<std::string> result;
    for (auto column = counts.cbegin(); column != counts.cend(); ++column)
        for (auto value = column->cbegin(); value != column->cend(); ++value)
            result.push_back(column.key().toStdString() + " <" + value.key().toStdString() + "> " + std::to_string(value.value()));
    std::sort(result.begin(), result.end());
    return result;
}

// The fixture stores one seeded grid, works out the hand-off by the slow walk in expected(), and
// compares it with the real one in expectSameAsWalked(). Tests call reload() first and then change
// cells through the same context.
class SlicerHandOffCountsTest : public SharedStoreTest
{
protected:
    Ref<ZLReport> report;
    Ref<ZLGrid> grid;
    Ref<ZLDataItem> item;
    // In the order of creation, and used only while SetUp makes the cells. reload() empties the
    // list, after which column() finds the columns in the store.
    std::vector<Ref<ZLDIColumn>> columns;
    // After reload() these follow the item's own row order, so an index then stands for a place in
    // that order and not for the loop counter of SetUp.
    std::vector<Ref<ZLDIRow>> rows;

    void SetUp() override
    {
        SharedStoreTest::SetUp();
        // The fixed seed gives the same grid on every run. The values are taken by remainder and
        // not through a distribution, whose results may differ between standard libraries.
        std::mt19937 random(20170305);
        report = main()->insert<ZLReport>();
        report->setReportID(QStringLiteral("R"));
        grid = main()->insert<ZLGrid>();
        grid->setTemplateID(QStringLiteral("T_GRID"));
        item = main()->insert<ZLDataItem>();
        item->setDataItemID(QStringLiteral("DI"));
        grid->setDataItem(item);
        for (int c = 0; c < kColumns; ++c) {
            Ref<ZLDIColumn> column = main()->insert<ZLDIColumn>();
            // The last column shares the identifier of the one before it.
            column->setColumnID(QStringLiteral("C%1").arg(std::min(c, kColumns - 2)));
            // One column has another data type, because the type taken from the item's column is
            // part of a slicer's key while a tab filter takes it from the grid column.
            column->setDataType(c == 4 ? QStringLiteral("System.Int32") : QStringLiteral("System.String"));
            column->setDataItem(item);
            columns.push_back(column);
        }
        // Grid columns: every item column, one the item lacks, one without a data-item column
        // and one shown twice.
        int ordinal = 0;
        // Each call takes the current ordinal for the identifier and the position and then raises
        // it, so the grid columns come out in the order of the calls.
        const auto gridColumn = [&](const QString &dataItemColumnID, const QString &name) {
            Ref<ZLGridColumn> column = main()->insert<ZLGridColumn>();
            column->setColumnID(QStringLiteral("GC%1").arg(ordinal));
            column->setDataItemColumnID(dataItemColumnID);
            column->setColumnFriendlyName(name);
            column->setDataType(QStringLiteral("System.String"));
            column->setOrdinal(ordinal++);
            column->setGrid(grid);
        };
        // The loop gives C0 to C5, one grid column for each identifier. The second item column
        // called C5 gets none of its own.
        for (int c = 0; c < kColumns - 1; ++c)
            gridColumn(QStringLiteral("C%1").arg(c), QStringLiteral("Column %1").arg(c));
        gridColumn(QStringLiteral("C_MISSING"), QStringLiteral("Missing"));
        gridColumn(QString(), QStringLiteral("Nothing"));
        gridColumn(QStringLiteral("C3"), QStringLiteral("Column 3 again"));

        // S0 on C0, S1 on C1 (single select), S2 on a column the item lacks, S3 without a mapping
        // for this grid, S4 on C5, the column whose identifier two columns share.
        const std::vector<std::pair<QString, QString>> slicers{
            {"S0", "C0"}, {"S1", "C1"}, {"S2", "C_GONE"}, {"S3", QString()}, {"S4", "C5"}};
        // A null column stands for a slicer without a mapping here, which is why S3 gets one for
        // another template below.
        for (const auto &[slicerID, columnID] : slicers) {
            Ref<ZLSlicer> slicer = main()->insert<ZLSlicer>();
            slicer->setSlicerID(slicerID);
            slicer->setName(QStringLiteral("Slicer ") + slicerID);
            slicer->setIsSingleSelect(slicerID == QLatin1String("S1"));
            slicer->setReport(report);
            // Every slicer offers the whole pool, including the blank entries, so the value lists
            // are long enough for a wrong order to show.
            for (const QString &text : kPool) {
                Ref<ZLSlicerValue> value = main()->insert<ZLSlicerValue>();
                value->setValue(text);
                value->setSlicer(slicer);
            }
            Ref<ZLSlicerMappings> mapping = main()->insert<ZLSlicerMappings>();
            // S3 is mapped, but to another template. A lookup that took any mapping instead of the
            // one for this grid would wrongly find C0.
            mapping->setTabID(columnID.isNull() ? QStringLiteral("T_OTHER") : QStringLiteral("T_GRID"));
            mapping->setSourceColumnID(columnID.isNull() ? QStringLiteral("C0") : columnID);
            mapping->setSlicer(slicer);
        }

        for (int r = 0; r < kRows; ++r) {
            Ref<ZLDIRow> row = main()->insert<ZLDIRow>();
            // Some rows share their identifier.
            row->setRowID(r % 37 == 5 ? 1 : r + 1);
            row->setDataItem(item);
            rows.push_back(row);
            for (int c = 0; c < kColumns; ++c) {
                // Some rows have no cell in some columns.
                if (random() % 11 == 0)
                    continue;
                Ref<ZLDICell> cell = main()->insert<ZLDICell>();
                cell->setColumnID(columns[size_t(c)]->columnID());
                const QString text = kPool[qsizetype(random() % size_t(kPool.size()))];
                // For the null text the value is never set, so the cell is stored without one,
                // unlike a cell that was given an empty string.
                if (!text.isNull())
                    cell->setValue(text);
                // The cell belongs to a column by this relation. For the two columns called C5 the
                // identifier alone cannot tell whose cell it is.
                cell->setColumn(columns[size_t(c)]);
                cell->setRow(row);
            }
        }
        // A cell of the item's column whose row is gone, one whose row belongs to another item,
        // and another item's cells, which no count may see.
        Ref<ZLDICell> orphan = main()->insert<ZLDICell>();
        orphan->setColumnID(QStringLiteral("C2"));
        orphan->setValue(QStringLiteral("Open"));
        orphan->setColumn(columns[2]);
        Ref<ZLDataItem> other = main()->insert<ZLDataItem>();
        other->setDataItemID(QStringLiteral("DI_OTHER"));
        Ref<ZLDIColumn> otherColumn = main()->insert<ZLDIColumn>();
        otherColumn->setColumnID(QStringLiteral("C2"));
        otherColumn->setDataItem(other);
        Ref<ZLDIRow> otherRow = main()->insert<ZLDIRow>();
        otherRow->setRowID(1);
        otherRow->setDataItem(other);
        // Both cells hang on the other item's row. The one in columns[2] counts for C2, the one in
        // otherColumn does not, so "Elsewhere" must come out as 1.
        for (const Ref<ZLDIColumn> &column : {columns[2], otherColumn}) {
            Ref<ZLDICell> cell = main()->insert<ZLDICell>();
            cell->setColumnID(QStringLiteral("C2"));
            cell->setValue(QStringLiteral("Elsewhere"));
            cell->setColumn(column);
            cell->setRow(otherRow);
        }
        save();
    }

    // The hand-off the way it is specified, with every count walked over the column's cells.
    ZLFilterHandOff expected(const TabContainerViewController::SlicersDict &chosen,
                             const std::optional<TabContainerViewController::FilterDict> &tabFilter) const
    {
        ZLFilterHandOff handOff;
        QSet<QString> slicerColumnIDs;
        for (const Ref<ZLSlicer> &slicer : report->slicersArray()) {
            // Three cases follow: S0, S1 and S4 have a mapping and a column; S2 has a mapping
            // only, so its key keeps C_GONE but has no data type or counts; S3 has neither.
            const Ref<ZLSlicerMappings> mapping = slicer->mappingForTemplateID(grid->templateID());
            const QString sourceColumnID = mapping ? mapping->sourceColumnID() : QString();
            const Ref<ZLDIColumn> column = mapping ? item->DIcolumnWithID(sourceColumnID) : Ref<ZLDIColumn>();
            if (mapping)
                if (const auto counts = walkedCounts(*item, sourceColumnID))
                    handOff.dataItemCountsDict.insert(sourceColumnID, *counts);
            // Remembered so that the loop over the grid columns leaves these out: a column a
            // slicer filters is not offered as a tab filter too.
            if (column)
                slicerColumnIDs.insert(column->columnID());
            QStringList values;
            for (const Ref<ZLSlicerValue> &value : slicer->valuesArray())
                values << value->value();
            handOff.reportFilterValues.insert(FilterKey::initWithName(slicer->name(), sourceColumnID, column ? column->dataType() : QString(),
                                                                      slicer->isSingleSelect(), slicer->slicerID()),
                                              values);
        }
        // The choice is keyed by slicer identifier. The key is built just as for the full value
        // lists, so that a choice can be matched to its list.
        for (auto it = chosen.cbegin(); it != chosen.cend(); ++it) {
            const Ref<ZLSlicer> slicer = report->slicerByID(it.key());
            const Ref<ZLSlicerMappings> mapping = slicer->mappingForTemplateID(grid->templateID());
            const Ref<ZLDIColumn> column = mapping ? item->DIcolumnWithID(mapping->sourceColumnID()) : Ref<ZLDIColumn>();
            QStringList values;
            for (const Ref<ZLSlicerValue> &value : it.value())
                values << value->value();
            handOff.reportSelectedFilterValues.insert(FilterKey::initWithName(slicer->name(), mapping ? mapping->sourceColumnID() : QString(),
                                                                              column ? column->dataType() : QString(),
                                                                              slicer->isSingleSelect(), it.key()),
                                                      values);
        }
        for (const Ref<ZLGridColumn> &column : grid->columnsArray()) {
            const QString columnID = column->dataItemColumnID();
            // With S0, S1 and S4 on C0, C1 and C5, those three grid columns drop out here, and so
            // does the one without a data-item column. C_MISSING drops out below for want of
            // counts.
            if (columnID.isEmpty() || slicerColumnIDs.contains(columnID))
                continue;
            const auto counts = walkedCounts(*item, columnID);
            if (!counts)
                continue;
            // Four entries remain: C2, C3, C4 and C3 again. The two for C3 differ by their
            // friendly name only, and both write the same counts under the one identifier.
            handOff.tabFilterValues.insert(FilterKey::initWithName(column->columnFriendlyName(), columnID, column->dataType(), false,
                                                                   QStringLiteral("")),
                                           counts->keys());
            handOff.dataItemCountsDict.insert(columnID, *counts);
        }
        // The tab's own choice is passed on as it came. Having none at all stays different from
        // having an empty one.
        handOff.tabSelectedFilterValues = tabFilter;
        return handOff;
    }

    TabContainerViewController::SlicersDict chosen() const
    {
        // S0 picks two ordinary values, S3 a blank one on a slicer without a mapping, and S4 the
        // two-character spelling of the accented letter, which must not bring in the
        // single-character one.
        return {{QStringLiteral("S0"), report->slicerByID(QStringLiteral("S0"))->slicerValuesForStringArray({"Open", "V2"})},
                {QStringLiteral("S3"), report->slicerByID(QStringLiteral("S3"))->slicerValuesForStringArray({""})},
                {QStringLiteral("S4"), report->slicerByID(QStringLiteral("S4"))->slicerValuesForStringArray({"e\u0301"})}};
    }

    void expectSameAsWalked(const char *when)
    {
        SCOPED_TRACE(when);
        // C2 has no slicer, so this key is one the screen could really hold as a tab filter, with
        // the same name, column and type as the grid column.
        const FilterKeyRef status = FilterKey::initWithName(QStringLiteral("Column 2"), QStringLiteral("C2"), QStringLiteral("System.String"),
                                                            false, QStringLiteral(""));
        const TabContainerViewController::FilterDict tabFilter{{status, {QStringLiteral("Done")}}};
        for (const bool withChoice : {false, true}) {
            SCOPED_TRACE(withChoice ? "with chosen slicers and a tab filter" : "with nothing chosen");
            const TabContainerViewController::SlicersDict slicers = withChoice ? chosen() : TabContainerViewController::SlicersDict();
            const std::optional<TabContainerViewController::FilterDict> filter =
                withChoice ? std::optional(tabFilter) : std::nullopt;
            // Both sides are worked out from the same live objects at the same moment, so unsaved
            // edits reach the walk just as they reach the code under test.
            const ZLFilterHandOff want = expected(slicers, filter);
            const ZLFilterHandOff got = TemplatesViewController::filterHandOff(report, grid, slicers, filter);
            EXPECT_EQ(lines(got.dataItemCountsDict), lines(want.dataItemCountsDict));
            // The slicer values are compared unsorted: their order is part of what the filter
            // screen is given.
            EXPECT_EQ(lines(got.reportFilterValues, false), lines(want.reportFilterValues, false));
            EXPECT_EQ(lines(got.reportSelectedFilterValues, false), lines(want.reportSelectedFilterValues, false));
            // The distinct values of a column come in no particular order.
            EXPECT_EQ(lines(got.tabFilterValues, true), lines(want.tabFilterValues, true));
            // This has to stop the check when it fails, because the value is read through the
            // optional just below.
            ASSERT_EQ(got.tabSelectedFilterValues.has_value(), withChoice);
            if (withChoice) {
                EXPECT_EQ(lines(*got.tabSelectedFilterValues, false), lines(tabFilter, false));
            }
        }
    }

    // Reopens the store's objects, as a report opened after the import sees them.
    void reload()
    {
        // The reset drops the context's objects, so every reference the fixture holds must be
        // fetched anew before it is used.
        main()->reset();
        report = main()->fetchOne<ZLReport>(Key(QStringLiteral("reportID")) == QStringLiteral("R"));
        grid = main()->fetchOne<ZLGrid>(Key(QStringLiteral("templateID")) == QStringLiteral("T_GRID"));
        item = main()->fetchOne<ZLDataItem>(Key(QStringLiteral("dataItemID")) == QStringLiteral("DI"));
        ASSERT_TRUE(report && grid && item);
        columns.clear();
        const QList<Ref<ZLDIRow>> all = item->rowsArray();
        rows.assign(all.cbegin(), all.cend());
    }

    Ref<ZLDIColumn> column(int c) const
    {
        // By store key, the order the columns were made in.
        QList<Ref<ZLDIColumn>> all = item->columns();
        // The two columns called C5 cannot be told apart by identifier. Ordered by store key,
        // column(5) is the first of them, the one that is counted, and column(6) the second.
        std::sort(all.begin(), all.end(), [](const Ref<ZLDIColumn> &a, const Ref<ZLDIColumn> &b) {
            return a->objectID().key < b->objectID().key;
        });
        // An index outside the list gives an empty reference instead of a read past its end.
        return all.value(c);
    }
};

TEST_F(SlicerHandOffCountsTest, StoredItem_CountsAsTheWalkOverEveryCell)
{
    reload();
    // With no change pending, the counts have to come from stored data, the case in which a count
    // could be made by the store itself.
    ASSERT_FALSE(main()->hasChanges());
    expectSameAsWalked("as stored");
    // The known figures of one column, so an oracle gone wrong with the code shows too.
    const ZLFilterHandOff handOff = TemplatesViewController::filterHandOff(report, grid, {}, std::nullopt);
    ASSERT_TRUE(handOff.dataItemCountsDict.contains(QStringLiteral("C2")));
    const QHash<QString, int> c2 = handOff.dataItemCountsDict.value(QStringLiteral("C2"));
    int total = 0;
    for (int count : c2)
        total += count;
    // The sum takes in each cell of the column, the one without a row and the one on the other
    // item's row included, so a cell dropped or counted twice shows here.
    EXPECT_EQ(total, column(2)->cellsCount());
    // Two cells hold this text, but only one is in a column of this item.
    EXPECT_EQ(c2.value(QStringLiteral("Elsewhere")), 1);
    // Slicer columns are no tab filters; the missing column and the empty one give none.
    for (auto it = handOff.tabFilterValues.cbegin(); it != handOff.tabFilterValues.cend(); ++it) {
        EXPECT_NE(it.key()->filterID(), QStringLiteral("C0"));
        EXPECT_NE(it.key()->filterID(), QStringLiteral("C_MISSING"));
        EXPECT_FALSE(it.key()->filterID().isEmpty());
    }
    // S2 is mapped to a column the item lacks, so no entry may appear for it, not even an empty
    // one.
    EXPECT_FALSE(handOff.dataItemCountsDict.contains(QStringLiteral("C_GONE")));
}

TEST_F(SlicerHandOffCountsTest, UnsavedChanges_AreCountedAsTheCellsHoldThem)
{
    reload();
    // A seed of its own, so the choice of edits repeats from run to run and does not hang on how
    // many numbers SetUp drew.
    std::mt19937 random(42);
    // Edits, blanks, deletions of cells and of whole rows, new cells and a new column.
    for (int k = 0; k < 60; ++k) {
        const Ref<ZLDIRow> &row = rows[size_t(random() % rows.size())];
        const QList<Ref<ZLDICell>> cells = row->cells();
        // Earlier rounds delete cells, and the same row can be drawn again, so a row may have none
        // left. The remainder below would then divide by zero.
        if (cells.isEmpty())
            continue;
        const Ref<ZLDICell> &cell = cells[qsizetype(random() % size_t(cells.size()))];
        // The 60 rounds share out evenly, at most 15 of each kind: a new text, a blank, a deletion
        // and another text from the pool.
        switch (k % 4) {
        case 0: cell->setValue(QStringLiteral("Edited")); break;
        case 1: cell->setValue(QString()); break;
        case 2: main()->deleteObject(cell.get()); break;
        default: cell->setValue(kPool[qsizetype(random() % size_t(kPool.size()))]); break;
        }
    }
    main()->deleteObject(rows[7].get());
    // Only the first deletion is processed at once. The second row is still waiting when the new
    // cells are made, so deletions in both states go into the count.
    main()->processPendingChanges();
    main()->deleteObject(rows[8].get());
    // Column 1 has a slicer, column 3 is shown by two grid columns, and column 5 shares its
    // identifier, so an added cell reaches each way of counting.
    for (int c : {1, 3, 5}) {
        Ref<ZLDICell> added = main()->insert<ZLDICell>();
        added->setColumnID(column(c)->columnID());
        added->setValue(QStringLiteral("Added"));
        added->setColumn(column(c));
        added->setRow(rows[3]);
    }
    // A cell moved from one column to another.
    const Ref<ZLDICell> moved = rows[10]->cells().value(0);
    ASSERT_TRUE(moved);
    // Only the relation changes, the cell's own column identifier stays. It has to leave the count
    // of its old column, and as column 6 is the second C5 it adds to none of the counts.
    moved->setColumn(column(6));
    ASSERT_TRUE(main()->hasChanges());
    expectSameAsWalked("with unsaved changes");

    save();
    // Saving must not alter a count: the same comparison now runs on the same cells with nothing
    // pending.
    expectSameAsWalked("saved");
}

TEST_F(SlicerHandOffCountsTest, ChangesAfterAHandOff_ShowInTheNext)
{
    reload();
    expectSameAsWalked("first");
    // Each call makes a whole new hand-off, so a count remembered from an earlier one would show.
    // A column or text that is not there reads as 0.
    const auto countOf = [&](const QString &columnID, const QString &value) {
        return TemplatesViewController::filterHandOff(report, grid, {}, std::nullopt)
            .dataItemCountsDict.value(columnID)
            .value(value);
    };
    const int before = countOf(QStringLiteral("C3"), QStringLiteral("Fresh"));
    EXPECT_EQ(before, 0);

    // Unsaved, then saved.
    Ref<ZLDICell> cell = rows[0]->DIcellForDIcolumnID(QStringLiteral("C3"));
    // SetUp leaves out about one cell in eleven, so this row may have none in C3, and one is then
    // made.
    if (!cell) {
        cell = main()->insert<ZLDICell>();
        cell->setColumnID(QStringLiteral("C3"));
        cell->setColumn(column(3));
        cell->setRow(rows[0]);
    }
    cell->setValue(QStringLiteral("Fresh"));
    // The value is not saved yet, so the count has to take in what the context holds and not only
    // what the store file does.
    EXPECT_EQ(countOf(QStringLiteral("C3"), QStringLiteral("Fresh")), 1);
    save();
    EXPECT_EQ(countOf(QStringLiteral("C3"), QStringLiteral("Fresh")), 1);
    expectSameAsWalked("after a save");

    // Saved by the background context and merged into the main one.
    bool saved = false;
    ZLCoreData::perfomOnBackContextWaitAndSave(
        [] {
            const ZLCoreData::ContextRef back = ZLCoreData::backgroundContext();
            // The objects of the main context are not used here. The background context fetches
            // the item for itself by its identifier.
            const Ref<ZLDataItem> there = back->fetchOne<ZLDataItem>(Key(QStringLiteral("dataItemID")) == QStringLiteral("DI"));
            ASSERT_TRUE(there);
            for (const Ref<ZLDIRow> &row : there->rowsArray().mid(0, 5))
                if (const Ref<ZLDICell> c = row->DIcellForDIcolumnID(QStringLiteral("C3")))
                    c->setValue(QStringLiteral("Merged"));
        },
        [&](bool ok) {
            EXPECT_TRUE(ok);
            saved = true;
        },
        false);
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return saved; }, 20000));
    // The save may be reported before its changes have reached the main context, so the merge gets
    // a wait of its own. A wait that runs out is caught by the check below.
    platform::dispatch::runMainUntil([&] { return countOf(QStringLiteral("C3"), QStringLiteral("Merged")) > 0; }, 20000);
    EXPECT_GT(countOf(QStringLiteral("C3"), QStringLiteral("Merged")), 0);
    // Beyond the one text waited for, every count must again agree with a walk over the merged
    // cells.
    expectSameAsWalked("after a merge");
}

} // namespace slicerhandoffcountstest
