// Import of one data item of 10,000 rows x 30 cells through the object store, against the same
// rows written with raw prepared SQLite inserts; then a sorted fetch of the rows and cell lookups.

#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIColumn.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDataItem.h"
#include "ZLDatabaseModelEntities.h"
#include "platform/foundation/FileLocations.h"
#include "platform/store/Context.h"
#include "platform/store/Coordinator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "bench/support/Goals.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <cstdio>

using namespace platform::store;

namespace {

constexpr int kRows = 10000;
constexpr int kColumns = 30;

// Points at a local of main, which outlives the benchmark runs.
QTemporaryDir *g_dir = nullptr;
// Mean seconds per import, written at the end of the two import benchmarks. Zero means that
// benchmark did not run, for instance because a filter left it out, and main then gives no ratio.
double g_storeSeconds = 0;
double g_rawSeconds = 0;
long g_peakAfterStoreKb = 0;
long g_peakBeforeKb = 0;

// The high-water mark of the whole process, in kilobytes on Linux. It never falls, so a figure
// taken after an import also covers whatever ran earlier; hence the second reading before the
// import.
long peakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Built once, on the first call, and shared by every coordinator opened here. The entity classes
// are registered before the model is loaded.
std::shared_ptr<const Model> model()
{
    static const std::shared_ptr<const Model> m = [] {
        registerZLDatabaseModelClasses();
        return Model::load(QStringLiteral(ZENLARK_MODEL_PATH));
    }();
    return m;
}

// Removes the database together with its write-ahead log and shared-memory files. A log left from
// an earlier iteration must not meet a new database of the same name.
QString freshPath(const char *name)
{
    const QString path = g_dir->filePath(QString::fromLatin1(name));
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
    return path;
}

// Failure ends the process through qFatal, so callers need not check the result.
std::shared_ptr<Coordinator> open(const QString &path)
{
    auto coordinator = std::make_shared<Coordinator>(model());
    platform::Error error;
    if (!coordinator->addSQLiteStore(path, {}, &error))
        qFatal("store: %s", qPrintable(error.localizedDescription()));
    return coordinator;
}

// Both imports take their text from here, which keeps the stored bytes equal. Row and column count
// from 0 in the text, while row and column identifiers count from 1: row 12, column 3 holds
// "r12c3" and belongs to row ID 13 and column "C4".
QString cellText(int row, int column)
{
    return QStringLiteral("r%1c%2").arg(row).arg(column);
}

// Sums over the iterations. BM_ImportThroughStore clears them first and divides them at its end;
// importedStore() adds to the first two as well, so they mean nothing outside that benchmark.
double g_buildSeconds = 0, g_saveSeconds = 0, g_resetSeconds = 0;

// Inserts 1 data item, 30 columns, 10,000 rows and 300,000 cells, 310,031 objects in all, and
// saves them once. The time is split into building the objects in memory and saving them. The
// context keeps the objects until the caller resets or drops it.
void importThroughStore(Context &context)
{
    QElapsedTimer phase;
    phase.start();
    Ref<ZLDataItem> item = context.insert<ZLDataItem>();
    item->setDataItemID(QStringLiteral("DI-1"));
    std::vector<Ref<ZLDIColumn>> columns;
    QStringList columnIDs;
    for (int c = 0; c < kColumns; ++c) {
        Ref<ZLDIColumn> column = context.insert<ZLDIColumn>();
        columnIDs << QStringLiteral("C%1").arg(c + 1);
        column->setColumnID(columnIDs.last());
        column->setDataItem(item);
        columns.push_back(column);
    }
    for (int r = 0; r < kRows; ++r) {
        Ref<ZLDIRow> row = context.insert<ZLDIRow>();
        row->setRowID(r + 1);
        row->setDataItem(item);
        for (int c = 0; c < kColumns; ++c) {
            Ref<ZLDICell> cell = context.insert<ZLDICell>();
            cell->setValue(cellText(r, c));
            // The column is stored twice on a cell, as an identifier and as a relationship; the
            // lookups below search by the identifier.
            cell->setColumnID(columnIDs.at(c));
            cell->setColumn(columns[size_t(c)].get());
            cell->setRow(row);
        }
    }
    g_buildSeconds += phase.nsecsElapsed() / 1e9;
    phase.restart();
    if (!context.save())
        qFatal("save failed");
    g_saveSeconds += phase.nsecsElapsed() / 1e9;
}

void BM_ImportThroughStore(benchmark::State &state)
{
    g_peakBeforeKb = peakRssKb();
    g_buildSeconds = g_saveSeconds = g_resetSeconds = 0;
    double total = 0;
    for (auto _ : state) {
        // Creating the file and its schema is left out of the measure, as it is in the raw
        // benchmark.
        state.PauseTiming();
        auto coordinator = open(freshPath("store.sqlite"));
        auto context = Context::create(Context::ConcurrencyType::MainQueue, coordinator);
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        importThroughStore(*context);
        QElapsedTimer resetTimer;
        resetTimer.start();
        // Clearing the context counts towards the store's total, so the ratio in main includes the
        // cost of letting go of the imported objects as well as writing them.
        context->reset();
        g_resetSeconds += resetTimer.nsecsElapsed() / 1e9;
        total += timer.nsecsElapsed() / 1e9;
    }
    // The ratio rests on this function's own timer, not on the library's figure.
    g_storeSeconds = total / double(state.iterations());
    g_peakAfterStoreKb = peakRssKb();
    state.counters["cells"] = kRows * kColumns;
    state.counters["build_s"] = g_buildSeconds / double(state.iterations());
    state.counters["save_s"] = g_saveSeconds / double(state.iterations());
    state.counters["reset_s"] = g_resetSeconds / double(state.iterations());
    state.counters["peak_rss_mb"] = double(g_peakAfterStoreKb) / 1024.0;
}

// Runs one insert and makes the statement ready for the next. A reset keeps the bound values, so a
// caller must bind every parameter that changes between rows.
void rawStep(sqlite3_stmt *s)
{
    if (sqlite3_step(s) != SQLITE_DONE)
        qFatal("raw insert failed");
    sqlite3_reset(s);
}

// The length is in bytes, two for each UTF-16 unit. SQLITE_TRANSIENT makes SQLite copy the text at
// once; callers pass temporaries such as cellText(r, c), which are gone before the statement is
// stepped.
void bindText(sqlite3_stmt *s, int index, const QString &text)
{
    sqlite3_bind_text16(s, index, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
}

void BM_ImportRawSqlite(benchmark::State &state)
{
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = freshPath("raw.sqlite");
        open(path); // the same schema, made by the store
        sqlite3 *db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        // The settings the store's connections write with, its page cache included. The store's
        // commit leaves copying the log back into the file to a thread of its own; here the copy
        // waits for the close, outside the measure, instead of running inside the commit.
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA cache_size=-32768; PRAGMA wal_autocheckpoint=0",
                     nullptr, nullptr, nullptr);
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        // One transaction spans all the inserts, matching the single save of the store. Without it
        // SQLite would commit after each row and the comparison would measure commits.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt *item = nullptr, *column = nullptr, *row = nullptr, *cell = nullptr;
        // Primary keys are assigned by hand here, and the foreign keys rely on them: the data item
        // is 1, a column is c + 1 and a row is r + 1. The literal 1 in the column and row inserts
        // is the data item's key.
        sqlite3_prepare_v2(db, "INSERT INTO ZLDataItem (Z_PK, Z_ENT, dataItemID, type) VALUES (?, 'ZLDataItem', ?, 'Regular')", -1, &item, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO ZLDIColumn (Z_PK, Z_ENT, columnID, dataItem) VALUES (?, 'ZLDIColumn', ?, 1)", -1, &column, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO ZLDIRow (Z_PK, Z_ENT, rowID, dataItem) VALUES (?, 'ZLDIRow', ?, 1)", -1, &row, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO ZLDICell (Z_PK, Z_ENT, value, columnID, status, \"column\", \"row\") VALUES (?, 'ZLDICell', ?, ?, 0, ?, ?)",
                           -1, &cell, nullptr);
        sqlite3_bind_int64(item, 1, 1);
        bindText(item, 2, QStringLiteral("DI-1"));
        rawStep(item);
        QStringList columnIDs;
        for (int c = 0; c < kColumns; ++c) {
            columnIDs << QStringLiteral("C%1").arg(c + 1);
            sqlite3_bind_int64(column, 1, c + 1);
            bindText(column, 2, columnIDs.last());
            rawStep(column);
        }
        // Cell keys run on across the rows, from 1 to 300,000: the first cell of the third row
        // gets 61.
        qint64 cellKey = 0;
        for (int r = 0; r < kRows; ++r) {
            // The key and the row ID are the same number, so parameter 5 of the cell insert can
            // name the row without asking SQLite for its last key.
            sqlite3_bind_int64(row, 1, r + 1);
            sqlite3_bind_int64(row, 2, r + 1);
            rawStep(row);
            for (int c = 0; c < kColumns; ++c) {
                sqlite3_bind_int64(cell, 1, ++cellKey);
                bindText(cell, 2, cellText(r, c));
                bindText(cell, 3, columnIDs.at(c));
                sqlite3_bind_int64(cell, 4, c + 1);
                sqlite3_bind_int64(cell, 5, r + 1);
                rawStep(cell);
            }
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        // The commit is inside the measure; finalizing and closing are not.
        total += timer.nsecsElapsed() / 1e9;
        state.PauseTiming();
        // sqlite3_close() refuses to close a connection that still has unfinalized statements, so
        // these go first.
        for (sqlite3_stmt *s : {item, column, row, cell})
            sqlite3_finalize(s);
        sqlite3_close(db);
        state.ResumeTiming();
    }
    g_rawSeconds = total / double(state.iterations());
    state.counters["cells"] = kRows * kColumns;
}

// The data set of the read benchmarks, imported on the first call and shared after that. Callers
// fetch it before their timing loop, so the import stays out of their figures. Each opens a
// context of its own on it, and none of them changes the data.
std::shared_ptr<Coordinator> importedStore()
{
    static std::shared_ptr<Coordinator> coordinator = [] {
        auto c = open(freshPath("read.sqlite"));
        auto context = Context::create(Context::ConcurrencyType::MainQueue, c);
        importThroughStore(*context);
        return c;
    }();
    return coordinator;
}

void BM_FetchRowsSortedByRowID(benchmark::State &state)
{
    auto coordinator = importedStore();
    for (auto _ : state) {
        // A new context for each iteration, so the fetch cannot reuse objects an earlier iteration
        // left in its context. Creating it is part of the time.
        auto context = Context::create(Context::ConcurrencyType::MainQueue, coordinator);
        const QList<Ref<ZLDIRow>> rows =
            context->fetch<ZLDIRow>(FetchRequest(ZLDIRow::entityName()).sortedBy(QStringLiteral("rowID"), false));
        // The sort is descending, so row ID 10,000 has to come first. The size is compared before
        // first() is called, which keeps that call off an empty list.
        if (rows.size() != kRows || rows.first()->rowID() != kRows)
            state.SkipWithError("wrong rows");
        benchmark::DoNotOptimize(rows.size());
    }
}

// Looks cells up with one fetch per cell, by row and column identifier. The rows are fetched
// before the loop, so the time is that of the 100,000 single fetches.
void BM_CellLookupByFetch(benchmark::State &state)
{
    auto coordinator = importedStore();
    auto context = Context::create(Context::ConcurrencyType::MainQueue, coordinator);
    const QList<Ref<ZLDIRow>> rows = context->fetch<ZLDIRow>(FetchRequest(ZLDIRow::entityName()));
    QStringList columnIDs;
    for (int c = 0; c < kColumns; ++c)
        columnIDs << QStringLiteral("C%1").arg(c + 1);
    for (auto _ : state) {
        for (int i = 0; i < 100000; ++i) {
            // 7919 shares no factor with 10,000, so each run of 10,000 lookups visits every row
            // once, in a scattered order: 0, 7919, 5838 and so on. The largest product, 99,999 x
            // 7919, is about 792 million and fits an int; beyond some 271,000 lookups it would
            // not.
            const Ref<ZLDIRow> &row = rows.at((i * 7919) % kRows);
            const Ref<ZLDICell> cell = context->fetchOne<ZLDICell>(Key(QStringLiteral("row")) == row
                                                                   && Key(QStringLiteral("columnID")) == columnIDs.at(i % kColumns));
            if (!cell)
                state.SkipWithError("cell missing");
            benchmark::DoNotOptimize(cell.get());
        }
    }
    state.counters["lookups"] = 100000;
}

// The same lookups as BM_CellLookupByFetch, in the same order, but by walking the cells of the row
// instead of fetching.
void BM_CellLookupThroughRow(benchmark::State &state)
{
    auto coordinator = importedStore();
    auto context = Context::create(Context::ConcurrencyType::MainQueue, coordinator);
    const QList<Ref<ZLDIRow>> rows = context->fetch<ZLDIRow>(FetchRequest(ZLDIRow::entityName()));
    QStringList columnIDs;
    for (int c = 0; c < kColumns; ++c)
        columnIDs << QStringLiteral("C%1").arg(c + 1);
    // Loading every row's cells (one query per row) is measured apart from the lookups.
    QElapsedTimer load;
    load.start();
    for (const Ref<ZLDIRow> &row : rows)
        benchmark::DoNotOptimize(row->cellsCount());
    state.counters["load_cells_ms"] = load.nsecsElapsed() / 1e6;
    for (auto _ : state) {
        for (int i = 0; i < 100000; ++i) {
            const Ref<ZLDIRow> &row = rows.at((i * 7919) % kRows);
            const QString &wanted = columnIDs.at(i % kColumns);
            Ref<ZLDICell> found;
            // Compares identifiers rather than indexing by position, so the result does not depend
            // on the order of the cells. At worst it passes all 30 cells of the row.
            for (const Ref<ZLDICell> &cell : row->cells())
                if (cell->columnID() == wanted) {
                    found = cell;
                    break;
                }
            if (!found)
                state.SkipWithError("cell missing");
            benchmark::DoNotOptimize(found.get());
        }
    }
    state.counters["lookups"] = 100000;
}

// Every cell of the 10,000 x 30 data item through the data item's lookup by column and row, and
// through the row's lookup by column identifier. Building the lookup index (on the first lookup
// after a change) is measured apart; the loops then show the cost per shown cell.
void BM_DataItemCellLookupEveryCell(benchmark::State &state)
{
    auto coordinator = importedStore();
    auto context = Context::create(Context::ConcurrencyType::MainQueue, coordinator);
    const Ref<ZLDataItem> item = context->fetchOne<ZLDataItem>(Key(QStringLiteral("dataItemID")) == QStringLiteral("DI-1"));
    QStringList columnIDs;
    for (int c = 0; c < kColumns; ++c)
        columnIDs << QStringLiteral("C%1").arg(c + 1);
    QElapsedTimer first;
    first.start();
    // The lookup takes the row ID, which the import counts from 1, hence the bounds. This pass
    // also makes 10,000 lookups in the first column, so its time is more than the building of the
    // index.
    for (int r = 1; r <= kRows; ++r)
        benchmark::DoNotOptimize(item->DIcellForDIColumnID(columnIDs.first(), r).get());
    state.counters["first_pass_ms"] = first.nsecsElapsed() / 1e6;
    for (auto _ : state) {
        for (int r = 1; r <= kRows; ++r)
            for (const QString &columnID : columnIDs) {
                const Ref<ZLDICell> cell = item->DIcellForDIColumnID(columnID, r);
                if (!cell)
                    state.SkipWithError("cell missing");
                benchmark::DoNotOptimize(cell.get());
            }
    }
    // kIsRate divides the number of lookups by the elapsed seconds and kInvert turns that over,
    // giving seconds per lookup. With 3 iterations there are 900,000 lookups; if they took 0.09 s
    // the value would be 1e-7, that is 100 ns.
    state.counters["ns_per_lookup"] =
        benchmark::Counter(double(kRows) * kColumns * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RowCellLookupEveryCell(benchmark::State &state)
{
    auto coordinator = importedStore();
    auto context = Context::create(Context::ConcurrencyType::MainQueue, coordinator);
    const Ref<ZLDataItem> item = context->fetchOne<ZLDataItem>(Key(QStringLiteral("dataItemID")) == QStringLiteral("DI-1"));
    // Taken once, before either timing, so that listing the rows costs the lookups nothing. The
    // list also keeps the row objects alive through all iterations.
    const QList<Ref<ZLDIRow>> rows = item->rowsArray();
    QStringList columnIDs;
    for (int c = 0; c < kColumns; ++c)
        columnIDs << QStringLiteral("C%1").arg(c + 1);
    QElapsedTimer first;
    first.start();
    // Asks each row once, so that work a row does just on its first lookup falls here and not in
    // the loop below.
    for (const Ref<ZLDIRow> &row : rows)
        benchmark::DoNotOptimize(row->DIcellForDIcolumnID(columnIDs.first()).get());
    state.counters["first_pass_ms"] = first.nsecsElapsed() / 1e6;
    for (auto _ : state) {
        for (const Ref<ZLDIRow> &row : rows)
            for (const QString &columnID : columnIDs) {
                const Ref<ZLDICell> cell = row->DIcellForDIcolumnID(columnID);
                if (!cell)
                    state.SkipWithError("cell missing");
                benchmark::DoNotOptimize(cell.get());
            }
    }
    state.counters["ns_per_lookup"] =
        benchmark::Counter(double(kRows) * kColumns * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

// The iteration count is fixed because one pass is long. Real time is reported so that waiting for
// the disk counts, which processor time would leave out.
BENCHMARK(BM_ImportThroughStore)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ImportRawSqlite)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_FetchRowsSortedByRowID)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CellLookupByFetch)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_CellLookupThroughRow)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_DataItemCellLookupEveryCell)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_RowCellLookupEveryCell)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Holds every database of the run and is removed with its contents when main returns.
    QTemporaryDir dir;
    g_dir = &dir;
    // Set before any benchmark opens a store.
    platform::FileLocations::setRoot(dir.path());
    benchmark::Initialize(&argc, argv);
    // No goals are passed here, because the one goal of this bench compares two benchmarks; it is
    // added by hand below from the two means.
    bench::Runs runs = bench::collectAgainstGoals({});
    benchmark::Shutdown();
    // Needs both imports. With a filter that runs just one of them the division would be by zero
    // or the ratio would be 0.
    if (g_storeSeconds > 0 && g_rawSeconds > 0)
        runs.add("store vs raw SQLite", g_storeSeconds / g_rawSeconds, 2.0, true);
    if (g_storeSeconds > 0 && g_rawSeconds > 0)
        std::printf("import: store %.3f s, raw SQLite %.3f s, ratio %.2f (goal <= 2.0); peak RSS %.1f MB (before %.1f MB)\n",
                    g_storeSeconds, g_rawSeconds, g_storeSeconds / g_rawSeconds, g_peakAfterStoreKb / 1024.0,
                    g_peakBeforeKb / 1024.0);
    runs.print();
    return 0;
}
