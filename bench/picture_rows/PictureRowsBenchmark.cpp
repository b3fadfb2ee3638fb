// The template items table over a data item of 10,000 rows whose columns include every picture
// row: a font glyph, a KPI trend, a named icon, an avatar, a picture in hexadecimal, an address
// on a map and a spark chart of three other columns. Reload and first frame, then scroll frames
// of one screen each while maps and charts render on the page's queues; then the same screens
// again, which must queue no work (requestsOnRevisit counts the map requests, and
// picturesAddedOnRevisit the pictures cached anew, for rows already cached).
// Goals, those of every screen: the first frame at most 150 ms, a scroll frame at most 8 ms.

#include "templates/base/PageWork.h"
#include "templates/base/RowViewModel.h"
#include "templates/base/ZLMapImageFactory.h"
#include "templates/lists/ZLTemplateItemsTableView.h"

#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLAppIcon.h"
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
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FileLocations.h"

#include <QApplication>
#include <QBuffer>
#include <QTemporaryDir>

#include "bench/support/Frame.h"
#include "bench/support/Goals.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>

using platform::store::Ref;

namespace {

constexpr int kRows = 10000;

struct ColumnKind
{
    const char *type;
    const char *content;
};
// The last three are the chart's sources, not shown.
const ColumnKind kColumns[] = {
    {"FontIcon", ""}, {"KPI", ""},    {"Icon", ""},   {"Image", "Avatar"}, {"Image", "DataItem"},
    {"Address", "ShowMap"}, {"SparkChart", ""}, {"Text", ""}, {"Text", ""}, {"Text", ""},
};
constexpr int kColumnCount = int(std::size(kColumns));
constexpr int kShown = 7;
constexpr int kRevisitedScreens = 4;

QList<RowViewModelRef> g_rows;
std::unique_ptr<PageWork> g_page;
std::atomic_int g_mapRequests{0};
QString g_pictureHex;

QString valueFor(int column, int row)
{
    switch (column) {
    case 0: return QStringLiteral("e9d9");
    case 1: return QString::number(row % 21 - 10);
    case 2: return row % 2 ? QStringLiteral("category_retail") : QStringLiteral("icon_usa");
    case 3: return row % 3 ? QStringLiteral("m") : QStringLiteral("f");
    case 4: return g_pictureHex;
    case 5: return QStringLiteral("%1 Main Street, Springfield").arg(row);
    case 6: return QString();
    default: return QStringLiteral("%1.5").arg((row * (column + 3)) % 97);
    }
}

void fillStore()
{
    QImage picture(48, 32, QImage::Format_RGB32);
    picture.fill(QColor(0x1E, 0x88, 0xE5));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    g_pictureHex = QString::fromLatin1(png.toHex());

    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    Ref<ZLDataItem> item = main->insert<ZLDataItem>();
    item->setDataItemID(QStringLiteral("DI-1"));
    Ref<ZLGrid> grid = main->insert<ZLGrid>();
    grid->setTemplateID(QStringLiteral("T1"));
    grid->setDataItem(item);
    QList<Ref<ZLGridColumn>> gridColumns;
    std::vector<Ref<ZLDIColumn>> columns;
    for (int c = 0; c < kColumnCount; ++c) {
        const QString id = QStringLiteral("C%1").arg(c + 1);
        Ref<ZLDIColumn> column = main->insert<ZLDIColumn>();
        column->setColumnID(id);
        column->setDataItem(item);
        columns.push_back(column);
        if (c >= kShown)
            continue;
        Ref<ZLGridColumn> gridColumn = main->insert<ZLGridColumn>();
        gridColumn->setColumnID(QStringLiteral("G%1").arg(c + 1));
        gridColumn->setDataItemColumnID(id);
        gridColumn->setColumnType(QString::fromLatin1(kColumns[c].type));
        gridColumn->setColumnFriendlyName(QStringLiteral("Column %1").arg(c + 1));
        gridColumn->setOrdinal(c);
        gridColumn->setContent(QString::fromLatin1(kColumns[c].content));
        gridColumn->setShowMapIfAddress(QLatin1String(kColumns[c].content) == QLatin1String("ShowMap"));
        if (QLatin1String(kColumns[c].type) == QLatin1String("FontIcon")) {
            Ref<ZLAppIcon> icon = main->insert<ZLAppIcon>();
            icon->setFontName(QStringLiteral("IcoMoon-Free"));
            icon->setFontColor(QColor(0xF9, 0xA8, 0x25));
            gridColumn->setFontIcon(icon);
        }
        if (QLatin1String(kColumns[c].type) == QLatin1String("SparkChart")) {
            Ref<ZLSparkChart> chart = main->insert<ZLSparkChart>();
            chart->setType(QStringLiteral("Bar"));
            chart->setColor(QColor(0x2E, 0x7D, 0x32));
            chart->setDataSourceIds({QStringLiteral("C8"), QStringLiteral("C9"), QStringLiteral("C10")});
            gridColumn->setSparkChart(chart);
        }
        gridColumn->setGrid(grid);
        gridColumns << gridColumn;
    }
    std::vector<Ref<ZLDIRow>> rows;
    for (int r = 0; r < kRows; ++r) {
        Ref<ZLDIRow> row = main->insert<ZLDIRow>();
        row->setRowID(r + 1);
        row->setDataItem(item);
        for (int c = 0; c < kColumnCount; ++c) {
            Ref<ZLDICell> cell = main->insert<ZLDICell>();
            cell->setColumnID(columns[size_t(c)]->columnID());
            cell->setValue(valueFor(c, r));
            cell->setColumn(columns[size_t(c)]);
            cell->setRow(row);
        }
        rows.push_back(row);
    }
    if (!main->save())
        qFatal("save failed");
    g_page = std::make_unique<PageWork>(QStringLiteral("bench"));
    for (const Ref<ZLDIRow> &row : rows)
        g_rows << RowViewModel::createRowModelForRow(row, gridColumns, *g_page);
}

std::unique_ptr<ZLTemplateItemsTableView> makeTable()
{
    auto table = std::make_unique<ZLTemplateItemsTableView>();
    table->resize(375, 667);
    table->setIsDetailed(true);
    table->show();
    return table;
}

void reloadAndFirstFrame(benchmark::State &state)
{
    std::unique_ptr<ZLTemplateItemsTableView> table = makeTable();
    for (auto _ : state) {
        table->setRowsModels({});
        table->setContentOffset(QPoint(0, 0));
        table->setRowsModels(g_rows);
        table->repaint();
    }
    state.counters["liveCells"] = table->liveCellCount();
    state.counters["visibleRows"] = double(table->indexPathsForVisibleRows().size());
}

void scrollFrame(benchmark::State &state)
{
    std::unique_ptr<ZLTemplateItemsTableView> table = makeTable();
    table->setRowsModels(g_rows);
    table->repaint();
    bench::Frames frames(state);
    for (auto _ : state) {
        frames(table.get(), [&] {
            table->setContentOffset(QPoint(0, std::min(table->contentOffset().y() + table->height(), table->maximumOffset().y())));
        });
        // What the work queues finished meanwhile is applied between frames, as the main loop does.
        QCoreApplication::processEvents();
    }
    const int scrolledTo = table->contentOffset().y();
    // Let every queued map and chart land, then show the last screens again. Only those: the
    // page's cache keeps a few screens of map pictures and drops the oldest, which are then
    // rightly asked for again.
    platform::dispatch::runMainFor(3000);
    const int requestsBefore = g_mapRequests.load();
    const int cachedBefore = g_page->sharedCache()->count();
    table->setContentOffset(QPoint(0, std::max(0, scrolledTo - kRevisitedScreens * table->height())));
    table->repaint();
    while (table->contentOffset().y() < scrolledTo) {
        table->setContentOffset(QPoint(0, std::min(table->contentOffset().y() + table->height(), scrolledTo)));
        table->repaint();
    }
    platform::dispatch::runMainFor(500);
    state.counters["requestsOnRevisit"] = g_mapRequests.load() - requestsBefore;
    state.counters["picturesAddedOnRevisit"] = g_page->sharedCache()->count() - cachedBefore;
    state.counters["cachedPictures"] = g_page->sharedCache()->count();
}

} // namespace

BENCHMARK(reloadAndFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(scrollFrame)->Unit(benchmark::kMillisecond)->Iterations(100);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    platform::FileLocations::setRoot(dir.path());
    QApplication application(argc, argv);
    platform::Bundle::setMainPath(QStringLiteral(ZENLARK_RESOURCES_DIR));
    SkinFonts::registerFonts();
    // Maps without a geocoder: each request answers the empty state at once, and is counted.
    ZLMapImageFactory::setMaker([](const QString &, bool, const QSizeF &, ZLMapImageFactory::Completion completion) {
        ++g_mapRequests;
        platform::dispatch::Queue::global()->async([completion] { completion(ZLMapImageFactory::emptyStatePicture(), false); });
    });
    StoreStack stack;
    StoreStack::setShared(&stack);
    fillStore();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::runAgainstGoals({{"reloadAndFirstFrame", 150}, bench::frameGoal("scrollFrame", 8)});
    benchmark::Shutdown();
    g_rows.clear();
    g_page.reset();
    ZLMapImageFactory::setMaker({});
    StoreStack::setShared(nullptr);
    return 0;
}
