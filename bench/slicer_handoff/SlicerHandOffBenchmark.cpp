// What the report screen hands the slicer filter screen for a grid of 10,000 rows by 20 columns
// under three report slicers: each slicer's values, the counts of every column's distinct values
// and the tab filters. Goal: at most 100 ms, also for the first hand-off (BM_SlicerHandOffFirst).

#include "report/TemplatesViewController.h"

#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLCoreData.h"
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
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/LocalTime.h"
#include "ui/MorphingLabel.h"
#include "ui/PageDots.h"

#include <QApplication>
#include <QTemporaryDir>

#include "bench/support/Goals.h"

#include <benchmark/benchmark.h>

using platform::store::Key;
using platform::store::Ref;

namespace {

// Stores one report with a grid, its data item and three slicers, then times
// TemplatesViewController::filterHandOff on them. One benchmark repeats the call on the same
// objects, so whatever they keep from an earlier call can be used again. The other resets the
// context and fetches the objects anew before each call, with the clock stopped. Both work on
// g_report and g_grid, which fillReport sets and the second benchmark replaces, so main fills the
// store first and clears the globals before the stack goes.
constexpr int kRows = 10000;
constexpr int kColumns = 20;
constexpr int kSlicers = 3;

Ref<ZLReport> g_report;
Ref<ZLGrid> g_grid;

void fillReport()
{
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    Ref<ZLReport> report = main->insert<ZLReport>();
    report->setReportID(QStringLiteral("R"));
    Ref<ZLGrid> grid = main->insert<ZLGrid>();
    grid->setTemplateID(QStringLiteral("T_GRID"));
    Ref<ZLDataItem> item = main->insert<ZLDataItem>();
    item->setDataItemID(QStringLiteral("DI_BIG"));
    grid->setDataItem(item);
    std::vector<Ref<ZLDIColumn>> columns;
    for (int c = 0; c < kColumns; ++c) {
        Ref<ZLDIColumn> column = main->insert<ZLDIColumn>();
        column->setColumnID(QStringLiteral("C%1").arg(c));
        column->setDataType(QStringLiteral("System.String"));
        column->setDataItem(item);
        columns.push_back(column);
        Ref<ZLGridColumn> gridColumn = main->insert<ZLGridColumn>();
        gridColumn->setColumnID(QStringLiteral("GC%1").arg(c));
        // Ties the grid's column to the data item's column by ID: GC3 shows C3.
        gridColumn->setDataItemColumnID(column->columnID());
        gridColumn->setColumnFriendlyName(QStringLiteral("Column %1").arg(c));
        gridColumn->setOrdinal(c);
        gridColumn->setGrid(grid);
    }
    for (int s = 0; s < kSlicers; ++s) {
        Ref<ZLSlicer> slicer = main->insert<ZLSlicer>();
        slicer->setSlicerID(QStringLiteral("S%1").arg(s));
        slicer->setName(QStringLiteral("Slicer %1").arg(s));
        slicer->setReport(report);
        // V0 to V49 are the same 50 texts that the cells of the first three columns hold, so every
        // slicer value occurs in the grid.
        for (int v = 0; v < 50; ++v) {
            Ref<ZLSlicerValue> value = main->insert<ZLSlicerValue>();
            value->setValue(QStringLiteral("V%1").arg(v));
            value->setSlicer(slicer);
        }
        // Slicer s filters column s of the tab: S1 works on C1. The tab ID is the grid's template
        // ID.
        Ref<ZLSlicerMappings> mapping = main->insert<ZLSlicerMappings>();
        mapping->setTabID(QStringLiteral("T_GRID"));
        mapping->setSourceColumnID(QStringLiteral("C%1").arg(s));
        mapping->setSlicer(slicer);
    }
    for (int r = 0; r < kRows; ++r) {
        Ref<ZLDIRow> row = main->insert<ZLDIRow>();
        row->setRowID(r + 1);
        row->setDataItem(item);
        // The number of distinct values grows with the column: 50 in columns 0 to 2, 1 + 3 * 3 *
        // 25 = 226 in column 3 and 1 + 19 * 19 * 25 = 9026 in column 19. In all, 200,000 cells are
        // inserted.
        for (int c = 0; c < kColumns; ++c) {
            Ref<ZLDICell> cell = main->insert<ZLDICell>();
            cell->setColumnID(columns[size_t(c)]->columnID());
            // From a few distinct values (a status) to one per row (a name).
            cell->setValue(QStringLiteral("V%1").arg(r % (c < kSlicers ? 50 : 1 + c * c * 25)));
            cell->setColumn(columns[size_t(c)]);
            cell->setRow(row);
        }
    }
    if (!main->save())
        qFatal("the benchmark store cannot be saved");
    // Drops the objects just built, so the benchmarks work on objects fetched from the store. The
    // local references above must not be used after this, which is why the report and the grid are
    // looked up again by ID.
    main->reset();
    g_report = main->fetchOne<ZLReport>(Key(QStringLiteral("reportID")) == QStringLiteral("R"));
    g_grid = main->fetchOne<ZLGrid>(Key(QStringLiteral("templateID")) == QStringLiteral("T_GRID"));
}

void BM_SlicerHandOff(benchmark::State &state)
{
    // One value is chosen in one slicer. V1 stands in column C0 of the rows where r % 50 is 1,
    // which is 200 of the 10,000.
    const TabContainerViewController::SlicersDict chosen{
        {QStringLiteral("S0"), g_report->slicerByID(QStringLiteral("S0"))->slicerValuesForStringArray({QStringLiteral("V1")})}};
    qsizetype counted = 0;
    for (auto _ : state) {
        // The result is destroyed at the end of each pass, so releasing it is part of the measured
        // time.
        const ZLFilterHandOff handOff = TemplatesViewController::filterHandOff(g_report, g_grid, chosen, std::nullopt);
        counted = handOff.dataItemCountsDict.size();
        benchmark::DoNotOptimize(counted);
    }
    // One entry is expected for each of the 20 columns. Only the last pass is checked.
    if (counted != kColumns)
        state.SkipWithError("not every column was counted");
}

// The first hand-off after the report is read again from the store: nothing counted before
// helps.
void BM_SlicerHandOffFirst(benchmark::State &state)
{
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    qsizetype counted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // After the reset the old report and grid are stale, so both globals are fetched again,
        // and the chosen values are taken from the new report and not kept from an earlier pass.
        main->reset();
        g_report = main->fetchOne<ZLReport>(Key(QStringLiteral("reportID")) == QStringLiteral("R"));
        g_grid = main->fetchOne<ZLGrid>(Key(QStringLiteral("templateID")) == QStringLiteral("T_GRID"));
        const TabContainerViewController::SlicersDict chosen{
            {QStringLiteral("S0"), g_report->slicerByID(QStringLiteral("S0"))->slicerValuesForStringArray({QStringLiteral("V1")})}};
        state.ResumeTiming();
        const ZLFilterHandOff handOff = TemplatesViewController::filterHandOff(g_report, g_grid, chosen, std::nullopt);
        counted = handOff.dataItemCountsDict.size();
        benchmark::DoNotOptimize(counted);
    }
    if (counted != kColumns)
        state.SkipWithError("not every column was counted");
}

} // namespace

// Wall-clock time is used, so that waiting and work on other threads count as well as the main
// thread's processor time.
BENCHMARK(BM_SlicerHandOff)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SlicerHandOffFirst)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    platform::cacheLocalTimeZone();
    // Keeps a platform already named in the environment and falls back to offscreen. It must be
    // set before QApplication is constructed.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // Set before the stack is built, so that its files land in the temporary directory. dir is
    // declared before stack, so the directory is removed only after the stack is destroyed.
    platform::FileLocations::setRoot(dir.path());
    StoreStack stack;
    StoreStack::setShared(&stack);
    fillReport();
    benchmark::Initialize(&argc, argv);
    bench::runAgainstGoals({{"BM_SlicerHandOff", 100}, {"BM_SlicerHandOffFirst", 100}});
    benchmark::Shutdown();
    // Released while the stack still exists, since globals are destroyed only after main returns.
    g_report = nullptr;
    g_grid = nullptr;
    StoreStack::setShared(nullptr);
    return 0;
}
