// The dashboard page over 1,000 rows of 20 tiles: text, KPI, mini column charts and pies, and
// full, half and solid gauges, on a tablet at regular width (the page grid of the default
// layout, four pages a row) and on a phone (left-packed lines). Measured per device: load and
// the first frame (goal: at most 150 ms), a scroll frame (goal: at most 8 ms) and a rotation's
// relayout with its frame (goal: at most 150 ms). "liveTiles" counts the tile widgets held (the
// viewport's and its margin's, not every row's) and "cachedCharts" the chart views the page
// keeps. The second argument picks the page: 0 the twenty mixed tiles, 1 a page of 1,000 rows of
// the three gauge tiles alone, each with three coloured ranges, a constant scale and the actual
// value and the target read from the row.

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
#include "Model/CoreData/ZLGaugeRange.h"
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

#include "bench/support/Frame.h"
#include "bench/support/Goals.h"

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
constexpr Kind kGaugeKinds[] = {{"Gauge", "Full"}, {"Gauge", "Half"}, {"Gauge", "Solid"}};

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

Ref<ZLGaugeValue> gaugeValue(const ZLCoreData::ContextRef &main, const QString &text, bool fromRow = false)
{
    Ref<ZLGaugeValue> value = main->insert<ZLGaugeValue>();
    value->setValue(text);
    value->setIsFromDataItem(fromRow);
    return value;
}

// One report of `kinds` tiles a row; `gaugesOnly` gives each gauge three ranges, a minimum, a
// percentage on the rings and a target read from the row's extra column.
void fillDashboardStore(const QString &reportID, const Kind *kinds, int count, bool gaugesOnly)
{
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    Ref<ZLReport> report = main->insert<ZLReport>();
    report->setReportID(reportID);
    Ref<ZLTab> tab = main->insert<ZLTab>();
    tab->setName(QStringLiteral("Overview"));
    tab->setReport(report);
    Ref<ZLDataItem> item = main->insert<ZLDataItem>();
    item->setDataItemID(QStringLiteral("DI-") + reportID);
    Ref<ZLGrid> grid = main->insert<ZLGrid>();
    grid->setTemplateID(QStringLiteral("T-") + reportID);
    grid->setType(QStringLiteral("Dashboard"));
    grid->setDataItem(item);
    grid->setTab(tab);
    grid->setSectionSourceColumnID(gaugesOnly ? QStringLiteral("CS") : QStringLiteral("C1"));
    std::vector<Ref<ZLDIColumn>> columns;
    auto dataColumn = [&](const QString &id) {
        Ref<ZLDIColumn> column = main->insert<ZLDIColumn>();
        column->setColumnID(id);
        column->setDataItem(item);
        columns.push_back(column);
    };
    for (int c = 0; c < count; ++c) {
        dataColumn(QStringLiteral("C%1").arg(c + 1));
        Ref<ZLGridColumn> gridColumn = main->insert<ZLGridColumn>();
        gridColumn->setColumnID(QStringLiteral("G%1").arg(c + 1));
        gridColumn->setDataItemColumnID(columns.back()->columnID());
        gridColumn->setColumnType(QString::fromLatin1(kinds[c].columnType));
        gridColumn->setColumnFriendlyName(QStringLiteral("Measure %1").arg(c + 1));
        gridColumn->setOrdinal(c);
        gridColumn->setGrid(grid);
        if (kinds[c].gaugeType) {
            Ref<ZLGauge> gauge = main->insert<ZLGauge>();
            gauge->setGaugeType(QString::fromLatin1(kinds[c].gaugeType));
            gauge->setMaximunValue(gaugeValue(main, QStringLiteral("100")));
            if (gaugesOnly) {
                gauge->setMinimumValue(gaugeValue(main, QStringLiteral("0")));
                gauge->setActualValue(gaugeValue(main, QString(), true));
                gauge->setTargetValue(gaugeValue(main, QStringLiteral("CT"), true));
                gauge->setDisplaysAsPercent(kinds[c].gaugeType == QLatin1String("Full"));
                const char *colours[] = {"#E53935", "#FB8C00", "#43A047"};
                const char *bounds[] = {"0", "50", "75", "100"};
                for (int r = 0; r < 3; ++r) {
                    Ref<ZLGaugeRange> range = main->insert<ZLGaugeRange>();
                    range->setStartValue(gaugeValue(main, QString::fromLatin1(bounds[r])));
                    range->setEndValue(gaugeValue(main, QString::fromLatin1(bounds[r + 1])));
                    range->setColor(QColor(QString::fromLatin1(colours[r])));
                    range->setGauge(gauge);
                }
            }
            gridColumn->setGauge(gauge);
        }
    }
    if (gaugesOnly) {
        dataColumn(QStringLiteral("CS")); // the section's name
        dataColumn(QStringLiteral("CT")); // the target
    }
    for (int r = 0; r < kRows; ++r) {
        Ref<ZLDIRow> row = main->insert<ZLDIRow>();
        row->setRowID(r + 1);
        row->setDataItem(item);
        for (size_t c = 0; c < columns.size(); ++c) {
            QString text;
            if (int(c) < count)
                text = valueFor(kinds[c], r, int(c));
            else if (columns[c]->columnID() == QLatin1String("CS"))
                text = QStringLiteral("Site %1").arg(r);
            else
                text = QString::number(60 + r % 60); // up to 119: some targets widen the scale
            Ref<ZLDICell> cell = main->insert<ZLDICell>();
            cell->setColumnID(columns[c]->columnID());
            cell->setValue(text);
            cell->setColumn(columns[c]);
            cell->setRow(row);
        }
    }
    if (!main->save())
        qFatal("save failed");
    main->reset();
}

Ref<ZLGrid> storedGrid(const QString &reportID)
{
    const Ref<ZLReport> report = ZLCoreData::reportWithID(reportID);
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

std::unique_ptr<ShownPage> showDashboard(const benchmark::State &state)
{
    auto shown = std::make_unique<ShownPage>();
    shown->page = ZLDashdoardViewController::initWithModelObject(storedGrid(state.range(1) ? QStringLiteral("R2") : QStringLiteral("R1")));
    if (!shown->page)
        qFatal("no dashboard page");
    shown->window = kit::Window::create(kit::Window::LevelNormal);
    shown->window->setRootViewController(shown->page);
    shown->window->makeKeyAndVisible();
    return shown;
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
        std::unique_ptr<ShownPage> shown = showDashboard(state);
        bench::frame(shown->page->view());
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
    std::unique_ptr<ShownPage> shown = showDashboard(state);
    kit::CollectionView *collection = shown->page->collectionView();
    bench::frame(shown->page->view());
    int step = 0;
    int most = 0;
    bench::Frames frames(state);
    for (auto _ : state) {
        // The frame delivers what the scroll posted and paints once; an event loop turned inside
        // the input would paint the new tiles before the frame painted them again.
        frames(collection, [&] { collection->setContentOffset(QPoint(0, (step++ % 400) * 60)); });
        most = std::max(most, collection->liveCellCount());
    }
    report(state, *shown);
    state.counters["liveTiles"] = most;
    state.counters["contentHeight"] = collection->contentSize().height();
}

void rotation(benchmark::State &state)
{
    useDevice(state);
    std::unique_ptr<ShownPage> shown = showDashboard(state);
    kit::CollectionView *collection = shown->page->collectionView();
    // Somewhere in the middle, where a rotation finds every kind of tile.
    collection->setContentOffset(QPoint(0, collection->contentSize().height() / 2));
    bench::frame(shown->page->view());
    bool landscape = false;
    for (auto _ : state) {
        landscape = !landscape;
        kit::Screen::main().setOrientation(landscape ? kit::Orientation::Landscape : kit::Orientation::Portrait, false);
        bench::frame(shown->page->view());
    }
    report(state, *shown);
    kit::Screen::main().setOrientation(kit::Orientation::Portrait, false);
}

} // namespace

// First argument 0: the tablet; 1: the phone. Second argument 0: the mixed tiles; 1: the gauges.
BENCHMARK(loadAndFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5)->ArgsProduct({{0, 1}, {0, 1}});
BENCHMARK(scrollFrame)->Unit(benchmark::kMillisecond)->Iterations(400)->ArgsProduct({{0, 1}, {0, 1}});
BENCHMARK(rotation)->Unit(benchmark::kMillisecond)->Iterations(10)->ArgsProduct({{0, 1}, {0, 1}});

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
    fillDashboardStore(QStringLiteral("R1"), kKinds, kColumns, false);
    fillDashboardStore(QStringLiteral("R2"), kGaugeKinds, int(std::size(kGaugeKinds)), true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::runAgainstGoals({{"loadAndFirstFrame", 150}, bench::frameGoal("scrollFrame", 8), {"rotation", 150}});
    benchmark::Shutdown();
    ZLCoreData::mainContext()->reset();
    StoreStack::setShared(nullptr);
    return 0;
}
