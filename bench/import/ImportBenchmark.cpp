// A report reply with one data item of 10,000 rows x 30 columns (about 10 MB of JSON, made by the
// sample publisher's generator), from the reply's bytes to committed rows through the data
// import; against a baseline of the JSON parse of the same bytes plus raw prepared SQLite
// inserts of the same cells in one transaction. Also an unchanged re-import (a new update
// identifier, the same content), which writes no rows.

#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLReport.h"
#include "import/ZLCoreDataImport.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FileLocations.h"
#include "tools/sample-publisher/DataItemGenerator.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "bench/support/Goals.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <cstdio>
#include <memory>

namespace {

// Times the import of a generated reply, a repeat import of unchanged content, and a hand-written
// parse and insert of the same data. Each benchmark starts from deleted store files and leaves its
// average in a global, from which main() works out the ratio of import to baseline once all have
// run. Both import benchmarks go through importReply(), while the baseline lets the store make the
// schema and then writes to the same file over its own SQLite connection. main() must set the file
// root first, as the store path is taken from it.
constexpr int kRows = 10000;
constexpr int kColumns = 30;

QTemporaryDir *g_dir = nullptr;
// Average seconds per iteration. Zero means that the benchmark has not run, for example because a
// filter left it out.
double g_importSeconds = 0;
double g_baselineSeconds = 0;
double g_unchangedSeconds = 0;
long g_peakAfterImportKb = 0;
long g_peakBeforeKb = 0;
qint64 g_replyBytes = 0;

// This is the highest figure since the process started and never falls, so whatever ran earlier is
// part of it. Linux gives it in kilobytes, which the callers' conversions rely on.
long peakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The report data reply of the one generated item, as bytes.
QByteArray replyBytes(const QString &updateID)
{
    QByteArray item;
    QBuffer buffer(&item);
    buffer.open(QIODevice::WriteOnly);
    if (!samplepublisher::writeDataItem(&buffer, QStringLiteral("DI_BENCH"), updateID, kRows, kColumns))
        qFatal("the generator failed");
    // The item becomes the single element of the inner "Data" array, the place from which the
    // baseline reads it back.
    return QByteArray("{\"Status\": 51062, \"Msg\": \"\", \"Data\": {\"Data\": [") + item + "]}}";
}

// The write-ahead log and shared-memory files go together with the database they belong to.
// Removing a file that does not exist just returns false, so the first run needs no special case.
void removeStore()
{
    const QDir documents(platform::FileLocations::documentsFolder());
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(documents.filePath(QStringLiteral("ZLDatabaseModel.sqlite") + QLatin1String(suffix)));
}

// Bytes to committed rows: parse, import on the background context, both saves, the completion.
double importReply(const QByteArray &bytes)
{
    QElapsedTimer timer;
    timer.start();
    const QJsonObject reply = QJsonDocument::fromJson(bytes).object();
    bool done = false;
    bool saved = false;
    // The callback writes to locals by reference, so this function must not return before it has
    // run.
    ZLCoreDataImport::saveData(reply.value(QLatin1String("Data")).toObject(), {}, [&](bool ok) {
        saved = ok;
        done = true;
    }, {});
    // If the wait ends without the completion, or the completion reports failure, the process ends
    // here, so a returned time always belongs to a successful import.
    if (!platform::dispatch::runMainUntil([&] { return done; }, 600000) || !saved)
        qFatal("the import did not succeed");
    return timer.nsecsElapsed() / 1e9;
}

// Each iteration imports into an empty store. Setup, the row check and teardown happen with the
// clock paused, and total adds up only the times that importReply() returns.
void BM_ImportReply(benchmark::State &state)
{
    const QByteArray bytes = replyBytes(QStringLiteral("u1"));
    g_replyBytes = bytes.size();
    // Read after the reply is built, so memory used by the generator is already in the "before"
    // figure.
    g_peakBeforeKb = peakRssKb();
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto stack = std::make_unique<StoreStack>();
        removeStore();
        StoreStack::setShared(stack.get());
        stack->registerCoreDataMergeNotif();
        // Called only for its effect: the context and the schema exist before the clock starts,
        // and making them is not charged to the import.
        ZLCoreData::backgroundContext();
        state.ResumeTiming();
        total += importReply(bytes);
        state.PauseTiming();
        // Reads the item back through the store, so an import that reported success but left a
        // different number of rows shows as an error.
        const auto item = ZLCoreData::dataItemByID(QStringLiteral("DI_BENCH"));
        if (!item || item->rowsCount() != kRows)
            state.SkipWithError("rows missing");
        // The shared pointer is cleared before the stack it refers to is destroyed.
        StoreStack::setShared(nullptr);
        stack.reset();
        state.ResumeTiming();
    }
    g_importSeconds = total / double(state.iterations());
    g_peakAfterImportKb = peakRssKb();
    state.counters["cells"] = kRows * kColumns;
    // Megabytes here are 1,000,000 bytes, while the peak below divides kilobytes by 1024: 307,200
    // kB is shown as 300.
    state.counters["reply_mb"] = double(bytes.size()) / 1e6;
    state.counters["peak_rss_mb"] = double(g_peakAfterImportKb) / 1024.0;
}

// One store serves all iterations. The first import, before the loop, fills it and is not
// measured.
void BM_ReimportUnchanged(benchmark::State &state)
{
    auto stack = std::make_unique<StoreStack>();
    removeStore();
    StoreStack::setShared(stack.get());
    stack->registerCoreDataMergeNotif();
    importReply(replyBytes(QStringLiteral("u1")));
    int generation = 1;
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The update identifier is new each time, "u2", "u3" and "u4" over three iterations, while
        // the row and column counts stay the same. The bytes are generated with the clock paused.
        const QByteArray bytes = replyBytes(QStringLiteral("u%1").arg(++generation));
        state.ResumeTiming();
        total += importReply(bytes);
    }
    g_unchangedSeconds = total / double(state.iterations());
    StoreStack::setShared(nullptr);
    stack.reset();
}

// SQLite wants the length in bytes, so five UTF-16 units are passed as 10. SQLITE_TRANSIENT makes
// it take its own copy, which is needed because callers pass temporaries that are gone before the
// statement runs.
void bindText(sqlite3_stmt *s, int index, const QString &text)
{
    sqlite3_bind_text16(s, index, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
}

// An insert gives back no rows, so SQLITE_DONE is the only good result. The reset makes the
// statement ready for the next row; it keeps the old bindings, so callers bind every parameter
// again.
void rawStep(sqlite3_stmt *s)
{
    if (sqlite3_step(s) != SQLITE_DONE)
        qFatal("raw insert failed");
    sqlite3_reset(s);
}

// The baseline: the same bytes parsed, and the same item, columns, rows and cells inserted with
// prepared statements in one transaction into a file of the same schema.
void BM_BaselineParseAndRawInserts(benchmark::State &state)
{
    const QByteArray bytes = replyBytes(QStringLiteral("u1"));
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto stack = std::make_unique<StoreStack>();
        removeStore();
        StoreStack::setShared(stack.get());
        ZLCoreData::backgroundContext(); // the schema, made by the store
        const QString path = QDir(platform::FileLocations::documentsFolder()).filePath(QStringLiteral("ZLDatabaseModel.sqlite"));
        sqlite3 *db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        // The store stack is still alive beside this connection, so a lock held on the file is
        // waited for, up to 10 seconds, instead of failing at once.
        sqlite3_busy_timeout(db, 10000);
        // The journal mode cannot be changed inside a transaction, so this comes before BEGIN.
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        // Parsing is inside the measured time, as it is in importReply(), and so are preparing the
        // statements and the commit.
        QElapsedTimer timer;
        timer.start();
        const QJsonObject reply = QJsonDocument::fromJson(bytes).object();
        const QJsonObject item = reply.value(QLatin1String("Data")).toObject().value(QLatin1String("Data")).toArray().at(0).toObject();
        // Takes the write lock at the start. With one transaction around all inserts, the cost of
        // a commit is paid once and not per row.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt *itemInsert = nullptr, *column = nullptr, *row = nullptr, *cell = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO ZLDataItem (Z_PK, Z_ENT, dataItemID, type, updateID) VALUES (1000000, 'ZLDataItem', ?, 'Regular', ?)", -1, &itemInsert, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO ZLDIColumn (Z_PK, Z_ENT, columnID, name, dataType, columnWidestValue, dataItem) VALUES (?, 'ZLDIColumn', ?, ?, ?, ?, 1000000)", -1, &column, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO ZLDIRow (Z_PK, Z_ENT, rowID, dataItem) VALUES (?, 'ZLDIRow', ?, 1000000)", -1, &row, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO ZLDICell (Z_PK, Z_ENT, value, columnID, status, \"column\", \"row\") VALUES (?, 'ZLDICell', ?, ?, 0, ?, ?)", -1, &cell, nullptr);
        bindText(itemInsert, 1, item.value(QLatin1String("DataItemID")).toString());
        bindText(itemInsert, 2, item.value(QLatin1String("UpdateID")).toString());
        rawStep(itemInsert);
        QHash<QString, qint64> columnKeys;
        // One counter numbers every record, starting from the item's own key, which the statements
        // above contain as a literal. With 30 columns these get 1000001 to 1000030, the first row
        // 1000031 and its first cell 1000032.
        qint64 key = 1000000;
        for (const QJsonValue &value : item.value(QLatin1String("Columns")).toArray()) {
            const QJsonObject c = value.toObject();
            sqlite3_bind_int64(column, 1, ++key);
            bindText(column, 2, c.value(QLatin1String("DataItemColumnID")).toString());
            bindText(column, 3, c.value(QLatin1String("DataItemColumnName")).toString());
            bindText(column, 4, c.value(QLatin1String("DataType")).toString());
            bindText(column, 5, c.value(QLatin1String("ColumnWidestValue")).toString());
            rawStep(column);
            // Cells refer to their column by key, but the reply names columns by ID, so this map
            // has to be complete before the rows are read.
            columnKeys.insert(c.value(QLatin1String("DataItemColumnID")).toString(), key);
        }
        for (const QJsonValue &value : item.value(QLatin1String("Rows")).toArray()) {
            const QJsonObject r = value.toObject();
            const qint64 rowKey = ++key;
            sqlite3_bind_int64(row, 1, rowKey);
            sqlite3_bind_int64(row, 2, r.value(QLatin1String("ID")).toInteger());
            rawStep(row);
            for (auto it = r.constBegin(); it != r.constEnd(); ++it) {
                // Only text members become cells; this passes over the numeric row ID, which has
                // been bound above.
                if (!it.value().isString())
                    continue;
                const QString columnID = it.key();
                sqlite3_bind_int64(cell, 1, ++key);
                bindText(cell, 2, it.value().toString());
                bindText(cell, 3, columnID);
                // An ID that is not in the map would give key 0, the default of QHash::value().
                sqlite3_bind_int64(cell, 4, columnKeys.value(columnID));
                sqlite3_bind_int64(cell, 5, rowKey);
                rawStep(cell);
            }
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        total += timer.nsecsElapsed() / 1e9;
        state.PauseTiming();
        // sqlite3_close() refuses to close a connection that still has open statements, so they
        // are finalized first.
        for (sqlite3_stmt *s : {itemInsert, column, row, cell})
            sqlite3_finalize(s);
        sqlite3_close(db);
        StoreStack::setShared(nullptr);
        stack.reset();
        state.ResumeTiming();
    }
    g_baselineSeconds = total / double(state.iterations());
    state.counters["cells"] = kRows * kColumns;
}

} // namespace

// The import runs first, so the peak it reaches is its own.
BENCHMARK(BM_ImportReply)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
// The import does part of its work on a background context, so wall time is reported; the main
// thread's CPU time would leave that part out.
BENCHMARK(BM_ReimportUnchanged)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_BaselineParseAndRawInserts)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    platform::FileLocations::setRoot(dir.path());
    platform::Bundle::setMainPath(QStringLiteral(ZENLARK_RESOURCES_PATH));
    benchmark::Initialize(&argc, argv);
    // No goals are passed in, because the one checked here is a ratio of two benchmarks and can be
    // worked out only after both have run.
    bench::Runs runs = bench::collectAgainstGoals({});
    benchmark::Shutdown();
    // Needs both averages, which also keeps the division away from zero. An import of 3.0 s
    // against a baseline of 2.4 s gives 1.25, within the 1.5 allowed.
    if (g_importSeconds > 0 && g_baselineSeconds > 0)
        runs.add("import vs baseline", g_importSeconds / g_baselineSeconds, 1.5, true);
    // A run filtered down to one of the two prints no summary. If only the unchanged import was
    // left out, its time prints as 0.000.
    if (g_importSeconds > 0 && g_baselineSeconds > 0)
        std::printf("import of a %.1f MB reply (%d x %d cells): %.3f s; baseline (parse + raw inserts) %.3f s; "
                    "ratio %.2f (goal <= 1.5); unchanged re-import %.3f s; peak RSS %.1f MB (before %.1f MB; goal < 300 MB)\n",
                    double(g_replyBytes) / 1e6, kRows, kColumns, g_importSeconds, g_baselineSeconds,
                    g_importSeconds / g_baselineSeconds, g_unchangedSeconds, g_peakAfterImportKb / 1024.0,
                    g_peakBeforeKb / 1024.0);
    runs.print();
    return 0;
}
