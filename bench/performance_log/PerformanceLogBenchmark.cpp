// The performance log viewer over a log of 20,000 records in 2,000 executions, the newest of
// them 100 events long. Measured: opening the viewer (the grouped fetch, the screen presented
// in its navigation controller and its first frame painted), expanding the section of 100
// events (the fade reload and its frame), and one scroll frame of a screen's height over
// expanded sections; and the grouped fetch alone, its share of the opening. Goals: opening at most 150 ms, expanding at most 50 ms, a scroll frame at
// most 8 ms.

#include "settings/PerformanceViewController.h"
#include "settings/SettingsRegistration.h"

#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLReport.h"
#include "platform/kit/Label.h"

#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLPerformance.h"
#include "Model/SkinFonts.h"
#include "ui/UiRegistration.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileLocations.h"
#include "platform/kit/AnimationClock.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"
#include "platform/kit/test/Harness.h"

#include <QApplication>
#include <QDateTime>
#include <QTemporaryDir>

#include "bench/support/Frame.h"
#include "bench/support/Goals.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int kRecords = 20000;
constexpr int kExecutions = 2000;
constexpr int kLongExecution = 100;

// Writes the whole log through the main context in a single save. Executions are inserted from the
// oldest, 1999, down to the newest, 0, and all events of one execution share its id, category and
// element name.
void fillLog()
{
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    // Executions lie 600 seconds apart, so 2,000 of them span just under 14 days; starting 30 days
    // back keeps even the newest in the past.
    const QDateTime start = QDateTime::currentDateTime().addDays(-30);
    const char *categories[] = {"Report", "Action", "Parameter", "Login"};
    // Execution 0 is the newest and holds 100 events; the others share the rest evenly.
    const int perExecution = (kRecords - kLongExecution) / (kExecutions - 1);
    int written = 0;
    for (int execution = kExecutions - 1; execution >= 0; --execution) {
        // The division leaves a remainder: 19,900 records over 1,999 executions make 9 each with
        // 1,909 left over. Executions 1 to 1909 therefore get 10 events and 1910 to 1999 get 9,
        // which with the 100 of execution 0 adds up to exactly 20,000.
        const int events = execution == 0 ? kLongExecution : perExecution + (execution <= (kRecords - kLongExecution) % (kExecutions - 1) ? 1 : 0);
        const QDateTime begin = start.addSecs(qint64(kExecutions - execution) * 600);
        for (int event = 0; event < events && written < kRecords; ++event, ++written) {
            platform::store::Ref<ZLPerformance> record = main->insert<ZLPerformance>();
            record->setExecutionID(QStringLiteral("execution-%1").arg(execution));
            record->setEventCategory(QString::fromLatin1(categories[execution % 4]));
            record->setElementName(QStringLiteral("Report %1").arg(execution % 50));
            record->setEventName(QStringLiteral("Event %1").arg(event));
            record->setElementID(QStringLiteral("element-%1").arg(event));
            // Events lie 150 ms apart, so even the 100 of execution 0 end within 15 seconds, far
            // inside the 600 between two executions, and no two executions overlap in time.
            record->setEventStartDate(begin.addMSecs(event * 150));
            record->setEventTime(0.05 + event * 0.01);
            record->setElementSize(float(event % 30));
            record->setTransferRate(float(event % 7));
            record->setQuality(event % 4);
            record->setIsOnline(event % 5 != 0);
        }
    }
    if (!main->save())
        qFatal("save failed");
    // Lets go of the 20,000 inserted objects, so the benchmarks do not start with them already in
    // the context.
    main->reset();
}

// Keeps the host and the viewer alive for the caller. The navigation controller between them is
// not held here; once openOn returns, it depends on the host's presentation.
struct Opened
{
    std::shared_ptr<kit::ViewController> host;
    std::shared_ptr<PerformanceViewController> viewer;
};

// Presents without animation, lets the harness settle, then paints. The storyboard must have been
// registered before this, which main does ahead of the benchmarks.
Opened openOn(kit::test::Harness &harness, const std::shared_ptr<kit::ViewController> &host)
{
    auto viewer = kit::Storyboard::storyboardWithName(MainScreenViewController::SettingsStoryboardName)
                      ->instantiate<PerformanceViewController>(PerformanceViewController::Identifier);
    viewer->setIsPrimary(true);
    auto navigation = std::make_shared<kit::NavigationController>(viewer);
    navigation->navigationBar()->setTranslucent(false);
    host->present(navigation, false);
    harness.flush();
    // repaint() paints at once instead of posting a request, so the first frame is finished before
    // the function returns and falls within the caller's time.
    viewer->view()->repaint();
    return {host, viewer};
}

void openViewer(benchmark::State &state)
{
    kit::test::Harness harness(kit::DeviceProfile::tablet());
    auto host = std::make_shared<kit::ViewController>();
    harness.setRootViewController(host);
    harness.flush();
    int sections = 0;
    for (auto _ : state) {
        // Emptied inside the timed part, so each opening fetches the log anew rather than meeting
        // objects the previous round left in the context.
        ZLCoreData::mainContext()->reset();
        const Opened opened = openOn(harness, host);
        sections = opened.viewer->itemsTableView()->numberOfSections();
        state.PauseTiming();
        // The host is the same in all rounds, so the viewer is dismissed, with the clock stopped,
        // before the next one is presented on it.
        host->dismiss(false);
        harness.flush();
        state.ResumeTiming();
    }
    state.counters["sections"] = sections;
}

// The store's grouped fetch alone: its share of the opening.
void groupedFetch(benchmark::State &state)
{
    qsizetype groups = 0;
    for (auto _ : state) {
        ZLCoreData::mainContext()->reset();
        groups = ZLCoreData::performanceItemsGroupedArray().size();
    }
    state.counters["groups"] = double(groups);
}

// The viewer is opened once, outside the time. Each round opens section 0 under the clock and
// closes it with the clock stopped, so every timed toggle is an expansion; without the second
// toggle, every other round would time a collapse.
void expandSection(benchmark::State &state)
{
    kit::test::Harness harness(kit::DeviceProfile::tablet());
    auto host = std::make_shared<kit::ViewController>();
    harness.setRootViewController(host);
    harness.flush();
    const Opened opened = openOn(harness, host);
    kit::TableView *table = opened.viewer->itemsTableView();
    int rows = 0;
    for (auto _ : state) {
        opened.viewer->toggleSection(0);
        harness.flush();
        table->repaint();
        // The section is chosen by position alone, so this count is the sign that the long
        // execution really is the first one.
        rows = std::max(rows, table->numberOfRowsInSection(0));
        state.PauseTiming();
        opened.viewer->toggleSection(0);
        harness.flush();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}

void scrollFrame(benchmark::State &state)
{
    kit::test::Harness harness(kit::DeviceProfile::tablet());
    auto host = std::make_shared<kit::ViewController>();
    harness.setRootViewController(host);
    harness.flush();
    const Opened opened = openOn(harness, host);
    kit::TableView *table = opened.viewer->itemsTableView();
    // Every tenth section open, so frames show headers and rows alike.
    for (int section = 0; section < table->numberOfSections(); section += 10)
        opened.viewer->toggleSection(section);
    harness.flush();
    int mostLive = 0;
    bench::Frames frames(state);
    for (auto _ : state) {
        frames(table, [&] {
            // At the bottom the jump to the top and the next step fall into one frame. With a
            // height of 1,000 and a maximum offset of 2,500 the offsets are 1,000, 2,000, 2,500
            // and then 1,000 again. A step of the full height brings in a whole screen of new
            // headers and rows each time.
            if (table->contentOffset().y() >= table->maximumOffset().y())
                table->setContentOffset(QPoint(0, 0));
            table->setContentOffset(QPoint(0, std::min(table->contentOffset().y() + table->height(), table->maximumOffset().y())));
        });
        // The highest number of cells alive at once. It should stay near what fits on a screen;
        // growth with the length of the log would mean cells are not being reused.
        mostLive = std::max(mostLive, table->liveCellCount());
    }
    state.counters["liveCells"] = mostLive;
}

} // namespace

BENCHMARK(openViewer)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(groupedFetch)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(expandSection)->Unit(benchmark::kMillisecond)->Iterations(20);
// No iteration count is given here, so the library chooses one from the running time.
BENCHMARK(scrollFrame)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ZENLARK_SECURE_STORE", "file");
    // Locals are destroyed in reverse order: the store stack first, then the application, and this
    // folder last, so the files below it outlive whatever uses them.
    QTemporaryDir dir;
    platform::FileLocations::setRoot(dir.path());
    QApplication application(argc, argv);
    platform::Bundle::setMainPath(QStringLiteral(ZENLARK_RESOURCES_DIR));
    SkinFonts::registerFonts();
    kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Instant);
    // Both registrations come before the first openOn, which instantiates the viewer from the
    // settings storyboard.
    registerUiInterfaceFiles();
    registerSettingsInterfaceFiles();
    StoreStack stack;
    // The shared stack is a plain pointer to this local. It is set before fillLog, which goes
    // through ZLCoreData's main context.
    StoreStack::setShared(&stack);
    fillLog();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // groupedFetch has no goal of its own; it is there to be read beside openViewer.
    bench::runAgainstGoals({{"openViewer", 150}, {"expandSection", 50}, bench::frameGoal("scrollFrame", 8)});
    benchmark::Shutdown();
    // The context is emptied while the stack still exists, and the shared pointer is cleared
    // before the local stack goes out of scope, so it is not left pointing at a destroyed object.
    ZLCoreData::mainContext()->reset();
    StoreStack::setShared(nullptr);
    return 0;
}
