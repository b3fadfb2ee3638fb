// What a page refresh does with the rows of a data item of 10,000 rows x 12 columns read back
// from the store: the slicer selection (3 chosen values over 2 keyed columns), the filter with the
// same choice, and the sort by a date, a number and a text column. The first sort and the first
// selection after loading (cells fetched, lookup indexes built) are reported apart as
// first_sort_ms and first_selection_ms; the pairwise sort through the cell comparisons is the
// baseline the keyed sort is measured against.
// Goals: the selection, the filter and the sorts at most 150 ms each, what a page refresh (the
// page drawn anew, as when it opens) may take; the rows' array at most 8 ms, as every frame
// that draws the page reads it. The pairwise sorts are the yardstick and have none.

#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIColumn.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLSlicerValue.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/LocalTime.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "bench/support/Goals.h"

#include <benchmark/benchmark.h>

#include <algorithm>

using platform::store::Key;
using platform::store::Ref;

namespace {

constexpr int kRows = 10000;
constexpr int kColumns = 12;
const char *const kRegions[] = {"North", "South", "East", "West", "Center", "Coast", "Hills", "Islands"};
const char *const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// C1 date, C2 number, C3 region, C4 year, C5 text; the rest plain texts.
void fillDataItem()
{
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    QRandomGenerator random(42);
    Ref<ZLDataItem> item = main->insert<ZLDataItem>();
    item->setDataItemID(QStringLiteral("DI-1"));
    const QStringList types{QStringLiteral("System.DateTime"), QStringLiteral("System.Decimal"), QStringLiteral("System.String"),
                            QStringLiteral("System.Int32"), QStringLiteral("System.String")};
    std::vector<Ref<ZLDIColumn>> columns;
    for (int c = 0; c < kColumns; ++c) {
        Ref<ZLDIColumn> column = main->insert<ZLDIColumn>();
        column->setColumnID(QStringLiteral("C%1").arg(c + 1));
        column->setDataType(c < types.size() ? types.at(c) : QStringLiteral("System.String"));
        column->setDataItem(item);
        columns.push_back(column);
    }
    for (int r = 0; r < kRows; ++r) {
        Ref<ZLDIRow> row = main->insert<ZLDIRow>();
        row->setRowID(r + 1);
        row->setDataItem(item);
        for (int c = 0; c < kColumns; ++c) {
            QString value;
            switch (c) {
            case 0:
                value = QStringLiteral("%1-%2-%3 %4:%5:%6")
                            .arg(QLatin1String(kMonths[random.bounded(12)]))
                            .arg(random.bounded(1, 29), 2, 10, QLatin1Char('0'))
                            .arg(2010 + random.bounded(10))
                            .arg(random.bounded(24), 2, 10, QLatin1Char('0'))
                            .arg(random.bounded(60), 2, 10, QLatin1Char('0'))
                            .arg(random.bounded(60), 2, 10, QLatin1Char('0'));
                break;
            case 1:
                value = QString::number(random.bounded(1000000) / 100.0, 'f', 2);
                break;
            case 2:
                value = QLatin1String(kRegions[random.bounded(8)]);
                break;
            case 3:
                value = QString::number(2014 + random.bounded(6));
                break;
            default:
                value = QStringLiteral("Item %1 %2").arg(random.bounded(100000)).arg(c);
            }
            Ref<ZLDICell> cell = main->insert<ZLDICell>();
            cell->setValue(value);
            cell->setColumnID(columns[size_t(c)]->columnID());
            cell->setColumn(columns[size_t(c)]);
            cell->setRow(row);
        }
    }
    if (!main->save())
        qFatal("save failed");
    main->reset();
}

Ref<ZLDataItem> g_item;
double g_firstSortMs = 0;
double g_firstSelectionMs = 0;
ZLSlicerValuesDict g_selection;

// The chosen values live in the main context like the report's; they are inserted before the
// data item is loaded, so that no later change makes its lookup indexes stale.
void loadDataItem()
{
    auto value = [](const char *text) {
        Ref<ZLSlicerValue> v = ZLCoreData::mainContext()->insert<ZLSlicerValue>();
        v->setValue(QString::fromLatin1(text));
        return v;
    };
    g_selection.insert(QStringLiteral("C3"), {value("North"), value("South")});
    g_selection.insert(QStringLiteral("C4"), {value("2017")});
    QElapsedTimer timer;
    timer.start();
    g_item = ZLCoreData::mainContext()->fetchOne<ZLDataItem>(Key(QStringLiteral("dataItemID")) == QStringLiteral("DI-1"));
    benchmark::DoNotOptimize(g_item->sortRows(g_item->rowsArray(), QStringLiteral("C5"), true).size());
    g_firstSortMs = timer.nsecsElapsed() / 1e6;
    timer.restart();
    benchmark::DoNotOptimize(g_item->DIrowsWithSelectedSlicersDict(g_selection).size());
    g_firstSelectionMs = timer.nsecsElapsed() / 1e6;
}

Ref<ZLDataItem> loadedDataItem(benchmark::State &state)
{
    state.counters["first_sort_ms"] = g_firstSortMs;
    state.counters["first_selection_ms"] = g_firstSelectionMs;
    return g_item;
}

ZLSlicerValuesDict slicerSelection()
{
    return g_selection;
}

void checkSize(benchmark::State &state, qsizetype size)
{
    if (size == 0 || size > kRows)
        state.SkipWithError("unexpected row count");
}

void BM_RowsArray(benchmark::State &state)
{
    const Ref<ZLDataItem> item = loadedDataItem(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(item->rowsArray().size());
}

void BM_SlicerSelection3Values2Columns(benchmark::State &state)
{
    const Ref<ZLDataItem> item = loadedDataItem(state);
    const ZLSlicerValuesDict selection = slicerSelection();
    qsizetype kept = 0;
    for (auto _ : state) {
        const QList<Ref<ZLDIRow>> rows = item->DIrowsWithSelectedSlicersDict(selection);
        kept = rows.size();
        benchmark::DoNotOptimize(kept);
    }
    checkSize(state, kept);
    state.counters["rows_kept"] = double(kept);
}

void BM_Filter3Values2Columns(benchmark::State &state)
{
    const Ref<ZLDataItem> item = loadedDataItem(state);
    const QList<Ref<ZLDIRow>> all = item->rowsArray();
    const ZLDataItem::FilterDict filter{{FilterKey::initWithName({}, QStringLiteral("C3"), {}, false, {}), {QStringLiteral("North"), QStringLiteral("South")}},
                                        {FilterKey::initWithName({}, QStringLiteral("C4"), {}, false, {}), {QStringLiteral("2017")}}};
    qsizetype kept = 0;
    for (auto _ : state) {
        kept = item->filterRows(all, filter).size();
        benchmark::DoNotOptimize(kept);
    }
    checkSize(state, kept);
    state.counters["rows_kept"] = double(kept);
}

void sortBenchmark(benchmark::State &state, const QString &columnID)
{
    const Ref<ZLDataItem> item = loadedDataItem(state);
    const QList<Ref<ZLDIRow>> all = item->rowsArray();
    bool isAsc = true;
    for (auto _ : state) {
        const QList<Ref<ZLDIRow>> sorted = item->sortRows(all, columnID, isAsc);
        checkSize(state, sorted.size());
        isAsc = !isAsc;
    }
}

void BM_SortByDateColumn(benchmark::State &state) { sortBenchmark(state, QStringLiteral("C1")); }
void BM_SortByNumberColumn(benchmark::State &state) { sortBenchmark(state, QStringLiteral("C2")); }
void BM_SortByTextColumn(benchmark::State &state) { sortBenchmark(state, QStringLiteral("C5")); }

// Every page step at once: selection, then sort by the date column.
void BM_SelectionThenSortByDate(benchmark::State &state)
{
    const Ref<ZLDataItem> item = loadedDataItem(state);
    const ZLSlicerValuesDict selection = slicerSelection();
    for (auto _ : state)
        benchmark::DoNotOptimize(item->DIrowsWithSelectedSlicersDict(selection, QStringLiteral("C1"), true).size());
}

// The same sorts through the pairwise cell comparisons, which read both keys at every step.
void pairwiseBenchmark(benchmark::State &state, std::weak_ordering (ZLDICell::*compare)(const ZLDICell &) const,
                       const QString &columnID)
{
    const Ref<ZLDataItem> item = loadedDataItem(state);
    const Ref<ZLDIColumn> column = item->DIcolumnWithID(columnID);
    QList<Ref<ZLDIRow>> rows = item->rowsArray();
    std::vector<Ref<ZLDICell>> cells;
    for (const Ref<ZLDIRow> &row : rows)
        cells.push_back(row->cellForColumn(column.get()));
    for (auto _ : state) {
        std::vector<size_t> order(cells.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return ((*cells[a]).*compare)(*cells[b]) < 0; });
        benchmark::DoNotOptimize(order.data());
    }
}

void BM_PairwiseSortByDateColumn(benchmark::State &state)
{
    pairwiseBenchmark(state, &ZLDICell::compareAscAsDate, QStringLiteral("C1"));
}
void BM_PairwiseSortByNumberColumn(benchmark::State &state)
{
    pairwiseBenchmark(state, &ZLDICell::compareAscAsNumber, QStringLiteral("C2"));
}

} // namespace

BENCHMARK(BM_RowsArray)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SlicerSelection3Values2Columns)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Filter3Values2Columns)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SortByDateColumn)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SortByNumberColumn)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SortByTextColumn)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SelectionThenSortByDate)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PairwiseSortByDateColumn)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_PairwiseSortByNumberColumn)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

int main(int argc, char **argv)
{
    // As the app does: dates are read with the local zone cached.
    platform::cacheLocalTimeZone();
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    platform::FileLocations::setRoot(dir.path());
    StoreStack stack;
    StoreStack::setShared(&stack);
    fillDataItem();
    loadDataItem();
    benchmark::Initialize(&argc, argv);
    bench::runAgainstGoals({{"BM_RowsArray", 8},
                            {"BM_SlicerSelection3Values2Columns", 150},
                            {"BM_Filter3Values2Columns", 150},
                            {"BM_SortByDateColumn", 150},
                            {"BM_SortByNumberColumn", 150},
                            {"BM_SortByTextColumn", 150},
                            {"BM_SelectionThenSortByDate", 150}});
    benchmark::Shutdown();
    g_selection.clear();
    g_item = nullptr;
    StoreStack::setShared(nullptr);
    return 0;
}
