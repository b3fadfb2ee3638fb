// The wait screen over a list of rows for 10 seconds, as while a slow reply is awaited: its
// spinner turns over the frosted glass, and nothing under the glass changes. Measured: the main
// thread's CPU time over those 10 s (getrusage of the thread), per run and the worst of them.
// Goal: at most 1,000 ms (a tenth of a core). The 10 s run in a plain event loop, as the app's
// own: a polling loop (processEvents and a 1 ms sleep) would count its own wake-ups, several
// hundred ms of CPU on a busy machine. A plain executable: `--rounds R` runs it R times (3
// without). Use a Release build for figures.

#include "ui/UiRegistration.h"
#include "ui/ZLActivityIndicatorViewController.h"

#include "bench/support/BenchEnvironment.h"
#include "platform/foundation/Dispatch.h"
#include "platform/kit/BlurView.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/test/Harness.h"

#include <QEventLoop>
#include <QListWidget>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kShownMs = 10000;
constexpr double kGoalMs = 1000;

double mainThreadCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

} // namespace

int main(int argc, char **argv)
{
    bench::Application app(argc, argv);
    const int rounds = bench::countArgument("--rounds", 3);
    registerUiInterfaceFiles();
    double worst = 0;
    int grabs = 0;
    for (int round = 0; round < rounds; ++round) {
        kit::test::Harness harness(kit::DeviceProfile::phone(), kit::Orientation::Portrait, kit::AnimationClock::Mode::Real);
        auto root = std::make_shared<kit::ViewController>();
        harness.setRootViewController(root);
        auto *list = new QListWidget(root->view());
        list->setGeometry(root->view()->rect());
        for (int i = 0; i < 60; ++i) {
            auto *item = new QListWidgetItem(QStringLiteral("Row %1 of the customers").arg(i), list);
            item->setBackground(i % 2 ? QColor(0xE3, 0xF2, 0xFD) : QColor(Qt::white));
        }
        list->show();
        harness.flush();
        kit::Ref<ZLActivityIndicatorViewController> wait = ZLActivityIndicatorViewController::createFromStoryBoard();
        bool shown = false;
        wait->presentFrom(root.get(), true, [&shown] { shown = true; });
        if (!platform::dispatch::runMainUntil([&] { return shown; }, 10000)) {
            std::fprintf(stderr, "the wait screen did not show\n");
            return 1;
        }
        platform::dispatch::runMainFor(500);
        const int grabsBefore = wait->effectView() ? wait->effectView()->grabCount() : 0;
        const double before = mainThreadCpuMs();
        QEventLoop shownLoop;
        QTimer::singleShot(kShownMs, &shownLoop, &QEventLoop::quit);
        shownLoop.exec();
        const double used = mainThreadCpuMs() - before;
        const int roundGrabs = (wait->effectView() ? wait->effectView()->grabCount() : 0) - grabsBefore;
        grabs += roundGrabs;
        worst = std::max(worst, used);
        std::printf("round %d: main-thread CPU %.0f ms over %d s of the wait screen (%d grabs of the underlay)\n", round + 1, used,
                    kShownMs / 1000, roundGrabs);
        bool gone = false;
        wait->dismiss(false, [&gone] { gone = true; });
        platform::dispatch::runMainUntil([&] { return gone; }, 10000);
    }
    std::printf("worst %.0f ms, goal %.0f ms\n", worst, kGoalMs);
    return 0;
}
