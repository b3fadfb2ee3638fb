// "Tasks by site" over 5,000 task rows: the DetailedMap page with 10 sites placed by coordinates
// and a 5-column task grid (one frozen). Measured: a place's selection to the first grid frame
// (the key search over every grid row, the panel opening and the grid's reload), and a scroll
// frame of one screen of the selected place's rows.
// Goals, those of every screen: the first frame at most 150 ms, a scroll frame at most 8 ms.

#include "templates/maps/MapsRegistration.h"
#include "templates/maps/ZLMapMasterViewController.h"

#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIColumn.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLDetailedMap.h"
#include "Model/CoreData/ZLGrid.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/SkinFonts.h"
#include "Model/ZLLocationHandler.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FileLocations.h"
#include "platform/kit/AnimationClock.h"
#include "platform/kit/FrozenGridView.h"
#include "platform/kit/Layout.h"
#include "platform/kit/Screen.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTemporaryDir>

#include "bench/support/Frame.h"
#include "bench/support/Goals.h"

#include <benchmark/benchmark.h>

using platform::store::Ref;

namespace {

// The tasks take the sites in turn, so 5,000 tasks over 10 sites give each site exactly 500 rows.
// Changing either count changes how much a selection reloads, and the widest values passed to
// column() below are written by hand for these counts.
constexpr int kSites = 10;
constexpr int kTasks = 5000;

// The returned handle goes on to addRow(), which takes both the column's ID and its relation from
// it. IDs are unique within one data item only: the sites and the tasks each have a C1, C2 and C3.
Ref<ZLDIColumn> column(const ZLCoreData::ContextRef &main, const Ref<ZLDataItem> &item, const QString &id, const QString &widest)
{
    Ref<ZLDIColumn> c = main->insert<ZLDIColumn>();
    c->setColumnID(id);
    c->setDataType(QStringLiteral("System.String"));
    c->setColumnWidestValue(widest);
    c->setDataItem(item);
    return c;
}

// Creates one cell for each pair given; a column left out of the list simply gets no cell in this
// row.
void addRow(const ZLCoreData::ContextRef &main, const Ref<ZLDataItem> &item, int rowID,
            const std::vector<std::pair<Ref<ZLDIColumn>, QString>> &values)
{
    Ref<ZLDIRow> row = main->insert<ZLDIRow>();
    row->setRowID(rowID);
    row->setDataItem(item);
    for (const auto &[c, value] : values) {
        Ref<ZLDICell> cell = main->insert<ZLDICell>();
        cell->setColumnID(c->columnID());
        cell->setValue(value);
        cell->setColumn(c);
        cell->setRow(row);
    }
}

// Builds two data items that are joined by nothing but key text: C2 of the sites and C2 of the
// tasks both hold values such as SITE-3. The context is not reset after the save, because the
// returned map still belongs to it.
Ref<ZLDetailedMap> fillStore()
{
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    Ref<ZLDataItem> sites = main->insert<ZLDataItem>();
    sites->setDataItemID(QStringLiteral("DI_SITES"));
    const Ref<ZLDIColumn> name = column(main, sites, QStringLiteral("C1"), QStringLiteral("Harbour Depot 10"));
    const Ref<ZLDIColumn> key = column(main, sites, QStringLiteral("C2"), QStringLiteral("SITE-10"));
    const Ref<ZLDIColumn> coords = column(main, sites, QStringLiteral("C3"), QString());
    // Site s = 9 becomes row 10 with key SITE-10, 0.09 degrees north and east of the first, so no
    // two places share a point.
    for (int s = 0; s < kSites; ++s)
        addRow(main, sites, s + 1,
               {{name, QStringLiteral("Site %1").arg(s + 1)},
                {key, QStringLiteral("SITE-%1").arg(s + 1)},
                {coords, QStringLiteral("%1,%2").arg(47.55 + 0.01 * s).arg(-122.35 + 0.01 * s)}});

    Ref<ZLDataItem> tasks = main->insert<ZLDataItem>();
    tasks->setDataItemID(QStringLiteral("DI_TASKS"));
    const Ref<ZLDIColumn> title = column(main, tasks, QStringLiteral("C1"), QStringLiteral("Inspect the crane at dock 4999"));
    const Ref<ZLDIColumn> site = column(main, tasks, QStringLiteral("C2"), QStringLiteral("SITE-10"));
    const Ref<ZLDIColumn> due = column(main, tasks, QStringLiteral("C3"), QStringLiteral("Dec-31-2026"));
    const Ref<ZLDIColumn> status = column(main, tasks, QStringLiteral("C4"), QStringLiteral("In progress"));
    const Ref<ZLDIColumn> priority = column(main, tasks, QStringLiteral("C5"), QStringLiteral("High"));
    // Task t = 4999 gets SITE-10 (4999 % 10 + 1), Dec-16-2026 (4999 % 28 + 1), Open and High. Days
    // stay within 1 to 28. As 10 is even, all tasks of one site share a priority: those of SITE-1
    // are all Low.
    for (int t = 0; t < kTasks; ++t)
        addRow(main, tasks, t + 1,
               {{title, QStringLiteral("Inspect the crane at dock %1").arg(t)},
                {site, QStringLiteral("SITE-%1").arg(t % kSites + 1)},
                {due, QStringLiteral("Dec-%1-2026").arg(t % 28 + 1, 2, 10, QLatin1Char('0'))},
                {status, t % 3 ? QStringLiteral("Open") : QStringLiteral("In progress")},
                {priority, t % 2 ? QStringLiteral("High") : QStringLiteral("Low")}});

    // The grid is put on no tab; it is reached through the map's setDetailedGrid() below.
    Ref<ZLGrid> grid = main->insert<ZLGrid>();
    grid->setTemplateID(QStringLiteral("T_GRID"));
    grid->setType(QStringLiteral("SimpleGrid"));
    grid->setTitle(QStringLiteral("Open tasks"));
    grid->setDataItem(tasks);
    const char *names[] = {"Task", "Site", "Due", "Status", "Priority"};
    for (int c = 0; c < 5; ++c) {
        Ref<ZLGridColumn> gc = main->insert<ZLGridColumn>();
        gc->setColumnID(QStringLiteral("G%1").arg(c + 1));
        // Grid columns have IDs of their own: G1 shows data column C1, and so on to G5. The loop's
        // 5 has to match both the names above and the task columns.
        gc->setDataItemColumnID(QStringLiteral("C%1").arg(c + 1));
        gc->setColumnType(QStringLiteral("Text"));
        gc->setColumnFriendlyName(QString::fromLatin1(names[c]));
        gc->setOrdinal(c);
        gc->setIsPrimary(true);
        gc->setIsFrozen(c == 0);
        gc->setGrid(grid);
    }
    Ref<ZLDetailedMap> map = main->insert<ZLDetailedMap>();
    map->setTemplateID(QStringLiteral("T_MAP"));
    map->setType(QStringLiteral("DetailedMap"));
    map->setDataItem(sites);
    // The site name in C1 serves as both subject and address; the position comes from C3.
    map->setSubjectDataItemColumnID(QStringLiteral("C1"));
    map->setLocationAddressDataItemColumnID(QStringLiteral("C1"));
    map->setLocationCoordinatesDataItemColumnID(QStringLiteral("C3"));
    map->setMapKeyDataiItemColumnID(QStringLiteral("C2"));
    // Both keys read C2, but of different data items: the map key is looked up in the sites, the
    // grid key in the tasks.
    map->setGridKeyDataItemColumnID(QStringLiteral("C2"));
    map->setDetailedGrid(grid);
    if (!main->save())
        qFatal("save failed");
    return map;
}

// Benchmark functions receive only their State, so the map reaches showPage() through this global.
// main() sets it before the run and clears it before the context is reset.
Ref<ZLDetailedMap> g_map;

// What the main queue has due (the panel's animation ends, deferred layout), then the frame.
void dueThenFrame(QWidget *view)
{
    // Events go first, so that what they change is drawn by the frame that follows.
    QCoreApplication::processEvents();
    bench::frame(view);
}

// Returns a page that has already been painted once, so neither benchmark counts its creation.
kit::Ref<ZLMapMasterViewController> showPage()
{
    kit::Ref<ZLMapMasterViewController> page = ZLMapMasterViewController::initWithModelObject(g_map);
    if (!page)
        qFatal("no page");
    QWidget *view = page->view();
    view->setParent(kit::Screen::main().widget());
    view->setGeometry(0, 0, 768, 1024);
    view->show();
    // Called by hand, as the view is parented straight to the screen's widget.
    page->viewWillAppear(false);
    dueThenFrame(view);
    return page;
}


// Selecting places in turn: each selection deselects the last, searches 5,000 rows for the key
// and reloads the grid with the place's 500 rows; timed to the painted frame.
void selectionToFirstFrame(benchmark::State &state)
{
    kit::Ref<ZLMapMasterViewController> page = showPage();
    const auto places = page->places();
    if (places.empty())
        qFatal("no places");
    size_t next = 0;
    for (auto _ : state) {
        // With ten places, 30 iterations select each one three times and never the same one twice
        // running, so every pass makes a real change.
        page->mapView()->selectAnnotation(places[next++ % places.size()], true);
        dueThenFrame(page->view());
    }
    // Read after the loop, so this is the row count of the last place selected.
    state.counters["rows"] = double(page->gridRowsArray().size());
    state.counters["reloads"] = page->reloadCount();
}

void scrollFrame(benchmark::State &state)
{
    kit::Ref<ZLMapMasterViewController> page = showPage();
    // Selected outside the timed loop: it fills the grid that is then scrolled.
    page->mapView()->selectAnnotation(page->places().front(), true);
    bench::frame(page->view());
    kit::FrozenGridView *grid = page->gridView();
    int most = 0;
    bench::Frames frames(state);
    for (auto _ : state) {
        frames(grid, [&] {
            QPoint offset = grid->contentOffset();
            // A step is the height left under the header. With a height of 400, a header of 40 and
            // a maximum offset of 1000, the offsets run 0, 360, 720 and back to 0, since 1080
            // would pass the end. The minimum of 1 keeps the grid moving if the header takes all
            // the height.
            const int step = std::max(1, grid->height() - grid->headerHeight());
            offset.setY(offset.y() + step >= grid->maximumOffset().y() ? 0 : offset.y() + step);
            // A scroll dirties the grid alone; the frame paints it once, with what the scroll posted.
            grid->setContentOffset(offset);
        });
        // Pooled cells count too, so the peak covers every cell the grid holds and not just those
        // on screen.
        most = std::max(most, grid->visibleCellCount() + grid->pooledCellCount());
    }
    state.counters["liveCells"] = most;
    state.counters["gridHeight"] = grid->height();
}

} // namespace

// The goals in main() refer to these functions by name as strings, so a rename has to be made in
// both places.
BENCHMARK(selectionToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(scrollFrame)->Unit(benchmark::kMillisecond)->Iterations(200);

int main(int argc, char **argv)
{
    // Has to be set before QApplication is constructed, which is when Qt picks its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Declared before the stack, so it is destroyed after it, and the directory is removed last.
    QTemporaryDir dir;
    platform::FileLocations::setRoot(dir.path());
    QApplication application(argc, argv);
    platform::Bundle::setMainPath(QStringLiteral(ZENLARK_RESOURCES_DIR));
    SkinFonts::registerFonts();
    kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Instant);
    ZLLocationHandler::setPermissionForTesting(false);
    kit::Screen::main().setProfile(kit::DeviceProfile::tablet());
    kit::Screen::main().show();
    registerMapsPages();
    StoreStack stack;
    StoreStack::setShared(&stack);
    g_map = fillStore();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::runAgainstGoals({{"selectionToFirstFrame", 150}, bench::frameGoal("scrollFrame", 8)});
    benchmark::Shutdown();
    // The global handle is released first, then the context's objects, then the shared pointer,
    // all while the stack still exists.
    g_map = nullptr;
    ZLCoreData::mainContext()->reset();
    StoreStack::setShared(nullptr);
    return 0;
}
