#include "platform/foundation/Dispatch.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QRunnable>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QWaitCondition>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace platform::dispatch {

namespace {

thread_local std::weak_ptr<Queue> t_currentQueue;

// Marks the running thread as belonging to `queue` while work runs.
class CurrentQueueScope
{
public:
    explicit CurrentQueueScope(const std::weak_ptr<Queue> &queue) : m_previous(t_currentQueue)
    {
        t_currentQueue = queue;
    }
    ~CurrentQueueScope() { t_currentQueue = m_previous; }

private:
    std::weak_ptr<Queue> m_previous;
};

void postTo(QObject *receiver, Work work)
{
    QMetaObject::invokeMethod(receiver, std::move(work), Qt::QueuedConnection);
}

// Work on its way to the main queue, as one posted event: the event holds the work itself, so a
// hop to the main queue costs one allocation besides the work's own, and its delivery no slot
// call. It goes as a meta-call, so whoever delivers the pending meta-calls (a frame that waits
// for work of earlier turns) delivers it too, in the order it was posted among them. Work the
// application never ran is let go, not destroyed, once the application object is going: it goes
// with the application's pending events, under the lock of their list, and a screen it held would
// reach for that lock as it is destroyed (the process hung there). The process is ending; what
// the work held goes with it. (A worker that holds a screen hands it to the main queue to be let
// go: at the end that is this.)
class MainWorkEvent final : public QEvent
{
public:
    explicit MainWorkEvent(Work work) : QEvent(QEvent::MetaCall), m_work(std::move(work)) {}
    MainWorkEvent(const MainWorkEvent &) = delete;
    MainWorkEvent &operator=(const MainWorkEvent &) = delete;
    ~MainWorkEvent() override
    {
        if (m_work && QCoreApplication::closingDown())
            new Work(std::move(m_work));
    }

    void run()
    {
        Work work = std::move(m_work);
        m_work = nullptr;
        if (work)
            work();
    }

private:
    Work m_work;
};

// Receives the main queue's work on the main thread. Made once, on first use, and never
// destroyed: work may be posted to it until the very end of the process.
class MainWorkReceiver final : public QObject
{
public:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::MetaCall) {
            if (auto *work = dynamic_cast<MainWorkEvent *>(event)) {
                work->run();
                return true;
            }
        }
        return QObject::event(event);
    }
};

QObject *mainWorkReceiver(QCoreApplication *app)
{
    static QObject *const receiver = [app] {
        auto *made = new MainWorkReceiver;
        if (made->thread() != app->thread())
            made->moveToThread(app->thread());
        return made;
    }();
    return receiver;
}

class MainQueue final : public Queue
{
public:
    MainQueue() : Queue(Kind::Main, QStringLiteral("com.apple.main-thread")) {}

    void async(Work work) override
    {
        QCoreApplication *app = QCoreApplication::instance();
        if (!app) {
            // After the application object (the process is ending): never run, and let go
            // without being destroyed here, on a thread where a screen it held must not go.
            qWarning("main queue used without an application object; work dropped");
            new Work(std::move(work));
            return;
        }
        QCoreApplication::postEvent(mainWorkReceiver(app), new MainWorkEvent(std::move(work)));
    }
};

class SerialQueue final : public Queue
{
public:
    // The thread starts with the queue's first work: a queue made and never given any (a session
    // that runs no task) costs no thread.
    explicit SerialQueue(const QString &label) : Queue(Kind::Serial, label)
    {
        m_thread = new QThread;
        m_thread->setObjectName(label);
        m_receiver = new QObject;
        m_receiver->moveToThread(m_thread);
        QObject::connect(m_thread, &QThread::finished, m_receiver, &QObject::deleteLater);
    }

    ~SerialQueue() override
    {
        if (!m_started.load()) {
            // Never started: nothing runs on the thread, and its receiver goes here.
            delete m_receiver;
            delete m_thread;
            return;
        }
        m_thread->quit();
        if (QThread::currentThread() == m_thread) {
            // The last reference went from inside the queue's own work: let the thread end by itself.
            QObject::connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
        } else {
            m_thread->wait();
            delete m_thread;
        }
    }

    bool hasBeenGivenWork() const override { return m_givenWork.load(); }

    void async(Work work) override
    {
        m_givenWork.store(true);
        std::weak_ptr<Queue> self = weak_from_this();
        // Posted before the thread runs, the work waits in its queue for the event loop.
        postTo(m_receiver, [self, work = std::move(work)] {
            CurrentQueueScope scope(self);
            work();
        });
        std::call_once(m_start, [this] {
            m_thread->start();
            m_started.store(true);
        });
    }

private:
    QThread *m_thread = nullptr;
    QObject *m_receiver = nullptr;
    std::once_flag m_start;
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_givenWork{false};
};

// Lowers the calling thread below the main thread, once per thread. Linux keeps a nice value for
// each thread of its own; elsewhere the thread runs as it is.
void runAtUtilityPriority()
{
    thread_local bool lowered = false;
    if (lowered)
        return;
    lowered = true;
#ifdef Q_OS_LINUX
    constexpr int kUtilityNice = 10;
    setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), kUtilityNice);
#endif
}

class ConcurrentQueue;

// The concurrent queues alive. A thread that drew text keeps font caches that end with the
// thread and need the application's fonts, so every queue's threads end with the application
// object: a queue kept in a static would end them only at the process's exit, after it.
struct LiveQueues
{
    QMutex mutex;
    std::vector<ConcurrentQueue *> queues;
    // Whether the application object (the next, where one went) is to end them.
    bool registered = false;
};

LiveQueues &liveQueues()
{
    static LiveQueues live;
    return live;
}

void finishLiveQueues();

class ConcurrentQueue final : public Queue
{
public:
    ConcurrentQueue(const QString &label, int maximumThreads, Priority priority)
        : Queue(Kind::Concurrent, label), m_utility(priority == Priority::Utility)
    {
        if (maximumThreads > 0)
            m_pool.setMaxThreadCount(maximumThreads);
        LiveQueues &live = liveQueues();
        QMutexLocker lock(&live.mutex);
        if (!live.registered) {
            qAddPostRoutine(finishLiveQueues);
            live.registered = true;
        }
        live.queues.push_back(this);
    }

    ~ConcurrentQueue() override
    {
        {
            LiveQueues &live = liveQueues();
            QMutexLocker lock(&live.mutex);
            std::erase(live.queues, this);
        }
        m_pool.waitForDone();
    }

    // Waits for the queue's work and ends its threads (the pool starts new ones for later work).
    void finishThreads() { m_pool.waitForDone(); }

    void async(Work work) override
    {
        std::weak_ptr<Queue> self = weak_from_this();
        // The pool's threads are this queue's alone, so a lowered one stays with work of its kind.
        m_pool.start([self, utility = m_utility, work = std::move(work)] {
            if (utility)
                runAtUtilityPriority();
            CurrentQueueScope scope(self);
            work();
        });
    }

private:
    const bool m_utility;
    QThreadPool m_pool;
};

void finishLiveQueues()
{
    LiveQueues &live = liveQueues();
    std::vector<QueueRef> queues;
    {
        QMutexLocker lock(&live.mutex);
        live.registered = false;
        for (ConcurrentQueue *queue : live.queues)
            // One whose last owner has let it go is ending its threads itself.
            if (QueueRef held = queue->weak_from_this().lock())
                queues.push_back(std::move(held));
    }
    // Not under the lock: work that ends may let a queue go, whose end takes the lock.
    for (const QueueRef &queue : queues)
        std::static_pointer_cast<ConcurrentQueue>(queue)->finishThreads();
}

} // namespace

Queue::Queue(Kind kind, QString label) : m_kind(kind), m_label(std::move(label)) {}

Queue::~Queue() = default;

QueueRef Queue::main()
{
    static const QueueRef queue = std::make_shared<MainQueue>();
    return queue;
}

QueueRef Queue::createSerial(const QString &label)
{
    return std::make_shared<SerialQueue>(label);
}

QueueRef Queue::createConcurrent(const QString &label, int maximumThreads, Priority priority)
{
    return std::make_shared<ConcurrentQueue>(label, maximumThreads, priority);
}

QueueRef Queue::global()
{
    static const QueueRef queue = createConcurrent(QStringLiteral("global"));
    return queue;
}

QueueRef Queue::current()
{
    if (QueueRef queue = t_currentQueue.lock())
        return queue;
    QCoreApplication *app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread())
        return main();
    return nullptr;
}

bool Queue::isCurrent() const
{
    if (m_kind == Kind::Main) {
        QCoreApplication *app = QCoreApplication::instance();
        return app && QThread::currentThread() == app->thread();
    }
    const QueueRef running = t_currentQueue.lock();
    return running.get() == this;
}

void Queue::sync(const Work &work)
{
    if (!work)
        return;
    if (m_kind != Kind::Concurrent && isCurrent()) {
        work();
        return;
    }
    QSemaphore done;
    async([&] {
        work();
        done.release();
    });
    done.acquire();
}

void Queue::after(int milliseconds, Work work)
{
    QueueRef self = shared_from_this();
    auto start = [self, milliseconds, work = std::move(work)]() mutable {
        // The timer lives on the main thread; the work then goes to this queue.
        QTimer::singleShot(std::max(0, milliseconds), QCoreApplication::instance(),
                           [self, work = std::move(work)]() mutable { self->async(std::move(work)); });
    };
    if (Queue::main()->isCurrent())
        start();
    else
        Queue::main()->async(std::move(start));
}

struct Group::State
{
    QMutex mutex;
    QWaitCondition idle;
    int count = 0;
    std::vector<std::pair<QueueRef, Work>> notifications;
};

Group::Group() : d(std::make_shared<State>()) {}

void Group::enter()
{
    QMutexLocker lock(&d->mutex);
    ++d->count;
}

void Group::leave()
{
    std::vector<std::pair<QueueRef, Work>> ready;
    {
        QMutexLocker lock(&d->mutex);
        if (d->count <= 0) {
            qWarning("Group::leave without a matching enter");
            return;
        }
        if (--d->count == 0) {
            ready.swap(d->notifications);
            d->idle.wakeAll();
        }
    }
    for (auto &[queue, work] : ready)
        queue->async(std::move(work));
}

void Group::notify(const QueueRef &queue, Work work)
{
    if (!queue || !work)
        return;
    {
        QMutexLocker lock(&d->mutex);
        if (d->count > 0) {
            d->notifications.emplace_back(queue, std::move(work));
            return;
        }
    }
    queue->async(std::move(work));
}

bool Group::wait(int timeoutMilliseconds)
{
    QMutexLocker lock(&d->mutex);
    QDeadlineTimer deadline = timeoutMilliseconds < 0 ? QDeadlineTimer(QDeadlineTimer::Forever)
                                                      : QDeadlineTimer(timeoutMilliseconds);
    while (d->count > 0) {
        if (!d->idle.wait(&d->mutex, deadline))
            return d->count == 0;
    }
    return true;
}

void Group::async(const QueueRef &queue, Work work)
{
    if (!queue || !work)
        return;
    enter();
    Group self = *this;
    queue->async([self, work = std::move(work)]() mutable {
        work();
        self.leave();
    });
}

struct Semaphore::State
{
    QSemaphore semaphore;
};

Semaphore::Semaphore(int value) : d(std::make_unique<State>())
{
    if (value > 0)
        d->semaphore.release(value);
}

Semaphore::~Semaphore() = default;

void Semaphore::signal()
{
    d->semaphore.release();
}

bool Semaphore::wait(int timeoutMilliseconds)
{
    if (timeoutMilliseconds < 0) {
        d->semaphore.acquire();
        return true;
    }
    return d->semaphore.tryAcquire(1, timeoutMilliseconds);
}

bool runMainUntil(const std::function<bool()> &condition, int timeoutMilliseconds)
{
    QElapsedTimer timer;
    timer.start();
    // Every answer of the condition counts: one that takes what it waits for (a line from a
    // queue, say) must not be asked again after saying yes, or what it took is lost.
    for (;;) {
        if (condition())
            return true;
        if (timer.elapsed() >= timeoutMilliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (condition())
            return true;
        QThread::msleep(1);
    }
}

void runMainFor(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
}

} // namespace platform::dispatch
