// The dashboard page over 1,000 rows of 20 tiles: text, KPI, mini column charts and pies, and
// full, half and solid gauges, on a tablet at regular width (the page grid of the default
// layout, four pages a row) and on a phone (left-packed lines). Measured per device: load and
// the first frame (goal: at most 150 ms), a scroll frame (goal: at most 8 ms) and a rotation's
// relayout with its frame (goal: at most 150 ms). "liveTiles" counts the tile widgets held (the
// viewport's and its margin's, not every row's) and "cachedCharts" the chart views the page
// keeps.

#include "templates/charts/screens/ChartsRegistration.h"
#include "templates/dashboard/DashboardRegistration.h"
#include "templates/dashboard/ZLDashdoardViewController.h"

#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIColumn.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLGauge.h"
#include "Model/CoreData/ZLGaugeValue.h"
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
#include "platform/kit/Window.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using platform::store::Ref;

namespace {

constexpr int kRows = 1000;
constexpr int kColumns = 20;

// The kind of each of the 20 columns, in order.
struct Kind
{
    const char *columnType;
    const char *gaugeType; // nullptr: no gauge
};
constexpr Kind kKinds[] = {{"Text", nullptr}, {"KPI", nullptr},     {"MiniChart", nullptr}, {"Gauge", "Full"},
                           {"Text", nullptr}, {"Gauge", "Half"},    {"MiniChart", nullptr}, {"Gauge", "Solid"},
                           {"KPI", nullptr},  {"Text", nullptr},    {"MiniChart", nullptr}, {"Gauge", "Full"},
                           {"Text", nullptr}, {"KPI", nullptr},     {"Gauge", "Half"},      {"MiniChart", nullptr},
                           {"Text", nullptr}, {"Gauge", "Solid"},   {"KPI", nullptr},       {"Text", nullptr}};
static_assert(std::size(kKinds) == kColumns);

QString valueFor(const Kind &kind, int row, int column)
{
    const QString type = QString::fromLatin1(kind.columnType);
    if (type == QLatin1String("KPI"))
        return QString::number((row + column) % 3 - 1);
    if (type == QLatin1String("MiniChart")) {
        if ((row + column) % 2)
            return QStringLiteral("p;1565C0|43A047;%1,%2,%3;Electrical|Mechanical|Safety").arg(row % 7 + 1).arg(column % 5 + 1).arg(3);
        return QStringLiteral("bvg;1565C0,E53935;%1,%2,%3,%4,%5,%6;Mon|Tue|Wed;25")
            .arg(row % 20)
            .arg(column % 20)
            .arg((row + column) % 20)
            .arg(row % 11)
            .arg(column % 13)
            .arg(7);
    }
    if (type == QLatin1String("Gauge"))
        return QString::number((row * 7 + column * 3) % 100);
    return column == 0 ? QStringLiteral("Site %1").arg(row) : QString::number((row * 37 + column * 11) % 100000 / 7.0, 'f', 2);
}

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
        gridColumn->setColumnType(QString::fromLatin1(kKinds[c].columnType));
        gridColumn->setColumnFriendlyName(QStringLiteral("Measure %1").arg(c + 1));
        gridColumn->setOrdinal(c);
        gridColumn->setGrid(grid);
        if (kKinds[c].gaugeType) {
            Ref<ZLGauge> gauge = main->insert<ZLGauge>();
            gauge->setGaugeType(QString::fromLatin1(kKinds[c].gaugeType));
            Ref<ZLGaugeValue> maximum = main->insert<ZLGaugeValue>();
            maximum->setValue(QStringLiteral("100"));
            gauge->setMaximunValue(maximum);
            gridColumn->setGauge(gauge);
        }
    }
    for (int r = 0; r < kRows; ++r) {
        Ref<ZLDIRow> row = main->insert<ZLDIRow>();
        row->setRowID(r + 1);
        row->setDataItem(item);
        for (int c = 0; c < kColumns; ++c) {
            Ref<ZLDICell> cell = main->insert<ZLDICell>();
            cell->setColumnID(columns[size_t(c)]->columnID());
            cell->setValue(valueFor(kKinds[c], r, c));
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

// The page as the root of the one window, so that rotations reach it.
struct ShownPage
{
    kit::Ref<kit::Window> window;
    kit::Ref<ZLDashdoardViewController> page;

    ~ShownPage()
    {
        if (window)
            window->setRootViewController(nullptr);
    }
};

std::unique_ptr<ShownPage> showDashboard()
{
    auto shown = std::make_unique<ShownPage>();
    shown->page = ZLDashdoardViewController::initWithModelObject(storedGrid());
    if (!shown->page)
        qFatal("no dashboard page");
    shown->window = kit::Window::create(kit::Window::LevelNormal);
    shown->window->setRootViewController(shown->page);
    shown->window->makeKeyAndVisible();
    return shown;
}

void flushFrame(QWidget *view)
{
    kit::layoutIfNeeded(view);
    QCoreApplication::processEvents();
    view->repaint();
}

void useDevice(const benchmark::State &state)
{
    kit::Screen::main().setProfile(state.range(0) ? kit::DeviceProfile::phone() : kit::DeviceProfile::tablet(),
                                   kit::Orientation::Portrait);
    QCoreApplication::processEvents();
}

void report(benchmark::State &state, const ShownPage &shown)
{
    state.counters["liveTiles"] = shown.page->collectionView()->liveCellCount();
    state.counters["cachedCharts"] = shown.page->sharedCache()->viewCount();
    state.counters["pageGrid"] = dynamic_cast<DashboardCollectionViewLayout *>(shown.page->collectionView()->collectionViewLayout()) ? 1 : 0;
}

void loadAndFirstFrame(benchmark::State &state)
{
    useDevice(state);
    for (auto _ : state) {
        std::unique_ptr<ShownPage> shown = showDashboard();
        flushFrame(shown->page->view());
        state.PauseTiming();
        report(state, *shown);
        shown.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void scrollFrame(benchmark::State &state)
{
    useDevice(state);
    std::unique_ptr<ShownPage> shown = showDashboard();
    kit::CollectionView *collection = shown->page->collectionView();
    flushFrame(shown->page->view());
    int step = 0;
    int most = 0;
    for (auto _ : state) {
        collection->setContentOffset(QPoint(0, (step++ % 400) * 60));
        QCoreApplication::processEvents();
        collection->repaint();
        most = std::max(most, collection->liveCellCount());
    }
    report(state, *shown);
    state.counters["liveTiles"] = most;
    state.counters["contentHeight"] = collection->contentSize().height();
}

void rotation(benchmark::State &state)
{
    useDevice(state);
    std::unique_ptr<ShownPage> shown = showDashboard();
    kit::CollectionView *collection = shown->page->collectionView();
    // Somewhere in the middle, where a rotation finds every kind of tile.
    collection->setContentOffset(QPoint(0, collection->contentSize().height() / 2));
    flushFrame(shown->page->view());
    bool landscape = false;
    for (auto _ : state) {
        landscape = !landscape;
        kit::Screen::main().setOrientation(landscape ? kit::Orientation::Landscape : kit::Orientation::Portrait, false);
        flushFrame(shown->page->view());
    }
    report(state, *shown);
    kit::Screen::main().setOrientation(kit::Orientation::Portrait, false);
}

} // namespace

// Argument 0: the tablet; 1: the phone.
BENCHMARK(loadAndFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5)->Arg(0)->Arg(1);
BENCHMARK(scrollFrame)->Unit(benchmark::kMillisecond)->Iterations(400)->Arg(0)->Arg(1);
BENCHMARK(rotation)->Unit(benchmark::kMillisecond)->Iterations(10)->Arg(0)->Arg(1);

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
    registerMiniCharts();
    StoreStack stack;
    StoreStack::setShared(&stack);
    fillDashboardStore();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ZLCoreData::mainContext()->reset();
    StoreStack::setShared(nullptr);
    return 0;
}
