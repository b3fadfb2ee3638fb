#pragma once

#include "server/ServerPurpose.h"

#include "platform/foundation/Error.h"

#include <QJsonObject>

#include <functional>
#include <optional>

// A caller waiting on a request needs its one answer: a ReplyOnce that goes unanswered (its
// completion dropped unrun) ends with the cancel error on the main queue, and one answered
// passes the reply on exactly once.
class ReplyOnce
{
public:
    using Deliver = std::function<void(const std::optional<QJsonObject> &reply, const platform::Error &error)>;

    explicit ReplyOnce(Deliver deliver);
    ReplyOnce(const ReplyOnce &) = delete;
    ReplyOnce &operator=(const ReplyOnce &) = delete;
    ~ReplyOnce();

    // Later calls do nothing. A failure without an error is answered with the general error, as
    // it would read as success further on.
    void operator()(const std::optional<QJsonObject> &reply, const platform::Error &error);

    // Sends `body` for `purpose` through the default manager; `deliver` runs exactly once on the
    // main queue, also when the request is cancelled.
    static void request(ServerPurpose purpose, const QJsonObject &body, Deliver deliver);
    // The error an unanswered request ends with; also for work a user cancelled before its reply.
    static platform::Error cancelledError();

private:
    Deliver m_deliver;
};

// The reply's "Status" as an integer, also when the server sends it as text; -1 when it is
// neither.
qint64 replyStatusCode(const QJsonObject &reply);
// Whether that status is one of the success statuses.
bool replyStatusIsSuccess(const QJsonObject &reply);
// The reply's "Msg" when it is text, else `otherwise`.
QString replyMessage(const QJsonObject &reply, const QString &otherwise);
