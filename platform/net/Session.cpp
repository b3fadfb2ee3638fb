/*
 * Runs URL tasks through a core that a session creates only when it first needs one. The task
 * makers fill in a TaskSpec, Session::makeTask settles the completion queue, and the core makes
 * the task, which later passes resume and cancel back to that core. The core comes from the
 * network module when it loads; otherwise UnavailableSessionCore ends tasks with an error. The
 * session's mutex guards the core pointer, the delegate and the flag of a session invalidated
 * before it had a core.
 */
#include "platform/net/Session.h"

#include "platform/foundation/Log.h"
#include "platform/net/CookieStorage.h"
#include "platform/net/NetError.h"
#include "platform/net/Request.h"
#include "platform/net/SessionCore.h"

#include <QFile>
#include <QMutexLocker>

#include <atomic>

namespace platform::net {

namespace {

// Numbers the sessions for their queue labels: the first gets "net.session.1", the second
// "net.session.2".
std::atomic<quint64> g_nextSessionNumber{1};

} // namespace

// The core of a session whose network module could not be loaded, or that was invalidated
// before it ran anything: each task completes once with the reason (or -999 after a cancel).
class UnavailableSessionCore final : public SessionCore
{
public:
    UnavailableSessionCore(Error reason, dispatch::QueueRef delegateQueue, bool invalidated)
        : m_reason(std::move(reason)), m_delegateQueue(std::move(delegateQueue)), m_invalidated(invalidated)
    {
    }

    TaskRef makeTask(TaskSpec spec) override
    {
        // The identifier is taken atomically before the lock, so no two tasks of this core share
        // one, though threads may append theirs out of number order.
        TaskRef task = newTask(m_nextTaskIdentifier.fetch_add(1), std::move(spec));
        QMutexLocker lock(&m_mutex);
        m_tasks.append(task);
        return task;
    }

    void resume(const TaskRef &task) override
    {
        Task::State expected = Task::State::Suspended;
        // Only a suspended task starts, so a second resume, or one after a cancel, does nothing.
        // With no transfer to wait for, the task completes at once: with -999 if the core was
        // invalidated, else with the stored reason.
        if (task->m_state.compare_exchange_strong(expected, Task::State::Running))
            complete(task, isInvalidated() ? URLError::make(URLError::Cancelled, task->m_request->url()) : m_reason);
    }

    void cancel(const TaskRef &task) override { complete(task, URLError::make(URLError::Cancelled, task->m_request->url())); }

    void getTasks(std::function<void(const QList<TaskRef> &)> completion) override
    {
        QList<TaskRef> tasks;
        {
            QMutexLocker lock(&m_mutex);
            tasks = m_tasks;
        }
        m_delegateQueue->async([tasks, completion = std::move(completion)] { completion(tasks); });
    }

    void invalidate(bool cancelTasks) override
    {
        QList<TaskRef> tasks;
        {
            QMutexLocker lock(&m_mutex);
            m_invalidated = true;
            tasks = m_tasks;
        }
        // Works on a copy with the mutex released, because cancel ends in complete, which locks
        // the same non-recursive mutex and changes m_tasks. Without cancelTasks the tasks stay
        // listed, and resuming one later ends it with -999.
        if (cancelTasks) {
            for (const TaskRef &task : tasks)
                cancel(task);
        }
    }

    bool isInvalidated() const override
    {
        QMutexLocker lock(&m_mutex);
        return m_invalidated;
    }

    std::shared_ptr<CookieStorage> cookieStorage() const override { return nullptr; }

    void reset(std::function<void()> completion) override { m_delegateQueue->async(std::move(completion)); }

private:
    void complete(const TaskRef &task, const Error &error)
    {
        // The exchange picks one winner when resume and cancel race: the call that finds the task
        // not yet completed goes on, any later one returns, so the completion is queued once.
        const Task::State was = task->m_state.exchange(Task::State::Completed);
        if (was == Task::State::Completed)
            return;
        {
            QMutexLocker lock(&m_mutex);
            // The task holds the core and this list holds the task; removing it breaks that ring
            // of ownership.
            m_tasks.removeOne(task);
        }
        DataCompletion data = std::move(task->m_dataCompletion);
        DownloadCompletion download = std::move(task->m_downloadCompletion);
        task->m_callbackQueue->async([data = std::move(data), download = std::move(download), error] {
            if (data)
                data({}, std::nullopt, error);
            if (download)
                download({}, std::nullopt, error);
        });
    }

    const Error m_reason;
    const dispatch::QueueRef m_delegateQueue;
    std::atomic<quint64> m_nextTaskIdentifier{1};
    mutable QMutex m_mutex;
    QList<TaskRef> m_tasks;
    bool m_invalidated = false;
};

// --- SessionCore -------------------------------------------------------------------------------

SessionCore::~SessionCore() = default;

// The core must already be owned by a shared_ptr, or shared_from_this throws. Each task shares
// that ownership, so the core can outlive its session while a task is kept.
TaskRef SessionCore::newTask(quint64 identifier, TaskSpec spec)
{
    auto task = TaskRef(new Task(shared_from_this(), identifier, spec.kind, std::move(spec.request), std::move(spec.body)));
    task->m_dataCompletion = std::move(spec.dataCompletion);
    task->m_downloadCompletion = std::move(spec.downloadCompletion);
    task->m_progress = std::move(spec.downloadProgress);
    task->m_uploadProgress = std::move(spec.uploadProgress);
    task->m_synchronous = spec.synchronous;
    task->m_callbackQueue = std::move(spec.completionQueue);
    return task;
}

NetworkModule *networkModule(Error *error)
{
    // Asked once: a module that failed to load does not load later.
    static Error failure;
    // The initialiser runs once even when several threads arrive together, and it writes failure
    // before any of them gets past this line, so the later reads need no lock.
    static NetworkModule *const module = [] {
        NetworkModule *loaded = nullptr;
        failure = modules::load(QStringLiteral("network"), QStringLiteral("network"), loaded);
        return loaded;
    }();
    // On success the caller's error is left untouched.
    if (!module && error)
        *error = failure;
    return module;
}

// --- Task --------------------------------------------------------------------------------------

Task::Task(std::shared_ptr<SessionCore> core, quint64 identifier, Kind kind, std::shared_ptr<Request> request,
           QByteArray uploadBody)
    : m_core(std::move(core))
    , m_identifier(identifier)
    , m_kind(kind)
    , m_request(std::move(request))
    , m_uploadBody(std::move(uploadBody))
{
}

Task::~Task() = default;

void Task::resume()
{
    // Hands the core a shared pointer, so it can keep the task beyond this call; newTask creates
    // tasks under such a pointer.
    m_core->resume(shared_from_this());
}

void Task::cancel()
{
    m_core->cancel(shared_from_this());
}

// --- SessionDelegate ---------------------------------------------------------------------------

SessionDelegate::~SessionDelegate() = default;

void SessionDelegate::didReceiveChallenge(Session &, const TrustChallenge &,
                                          const std::function<void(ChallengeDisposition)> &completionHandler)
{
    // Answers within the call, so a delegate that does not override this gets the default handling
    // without delay.
    completionHandler(ChallengeDisposition::PerformDefaultHandling);
}

void SessionDelegate::didBecomeInvalid(Session &) {}

// --- Session -----------------------------------------------------------------------------------

std::shared_ptr<Session> Session::create(const SessionConfiguration &configuration,
                                         std::shared_ptr<SessionDelegate> delegate, dispatch::QueueRef delegateQueue)
{
    std::shared_ptr<Session> session(new Session(configuration, std::move(delegate), std::move(delegateQueue)));
    // Set after construction, since no shared_ptr owns the session while its constructor runs. It
    // is a weak pointer, so the session does not keep itself alive.
    session->m_self = session;
    return session;
}

// Without a delegate queue, callbacks run on the session's own serial queue. That fallback reads
// m_networkQueue, so the class must declare it before m_delegateQueue.
Session::Session(const SessionConfiguration &configuration, std::shared_ptr<SessionDelegate> delegate,
                 dispatch::QueueRef delegateQueue)
    : m_configuration(configuration)
    , m_networkQueue(dispatch::Queue::createSerial(QStringLiteral("net.session.%1").arg(g_nextSessionNumber.fetch_add(1))))
    , m_delegateQueue(delegateQueue ? std::move(delegateQueue) : m_networkQueue)
    , m_delegate(std::move(delegate))
{
}

Session::~Session() = default;

// Creates the core under the lock, so two threads cannot make two. Once set, m_core is not
// replaced, which keeps the returned reference valid for the life of the session. Other callers of
// this session wait here while the module loads.
SessionCore &Session::core() const
{
    QMutexLocker lock(&m_mutex);
    if (m_core)
        return *m_core;
    if (m_invalidatedWithoutCore) {
        // The empty Error is never delivered: the core starts out invalidated, so its resume
        // reports -999 instead.
        m_core = std::make_shared<UnavailableSessionCore>(Error(), m_delegateQueue, true);
        return *m_core;
    }
    Error error;
    if (NetworkModule *module = networkModule(&error)) {
        SessionCoreSpec spec;
        spec.configuration = m_configuration;
        // The delegate moves to the core; from here on the session no longer holds it.
        spec.delegate = std::move(m_delegate);
        spec.networkQueue = m_networkQueue;
        spec.delegateQueue = m_delegateQueue;
        spec.session = m_self;
        m_core = module->createSessionCore(std::move(spec));
    } else {
        // UnavailableSessionCore makes no delegate calls, so the delegate is let go here.
        m_delegate.reset();
        m_core = std::make_shared<UnavailableSessionCore>(error, m_delegateQueue, false);
    }
    return *m_core;
}

const SessionConfiguration &Session::configuration() const
{
    return m_configuration;
}

const dispatch::QueueRef &Session::delegateQueue() const
{
    return m_delegateQueue;
}

TaskRef Session::makeTask(TaskSpec spec)
{
    // A synchronous task answers on the session's own thread, which its waiting worker never
    // depends on; any other on the queue it names, else the delegate's.
    if (spec.synchronous)
        spec.completionQueue = m_networkQueue;
    else if (!spec.completionQueue)
        spec.completionQueue = m_delegateQueue;
    // Making a task is enough to create the core and load the network module, even if the task is
    // never resumed.
    return core().makeTask(std::move(spec));
}

TaskRef Session::dataTask(std::shared_ptr<Request> request, DataCompletion completion)
{
    // The null queue makes makeTask choose the delegate's.
    return dataTask(std::move(request), nullptr, std::move(completion));
}

TaskRef Session::dataTask(std::shared_ptr<Request> request, dispatch::QueueRef completionQueue,
                          DataCompletion completion)
{
    TaskSpec spec;
    spec.request = std::move(request);
    spec.dataCompletion = std::move(completion);
    spec.completionQueue = std::move(completionQueue);
    return makeTask(std::move(spec));
}

TaskRef Session::synchronousDataTask(std::shared_ptr<Request> request, DataCompletion completion)
{
    TaskSpec spec;
    spec.request = std::move(request);
    spec.dataCompletion = std::move(completion);
    spec.synchronous = true;
    return makeTask(std::move(spec));
}

TaskRef Session::uploadTask(std::shared_ptr<Request> request, const QByteArray &body, DataCompletion completion)
{
    return uploadTask(std::move(request), body, nullptr, std::move(completion));
}

TaskRef Session::uploadTask(std::shared_ptr<Request> request, const QByteArray &body, UploadProgress progress,
                            DataCompletion completion)
{
    TaskSpec spec;
    spec.uploadProgress = std::move(progress);
    spec.kind = Task::Kind::Upload;
    spec.request = std::move(request);
    spec.body = body;
    spec.dataCompletion = std::move(completion);
    return makeTask(std::move(spec));
}

TaskRef Session::downloadTask(std::shared_ptr<Request> request, DownloadCompletion completion)
{
    return downloadTask(std::move(request), nullptr, std::move(completion));
}

TaskRef Session::downloadTask(std::shared_ptr<Request> request, DownloadProgress progress, DownloadCompletion completion)
{
    TaskSpec spec;
    spec.kind = Task::Kind::Download;
    spec.request = std::move(request);
    // The data completion stays empty for a download, which is why UnavailableSessionCore tests
    // both before calling.
    spec.downloadCompletion = std::move(completion);
    spec.downloadProgress = std::move(progress);
    return makeTask(std::move(spec));
}

void Session::getTasks(std::function<void(const QList<TaskRef> &)> completion)
{
    {
        QMutexLocker lock(&m_mutex);
        if (!m_core) { // nothing ever ran
            m_delegateQueue->async([completion = std::move(completion)] { completion({}); });
            return;
        }
    }
    // core() locks the session's mutex itself, so the block above must have released it first.
    core().getTasks(std::move(completion));
}

// Decides under the lock and acts after releasing it. Without a core, only the first call finds
// the delegate, so a repeated call does not announce the end twice.
void Session::invalidateAndCancel()
{
    std::shared_ptr<SessionCore> core;
    std::shared_ptr<SessionDelegate> delegate;
    {
        QMutexLocker lock(&m_mutex);
        if (m_core) {
            core = m_core;
        } else if (!m_invalidatedWithoutCore) {
            // Nothing ever ran: no module is loaded only to be told to stop.
            m_invalidatedWithoutCore = true;
            delegate = std::move(m_delegate);
            m_delegate.reset();
        }
    }
    if (core) {
        core->invalidate(true);
        return;
    }
    if (delegate) {
        // The block keeps the delegate alive until it runs but holds the session weakly: if the
        // session has gone by then, the delegate is not told.
        m_delegateQueue->async([delegate, session = m_self] {
            if (const auto s = session.lock())
                delegate->didBecomeInvalid(*s);
        });
    }
}

void Session::finishTasksAndInvalidate()
{
    bool hasCore = false;
    {
        QMutexLocker lock(&m_mutex);
        hasCore = bool(m_core);
    }
    // With no core there are no tasks to let finish, so both ways of invalidating come to the
    // same.
    if (!hasCore)
        return invalidateAndCancel();
    core().invalidate(false);
}

bool Session::isInvalidated() const
{
    {
        QMutexLocker lock(&m_mutex);
        // Answers from the flag, so merely asking does not load the module.
        if (!m_core)
            return m_invalidatedWithoutCore;
    }
    return core().isInvalidated();
}

std::shared_ptr<CookieStorage> Session::cookieStorage() const
{
    // Unlike isInvalidated, this creates the core if there is none; the answer is null when the
    // network module could not be loaded.
    return core().cookieStorage();
}

void Session::reset(std::function<void()> completion)
{
    // Also creates the core if needed. UnavailableSessionCore has nothing to clear and just queues
    // the completion on the delegate's queue.
    core().reset(std::move(completion));
}

} // namespace platform::net
