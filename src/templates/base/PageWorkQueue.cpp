#include "templates/base/PageWorkQueue.h"

#include "platform/foundation/Dispatch.h"

#include <QMutex>
#include <QThread>

#include <algorithm>
#include <deque>

namespace {

const platform::dispatch::QueueRef &pagePool()
{
    static const platform::dispatch::QueueRef pool =
        platform::dispatch::Queue::createConcurrent(QStringLiteral("page-work"), PageWorkQueue::poolThreadCount());
    return pool;
}

} // namespace

// The strand's state outlives the queue object while jobs drain, so that the models' weak
// references expire as soon as the page lets the queue go.
struct PageWorkQueue::Strand : std::enable_shared_from_this<Strand>
{
    QString label;
    CancelToken token;
    QMutex mutex;
    std::deque<Work> jobs;
    bool scheduled = false;

    void push(Work work)
    {
        {
            QMutexLocker lock(&mutex);
            jobs.push_back(std::move(work));
            if (scheduled)
                return;
            scheduled = true;
        }
        schedule();
    }

    void schedule()
    {
        pagePool()->async([self = shared_from_this()] { self->runOne(); });
    }

    // One job per turn of the pool, so strands of other pages get their share of the threads.
    void runOne()
    {
        Work job;
        {
            QMutexLocker lock(&mutex);
            if (jobs.empty()) {
                scheduled = false;
                return;
            }
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        if (!isCancelled(token))
            job();
        job = nullptr;
        {
            QMutexLocker lock(&mutex);
            if (jobs.empty()) {
                scheduled = false;
                return;
            }
        }
        schedule();
    }
};

PageWorkQueue::PageWorkQueue(QString label, CancelToken token) : m_strand(std::make_shared<Strand>())
{
    m_strand->label = std::move(label);
    m_strand->token = token ? std::move(token) : makeCancelToken();
}

PageWorkQueue::~PageWorkQueue()
{
    // Jobs not started yet would only be skipped; dropping them here frees what they hold now.
    // Dropping them is all that happens on this (main) thread: a running job is not waited for.
    std::deque<Work> dropped;
    {
        QMutexLocker lock(&m_strand->mutex);
        if (isCancelled(m_strand->token))
            dropped.swap(m_strand->jobs);
    }
}

const QString &PageWorkQueue::label() const
{
    return m_strand->label;
}

const CancelToken &PageWorkQueue::cancelToken() const
{
    return m_strand->token;
}

void PageWorkQueue::async(Work work)
{
    if (work)
        m_strand->push(std::move(work));
}

void PageWorkQueue::asyncThenMain(std::function<Work()> work)
{
    CancelToken token = m_strand->token;
    m_strand->push([token, work = std::move(work)] {
        Work apply = work();
        platform::dispatch::Queue::main()->async([token, apply = std::move(apply)] {
            if (!isCancelled(token))
                apply();
        });
    });
}

int PageWorkQueue::poolThreadCount()
{
    return std::clamp(QThread::idealThreadCount() / 2, 2, 4);
}
