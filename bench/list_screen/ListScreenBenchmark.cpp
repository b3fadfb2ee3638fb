// The list screen over a data item of 10,000 rows x 8 columns read from the store: four primary
// columns, four more behind "See All", one out-grid action, sections by a region column, and a
// slicer on that column. Measured: filter (sections, items and every cell model; the store's
// objects already read), filter after a context reset (every row and cell read from the store
// again), filter plus the first frame, a scroll frame of one screen, and a slicer change (filter
// and frame). The report goes with the peak resident memory of the process (peakRSS_MB).
// Goals, those of every screen: filter plus the first frame at most 150 ms, a scroll frame at
// most 8 ms.

#include "templates/lists/ListsRegistration.h"
#include "templates/lists/ZLListViewController.h"

#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLAction.h"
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
#include "Model/CoreData/ZLTab.h"
#include "Model/SkinFonts.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FileLocations.h"
#include "platform/kit/Screen.h"
#include "platform/kit/TableView.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "bench/support/Frame.h"
#include "bench/support/Goals.h"

#include <benchmark/benchmark.h>

using platform::store::Ref;

namespace {

// With kColumns this makes 80,000 cells in the store. kColumns is also the length of the types
// array in fillListStore: a smaller value no longer compiles there, and a larger one leaves null
// entries, so the new columns get an empty type and the default text of listValueFor.
constexpr int kRows = 10000;
constexpr int kColumns = 8;
// Used twice: as the text of column C3 and as the slicer's values. listValueFor picks a name with
// a literal 5, so a sixth name added here would become a slicer value that no row carries.
const char *const kRegions[] = {"East", "North", "South", "West", "Central"};

// Derives each text from column and row alone, so every run stores the same data. Row 12 gives
// "Customer 12", "City 12", "South" (12 % 5 = 2), "156.50" and a phone number ending in 0012.
QString listValueFor(int column, int row)
{
    switch (column) {
    case 0: return QStringLiteral("Customer %1").arg(row);
    case 1: return QStringLiteral("City %1").arg(row % 400);
    case 2: return QString::fromLatin1(kRegions[row % 5]);
    // The product reaches 129,987 at the last row, well inside int; the remainder wraps it, so row
    // 7,692 gives 99996.50 and row 7,693 gives 9.50.
    case 3: return QStringLiteral("%1.50").arg(row * 13 % 100000);
    case 4: return QStringLiteral("+1 206 555 %1").arg(row % 10000, 4, 10, QLatin1Char('0'));
    case 5: return QStringLiteral("buyer%1@example.com").arg(row);
    case 6: return QStringLiteral("Street %1, Seattle").arg(row % 900);
    default: return QStringLiteral("Notes for customer %1").arg(row);
    }
}

// Inserts without looking for existing objects, so it must run once per store; a second call would
// add another report R1 beside the first.
void fillListStore()
{
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    Ref<ZLReport> report = main->insert<ZLReport>();
    report->setReportID(QStringLiteral("R1"));
    Ref<ZLTab> tab = main->insert<ZLTab>();
    tab->setName(QStringLiteral("Customers"));
    tab->setReport(report);
    Ref<ZLDataItem> item = main->insert<ZLDataItem>();
    item->setDataItemID(QStringLiteral("DI-1"));
    Ref<ZLGrid> grid = main->insert<ZLGrid>();
    grid->setTemplateID(QStringLiteral("T1"));
    grid->setType(QStringLiteral("ListCollection"));
    // C3 is the column at index 2, the region text, so the 10,000 rows fall into five sections of
    // 2,000.
    grid->setSectionSourceColumnID(QStringLiteral("C3"));
    grid->setDataItem(item);
    grid->setTab(tab);
    // Matched by index with the cases of listValueFor: 4 is the phone number, 5 the mail address,
    // 6 the street. Reordering one without the other would give a column a type its text doesn't
    // fit.
    const char *types[kColumns] = {"Text", "Text", "Text", "Text", "Phone", "Email", "Address", "Text"};
    std::vector<Ref<ZLDIColumn>> columns;
    for (int c = 0; c < kColumns; ++c) {
        const QString id = QStringLiteral("C%1").arg(c + 1);
        Ref<ZLDIColumn> column = main->insert<ZLDIColumn>();
        column->setColumnID(id);
        column->setDataItem(item);
        columns.push_back(column);
        Ref<ZLGridColumn> gridColumn = main->insert<ZLGridColumn>();
        gridColumn->setColumnID(QStringLiteral("G%1").arg(c + 1));
        // Joins the two column sets: grid column G3 shows data column C3. The G and C numbers
        // agree only because both come from the same c.
        gridColumn->setDataItemColumnID(id);
        gridColumn->setColumnType(QString::fromLatin1(types[c]));
        gridColumn->setColumnFriendlyName(QStringLiteral("Column %1").arg(c + 1));
        gridColumn->setOrdinal(c);
        gridColumn->setIsPrimary(c < 4);
        gridColumn->setGrid(grid);
    }
    Ref<ZLAction> action = main->insert<ZLAction>();
    action->setActionID(QStringLiteral("A1"));
    action->setName(QStringLiteral("Call back"));
    action->setActionLocation(QStringLiteral("OutGrid"));
    action->setTemplate_(grid);
    Ref<ZLSlicer> slicer = main->insert<ZLSlicer>();
    slicer->setSlicerID(QStringLiteral("S1"));
    slicer->setReport(report);
    Ref<ZLSlicerMappings> mapping = main->insert<ZLSlicerMappings>();
    // T1 is the string given to the grid as its template ID above; the tab itself gets only a name
    // and a report.
    mapping->setTabID(QStringLiteral("T1"));
    mapping->setSourceColumnID(QStringLiteral("C3"));
    mapping->setSlicer(slicer);
    for (const char *region : kRegions) {
        Ref<ZLSlicerValue> value = main->insert<ZLSlicerValue>();
        value->setValue(QString::fromLatin1(region));
        value->setSlicerID(QStringLiteral("S1"));
        value->setSlicer(slicer);
    }
    for (int r = 0; r < kRows; ++r) {
        Ref<ZLDIRow> row = main->insert<ZLDIRow>();
        // Row IDs start at 1 while the texts count from 0, so the row with ID 1 holds "Customer
        // 0".
        row->setRowID(r + 1);
        row->setDataItem(item);
        for (int c = 0; c < kColumns; ++c) {
            Ref<ZLDICell> cell = main->insert<ZLDICell>();
            cell->setColumnID(columns[size_t(c)]->columnID());
            cell->setValue(listValueFor(c, r));
            cell->setColumn(columns[size_t(c)]);
            cell->setRow(row);
        }
    }
    if (!main->save())
        qFatal("save failed");
    // Comes after the save, so the rows are already in the store when the context lets go of its
    // objects. The benchmarks then find their grid through storedGrid instead of using the objects
    // inserted here.
    main->reset();
}

// Walks from report R1 to its first tab and that tab's template. With no report or no tab it
// returns an empty Ref, which makeListScreen hands on to the controller. Look the grid up again
// after a context reset rather than keeping an older Ref.
Ref<ZLGrid> storedGrid()
{
    const Ref<ZLReport> report = ZLCoreData::reportWithID(QStringLiteral("R1"));
    const QList<Ref<ZLTab>> tabs = report ? report->tabsArray() : QList<Ref<ZLTab>>();
    return tabs.isEmpty() ? Ref<ZLGrid>() : platform::store::ref_cast<ZLGrid>(tabs.first()->template_());
}

// The list page shown at the tablet's size in the screen's window.
kit::Ref<ZLListViewController> makeListScreen()
{
    kit::Ref<ZLListViewController> list = ZLListViewController::initWithModelObject(storedGrid());
    if (!list)
        qFatal("no list screen");
    // Filters before the view is first asked for, so a caller gets a screen whose sections and
    // items are already built.
    list->filter();
    QWidget *view = list->view();
    view->setParent(kit::Screen::main().widget());
    view->setGeometry(0, 0, 768, 1024);
    // Needed after setParent, which hides a widget in Qt even if it was visible before.
    view->show();
    return list;
}

// Times filter alone, with no frame drawn. makeListScreen has already filtered once, so the
// objects were read before the clock starts.
void filterWarm(benchmark::State &state)
{
    kit::Ref<ZLListViewController> list = makeListScreen();
    for (auto _ : state)
        list->filter();
    int items = 0;
    for (const auto &section : list->sectionsMetadataDict())
        items += int(section.size());
    state.counters["tableRows"] = items;
    state.counters["sections"] = double(list->sectionsKeysArray().size());
}

void filterFromStore(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // The reset has to come before storedGrid, so that the grid and its controller belong to
        // the emptied context and filter must read the rows again. All of this setup is kept off
        // the clock.
        ZLCoreData::mainContext()->reset();
        const Ref<ZLGrid> grid = storedGrid();
        kit::Ref<ZLListViewController> list = ZLListViewController::initWithModelObject(grid);
        state.ResumeTiming();
        list->filter();
        benchmark::DoNotOptimize(list->sectionsKeysArray().size());
        state.PauseTiming();
        // Releases the controller off the clock and before the next turn resets the context under
        // it. Timing then resumes because the next turn starts with a pause, which needs a running
        // clock.
        list.reset();
        state.ResumeTiming();
    }
}

void filterAndFirstFrame(benchmark::State &state)
{
    kit::Ref<ZLListViewController> list = makeListScreen();
    for (auto _ : state) {
        // Back to the top each time, so every turn draws the same first screen.
        list->listTableView()->setContentOffset(QPoint(0, 0));
        list->filter();
        bench::frame(list->view());
    }
    state.counters["liveCells"] = list->listTableView()->liveCellCount();
}

void scrollFrame(benchmark::State &state)
{
    kit::Ref<ZLListViewController> list = makeListScreen();
    // Draws the first frame outside the loop, so its cost doesn't count as a scroll frame.
    bench::frame(list->view());
    kit::TableView *table = list->listTableView();
    int mostLive = 0;
    bench::Frames frames(state);
    for (auto _ : state) {
        frames(list->view(), [&] {
            // Moves one full screen per frame and returns to the top once the next offset would
            // reach the end. With a height of 1,000 and a maximum offset of 2,500 the offsets run
            // 0, 1,000, 2,000, 0.
            const int next = table->contentOffset().y() + table->height();
            table->setContentOffset(QPoint(0, next >= table->maximumOffset().y() ? 0 : next));
        });
        mostLive = std::max(mostLive, table->liveCellCount());
    }
    state.counters["liveCells"] = mostLive;
}

void slicerChange(benchmark::State &state)
{
    kit::Ref<ZLListViewController> list = makeListScreen();
    bench::frame(list->view());
    const Ref<ZLSlicer> slicer = storedGrid()->tab()->report()->slicerByID(QStringLiteral("S1"));
    const QList<Ref<ZLSlicerValue>> values = platform::store::sortedBy(slicer->values(), &ZLSlicerValue::value);
    int turn = 0;
    for (auto _ : state) {
        TabContainerViewController::SlicersDict slicers;
        // Takes the next region on each turn, so no reload repeats the selection before it; 20
        // turns use each of the five values four times. The remainder relies on the slicer having
        // at least one value.
        slicers.insert(QStringLiteral("S1"), {values[turn++ % values.size()]});
        list->reloadWithReportFilter(slicers, std::nullopt, false);
        bench::frame(list->view());
    }
}

// Reads the kernel's high-water mark, which Linux gives in kB: "VmHWM: 204800 kB" loses its
// six-character key, keeps the first word and becomes 200. Returns 0 if the file can't be opened
// or has no such line.
double peakResidentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

void peakMemory(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(state.iterations());
    state.counters["peakRSS_MB"] = peakResidentMegabytes();
}

} // namespace

BENCHMARK(filterWarm)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(filterFromStore)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(filterAndFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(scrollFrame)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(slicerChange)->Unit(benchmark::kMillisecond)->Iterations(20);
// Keep this last: benchmarks run in the order of registration, and the mark covers only what the
// process has done so far. Run alone through a filter, it reports little more than filling the
// store.
BENCHMARK(peakMemory)->Iterations(1);

int main(int argc, char **argv)
{
    // Qt reads this variable while QApplication is constructed, so it must be set earlier.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Declared before the application and the stack, so it is destroyed after them and the
    // directory outlives both.
    QTemporaryDir dir;
    platform::FileLocations::setRoot(dir.path());
    QApplication application(argc, argv);
    platform::Bundle::setMainPath(QStringLiteral(ZENLARK_RESOURCES_DIR));
    SkinFonts::registerFonts();
    kit::Screen::main().setProfile(kit::DeviceProfile::tablet());
    kit::Screen::main().show();
    registerListsPages();
    StoreStack stack;
    StoreStack::setShared(&stack);
    fillListStore();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Only these two have a goal; the other benchmarks are just reported. scrollFrame goes through
    // frameGoal because it times its frames with bench::Frames.
    bench::runAgainstGoals({{"filterAndFirstFrame", 150}, bench::frameGoal("scrollFrame", 8)});
    benchmark::Shutdown();
    ZLCoreData::mainContext()->reset();
    // The shared pointer refers to a local object, so it is cleared before the stack goes out of
    // scope.
    StoreStack::setShared(nullptr);
    return 0;
}
