/*
 * Imports hand-made publisher replies and checks which data items, rows, cells, columns, slicer
 * values and performance records end up in the store. The fixture's rowsOf(), item() and dataOf()
 * nest into a reply, which goes in through importReportData(), saveData() or parseDataItemBack();
 * stored(), firstCells() and cellKeys() read the result back. Many tests import the same ID more
 * than once, because the stored update ID, kind and rows decide what a later reply may change.
 * Performance records are written by later background work, so tests that count new ones wait for
 * it. The failure tests rename a table and must rename it back before they read the store.
 */
#include "tests/import/ImportTestSupport.h"

#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIColumn.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDIRowSL.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLDataItemSL.h"
#include "Model/CoreData/ZLPerformance.h"
#include "Model/CoreData/ZLSlicerValue.h"
#include "platform/foundation/Log.h"

#include <QJsonDocument>

namespace importtest {
namespace {

// Fixture with the application APP in place, to which imported items are linked, plus builders for
// replies and readers for the stored result.
class DataItemImportTest : public ImportTest
{
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        importCatalogue(json(R"({"Applications": [{"ApplicationID": "APP", "IsDefault": true, "Folders": [{"FolderName": "F"}]}]})"));
    }

    // A null update ID leaves the key out, which is a case of its own for the import. The type
    // goes in as the structure type and decides whether and how the item is stored.
    static QJsonObject item(const QString &id, const QString &updateID, const QString &type, const QJsonArray &rows,
                            const QJsonArray &columns = defaultColumns())
    {
        QJsonObject object{{QStringLiteral("DataItemID"), id}, {QStringLiteral("StructureType"), type},
                           {QStringLiteral("Columns"), columns}, {QStringLiteral("Rows"), rows}};
        if (!updateID.isNull())
            object.insert(QStringLiteral("UpdateID"), updateID);
        return object;
    }

    // The first column has a name but no data type, the second a data type but no name, so both
    // optional keys are seen missing.
    static QJsonArray defaultColumns()
    {
        return QJsonArray{QJsonObject{{QStringLiteral("DataItemColumnID"), QStringLiteral("C1")}, {QStringLiteral("DataItemColumnName"), QStringLiteral("One")}},
                          QJsonObject{{QStringLiteral("DataItemColumnID"), QStringLiteral("C2")}, {QStringLiteral("DataType"), QStringLiteral("System.Int32")}}};
    }

    // Row IDs start at 1: rowsOf(2, "a") gives row 1 with "a-1" and "10", and row 2 with "a-2" and
    // "20". The second column is written as text because numbers do not become cells, so a row has
    // two cells.
    static QJsonArray rowsOf(int count, const QString &tag)
    {
        QJsonArray rows;
        for (int i = 1; i <= count; ++i)
            rows.append(QJsonObject{{QStringLiteral("ID"), i}, {QStringLiteral("C1"), QStringLiteral("%1-%2").arg(tag).arg(i)},
                                    {QStringLiteral("C2"), QString::number(i * 10)}});
        return rows;
    }

    // Without slicers the key is left out entirely and not sent as an empty list.
    static QJsonObject dataOf(const QJsonArray &items, const QJsonArray &slicers = {})
    {
        QJsonObject data{{QStringLiteral("Data"), items}};
        if (!slicers.isEmpty())
            data.insert(QStringLiteral("SlicerMembers"), slicers);
        return data;
    }

    // Also comes back empty when several items share the ID, which the test on duplicate copies
    // relies on.
    static Ref<ZLDataItem> stored(const QString &id) { return ZLCoreData::dataItemByID(id); }

    // The first cell texts of the item's rows by rowID.
    static QStringList firstCells(const QString &id)
    {
        QStringList texts;
        // A row without a C1 cell shows as "-", so it still counts. A missing item and an item
        // without rows both give an empty list.
        if (const Ref<ZLDataItem> found = stored(id))
            for (const Ref<ZLDIRow> &row : found->rowsArray())
                texts << (row->DIcellForDIcolumnID(QStringLiteral("C1")) ? row->DIcellForDIcolumnID(QStringLiteral("C1"))->value() : QStringLiteral("-"));
        return texts;
    }

    // The primary keys of all stored cells as one text. Rows that were deleted and written again
    // can have equal content, so the keys are what shows whether a re-import touched them.
    static QString cellKeys()
    {
        QString keys;
        sqlite3 *db = nullptr;
        // A connection of its own reads what is in the file, not what a context holds in memory.
        sqlite3_open(storeFile().toUtf8().constData(), &db);
        sqlite3_stmt *s = nullptr;
        // The inner ordering gives the list a steady order, so two results can be compared as
        // text.
        sqlite3_prepare_v2(db, "SELECT group_concat(Z_PK) FROM (SELECT Z_PK FROM ZLDICell ORDER BY Z_PK)", -1, &s, nullptr);
        // group_concat over an empty table still returns one row, holding NULL; without the second
        // check the text conversion would get a null pointer.
        if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_text(s, 0))
            keys = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
        // The statement has to be finalized first, since sqlite3_close refuses to close a
        // connection that still has one.
        sqlite3_finalize(s);
        sqlite3_close(db);
        return keys;
    }
};

// Takes all reports of the sample publisher through the import and compares them with the reply
// cell by cell, which covers combinations the small hand-made items do not.
TEST_F(DataItemImportTest, SamplePublisherDataItems_AreReadBackCellByCell)
{
    importCatalogue(Publisher::shared().catalogue());
    for (const QString &reportID : Publisher::shared().data().reportIDs()) {
        const QJsonObject data = Publisher::shared().report(reportID).value(QLatin1String("Data")).toObject();
        const CompletionRecord done = importReportData(data);
        EXPECT_EQ(done.calls, 1);
        EXPECT_TRUE(done.flag);
        EXPECT_TRUE(done.onMainThread);
        for (const QJsonValue &value : data.value(QLatin1String("Data")).toArray()) {
            const QJsonObject expected = value.toObject();
            const QString id = expected.value(QLatin1String("DataItemID")).toString();
            const Ref<ZLDataItem> found = stored(id);
            ASSERT_TRUE(found) << id.toStdString();
            EXPECT_EQ(found->updateID(), expected.value(QLatin1String("UpdateID")).toString());
            EXPECT_EQ(found->columnsCount(), expected.value(QLatin1String("Columns")).toArray().size());
            const QJsonArray rows = expected.value(QLatin1String("Rows")).toArray();
            ASSERT_EQ(found->rowsCount(), rows.size()) << id.toStdString();
            EXPECT_TRUE(ZLCoreData::currentApplication()->dataItemWithID(id));
            for (const QJsonValue &rowValue : rows) {
                const QJsonObject row = rowValue.toObject();
                const Ref<ZLDIRow> storedRow = found->DIrowWithID(row.value(QLatin1String("ID")).toInteger());
                ASSERT_TRUE(storedRow);
                int texts = 0;
                for (auto it = row.constBegin(); it != row.constEnd(); ++it) {
                    // Non-text values are skipped here because the import makes no cells of them;
                    // the numeric row ID is one such value.
                    if (!it.value().isString())
                        continue;
                    ++texts;
                    const Ref<ZLDICell> cell = storedRow->DIcellForDIcolumnID(it.key());
                    ASSERT_TRUE(cell) << it.key().toStdString();
                    EXPECT_EQ(cell->value(), it.value().toString());
                    ASSERT_TRUE(cell->column());
                    EXPECT_EQ(cell->column()->columnID(), it.key());
                }
                // The loop shows that no text is missing; equal counts show that no extra cell was
                // added.
                EXPECT_EQ(storedRow->cellsCount(), texts);
            }
        }
    }
    EXPECT_GT(countOf<ZLPerformance>(), 0);
}

TEST_F(DataItemImportTest, Progress_OfAnUnchangedAndATwoRowItemWithSlicers)
{
    // Stores A under u1 first, so the next reply finds it unchanged and the progress covers both a
    // skipped and a parsed item.
    importReportData(dataOf({item(QStringLiteral("A"), QStringLiteral("u1"), QStringLiteral("Regular"), rowsOf(3, QStringLiteral("a")))}));
    ProgressRecord progress;
    const CompletionRecord done = importReportData(
        dataOf({item(QStringLiteral("A"), QStringLiteral("u1"), QStringLiteral("Regular"), rowsOf(5, QStringLiteral("x"))),
                item(QStringLiteral("B"), QStringLiteral("u1"), QStringLiteral("Regular"), rowsOf(2, QStringLiteral("b")))},
               {QJsonObject{{QStringLiteral("ID"), QStringLiteral("S1")},
                            {QStringLiteral("Members"), QJsonArray{QStringLiteral("(ALL)"), QStringLiteral("East"), QStringLiteral("West")}}}}),
        progress.callback());
    EXPECT_TRUE(done.flag);
    // The items share the span from 0.05 to 0.85, 0.4 for each of the two. A is skipped and
    // reports nothing. B starts at 0.45 and reports 0.05, 0.1, 0.55 and 1.0 of its share: 0.47,
    // 0.49, 0.67 and 0.85. The three members share 0.86 to 0.96; "(ALL)" reports no step, the
    // second ends at 0.86 + 0.2 / 3 and the third at 0.96. The second 0.96 and 1.0 close the
    // import.
    expectProgress(progress.taken(), {0.05f, 0.47f, 0.49f, 0.67f, 0.85f, 0.86f, 0.86f + 0.2f / 3, 0.96f, 0.96f, 1.0f});
    // The unchanged item kept its rows although the reply listed others.
    EXPECT_EQ(firstCells(QStringLiteral("A")), (QStringList{QStringLiteral("a-1"), QStringLiteral("a-2"), QStringLiteral("a-3")}));
    platform::Error error;
    const QList<Ref<ZLSlicerValue>> values = main()->fetch<ZLSlicerValue>(platform::store::Predicate(), &error);
    // Three members but two values: "(ALL)" is not stored.
    ASSERT_EQ(values.size(), 2);
}

// The reply's rows are taken when its update ID differs from the stored one. Two missing IDs count
// as equal, but the ID of zeros leads to a rebuild even when both sides have it.
TEST_F(DataItemImportTest, UpdateIdentifiers_DecideWhetherTheRowsAreRebuilt)
{
    struct Case
    {
        QString storedUpdateID;
        QString replyUpdateID;
        bool rebuilt;
    };
    const QString zero = QStringLiteral("00000000-0000-0000-0000-000000000000");
    const Case cases[] = {
        {QStringLiteral("u1"), QStringLiteral("u1"), false},
        {QStringLiteral("u1"), QStringLiteral("u2"), true},
        {zero, zero, true},
        {QString(), QString(), false},
        {QString(), QStringLiteral("u1"), true},
    };
    int n = 0;
    for (const Case &c : cases) {
        // A fresh item ID per case, I1 to I5, keeps one case from finding the rows of another.
        const QString id = QStringLiteral("I%1").arg(++n);
        importReportData(dataOf({item(id, c.storedUpdateID, QStringLiteral("Regular"), rowsOf(2, QStringLiteral("old")))}));
        importReportData(dataOf({item(id, c.replyUpdateID, QStringLiteral("Regular"), rowsOf(1, QStringLiteral("new")))}));
        // The first reply has two rows and the second one, so the row count alone tells which of
        // them is stored.
        EXPECT_EQ(firstCells(id).size(), c.rebuilt ? 1 : 2) << n;
        EXPECT_EQ(stored(id)->updateID(), c.rebuilt ? c.replyUpdateID : c.storedUpdateID) << n;
    }
}

TEST_F(DataItemImportTest, Rows_ReadTextCellsAndA64BitNumericID)
{
    // Six entries that test the limits of a row: a numeric cell value, a text as ID, an ID beyond
    // 32 bits with a null cell, a fractional ID, an empty object, and a number in place of a row.
    const QJsonArray rows{QJsonObject{{QStringLiteral("ID"), 7}, {QStringLiteral("C1"), QStringLiteral("x")}, {QStringLiteral("C2"), 5}},
                          QJsonObject{{QStringLiteral("ID"), QStringLiteral("8")}, {QStringLiteral("C1"), QStringLiteral("y")}},
                          QJsonObject{{QStringLiteral("ID"), qint64(1) << 40}, {QStringLiteral("C1"), QJsonValue()}},
                          QJsonObject{{QStringLiteral("ID"), 9.75}, {QStringLiteral("C1"), QStringLiteral("z")}},
                          QJsonObject{}, QJsonValue(3)};
    importReportData(dataOf({item(QStringLiteral("R"), QStringLiteral("u"), QStringLiteral("Regular"), rows)}));
    const Ref<ZLDataItem> found = stored(QStringLiteral("R"));
    ASSERT_TRUE(found);
    // The bare number is dropped, while the empty object is kept as a row without cells.
    EXPECT_EQ(found->rowsCount(), 5);
    const Ref<ZLDIRow> seven = found->DIrowWithID(7);
    ASSERT_TRUE(seven);
    // C2 held the number 5 and made no cell, so C1 is the one that remains.
    ASSERT_EQ(seven->cellsCount(), 1);
    EXPECT_EQ(seven->cells().first()->columnID(), QStringLiteral("C1"));
    // 1 << 40 would be cut if the ID passed through 32 bits anywhere between the JSON and the
    // store.
    const Ref<ZLDIRow> big = found->DIrowWithID(qint64(1) << 40);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->rowID(), qint64(1) << 40);
    EXPECT_EQ(big->cellsCount(), 0);
    // The fraction is cut off, so 9.75 is found as 9.
    ASSERT_TRUE(found->DIrowWithID(9));
    // A text under "ID" is a cell of its own and the row has no identifier.
    int withIDCell = 0;
    for (const Ref<ZLDIRow> &row : found->rowsArray())
        if (const Ref<ZLDICell> cell = row->DIcellForDIcolumnID(QStringLiteral("ID"))) {
            ++withIDCell;
            EXPECT_EQ(cell->value(), QStringLiteral("8"));
            // No column is called "ID", so the cell is stored without a link to one and not thrown
            // away.
            EXPECT_FALSE(cell->column());
        }
    EXPECT_EQ(withIDCell, 1);
}

// A reply's lone surrogates: SQLite would join a lone high one with the next character and
// write a trailing one as invalid UTF-8.
TEST_F(DataItemImportTest, LoneSurrogatesInCells_AreStoredAsReplacementCharacters)
{
    importReportData(json(R"({"Data": [{"DataItemID": "R", "StructureType": "Regular", "UpdateID": "u",
        "Columns": [{"DataItemColumnID": "C1", "DataItemColumnName": "N\ud800ame"}],
        "Rows": [{"ID": 1, "C1": "\ud80085000.00"}, {"ID": 2, "C1": "\udc00orthwind Traders"},
                 {"ID": 3, "C1": "Traders\ud800"}, {"ID": 4, "C1": "\ud83d\ude00 kept"}]}]})"));
    const QString replacement(QChar::ReplacementCharacter);
    const QStringList expected{replacement + QStringLiteral("85000.00"), replacement + QStringLiteral("orthwind Traders"),
                               QStringLiteral("Traders") + replacement, QString::fromUtf8("\xF0\x9F\x98\x80 kept")};
    QStringList bytes;
    sqlite3 *db = nullptr;
    sqlite3_open(storeFile().toUtf8().constData(), &db);
    sqlite3_stmt *s = nullptr;
    // The cast to BLOB returns the stored bytes as they are, so a wrong encoding cannot be hidden
    // by a conversion while reading. The order by row ID matches the order of the expected list.
    sqlite3_prepare_v2(db, R"(SELECT CAST(c."value" AS BLOB) FROM ZLDICell c JOIN ZLDIRow r ON r.Z_PK = c."row" ORDER BY r."rowID")", -1, &s, nullptr);
    // The bytes are copied to hex at once, because SQLite's pointer is valid only until the next
    // step.
    while (sqlite3_step(s) == SQLITE_ROW)
        bytes << QString::fromLatin1(QByteArray(static_cast<const char *>(sqlite3_column_blob(s, 0)), sqlite3_column_bytes(s, 0)).toHex());
    sqlite3_finalize(s);
    sqlite3_close(db);
    QStringList expectedBytes;
    for (const QString &text : expected)
        expectedBytes << QString::fromLatin1(text.toUtf8().toHex());
    EXPECT_EQ(bytes, expectedBytes);
    // Dropping the context's objects makes the checks below read from the store and not from texts
    // still in memory.
    ZLCoreData::mainContext()->reset();
    EXPECT_EQ(firstCells(QStringLiteral("R")), expected);
    const Ref<ZLDataItem> found = stored(QStringLiteral("R"));
    ASSERT_TRUE(found);
    ASSERT_EQ(found->columnsCount(), 1);
    // Column names get the same replacement as cell values.
    EXPECT_EQ(found->columns().first()->name(), QStringLiteral("N") + replacement + QStringLiteral("ame"));
}

// The class of an item is settled when it is first stored, while its type text and the class of
// its rows follow the latest accepted reply.
TEST_F(DataItemImportTest, Kinds_AStoredItemKeepsItsKind_AnUnknownWordKeepsItsRows)
{
    importReportData(dataOf({item(QStringLiteral("K"), QStringLiteral("1"), QStringLiteral("Regular"), rowsOf(2, QStringLiteral("r")))}));
    importReportData(dataOf({item(QStringLiteral("K"), QStringLiteral("2"), QStringLiteral("Simple List"), rowsOf(3, QStringLiteral("s")))}));
    Ref<ZLDataItem> found = stored(QStringLiteral("K"));
    ASSERT_TRUE(found);
    // The item was first stored as Regular, so it does not turn into a ZLDataItemSL, although its
    // rows below are ZLDIRowSL.
    EXPECT_FALSE(dynamic_cast<ZLDataItemSL *>(found.get()));
    EXPECT_EQ(found->type(), QStringLiteral("Simple List"));
    ASSERT_EQ(found->rowsCount(), 3);
    for (const Ref<ZLDIRow> &row : found->rows())
        EXPECT_TRUE(dynamic_cast<ZLDIRowSL *>(row.get()));

    // The update ID is new, yet the unknown type leaves rows, columns and update ID as they were.
    // As "2" stays stored, a later reply of a known type with "3" still counts as a change.
    importReportData(dataOf({item(QStringLiteral("K"), QStringLiteral("3"), QStringLiteral("Pivot"), rowsOf(1, QStringLiteral("p")))}));
    found = stored(QStringLiteral("K"));
    EXPECT_EQ(found->rowsCount(), 3);
    EXPECT_EQ(found->columnsCount(), 2);
    EXPECT_EQ(found->updateID(), QStringLiteral("2"));

    importReportData(dataOf({item(QStringLiteral("NEW"), QStringLiteral("1"), QStringLiteral("Pivot"), rowsOf(1, QStringLiteral("p"))),
                             item(QStringLiteral("CAL"), QStringLiteral("1"), QStringLiteral("Calendar"), rowsOf(1, QStringLiteral("c")))}));
    // An unknown type does not create an item either.
    EXPECT_FALSE(stored(QStringLiteral("NEW")));
    ASSERT_TRUE(stored(QStringLiteral("CAL")));
    EXPECT_EQ(stored(QStringLiteral("CAL"))->rowsCount(), 1);
    // A Calendar item is stored with its rows but not linked to the application, so a lookup by ID
    // finds it and one through the application does not.
    EXPECT_FALSE(ZLCoreData::currentApplication()->dataItemWithID(QStringLiteral("CAL")));
    EXPECT_TRUE(ZLCoreData::currentApplication()->dataItemWithID(QStringLiteral("K")));
}

TEST_F(DataItemImportTest, Columns_WithoutRowsAndWithTheSameIdentifier)
{
    QJsonArray columns = defaultColumns();
    // A second entry for C1 with another name, then one without an ID. The four entries end up as
    // three columns.
    columns.append(QJsonObject{{QStringLiteral("DataItemColumnID"), QStringLiteral("C1")}, {QStringLiteral("DataItemColumnName"), QStringLiteral("Later")}});
    columns.append(QJsonObject{{QStringLiteral("DataItemColumnName"), QStringLiteral("no id")}});
    QJsonObject noRows = item(QStringLiteral("C"), QStringLiteral("1"), QStringLiteral("Regular"), {}, columns);
    // Removes the key itself, as an item without "Rows" is a different reply from one with an
    // empty list. The columns are stored, and the progress stops at 0.1, where the rows would
    // begin.
    noRows.remove(QStringLiteral("Rows"));
    ProgressRecord progress;
    // The parse works on the background context, so it runs inside this call, which also waits and
    // saves before the checks read the result.
    ZLCoreData::perfomOnBackContextWaitAndSave([&] { ZLCoreDataImport::parseDataItemBack(noRows, progress.callback()); }, {}, false);
    expectProgress(progress.taken(), {0.05f, 0.1f});
    EXPECT_EQ(stored(QStringLiteral("C"))->columnsCount(), 3);
    EXPECT_EQ(stored(QStringLiteral("C"))->rowsCount(), 0);

    importReportData(dataOf({item(QStringLiteral("D"), QStringLiteral("1"), QStringLiteral("Regular"), rowsOf(1, QStringLiteral("d")), columns)}));
    const Ref<ZLDIRow> row = stored(QStringLiteral("D"))->DIrowWithID(1);
    ASSERT_TRUE(row);
    const Ref<ZLDICell> cell = row->DIcellForDIcolumnID(QStringLiteral("C1"));
    ASSERT_TRUE(cell && cell->column());
    // With two entries of the same ID the cell is linked to the later one.
    EXPECT_EQ(cell->column()->name(), QStringLiteral("Later"));
}

TEST_F(DataItemImportTest, FourRows_ReportTheParseProgress)
{
    ProgressRecord progress;
    ZLCoreData::perfomOnBackContextWaitAndSave(
        [&] {
            ZLCoreDataImport::parseDataItemBack(item(QStringLiteral("P"), QStringLiteral("1"), QStringLiteral("Dynamic Collection"),
                                                     QJsonArray{QJsonObject{}, QJsonObject{}, QJsonObject{}, QJsonObject{}}),
                                                progress.callback());
        },
        {}, false);
    // After 0.05 and 0.1 the rows share the remaining 0.9, so a row of four adds 0.225: 0.325,
    // 0.55, 0.775 and 1.0. Empty row objects count like the others.
    expectProgress(progress.taken(), {0.05f, 0.1f, 0.325f, 0.55f, 0.775f, 1.0f});
    EXPECT_EQ(stored(QStringLiteral("P"))->rowsCount(), 4);
}

TEST_F(DataItemImportTest, DuplicateCopies_BecomeOneItem_ThatLaterImportsFind)
{
    // Builds a state with three items of the same ID directly in the store, past the import.
    for (int i = 0; i < 3; ++i) {
        Ref<ZLDataItem> copy = main()->insert<ZLDataItem>();
        copy->setDataItemID(QStringLiteral("DUP"));
        copy->setUpdateID(QStringLiteral("old"));
    }
    save();
    // The lookup gives nothing when the ID is ambiguous. An import that relied on it alone would
    // add a fourth item.
    EXPECT_FALSE(stored(QStringLiteral("DUP")));
    importReportData(dataOf({item(QStringLiteral("DUP"), QStringLiteral("new"), QStringLiteral("Regular"), rowsOf(2, QStringLiteral("n")))}));
    EXPECT_EQ(countOf<ZLDataItem>(), 1);
    ASSERT_TRUE(stored(QStringLiteral("DUP")));
    EXPECT_EQ(stored(QStringLiteral("DUP"))->rowsCount(), 2);
    importReportData(dataOf({item(QStringLiteral("DUP"), QStringLiteral("newer"), QStringLiteral("Regular"), rowsOf(3, QStringLiteral("n")))}));
    // The second import must reuse the item that the first one left, so the count stays at 1 while
    // the rows change.
    EXPECT_EQ(countOf<ZLDataItem>(), 1);
    EXPECT_EQ(stored(QStringLiteral("DUP"))->rowsCount(), 3);
}

TEST_F(DataItemImportTest, FailedLookup_FailsTheWholeImport_AndStoresNothing)
{
    importReportData(dataOf({item(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("Regular"), rowsOf(1, QStringLiteral("a")))}));
    const qint64 records = countOf<ZLPerformance>();
    // The connections are opened and one lookup is made while the table still exists, so that what
    // fails later is the import's own fetch, as the log check confirms.
    openConnections();
    ZLCoreData::backgroundContext()->performAndWait([] { ZLCoreDataImport::dataItemByIDBack(QStringLiteral("A")); });
    ASSERT_EQ(rawSql(QStringLiteral("ALTER TABLE ZLDataItem RENAME TO Away")), SQLITE_OK);
    platform::log::Capture capture;
    ProgressRecord progress;
    // The reply also carries a slicer, so the checks below can show that the parts next to the
    // failed item are not stored either.
    const CompletionRecord done = importReportData(
        dataOf({item(QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("Regular"), rowsOf(1, QStringLiteral("b")))},
               {QJsonObject{{QStringLiteral("ID"), QStringLiteral("S")}, {QStringLiteral("Members"), QJsonArray{QStringLiteral("x")}}}}),
        progress.callback());
    EXPECT_EQ(done.calls, 1);
    EXPECT_FALSE(done.flag);
    // The progress reaches 1.0 on failure too; the flag of the completion is what tells the
    // outcome.
    EXPECT_EQ(progress.taken().back(), 1.0f);
    EXPECT_TRUE(capture.contains(QStringLiteral("DataItem id:B fetch error:")));
    EXPECT_TRUE(capture.contains(QStringLiteral("Parse & save data Failed")));
    // The table has to be back before the checks, which query it again.
    ASSERT_EQ(rawSql(QStringLiteral("ALTER TABLE Away RENAME TO ZLDataItem")), SQLITE_OK);
    EXPECT_EQ(countOf<ZLSlicerValue>(), 0);
    EXPECT_EQ(countOf<ZLPerformance>(), records);
    EXPECT_FALSE(stored(QStringLiteral("B")));
}

TEST_F(DataItemImportTest, FailedSave_SaysNoAfterTheLastProgress_AndTheNextImportStartsClean)
{
    openConnections();
    // With the cell table away, items can still be looked up and parsed, and the failure comes
    // when the cells are written.
    ASSERT_EQ(rawSql(QStringLiteral("ALTER TABLE ZLDICell RENAME TO Away")), SQLITE_OK);
    ProgressRecord progress;
    const CompletionRecord failed = importReportData(
        dataOf({item(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("Regular"), rowsOf(2, QStringLiteral("a")))}), progress.callback());
    EXPECT_EQ(failed.calls, 1);
    EXPECT_FALSE(failed.flag);
    EXPECT_EQ(progress.taken().back(), 1.0f);
    ASSERT_EQ(rawSql(QStringLiteral("ALTER TABLE Away RENAME TO ZLDICell")), SQLITE_OK);
    // The item table was there all the time, so a missing A shows that the failed save stored no
    // part of the item.
    EXPECT_FALSE(stored(QStringLiteral("A")));

    const CompletionRecord next = importReportData(
        dataOf({item(QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("Regular"), rowsOf(1, QStringLiteral("b")))}));
    EXPECT_TRUE(next.flag);
    EXPECT_FALSE(stored(QStringLiteral("A")));
    // Objects of A left over in the background context would be saved along with B. One item and
    // two cells, C1 and C2 of B's single row, show that they were dropped.
    EXPECT_EQ(countOf<ZLDataItem>(), 1);
    EXPECT_EQ(countOf<ZLDICell>(), 2);
}

TEST_F(DataItemImportTest, ReportData_WithoutKeysOrWithoutAList)
{
    ProgressRecord progress;
    CompletionRecord empty;
    ZLCoreDataImport::saveData(QJsonObject(), progress.callback(), empty.callback(), Ref<ZLReport>());
    // Checked without waiting: for an empty reply the completion has to run before saveData()
    // returns, with success and no progress.
    EXPECT_EQ(empty.calls, 1);
    EXPECT_TRUE(empty.flag);
    EXPECT_TRUE(progress.taken().empty());

    ProgressRecord other;
    const CompletionRecord done = importReportData(json(R"({"Data": {"DataItemID": "X"}})"), other.callback());
    EXPECT_TRUE(done.flag);
    // An object where the list belongs gives no items, but the import runs through its stages and
    // succeeds. The steps per item and per member are missing from the progress.
    expectProgress(other.taken(), {0.05f, 0.86f, 0.96f, 1.0f});
    EXPECT_EQ(countOf<ZLDataItem>(), 0);
}

TEST_F(DataItemImportTest, SlicerMembers_ReplaceTheStoredValues)
{
    importReportData(dataOf({}, {QJsonObject{{QStringLiteral("ID"), QStringLiteral("S")}, {QStringLiteral("Members"), QJsonArray{QStringLiteral("a"), QStringLiteral("b")}}},
                                 QJsonObject{{QStringLiteral("ID"), QStringLiteral("S")}, {QStringLiteral("Members"), QJsonArray{QStringLiteral("c")}}},
                                 QJsonObject{{QStringLiteral("ID"), QStringLiteral("T")}, {QStringLiteral("Members"), QJsonArray{QStringLiteral("t")}}}}));
    // The second entry for S replaces the first within the same reply, which leaves "c" for S and
    // "t" for T.
    EXPECT_EQ(countOf<ZLSlicerValue>(), 2);
    // An entry with an ID but no members clears the values of T. One without an ID stores nothing,
    // so "z" does not appear, and S, which is not named, keeps "c".
    importReportData(dataOf({}, {QJsonObject{{QStringLiteral("ID"), QStringLiteral("T")}}, QJsonObject{{QStringLiteral("Members"), QJsonArray{QStringLiteral("z")}}}}));
    platform::Error error;
    const QList<Ref<ZLSlicerValue>> values = main()->fetch<ZLSlicerValue>(platform::store::Predicate(), &error);
    ASSERT_EQ(values.size(), 1);
    EXPECT_EQ(values.first()->value(), QStringLiteral("c"));
}

TEST_F(DataItemImportTest, ParametersAndHistory_ImportTheirItems)
{
    CompletionRecord parameters;
    // This form takes no progress callback and stores the items as the report import does.
    ZLCoreDataImport::saveData(dataOf({item(QStringLiteral("PL"), QStringLiteral("1"), QStringLiteral("Simple List"), rowsOf(2, QStringLiteral("p")))}),
                               parameters.callback(), Ref<ZLReport>());
    ASSERT_TRUE(parameters.wait());
    EXPECT_TRUE(parameters.flag);
    EXPECT_EQ(stored(QStringLiteral("PL"))->rowsCount(), 2);

    struct Case
    {
        QJsonObject reply;
        int rows; // -1: no item
    };
    // All replies go in under the name "History", whatever ID the item itself carries. The second
    // has the same update ID as the first and still replaces three rows with two, so the ID does
    // not hold a history reply back. The third has a list in place of an item and leaves the two
    // rows.
    const Case cases[] = {
        {QJsonObject{{QStringLiteral("Data"), item(QStringLiteral("whatever"), QStringLiteral("1"), QStringLiteral("Regular"), rowsOf(3, QStringLiteral("h")))}}, 3},
        {QJsonObject{{QStringLiteral("Data"), item(QStringLiteral("whatever"), QStringLiteral("1"), QStringLiteral("Regular"), rowsOf(2, QStringLiteral("h")))}}, 2},
        {QJsonObject{{QStringLiteral("Data"), QJsonArray{}}}, 2},
    };
    for (const Case &c : cases) {
        // Counted before the call, so that the wait below has a value to exceed.
        const qint64 records = countOf<ZLPerformance>();
        CompletionRecord history;
        ZLCoreDataImport::saveData(c.reply, QStringLiteral("History"), history.callback());
        ASSERT_TRUE(history.wait());
        EXPECT_TRUE(history.flag);
        // The record is written by later background work.
        EXPECT_TRUE(platform::dispatch::runMainUntil([&] {
            ZLCoreData::stack().waitForBackgroundWork();
            return countOf<ZLPerformance>() > records;
        }, 20000));
        // Waits on after the first new record, so that a second one written too often would be
        // seen by the exact count.
        ZLCoreData::stack().waitForBackgroundWork();
        platform::dispatch::runMainFor(30);
        EXPECT_EQ(countOf<ZLPerformance>(), records + 1);
        const Ref<ZLDataItem> found = ZLCoreData::currentApplication()->dataItemWithID(QStringLiteral("History"));
        ASSERT_TRUE(found);
        EXPECT_EQ(found->rowsCount(), c.rows);
    }
    CompletionRecord calendar;
    ZLCoreDataImport::saveData(QJsonObject{{QStringLiteral("Data"), item(QStringLiteral("x"), {}, QStringLiteral("Calendar"), rowsOf(1, QStringLiteral("c")))}},
                               QStringLiteral("Cal"), calendar.callback());
    ASSERT_TRUE(calendar.wait());
    EXPECT_TRUE(calendar.flag);
    // By this route a Calendar item is not stored, though the completion reports success; in
    // report data the same type is kept.
    EXPECT_FALSE(stored(QStringLiteral("Cal")));
}

TEST_F(DataItemImportTest, PerformanceRecords_CountTheItemAsStored)
{
    importReportData(dataOf({item(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("Regular"), rowsOf(4, QStringLiteral("a")))}));
    // The same update ID with one row in place of four: the item is skipped, and the second record
    // must still report the four stored rows.
    importReportData(dataOf({item(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("Regular"), rowsOf(1, QStringLiteral("a")))}));
    // The records are written by later background work.
    EXPECT_TRUE(platform::dispatch::runMainUntil([&] {
        ZLCoreData::stack().waitForBackgroundWork();
        return ZLCoreData::performanceItemsArray().size() >= 2;
    }, 20000));
    // The wait above ends at two records; going on a little longer lets a surplus one show up in
    // the exact count.
    ZLCoreData::stack().waitForBackgroundWork();
    platform::dispatch::runMainFor(30);
    const QList<Ref<ZLPerformance>> records = ZLCoreData::performanceItemsArray();
    ASSERT_EQ(records.size(), 2);
    for (const Ref<ZLPerformance> &record : records) {
        EXPECT_EQ(record->eventName(), QStringLiteral("Report Data Item Parse"));
        EXPECT_EQ(record->elementID(), QStringLiteral("A"));
        EXPECT_EQ(record->eventCategory(), QStringLiteral("Report"));
        EXPECT_EQ(record->lines(), QStringLiteral("4"));
        EXPECT_EQ(record->columns(), QStringLiteral("2"));
    }
}

// A new update ID does not by itself rewrite the rows: equal content leaves them in place, and one
// difference replaces them all.
TEST_F(DataItemImportTest, ReimportOfTheSameContent_WritesNoRows_AndAChangeReplacesThem)
{
    const QJsonArray rows = rowsOf(3, QStringLiteral("a"));
    importReportData(dataOf({item(QStringLiteral("A"), QStringLiteral("u1"), QStringLiteral("Regular"), rows)}));
    const QString keys = cellKeys();
    ASSERT_FALSE(keys.isEmpty());
    // A held row of the main context, to see what a replacement does to it.
    const Ref<ZLDIRow> held = stored(QStringLiteral("A"))->DIrowWithID(1);
    ASSERT_TRUE(held && held->isValid());

    importReportData(dataOf({item(QStringLiteral("A"), QStringLiteral("u2"), QStringLiteral("Regular"), rows)}));
    // The cells keep their primary keys, so none was deleted and inserted again, while the update
    // ID moves on to u2.
    EXPECT_EQ(cellKeys(), keys);
    EXPECT_EQ(stored(QStringLiteral("A"))->updateID(), QStringLiteral("u2"));
    EXPECT_TRUE(held->isValid());

    QJsonArray changed = rows;
    // The third row gets a new C1 and loses its C2.
    changed[2] = QJsonObject{{QStringLiteral("ID"), 3}, {QStringLiteral("C1"), QStringLiteral("changed")}};
    importReportData(dataOf({item(QStringLiteral("A"), QStringLiteral("u3"), QStringLiteral("Regular"), changed)}));
    EXPECT_NE(cellKeys(), keys);
    // The held row is the first, whose content did not change. That it becomes invalid shows that
    // the whole set is replaced, so rows must not be held across an import.
    EXPECT_FALSE(held->isValid());
    EXPECT_EQ(firstCells(QStringLiteral("A")), (QStringList{QStringLiteral("a-1"), QStringLiteral("a-2"), QStringLiteral("changed")}));
    // Two cells in each of the first two rows and one in the third. Rows or columns left from the
    // old set would raise these counts.
    EXPECT_EQ(countOf<ZLDICell>(), 5);
    EXPECT_EQ(countOf<ZLDIRow>(), 3);
    EXPECT_EQ(countOf<ZLDIColumn>(), 2);
}

} // namespace
} // namespace importtest
