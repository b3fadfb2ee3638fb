#pragma once

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Error.h"
#include "platform/net/SessionConfiguration.h"
#include "platform/net/Task.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace platform::net {

class Request;
class Session;
class SessionCore;
struct SynchronousResult;
struct TaskSpec;

// A server's certificate that did not pass the standard check.
struct TrustChallenge
{
    QString host;
    int port = 0;
    // What the check found, one description per failure.
    QStringList errors;
    // The server's certificates, leaf first, each in DER.
    QList<QByteArray> certificateChain;
};

enum class ChallengeDisposition {
    // The standard check decides: an untrusted certificate fails the task (-1202).
    PerformDefaultHandling,
    // The certificate is accepted for this connection.
    UseCredential,
    // The task fails (-1202).
    CancelAuthenticationChallenge,
};

// What a session asks of its owner. Calls run on the session's delegate queue; the trust
// challenge of a task that completes on the main queue is asked on the main thread.
class SessionDelegate
{
public:
    virtual ~SessionDelegate();
    // The default performs the standard check.
    virtual void didReceiveChallenge(Session &session, const TrustChallenge &challenge,
                                     const std::function<void(ChallengeDisposition)> &completionHandler);
    // The session was invalidated and its last task has completed.
    virtual void didBecomeInvalid(Session &session);
};

// A networking session: makes data, upload and download tasks, lists the running ones, cancels
// one or all. Completions and delegate calls run on its delegate queue, by default a serial
// queue of its own (never the main thread), or the queue given; a data task may name a
// completion queue of its own. Nothing here blocks the calling thread.
//
// Qt's network layer lives in a module loaded when a session first needs it (its first task, its
// cookie store), never when a session is made; a session whose module cannot be loaded fails
// each task with the reason.
//
// Threads: Qt's network layer moves the bytes on a thread of its own, and the session hands
// each reply on from the thread that owns the task's network access manager. A task that
// completes on the main queue runs on the main thread's manager, so its reply comes to the main
// thread straight from Qt's network thread; every other task, and every synchronous one, runs on
// the session's own network thread (its serial queue, the default delegate queue), so a worker
// waiting for a reply never depends on the main thread. The managers never block the thread
// they are on: all of their work is asynchronous. A trust challenge of a main-thread task is
// asked on the main thread, as its completion; the others on the session's delegate queue.
class Session
{
public:
    // The delegate is kept until the session is invalidated.
    static std::shared_ptr<Session> create(const SessionConfiguration &configuration,
                                           std::shared_ptr<SessionDelegate> delegate = nullptr,
                                           dispatch::QueueRef delegateQueue = nullptr);
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    const SessionConfiguration &configuration() const;
    const dispatch::QueueRef &delegateQueue() const;

    TaskRef dataTask(std::shared_ptr<Request> request, DataCompletion completion);
    // The completion (and the task's trust challenge) runs on `completionQueue`; null means the
    // delegate queue. With the main queue the transfer runs on the main thread's manager.
    TaskRef dataTask(std::shared_ptr<Request> request, dispatch::QueueRef completionQueue, DataCompletion completion);
    // Sends `body` in place of the request's own body.
    TaskRef uploadTask(std::shared_ptr<Request> request, const QByteArray &body, DataCompletion completion);
    // The same; `progress` hears how much of the body has gone, on the completion's queue.
    TaskRef uploadTask(std::shared_ptr<Request> request, const QByteArray &body, UploadProgress progress,
                       DataCompletion completion);
    TaskRef downloadTask(std::shared_ptr<Request> request, DownloadCompletion completion);
    // The body is written to its file as it arrives; `progress` hears how far it got.
    TaskRef downloadTask(std::shared_ptr<Request> request, DownloadProgress progress, DownloadCompletion completion);

    // The tasks not yet completed, in the order they were made, delivered on the delegate queue.
    void getTasks(std::function<void(const QList<TaskRef> &tasks)> completion);

    // Cancels every task (each completes with -999) and refuses new ones: a task made later
    // completes with -999 as soon as it is resumed.
    void invalidateAndCancel();
    // Lets running tasks end and refuses new ones.
    void finishTasksAndInvalidate();
    bool isInvalidated() const;

    // Where the session's cookies live (its own for an ephemeral configuration).
    std::shared_ptr<CookieStorage> cookieStorage() const;
    // Forgets the session's cookies and its cached connections and credentials; `completion`
    // runs on the delegate queue.
    void reset(std::function<void()> completion);

private:
    friend SynchronousResult synchronousDataTaskWithRequest(const std::shared_ptr<Session> &session,
                                                            std::shared_ptr<Request> request);
    // A data task for a worker that waits for it: it runs on the session's own network thread
    // and completes there, whatever queue the session's delegate uses.
    TaskRef synchronousDataTask(std::shared_ptr<Request> request, DataCompletion completion);

    Session(const SessionConfiguration &configuration, std::shared_ptr<SessionDelegate> delegate,
            dispatch::QueueRef delegateQueue);
    // Made at the first call that needs it.
    SessionCore &core() const;
    TaskRef makeTask(TaskSpec spec);

    const SessionConfiguration m_configuration;
    const dispatch::QueueRef m_networkQueue;
    const dispatch::QueueRef m_delegateQueue;
    std::weak_ptr<Session> m_self;
    mutable QMutex m_mutex;
    // Given to the core when it is made; let go when the session is invalidated before it was.
    mutable std::shared_ptr<SessionDelegate> m_delegate;
    mutable std::shared_ptr<SessionCore> m_core;
    bool m_invalidatedWithoutCore = false;
};

using SessionRef = std::shared_ptr<Session>;

} // namespace platform::net
