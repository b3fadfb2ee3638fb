// Actions at size. The list screen over 10,000 rows x 8 columns with four out-grid actions (each
// card ends in an actions bar, rebuilt at every layout) to its first frame and scrolled a screen
// at a time for 200 frames, against the same list without actions in the same run; and the
// action form over an inline list of 5,000 values, loaded and drawn. Goals: first frames at most
// 150 ms, a scroll frame at most 8 ms.

#include "actions/form/ActionViewController.h"
#include "actions/form/ActionsFormRegistration.h"
#include "templates/lists/ListsRegistration.h"
#include "templates/lists/ZLListViewController.h"

#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLActionAllowedMember.h"
#include "Model/CoreData/ZLActionListParameter.h"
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
#include "ui/UiRegistration.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileLocations.h"
#include "platform/kit/Layout.h"
#include "platform/kit/Screen.h"
#include "platform/kit/TableView.h"

#include <QApplication>
#include <QTemporaryDir>

#include "bench/support/Frame.h"
#include "bench/support/Goals.h"

#include <benchmark/benchmark.h>

using platform::store::Ref;

namespace {

// The store gets 10,000 x 8 = 80,000 cells, each an object of its own, so raising either number
// lengthens the set-up as well as the measured lists.
constexpr int kRows = 10000;
constexpr int kColumns = 8;
constexpr int kFormValues = 5000;

// Both arguments count from zero. Column 0 differs on every row, column 1 repeats every 400 rows
// (row 399 gives "Site 399", row 400 "Site 0"), column 2 is the same throughout, and the rest name
// their column and row.
QString valueFor(int column, int row)
{
    switch (column) {
    case 0: return QStringLiteral("Task %1").arg(row);
    case 1: return QStringLiteral("Site %1").arg(row % 400);
    case 2: return QStringLiteral("Open");
    default: return QStringLiteral("Value %1 of row %2").arg(column).arg(row);
    }
}

// Inserts one tab holding one list grid over the given data item, with `actions` actions on it.
// Nothing is saved here: the objects stay pending in `main` until the caller saves.
void addGrid(const ZLCoreData::ContextRef &main, const Ref<ZLReport> &report, const Ref<ZLDataItem> &item, const QString &id,
             int ordinal, int actions)
{
    Ref<ZLTab> tab = main->insert<ZLTab>();
    tab->setName(id);
    tab->setOrdinal(ordinal);
    tab->setReport(report);
    Ref<ZLGrid> grid = main->insert<ZLGrid>();
    grid->setTemplateID(id);
    grid->setType(QStringLiteral("ListCollection"));
    grid->setDataItem(item);
    grid->setTab(tab);
    for (int c = 0; c < kColumns; ++c) {
        Ref<ZLGridColumn> column = main->insert<ZLGridColumn>();
        column->setColumnID(QStringLiteral("%1G%2").arg(id).arg(c + 1));
        // The grid column's own ID carries the grid's ID, so two grids never clash, while this one
        // must match a column ID that fillStore gives the data item: T_PLAING1 and T_ACTIONSG1
        // both point to C1.
        column->setDataItemColumnID(QStringLiteral("C%1").arg(c + 1));
        column->setColumnType(QStringLiteral("Text"));
        column->setColumnFriendlyName(QStringLiteral("Column %1").arg(c + 1));
        column->setOrdinal(c);
        column->setIsPrimary(c < 3);
        column->setGrid(grid);
    }
    const char *names[] = {"Complete task", "Escalate task", "Acknowledge", "Request parts"};
    for (int a = 0; a < actions; ++a) {
        Ref<ZLAction> action = main->insert<ZLAction>();
        action->setActionID(QStringLiteral("%1A%2").arg(id).arg(a));
        // The modulo keeps the index inside the four names. A fifth action would be called
        // "Complete task" again, yet its ID would still be its own, ending in A4.
        action->setName(QString::fromLatin1(names[a % 4]));
        action->setActionLocation(QStringLiteral("OutGrid"));
        action->setOrdinal(a);
        action->setTemplate_(grid);
    }
}

// Builds the whole data set in the main context and saves it once at the end. It must run after
// the shared stack is set and before anything looks up R1 or A_FORM.
void fillStore()
{
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    Ref<ZLReport> report = main->insert<ZLReport>();
    report->setReportID(QStringLiteral("R1"));
    Ref<ZLDataItem> item = main->insert<ZLDataItem>();
    item->setDataItemID(QStringLiteral("DI-1"));
    std::vector<Ref<ZLDIColumn>> columns;
    for (int c = 0; c < kColumns; ++c) {
        Ref<ZLDIColumn> column = main->insert<ZLDIColumn>();
        column->setColumnID(QStringLiteral("C%1").arg(c + 1));
        column->setDataItem(item);
        columns.push_back(column);
    }
    for (int r = 0; r < kRows; ++r) {
        Ref<ZLDIRow> row = main->insert<ZLDIRow>();
        // Row IDs start at 1 but the texts use the zero-based index, so the row with ID 1 reads
        // "Task 0".
        row->setRowID(r + 1);
        row->setDataItem(item);
        for (int c = 0; c < kColumns; ++c) {
            Ref<ZLDICell> cell = main->insert<ZLDICell>();
            // The column is recorded twice, as an ID and as a relationship, and both come from the
            // same entry of `columns`, so they cannot disagree.
            cell->setColumnID(columns[size_t(c)]->columnID());
            cell->setValue(valueFor(c, r));
            cell->setColumn(columns[size_t(c)]);
            cell->setRow(row);
        }
    }
    // Both grids share the report, the data item and the column layout. Apart from IDs and tab
    // order they differ only in their actions, four against none, so a gap between their timings
    // points to the actions.
    addGrid(main, report, item, QStringLiteral("T_ACTIONS"), 1, 4);
    addGrid(main, report, item, QStringLiteral("T_PLAIN"), 2, 0);

    // The form's action: one inline list of many values.
    Ref<ZLAction> action = main->insert<ZLAction>();
    action->setActionID(QStringLiteral("A_FORM"));
    action->setName(QStringLiteral("Choose a site"));
    Ref<ZLActionListParameter> list = main->insert<ZLActionListParameter>();
    list->setParameterID(QStringLiteral("P_SITES"));
    list->setName(QStringLiteral("Site"));
    list->setType(QStringLiteral("List"));
    list->setDisclosureType(2);
    list->setInputType(0);
    list->setIsEnabled(true);
    list->setAction(action);
    for (int i = 0; i < kFormValues; ++i) {
        Ref<ZLActionAllowedMember> member = main->insert<ZLActionAllowedMember>();
        // IDs run from 100000 to 104999, so they are unique and all six digits long.
        member->setMemberID(QString::number(100000 + i));
        member->setValue(QStringLiteral("Site %1").arg(i));
        member->setActionListParameter(list);
    }
    if (!main->save())
        qFatal("save failed");
    // The reset follows the save, because resetting first would drop the pending inserts. The
    // benchmarks then fetch their objects afresh instead of finding the ones built here.
    main->reset();
}

// Searches the tabs of R1 for the template with this ID, passing over tabs that have none. The
// result is null when nothing matches.
Ref<ZLGrid> gridWithID(const QString &id)
{
    const Ref<ZLReport> report = ZLCoreData::reportWithID(QStringLiteral("R1"));
    for (const Ref<ZLTab> &tab : report->tabsArray())
        if (tab->template_() && tab->template_()->templateID() == id)
            return platform::store::ref_cast<ZLGrid>(tab->template_());
    return {};
}

// Builds a list screen over the named grid, filters it and shows its view at 768 x 1024 on the
// screen's widget. It draws no frame itself; callers do that with bench::frame.
kit::Ref<ZLListViewController> makeList(const QString &gridID)
{
    kit::Ref<ZLListViewController> list = ZLListViewController::initWithModelObject(gridWithID(gridID));
    if (!list)
        qFatal("no list screen");
    list->filter();
    QWidget *view = list->view();
    view->setParent(kit::Screen::main().widget());
    view->setGeometry(0, 0, 768, 1024);
    view->show();
    return list;
}

void listFirstFrame(benchmark::State &state, const QString &gridID)
{
    for (auto _ : state) {
        kit::Ref<ZLListViewController> list = makeList(gridID);
        bench::frame(list->view());
        // Tearing the screen down is kept off the clock. The grid lookup, the filter and the first
        // drawing all count.
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
}

// One screen serves all iterations and gets its first frame before the loop, so that building it
// is not measured as scrolling.
void listScrollFrame(benchmark::State &state, const QString &gridID)
{
    kit::Ref<ZLListViewController> list = makeList(gridID);
    bench::frame(list->view());
    kit::TableView *table = list->listTableView();
    bench::Frames frames(state);
    for (auto _ : state) {
        frames(list->view(), [&] {
            // Moves down one table height a frame and returns to the top once the next step would
            // reach or pass the end. With a height of 900 and a maximum offset of 5,000, the
            // offsets go 0, 900 and so on to 4,500, then 0, as 5,400 is too far.
            const int next = table->contentOffset().y() + table->height();
            table->setContentOffset(QPoint(0, next >= table->maximumOffset().y() ? 0 : next));
        });
    }
    state.counters["liveCells"] = table->liveCellCount();
}

// The action is fetched once outside the loop, so each pass times a new form from creation to
// first frame.
void formLoadAndFirstFrame(benchmark::State &state)
{
    const Ref<ZLAction> action = ZLCoreData::actionWithID(QStringLiteral("A_FORM"));
    for (auto _ : state) {
        kit::Ref<ActionViewController> form = ActionViewController::createFromStoryboard();
        form->setAction(action);
        QWidget *view = form->view();
        view->setParent(kit::Screen::main().widget());
        view->setGeometry(0, 0, 540, 620);
        view->show();
        // No controller presents the form here, so its appearance calls are made by hand, in their
        // usual order and before the frame is drawn.
        form->viewWillAppear(false);
        form->viewDidAppear(false);
        bench::frame(view);
        state.counters["rows"] = form->tableView()->numberOfRowsInSection(0);
        state.PauseTiming();
        form.reset();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK_CAPTURE(listFirstFrame, withActions, QStringLiteral("T_ACTIONS"))->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(listFirstFrame, withoutActions, QStringLiteral("T_PLAIN"))->Unit(benchmark::kMillisecond)->Iterations(10);
// Each iteration scrolls once, so 200 iterations are the 200 frames.
BENCHMARK_CAPTURE(listScrollFrame, withActions, QStringLiteral("T_ACTIONS"))->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK_CAPTURE(listScrollFrame, withoutActions, QStringLiteral("T_PLAIN"))->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(formLoadAndFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char **argv)
{
    // Qt picks its platform plugin when the QApplication is constructed, so this has to be set
    // before it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Declared before the stack and therefore destroyed after it, so the directory outlasts the
    // store that uses it.
    QTemporaryDir dir;
    platform::FileLocations::setRoot(dir.path());
    QApplication application(argc, argv);
    platform::Bundle::setMainPath(QStringLiteral(ZENLARK_RESOURCES_DIR));
    SkinFonts::registerFonts();
    kit::Screen::main().setProfile(kit::DeviceProfile::tablet());
    kit::Screen::main().show();
    registerUiInterfaceFiles();
    registerListsPages();
    registerActionForms();
    StoreStack stack;
    StoreStack::setShared(&stack);
    fillStore();
    // Both lists read the same rows: read them once before either is timed, so that neither pays
    // the first read from the store file alone.
    makeList(QStringLiteral("T_PLAIN")).reset();
    // Takes the library's own flags out of argv, so whatever is left for the next check is an
    // unknown argument and ends the run with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::runAgainstGoals({{"listFirstFrame", 150},
                            bench::frameGoal("listScrollFrame", 8),
                            {"formLoadAndFirstFrame", 150}});
    benchmark::Shutdown();
    // The context is reset while the stack is still the shared one. The shared pointer is then
    // cleared, since it points to a local that ends with main.
    ZLCoreData::mainContext()->reset();
    StoreStack::setShared(nullptr);
    return 0;
}
