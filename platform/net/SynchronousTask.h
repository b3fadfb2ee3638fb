#pragma once

#include "platform/foundation/Error.h"
#include "platform/net/Response.h"
#include "platform/net/Session.h"

#include <QByteArray>

#include <memory>
#include <optional>

namespace platform::net {

// What a data task reported: body, response head (none when no response arrived) and error.
struct SynchronousResult
{
    QByteArray data;
    std::optional<Response> response;
    Error error;
};

// Runs one data task on `session` and returns when it has completed, for worker threads that
// need the reply before they go on. The transfer runs on the session's own network thread and
// hands its result over there, whatever queue the session's delegate uses, so the wait never
// depends on the main thread. The wait is bounded by the request's time-out (the task
// fails with -1001 when no byte arrives for that long), and a cancel of the session's tasks ends
// it with -999.
//
// Refused, with an error in the log and the error -1 ("unknown"), on the main thread (the
// interface would freeze for the whole exchange) and on the session's own delegate queue (the
// completion could never run).
SynchronousResult synchronousDataTaskWithRequest(const SessionRef &session, std::shared_ptr<Request> request);

} // namespace platform::net
