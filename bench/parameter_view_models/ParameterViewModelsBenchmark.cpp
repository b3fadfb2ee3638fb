// The second parameters form's models at size. A report of 30 parameters, among them a simple
// list and a dynamic collection of 10,000 rows each, from the builder's call to its completion
// (goal 150 ms: it gates the form's first frame); and the reading of a 10,000-row list reply
// against a bare loop over the same four keys of the same array (goal: ratio at most 1.5,
// printed as "ratio X" after the runs).

#include "parameters/form/ParameterListValues.h"
#include "parameters/form/ParameterPickerType.h"
#include "parameters/form/ParameterViewModel.h"

#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDataItemDC.h"
#include "Model/CoreData/ZLDataItemSL.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIColumn.h"
#include "Model/CoreData/ZLDIRowDC.h"
#include "Model/CoreData/ZLDIRowSL.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLReportDynamicCollectionParameter.h"
#include "Model/CoreData/ZLReportDynamicCollectionSource.h"
#include "Model/CoreData/ZLReportParameter.h"
#include "Model/CoreData/ZLReportSimleListParameter.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/LocalTime.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QTemporaryDir>

#include "bench/support/Goals.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <utility>
#include <vector>

using platform::store::Ref;

namespace {

// Parameter 0 is the simple list, parameter 1 the dynamic collection, and the other 28 are plain
// fields. kRows is the size of both lists and of the JSON reply.
constexpr int kParameters = 30;
constexpr int kRows = 10000;

// Held from fillStore until the first cold run, which has to let go of it before it empties the
// main context.
Ref<ZLReport> g_report;
QJsonObject g_reply;

// The item's columns, one per identifier, as the import stores them.
QHash<QString, Ref<ZLDIColumn>> addColumns(ZLDataItem &item, const QStringList &columnIDs)
{
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    // Returned by identifier so that addCells can link the cells of 10,000 rows to these few
    // columns by a hash lookup instead of searching the item again for each cell.
    QHash<QString, Ref<ZLDIColumn>> columns;
    for (const QString &columnID : columnIDs) {
        Ref<ZLDIColumn> column = main->insert<ZLDIColumn>();
        column->setColumnID(columnID);
        column->setName(QStringLiteral("Column ") + columnID);
        column->setDataType(QStringLiteral("System.String"));
        item.addColumnsObject(column.get());
        columns.insert(columnID, column);
    }
    return columns;
}

// Each cell as the import stores it: its column's identifier, and linked to that column.
void addCells(ZLDIRow &row, const QHash<QString, Ref<ZLDIColumn>> &columns, const QList<QPair<QString, QString>> &cells)
{
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    for (const auto &[column, value] : cells) {
        Ref<ZLDICell> cell = main->insert<ZLDICell>();
        cell->setColumnID(column);
        // An identifier that is not in the hash would give a null column, so the columns passed in
        // must cover the identifiers used in cells.
        cell->setColumn(columns.value(column));
        cell->setValue(value);
        row.addCellsObject(cell.get());
    }
}

// Stores the 30-parameter report and then builds the JSON reply. Every object is inserted in the
// main context and saved once at the end, since the cold benchmark reads the report back from the
// store.
void fillStore()
{
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    g_report = main->insert<ZLReport>();
    g_report->setReportID(QStringLiteral("R"));
    for (int i = 0; i < kParameters; ++i) {
        Ref<ZLReportParameter> parameter;
        if (i == 0) {
            Ref<ZLReportSimleListParameter> list = main->insert<ZLReportSimleListParameter>();
            Ref<ZLDataItemSL> item = main->insert<ZLDataItemSL>();
            item->setDataItemID(QStringLiteral("P0"));
            item->setType(QStringLiteral("Simple List"));
            const auto columns = addColumns(*item, {QStringLiteral("C1"), QStringLiteral("C2"), QStringLiteral("C3")});
            for (int r = 0; r < kRows; ++r) {
                Ref<ZLDIRowSL> row = main->insert<ZLDIRowSL>();
                row->setRowID(r);
                // C3 is "1" in every hundredth row: 0, 100, ... 9900, so 100 of the 10,000 rows
                // are defaults. checkStoredLists relies on row 100 being one and row 7 not.
                addCells(*row, columns, {{QStringLiteral("C1"), QString::number(r)}, {QStringLiteral("C2"), QStringLiteral("Purpose %1").arg(r)},
                                {QStringLiteral("C3"), r % 100 == 0 ? QStringLiteral("1") : QStringLiteral("0")}});
                item->addRowsObject(row.get());
            }
            list->setDataItem(item);
            list->setType(QStringLiteral("DataItemSimpleList"));
            list->setDisclosureType(2);
            parameter = list;
        } else if (i == 1) {
            Ref<ZLReportDynamicCollectionParameter> collection = main->insert<ZLReportDynamicCollectionParameter>();
            Ref<ZLDataItemDC> item = main->insert<ZLDataItemDC>();
            item->setDataItemID(QStringLiteral("P1"));
            item->setType(QStringLiteral("Dynamic Collection"));
            const auto columns = addColumns(*item, {QStringLiteral("C1"), QStringLiteral("C2"), QStringLiteral("C3"),
                                                    QStringLiteral("C4"), QStringLiteral("C5")});
            for (int r = 0; r < kRows; ++r) {
                Ref<ZLDIRowDC> row = main->insert<ZLDIRowDC>();
                row->setRowID(r);
                // The remainder spreads the sites over 40 regions of 250 each. Row 41, for
                // example, belongs to R1 and is site S41; checkStoredLists looks at just that row.
                addCells(*row, columns, {{QStringLiteral("C1"), QStringLiteral("R%1").arg(r % 40)}, {QStringLiteral("C2"), QStringLiteral("Region %1").arg(r % 40)},
                                {QStringLiteral("C3"), QStringLiteral("S%1").arg(r)}, {QStringLiteral("C4"), QStringLiteral("Site %1").arg(r)},
                                {QStringLiteral("C5"), QStringLiteral("0")}});
                item->addRowsObject(row.get());
            }
            collection->setDataItem(item);
            Ref<ZLReportDynamicCollectionSource> source = main->insert<ZLReportDynamicCollectionSource>();
            source->setSourceType(QStringLiteral("Parameter"));
            // P2 is the first of the plain parameters made below. The link is by identifier only,
            // so it can be written before that parameter exists.
            source->setSourceID(QStringLiteral("P2"));
            collection->setSource(source);
            collection->setType(QStringLiteral("DynamicCollection"));
            collection->setDisclosureType(2);
            parameter = collection;
        } else {
            parameter = main->insert<ZLReportParameter>();
            // Multiples of 3 become dates: 3, 6, ... 27, nine in all; the other 19 are free text
            // holding a number. The builder therefore meets both kinds beside the two large lists.
            const bool date = i % 3 == 0;
            parameter->setType(date ? QStringLiteral("DateTimePicker") : QStringLiteral("FreeText"));
            parameter->setDataType(date ? QStringLiteral("System.DateTime") : QStringLiteral("System.Int32"));
            parameter->setDisclosureType(date ? 0 : 3);
            parameter->setDefaultValue(date ? QStringLiteral("Dec-01-2026 00:00:00") : QString::number(i));
        }
        parameter->setParameterID(QStringLiteral("P%1").arg(i));
        parameter->setName(QStringLiteral("Parameter %1").arg(i));
        // Only the two lists reach this with no data type, since the plain branch has set one; the
        // test keeps its dates and integers from being overwritten.
        if (parameter->dataType().isNull())
            parameter->setDataType(QStringLiteral("System.String"));
        // Ordinals run against the order of creation: P0 gets 30 and P29 gets 1, so the order in
        // which the parameters were inserted does not already match their ordinals.
        parameter->setOrdinal(kParameters - i);
        g_report->addReportParametersObject(parameter.get());
    }
    // Without this save, the resets that follow would throw the report away and leave nothing to
    // read.
    platform::Error error;
    if (!main->save(&error))
        qFatal("the benchmark's store could not be saved");

    // The reply is kept as a JSON object in memory, so parsing text is no part of either loop's
    // time. Identifiers run from 1 to 10,000, and every fiftieth row has "1" in C3, which makes
    // 200 defaults.
    QJsonArray rows;
    for (int r = 0; r < kRows; ++r)
        rows.append(QJsonObject{{QStringLiteral("ID"), r + 1}, {QStringLiteral("C1"), QStringLiteral("K%1").arg(r)},
                                {QStringLiteral("C2"), QStringLiteral("Contact %1").arg(r)},
                                {QStringLiteral("C3"), r % 50 == 0 ? QStringLiteral("1") : QStringLiteral("0")}});
    g_reply = QJsonObject{{QStringLiteral("Rows"), rows}};
}

// The lists read back from the store file hold what was stored, so the runs measure real values.
void checkStoredLists()
{
    // Empties the context so that the lists below come from the store and not from the objects
    // fillStore has just made.
    ZLCoreData::mainContext()->reset();
    const Ref<ZLReport> report = ZLCoreData::reportWithID(QStringLiteral("R"));
    const QList<Ref<ZLReportParameter>> parameters = report ? report->fullParametersArray() : QList<Ref<ZLReportParameter>>();
    bool listRead = false;
    bool collectionRead = false;
    // Each parameter is asked for both kinds of list, and only a result of exactly kRows entries
    // is examined. A list that is read short therefore leaves its flag false and ends the program.
    for (const Ref<ZLReportParameter> &parameter : parameters) {
        const QList<ParameterListValue> list = ParameterListValues::listValues(*parameter);
        // Positions are compared with values, so this also checks that the rows come back in the
        // order of their numbers: entry 7 must be item 7, and entry 100 must be a default.
        if (list.size() == kRows)
            listRead = list.at(7).itemID == QLatin1String("7") && list.at(7).itemName == QLatin1String("Purpose 7")
                       && list.at(100).isDefault && !list.at(7).isDefault;
        const QList<SourceListValue> collection = ParameterListValues::sourcelistValues(*parameter);
        if (collection.size() == kRows)
            collectionRead = collection.at(41).parentItemID == QLatin1String("R1") && collection.at(41).ItemName == QLatin1String("Site 41");
    }
    if (!listRead || !collectionRead)
        qFatal("the benchmark's lists do not read back as stored");
}

// From the call to the completion, the main queue turning meanwhile as it does under the form.
// The main context starts empty each time, as after the import that comes before the form, so
// the rows are read from the store file.
void buildReport(benchmark::State &state)
{
    qsizetype built = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The global reference is dropped before the reset, so that it does not hold on to an
        // object of the context being emptied.
        g_report = nullptr;
        ZLCoreData::mainContext()->reset();
        // Finding the report and its parameters is kept off the clock; the goal covers the
        // builder's work from its call on.
        const Ref<ZLReport> report = ZLCoreData::reportWithID(QStringLiteral("R"));
        const QList<Ref<ZLReportParameter>> parameters = report ? report->fullParametersArray() : QList<Ref<ZLReportParameter>>();
        state.ResumeTiming();
        // Atomic, so the completion may run on another thread than the one that waits. built is
        // written before done is set, so once the wait sees done it also sees the count.
        std::atomic<bool> done{false};
        ParameterViewModel::viewModelsForParameters(parameters, [&](const QList<ParameterViewModel::Ref> &models) {
            built = models.size();
            done = true;
        });
        platform::dispatch::runMainUntil([&] { return done.load(); }, 60000);
    }
    // built holds the count of the last run. A report that was not found gives an empty parameter
    // list and so ends up here as well, instead of passing as a very fast run.
    if (built != kParameters)
        state.SkipWithError("not every parameter was built");
}

// The same with the rows already read into the main context (a form opened again).
void buildReportWarm(benchmark::State &state)
{
    // Fetched once before the loop and held through it, with no reset between the runs, so the
    // builder keeps meeting the same objects in the main context.
    const Ref<ZLReport> report = ZLCoreData::reportWithID(QStringLiteral("R"));
    const QList<Ref<ZLReportParameter>> parameters = report ? report->fullParametersArray() : QList<Ref<ZLReportParameter>>();
    qsizetype built = 0;
    for (auto _ : state) {
        std::atomic<bool> done{false};
        ParameterViewModel::viewModelsForParameters(parameters, [&](const QList<ParameterViewModel::Ref> &models) {
            built = models.size();
            done = true;
        });
        platform::dispatch::runMainUntil([&] { return done.load(); }, 60000);
    }
    if (built != kParameters)
        state.SkipWithError("not every parameter was built");
}

// Gives the number of values read, or -1 when the reply is refused. It relies on the callback
// being called before the parser returns, since count is a local taken by reference.
qsizetype parseReply()
{
    qsizetype count = 0;
    ParameterListValues::parseListValuesFromDataItem(g_reply, [&](const std::optional<QList<ParameterListValue>> &values) {
        count = values ? values->size() : -1;
    });
    return count;
}

// The same four keys of the same rows, read into the same records with no checks at all.
qsizetype bareLoop()
{
    QList<ParameterListValue> values;
    const QJsonArray rows = g_reply.value(QLatin1String("Rows")).toArray();
    // Reserving keeps the growth of the list out of the figure, so what remains is the cost of
    // looking up and copying the four keys.
    values.reserve(rows.size());
    for (const QJsonValue &value : rows) {
        const QJsonObject row = value.toObject();
        // The last field is true for whatever is not "0", so the "1" of row 50 gives true, and so
        // would a row without C3, whose string is empty.
        values.append(ParameterListValue{row.value(QLatin1String("ID")).toInteger(), row.value(QLatin1String("C1")).toString(),
                                         row.value(QLatin1String("C2")).toString(),
                                         row.value(QLatin1String("C3")).toString() != QLatin1String("0")});
    }
    return values.size();
}

void parseListReply(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(parseReply());
}

void bareListLoop(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(bareLoop());
}

// Times a single call by elapsed time. The result goes in microseconds with its fraction kept:
// 2,500,400 ns gives 2500.4.
double microseconds(qsizetype (*run)())
{
    QElapsedTimer timer;
    timer.start();
    benchmark::DoNotOptimize(run());
    return double(timer.nsecsElapsed()) / 1000.0;
}

// Takes its own copy because sorting reorders it, so a caller's list keeps its order. The list
// must not be empty. With 21 times this is the eleventh smallest; an even number would give the
// upper of the two middle ones.
double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The median time of each loop, their runs taken in turn: a change of the machine's load
// while they run meets both loops alike, where a block of runs of one and then of the other
// could each meet another machine.
std::pair<double, double> interleavedMedians(qsizetype (*first)(), qsizetype (*second)(), int rounds)
{
    std::vector<double> firstTimes;
    std::vector<double> secondTimes;
    for (int i = 0; i < rounds; ++i) {
        firstTimes.push_back(microseconds(first));
        secondTimes.push_back(microseconds(second));
    }
    return {median(std::move(firstTimes)), median(std::move(secondTimes))};
}

} // namespace

BENCHMARK(buildReport)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(buildReportWarm)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(parseListReply)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(bareListLoop)->Unit(benchmark::kMillisecond)->Iterations(100);

int main(int argc, char **argv)
{
    platform::cacheLocalTimeZone();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    platform::FileLocations::setRoot(dir.path());
    QApplication application(argc, argv);
    platform::Bundle::setMainPath(QStringLiteral(ZENLARK_RESOURCES_DIR));
    // A fixed answer in place of the machine's own, so the picker types chosen do not depend on
    // whether a camera is attached.
    ParameterPickerType::setCameraAvailability([] { return false; });
    StoreStack stack;
    StoreStack::setShared(&stack);
    fillStore();
    // Run before the benchmarks, so a store that does not read back correctly stops the program
    // before figures are taken from it.
    checkStoredLists();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The runs are collected, not printed yet, so the ratios below can join the same table. The
    // two list loops have no time goal of their own: how long they take depends on the machine,
    // and what is judged is their ratio.
    bench::Runs runs = bench::collectAgainstGoals({{"buildReport", 150}, {"buildReportWarm", 150}});
    benchmark::Shutdown();
    // Interleaved runs, so both loops meet the same machine.
    std::vector<double> ratios;
    for (int round = 0; round < 5; ++round) {
        // Each round times both loops 21 times in turn and compares the medians, so a single slow
        // call does not decide it. A parser at 3000 us against a bare loop at 2400 us gives 1.25,
        // within the goal of 1.5.
        const auto [parsed, bare] = interleavedMedians(parseReply, bareLoop, 21);
        ratios.push_back(parsed / bare);
        std::printf("round %d: list reply %.1f us, bare loop %.1f us, ratio %.2f\n", round + 1, parsed, bare, parsed / bare);
        runs.add("list reply vs bare loop", parsed / bare, 1.5, true);
    }
    // Printed for the reader only; the five separate ratios are what was added to the runs.
    std::printf("median ratio %.2f\n", median(ratios));
    runs.print();
    // Cleared again for a start in which a filter left out the cold benchmark, the only other
    // place that drops it. The stack is local and goes when main returns.
    g_report = nullptr;
    StoreStack::setShared(nullptr);
    return 0;
}
