// The slicer screens at size: a values screen of 10,000 values with counts, opened (the sort
// by the slicer's type, the screen's load and its first painted frame), scrolled a screen at a
// time for 200 frames, searched with one keystroke and all selected; and a slicer list of 200
// slicers to its first painted frame. Goals: first frame 150 ms, scroll frame 8 ms, keystroke
// 50 ms.

#include "parameters/ParametersRegistration.h"
#include "parameters/ZLFilterDetailedViewController.h"
#include "parameters/ZLFilterViewController.h"

#include "Model/SkinFonts.h"
#include "Model/ZLService.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileLocations.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Screen.h"
#include "platform/kit/Storyboard.h"

#include <QApplication>
#include <QTemporaryDir>

#include "bench/support/Frame.h"
#include "bench/support/Goals.h"

#include <benchmark/benchmark.h>

namespace {

// Feeds the two slicer screens from lists built in memory, with no store behind them, and times
// them inside the screen widget. slicerValues and slicerCounts are built once and shared by every
// opening of the values screen. openValues sorts, loads, shows and paints that screen:
// openFirstFrame times all of it, while the scroll, search and select benchmarks do it once before
// their loop. The list benchmark builds its own input and opens its screen directly. main
// registers the filter screens before any of them is created from the storyboard.
constexpr int kValues = 10000;
constexpr int kSlicers = 200;

// Numbers as text in no order, with a few that are none, and a count for each.
const QStringList &slicerValues()
{
    static const QStringList values = [] {
        QStringList all;
        all.reserve(kValues);
        // i = 1 gives 7919 and i = 13 gives 102947 % 100003 = 2944. The two factors share no
        // divisor and i stays below 100003, so no number occurs twice. Each 997th value, from "n/a
        // 0" to "n/a 9970", is text, 11 in all.
        for (int i = 0; i < kValues; ++i)
            all << (i % 997 == 0 ? QStringLiteral("n/a %1").arg(i) : QString::number((i * 7919) % 100003));
        return all;
    }();
    return values;
}

const QHash<QString, int> &slicerCounts()
{
    static const QHash<QString, int> counts = [] {
        QHash<QString, int> all;
        int n = 0;
        // The remainder is taken before 1 is added, so counts run from 1 to 50 and are never 0:
        // the first value gets 2, the 49th gets 50 and the 50th gets 1. The values are distinct,
        // so no insert replaces another.
        for (const QString &value : slicerValues())
            all.insert(value, ++n % 50 + 1);
        return all;
    }();
    return counts;
}

void paintNow(QWidget *view)
{
    view->repaint();
    QApplication::processEvents();
}

kit::Ref<ZLFilterDetailedViewController> openValues()
{
    auto values = kit::Storyboard::storyboardWithName(QStringLiteral("Main"))
                      ->instantiate<ZLFilterDetailedViewController>(ZLFilterDetailedViewController::Identifier);
    // Sorted here and not in slicerValues, so that the sort belongs to the opening being timed.
    values->setValuesArray(ZLService::sortArray(slicerValues(), ZLService::dataTypeUnit(QStringLiteral("System.Int32"))));
    values->setValuesCountDict(slicerCounts());
    values->setSelectedValuesArray({QStringLiteral("42")});
    QWidget *view = values->view();
    view->setParent(kit::Screen::main().widget());
    view->setGeometry(0, 64, 768, 960);
    view->show();
    // Called by hand, because the view is placed straight into the screen widget without a
    // controller presenting it.
    values->viewDidAppear(false);
    paintNow(view);
    return values;
}

void openFirstFrame(benchmark::State &state)
{
    for (auto _ : state) {
        kit::Ref<ZLFilterDetailedViewController> values = openValues();
        state.PauseTiming();
        // The screen is released, and the events this leaves are handled, off the clock.
        values.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

void scrollFrame(benchmark::State &state)
{
    kit::Ref<ZLFilterDetailedViewController> values = openValues();
    kit::TableView *table = values->tableView();
    int y = 44;
    bench::Frames frames(state);
    for (auto _ : state) {
        frames(values->view(), [&] {
            // The offset only grows, with no return to the top: with a table of 900 the first two
            // frames are at 944 and 1844.
            y += table->height();
            table->setContentOffset(QPoint(0, y));
        });
    }
}

void searchKeystroke(benchmark::State &state)
{
    kit::Ref<ZLFilterDetailedViewController> values = openValues();
    // The text alternates between "1" and "2", so each keystroke differs from the one before and
    // brings another result.
    bool one = true;
    bench::Frames frames(state);
    for (auto _ : state) {
        frames(values->view(), [&] {
            values->searchBarTextDidChange(values->searchBar(), one ? QStringLiteral("1") : QStringLiteral("2"));
        });
        one = !one;
    }
}

void selectAll(benchmark::State &state)
{
    kit::Ref<ZLFilterDetailedViewController> values = openValues();
    kit::Ref<kit::BarButtonItem> button = values->navigationItem().rightBarButtonItem();
    int reports = 0;
    values->setSelectionCompletion([&reports](const QStringList &) { ++reports; });
    for (auto _ : state) {
        // The selection is not put back between passes; each starts from what the previous one
        // left.
        values->SelectAll(button.get());
        paintNow(values->view());
    }
    benchmark::DoNotOptimize(reports);
}

void slicerListFirstFrame(benchmark::State &state)
{
    ZLFilterViewController::FilterValues tab;
    ZLFilterViewController::CountsDict counts;
    for (int i = 0; i < kSlicers; ++i) {
        const QString column = QStringLiteral("C%1").arg(i);
        // 37 and 200 share no divisor, so each name occurs once, but not in the order of the
        // column IDs: C1 is "Column 37" and C6 is "Column 22", from 222 % 200.
        tab.insert(FilterKey::initWithName(QStringLiteral("Column %1").arg((i * 37) % kSlicers), column,
                                           QStringLiteral("System.String"), false, QStringLiteral("")),
                   {QStringLiteral("a"), QStringLiteral("b")});
        // Filed under the same column ID as the filter key above, which is what links the counts
        // to their slicer.
        counts.insert(column, {{QStringLiteral("a"), 1}, {QStringLiteral("b"), 2}});
    }
    for (auto _ : state) {
        auto list = kit::Storyboard::storyboardWithName(QStringLiteral("Main"))
                        ->instantiate<ZLFilterViewController>(ZLFilterViewController::Identifier);
        list->setTabFilterValues(tab);
        list->setDataItemCountsDict(counts);
        QWidget *view = list->view();
        view->setParent(kit::Screen::main().widget());
        view->setGeometry(0, 64, 768, 960);
        view->show();
        // Reloaded inside the timed part, once the view has its size, so the first frame includes
        // building the rows.
        list->filterTableView()->reloadData();
        paintNow(view);
        state.PauseTiming();
        list.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

} // namespace

// The counts are fixed: 200 passes for scrolling, far fewer for the costly openings.
BENCHMARK(openFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(scrollFrame)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(searchKeystroke)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(selectAll)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(slicerListFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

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
    registerFilterScreens();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // frameGoal is used for the two benchmarks that paint through bench::Frames. selectAll is
    // timed without a goal.
    bench::runAgainstGoals({{"openFirstFrame", 150},
                            bench::frameGoal("scrollFrame", 8),
                            bench::frameGoal("searchKeystroke", 50),
                            {"slicerListFirstFrame", 150}});
    benchmark::Shutdown();
    return 0;
}
