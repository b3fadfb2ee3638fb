/*
 * Checks that page work runs in order on pool threads, that results come back on the main queue,
 * and that work stops when its page is cancelled or destroyed. The tests wait by running the main
 * queue, since a result could not be delivered while that thread was blocked. State touched by
 * jobs is held in shared pointers captured by value, so it lives as long as any job that uses it.
 */
#include "templates/base/PageWork.h"
#include "templates/base/PageWorkQueue.h"

#include "platform/foundation/Dispatch.h"

#include <QCoreApplication>
#include <QMutex>
#include <QSet>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

namespace {

using platform::dispatch::runMainUntil;
using platform::dispatch::Semaphore;

TEST(PageWorkQueue, Jobs_RunInTheOrderQueuedOffTheMainThread)
{
    PageWork page(QStringLiteral("order"));
    auto order = std::make_shared<std::vector<int>>();
    auto mutex = std::make_shared<QMutex>();
    auto offMain = std::make_shared<std::atomic_bool>(true);
    // The test body itself runs on the main thread, so the current thread is the one the jobs must
    // avoid.
    QThread *mainThread = QThread::currentThread();
    for (int i = 0; i < 50; ++i)
        page.imageTaskQ()->async([=] {
            if (QThread::currentThread() == mainThread)
                *offMain = false;
            // The wait below reads the size while jobs are still appending, so both sides take the
            // lock.
            QMutexLocker lock(mutex.get());
            order->push_back(i);
        });
    ASSERT_TRUE(runMainUntil([&] {
        QMutexLocker lock(mutex.get());
        return order->size() == 50;
    }, 20000));
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ((*order)[size_t(i)], i);
    EXPECT_TRUE(*offMain);
}

TEST(PageWorkQueue, Results_AreAppliedOnTheMainQueue)
{
    PageWork page(QStringLiteral("result"));
    // Zero means no result yet, which works because the job returns 42. Plain variables are enough
    // as long as the result is applied on the main thread, where the wait reads them too.
    int applied = 0;
    bool onMain = false;
    page.imageTaskQ()->async<int>([] { return 41 + 1; },
                                  [&](int value) {
                                      applied = value;
                                      onMain = QThread::currentThread() == qApp->thread();
                                  });
    ASSERT_TRUE(runMainUntil([&] { return applied != 0; }, 20000));
    EXPECT_EQ(applied, 42);
    EXPECT_TRUE(onMain);
}

// The page goes while its queue is busy: what was queued behind the running job never starts, a
// result made before the page went is never applied, and the page's going waits for nothing.
TEST(PageWorkQueue, PageGone_StopsQueuedWorkAndDropsResultsWithoutWaiting)
{
    auto page = std::make_unique<PageWork>(QStringLiteral("gone"));
    auto hold = std::make_shared<Semaphore>(0);
    auto started = std::make_shared<std::atomic_bool>(false);
    auto finished = std::make_shared<std::atomic_bool>(false);
    auto laterRan = std::make_shared<std::atomic_int>(0);
    bool applied = false;

    // A weak reference, so the test does not keep the queue alive itself and can see whether the
    // running job does.
    std::weak_ptr<PageWorkQueue> weakQueue = page->mapTaskQ();
    page->mapTaskQ()->async<int>(
        [=] {
            *started = true;
            // The wait has a limit, so a test that stops at an assertion before the signal does
            // not hold a pool thread for good.
            hold->wait(30000);
            *finished = true;
            return 1;
        },
        [&](int) { applied = true; });
    for (int i = 0; i < 5; ++i)
        page->mapTaskQ()->async([=] { ++*laterRan; });
    // The first job must be running before the page goes. Otherwise it would be skipped like the
    // five behind it, and finished would never be set.
    ASSERT_TRUE(runMainUntil([&] { return started->load(); }, 20000));

    // The running job is held until signalled below: had the page's going waited for it, it
    // would have finished by now.
    page.reset();
    EXPECT_FALSE(finished->load()) << "the page's going waited for its running job";
    EXPECT_TRUE(weakQueue.expired());

    hold->signal();
    ASSERT_TRUE(runMainUntil([&] { return finished->load(); }, 20000));
    // Something that must not happen gives no signal to wait for, so the dropped result and the
    // five jobs get some time to show up.
    platform::dispatch::runMainFor(100);
    EXPECT_FALSE(applied);
    EXPECT_EQ(laterRan->load(), 0);
}

TEST(PageWorkQueue, CancelledToken_SkipsJobsNotStartedYet)
{
    PageWork page(QStringLiteral("cancel"));
    auto ran = std::make_shared<std::atomic_int>(0);
    // Cancelled before anything is queued, so no job can slip through by starting early.
    page.cancel();
    for (int i = 0; i < 3; ++i)
        page.imageTaskQ()->async([=] { ++*ran; });
    auto done = std::make_shared<std::atomic_bool>(false);
    // A queue with its own, unset token shows that the pool went on running.
    PageWorkQueue other(QStringLiteral("other"), makeCancelToken());
    other.async([=] { *done = true; });
    ASSERT_TRUE(runMainUntil([&] { return done->load(); }, 20000));
    platform::dispatch::runMainFor(50);
    EXPECT_EQ(ran->load(), 0);
}

// Six pages with two queues each share the pool's few threads.
TEST(PageWorkQueue, ManyPages_ShareOnePoolOfAFewThreads)
{
    // Keeps the pages alive until the end: a page that went would take its waiting jobs with it,
    // and the count would never reach 240.
    std::vector<std::unique_ptr<PageWork>> pages;
    auto threads = std::make_shared<QSet<QThread *>>();
    auto mutex = std::make_shared<QMutex>();
    auto count = std::make_shared<std::atomic_int>(0);
    for (int p = 0; p < 6; ++p) {
        pages.push_back(std::make_unique<PageWork>(QStringLiteral("tab%1").arg(p)));
        for (int i = 0; i < 20; ++i)
            for (const PageWorkQueueRef &queue : {pages.back()->imageTaskQ(), pages.back()->mapTaskQ()})
                queue->async([=] {
                    // Makes each job last a little, so that jobs of different queues overlap and
                    // the pool has reason to use several threads.
                    QThread::usleep(200);
                    QMutexLocker lock(mutex.get());
                    threads->insert(QThread::currentThread());
                    // Counted after the insert and under the same lock, so at 6 * 20 * 2 = 240 the
                    // set holds every thread that ran a job.
                    ++*count;
                });
    }
    ASSERT_TRUE(runMainUntil([&] { return count->load() == 6 * 20 * 2; }, 20000));
    QMutexLocker lock(mutex.get());
    // An upper bound only, since the pool may get by with fewer threads than it is allowed.
    EXPECT_LE(threads->size(), PageWorkQueue::poolThreadCount());
}

} // namespace
