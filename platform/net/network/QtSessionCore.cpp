// The network module: sessions' cores and cookie stores over Qt's network layer. Loaded when a
// session first runs a task or a cookie store is first wanted.

#include "platform/foundation/FileLocations.h"
#include "platform/foundation/Log.h"
#include "platform/net/NetError.h"
#include "platform/net/Request.h"
#include "platform/net/Session.h"
#include "platform/net/SessionCore.h"
#include "platform/net/network/MemoryCookieStorage.h"
#include "platform/net/network/QtNetworkErrors.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <atomic>
#include <vector>

namespace platform::net {

namespace {

// Lends the session's cookie store to Qt's network layer.
class StorageJar final : public QNetworkCookieJar
{
public:
    explicit StorageJar(std::shared_ptr<CookieStorage> storage) : m_storage(std::move(storage)) {}

    QList<QNetworkCookie> cookiesForUrl(const QUrl &url) const override { return m_storage->cookiesForUrl(url); }
    bool setCookiesFromUrl(const QList<QNetworkCookie> &cookies, const QUrl &url) override
    {
        m_storage->setCookiesFromUrl(cookies, url);
        return true;
    }

private:
    std::shared_ptr<CookieStorage> m_storage;
};

QNetworkRequest::CacheLoadControl cacheControlFor(CachePolicy policy)
{
    switch (policy) {
    case CachePolicy::ReloadIgnoringLocalCacheData:
    case CachePolicy::ReloadIgnoringLocalAndRemoteCacheData:
        return QNetworkRequest::AlwaysNetwork;
    case CachePolicy::ReturnCacheDataElseLoad:
        return QNetworkRequest::PreferCache;
    case CachePolicy::ReturnCacheDataDontLoad:
        return QNetworkRequest::AlwaysCache;
    case CachePolicy::UseProtocolCachePolicy:
        break;
    }
    return QNetworkRequest::PreferNetwork;
}

// Network-layer failures (codes below 100) mean no usable response; content, protocol and
// server errors come with an HTTP status, which the caller judges.
bool isTransportFailure(QNetworkReply::NetworkError error)
{
    return error != QNetworkReply::NoError && int(error) < 100;
}

// Qt now and then ends a reply whose connection closed before the announced length without an
// error; a body shorter than its Content-Length is a lost connection, never a complete reply.
bool isCutShort(QNetworkReply *reply, qint64 received)
{
    if (reply->operation() == QNetworkAccessManager::HeadOperation)
        return false;
    bool known = false;
    const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    static const QByteArray kContentEncoding("Content-Encoding");
    const QByteArray encoding = reply->rawHeader(kContentEncoding).trimmed().toLower();
    // A compressed body is measured before Qt inflates it.
    if (!known || !(encoding.isEmpty() || encoding == "identity"))
        return false;
    return received < announced;
}

// A header that would change the shape of the request on the wire (a name that is not an HTTP
// token, a value with a line break) is not sent.
bool isSendableHeader(const QByteArray &name, const QByteArray &value)
{
    static const QByteArray kTokenPunctuation("!#$%&'*+-.^_`|~");
    if (name.isEmpty())
        return false;
    for (const char c : name) {
        const bool alphanumeric = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!alphanumeric && !kTokenPunctuation.contains(c))
            return false;
    }
    return !value.contains('\r') && !value.contains('\n') && !value.contains('\0');
}

} // namespace

// Where tasks of a session run: a thread whose event loop owns one network access manager, the
// time-out timer of the tasks there and their list. A session has two: the main thread's, for
// the tasks that complete on the main queue, and its own serial queue's, for the others and the
// synchronous ones. Everything but `queue` is touched on that thread only.
struct NetworkLane
{
    dispatch::QueueRef queue;
    QNetworkAccessManager *manager = nullptr;
    QTimer *idleTimer = nullptr;
    qint64 idleDue = 0;
    std::vector<TaskRef> waiting;
};

// The shared state of a session and its tasks. Everything that touches Qt's network objects runs
// on the thread of the task's lane, which owns them. Every job queued on the session's queues
// holds the core: a serial queue ends with the core, and a job still waiting on an ended queue
// would be lost.
class QtSessionCore final : public SessionCore
{
public:
    explicit QtSessionCore(SessionCoreSpec spec)
        : m_configuration(spec.configuration)
        , m_networkQueue(std::move(spec.networkQueue))
        , m_delegateQueue(std::move(spec.delegateQueue))
        , m_sessionForDelegate(std::move(spec.session))
        , m_delegate(std::move(spec.delegate))
        , m_cookies(m_configuration.cookieStorageForNewSession())
    {
        m_ownLane.queue = m_networkQueue;
        m_mainLane.queue = dispatch::Queue::main();
        m_clock.start();
    }

    ~QtSessionCore() override
    {
        // Each manager belongs to its lane's thread; a deferred delete still runs when the
        // session's own thread ends with its queue.
        for (NetworkLane *lane : {&m_ownLane, &m_mainLane}) {
            if (lane->manager)
                lane->manager->deleteLater();
        }
    }

    TaskRef makeTask(TaskSpec spec) override
    {
        const bool synchronous = spec.synchronous;
        TaskRef task = newTask(m_nextTaskIdentifier.fetch_add(1), std::move(spec));
        task->m_onMainThread = !synchronous && task->m_callbackQueue->kind() == dispatch::Queue::Kind::Main;
        if (task->m_onMainThread)
            m_mainLaneUsed.store(true);
        QMutexLocker lock(&m_mutex);
        m_tasks.append(task);
        return task;
    }

    void resume(const TaskRef &task) override
    {
        Task::State expected = Task::State::Suspended;
        if (!task->m_state.compare_exchange_strong(expected, Task::State::Running))
            return;
        // Resumed on its lane's own thread (a task that completes on the main queue, resumed
        // there), the task goes out at once: a trip through the queue would only come back to
        // this thread, one turn of its loop later. Its completion still goes through its queue.
        NetworkLane &lane = laneOf(task);
        if (lane.queue->isCurrent()) {
            start(task);
            return;
        }
        lane.queue->async([self = strongSelf(), task] { self->start(task); });
    }

    void cancel(const TaskRef &task) override
    {
        Task::State state = task->m_state.load();
        while (state == Task::State::Suspended || state == Task::State::Running) {
            if (task->m_state.compare_exchange_weak(state, Task::State::Canceling))
                break;
        }
        if (state == Task::State::Completed || state == Task::State::Canceling)
            return;
        laneOf(task).queue->async([self = strongSelf(), task] { self->abort(task); });
    }

    void getTasks(std::function<void(const QList<TaskRef> &)> completion) override
    {
        QList<TaskRef> tasks;
        {
            QMutexLocker lock(&m_mutex);
            for (const TaskRef &task : m_tasks) {
                if (task->m_state.load() != Task::State::Completed)
                    tasks.append(task);
            }
        }
        m_delegateQueue->async([self = strongSelf(), tasks, completion = std::move(completion)] { completion(tasks); });
    }

    void invalidate(bool cancelTasks) override
    {
        QList<TaskRef> tasks;
        {
            QMutexLocker lock(&m_mutex);
            if (m_invalidated)
                return;
            m_invalidated = true;
            tasks = m_tasks;
        }
        if (cancelTasks) {
            for (const TaskRef &task : tasks)
                cancel(task);
        }
        // With tasks left, the last one to finish tells the delegate; without, this does.
        notifyInvalidIfDone();
    }

    bool isInvalidated() const override
    {
        QMutexLocker lock(&m_mutex);
        return m_invalidated;
    }

    std::shared_ptr<CookieStorage> cookieStorage() const override { return m_cookies; }

    void reset(std::function<void()> completion) override
    {
        // Each lane forgets its connections on its own thread; the main thread's only when it
        // ever held any.
        const bool mainLane = m_mainLaneUsed.load();
        m_networkQueue->async([self = strongSelf(), mainLane, completion = std::move(completion)]() mutable {
            self->m_cookies->deleteAllCookies();
            clearCaches(self->m_ownLane);
            auto answer = [self, completion = std::move(completion)]() mutable {
                self->m_delegateQueue->async([self, completion = std::move(completion)] { completion(); });
            };
            if (!mainLane)
                return answer();
            self->m_mainLane.queue->async([self, answer = std::move(answer)]() mutable {
                clearCaches(self->m_mainLane);
                answer();
            });
        });
    }

    const SessionConfiguration m_configuration;
    // The session's own serial queue: its network thread, and the default delegate queue.
    const dispatch::QueueRef m_networkQueue;
    const dispatch::QueueRef m_delegateQueue;
    const std::weak_ptr<Session> m_sessionForDelegate;

private:
    std::shared_ptr<QtSessionCore> strongSelf() { return std::static_pointer_cast<QtSessionCore>(shared_from_this()); }
    std::weak_ptr<QtSessionCore> weakSelf() { return strongSelf(); }

    NetworkLane &laneOf(const TaskRef &task) { return task->m_onMainThread ? m_mainLane : m_ownLane; }

    static void clearCaches(NetworkLane &lane)
    {
        if (lane.manager) {
            lane.manager->clearAccessCache();
            lane.manager->clearConnectionCache();
        }
    }

    // Made on the lane's thread at its first task, and lives there.
    QNetworkAccessManager *manager(NetworkLane &lane)
    {
        if (!lane.manager) {
            lane.manager = new QNetworkAccessManager;
            // Without a jar (set, so none is made on demand) no cookie is sent or kept.
            lane.manager->setCookieJar(m_configuration.httpShouldSetCookies() ? new StorageJar(m_cookies) : nullptr);
            // Keeps request headers (credentials among them) on the origin they were meant for.
            lane.manager->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
            if (!m_configuration.diskCacheFolder().isEmpty()) {
                // One folder per lane: a disk cache is not shared between threads.
                auto *disk = new QNetworkDiskCache(lane.manager);
                disk->setCacheDirectory(QDir(m_configuration.diskCacheFolder())
                                            .filePath(&lane == &m_mainLane ? QStringLiteral("main") : QStringLiteral("own")));
                if (m_configuration.diskCacheMaximumBytes() > 0)
                    disk->setMaximumCacheSize(m_configuration.diskCacheMaximumBytes());
                lane.manager->setCache(disk);
            }
        }
        return lane.manager;
    }

    void start(const TaskRef &task)
    {
        if (task->m_finished || task->m_state.load() == Task::State::Canceling) {
            finish(task, {}, std::nullopt, URLError::make(URLError::Cancelled, task->m_request->url()));
            return;
        }
        if (isInvalidated()) {
            finish(task, {}, std::nullopt, URLError::make(URLError::Cancelled, task->m_request->url()));
            return;
        }
        const Request &request = *task->m_request;
        if (!request.url().isValid() || request.url().scheme().isEmpty()) {
            finish(task, {}, std::nullopt, URLError::make(URLError::BadURL, request.url()));
            return;
        }
        NetworkLane &lane = laneOf(task);
        task->m_started = true;
        QNetworkRequest networkRequest(request.url());
        for (const auto &[name, value] : request.allHTTPHeaderFields()) {
            const QByteArray rawName = name.toUtf8();
            const QByteArray rawValue = value.toUtf8();
            if (isSendableHeader(rawName, rawValue))
                networkRequest.setRawHeader(rawName, rawValue);
            else
                ZLOG_WARNING(QStringLiteral("header %1 left out: not sendable as given").arg(QString::fromUtf8(rawName.toPercentEncoding())));
        }
        QNetworkAccessManager *network = manager(lane);
        networkRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute, cacheControlFor(request.cachePolicy()));
        // Only a lane with a disk cache could keep the response.
        if (network->cache()
            && (request.cachePolicy() == CachePolicy::ReloadIgnoringLocalAndRemoteCacheData
                || request.cachePolicy() == CachePolicy::ReloadIgnoringLocalCacheData))
            networkRequest.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        networkRequest.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
        switch (request.redirectPolicy()) {
        case RedirectPolicy::SameOrigin:
            // The manager's own policy, given here all the same: a request without one is copied
            // by the manager to be given it, headers and attributes and all.
            networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
            break;
        case RedirectPolicy::NoLessSafe:
            networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
            break;
        case RedirectPolicy::Manual:
            networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
            break;
        }

        const QByteArray body = task->m_kind == Task::Kind::Upload ? task->m_uploadBody : request.httpBody();
        const QByteArray verb = request.httpMethod().toLatin1().toUpper();
        QNetworkReply *reply = nullptr;
        if (verb == "GET" && body.isEmpty())
            reply = network->get(networkRequest);
        else if (verb == "HEAD")
            reply = network->head(networkRequest);
        else
            reply = network->sendCustomRequest(networkRequest, verb, body);
        task->m_reply = reply;
        if (task->m_kind == Task::Kind::Download)
            startFile(task, reply);

        // The time-out counts from the last sign of activity, as the platform's request time-out:
        // a sign only moves the task's deadline, and the lane's one timer looks at it when due.
        task->m_idleInterval = qint64(qMin(request.timeoutInterval() * 1000.0, 2.0e9));
        task->m_idleDeadline = m_clock.elapsed() + task->m_idleInterval;
        lane.waiting.push_back(task);
        std::weak_ptr<Task> weakTask = task;
        auto activity = [self = weakSelf(), weakTask] {
            const auto core = self.lock();
            const TaskRef t = weakTask.lock();
            if (core && t)
                t->m_idleDeadline = core->m_clock.elapsed() + t->m_idleInterval;
        };
        // Every piece of the body that arrives is announced by readyRead (Qt's download progress
        // only ever follows one, held back to a few a second), and one of the body that goes out
        // by the upload progress.
        QObject::connect(reply, &QNetworkReply::readyRead, reply, activity);
        QObject::connect(reply, &QNetworkReply::uploadProgress, reply, activity);
        if (task->m_uploadProgress) {
            QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [weakTask](qint64 sent, qint64 total) {
                const TaskRef t = weakTask.lock();
                // Qt ends with (0, 0) once the body is gone: progress never goes back.
                if (!t || total <= 0 || sent <= t->m_sentReported)
                    return;
                const qint64 step = std::max<qint64>(total / 200, 64 * 1024);
                if (sent - t->m_sentReported < step && sent != total)
                    return;
                t->m_sentReported = sent;
                t->m_callbackQueue->async([progress = t->m_uploadProgress, sent, total] { progress(sent, total); });
            });
        }
        if (const qint64 most = request.maximumBodyBytes(); most > 0) {
            QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [weakTask, reply, most](qint64 received, qint64) {
                const TaskRef t = weakTask.lock();
                if (t && received > most && !t->m_tooLong) {
                    t->m_tooLong = true;
                    reply->abort();
                }
            });
            // A body that stops short of what it announced must not wait for its time-out: what
            // has arrived counts as soon as it arrives (a download's file is written first).
            QObject::connect(reply, &QNetworkReply::readyRead, reply, [weakTask, reply, most] {
                const TaskRef t = weakTask.lock();
                if (!t || t->m_tooLong)
                    return;
                const qint64 held = t->m_kind == Task::Kind::Download ? t->m_written : reply->bytesAvailable();
                if (held > most) {
                    t->m_tooLong = true;
                    reply->abort();
                }
            });
        }
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, activity);
        // Same-origin redirects keep the scheme, so only an https request meets a certificate.
        if (request.url().scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0) {
            QObject::connect(reply, &QNetworkReply::sslErrors, reply,
                             [self = weakSelf(), weakTask, reply](const QList<QSslError> &errors) {
                                 const auto core = self.lock();
                                 const TaskRef t = weakTask.lock();
                                 if (core && t)
                                     core->answerTrust(t, reply, errors);
                             });
        }
        QObject::connect(reply, &QNetworkReply::finished, reply, [self = weakSelf(), weakTask, reply] {
            const auto core = self.lock();
            const TaskRef t = weakTask.lock();
            if (core && t)
                core->replyFinished(t, reply);
            reply->deleteLater();
        });
        armIdleTimer(lane, task->m_idleDeadline);
    }

    // A download writes its body into a file of the caches folder while it arrives: a body of
    // hundreds of megabytes never sits in memory. The reply keeps at most one buffer's worth.
    void startFile(const TaskRef &task, QNetworkReply *reply)
    {
        QDir().mkpath(FileLocations::cachesFolder());
        const QString location = QDir(FileLocations::cachesFolder())
                                     .filePath(QStringLiteral("download-%1.tmp").arg(QUuid::createUuid().toString(QUuid::WithoutBraces)));
        auto file = std::make_unique<QFile>(location);
        if (!file->open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return; // finish() reports the failure
        task->m_file = std::move(file);
        reply->setReadBufferSize(1 << 20);
        std::weak_ptr<Task> weakTask = task;
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [self = weakSelf(), weakTask, reply] {
            const auto core = self.lock();
            const TaskRef t = weakTask.lock();
            if (core && t)
                core->writeBody(t, reply);
        });
    }

    void writeBody(const TaskRef &task, QNetworkReply *reply)
    {
        if (!task->m_file || !task->m_file->isOpen())
            return;
        const QByteArray chunk = reply->readAll();
        if (chunk.isEmpty())
            return;
        if (task->m_file->write(chunk) != chunk.size()) {
            task->m_file->close();
            task->m_file->remove();
            task->m_file.reset();
            reply->abort();
            return;
        }
        task->m_written += chunk.size();
        if (!task->m_progress)
            return;
        bool known = false;
        const qint64 expected = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        const qint64 total = known ? expected : -1;
        // A report every half per cent (or 256 KB without a total) keeps the delegate queue calm.
        const qint64 step = total > 0 ? std::max<qint64>(total / 200, 64 * 1024) : 256 * 1024;
        if (task->m_written - task->m_reported < step && task->m_written != total)
            return;
        task->m_reported = task->m_written;
        task->m_callbackQueue->async([self = strongSelf(), progress = task->m_progress, written = task->m_written, total] {
            progress(written, total);
        });
    }

    // Keeps the lane's timer due at the earliest deadline of its running tasks.
    void armIdleTimer(NetworkLane &lane, qint64 deadline)
    {
        if (!lane.idleTimer) {
            // Made on the lane's thread with its manager, and goes with it.
            lane.idleTimer = new QTimer(manager(lane));
            lane.idleTimer->setSingleShot(true);
            NetworkLane *const owner = &lane;
            QObject::connect(lane.idleTimer, &QTimer::timeout, lane.idleTimer, [self = weakSelf(), owner] {
                if (const auto core = self.lock())
                    core->idleTimerDue(*owner);
            });
        }
        if (lane.idleTimer->isActive() && lane.idleDue <= deadline)
            return;
        lane.idleDue = deadline;
        lane.idleTimer->start(int(qBound<qint64>(0, deadline - m_clock.elapsed(), qint64(2.0e9))));
    }

    // Ends the lane's tasks whose deadline has passed; the others keep running, the timer set
    // for the next deadline.
    void idleTimerDue(NetworkLane &lane)
    {
        const qint64 now = m_clock.elapsed();
        std::vector<TaskRef> expired;
        for (const TaskRef &task : lane.waiting) {
            if (task->m_idleDeadline <= now)
                expired.push_back(task);
        }
        for (const TaskRef &task : expired) {
            // Emits finished at once, which takes the task off the list.
            if (QNetworkReply *reply = task->m_reply) {
                task->m_timedOut = true;
                reply->abort();
            }
        }
        if (lane.waiting.empty())
            return;
        qint64 next = lane.waiting.front()->m_idleDeadline;
        for (const TaskRef &task : lane.waiting)
            next = std::min(next, task->m_idleDeadline);
        armIdleTimer(lane, next);
    }

    void abort(const TaskRef &task)
    {
        if (task->m_finished)
            return;
        if (task->m_reply) {
            // Emits finished at once, which completes the task as cancelled.
            task->m_reply->abort();
            return;
        }
        if (!task->m_started)
            finish(task, {}, std::nullopt, URLError::make(URLError::Cancelled, task->m_request->url()));
    }

    void answerTrust(const TaskRef &task, QNetworkReply *reply, const QList<QSslError> &errors)
    {
        TrustChallenge challenge;
        challenge.host = reply->url().host();
        challenge.port = reply->url().port(reply->url().scheme() == QLatin1String("https") ? 443 : 80);
        for (const QSslError &error : errors)
            challenge.errors.append(error.errorString());
        for (const QSslCertificate &certificate : reply->sslConfiguration().peerCertificateChain())
            challenge.certificateChain.append(certificate.toDer());
        const ChallengeDisposition disposition = askDelegate(task, challenge);
        if (disposition == ChallengeDisposition::UseCredential)
            reply->ignoreSslErrors(errors);
        else
            task->m_trustRefused = true;
    }

    // Qt needs the answer before the signal returns. A task on the main thread asks there, where
    // it completes, so the main thread never waits for another queue. On the session's own
    // thread the delegate is asked inline when its queue is that thread, else on its queue while
    // this thread waits.
    ChallengeDisposition askDelegate(const TaskRef &task, const TrustChallenge &challenge)
    {
        const std::shared_ptr<SessionDelegate> delegate = currentDelegate();
        const std::shared_ptr<Session> session = m_sessionForDelegate.lock();
        if (!delegate || !session)
            return ChallengeDisposition::PerformDefaultHandling;
        // Reply signals do not run inside a job of the session's queue, so its thread is known by
        // the queue's identity, not by asking which queue is current.
        const dispatch::QueueRef &queue = task->m_onMainThread ? task->m_callbackQueue : m_delegateQueue;
        if (task->m_onMainThread || queue == m_networkQueue) {
            ChallengeDisposition answer = ChallengeDisposition::PerformDefaultHandling;
            bool answered = false;
            delegate->didReceiveChallenge(*session, challenge, [&answer, &answered](ChallengeDisposition d) {
                if (answered)
                    return;
                answered = true;
                answer = d;
            });
            return answer;
        }
        auto answer = std::make_shared<std::atomic<int>>(int(ChallengeDisposition::PerformDefaultHandling));
        auto done = std::make_shared<dispatch::Semaphore>(0);
        queue->async([delegate, session, challenge, answer, done] {
            bool answered = false;
            delegate->didReceiveChallenge(*session, challenge, [answer, done, &answered](ChallengeDisposition d) {
                if (answered)
                    return;
                answered = true;
                answer->store(int(d));
                done->signal();
            });
            if (!answered) // an answer that never comes counts as the standard check
                done->signal();
        });
        done->wait(30000);
        return ChallengeDisposition(answer->load());
    }

    std::shared_ptr<SessionDelegate> currentDelegate() const
    {
        QMutexLocker lock(&m_mutex);
        return m_delegate;
    }

    void replyFinished(const TaskRef &task, QNetworkReply *reply)
    {
        task->m_reply = nullptr;
        std::vector<TaskRef> &waiting = laneOf(task).waiting;
        waiting.erase(std::remove(waiting.begin(), waiting.end(), task), waiting.end());
        const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        std::optional<Response> response;
        if (statusAttribute.isValid()) {
            // The reply's own list of headers, shared rather than copied pair by pair.
            response.emplace();
            response->url = reply->url();
            response->statusCode = statusAttribute.toInt();
            response->headers = reply->rawHeaderPairs();
        }
        const bool streamed = task->m_kind == Task::Kind::Download;
        if (streamed && reply->isOpen())
            writeBody(task, reply);
        const QByteArray data = !streamed && reply->isOpen() ? reply->readAll() : QByteArray();
        const qint64 received = streamed ? task->m_written : data.size();
        const QNetworkReply::NetworkError networkError = reply->error();
        Error error;
        if (task->m_state.load() == Task::State::Canceling && !task->m_timedOut)
            error = URLError::make(URLError::Cancelled, reply->url());
        else if (task->m_timedOut)
            error = URLError::make(URLError::TimedOut, reply->url());
        else if (task->m_trustRefused)
            error = URLError::make(URLError::ServerCertificateUntrusted, reply->url());
        else if (task->m_tooLong)
            error = URLError::make(URLError::DataLengthExceedsMaximum, reply->url());
        else if (networkError == QNetworkReply::OperationCanceledError)
            error = URLError::make(URLError::Cancelled, reply->url());
        else if (isTransportFailure(networkError) || (!response && networkError != QNetworkReply::NoError))
            error = URLError::make(urlErrorCodeFor(networkError), reply->url());
        else if (streamed && !task->m_file)
            error = URLError::make(URLError::CannotWriteToFile, reply->url());
        else if (isCutShort(reply, received))
            error = URLError::make(URLError::NetworkConnectionLost, reply->url());
        if (error)
            response.reset();
        // The reply ends in a signal of Qt's own, never inside a caller's call: a task that
        // completes on the main queue, whose reply ends on the main thread, hears it there and
        // then, without another turn of the loop.
        // A task that reports its upload's progress completes through its queue, behind the
        // reports queued there: a report must never come after the completion.
        finish(task, error ? QByteArray() : data, response, error,
               task->m_onMainThread && task->m_callbackQueue->isCurrent() && !task->m_uploadProgress);
    }

    // `deliverNow`: the completion runs here, on its queue's own thread, rather than being queued
    // there; only for an ending that no caller's call is waiting to return from.
    void finish(const TaskRef &task, const QByteArray &data, const std::optional<Response> &response,
                const Error &error, bool deliverNow = false)
    {
        if (task->m_finished)
            return;
        task->m_finished = true;
        task->m_state.store(Task::State::Completed);
        {
            QMutexLocker lock(&m_mutex);
            m_tasks.removeOne(task);
        }
        DataCompletion dataCompletion = std::move(task->m_dataCompletion);
        DownloadCompletion downloadCompletion = std::move(task->m_downloadCompletion);
        task->m_dataCompletion = nullptr;
        task->m_downloadCompletion = nullptr;
        if (task->m_kind == Task::Kind::Download) {
            QString location;
            Error failure = error;
            if (task->m_file) {
                // Streamed: the body is in its file already.
                std::unique_ptr<QFile> file = std::move(task->m_file);
                const bool flushed = file->flush();
                file->close();
                if (!failure && flushed)
                    location = file->fileName();
                else
                    file->remove();
                if (!failure && !flushed)
                    failure = URLError::make(URLError::CannotWriteToFile, task->m_request->url());
            } else if (!failure) {
                QDir().mkpath(FileLocations::cachesFolder());
                location = QDir(FileLocations::cachesFolder())
                               .filePath(QStringLiteral("download-%1.tmp").arg(QUuid::createUuid().toString(QUuid::WithoutBraces)));
                QFile file(location);
                if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) {
                    location.clear();
                    failure = URLError::make(URLError::Unknown, task->m_request->url());
                }
            }
            task->m_callbackQueue->async([self = strongSelf(), downloadCompletion = std::move(downloadCompletion), location,
                                          response, failure] {
                if (downloadCompletion)
                    downloadCompletion(location, failure ? std::nullopt : response, failure);
                if (!location.isEmpty())
                    QFile::remove(location);
            });
        } else if (deliverNow) {
            if (dataCompletion)
                dataCompletion(data, response, error);
        } else {
            task->m_callbackQueue->async([self = strongSelf(), dataCompletion = std::move(dataCompletion), data, response, error] {
                if (dataCompletion)
                    dataCompletion(data, response, error);
            });
        }
        notifyInvalidIfDone();
    }

    void notifyInvalidIfDone()
    {
        std::shared_ptr<SessionDelegate> delegate;
        std::weak_ptr<Session> session;
        {
            QMutexLocker lock(&m_mutex);
            if (!m_invalidated || !m_tasks.isEmpty() || m_invalidNotified)
                return;
            m_invalidNotified = true;
            // The delegate is let go once the session is invalid.
            delegate = std::move(m_delegate);
            m_delegate.reset();
            session = m_sessionForDelegate;
        }
        if (!delegate)
            return;
        m_delegateQueue->async([self = strongSelf(), delegate, session] {
            if (const auto s = session.lock())
                delegate->didBecomeInvalid(*s);
        });
    }

    std::shared_ptr<SessionDelegate> m_delegate;

public:
    const std::shared_ptr<CookieStorage> m_cookies;
    // Monotonic milliseconds for the tasks' deadlines.
    QElapsedTimer m_clock;

private:
    NetworkLane m_ownLane;
    NetworkLane m_mainLane;
    // Whether a task ever ran on the main thread's lane.
    std::atomic<bool> m_mainLaneUsed{false};
    std::atomic<quint64> m_nextTaskIdentifier{1};
    mutable QMutex m_mutex;
    QList<TaskRef> m_tasks;
    bool m_invalidated = false;
    bool m_invalidNotified = false;
};

class QtNetworkModule final : public NetworkModule
{
public:
    std::shared_ptr<SessionCore> createSessionCore(SessionCoreSpec spec) override
    {
        return std::make_shared<QtSessionCore>(std::move(spec));
    }
    std::shared_ptr<CookieStorage> sharedCookieStorage() override
    {
        static const std::shared_ptr<CookieStorage> storage = std::make_shared<MemoryCookieStorage>();
        return storage;
    }
    std::shared_ptr<CookieStorage> createCookieStorage() override { return std::make_shared<MemoryCookieStorage>(); }
};

} // namespace platform::net

ZENLARK_MODULE(network, platform::net::QtNetworkModule)
