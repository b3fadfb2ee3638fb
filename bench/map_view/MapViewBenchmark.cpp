// The map page over a data item of 5,000 rows at 1,000 distinct coordinates (by address and
// coordinates, so no geocoding), with a slicer on a kind column. Measured: creation, load and
// `filter` with the first frame; a pan frame over tiles already in memory (200 frames); a slicer
// change (filter and frame). Tiles come from a template whose tiles are all in memory: each
// frame draws real images, none waits for the network.
// Goals, those of every screen: the first frame at most 150 ms, a pan frame at most 8 ms.

#include "templates/maps/MapsRegistration.h"
#include "templates/maps/ZLMapTemplateViewController.h"

#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIColumn.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLMap.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLSlicer.h"
#include "Model/CoreData/ZLSlicerMappings.h"
#include "Model/CoreData/ZLSlicerValue.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/SkinFonts.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileLocations.h"
#include "platform/kit/AnimationClock.h"
#include "platform/kit/Layout.h"
#include "platform/kit/Screen.h"
#include "platform/maps/MapView.h"
#include "platform/maps/TileCache.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cmath>

#include "bench/support/Frame.h"
#include "bench/support/Goals.h"

#include <benchmark/benchmark.h>

using platform::store::Ref;

namespace {

// Names under .invalid never resolve, so a tile that wasn't preloaded can't come from the network.
// The whole string is also the key under which preloadTiles stores its tiles.
const QString kTileTemplate = QStringLiteral("http://tiles.bench.invalid/{z}/{x}/{y}.png");
constexpr int kRows = 5000;
// Rows with the same remainder share a place: 7, 1,007, 2,007, 3,007 and 4,007 have one address
// and one coordinate, five rows to each.
constexpr int kPlaces = 1000;
// Chosen by place % 5, so all rows at one place have the same kind and a slicer value keeps or
// drops a place as a whole: 200 places and 1,000 rows for each kind.
const char *const kKinds[] = {"Depot", "Plant", "Office", "Warehouse", "Yard"};

// Builds report R1, its tab, the map with its data item and the slicer, then the rows, all in the
// main context. Nothing is checked for existing objects, so call it once per store.
void fillMapStore()
{
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    Ref<ZLReport> report = main->insert<ZLReport>();
    report->setReportID(QStringLiteral("R1"));
    Ref<ZLTab> tab = main->insert<ZLTab>();
    tab->setName(QStringLiteral("Sites"));
    tab->setReport(report);
    Ref<ZLDataItem> item = main->insert<ZLDataItem>();
    item->setDataItemID(QStringLiteral("DI-1"));
    Ref<ZLMap> map = main->insert<ZLMap>();
    map->setTemplateID(QStringLiteral("T1"));
    map->setType(QStringLiteral("Map"));
    map->setDataItem(item);
    map->setTab(tab);
    // The map finds its data by column ID, and C1 to C6 follow the order of the values array
    // below: subject, address, coordinates, phone, category, marker. Moving an entry there means
    // changing the ID here.
    map->setSubjectDataItemColumnID(QStringLiteral("C1"));
    map->setLocationAddressDataItemColumnID(QStringLiteral("C2"));
    map->setLocationCoordinatesDataItemColumnID(QStringLiteral("C3"));
    map->setLocationPhoneDataItemColumnID(QStringLiteral("C4"));
    map->setLocationCategoryDataItemColumnID(QStringLiteral("C5"));
    map->setMarkerColumnID(QStringLiteral("C6"));
    map->setMarkerDefaultColorHex(QStringLiteral("#0e7bbc"));
    std::vector<Ref<ZLDIColumn>> columns;
    for (int c = 0; c < 6; ++c) {
        Ref<ZLDIColumn> column = main->insert<ZLDIColumn>();
        column->setColumnID(QStringLiteral("C%1").arg(c + 1));
        column->setDataItem(item);
        columns.push_back(column);
    }
    Ref<ZLSlicer> slicer = main->insert<ZLSlicer>();
    slicer->setSlicerID(QStringLiteral("S1"));
    slicer->setReport(report);
    Ref<ZLSlicerMappings> mapping = main->insert<ZLSlicerMappings>();
    mapping->setTabID(QStringLiteral("T1"));
    // C5 is the kind column, the same one the map uses as its category.
    mapping->setSourceColumnID(QStringLiteral("C5"));
    mapping->setSlicer(slicer);
    for (const char *kind : kKinds) {
        Ref<ZLSlicerValue> value = main->insert<ZLSlicerValue>();
        value->setValue(QString::fromLatin1(kind));
        value->setSlicerID(QStringLiteral("S1"));
        value->setSlicer(slicer);
    }
    for (int r = 0; r < kRows; ++r) {
        Ref<ZLDIRow> row = main->insert<ZLDIRow>();
        row->setRowID(r + 1);
        row->setDataItem(item);
        const int place = r % kPlaces;
        // Row 1,041 is place 41: "Street 41, Seattle", latitude 47.3 + 1 * 0.02 = 47.3200,
        // longitude -122.6 + 1 * 0.025 = -122.5750, kind "Plant". The places form a grid of 40
        // latitudes by 25 longitudes, so no two coincide at four decimals. Every third place, from
        // 0 on, has a marker text that is no colour, so that case is measured too.
        const QString values[6] = {QStringLiteral("Site %1").arg(r), QStringLiteral("Street %1, Seattle").arg(place),
                                   QStringLiteral("%1,%2").arg(47.3 + (place % 40) * 0.02, 0, 'f', 4).arg(-122.6 + (place / 40) * 0.025, 0, 'f', 4),
                                   QStringLiteral("+1 206 555 %1").arg(r % 10000, 4, 10, QLatin1Char('0')),
                                   QString::fromLatin1(kKinds[place % 5]), place % 3 ? QStringLiteral("#1565C0") : QStringLiteral("not a colour")};
        for (int c = 0; c < 6; ++c) {
            Ref<ZLDICell> cell = main->insert<ZLDICell>();
            cell->setColumnID(columns[size_t(c)]->columnID());
            cell->setValue(values[c]);
            cell->setColumn(columns[size_t(c)]);
            cell->setRow(row);
        }
    }
    if (!main->save())
        qFatal("save failed");
    // Once saved, the objects are dropped from the context, and the benchmarks look the map up
    // again through storedMap.
    main->reset();
}

// Gives an empty Ref when the report or its tab is missing. makeMapScreen passes the result to the
// controller and stops the process if no page comes back; slicerChange uses it directly, after
// that check has passed.
Ref<ZLMap> storedMap()
{
    const Ref<ZLReport> report = ZLCoreData::reportWithID(QStringLiteral("R1"));
    const QList<Ref<ZLTab>> tabs = report ? report->tabsArray() : QList<Ref<ZLTab>>();
    return tabs.isEmpty() ? Ref<ZLMap>() : platform::store::ref_cast<ZLMap>(tabs.first()->template_());
}

kit::Ref<ZLMapTemplateViewController> makeMapScreen()
{
    kit::Ref<ZLMapTemplateViewController> page = ZLMapTemplateViewController::initWithModelObject(storedMap());
    if (!page)
        qFatal("no map page");
    QWidget *view = page->view();
    view->setParent(kit::Screen::main().widget());
    view->setGeometry(0, 0, 768, 1024);
    view->show();
    // Runs last, when the view already has its final size and is visible, so the map is filled at
    // the size it is drawn.
    page->filter();
    return page;
}

// Builds a new page on every turn, so creation, view loading, filter and the first frame are all
// timed. The context isn't reset between turns.
void loadFilterAndFirstFrame(benchmark::State &state)
{
    for (auto _ : state) {
        kit::Ref<ZLMapTemplateViewController> page = makeMapScreen();
        bench::frame(page->view());
        // Set inside the loop because the page is gone after it; each turn overwrites the figures
        // of the one before.
        state.counters["places"] = double(page->places().size());
        state.counters["pinViews"] = page->mapView()->liveAnnotationViewCount();
        state.PauseTiming();
        // Tears the page down off the clock, so the next turn starts without it and its
        // destruction isn't counted.
        page.reset();
        state.ResumeTiming();
    }
}

// Every tile the pan will show, in memory under the bench's template.
void preloadTiles(platform::maps::MapView &map)
{
    // The small addition keeps a zoom level that rounding left just under a whole number, such as
    // 11.9999999999, from being taken as 11, which would preload tiles of the wrong level.
    const int zoom = int(std::floor(map.zoomLevel() + 1e-9));
    // Turns a corner of the map into fractional tile numbers: world point, times 2 to the zoom,
    // divided by the tile side of 256. The margin of 600 points above and below covers the pan,
    // which shifts the centre by at most a fifth of the span, about 205 points on a map 1,024
    // high.
    const QPointF topLeft = platform::maps::worldPoint(map.coordinateForPoint(QPointF(-300, -600))) * std::exp2(zoom) / 256.0;
    const QPointF bottomRight =
        platform::maps::worldPoint(map.coordinateForPoint(QPointF(map.width() + 300, map.height() + 600))) * std::exp2(zoom) / 256.0;
    QImage tile(256, 256, QImage::Format_ARGB32_Premultiplied);
    tile.fill(QColor(0xf2, 0xef, 0xe9));
    // Truncating both ends and including the last one takes in tiles cut by the edge: 655.7 to
    // 659.2 loads columns 655 to 659.
    for (int x = int(topLeft.x()); x <= int(bottomRight.x()); ++x)
        for (int y = int(topLeft.y()); y <= int(bottomRight.y()); ++y)
            platform::maps::TileCache::shared().preload(kTileTemplate, zoom, x, y, tile);
}

void panFrame(benchmark::State &state)
{
    kit::Ref<ZLMapTemplateViewController> page = makeMapScreen();
    platform::maps::MapView *map = page->mapView();
    bench::frame(page->view());
    // Taken after the first frame and kept fixed: each step is computed from this region, so
    // rounding doesn't add up and the pan stays inside the preloaded tiles.
    const platform::maps::Region start = map->region();
    preloadTiles(*map);
    int step = 0;
    bench::Frames frames(state);
    for (auto _ : state) {
        // Back and forth across the places, one small drag's worth at a time.
        frames(map, [&] {
            // Runs from -20 to 19, one hundredth of the latitude span per frame, then starts again
            // at -20; 200 frames make five passes. With a span of 0.8 degrees a step is 0.008 and
            // the centre stays within 0.16 of the start.
            const double phase = (step++ % 40) - 20;
            map->setRegion({{start.center.latitude + phase * start.span.latitudeDelta * 0.01, start.center.longitude},
                            start.span});
        });
    }
    state.counters["pinViews"] = map->liveAnnotationViewCount();
}

void slicerChange(benchmark::State &state)
{
    kit::Ref<ZLMapTemplateViewController> page = makeMapScreen();
    bench::frame(page->view());
    const Ref<ZLSlicer> slicer = storedMap()->tab()->report()->slicerByID(QStringLiteral("S1"));
    const QList<Ref<ZLSlicerValue>> values = platform::store::sortedBy(slicer->values(), &ZLSlicerValue::value);
    int turn = 0;
    for (auto _ : state) {
        TabContainerViewController::SlicersDict slicers;
        // Each turn selects the next of the five kinds, so the set of places changes every time;
        // 20 turns go through the list four times.
        slicers.insert(QStringLiteral("S1"), {values[turn++ % values.size()]});
        page->reloadWithReportFilter(slicers, std::nullopt, false);
        bench::frame(page->view());
    }
    // Read after the loop, so it counts the places left by the last selection, not all 1,000.
    state.counters["places"] = double(page->places().size());
}

} // namespace

BENCHMARK(loadFilterAndFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(panFrame)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(slicerChange)->Unit(benchmark::kMillisecond)->Iterations(20);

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
    // Set before the first page is made, so it holds for every page the benchmarks build.
    kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Instant);
    registerMapsPages();
    // Must be the string that preloadTiles uses, or the map would look for its tiles under another
    // key.
    platform::maps::TileCache::shared().setTemplates(kTileTemplate, QString());
    StoreStack stack;
    // Precedes fillMapStore, which works in the main context.
    StoreStack::setShared(&stack);
    fillMapStore();
    benchmark::Initialize(&argc, argv);
    // Initialize removes the flags it knows from argv; anything left over ends the program with 1
    // before a benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::runAgainstGoals({{"loadFilterAndFirstFrame", 150}, bench::frameGoal("panFrame", 8)});
    benchmark::Shutdown();
    // The context is emptied and the shared pointer cleared while the local stack still exists.
    ZLCoreData::mainContext()->reset();
    StoreStack::setShared(nullptr);
    return 0;
}
