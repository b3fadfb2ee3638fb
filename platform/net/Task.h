#pragma once

#include "platform/foundation/Error.h"
#include "platform/net/Response.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QFile;
class QNetworkReply;

namespace platform::dispatch {
class Queue;
}

namespace platform::net {

class Request;
class SessionCore;

// Body, response head (none when no response arrived) and error (null on success). An HTTP
// status of 400 or more is a response, not an error.
using DataCompletion = std::function<void(const QByteArray &data, const std::optional<Response> &response,
                                          const Error &error)>;
// The body lies in a file at `location`, removed when the completion returns; the empty text on
// failure.
using DownloadCompletion = std::function<void(const QString &location, const std::optional<Response> &response,
                                              const Error &error)>;

// Bytes of the body written so far and the total the server announced (-1 when it announced
// none). Called on the session's delegate queue, a few hundred times per transfer at most.
using DownloadProgress = std::function<void(qint64 written, qint64 expected)>;
// Bytes of an upload's body sent so far and its size; as often as a download's, never backwards.
using UploadProgress = std::function<void(qint64 sent, qint64 total)>;

// One transfer of a session. Made suspended; resume() starts it. Its completion runs exactly
// once on its completion queue (the session's delegate queue unless the task was made with one
// of its own): with the reply, or with the failure, also after cancel() (code -999) and after its
// time-out (code -1001).
class Task : public std::enable_shared_from_this<Task>
{
public:
    enum class Kind { Data, Upload, Download };
    enum class State { Suspended, Running, Canceling, Completed };

    ~Task();
    Task(const Task &) = delete;
    Task &operator=(const Task &) = delete;

    quint64 taskIdentifier() const { return m_identifier; }
    Kind kind() const { return m_kind; }
    // The request the task was made with, with its own type (a subclass stays one).
    const std::shared_ptr<Request> &originalRequest() const { return m_request; }
    State state() const { return m_state.load(); }

    void resume();
    // Safe from any thread; a completed task stays as it was.
    void cancel();

private:
    // The cores run a task: its transfer state is theirs.
    friend class SessionCore;
    friend class QtSessionCore;
    friend class UnavailableSessionCore;
    Task(std::shared_ptr<SessionCore> core, quint64 identifier, Kind kind, std::shared_ptr<Request> request,
         QByteArray uploadBody);

    std::shared_ptr<SessionCore> m_core;
    const quint64 m_identifier;
    const Kind m_kind;
    const std::shared_ptr<Request> m_request;
    std::atomic<State> m_state{State::Suspended};

    // Where the completion, the progress reports and the trust questions go; and whether the
    // transfer runs on the main thread (a task that completes on the main queue) or on the
    // session's own network thread. Fixed when the task is made.
    std::shared_ptr<dispatch::Queue> m_callbackQueue;
    bool m_onMainThread = false;
    // Made for a worker that waits for it: runs on the session's own thread, whatever queue the
    // session's delegate uses, and hands its result over there.
    bool m_synchronous = false;

    // Touched on the thread the task runs on only.
    QByteArray m_uploadBody;
    DataCompletion m_dataCompletion;
    DownloadCompletion m_downloadCompletion;
    // A download's body goes to this file as it arrives, so no transfer is held in memory.
    std::unique_ptr<QFile> m_file;
    qint64 m_written = 0;
    qint64 m_reported = 0;
    DownloadProgress m_progress;
    UploadProgress m_uploadProgress;
    qint64 m_sentReported = 0;
    QNetworkReply *m_reply = nullptr;
    // When the time-out falls: the last sign of activity plus the request's interval, in
    // milliseconds of the session's clock.
    qint64 m_idleDeadline = 0;
    qint64 m_idleInterval = 0;
    bool m_started = false;
    bool m_finished = false;
    bool m_timedOut = false;
    bool m_trustRefused = false;
    bool m_tooLong = false;
};

using TaskRef = std::shared_ptr<Task>;

} // namespace platform::net
