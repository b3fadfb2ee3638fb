#include "server/ServerManager.h"

#include "Model/SkinManager.h"
#include "Model/SkinUrls.h"
#include "platform/foundation/Dispatch.h"
#include "platform/net/NetError.h"
#include "platform/net/Request.h"
#include "server/GatewayTokenReply_p.h"
#include "server/RequestHeaders.h"
#include "server/ServerCredentials_p.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QUrl>

using platform::net::Request;

namespace {

// The password grant, each value percent-encoded; the client pair only when both are stored.
QByteArray passwordGrantBody(const QString &username, const QString &password)
{
    const QString address = SkinManager::defaultManager().urls().gatewaySelectedUrl();
    if (address.isEmpty())
        return QByteArray();
    QString body = QStringLiteral("grant_type=password&username=")
        + ServerManager::urlQueryParameterValueSpecialCharactersEncoded(username) + QStringLiteral("&password=")
        + ServerManager::urlQueryParameterValueSpecialCharactersEncoded(password);
    const std::optional<QString> clientID = ServerCredentials::clientID(address);
    const std::optional<QString> clientSecret = ServerCredentials::clientSecret(address);
    if (clientID && clientSecret) {
        body += QStringLiteral("&client_id=") + ServerManager::urlQueryParameterValueSpecialCharactersEncoded(*clientID)
            + QStringLiteral("&client_secret=")
            + ServerManager::urlQueryParameterValueSpecialCharactersEncoded(*clientSecret);
    }
    return body.toUtf8();
}

// A form POST to the authentication server's token endpoint, carrying no publisher header.
std::shared_ptr<Request> tokenRequest(const QByteArray &body, double timeOut)
{
    const QString address = SkinManager::defaultManager().urls().gatewaySelectedUrl();
    if (address.isEmpty())
        return nullptr;
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        return nullptr;
    auto request = std::make_shared<Request>(url, platform::net::CachePolicy::ReloadIgnoringLocalAndRemoteCacheData,
                                             timeOut);
    request->addValue(RequestHeaders::kJsonValue, RequestHeaders::kAcceptHeader);
    request->addValue(RequestHeaders::kUrlEncodedValue, RequestHeaders::kContentTypeHeader);
    request->setHTTPMethod(RequestHeaders::kPostType);
    request->setHTTPBody(body);
    return request;
}

bool isPresentAndNotEmpty(const std::optional<QString> &value)
{
    return value && !value->isEmpty();
}

} // namespace

void ServerManager::authenticateGatewayUsername(const QString &username, const QString &password,
                                                GatewayCompletion completion)
{
    const QString method = SkinManager::defaultManager().urls().gatewayMethod();
    // Without a method in the skin the sign-in cannot know its gateway.
    if (method.isNull()) {
        if (completion)
            completion(generalError());
        return;
    }
    if (method.toLower() == QLatin1String("tag"))
        authenticateTagUsername(username, password, std::move(completion));
    else
        authenticateZlGatewayUsername(username, password, std::move(completion));
}

void ServerManager::authenticateTagUsername(const QString &username, const QString &password,
                                            GatewayCompletion completion)
{
    if (!isPresentAndNotEmpty(ServerCredentials::selectedEnvironment())) {
        if (completion)
            completion(errorWithDescription(QStringLiteral("Routing environment can't be empty")));
        return;
    }
    if (!isPresentAndNotEmpty(ServerCredentials::selectedVersion())) {
        if (completion)
            completion(errorWithDescription(QStringLiteral("Version can't be empty")));
        return;
    }
    sendGatewayPasswordGrant(username, password, true, std::move(completion));
}

void ServerManager::authenticateZlGatewayUsername(const QString &username, const QString &password,
                                                  GatewayCompletion completion)
{
    sendGatewayPasswordGrant(username, password, false, std::move(completion));
}

QByteArray ServerManager::tagAuthenticationBoby(const QString &username, const QString &password) const
{
    return passwordGrantBody(username, password);
}

QByteArray ServerManager::zlAuthenticationBoby(const QString &username, const QString &password) const
{
    return passwordGrantBody(username, password);
}

std::shared_ptr<Request> ServerManager::tagRequestWithBody(const QByteArray &body) const
{
    return tokenRequest(body, timeOut());
}

std::shared_ptr<Request> ServerManager::zlRequestWithBody(const QByteArray &body) const
{
    return tokenRequest(body, timeOut());
}

void ServerManager::sendGatewayPasswordGrant(const QString &username, const QString &password, bool tagMethod,
                                             GatewayCompletion completion)
{
    const QString address = SkinManager::defaultManager().urls().gatewaySelectedUrl();
    // The grant always names our client at the selected gateway. Without an address nothing can
    // be sent, which the request below reports.
    if (!address.isEmpty()) {
        if (!isPresentAndNotEmpty(ServerCredentials::clientID(address))) {
            if (completion)
                completion(errorWithDescription(QStringLiteral("Client id can't be empty")));
            return;
        }
        if (!isPresentAndNotEmpty(ServerCredentials::clientSecret(address))) {
            if (completion)
                completion(errorWithDescription(QStringLiteral("Client secret can't be empty")));
            return;
        }
    }
    const QByteArray body = tagMethod ? tagAuthenticationBoby(username, password)
                                      : zlAuthenticationBoby(username, password);
    const std::shared_ptr<Request> request = tagMethod ? tagRequestWithBody(body) : zlRequestWithBody(body);
    if (!request) {
        turnStatusBarNetIndicatorOn(false);
        if (completion)
            completion(generalError());
        return;
    }
    // The session answers on its own queue; the reply is handled on the main queue. The client
    // is process-wide, so it outlives every reply.
    auto task = serverDataSession()->dataTask(
        request, [completion = std::move(completion)](const QByteArray &data, const std::optional<platform::net::Response> &,
                                                      const platform::Error &error) {
            platform::dispatch::Queue::main()->async([data, error, completion] {
                ServerManager::defaultManager().handleGatewayTokenReply(data, error, completion);
            });
        });
    task->resume();
    turnStatusBarNetIndicatorOn(true);
}

void ServerManager::handleGatewayTokenReply(const QByteArray &data, const platform::Error &error,
                                            const GatewayCompletion &completion)
{
    turnStatusBarNetIndicatorOn(false);
    if (error) {
        // A sign-in the client cancelled ends with the cancelled outcome; its caller restores its
        // own screen and says nothing of it.
        if (completion)
            completion(error);
        return;
    }
    auto fail = [&](const platform::Error &failure) {
        if (completion)
            completion(failure);
    };
    const GatewayTokenReply reply = GatewayTokenReply::fromData(data);
    if (!reply.readable)
        return fail(generalError());
    if (!reply.error.isEmpty())
        return fail(errorWithDescription(reply.errorDescription.value_or(reply.error)));
    if (!reply.accessToken)
        return fail(generalError());
    reply.saveTokens();
    if (completion)
        completion(platform::Error());
}

GatewayTokenReply GatewayTokenReply::fromData(const QByteArray &data)
{
    GatewayTokenReply reply;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (data.isEmpty() || parseError.error != QJsonParseError::NoError || !document.isObject())
        return reply;
    reply.readable = true;
    const QJsonObject object = document.object();
    auto text = [&object](const char *key) -> std::optional<QString> {
        const QJsonValue value = object.value(QLatin1String(key));
        return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
    };
    reply.error = text("error").value_or(QString());
    reply.errorDescription = text("error_description");
    reply.accessToken = text("access_token");
    reply.refreshToken = text("refresh_token");
    const QJsonValue expiresIn = object.value(QLatin1String("expires_in"));
    if (expiresIn.isDouble())
        reply.expiresIn = expiresIn.toDouble();
    return reply;
}

void GatewayTokenReply::saveTokens() const
{
    if (accessToken)
        ServerCredentials::saveGatewayCreds(*accessToken, refreshToken, expiresIn);
}
