/*
 * Checks that an import killed at different moments leaves the store with one complete version of
 * an item. The parent test stores a small old item, closes its store, then repeatedly starts this
 * same executable as a child that imports a much larger new one. The child reports on standard
 * output when saving begins, and the parent kills it after a growing delay. The file is then
 * inspected through plain SQLite and finally reopened through the store.
 */
#include "tests/import/ImportTestSupport.h"

#include "Model/CoreData/ZLDataItem.h"
#include "platform/foundation/FileLocations.h"
#include "tools/sample-publisher/DataItemGenerator.h"

#include <QElapsedTimer>
#include <QProcess>

#include <cstdio>

namespace importtest {
namespace {

// Carries the store's root to the child and, by being set at all, marks the process as that child.
const char *kChildStoreVariable = "ZENLARK_KILLED_IMPORT_ROOT";
// The two sizes differ so that the counts identify the version: 500 rows and 15000 cells for the
// old, 20000 rows and 600000 cells for the new.
constexpr int kOldRows = 500;
constexpr int kNewRows = 20000;
constexpr int kColumns = 30;

QJsonObject generatedData(const QString &updateID, int rows)
{
    return QJsonObject{{QStringLiteral("Data"), QJsonArray{samplepublisher::generateDataItem(QStringLiteral("DI_BIG"), updateID, rows, kColumns)}}};
}

// Row and cell counts and the distinct update markers of the stored cells, read straight from
// the file.
struct StoredShape
{
    int openResult = SQLITE_OK;
    // -1 means the query gave no answer, which stays distinct from a count of 0.
    qint64 items = -1;
    qint64 rows = -1;
    qint64 cells = -1;
    QString updateID;
};

// Returns -1 when the statement cannot be prepared or yields no row. Finalizing a null statement
// does nothing, so one exit serves both cases.
qint64 single(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *s = nullptr;
    qint64 value = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        value = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return value;
}

StoredShape storedShape(const QString &file)
{
    StoredShape shape;
    sqlite3 *db = nullptr;
    // Without the create flag a missing file is an error instead of a new empty database. Write
    // access lets SQLite roll back a journal left by the killed process.
    shape.openResult = sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (shape.openResult == SQLITE_OK) {
        shape.items = single(db, "SELECT count(*) FROM ZLDataItem WHERE dataItemID = 'DI_BIG'");
        // Counts the whole table, not one item's rows, so remains of the other version would
        // change the total.
        shape.rows = single(db, "SELECT count(*) FROM ZLDIRow");
        shape.cells = single(db, "SELECT count(*) FROM ZLDICell");
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT updateID FROM ZLDataItem WHERE dataItemID = 'DI_BIG'", -1, &s, nullptr) == SQLITE_OK
            && sqlite3_step(s) == SQLITE_ROW)
            shape.updateID = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return shape;
}

// Run by the test below in a process of its own, which it kills: imports the large item and
// says on standard output when the parse is over and the save begins.
TEST(KilledImportChild, ImportsTheLargeItemUntilKilled)
{
    const QString root = qEnvironmentVariable(kChildStoreVariable);
    if (root.isEmpty())
        GTEST_SKIP() << "runs only as the child of KilledImport";
    platform::FileLocations::setRoot(root);
    StoreStack stack;
    StoreStack::setShared(&stack);
    stack.registerCoreDataMergeNotif();
    bool said = false;
    ZLCoreDataImport::saveData(generatedData(QStringLiteral("new"), kNewRows), [&said](float value) {
        if (value >= 0.96f && !said) {
            said = true;
            std::fputs("SAVING\n", stdout);
            // Standard output is a pipe here and would be buffered, so without the flush the
            // parent might not see the marker in time.
            std::fflush(stdout);
        }
    }, [](bool) {}, Ref<ZLReport>());
    // Keeps the process alive, and said in scope, while the import runs; the parent normally kills
    // it long before the minute is over.
    platform::dispatch::runMainFor(60000);
}

class KilledImportTest : public ImportTest
{
};

TEST_F(KilledImportTest, KilledMidImport_TheStoreOpensWithTheOldOrTheNewItemNeverAMix)
{
    const CompletionRecord old = importReportData(generatedData(QStringLiteral("old"), kOldRows));
    ASSERT_TRUE(old.flag);
    // Taken now because the path is asked of the shared stack, which is about to go.
    const QString file = storeFile();
    // The store closes here; the child opens it as the app would after a crash.
    StoreStack::setShared(nullptr);
    stack.reset();

    int oldSeen = 0;
    int newSeen = 0;
    // Milliseconds between the marker and the kill. While the old item survives, the next round
    // starts from the same state.
    for (int delayMs : {0, 20, 60, 150, 400}) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kChildStoreVariable), tests::dataRoot());
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=KilledImportChild.ImportsTheLargeItemUntilKilled")});
        ASSERT_TRUE(child.waitForStarted());
        QElapsedTimer waited;
        waited.start();
        QByteArray output;
        // Output is accumulated because the marker may arrive in pieces. The loop also ends if the
        // child exits or a minute passes, and the assertion after it then fails with what was
        // printed.
        while (!output.contains("SAVING") && waited.elapsed() < 60000 && child.state() == QProcess::Running) {
            child.waitForReadyRead(100);
            output += child.readAllStandardOutput();
        }
        ASSERT_TRUE(output.contains("SAVING")) << output.toStdString();
        QElapsedTimer delay;
        delay.start();
        while (delay.elapsed() < delayMs)
            QThread::msleep(1);
        child.kill(); // SIGKILL
        // The child must be gone before its file is examined.
        ASSERT_TRUE(child.waitForFinished(10000));

        const StoredShape shape = storedShape(file);
        ASSERT_EQ(shape.openResult, SQLITE_OK);
        ASSERT_EQ(shape.items, 1);
        if (shape.updateID == QLatin1String("old")) {
            ++oldSeen;
            EXPECT_EQ(shape.rows, kOldRows);
            EXPECT_EQ(shape.cells, qint64(kOldRows) * kColumns);
        } else {
            ++newSeen;
            EXPECT_EQ(shape.updateID, QStringLiteral("new"));
            EXPECT_EQ(shape.rows, kNewRows);
            EXPECT_EQ(shape.cells, qint64(kNewRows) * kColumns);
            break; // the new item is in; killing another import of it would show nothing new
        }
    }
    // Reopened through the store as the app would, the item reads back whole.
    stack = std::make_unique<StoreStack>();
    StoreStack::setShared(stack.get());
    const Ref<ZLDataItem> item = ZLCoreData::dataItemByID(QStringLiteral("DI_BIG"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->rowsCount(), item->updateID() == QLatin1String("old") ? kOldRows : kNewRows);
    std::printf("killed imports: %d left the old item, %d the new one\n", oldSeen, newSeen);
    // At least one kill must have come before the new item was committed, otherwise no interrupted
    // import was tested.
    EXPECT_GT(oldSeen, 0);
}

} // namespace
} // namespace importtest
