// The tile picker over a list parameter of 5,000 values whose pictures are in the cache, and the
// survey list picker over 2,000 options. Measured: the tile picker made from the parameter and
// its first frame, a scroll frame of one screen down the grid, a search keystroke (filter and
// reload, one frame); the list picker's first frame and Select all. Goals: 150 ms, 8 ms, 30 ms;
// 150 ms and 50 ms.

#include "pickers/CollectionPickerViewController.h"
#include "pickers/PickersRegistration.h"
#include "pickers/RemoteImageLoader.h"
#include "pickers/ZLListPickerViewController.h"
#include "pickers/ZLPickerTextView.h"

#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLReportAllowedMember.h"
#include "Model/CoreData/ZLReportListParameter.h"
#include "Model/SkinFonts.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileLocations.h"
#include "platform/kit/AnimationClock.h"
#include "platform/kit/Label.h"
#include "platform/kit/Layout.h"
#include "platform/kit/Screen.h"

#include <cstdio>
#include <QApplication>
#include <QTemporaryDir>

#include "bench/support/Frame.h"
#include "bench/support/Goals.h"

#include <benchmark/benchmark.h>

using platform::store::Ref;

namespace {

constexpr int kValues = 5000;
constexpr int kOptions = 2000;
// Used both as the organization's server and as the start of the cached pictures' addresses, so
// the two cannot drift apart.
const QString kServer = QStringLiteral("http://publisher.bench");

// Holds the parameter for all tile picker benchmarks; main() has to empty it while the store is
// still there.
Ref<ZLReportListParameter> g_parameter;

// Inserts the parameter and its 5,000 members without saving, and with nothing chosen.
void fillParameter()
{
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    g_parameter = main->insert<ZLReportListParameter>();
    g_parameter->setParameterID(QStringLiteral("P_SITES"));
    g_parameter->setName(QStringLiteral("Site"));
    g_parameter->setType(QStringLiteral("List"));
    g_parameter->setIsMultiSelect(true);
    for (int i = 0; i < kValues; ++i) {
        Ref<ZLReportAllowedMember> member = main->insert<ZLReportAllowedMember>();
        // Zero padding to five digits makes text order follow number order, as in 00042 for 42.
        member->setMemberID(QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')));
        member->setValue(QStringLiteral("Site %1").arg(i));
        member->setReportListParameter(g_parameter);
    }
}

// Makes a picker straight from the parameter, places its view on the screen and draws one frame.
// The caller owns the result and decides when it is dropped.
kit::Ref<CollectionPickerViewController> showTilePicker()
{
    kit::Ref<CollectionPickerViewController> picker = CollectionPickerViewController::initWithParameter(g_parameter);
    if (!picker)
        qFatal("no tile picker");
    QWidget *view = picker->view();
    // Comes before show(), because changing a widget's parent hides it.
    view->setParent(kit::Screen::main().widget());
    view->setGeometry(0, 0, 768, 1024);
    view->show();
    bench::frame(view);
    return picker;
}

void tilePickerFirstFrame(benchmark::State &state)
{
    for (auto _ : state) {
        kit::Ref<CollectionPickerViewController> picker = showTilePicker();
        benchmark::DoNotOptimize(picker->presentObjectArray().size());
        // Tearing the picker down is kept out of the time, so a pass holds only its making and
        // first frame.
        state.PauseTiming();
        picker.reset();
        state.ResumeTiming();
    }
}

void tilePickerScrollFrame(benchmark::State &state)
{
    // Opened before the loop, so the first frame's cost does not mix with the scroll frames.
    kit::Ref<CollectionPickerViewController> picker = showTilePicker();
    kit::CollectionView *grid = picker->collectionView();
    bench::Frames frames(state);
    for (auto _ : state) {
        frames(picker->view(), [&] {
            // One grid height further each frame, back to 0 when that would reach or pass the
            // maximum. With a height of 900 and a maximum of 2000 the offsets are 0, 900, 1800, 0.
            const int next = grid->contentOffset().y() + grid->height();
            grid->setContentOffset(QPoint(0, next >= grid->maximumOffset().y() ? 0 : next));
        });
    }
    state.counters["liveCells"] = grid->liveCellCount();
}

void tilePickerSearchKeystroke(benchmark::State &state)
{
    kit::Ref<CollectionPickerViewController> picker = showTilePicker();
    // Types three characters and takes them away again, so both a shrinking and a growing result
    // are drawn; 60 iterations make ten rounds.
    const QStringList texts{QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("123"), QStringLiteral("12"),
                            QStringLiteral("1"), QString()};
    int next = 0;
    bench::Frames frames(state);
    for (auto _ : state) {
        frames(picker->view(), [&] {
            picker->searchBarTextDidChange(picker->searchBar(), texts.at(next++ % texts.size()));
        });
    }
}

QStringList options()
{
    QStringList texts;
    for (int i = 0; i < kOptions; ++i)
        texts << QStringLiteral("Option %1").arg(i);
    return texts;
}

// The list picker's counterpart to showTilePicker(): same place, same size and one frame drawn
// before it returns.
kit::Ref<ZLListPickerViewController> showListPicker(const QStringList &texts)
{
    // No delegate is given, as nothing here listens for the choice. The cast gives the null
    // pointer the delegate's type.
    kit::Ref<ZLListPickerViewController> picker = ZLListPickerViewController::listPickerWithDelegate(
        static_cast<ZLListPickerViewControllerDelegate *>(nullptr), false, texts, QList<qsizetype>{5, 70}, true, QString());
    if (!picker)
        qFatal("no list picker");
    QWidget *view = picker->view();
    view->setParent(kit::Screen::main().widget());
    view->setGeometry(0, 0, 768, 1024);
    view->show();
    bench::frame(view);
    return picker;
}

void listPickerFirstFrame(benchmark::State &state)
{
    // Made once before the loop, so that building the 2,000 texts is not counted as opening the
    // picker.
    const QStringList texts = options();
    for (auto _ : state) {
        kit::Ref<ZLListPickerViewController> picker = showListPicker(texts);
        benchmark::DoNotOptimize(picker->allModels().size());
        state.PauseTiming();
        picker.reset();
        state.ResumeTiming();
    }
}

void listPickerSelectAll(benchmark::State &state)
{
    kit::Ref<ZLListPickerViewController> picker = showListPicker(options());
    for (auto _ : state) {
        picker->selectAllPressed();
        bench::frame(picker->view());
        // Clearing is not timed, yet it is needed: without it every pass after the first would
        // select what is already selected. Its frame is drawn in the pause as well, so that
        // painting does not slip into the next timed pass.
        state.PauseTiming();
        picker->clearAllPressed();
        bench::frame(picker->view());
        state.ResumeTiming();
    }
}

} // namespace

// The counts are fixed here instead of being left to the library: few for the openings, 200 for
// the scroll.
BENCHMARK(tilePickerFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(tilePickerScrollFrame)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(tilePickerSearchKeystroke)->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(listPickerFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(listPickerSelectAll)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    platform::FileLocations::setRoot(dir.path());
    // Constructed after the platform name is set and before the fonts, images and widgets that
    // need it.
    QApplication application(argc, argv);
    platform::Bundle::setMainPath(QStringLiteral(ZENLARK_RESOURCES_DIR));
    SkinFonts::registerFonts();
    kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Instant);
    kit::Screen::main().setProfile(kit::DeviceProfile::tablet());
    kit::Screen::main().show();
    registerPickersInterfaceFiles();
    StoreStack stack;
    StoreStack::setShared(&stack);
    // Comes after the StoreStack is shared. An error converts to true, and the program then ends
    // with 1 before anything is measured.
    if (const platform::Error error = ZLCoreData::setOrganizationWithName(QStringLiteral("Bench"), QStringLiteral("1"), kServer)) {
        std::fprintf(stderr, "the organization could not be stored: %s\n", qPrintable(error.localizedDescription()));
        return 1;
    }
    // Six sample pictures, r1 to r6, go into the shared loader under their addresses on the bench
    // server. This happens before any picker is made, so a tile asking for one of these addresses
    // can be served from the cache.
    for (int i = 1; i <= 6; ++i)
        RemoteImageLoader::shared().storeImage(QImage(QStringLiteral(ZENLARK_SAMPLE_PICTURES_DIR "/r%1.png").arg(i)),
                                               QUrl(kServer + QStringLiteral("/beta/SampleImages/r%1.png").arg(i)));
    fillParameter();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Each name has to equal that of a registered benchmark. Times are in milliseconds, and the
    // three scroll and keystroke goals of this kind go through frameGoal() because they are
    // measured frame by frame.
    bench::runAgainstGoals({{"tilePickerFirstFrame", 150},
                            bench::frameGoal("tilePickerScrollFrame", 8),
                            bench::frameGoal("tilePickerSearchKeystroke", 30),
                            {"listPickerFirstFrame", 150},
                            {"listPickerSelectAll", 50}});
    benchmark::Shutdown();
    // Releases the global reference first and then resets the context, both while the stack still
    // exists.
    g_parameter = {};
    ZLCoreData::mainContext()->reset();
    return 0;
}
