/*
 * Exercises the queues, groups and semaphores of platform::dispatch and the two helpers that run
 * the main thread while a test waits. Work for the main queue runs only when main-thread events
 * are delivered, so tests that expect it call runMainUntil or runMainFor, or send the posted
 * events themselves. Work on other queues reports back through atomics or under a lock, or is
 * waited for through a group. The last two tests are a pair: one starts this executable again to
 * run the other in a process of its own.
 */
#include "platform/foundation/Dispatch.h"
#include "tests/support/SourcePath.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <atomic>
#include <vector>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

using namespace platform::dispatch;

TEST(Dispatch, MainAsync_RunsOnTheMainThreadOnALaterTurn)
{
    bool ran = false;
    QThread *thread = nullptr;
    Queue::main()->async([&] {
        ran = true;
        thread = QThread::currentThread();
    });
    // Even when called from the main thread, async must not run the work on the spot.
    EXPECT_FALSE(ran);
    ASSERT_TRUE(runMainUntil([&] { return ran; }));
    EXPECT_EQ(thread, QCoreApplication::instance()->thread());
    EXPECT_TRUE(Queue::main()->isCurrent());
}

// Work from the main thread and from other threads runs once each, in the order it was queued
// (per thread), and among the other pending meta-calls: whoever delivers those (a frame that
// waits for the work of earlier turns) delivers the queued work too.
TEST(Dispatch, MainAsync_RunsOnceInOrderAmongThePendingMetaCalls)
{
    QObject receiver;
    std::vector<QString> order;
    // Each call makes a small closure that keeps its own copy of the text and appends it when run,
    // so the order of the vector is the order of running.
    const auto note = [&order](const QString &what) { return [&order, what] { order.push_back(what); }; };
    Queue::main()->async(note(QStringLiteral("main 1")));
    QMetaObject::invokeMethod(&receiver, note(QStringLiteral("meta-call")), Qt::QueuedConnection);
    Queue::main()->async(note(QStringLiteral("main 2")));
    // Only meta-calls are delivered, for all receivers and without an event loop. The queued work
    // has to travel as such events to show up here, between its neighbours.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_EQ(order, (std::vector<QString>{"main 1", "meta-call", "main 2"}));

    constexpr int kFromWorker = 200;
    // No lock is needed: the worker only queues the closures, and the appending is done on the
    // main thread.
    std::vector<int> fromWorker;
    std::atomic<bool> posted{false};
    QThread *worker = QThread::create([&] {
        for (int i = 0; i < kFromWorker; ++i)
            Queue::main()->async([&fromWorker, i] { fromWorker.push_back(i); });
        posted = true;
    });
    worker->start();
    ASSERT_TRUE(runMainUntil([&] { return posted.load() && int(fromWorker.size()) == kFromWorker; }));
    // The thread must have finished before it is deleted, as destroying a running QThread is
    // fatal.
    worker->wait();
    delete worker;
    // A little more running time gives any second delivery the chance to appear before the counts
    // are checked.
    runMainFor(20);
    ASSERT_EQ(int(fromWorker.size()), kFromWorker) << "each ran once";
    for (int i = 0; i < kFromWorker; ++i)
        EXPECT_EQ(fromWorker[size_t(i)], i);
    EXPECT_EQ(order.size(), 3u) << "nothing ran twice";
}

// A condition that takes what it waits for (a line from a queue) says yes once: the wait ends
// there, whether the item came before a round of events or during one.
TEST(Dispatch, RunMainUntil_EndsAtTheFirstYes_SoATakingConditionLosesNothing)
{
    // The first pass has the item there before the wait starts. In the second it is put there by
    // work on the main queue, which runs only once the wait delivers events.
    for (const bool duringEvents : {false, true}) {
        int waiting = 0;
        int taken = 0;
        if (duringEvents)
            Queue::main()->async([&] { ++waiting; });
        else
            waiting = 1;
        const bool took = runMainUntil(
            [&] {
                if (waiting == 0)
                    return false;
                // The condition changes what it tests. Were it asked again after its yes, it would
                // find waiting at 0 and answer no, and the wait would run to its limit although
                // the item had been taken.
                --waiting;
                ++taken;
                return true;
            },
            2000);
        EXPECT_TRUE(took) << (duringEvents ? "arrived during a round of events" : "there before the wait");
        EXPECT_EQ(taken, 1);
    }
}

TEST(Dispatch, SerialQueue_RunsFirstInFirstOutOnOneThread)
{
    QueueRef queue = Queue::createSerial(QStringLiteral("test.serial"));
    EXPECT_EQ(queue->label(), QStringLiteral("test.serial"));
    std::vector<int> order;
    // Guards the order and the set of threads, so that a queue that wrongly used several threads
    // would fail the checks below and not corrupt the containers.
    QMutex mutex;
    QSet<QThread *> threads;
    std::atomic<int> done = 0;
    for (int i = 0; i < 200; ++i) {
        queue->async([&, i] {
            QMutexLocker lock(&mutex);
            order.push_back(i);
            threads.insert(QThread::currentThread());
            // Counted after the entry is stored, so once the main thread sees 200, all entries are
            // in place.
            ++done;
        });
    }
    ASSERT_TRUE(runMainUntil([&] { return done == 200; }));
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(order[size_t(i)], i);
    EXPECT_EQ(threads.size(), 1);
    EXPECT_FALSE(threads.contains(QThread::currentThread()));
}

TEST(Dispatch, SerialQueue_KnowsWhenItIsCurrentAndSyncRunsInline)
{
    QueueRef queue = Queue::createSerial(QStringLiteral("test.current"));
    EXPECT_FALSE(queue->isCurrent());
    bool insideIsCurrent = false;
    bool nestedRan = false;
    QueueRef seen;
    // sync returns only when the work is done, so plain variables will do and can be read right
    // after it.
    queue->sync([&] {
        insideIsCurrent = queue->isCurrent();
        seen = Queue::current();
        queue->sync([&] { nestedRan = true; }); // would deadlock if not inline
    });
    EXPECT_TRUE(insideIsCurrent);
    EXPECT_TRUE(nestedRan);
    EXPECT_EQ(seen, queue);
    // Back outside the work, the caller's own queue is current again.
    EXPECT_EQ(Queue::current(), Queue::main());
}

// Whether a queue was ever given work, for callers that skip waiting for a queue with none: a
// serial queue says no until its first work (sync included), and yes from then on; the other
// kinds cannot tell, so they say yes.
TEST(Dispatch, HasBeenGivenWork_NoOnlyForASerialQueueNeverGivenAny)
{
    for (const bool bySync : {false, true}) {
        SCOPED_TRACE(bySync ? "sync" : "async");
        QueueRef queue = Queue::createSerial(QStringLiteral("test.given"));
        EXPECT_FALSE(queue->hasBeenGivenWork());
        std::atomic<bool> ran = false;
        if (bySync)
            queue->sync([&] { ran = true; });
        else
            queue->async([&] { ran = true; });
        // Asked at once, before any wait: the answer must follow from the work being given, not
        // from its having run.
        EXPECT_TRUE(queue->hasBeenGivenWork());
        // The work writes to a local of this round, so the round may not end before it has run.
        ASSERT_TRUE(runMainUntil([&] { return ran.load(); }));
        EXPECT_TRUE(queue->hasBeenGivenWork());
    }
    EXPECT_TRUE(Queue::main()->hasBeenGivenWork());
    EXPECT_TRUE(Queue::createConcurrent(QStringLiteral("test.given.pool"))->hasBeenGivenWork());
}

// Each piece of work holds its thread until all four are running at once, so the peak reaches 4
// only if the queue really runs them side by side.
TEST(Dispatch, ConcurrentQueue_RunsWorkInParallel)
{
    QueueRef queue = Queue::createConcurrent(QStringLiteral("test.concurrent"), 4);
    std::atomic<int> running = 0;
    std::atomic<int> peak = 0;
    Group group;
    Semaphore release;
    for (int i = 0; i < 4; ++i) {
        group.async(queue, [&] {
            const int now = ++running;
            int expected = peak;
            // Raises the peak to now unless it is already as high. When another thread gets in
            // first, the failed exchange loads its value into expected: with now = 3 and a peak
            // just raised to 4, the loop ends and leaves the 4 alone.
            while (now > expected && !peak.compare_exchange_weak(expected, now)) {
            }
            // The last to arrive signals four times, once for each waiter including itself.
            if (now == 4)
                for (int k = 0; k < 4; ++k)
                    release.signal();
            // The limit keeps a queue with too few threads from blocking for good; the test then
            // fails on its checks.
            release.wait(5000);
            --running;
        });
    }
    EXPECT_TRUE(group.wait(5000));
    EXPECT_EQ(peak.load(), 4);
}

#ifdef Q_OS_LINUX
namespace {

// On Linux the nice value belongs to the thread, so the kernel's thread id is passed where a
// process id would usually go.
int niceOfThisThread()
{
    errno = 0;
    return getpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)));
}

} // namespace

TEST(Dispatch, UtilityQueue_RunsBelowTheCallersPriority_ADefaultOneAtIt)
{
    const int own = niceOfThisThread();
    struct Case
    {
        Queue::Priority priority;
        bool lower;
    } cases[] = {{Queue::Priority::Utility, true}, {Queue::Priority::Default, false}};
    for (const Case &c : cases) {
        QueueRef queue = Queue::createConcurrent(QStringLiteral("test.priority"), 2, c.priority);
        // Starting from the caller's own value means that utility work that never wrote its
        // element fails the check too. Each piece writes only its own element, so no lock is
        // needed.
        std::vector<int> seen(6, own);
        Group group;
        // Six pieces share two threads, so some thread must serve more than once, and the lower
        // priority has to hold then as well.
        for (size_t i = 0; i < seen.size(); ++i)
            group.async(queue, [&seen, i] { seen[i] = niceOfThisThread(); });
        ASSERT_TRUE(group.wait(5000));
        for (const int nice : seen) {
            // A higher nice value means a lower priority, hence greater than.
            if (c.lower)
                EXPECT_GT(nice, own) << "every piece of utility work, also on a thread used before";
            else
                EXPECT_EQ(nice, own);
        }
    }
    EXPECT_EQ(niceOfThisThread(), own) << "the caller keeps its own";
}
#endif

TEST(Dispatch, After_RunsLaterOnTheGivenQueue)
{
    QueueRef queue = Queue::createSerial(QStringLiteral("test.after"));
    std::atomic<bool> onQueue = false;
    std::atomic<bool> ran = false;
    queue->after(20, [&] {
        // Stored before ran, because the main thread looks at onQueue as soon as it sees ran.
        onQueue = queue->isCurrent();
        ran = true;
    });
    EXPECT_FALSE(ran.load());
    ASSERT_TRUE(runMainUntil([&] { return ran.load(); }));
    EXPECT_TRUE(onQueue.load());
}

TEST(Dispatch, GroupNotify_RunsOnceAllWorkHasLeft)
{
    Group group;
    QueueRef queue = Queue::createConcurrent(QStringLiteral("test.group"));
    std::atomic<int> finished = 0;
    int notifiedWith = -1;
    for (int i = 0; i < 10; ++i)
        group.async(queue, [&] { ++finished; });
    // This extra enter stands for work that has not left, so the group stays busy even when all
    // ten pieces are done.
    group.enter();
    bool notified = false;
    group.notify(Queue::main(), [&] {
        // The count is taken inside the notification itself, which shows that all ten had finished
        // by the time it ran.
        notifiedWith = finished;
        notified = true;
    });
    runMainFor(20);
    EXPECT_FALSE(notified); // one enter is still outstanding
    group.leave();
    ASSERT_TRUE(runMainUntil([&] { return notified; }));
    EXPECT_EQ(notifiedWith, 10);
}

// A group that never had any work must still notify, and through the queue: the callback may not
// run inside notify().
TEST(Dispatch, GroupNotify_WhenIdle_RunsAtOnceOnALaterTurn)
{
    Group group;
    bool notified = false;
    group.notify(Queue::main(), [&] { notified = true; });
    EXPECT_FALSE(notified);
    EXPECT_TRUE(runMainUntil([&] { return notified; }));
}

TEST(Dispatch, Semaphore_WaitTimesOutWithoutSignal)
{
    Semaphore semaphore;
    EXPECT_FALSE(semaphore.wait(10));
    QueueRef queue = Queue::createSerial(QStringLiteral("test.semaphore"));
    queue->async([&] { semaphore.signal(); });
    EXPECT_TRUE(semaphore.wait(5000));
    // Starts with two permits. A wait of 0 takes one if there is one and otherwise fails at once,
    // so the third call finds none left.
    Semaphore counted(2);
    EXPECT_TRUE(counted.wait(0));
    EXPECT_TRUE(counted.wait(0));
    EXPECT_FALSE(counted.wait(0));
}

TEST(Dispatch, RunMainUntil_GivesUpAfterTheTimeLimit)
{
    EXPECT_FALSE(runMainUntil([] { return false; }, 30));
}

TEST(Dispatch, SerialQueue_ReleasedFromItsOwnWork_DoesNotDeadlock)
{
    std::atomic<bool> ran = false;
    {
        QueueRef queue = Queue::createSerial(QStringLiteral("test.self-release"));
        // The lambda's copy of the shared pointer is const, but the reference it points to can
        // still be reset from inside the work.
        auto holder = std::make_shared<QueueRef>(queue);
        queue->async([holder, &ran] {
            ran = true;
            holder->reset(); // the last reference may go inside the queue's own work
        });
    }
    EXPECT_TRUE(runMainUntil([&] { return ran.load(); }));
    // Leaves time for the queue to be torn down while the test still runs, so that a hang or crash
    // there would show up here.
    runMainFor(20);
}

namespace {

// Set to "1" by the parent test for its child. In an ordinary run it is absent, and the child's
// test skips itself.
const char *const ExitChildVariable = "ZENLARK_TEST_DISPATCH_EXIT_CHILD";

} // namespace

// The child: run only when the parent starts this executable for it.
TEST(DispatchExitChild, TextDrawnOnTheGlobalQueue)
{
    if (qEnvironmentVariableIsEmpty(ExitChildVariable))
        GTEST_SKIP() << "runs in the child process of DispatchExit.AfterTextDrawnOnTheGlobalQueue_TheProcessEndsCleanly";
    // A font of the application's own, as the app's icon fonts are.
    const int font = QFontDatabase::addApplicationFont(tests::sourcePath(QStringLiteral("resources/fonts/IcoMoon-Free.ttf")));
    // addApplicationFont gives -1 when the font cannot be loaded; without this check the drawing
    // would go on with some other font.
    ASSERT_GE(font, 0);
    const QString family = QFontDatabase::applicationFontFamilies(font).value(0);
    std::atomic<bool> drawn = false;
    Queue::global()->async([&] {
        QImage image(120, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(QFont(family, 20));
        painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Bearing 24"));
        drawn = true;
    });
    // The drawing refers to locals of this test, so the test must stay until it is done.
    ASSERT_TRUE(runMainUntil([&] { return drawn.load(); }));
}

// The point of interest is what happens after the child's test has passed, when the process shuts
// down having used fonts on another thread. That can be seen only from outside, by how the child
// ends.
TEST(DispatchExit, AfterTextDrawnOnTheGlobalQueue_TheProcessEndsCleanly)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(ExitChildVariable), QStringLiteral("1"));
    // Qt's offscreen platform lets the child start without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The filter matches DispatchExitChild and not DispatchExit, so the child cannot start a child
    // of its own.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=DispatchExitChild.*")});
    ASSERT_TRUE(child.waitForStarted(30000)) << child.errorString().toStdString();
    // The child ends by itself; waiting for a process is no wait on the network or a queue.
    ASSERT_TRUE(child.waitForFinished(120000)) << "the child did not end";
    const QString output = QString::fromLocal8Bit(child.readAll());
    // A crash during shutdown shows here, even if every test had passed before it.
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // The exit code is not enough: a skipped test also ends with 0. GoogleTest counts only tests
    // that ran and passed on this line, so a child that skipped would report 0 tests.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}
