// The table picker over a list parameter of 10,000 values with 2,000 chosen. Measured: the
// picker made by the factory to its first frame; a scroll frame of one screen down the list
// (200 of them); a filter keystroke (filter and reload, one frame); Select All (choice, reload,
// one frame); Done (the positions handed to the receiver). Goals: 150 ms, 8 ms, 50 ms, 50 ms.

#include "pickers/PickerBaseViewController.h"
#include "pickers/PickerTableHeaderView.h"
#include "pickers/PickersRegistration.h"
#include "pickers/TablePickerViewController.h"
#include "pickers/ZLParametersHelper.h"

#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLReportAllowedMember.h"
#include "Model/CoreData/ZLReportListParameter.h"
#include "Model/SkinFonts.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileLocations.h"
#include "platform/kit/AnimationClock.h"
#include "platform/kit/Layout.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/Screen.h"

#include <QApplication>
#include <QTemporaryDir>

#include "bench/support/Frame.h"
#include "bench/support/Goals.h"

#include <benchmark/benchmark.h>

using platform::store::Ref;

namespace {

constexpr int kValues = 10000;
constexpr int kChosenEvery = 5; // 2,000 chosen

// Shared by every benchmark here. main() empties it before the context is reset, because a global
// would otherwise be released only after the local StoreStack is gone.
Ref<ZLReportListParameter> g_parameter;

// Stands in for the screen that opened the picker. It keeps the number of positions from the
// latest call, not a sum over calls.
class CountingReceiver : public PickerBaseViewControllerDelegate
{
public:
    qsizetype chosen = 0;
    void pickerViewControllerDidSelectResultArray(PickerBaseViewController *, const QList<qint64> &positions,
                                                  const PickerCallbackObject &) override
    {
        chosen = positions.size();
    }
};

// Inserts the parameter and its members in the main context without saving them. The parameter
// starts with every fifth value chosen.
void fillParameter()
{
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    g_parameter = main->insert<ZLReportListParameter>();
    g_parameter->setParameterID(QStringLiteral("P_CUSTOMERS"));
    g_parameter->setName(QStringLiteral("Customer"));
    g_parameter->setType(QStringLiteral("List"));
    g_parameter->setDisclosureType(2);
    g_parameter->setIsMultiSelect(true);
    QList<qint64> chosen;
    for (int i = 0; i < kValues; ++i) {
        Ref<ZLReportAllowedMember> member = main->insert<ZLReportAllowedMember>();
        // Padded to five digits, so that text order equals number order: 42 becomes 00042.
        member->setMemberID(QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')));
        member->setValue(QStringLiteral("Customer %1").arg(i));
        member->setReportListParameter(g_parameter);
        if (i % kChosenEvery == 0)
            chosen.append(i);
    }
    // Chosen values are passed as positions 0, 5, 10 up to 9995, not as member IDs, and only after
    // every member is linked to the parameter.
    ZLParametersHelper::fillValuesForReportParameter(g_parameter, chosen);
}

// The picker is a plain pointer into the navigation controller, so it is valid only while
// navigation is held. Assigning an empty Shown drops both together.
struct Shown
{
    kit::Ref<kit::NavigationController> navigation;
    TablePickerViewController *picker = nullptr;
};

// Makes the picker through the factory, puts its view on the screen and draws one frame. The
// parameter has to lead to a TablePickerViewController as the first controller, because the cast's
// result is used at once.
Shown showPicker()
{
    Shown shown;
    // The callback writes to a local by reference and the result is checked on the next statement,
    // so this relies on the factory calling back before it returns.
    PickerBaseViewController::pickerForParameter(g_parameter, {}, QStringLiteral("Customer"), std::nullopt,
                                                 PickerCallbackObject(Ref<ZLParameter>(g_parameter)),
                                                 [&shown](kit::Ref<kit::NavigationController> navigation) { shown.navigation = navigation; });
    if (!shown.navigation)
        qFatal("no table picker");
    shown.picker = dynamic_cast<TablePickerViewController *>(shown.navigation->viewControllers().front().get());
    QWidget *view = shown.picker->view();
    // setParent() hides a widget, so show() has to come after it.
    view->setParent(kit::Screen::main().widget());
    view->setGeometry(0, 0, 320, 600);
    view->show();
    // Called by hand, as the view is placed on the screen directly and not presented by a
    // controller.
    shown.picker->viewDidAppear(false);
    bench::frame(view);
    return shown;
}

void openToFirstFrame(benchmark::State &state)
{
    for (auto _ : state) {
        Shown shown = showPicker();
        benchmark::DoNotOptimize(shown.picker->selectedIndexesArray().size());
        // Dropping the picker is left out of the time; only making it and drawing its first frame
        // count.
        state.PauseTiming();
        shown = {};
        state.ResumeTiming();
    }
}

void scrollFrame(benchmark::State &state)
{
    Shown shown = showPicker();
    kit::TableView *table = shown.picker->tableView();
    bench::Frames frames(state);
    for (auto _ : state) {
        frames(shown.picker->view(), [&] {
            // Steps one table height and returns to the top once the next step would reach the
            // end. With a height of 500 and a maximum of 1200 the offsets run 0, 500, 1000, 0.
            const int next = table->contentOffset().y() + table->height();
            table->setContentOffset(QPoint(0, next >= table->maximumOffset().y() ? 0 : next));
        });
    }
    state.counters["liveCells"] = table->liveCellCount();
}

void filterKeystroke(benchmark::State &state)
{
    Shown shown = showPicker();
    // Three keys typed and then deleted one by one, so the filter both narrows and widens. The 60
    // iterations go through the six texts ten times.
    const QStringList texts{QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("123"), QStringLiteral("12"),
                            QStringLiteral("1"), QString()};
    int next = 0;
    bench::Frames frames(state);
    for (auto _ : state) {
        frames(shown.picker->view(), [&] {
            shown.picker->searchBarTextDidChange(shown.picker->searchBar(), texts.at(next++ % texts.size()));
        });
    }
}

void selectAll(benchmark::State &state)
{
    // One picker serves all iterations, so opening it is not timed; each pass covers the action
    // and the frame that shows it.
    Shown shown = showPicker();
    for (auto _ : state) {
        shown.picker->selectAllAction();
        bench::frame(shown.picker->view());
    }
}

void done(benchmark::State &state)
{
    Shown shown = showPicker();
    CountingReceiver receiver;
    shown.picker->setDelegate(&receiver);
    // One more chosen, so Done sends rather than closes.
    shown.picker->didSelectRowAtIndexPath(shown.picker->tableView(), {0, 1});
    for (auto _ : state) {
        shown.picker->done();
        benchmark::DoNotOptimize(receiver.chosen);
    }
    // The count from the last Done, which shows that the receiver was really called; it stays 0
    // otherwise.
    state.counters["sent"] = double(receiver.chosen);
}

} // namespace

// Fixed iteration counts replace the library's own choice, which keeps the slow openings few and
// gives the scroll its 200 frames.
BENCHMARK(openToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(scrollFrame)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(filterKeystroke)->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(selectAll)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(done)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    platform::FileLocations::setRoot(dir.path());
    QApplication application(argc, argv);
    platform::Bundle::setMainPath(QStringLiteral(ZENLARK_RESOURCES_DIR));
    SkinFonts::registerFonts();
    kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Instant);
    kit::Screen::main().setProfile(kit::DeviceProfile::tablet());
    kit::Screen::main().show();
    // Has to precede the first picker, as do the fonts, the screen profile and the store set up
    // around it.
    registerPickersInterfaceFiles();
    StoreStack stack;
    StoreStack::setShared(&stack);
    fillParameter();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Goals are matched by name, so renaming a benchmark function means changing its entry here.
    // Those made with frameGoal() belong to the benchmarks that draw through bench::Frames.
    bench::runAgainstGoals({{"openToFirstFrame", 150},
                            bench::frameGoal("scrollFrame", 8),
                            bench::frameGoal("filterKeystroke", 50),
                            {"selectAll", 50},
                            {"done", 50}});
    benchmark::Shutdown();
    // The order matters: the global reference goes first, then the context's objects, and the
    // local stack last as main() returns.
    g_parameter = {};
    ZLCoreData::mainContext()->reset();
    return 0;
}
