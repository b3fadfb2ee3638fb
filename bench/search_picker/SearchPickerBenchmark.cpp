// The search picker at size: a search result of 10,000 rows, imported off the main thread as a
// reply's is, then from the end of the import to the first painted frame of the results, 200
// scroll frames a screen apart, and Select All with its repaint. Goals: first frame 150 ms, a
// scroll frame 8 ms, Select All 50 ms.

#include "pickers/PickersRegistration.h"
#include "pickers/SearchPickerViewController.h"

#include "import/ZLCoreDataImport.h"

#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDataItemSL.h"
#include "Model/CoreData/ZLReportParameterizedParameter.h"
#include "Model/CoreData/ZLSearchSource.h"
#include "Model/SkinFonts.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/LocalTime.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/Screen.h"
#include "platform/kit/TableView.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include "bench/support/Frame.h"
#include "bench/support/Goals.h"

#include <benchmark/benchmark.h>

using platform::store::Ref;

namespace {

// Times the search picker over a list of 10,000 rows held in a store inside a temporary directory.
// fillStore leaves the picker's parameter and the imported list in two globals that the three
// benchmarks share. Each benchmark opens its own picker with openPicker, hands it g_found and ends
// with closePicker. main must therefore fill the store before the benchmarks run, and must let go
// of both globals before the store stack goes.
constexpr int kRows = 10000;

Ref<ZLReportParameterizedParameter> g_parameter;
Ref<ZLDataItemSL> g_found;

void fillStore()
{
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    g_parameter = main->insert<ZLReportParameterizedParameter>();
    g_parameter->setParameterID(QStringLiteral("P_CONTACT"));
    g_parameter->setName(QStringLiteral("Contact"));
    g_parameter->setType(QStringLiteral("ParameterizedList"));
    g_parameter->setDisclosureType(8);
    g_parameter->setIsMultiSelect(true);
    Ref<ZLSearchSource> source = main->insert<ZLSearchSource>();
    source->setParameterName(QStringLiteral("Name"));
    g_parameter->setSearchSource(source);
    platform::Error error;
    // Saved before the import starts, because createDataItem is handed only the parameter's
    // objectID and not the object itself.
    if (!main->save(&error))
        fprintf(stderr, "the store was not saved\n");

    QJsonArray rows;
    // Every row is distinct and the IDs start at 1: i = 7 gives ID 7, "K7" and "Contact 7
    // Andersen".
    for (int i = 1; i <= kRows; ++i)
        rows.append(QJsonObject{{QStringLiteral("ID"), i}, {QStringLiteral("C1"), QStringLiteral("K%1").arg(i)},
                                {QStringLiteral("C2"), QStringLiteral("Contact %1 Andersen").arg(i)}});
    // The column IDs must equal the keys used in the rows, C1 and C2. ID has no column of its own.
    QJsonArray columns;
    for (const char *column : {"C1", "C2"})
        columns.append(QJsonObject{{QStringLiteral("DataItemColumnID"), QString::fromLatin1(column)},
                                   {QStringLiteral("DataType"), QStringLiteral("System.String")}});
    const QJsonObject list{{QStringLiteral("DataItemID"), QStringLiteral("DI_FOUND")},
                           {QStringLiteral("StructureType"), QStringLiteral("Simple List")},
                           {QStringLiteral("Columns"), columns},
                           {QStringLiteral("Rows"), rows}};
    // The callback writes to these locals by reference, and sets listID before done, so the wait
    // below cannot end normally with the ID still unset.
    bool done = false;
    QString listID;
    ZLCoreDataImport::createDataItem(list, g_parameter->objectID(), {}, [&](const QString &found) {
        listID = found;
        done = true;
    });
    platform::dispatch::runMainUntil([&] { return done; }, 120000);
    // main tests g_found for null before any benchmark starts, which is how an import without a
    // usable list is noticed.
    g_found = platform::store::ref_cast<ZLDataItemSL>(ZLCoreData::dataItemByID(listID));
}

// repaint() paints at once, where update() would only queue a paint. The events handled afterwards
// bring the work that was queued meanwhile into the same measurement.
void paintNow(QWidget *view)
{
    view->repaint();
    QApplication::processEvents();
}

// navigation keeps the controllers alive. picker and root are plain pointers reached through it,
// and must not be used once closePicker has reset it.
struct Shown
{
    kit::Ref<kit::NavigationController> navigation;
    SearchPickerViewController *picker = nullptr;
    QWidget *root = nullptr;
};

// Paints the picker once while it has no results yet, so a benchmark that sets the data item
// afterwards measures the list and not the screen around it.
Shown openPicker()
{
    Shown shown;
    shown.navigation = SearchPickerViewController::createFormNib();
    shown.picker = dynamic_cast<SearchPickerViewController *>(shown.navigation->viewControllers().front().get());
    shown.picker->setDataSourceParameter(g_parameter);
    shown.root = shown.picker->view();
    shown.root->setParent(kit::Screen::main().widget());
    shown.root->setGeometry(0, 64, 540, 620);
    shown.root->show();
    paintNow(shown.root);
    return shown;
}

// The view leaves the screen widget before the controllers are released, since a QWidget deletes
// its children and would otherwise still own it. The events left by the teardown are handled here,
// so they do not run in the next measurement.
void closePicker(Shown &shown)
{
    shown.root->hide();
    shown.root->setParent(nullptr);
    shown.navigation.reset();
    QApplication::processEvents();
}

// From the imported item to the first painted frame of its rows.
void resultsFirstFrame(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Shown shown = openPicker();
        state.ResumeTiming();
        shown.picker->setDataItem(g_found);
        // Carries out the pending layout now, so that the table is painted at its final size.
        kit::layoutIfNeeded(shown.root);
        paintNow(shown.picker->resultTableView());
        state.PauseTiming();
        // Read with the clock stopped. A list of any other length would make the time meaningless.
        if (shown.picker->resultValues().size() != kRows)
            state.SkipWithError("the rows were not listed");
        closePicker(shown);
        state.ResumeTiming();
    }
}

void resultsScrollFrame(benchmark::State &state)
{
    Shown shown = openPicker();
    shown.picker->setDataItem(g_found);
    kit::TableView *table = shown.picker->resultTableView();
    paintNow(table);
    int y = 0;
    bench::Frames frames(state);
    for (auto _ : state) {
        frames(table, [&] {
            // Moves one table height a frame and returns to the top when the last full screen is
            // passed. With a table of 500 and a content height of 1200 the last offset allowed is
            // 700, so y goes 500, then 1000 becomes 0.
            y += table->height();
            if (y > table->contentSize().height() - table->height())
                y = 0;
            table->setContentOffset(QPoint(0, y));
        });
    }
    closePicker(shown);
}

void selectAll(benchmark::State &state)
{
    Shown shown = openPicker();
    shown.picker->setDataItem(g_found);
    kit::TableView *table = shown.picker->resultTableView();
    paintNow(table);
    for (auto _ : state) {
        shown.picker->selectAllAction();
        paintNow(table);
        state.PauseTiming();
        if (!shown.picker->allSelected() || shown.picker->selectedIndexes().size() != kRows)
            state.SkipWithError("not every row was chosen");
        // The same action, called again while everything is chosen, takes the choice back. It runs
        // off the clock, so that each timed call starts with nothing chosen.
        shown.picker->selectAllAction();
        paintNow(table);
        state.ResumeTiming();
    }
    closePicker(shown);
}

} // namespace

// Fixed iteration counts stop the library from rerunning a benchmark to find a count of its own.
BENCHMARK(resultsFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(resultsScrollFrame)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(selectAll)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char **argv)
{
    platform::cacheLocalTimeZone();
    // Qt reads the platform name when QApplication is constructed, so it has to be set before
    // that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    platform::FileLocations::setRoot(dir.path());
    QApplication application(argc, argv);
    platform::Bundle::setMainPath(QStringLiteral(ZENLARK_RESOURCES_DIR));
    SkinFonts::registerFonts();
    kit::Screen::main().setProfile(kit::DeviceProfile::tablet());
    kit::Screen::main().show();
    registerPickersInterfaceFiles();
    StoreStack stack;
    StoreStack::setShared(&stack);
    fillStore();
    if (!g_found) {
        fprintf(stderr, "the search result was not imported\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Goals are matched by benchmark name, in milliseconds. frameGoal goes with the benchmark that
    // paints through bench::Frames.
    bench::runAgainstGoals({{"resultsFirstFrame", 150}, bench::frameGoal("resultsScrollFrame", 8), {"selectAll", 50}});
    benchmark::Shutdown();
    // Globals outlive main's locals, so both references are dropped here while the stack still
    // exists.
    g_found = nullptr;
    g_parameter = nullptr;
    StoreStack::setShared(nullptr);
    return 0;
}
