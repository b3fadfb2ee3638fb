// The dashboard page over 1,000 rows of 20 columns, text and KPI alternating. Measured: creation,
// load and the first frame (goal: at most 150 ms); a scroll frame while the new tiles' counts run
// (goal: at most 8 ms). The counter "liveTiles" shows that the tiles held are those of the
// viewport and its margin, not of every row.

#include "templates/dashboard/DashboardRegistration.h"
#include "templates/dashboard/ZLDashdoardViewController.h"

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
#include "platform/kit/AnimationClock.h"
#include "platform/kit/Layout.h"
#include "platform/kit/Screen.h"

#include <QApplication>
#include <QTemporaryDir>

#include "bench/support/Frame.h"
#include "bench/support/Goals.h"

#include <benchmark/benchmark.h>

using platform::store::Ref;

namespace {

constexpr int kRows = 1000;
constexpr int kColumns = 20;

void fillDashboardStore()
{
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    Ref<ZLReport> report = main->insert<ZLReport>();
    report->setReportID(QStringLiteral("R1"));
    Ref<ZLTab> tab = main->insert<ZLTab>();
    tab->setName(QStringLiteral("Overview"));
    tab->setReport(report);
    Ref<ZLDataItem> item = main->insert<ZLDataItem>();
    item->setDataItemID(QStringLiteral("DI-1"));
    Ref<ZLGrid> grid = main->insert<ZLGrid>();
    grid->setTemplateID(QStringLiteral("T1"));
    grid->setType(QStringLiteral("Dashboard"));
    grid->setDataItem(item);
    grid->setTab(tab);
    grid->setSectionSourceColumnID(QStringLiteral("C1"));
    std::vector<Ref<ZLDIColumn>> columns;
    for (int c = 0; c < kColumns; ++c) {
        Ref<ZLDIColumn> column = main->insert<ZLDIColumn>();
        column->setColumnID(QStringLiteral("C%1").arg(c + 1));
        column->setDataItem(item);
        columns.push_back(column);
        Ref<ZLGridColumn> gridColumn = main->insert<ZLGridColumn>();
        gridColumn->setColumnID(QStringLiteral("G%1").arg(c + 1));
        gridColumn->setDataItemColumnID(column->columnID());
        gridColumn->setColumnType(c % 2 ? QStringLiteral("KPI") : QStringLiteral("Text"));
        gridColumn->setColumnFriendlyName(QStringLiteral("Measure %1").arg(c + 1));
        gridColumn->setOrdinal(c);
        gridColumn->setGrid(grid);
    }
    for (int r = 0; r < kRows; ++r) {
        Ref<ZLDIRow> row = main->insert<ZLDIRow>();
        row->setRowID(r + 1);
        row->setDataItem(item);
        for (int c = 0; c < kColumns; ++c) {
            Ref<ZLDICell> cell = main->insert<ZLDICell>();
            cell->setColumnID(columns[size_t(c)]->columnID());
            cell->setValue(c == 0 ? QStringLiteral("Site %1").arg(r)
                           : c % 2 ? QString::number((r + c) % 3 - 1)
                                   : QString::number((r * 37 + c * 11) % 100000 / 7.0, 'f', 2));
            cell->setColumn(columns[size_t(c)]);
            cell->setRow(row);
        }
    }
    if (!main->save())
        qFatal("save failed");
    main->reset();
}

Ref<ZLGrid> storedGrid()
{
    const Ref<ZLReport> report = ZLCoreData::reportWithID(QStringLiteral("R1"));
    const QList<Ref<ZLTab>> tabs = report ? report->tabsArray() : QList<Ref<ZLTab>>();
    return tabs.isEmpty() ? Ref<ZLGrid>() : platform::store::ref_cast<ZLGrid>(tabs.first()->template_());
}

kit::Ref<ZLDashdoardViewController> makeDashboard()
{
    kit::Ref<ZLDashdoardViewController> page = ZLDashdoardViewController::initWithModelObject(storedGrid());
    if (!page)
        qFatal("no dashboard page");
    QWidget *view = page->view();
    view->setParent(kit::Screen::main().widget());
    view->setGeometry(0, 0, 768, 1024);
    view->show();
    return page;
}

void loadAndFirstFrame(benchmark::State &state)
{
    for (auto _ : state) {
        kit::Ref<ZLDashdoardViewController> page = makeDashboard();
        bench::frame(page->view());
        state.counters["liveTiles"] = page->collectionView()->liveCellCount();
        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
    }
}

void scrollFrame(benchmark::State &state)
{
    // Counts run here: every new tile starts one, and the frames draw them. The clock moves on a
    // frame's time with each frame, so that the counts' steps are drawn in the frame's own paint.
    kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Stepped);
    kit::Ref<ZLDashdoardViewController> page = makeDashboard();
    kit::CollectionView *collection = page->collectionView();
    bench::frame(page->view());
    int step = 0;
    int most = 0;
    bench::Frames frames(state);
    for (auto _ : state) {
        // The frame delivers what the scroll and the counts' step posted and paints once; an event
        // loop turned inside the input would paint the new tiles before the frame painted them again.
        frames(collection, [&] {
            kit::AnimationClock::shared().advance(1.0 / 60.0);
            collection->setContentOffset(QPoint(0, (step++ % 400) * 60));
        });
        most = std::max(most, collection->liveCellCount());
    }
    state.counters["liveTiles"] = most;
    state.counters["contentHeight"] = collection->contentSize().height();
    kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Instant);
}

} // namespace

BENCHMARK(loadAndFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(scrollFrame)->Unit(benchmark::kMillisecond)->Iterations(400);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    platform::FileLocations::setRoot(dir.path());
    QApplication application(argc, argv);
    platform::Bundle::setMainPath(QStringLiteral(ZENLARK_RESOURCES_DIR));
    SkinFonts::registerFonts();
    kit::Screen::main().setProfile(kit::DeviceProfile::tablet());
    kit::Screen::main().show();
    kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Instant);
    registerDashboardPages();
    StoreStack stack;
    StoreStack::setShared(&stack);
    fillDashboardStore();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::runAgainstGoals({{"loadAndFirstFrame", 150}, bench::frameGoal("scrollFrame", 8)});
    benchmark::Shutdown();
    ZLCoreData::mainContext()->reset();
    StoreStack::setShared(nullptr);
    return 0;
}
