/*
 * Turns an asynchronous data task into a blocking call: the completion writes its result into
 * shared slots and signals a semaphore, while the calling worker resumes the task and waits on
 * that semaphore. Callers that must not wait are turned away before a task is made.
 */
#include "platform/net/SynchronousTask.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/net/NetError.h"
#include "platform/net/Request.h"

#include <QMutex>
#include <QMutexLocker>

namespace platform::net {

namespace {

// Shared by the waiting worker and the completion: `mutex` guards `result`, and `done` is
// signalled once the result is in place.
struct WaitSlots
{
    QMutex mutex;
    SynchronousResult result;
    dispatch::Semaphore done;
};

} // namespace

SynchronousResult synchronousDataTaskWithRequest(const SessionRef &session, std::shared_ptr<Request> request)
{
    if (dispatch::Queue::main()->isCurrent()) {
        ZLOG_ERROR(QStringLiteral("a synchronous request was refused on the main thread"));
        return {QByteArray(), std::nullopt, URLError::make(URLError::Unknown, request ? request->url() : QUrl())};
    }
    if (!session || (session->delegateQueue() && session->delegateQueue()->isCurrent())) {
        ZLOG_ERROR(QStringLiteral("a synchronous request was refused on its own session's queue"));
        return {QByteArray(), std::nullopt, URLError::make(URLError::Unknown, request ? request->url() : QUrl())};
    }
    // The slots outlive this call: a completion may still arrive after a bounded wait gave up.
    auto waitSlots = std::make_shared<WaitSlots>();
    // Read before `request` is moved into the task below, which leaves it null.
    const double timeout = request ? request->timeoutInterval() : Request::DefaultTimeoutInterval;
    TaskRef task = session->synchronousDataTask(std::move(request), [waitSlots](const QByteArray &data,
                                                                            const std::optional<Response> &response,
                                                                            const Error &error) {
        {
            QMutexLocker lock(&waitSlots->mutex);
            waitSlots->result = {data, response, error};
        }
        waitSlots->done.signal();
    });
    // The task is made suspended, so without this the wait would only run to its bound: for an
    // interval of 60 seconds, 60000 * 4 + 5000 = 245000.
    task->resume();
    // The task's own idle time-out ends it; the margin only keeps a stalled session from
    // holding the worker for ever.
    if (!waitSlots->done.wait(int(timeout * 1000.0) * 4 + 5000)) {
        task->cancel();
        ZLOG_ERROR(QStringLiteral("a synchronous request outlived its time-out and was cancelled"));
        return {QByteArray(), std::nullopt, URLError::make(URLError::TimedOut)};
    }
    QMutexLocker lock(&waitSlots->mutex);
    return waitSlots->result;
}

} // namespace platform::net
