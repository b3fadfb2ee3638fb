// Single cell updates after a write-back: the lookups by coordinates (row identifiers compared
// as numbers, in SQL and in memory), the saves by coordinates and by object identity, and the
// status save that keeps the caller's unsaved values through the merge.

#include "DataItemsTestSupport.h"

#include "platform/foundation/Dispatch.h"


namespace dataitems {
namespace {

namespace dispatch = platform::dispatch;

class CellUpdateTest : public DataItemStoreTest
{
protected:
    // Data item "DI1" (update "U1") with rows 7 and 42, each with cells in "C1" and "C2".
    void SetUp() override
    {
        DataItemStoreTest::SetUp();
        Ref<ZLDataItem> item = dataItem();
        item->setUpdateID(QStringLiteral("U1"));
        row(item.get(), 7, {{"C1", "seven"}, {"C2", "7"}});
        row(item.get(), 42, {{"C1", "forty-two"}, {"C2", "42"}});
    }

    static Ref<ZLDICell> storedCell(qint64 rowID, const QString &columnID)
    {
        platform::Error error;
        const Ref<ZLDICell> cell = main()->fetchOne<ZLDICell>(
            platform::store::Key("row.rowID") == rowID && platform::store::Key("column.columnID") == columnID, &error);
        EXPECT_FALSE(error) << error.localizedDescription().toStdString();
        return cell;
    }

    // Runs a save and waits for its one completion on the main queue.
    static platform::Error waitFor(const std::function<void(ZLCoreData::SaveCompletion)> &save)
    {
        int calls = 0;
        bool onMain = false;
        platform::Error seen;
        save([&](const platform::Error &error) {
            ++calls;
            seen = error;
            onMain = dispatch::Queue::main()->isCurrent();
        });
        EXPECT_EQ(calls, 0) << "completions come on a later turn";
        EXPECT_TRUE(dispatch::runMainUntil([&] { return calls > 0; }, 20000));
        dispatch::runMainFor(30);
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(onMain);
        return seen;
    }

    // What the store file holds, read through a context that has no copy of its own.
    static int storedStatus(qint64 rowID, const QString &columnID)
    {
        main()->reset();
        const Ref<ZLDICell> cell = storedCell(rowID, columnID);
        return cell ? cell->status() : -1;
    }
};

TEST_F(CellUpdateTest, Lookup_ComparesRowIdentifiersAsNumbersInSqlAndInMemory)
{
    struct Case
    {
        const char *rowID;
        const char *column;
        const char *updateID;
        const char *expected; // the cell's value, or null for none
    };
    const Case cases[] = {
        {"42", "C1", "U1", "forty-two"},
        {"042", "C1", "U1", "forty-two"},
        {"7", "C2", "U1", "7"},
        {"42.7", "C1", "U1", nullptr}, // not a nearby row
        {"4.2e1", "C1", "U1", nullptr},
        {"abc", "C1", "U1", nullptr},
        {"", "C1", "U1", nullptr},
        {"43", "C1", "U1", nullptr},
        {"42", "C9", "U1", nullptr},
        {"42", "C1", "U2", nullptr}, // another update of the data item
        {"42", "C1", "", nullptr},
    };
    // First with the rows unsaved (evaluated in memory), then saved and read back (in SQL).
    for (const char *where : {"in memory", "in SQL"}) {
        SCOPED_TRACE(where);
        if (QLatin1String(where) == QLatin1String("in SQL")) {
            save();
            main()->reset();
        }
        for (const Case &c : cases) {
            SCOPED_TRACE(c.rowID);
            const Ref<ZLDICell> cell = ZLCoreData::diCellFordataItemID(QStringLiteral("DI1"), QLatin1String(c.column),
                                                                        QLatin1String(c.rowID), QLatin1String(c.updateID));
            if (c.expected) {
                ASSERT_TRUE(cell);
                EXPECT_EQ(cell->value(), QLatin1String(c.expected));
            } else {
                EXPECT_FALSE(cell);
            }
        }
    }
}

TEST_F(CellUpdateTest, Lookup_TwoMatchingCellsGiveNoneAndTheCoordinateSavesChangeNothing)
{
    Ref<ZLDataItem> item = main()->fetchOne<ZLDataItem>();
    ASSERT_TRUE(item);
    // A second row 42: the coordinates no longer name one cell.
    row(item.get(), 42, {{"C1", "again"}});
    save();
    EXPECT_FALSE(ZLCoreData::diCellFordataItemID("DI1", "C1", "42", "U1"));
    EXPECT_FALSE(waitFor([](auto done) { ZLCoreData::saveCellStatus(3, "DI1", "C1", "42", done); }));
    EXPECT_FALSE(waitFor([](auto done) { ZLCoreData::saveCellColor(QColor(Qt::red), "DI1", "C1", "42", done); }));
    main()->reset();
    for (const Ref<ZLDICell> &cell : main()->fetch<ZLDICell>(platform::store::Key("row.rowID") == 42)) {
        EXPECT_EQ(cell->status(), 0);
        EXPECT_FALSE(cell->color().isValid());
    }
}

TEST_F(CellUpdateTest, CoordinateSaves_StoreTheValueOnTheOneCell)
{
    save();
    EXPECT_FALSE(waitFor([](auto done) { ZLCoreData::saveCellStatus(2, "DI1", "C2", "7", done); }));
    EXPECT_FALSE(waitFor([](auto done) { ZLCoreData::saveCellColor(QColor(0x12, 0x34, 0x56), "DI1", "C1", "42", done); }));
    EXPECT_EQ(storedStatus(7, "C2"), 2);
    EXPECT_EQ(storedStatus(7, "C1"), 0);
    EXPECT_EQ(storedCell(42, "C1")->color(), QColor(0x12, 0x34, 0x56));
    // A row text that is no whole number names no cell.
    EXPECT_FALSE(waitFor([](auto done) { ZLCoreData::saveCellStatus(3, "DI1", "C2", "7.0", done); }));
    EXPECT_EQ(storedStatus(7, "C2"), 2);
}

TEST_F(CellUpdateTest, NoValue_SchedulesNoSaveAndStillCompletesOnce)
{
    save();
    const Ref<ZLDICell> cell = storedCell(7, "C1");
    ASSERT_TRUE(cell);
    // An unsaved change that a save would write: it stays unsaved.
    cell->setValue(QStringLiteral("pending"));
    EXPECT_FALSE(waitFor([&](auto done) { ZLCoreData::saveCellStatus(cell->objectID(), std::nullopt, done); }));
    EXPECT_FALSE(waitFor([&](auto done) { ZLCoreData::saveCellColor(cell->objectID(), std::nullopt, done); }));
    EXPECT_FALSE(waitFor([](auto done) { ZLCoreData::saveCellStatus(std::nullopt, "DI1", "C1", "7", done); }));
    EXPECT_FALSE(waitFor([](auto done) { ZLCoreData::saveCellColor(std::nullopt, "DI1", "C1", "7", done); }));
    EXPECT_TRUE(main()->hasChanges());
}

TEST_F(CellUpdateTest, StatusByIdentity_KeepsTheCallersUnsavedValuesThroughTheMerge)
{
    save();
    const Ref<ZLDICell> cell = storedCell(42, "C2");
    ASSERT_TRUE(cell);
    // The write-back flow: the same status and a new value on its main-context copy first.
    cell->setStatus(2);
    cell->setValue(QStringLiteral("43"));
    bool mergeSeenBeforeCompletion = false;
    EXPECT_FALSE(waitFor([&](auto done) {
        ZLCoreData::saveCellStatus(cell->objectID(), 2, [&, done](const platform::Error &error) {
            mergeSeenBeforeCompletion = !main()->hasChanges();
            done(error);
        });
        // The main thread is not held: the call is back before the background save.
        EXPECT_TRUE(main()->hasChanges());
    }));
    EXPECT_TRUE(mergeSeenBeforeCompletion) << "the main context is saved before the completion";
    EXPECT_EQ(cell->value(), QStringLiteral("43"));
    EXPECT_EQ(cell->status(), 2);
    main()->reset();
    const Ref<ZLDICell> stored = storedCell(42, "C2");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->value(), QStringLiteral("43"));
    EXPECT_EQ(stored->status(), 2);
}

TEST_F(CellUpdateTest, StatusByIdentity_OfACellDeletedMeanwhileChangesNothingAndStillSavesTheMainContext)
{
    save();
    const Ref<ZLDICell> cell = storedCell(7, "C1");
    ASSERT_TRUE(cell);
    const platform::store::ObjectID id = cell->objectID();
    main()->deleteObject(cell.get());
    save();
    const Ref<ZLDICell> other = storedCell(42, "C1");
    other->setValue(QStringLiteral("changed"));
    EXPECT_FALSE(waitFor([&](auto done) { ZLCoreData::saveCellStatus(id, 3, done); }));
    EXPECT_FALSE(main()->hasChanges());
    main()->reset();
    EXPECT_FALSE(storedCell(7, "C1"));
    EXPECT_EQ(storedCell(42, "C1")->value(), QStringLiteral("changed"));
}

TEST_F(CellUpdateTest, ColorByIdentity_IsStored)
{
    save();
    const Ref<ZLDICell> cell = storedCell(7, "C2");
    ASSERT_TRUE(cell);
    EXPECT_FALSE(waitFor([&](auto done) { ZLCoreData::saveCellColor(cell->objectID(), QColor(Qt::blue), done); }));
    main()->reset();
    EXPECT_EQ(storedCell(7, "C2")->color(), QColor(Qt::blue));
}

} // namespace
} // namespace dataitems
