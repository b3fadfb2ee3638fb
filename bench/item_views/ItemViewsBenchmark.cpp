// The ~80 grid items of one screen (10 rows of 8 mixed columns: texts, icons, links, phones,
// in-grid actions, KPIs and spark charts) drawn again after a scroll of one row: first with the
// page's spark pictures dropped before every frame, then served from the page cache. The tints
// made are counted: once per image name, however many frames.
// Goal, that of every frame: at most 8 ms.

#include "templates/base/CellContainerConfigurator.h"
#include "templates/base/CellViewModel.h"
#include "templates/base/GridItemView.h"
#include "templates/base/PageWork.h"
#include "templates/base/ZLChartImagesFactory.h"

#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIColumn.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLGrid.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/CoreData/ZLSparkChart.h"
#include "Model/SkinFonts.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileLocations.h"
#include "platform/kit/AnimationClock.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Screen.h"

#include <QApplication>
#include <QEvent>
#include <QTemporaryDir>

#include "bench/support/Frame.h"
#include "bench/support/Goals.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

using platform::store::Ref;

namespace {

constexpr int kRows = 200;
constexpr int kVisibleRows = 10;
constexpr int kColumns = 8;

struct Fixture
{
    std::vector<Ref<ZLGridColumn>> columns;
    std::vector<Ref<ZLDIRow>> rows;
};

Fixture fillStore()
{
    Fixture fixture;
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    Ref<ZLDataItem> item = main->insert<ZLDataItem>();
    item->setDataItemID(QStringLiteral("DI-1"));
    Ref<ZLGrid> grid = main->insert<ZLGrid>();
    grid->setTemplateID(QStringLiteral("T1"));
    grid->setType(QStringLiteral("SimpleGrid"));
    grid->setDataItem(item);
    const char *types[kColumns] = {"Text", "Address", "URL", "Phone", "Text", "KPI", "SparkChart", "Email"};
    for (int c = 0; c < kColumns; ++c) {
        Ref<ZLGridColumn> column = main->insert<ZLGridColumn>();
        column->setColumnID(QStringLiteral("GC%1").arg(c));
        column->setDataItemColumnID(QStringLiteral("C%1").arg(c));
        column->setColumnType(QString::fromLatin1(types[c]));
        column->setOrdinal(c);
        column->setPhoneType(c == 3 ? QStringLiteral("Mobile") : QString());
        if (c == 4)
            column->setActionID(QStringLiteral("A1"));
        if (c == 6) {
            Ref<ZLSparkChart> spark = main->insert<ZLSparkChart>();
            spark->setType(QStringLiteral("Bar"));
            spark->setColor(QColor(0x15, 0x65, 0xC0));
            spark->setDataSourceIds({QStringLiteral("W1"), QStringLiteral("W2"), QStringLiteral("W3")});
            column->setSparkChart(spark);
        }
        column->setGrid(grid);
        fixture.columns.push_back(column);
    }
    QStringList ids;
    for (int c = 0; c < kColumns; ++c)
        ids << QStringLiteral("C%1").arg(c);
    ids << QStringLiteral("W1") << QStringLiteral("W2") << QStringLiteral("W3");
    std::vector<Ref<ZLDIColumn>> diColumns;
    for (const QString &id : ids) {
        Ref<ZLDIColumn> column = main->insert<ZLDIColumn>();
        column->setColumnID(id);
        column->setDataItem(item);
        diColumns.push_back(column);
    }
    for (int r = 0; r < kRows; ++r) {
        Ref<ZLDIRow> row = main->insert<ZLDIRow>();
        row->setRowID(r + 1);
        row->setDataItem(item);
        const QString values[] = {QStringLiteral("Task number %1").arg(r), r % 4 ? QStringLiteral("%1 Harbour Road").arg(r) : QString(),
                                  r % 2 ? QStringLiteral("https://www.dropbox.com/s/%1").arg(r) : QStringLiteral("https://example.com/%1").arg(r),
                                  r % 3 ? QStringLiteral("+1 555 %1").arg(r) : QString(), QStringLiteral("Approve"),
                                  QString::number(r % 5 - 2), QString(), r % 5 ? QStringLiteral("p%1@example.com").arg(r) : QString(),
                                  QString::number(r % 7), QString::number(r % 5), QString::number(r % 3)};
        for (int c = 0; c < ids.size(); ++c) {
            Ref<ZLDICell> cell = main->insert<ZLDICell>();
            cell->setColumnID(ids.at(c));
            cell->setValue(values[c]);
            cell->setStatus(c == 4 ? r % 5 : 0);
            cell->setColumn(diColumns[size_t(c)]);
            cell->setRow(row);
        }
        fixture.rows.push_back(row);
    }
    return fixture;
}

struct Screen
{
    QWidget container;
    std::vector<GridItemView *> views;
    PageWork work{QStringLiteral("bench")};

    Screen()
    {
        container.setParent(kit::Screen::main().widget());
        container.setGeometry(0, 0, 768, 1024);
        container.show();
        for (int r = 0; r < kVisibleRows; ++r)
            for (int c = 0; c < kColumns; ++c)
                views.push_back(new GridItemView(QRect(c * 96, r * 44, 96, 44), &container));
    }

    // Spark pictures that had not come back when a frame was painted (0 when all frames were whole).
    int missingSparks = 0;

    // One frame with the rows from `first` on: models, styling, rendering, spark pictures in,
    // painted.
    void frame(const Fixture &fixture, int first)
    {
        int pendingSparks = 0;
        for (int r = 0; r < kVisibleRows; ++r) {
            const Ref<ZLDIRow> &row = fixture.rows[size_t((first + r) % kRows)];
            for (int c = 0; c < kColumns; ++c) {
                GridItemView *view = views[size_t(r * kColumns + c)];
                CellViewModelRef model = CellViewModel::create();
                model->setMetaDataColumn(fixture.columns[size_t(c)]);
                model->setDiRow(row);
                model->setDiCell(row->DIcellForDIcolumnID(fixture.columns[size_t(c)]->dataItemColumnID()));
                model->setRightPadding(CellViewModel::gridRightPaddingForColumnIndex(c));
                work.fill(*model);
                view->setCellModel(model);
                CellContainerConfigurator::configureGridCellView(view, QStringLiteral("SimpleGrid"), false);
                view->rebuildOneLayerViewIsOdd(r % 2, false);
                if (c == 6 && view->sparkImageView()->image().isNull())
                    ++pendingSparks;
            }
        }
        // Spark pictures come back on later turns of the main loop; the frame is painted once,
        // after them, as the window system would ask for it.
        for (int turn = 0; pendingSparks > 0 && turn < 100; ++turn) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
            pendingSparks = 0;
            for (int r = 0; r < kVisibleRows; ++r)
                if (views[size_t(r * kColumns + 6)]->sparkImageView()->image().isNull())
                    ++pendingSparks;
        }
        missingSparks += pendingSparks;
        bench::frame(&container);
    }
};

Fixture *g_fixture = nullptr;

void scrollUncached(benchmark::State &state)
{
    Screen screen;
    int first = 0;
    const int tints = GridItemView::iconTintCount();
    bench::Frames frames(state);
    for (auto _ : state) {
        state.PauseTiming();
        screen.work.sharedCache()->removeAllObjects();
        state.ResumeTiming();
        frames.time([&] { screen.frame(*g_fixture, ++first); });
    }
    state.counters["items"] = double(screen.views.size());
    state.counters["newTints"] = double(GridItemView::iconTintCount() - tints);
    state.counters["tintsInProcess"] = double(GridItemView::iconTintCount());
    state.counters["missingSparks"] = double(screen.missingSparks);
}

void scrollCached(benchmark::State &state)
{
    Screen screen;
    // Once over the rows the frames show, so their pictures are in the cache.
    for (int first = 0; first < 20; ++first)
        screen.frame(*g_fixture, first);
    int step = 0;
    const int tints = GridItemView::iconTintCount();
    bench::Frames frames(state);
    for (auto _ : state)
        frames.time([&] { screen.frame(*g_fixture, step++ % 10); });
    state.counters["items"] = double(screen.views.size());
    state.counters["newTints"] = double(GridItemView::iconTintCount() - tints);
}

} // namespace

BENCHMARK(scrollUncached)->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(scrollCached)->Unit(benchmark::kMillisecond)->Iterations(200);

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
    StoreStack stack;
    StoreStack::setShared(&stack);
    Fixture fixture = fillStore();
    g_fixture = &fixture;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::runAgainstGoals({bench::frameGoal("scrollUncached", 8), bench::frameGoal("scrollCached", 8)});
    benchmark::Shutdown();
    g_fixture = nullptr;
    fixture = {};
    ZLCoreData::mainContext()->reset();
    StoreStack::setShared(nullptr);
    // The shared pool's worker threads drew link icons with fonts; they would tear their font
    // caches down only after the application object is gone, which crashes at exit. The results
    // are written: leave without running destructors.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(0);
}
