// The settings panel opened over a store of 20,000 dispatch records, 500 of them waiting: the
// badge of the activity centre row is counted on the main thread whenever that row is
// configured. Measured: the panel presented to its first frame, and the count alone after a
// context reset (its share of the opening; the store counts, no record is read as an object).
// Goals: the panel's first frame at most 150 ms, the count at most 10 ms.

#include "settings/SettingsContainerViewController.h"
#include "settings/SettingsRegistration.h"
#include "settings/SettingsTableViewController.h"

// Complete for the panel's and the main screen's inline members.
#include "Model/CoreData/ZLApplication.h"
#include "platform/kit/Label.h"

#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLActionDispatch.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/SkinFonts.h"
#include "actions/ZLActionsDispatchCenter.h"
#include "ui/UiRegistration.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileLocations.h"
#include "platform/kit/AnimationClock.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"
#include "platform/kit/test/Harness.h"

#include <QApplication>
#include <QDateTime>
#include <QTemporaryDir>

#include "bench/support/Goals.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kRecords = 20000;
constexpr int kWaiting = 500;

void fillDispatchStore()
{
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    const QDateTime now = QDateTime::currentDateTime();
    const int others[] = {int(DispatchStatus::failed), int(DispatchStatus::inProgress), int(DispatchStatus::completed)};
    for (int n = 0; n < kRecords; ++n) {
        platform::store::Ref<ZLActionDispatch> record = main->insert<ZLActionDispatch>();
        record->setDispatchID(QStringLiteral("dispatch-%1").arg(n));
        record->setActionID(QStringLiteral("action-%1").arg(n % 40));
        record->setDispatchDate(now.addSecs(-n));
        record->setStatus(n < kWaiting ? int(DispatchStatus::waiting) : others[n % 3]);
    }
    if (!main->save())
        qFatal("save failed");
    main->reset();
}

// What the main screen is to the panel: the screen it is presented over.
class Host : public kit::ViewController
{
};

void openPanel(benchmark::State &state)
{
    kit::test::Harness harness(kit::DeviceProfile::tablet());
    auto host = std::make_shared<Host>();
    harness.setRootViewController(host);
    harness.flush();
    for (auto _ : state) {
        ZLCoreData::mainContext()->reset();
        auto panel = kit::Storyboard::storyboardWithName(SettingsContainerViewController::StoryboardName)
                         ->instantiate<SettingsContainerViewController>(SettingsContainerViewController::Identifier);
        host->present(panel, false);
        harness.flush();
        panel->view()->repaint();
        state.PauseTiming();
        host->dismiss(false);
        harness.flush();
        state.ResumeTiming();
    }
}

void badgeCount(benchmark::State &state)
{
    int count = 0;
    for (auto _ : state) {
        ZLCoreData::mainContext()->reset();
        count = SettingsTableViewController::waitingActionsCount();
        benchmark::DoNotOptimize(count);
    }
    state.counters["waiting"] = count;
}

} // namespace

BENCHMARK(openPanel)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(badgeCount)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ZENLARK_SECURE_STORE", "file");
    QTemporaryDir dir;
    platform::FileLocations::setRoot(dir.path());
    QApplication application(argc, argv);
    platform::Bundle::setMainPath(QStringLiteral(ZENLARK_RESOURCES_DIR));
    SkinFonts::registerFonts();
    kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Instant);
    registerUiInterfaceFiles();
    registerSettingsInterfaceFiles();
    StoreStack stack;
    StoreStack::setShared(&stack);
    fillDispatchStore();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::runAgainstGoals({{"openPanel", 150}, {"badgeCount", 10}});
    benchmark::Shutdown();
    ZLCoreData::mainContext()->reset();
    StoreStack::setShared(nullptr);
    return 0;
}
