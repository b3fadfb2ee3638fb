// The spreadsheet pages over stored data items: the SimpleGrid page at 10,000 rows x 30 columns
// with two frozen, and the data-item grid at 10,000 x 20. Measured: filter plus the first frame,
// a vertical scroll frame of one screen, a sideways scroll frame, and a header sort with its
// reload; each reports the live cells (shown and pooled).
// Goals, those of every screen: a first frame at most 150 ms, a scroll frame at most 8 ms.

#include "templates/lists/grids/DIGridViewController.h"
#include "templates/lists/grids/GridsRegistration.h"
#include "templates/lists/grids/ZLOLGridViewController.h"

#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIColumn.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLGrid.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/SkinFonts.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileLocations.h"
#include "platform/kit/FrozenGridView.h"
#include "platform/kit/Layout.h"
#include "platform/kit/Screen.h"

#include <QApplication>
#include <QTemporaryDir>

#include "bench/support/Frame.h"
#include "bench/support/Goals.h"

#include <benchmark/benchmark.h>

using platform::store::Ref;

namespace {

// Builds one store holding two data items, then opens pages over them and times how they load,
// scroll and sort. main() prepares the file root, fonts, screen and shared store stack, and
// fillStore() must finish before a benchmark runs, because the benchmarks only read what it saved.
// The simple pages reach their grid through the stored report and its first tab, while the raw
// pages take a data item by its ID. The four scroll benchmarks share one loop, which differs only
// in direction.
constexpr int kRows = 10000;
constexpr int kGridColumns = 30;
constexpr int kItemColumns = 20;

// The text depends only on column and row, so each run stores the same data. The kind of text
// repeats every five columns: row 42 gives "P-00042" in column 0, and row 400 gives "200.25" in
// column 3, as 400 * 13 = 5200 and 5200 % 5000 = 200. The remainders make values repeat down a
// column, which gives a sort equal keys to deal with.
QString valueFor(int column, int row)
{
    switch (column % 5) {
    case 0: return QStringLiteral("P-%1").arg(row, 5, 10, QLatin1Char('0'));
    case 1: return QStringLiteral("Part %1 of the north line").arg(row % 700);
    case 2: return QStringLiteral("%1").arg(row * 7 % 1000);
    case 3: return QStringLiteral("%1.25").arg(row * 13 % 5000);
    default: return QStringLiteral("Warehouse %1").arg(row % 9);
    }
}

// Inserts the item, its columns and kRows rows with one cell per column, which is 300,000 cells
// for 30 columns. Nothing is saved here; the caller saves the context.
Ref<ZLDataItem> storeItem(const ZLCoreData::ContextRef &main, const QString &id, int columns)
{
    Ref<ZLDataItem> item = main->insert<ZLDataItem>();
    item->setDataItemID(id);
    std::vector<Ref<ZLDIColumn>> diColumns;
    for (int c = 0; c < columns; ++c) {
        Ref<ZLDIColumn> column = main->insert<ZLDIColumn>();
        column->setColumnID(QStringLiteral("C%1").arg(c + 1));
        column->setName(QStringLiteral("Column %1").arg(c + 1));
        // Only the columns of bare whole numbers (C3, C8, C13 and so on) are typed Number; the
        // decimals of c % 5 == 3 are stored as String.
        column->setDataType(c % 5 == 2 ? QStringLiteral("Number") : QStringLiteral("String"));
        column->setColumnWidestValue(valueFor(c, 8888));
        column->setDataItem(item);
        diColumns.push_back(column);
    }
    for (int r = 0; r < kRows; ++r) {
        Ref<ZLDIRow> row = main->insert<ZLDIRow>();
        // Row IDs start at 1 while valueFor() takes the zero-based r, so the row with ID 1 holds
        // "P-00000" in its first cell.
        row->setRowID(r + 1);
        row->setDataItem(item);
        for (int c = 0; c < columns; ++c) {
            Ref<ZLDICell> cell = main->insert<ZLDICell>();
            cell->setColumnID(diColumns[size_t(c)]->columnID());
            cell->setValue(valueFor(c, r));
            cell->setColumn(diColumns[size_t(c)]);
            cell->setRow(row);
        }
    }
    return item;
}

// The IDs written here are what storedGrid() and rawItem() look up later, so a change to "R1" or
// "DI-RAW" has to be made in both places.
void fillStore()
{
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    Ref<ZLReport> report = main->insert<ZLReport>();
    report->setReportID(QStringLiteral("R1"));
    Ref<ZLTab> tab = main->insert<ZLTab>();
    tab->setName(QStringLiteral("Parts"));
    tab->setReport(report);
    Ref<ZLDataItem> item = storeItem(main, QStringLiteral("DI-GRID"), kGridColumns);
    Ref<ZLGrid> grid = main->insert<ZLGrid>();
    grid->setTemplateID(QStringLiteral("T1"));
    grid->setType(QStringLiteral("SimpleGrid"));
    grid->setDataItem(item);
    grid->setTab(tab);
    for (int c = 0; c < kGridColumns; ++c) {
        Ref<ZLGridColumn> column = main->insert<ZLGridColumn>();
        column->setColumnID(QStringLiteral("G%1").arg(c + 1));
        // Ties grid column G1 to data item column C1, and so on; these IDs must match the ones
        // storeItem() gives its columns.
        column->setDataItemColumnID(QStringLiteral("C%1").arg(c + 1));
        column->setColumnType(QStringLiteral("Text"));
        column->setColumnFriendlyName(QStringLiteral("Column %1").arg(c + 1));
        column->setOrdinal(c);
        column->setIsPrimary(true);
        column->setIsFrozen(c < 2);
        column->setGrid(grid);
    }
    // The second item gets no grid, tab or report, as the raw pages are given the item itself.
    storeItem(main, QStringLiteral("DI-RAW"), kItemColumns);
    // One save covers both items, and a failure ends the process before anything is measured.
    if (!main->save())
        qFatal("save failed");
}

// Gives a null reference when the report is not found or has no tab.
Ref<ZLGrid> storedGrid()
{
    const Ref<ZLReport> report = ZLCoreData::reportWithID(QStringLiteral("R1"));
    const QList<Ref<ZLTab>> tabs = report ? report->tabsArray() : QList<Ref<ZLTab>>();
    return tabs.isEmpty() ? Ref<ZLGrid>() : platform::store::ref_cast<ZLGrid>(tabs.first()->template_());
}

// QWidget::setParent() hides the widget, so show() has to come after it. The layout callback is
// then called directly, once the view has its final size.
void show(kit::ViewController &screen)
{
    QWidget *view = screen.view();
    view->setParent(kit::Screen::main().widget());
    view->setGeometry(0, 0, 768, 1024);
    view->show();
    screen.viewDidLayoutSubviews();
}

// Pooled cells count as well as visible ones, so cells that are kept but not shown still appear in
// the figure. Without a grid view the count is 0.
int liveCells(kit::FrozenGridView *grid)
{
    return grid ? grid->visibleCellCount() + grid->pooledCellCount() : 0;
}

// Each call makes a new page over the same stored grid, so no benchmark inherits another's scroll
// offset or sort order.
kit::Ref<ZLOLGridViewController> simpleGrid()
{
    kit::Ref<ZLOLGridViewController> page = ZLOLGridViewController::initWithModelObject(storedGrid());
    if (!page)
        qFatal("no grid page");
    return page;
}

// Page creation, filter, layout and first paint all fall inside the measured time. The counter
// reports the last iteration's cells.
void simpleFilterAndFirstFrame(benchmark::State &state)
{
    int live = 0;
    for (auto _ : state) {
        kit::Ref<ZLOLGridViewController> page = simpleGrid();
        page->filter();
        show(*page);
        bench::frame(page->view());
        live = liveCells(page->gridView());
        // The page is destroyed with the clock stopped, so its teardown does not count towards the
        // first frame.
        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
    }
    state.counters["liveCells"] = live;
}

// The page must already be filtered or loaded and shown. One frame is painted before the loop, so
// the cost of the first paint stays out of the scroll figures.
void scroll(benchmark::State &state, kit::ViewController &page, kit::FrozenGridView *grid, bool sideways)
{
    bench::frame(page.view());
    int most = 0;
    bench::Frames frames(state);
    for (auto _ : state) {
        frames(page.view(), [&] {
            QPoint offset = grid->contentOffset();
            if (sideways) {
                const int next = offset.x() + 120;
                // Jumps back to the start once the next step would reach or pass the end. With a
                // maximum of 500 the offsets run 120, 240, 360, 480, and then 0, since 600 >= 500.
                offset.setX(next >= grid->maximumOffset().x() ? 0 : next);
            } else {
                const int next = offset.y() + grid->height();
                offset.setY(next >= grid->maximumOffset().y() ? 0 : next);
            }
            grid->setContentOffset(offset);
        });
        // Keeps the highest count over all frames, so cells that pile up in the middle of a scroll
        // still show.
        most = std::max(most, liveCells(grid));
    }
    state.counters["liveCells"] = most;
}

void simpleScrollVertical(benchmark::State &state)
{
    kit::Ref<ZLOLGridViewController> page = simpleGrid();
    page->filter();
    show(*page);
    scroll(state, *page, page->gridView(), false);
}

void simpleScrollSideways(benchmark::State &state)
{
    kit::Ref<ZLOLGridViewController> page = simpleGrid();
    page->filter();
    show(*page);
    scroll(state, *page, page->gridView(), true);
}

// The first frame is painted before the loop, so an iteration holds only the header selection and
// the repaint after it.
void simpleHeaderSort(benchmark::State &state)
{
    kit::Ref<ZLOLGridViewController> page = simpleGrid();
    page->filter();
    show(*page);
    bench::frame(page->view());
    int column = 0;
    for (auto _ : state) {
        // Walks over header columns 0 to 5, text and number columns alike; the 12 iterations
        // select each one twice, with the other five in between.
        page->didSelectHeaderAtIndexPath(page->gridView(), {1, -1, column++ % 6});
        bench::frame(page->view());
    }
    state.counters["liveCells"] = liveCells(page->gridView());
}

Ref<ZLDataItem> rawItem()
{
    return ZLCoreData::dataItemByID(QStringLiteral("DI-RAW"));
}

// Unlike the simple page, this one is shown first and loaded afterwards by fullReload(); both
// steps are measured.
void rawFirstFrame(benchmark::State &state)
{
    int live = 0;
    for (auto _ : state) {
        auto page = std::make_shared<DIGridViewController>();
        page->setDataItem(rawItem());
        show(*page);
        page->fullReload();
        bench::frame(page->view());
        live = liveCells(page->gridView());
        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
    }
    state.counters["liveCells"] = live;
}

void rawScrollVertical(benchmark::State &state)
{
    auto page = std::make_shared<DIGridViewController>();
    page->setDataItem(rawItem());
    show(*page);
    page->fullReload();
    scroll(state, *page, page->gridView(), false);
}

void rawScrollSideways(benchmark::State &state)
{
    auto page = std::make_shared<DIGridViewController>();
    page->setDataItem(rawItem());
    show(*page);
    page->fullReload();
    scroll(state, *page, page->gridView(), true);
}

} // namespace

BENCHMARK(simpleFilterAndFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(simpleScrollVertical)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(simpleScrollSideways)->Unit(benchmark::kMillisecond)->Iterations(200);
// Twelve iterations make two full rounds of the six header columns.
BENCHMARK(simpleHeaderSort)->Unit(benchmark::kMillisecond)->Iterations(12);
BENCHMARK(rawFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(rawScrollVertical)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(rawScrollSideways)->Unit(benchmark::kMillisecond)->Iterations(200);

int main(int argc, char **argv)
{
    // Qt reads the platform name when the application object is made, so this has to be set before
    // it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Declared before the store stack, so the folder is deleted only after the stack is gone.
    QTemporaryDir dir;
    platform::FileLocations::setRoot(dir.path());
    QApplication application(argc, argv);
    platform::Bundle::setMainPath(QStringLiteral(ZENLARK_RESOURCES_DIR));
    SkinFonts::registerFonts();
    kit::Screen::main().setProfile(kit::DeviceProfile::tablet());
    kit::Screen::main().show();
    registerGridsPages();
    StoreStack stack;
    // The shared pointer refers to a local object, and fillStore() works through the shared store,
    // so it is set before the fill and cleared before main() returns.
    StoreStack::setShared(&stack);
    fillStore();
    benchmark::Initialize(&argc, argv);
    // Initialize() has taken out the flags the library knows; whatever is left is an error.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // simpleHeaderSort has no entry here, so no goal is passed for it.
    bench::runAgainstGoals({{"simpleFilterAndFirstFrame", 150},
                            bench::frameGoal("simpleScrollVertical", 8),
                            bench::frameGoal("simpleScrollSideways", 8),
                            {"rawFirstFrame", 150},
                            bench::frameGoal("rawScrollVertical", 8),
                            bench::frameGoal("rawScrollSideways", 8)});
    benchmark::Shutdown();
    // The context lets go of its objects while the stack behind it still exists.
    ZLCoreData::mainContext()->reset();
    StoreStack::setShared(nullptr);
    return 0;
}
