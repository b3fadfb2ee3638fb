#include "server/ReplyOnce.h"

#include "server/ServerManager.h"

#include "platform/foundation/Dispatch.h"
#include "platform/net/NetError.h"

#include <memory>

ReplyOnce::ReplyOnce(Deliver deliver) : m_deliver(std::move(deliver)) {}

ReplyOnce::~ReplyOnce()
{
    if (!m_deliver)
        return;
    platform::dispatch::Queue::main()->async([deliver = std::move(m_deliver)] { deliver(std::nullopt, cancelledError()); });
}

platform::Error ReplyOnce::cancelledError()
{
    return platform::Error(platform::net::URLError::Domain, platform::net::URLError::Cancelled, QStringLiteral("cancelled"));
}

void ReplyOnce::operator()(const std::optional<QJsonObject> &reply, const platform::Error &error)
{
    if (!m_deliver)
        return;
    Deliver deliver = std::move(m_deliver);
    m_deliver = nullptr;
    if (!reply && !error)
        deliver(std::nullopt, ServerManager::generalError());
    else
        deliver(reply, error);
}

void ReplyOnce::request(ServerPurpose purpose, const QJsonObject &body, Deliver deliver)
{
    auto once = std::make_shared<ReplyOnce>(std::move(deliver));
    ServerManager::defaultManager().requestForPurpose(
        purpose, body,
        [once](const std::optional<QJsonObject> &reply, const std::optional<platform::net::Response> &,
               const platform::Error &error) { (*once)(reply, error); });
}

qint64 replyStatusCode(const QJsonObject &reply)
{
    const QJsonValue status = reply.value(QLatin1String("Status"));
    if (status.isDouble())
        return qint64(status.toDouble());
    bool ok = false;
    const qint64 code = status.toString().trimmed().toLongLong(&ok);
    return ok ? code : -1;
}

bool replyStatusIsSuccess(const QJsonObject &reply)
{
    return ServerManager::isStatusSuccess(replyStatusCode(reply));
}

QString replyMessage(const QJsonObject &reply, const QString &otherwise)
{
    const QJsonValue msg = reply.value(QLatin1String("Msg"));
    return msg.isString() ? msg.toString() : otherwise;
}
