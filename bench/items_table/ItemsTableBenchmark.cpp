// The template items table over a data item of 10,000 rows x 8 columns of mixed kinds (a text, a
// mobile phone, an e-mail, an address, a link, an action with write-back states, a KPI and a
// text that opens another report): one section per row, one table row per column, 80,000 table
// rows. Reload and first frame (the row models are made before, as the owning screens make
// them), then scroll frames of one screen each, painted as the window would be; liveCells is the
// most cell widgets alive at once, visibleRows what one screen shows.
// Goals, those of every screen: the first frame at most 150 ms, a scroll frame at most 8 ms.

#include "templates/base/PageWork.h"
#include "templates/base/RowViewModel.h"
#include "templates/lists/ZLTemplateItemsTableView.h"

#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIColumn.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLGrid.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/CoreData/ZLNavigation.h"
#include "Model/SkinFonts.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FileLocations.h"

#include <QApplication>
#include <QTemporaryDir>

#include "bench/support/Frame.h"
#include "bench/support/Goals.h"

#include <benchmark/benchmark.h>

#include <memory>

using platform::store::Ref;

namespace {

// Each row has a cell for each of the eight columns, so fillStore inserts 80,000 cells.
constexpr int kRows = 10000;

// What fillStore needs to know of a column: its type and phone type are stored as given, action
// gives the column an action ID and its cells a status, and navigation gives it a ZLNavigation
// object.
struct ColumnKind
{
    const char *type;
    const char *phoneType;
    bool action;
    bool navigation;
};
// The position in this array is also the case number in valueFor, so the two must be changed
// together: the phone column is index 1 and gets its number from case 1.
const ColumnKind kColumns[] = {
    {"Text", "", false, false},  {"Phone", "mobile", false, false}, {"Email", "", false, false},
    {"Address", "", false, false}, {"URL", "", false, false},       {"Text", "", true, false},
    {"KPI", "", false, false},   {"Text", "", false, true},
};
constexpr int kColumnCount = int(std::size(kColumns));

// Made once by fillStore and shared by both benchmarks. The models are created with a reference to
// g_page, so main clears them before it resets the page.
QList<RowViewModelRef> g_rows;
std::unique_ptr<PageWork> g_page;

// Gives the cell text for a column index and a zero-based row. The last column falls to the
// default case, as would any column added after it.
QString valueFor(int column, int row)
{
    switch (column) {
    case 0: return QStringLiteral("Customer %1").arg(row);
    // The row is padded with zeros to seven digits, so the numbers keep one length: row 42 gives
    // "+351 910000042".
    case 1: return QStringLiteral("+351 91%1").arg(row, 7, 10, QLatin1Char('0'));
    case 2: return QStringLiteral("person%1@example.com").arg(row);
    case 3: return QStringLiteral("Rua Augusta %1, Lisbon").arg(row % 300);
    // Rows 0, 3, 6 and so on link to one host and the rest to another, so both kinds of link occur
    // on a screen that shows a few rows.
    case 4: return row % 3 == 0 ? QStringLiteral("https://www.dropbox.com/s/%1").arg(row) : QStringLiteral("https://example.com/r/%1").arg(row);
    case 5: return QStringLiteral("Approve %1").arg(row);
    // Runs from -10 to 10 and starts over: row 0 gives -10, row 10 gives 0, row 20 gives 10 and
    // row 21 gives -10 again. The KPI column thus shows negative, zero and positive values.
    case 6: return QString::number(row % 21 - 10);
    default: return QStringLiteral("Orders of %1").arg(row);
    }
}

// Stores one data item and a grid describing its columns, then the rows with their cells, and last
// builds the row models from the saved rows. All of this happens before the benchmarks start, so
// none of it is timed.
void fillStore()
{
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    Ref<ZLDataItem> item = main->insert<ZLDataItem>();
    item->setDataItemID(QStringLiteral("DI-1"));
    Ref<ZLGrid> grid = main->insert<ZLGrid>();
    grid->setTemplateID(QStringLiteral("T1"));
    grid->setDataItem(item);
    QList<Ref<ZLGridColumn>> gridColumns;
    std::vector<Ref<ZLDIColumn>> columns;
    for (int c = 0; c < kColumnCount; ++c) {
        // The data column and the grid column have IDs of their own, C1 and G1 for the first; the
        // grid column finds its data through this one, stored as its data item column ID.
        const QString id = QStringLiteral("C%1").arg(c + 1);
        Ref<ZLDIColumn> column = main->insert<ZLDIColumn>();
        column->setColumnID(id);
        column->setDataItem(item);
        columns.push_back(column);
        Ref<ZLGridColumn> gridColumn = main->insert<ZLGridColumn>();
        gridColumn->setColumnID(QStringLiteral("G%1").arg(c + 1));
        gridColumn->setDataItemColumnID(id);
        gridColumn->setColumnType(QString::fromLatin1(kColumns[c].type));
        gridColumn->setColumnFriendlyName(QStringLiteral("Column %1").arg(c + 1));
        gridColumn->setOrdinal(c);
        gridColumn->setPhoneType(QString::fromLatin1(kColumns[c].phoneType));
        if (kColumns[c].action)
            gridColumn->setActionID(QStringLiteral("A1"));
        if (kColumns[c].navigation)
            gridColumn->setNavigation(main->insert<ZLNavigation>());
        gridColumn->setGrid(grid);
        gridColumns << gridColumn;
    }
    std::vector<Ref<ZLDIRow>> rows;
    for (int r = 0; r < kRows; ++r) {
        Ref<ZLDIRow> row = main->insert<ZLDIRow>();
        // Row IDs start at 1 while the cell texts use the zero-based index, so the row with ID 1
        // reads "Customer 0".
        row->setRowID(r + 1);
        row->setDataItem(item);
        for (int c = 0; c < kColumnCount; ++c) {
            Ref<ZLDICell> cell = main->insert<ZLDICell>();
            cell->setColumnID(columns[size_t(c)]->columnID());
            cell->setValue(valueFor(c, r));
            if (kColumns[c].action)
                cell->setStatus(r % 5);
            cell->setColumn(columns[size_t(c)]);
            cell->setRow(row);
        }
        rows.push_back(row);
    }
    if (!main->save())
        qFatal("save failed");
    // The page has to exist before the first model, as each one is created with a reference to it.
    g_page = std::make_unique<PageWork>(QStringLiteral("bench"));
    for (const Ref<ZLDIRow> &row : rows)
        g_rows << RowViewModel::createRowModelForRow(row, gridColumns, *g_page);
}

// Makes an empty table of 375 x 667; the callers hand it the row models. It is shown here because
// repaint() does nothing on a hidden widget.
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
        // Emptying the table and going back to the top makes each iteration load from the same
        // state, whatever the one before left. Both steps are inside the timed part.
        table->setRowsModels({});
        table->setContentOffset(QPoint(0, 0));
        table->setRowsModels(g_rows);
        // Paints at once, where update() would only queue a paint event that falls outside the
        // iteration.
        table->repaint();
    }
    state.counters["liveCells"] = table->liveCellCount();
    state.counters["visibleRows"] = double(table->indexPathsForVisibleRows().size());
    // Computed from the constants, 10,000 x 8 = 80,000, not asked of the table.
    state.counters["tableRows"] = double(kRows * kColumnCount);
}

// The first load and paint are done before the loop, so that only the scroll steps are measured.
void scrollFrame(benchmark::State &state)
{
    std::unique_ptr<ZLTemplateItemsTableView> table = makeTable();
    table->setRowsModels(g_rows);
    table->repaint();
    int mostLive = 0;
    bench::Frames frames(state);
    for (auto _ : state) {
        frames(table.get(), [&] {
            // Moves down by one table height and stops at the maximum offset instead of starting
            // over. At a height of 667, 200 frames cover at most 133,400 pixels, so the end stays
            // out of reach as long as the 80,000 table rows average more than about 1.7 pixels
            // each.
            table->setContentOffset(QPoint(0, std::min(table->contentOffset().y() + table->height(), table->maximumOffset().y())));
        });
        // Taken after every frame, since the number of live cells can change along the way and the
        // last frame need not have the most.
        mostLive = std::max(mostLive, table->liveCellCount());
    }
    // The link rows' icon work lands on the main queue.
    platform::dispatch::runMainFor(50);
    state.counters["liveCells"] = mostLive;
    state.counters["visibleRows"] = double(table->indexPathsForVisibleRows().size());
}

} // namespace

BENCHMARK(reloadAndFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(scrollFrame)->Unit(benchmark::kMillisecond)->Iterations(200);

int main(int argc, char **argv)
{
    // Read by Qt when the QApplication is constructed, so it must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    platform::FileLocations::setRoot(dir.path());
    QApplication application(argc, argv);
    platform::Bundle::setMainPath(QStringLiteral(ZENLARK_RESOURCES_DIR));
    SkinFonts::registerFonts();
    StoreStack stack;
    // fillStore works on the main context, so the stack is shared before it is called.
    StoreStack::setShared(&stack);
    fillStore();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::runAgainstGoals({{"reloadAndFirstFrame", 150}, bench::frameGoal("scrollFrame", 8)});
    benchmark::Shutdown();
    // The models go first, then the page they refer to, and only then the shared stack. Left to
    // the end of the program, these globals would be destroyed after main's stack and application
    // are gone.
    g_rows.clear();
    g_page.reset();
    StoreStack::setShared(nullptr);
    return 0;
}
