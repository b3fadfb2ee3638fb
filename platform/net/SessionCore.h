#pragma once

// What a session is made of behind its handle: the core that runs its tasks. Qt's network layer
// lives in the module "network" (platform/net/network), loaded when a session first runs a task
// or a cookie store is first wanted, so a start of the app maps none of it. Only sessions, tasks
// and the module see this header.

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Error.h"
#include "platform/modules/Modules.h"
#include "platform/net/SessionConfiguration.h"
#include "platform/net/Task.h"

#include <QByteArray>
#include <QList>

#include <functional>
#include <memory>

namespace platform::net {

class CookieStorage;
class Request;
class Session;
class SessionDelegate;

// What a task is made with.
struct TaskSpec
{
    Task::Kind kind = Task::Kind::Data;
    std::shared_ptr<Request> request;
    QByteArray body;
    DataCompletion dataCompletion;
    DownloadCompletion downloadCompletion;
    DownloadProgress downloadProgress;
    UploadProgress uploadProgress;
    // Where the completion runs; the session sets it before it hands the task to the core.
    dispatch::QueueRef completionQueue;
    bool synchronous = false;
};

// Runs the tasks of one session. Every call is safe from any thread.
class SessionCore : public std::enable_shared_from_this<SessionCore>
{
public:
    virtual ~SessionCore();

    virtual TaskRef makeTask(TaskSpec spec) = 0;
    virtual void resume(const TaskRef &task) = 0;
    virtual void cancel(const TaskRef &task) = 0;
    virtual void getTasks(std::function<void(const QList<TaskRef> &tasks)> completion) = 0;
    virtual void invalidate(bool cancelTasks) = 0;
    virtual bool isInvalidated() const = 0;
    virtual std::shared_ptr<CookieStorage> cookieStorage() const = 0;
    virtual void reset(std::function<void()> completion) = 0;

protected:
    // A task of this core, suspended, with what it was made with.
    TaskRef newTask(quint64 identifier, TaskSpec spec);
};

// Everything a core is made from. The session is told to the delegate in its calls.
struct SessionCoreSpec
{
    SessionConfiguration configuration = SessionConfiguration::defaultSessionConfiguration();
    std::shared_ptr<SessionDelegate> delegate;
    // The session's own serial queue (its network thread) and the queue of its delegate calls.
    dispatch::QueueRef networkQueue;
    dispatch::QueueRef delegateQueue;
    std::weak_ptr<Session> session;
};

// The module's interface.
class NetworkModule : public modules::Interface
{
public:
    virtual std::shared_ptr<SessionCore> createSessionCore(SessionCoreSpec spec) = 0;
    // The process-wide cookie store, and a new one of its own.
    virtual std::shared_ptr<CookieStorage> sharedCookieStorage() = 0;
    virtual std::shared_ptr<CookieStorage> createCookieStorage() = 0;
};

// Loads the module at its first call, from any thread; null, with the reason in `error`, when it
// cannot be loaded (the failure is logged once).
NetworkModule *networkModule(Error *error = nullptr);

} // namespace platform::net
