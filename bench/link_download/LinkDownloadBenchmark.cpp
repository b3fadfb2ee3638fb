// A 200 MB PDF linked from a report, checked and downloaded from the sample publisher on
// loopback by a page, as a tapped link is: the peak memory above the start and the longest
// stretch the main thread was kept from its event loop meanwhile. Goals: at most 64 MB and 8 ms.
// A plain executable: one transfer is one measurement (`--rounds R` repeats it). The main thread
// waits in an event loop of its own, as the app does.
//
// A stretch is the time between two ticks of a 2 ms timer. On a machine whose other processes
// keep every core busy, most long stretches are no work of the page at all: the main thread sat
// asleep in its event loop, its timer woke it on time, and it then waited for a core. So each
// stretch is split by the main thread's own clocks: its time asleep in the loop's poll, its time
// runnable but waiting for a core (the kernel's schedstat, where the kernel has one), its CPU
// time. The goal judges the rest, the main thread's work: its CPU time and whatever it waited
// for outside the loop (a file, a lock), and any time the host took its core meanwhile. The
// longest stretch in real time is printed beside it, with its split, as a measure without a
// goal; `--trace` prints every stretch over the goal. Where the loop's poll cannot be timed (an
// event loop other than GLib's) its sleep counts as work.

#include "templates/base/TabContainerViewController.h"

#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/SkinManager.h"
#include "Model/SkinUrls.h"
#include "bench/support/BenchEnvironment.h"
#include "bench/support/Goals.h"
#include "tests/tools/sample-publisher/PublisherProcess.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr qint64 kDocumentBytes = 200LL * 1024 * 1024;
constexpr double kStretchGoalMs = 8;
// The ticker's own interval, which is no blocking.
constexpr int kTickMs = 2;

double clockMs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

// The main thread's scheduler statistics, opened on it in main(). The file stays open: one
// read is one system call, and a wait for a core that the kernel lets happen on its way back
// comes after the reading, never inside it.
int g_mainThreadStats = -1;

// The main thread's time spent runnable and waiting for a core, in ms; negative where the
// kernel does not tell it.
double waitedForCoreMs()
{
    if (g_mainThreadStats < 0)
        return -1;
    char text[128];
    const ssize_t read = pread(g_mainThreadStats, text, sizeof text - 1, 0);
    if (read <= 0)
        return -1;
    text[read] = '\0';
    unsigned long long running = 0;
    unsigned long long waiting = 0;
    if (std::sscanf(text, "%llu %llu", &running, &waiting) != 2)
        return -1;
    return double(waiting) / 1e6;
}

// The main thread's time asleep in its event loop's poll until now, and the part of it it spent
// woken but waiting for a core.
struct LoopSleep
{
    double wall = 0;
    double waited = 0;
};
LoopSleep g_loopSleep;

// GLib's poll function, as its headers declare it (GPollFD *, guint, gint).
using PollFunction = int (*)(void *fds, unsigned int count, int timeout);
PollFunction g_loopPoll = nullptr;

int timedLoopPoll(void *fds, unsigned int count, int timeout)
{
    // The clock first: a wait for a core after the reading of the wait counts on both sides.
    const double wall = clockMs(CLOCK_MONOTONIC);
    const double waited = waitedForCoreMs();
    const int result = g_loopPoll(fds, count, timeout);
    g_loopSleep.wall += clockMs(CLOCK_MONOTONIC) - wall;
    if (waited >= 0)
        g_loopSleep.waited += std::max(0.0, waitedForCoreMs() - waited);
    return result;
}

// Times the poll of the main thread's GLib loop (its default context); false when the main
// thread's loop is none, or GLib is not in the process.
bool timeLoopSleep()
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher || !dispatcher->inherits("QEventDispatcherGlib"))
        return false;
    using DefaultContext = void *(*)();
    using GetPoll = PollFunction (*)(void *context);
    using SetPoll = void (*)(void *context, PollFunction poll);
    const auto defaultContext = reinterpret_cast<DefaultContext>(dlsym(RTLD_DEFAULT, "g_main_context_default"));
    const auto getPoll = reinterpret_cast<GetPoll>(dlsym(RTLD_DEFAULT, "g_main_context_get_poll_func"));
    const auto setPoll = reinterpret_cast<SetPoll>(dlsym(RTLD_DEFAULT, "g_main_context_set_poll_func"));
    if (!defaultContext || !getPoll || !setPoll)
        return false;
    void *context = defaultContext();
    g_loopPoll = context ? getPoll(context) : nullptr;
    if (!g_loopPoll)
        return false;
    setPoll(context, timedLoopPoll);
    return true;
}

// The main thread's clocks at one tick.
struct Clocks
{
    double wall = 0;
    double cpu = 0;
    double waited = -1;
    LoopSleep asleep;

    // In the poll's order: the clock, then the wait.
    static Clocks now()
    {
        Clocks clocks;
        clocks.wall = clockMs(CLOCK_MONOTONIC);
        clocks.waited = waitedForCoreMs();
        clocks.cpu = clockMs(CLOCK_THREAD_CPUTIME_ID);
        clocks.asleep = g_loopSleep;
        return clocks;
    }
};

// One stretch between two ticks, split by the main thread's clocks.
struct Stretch
{
    double wall = 0;
    double cpu = 0;
    double asleep = 0;
    // Runnable but waiting for a core, asleep in the loop or not; negative where the kernel does
    // not tell it.
    double waited = -1;
    double waitedAsleep = 0;

    static Stretch between(const Clocks &from, const Clocks &to)
    {
        const bool known = from.waited >= 0 && to.waited >= 0;
        return {to.wall - from.wall, to.cpu - from.cpu, to.asleep.wall - from.asleep.wall,
                known ? to.waited - from.waited : -1, to.asleep.waited - from.asleep.waited};
    }
    // The main thread's work: the stretch but its sleep in the loop and its waits for a core
    // outside it.
    double work() const
    {
        const double waitedAwake = waited >= 0 ? std::max(0.0, waited - waitedAsleep) : 0;
        return std::max(0.0, wall - asleep - waitedAwake);
    }
    std::string split() const
    {
        // The CPU time includes what the poll itself took, so it may come out a little above the work.
        const QByteArray waitedText = waited >= 0 ? QByteArray::number(waited, 'f', 1) + " ms" : QByteArrayLiteral("unknown");
        char text[240];
        std::snprintf(text, sizeof text,
                      "%.1f ms between ticks: asleep in the loop %.1f ms, waiting for a core %s, work %.1f ms; CPU %.1f ms", wall,
                      asleep, waitedText.constData(), work(), cpu);
        return text;
    }
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("ZENLARK_SECURE_STORE", "file");
    bench::Application app(argc, argv);
    const int rounds = bench::countArgument("--rounds", 1);
    const bool trace = QCoreApplication::arguments().contains(QStringLiteral("--trace"));
    g_mainThreadStats = open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
    if (!timeLoopSleep())
        std::printf("the main thread's loop has no poll to time: its sleep counts as work\n");
    bench::Runs runs;

    tests::PublisherProcess publisher;
    if (!bench::addSparsePdf(publisher, QStringLiteral("large-manual.pdf"), kDocumentBytes)) {
        std::fprintf(stderr, "the document cannot be written\n");
        return 1;
    }
    if (!bench::startPublisher(publisher))
        return 1;
    StoreStack stack;
    StoreStack::setShared(&stack);
    if (const platform::Error error = ZLCoreData::setOrganizationWithName(QStringLiteral("Sample"), QStringLiteral("1"), publisher.baseUrl().toString())) {
        std::fprintf(stderr, "the organization could not be stored: %s\n", qPrintable(error.localizedDescription()));
        return 1;
    }
    SkinManager::defaultManager().urls().setUseGateway(false);

    const QString link = publisher.url(QStringLiteral("files/large-manual.pdf")).toString();
    int failures = 0;
    for (int round = 0; round < rounds; ++round) {
        auto page = std::make_shared<TabContainerViewController>();
        const qint64 start = bench::residentKilobytes();
        qint64 peak = start;
        Stretch longest;
        double mostWork = 0;
        Clocks lastTick = Clocks::now();
        const double roundStart = lastTick.wall;
        QTimer ticker;
        ticker.setInterval(kTickMs);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const Clocks tick = Clocks::now();
            const Stretch stretch = Stretch::between(lastTick, tick);
            if (stretch.wall > longest.wall)
                longest = stretch;
            mostWork = std::max(mostWork, stretch.work());
            if (trace && (stretch.wall - kTickMs > kStretchGoalMs || stretch.work() > kStretchGoalMs))
                std::printf("  at %.0f ms: %s\n", lastTick.wall - roundStart, stretch.split().c_str());
            peak = std::max(peak, bench::residentKilobytes());
            // What the tick itself takes counts in the next stretch.
            lastTick = tick;
        });
        ticker.start();
        QElapsedTimer took;
        took.start();
        // The main thread runs its own event loop, as the app's does: it sleeps until its next
        // event, where a polling wait would sleep a millisecond or more between looks and
        // count that against the page.
        QEventLoop loop;
        QObject::connect(&ticker, &QTimer::timeout, &loop, [&] {
            if (!page->storedFilePath().isEmpty())
                loop.quit();
        });
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        page->openBrowserForurl(link);
        loop.exec();
        const bool stored = !page->storedFilePath().isEmpty();
        ticker.stop();
        const qint64 size = stored ? QFileInfo(page->storedFilePath()).size() : 0;
        if (!stored || size != kDocumentBytes)
            ++failures;
        // The tick's own interval is no blocking.
        const double longestWall = std::max(0.0, longest.wall - kTickMs);
        std::printf("round %d: %s %lld MB in %lld ms; peak memory %+.1f MB over the start; longest main-thread work in one "
                    "stretch %.1f ms; longest main-thread stretch %.1f ms (%s)\n",
                    round + 1, stored ? "stored" : "NOT stored", static_cast<long long>(size / (1024 * 1024)),
                    static_cast<long long>(took.elapsed()), double(peak - start) / 1024.0, mostWork, longestWall,
                    longest.split().c_str());
        runs.addIn("MB", "peak memory over the start", double(peak - start) / 1024.0, 64);
        runs.addWithoutGoal("longest main-thread stretch in real time", longestWall);
        runs.add("longest main-thread work in one stretch", mostWork, kStretchGoalMs);
        if (stored)
            QFile::remove(page->storedFilePath());
    }
    StoreStack::setShared(nullptr);
    runs.print();
    return failures == 0 ? 0 : 1;
}
