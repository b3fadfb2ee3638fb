/*
 * Adds credentials to transfers bound for the publisher or the gateway, and renews the token when
 * it counts as expired or is refused. sendWithCredentials() keeps a clean copy of the request, and
 * each sending works on a fresh copy of that. The sender passes the HTTP status to a callback,
 * which answers true when the result stands and false when the transfer is taken over for a
 * renewal. downloadWithCredentials() builds on this, while the page methods apply the same address
 * rule to pages.
 */
#include "server/ServerManager.h"

#include "Model/Guid.h"
#include "Model/SkinManager.h"
#include "Model/SkinUrls.h"
#include "Model/ZLCredentialOrigins.h"
#include "server/ServerCredentials_p.h"
#include "server/ServerRequest.h"

namespace {

// Shared by the callbacks of the renewal and of each sending, which keep it alive until the last
// of them is gone.
struct CredentialedTransfer
{
    // The request as the caller made it, without credentials: each sending copies it.
    std::shared_ptr<ServerRequest> prototype;
    // May be called twice for one transfer, so it must not use up what it captured on the first
    // call.
    ServerManager::TransferSend send;
    std::function<void(const platform::Error &error)> renewalFailed;
};

void sendCredentialed(const std::shared_ptr<CredentialedTransfer> &transfer, bool renewed);

// Runs on the main queue after the renewal, whichever thread asked for it.
void renewThenSend(const std::shared_ptr<CredentialedTransfer> &transfer)
{
    ServerManager::defaultManager().refreshGatewayToken(
        [transfer](const platform::Error &error) {
            // After a refused sending the sender has already been told to drop its result, so
            // renewalFailed is the only report of the end. It may be empty.
            if (error) {
                if (transfer->renewalFailed)
                    transfer->renewalFailed(error);
                return;
            }
            // Passing true marks the one renewal as spent, even when it came before the first
            // sending.
            sendCredentialed(transfer, true);
        },
        true);
}

void sendCredentialed(const std::shared_ptr<CredentialedTransfer> &transfer, bool renewed)
{
    auto request = std::make_shared<ServerRequest>(*transfer->prototype);
    // A request sent again is a new request, with an identifier of its own.
    const QString requestID = Guid::randomGuid().description();
    request->setRequestID(requestID);
    // The header is renewed only where the caller's request had one; a request without it stays
    // without it.
    if (!request->valueForHTTPHeaderField(QStringLiteral("RequestID")).isEmpty())
        request->setValue(requestID, QStringLiteral("RequestID"));
    request->addAuthHeaders();
    // At most one renewal per transfer, so a gateway that keeps refusing cannot hold it in a loop.
    transfer->send(request, [transfer, renewed](int httpStatus) {
        // A first 401 answers false and starts the renewal; a second 401 answers true and is the
        // final result. A 404 is final at once, since a new token would not change it.
        if (renewed || httpStatus != 401)
            return true;
        renewThenSend(transfer);
        return false;
    });
}

} // namespace

// Without the gateway no address qualifies. With it, the address is checked against the
// publisher's and the gateway's, so that a token does not go out to some other host.
bool ServerManager::carriesCredentials(const QUrl &url) const
{
    const QList<QUrl> origins{QUrl(baseUrl(), QUrl::StrictMode),
                              QUrl(SkinManager::defaultManager().urls().gatewaySelectedUrl(), QUrl::StrictMode)};
    return useGateway() && ZLCredentialOrigins::mayReceiveCredentials(url, origins);
}

QList<QPair<QByteArray, QByteArray>> ServerManager::pageRequestHeaders(const QUrl &url) const
{
    QList<QPair<QByteArray, QByteArray>> headers;
    if (!carriesCredentials(url))
        return headers;
    // This request is never sent: it is built only so that addAuthHeaders() fills it and its
    // headers can be copied out.
    ServerFileRequest request(url, platform::net::CachePolicy::UseProtocolCachePolicy, platform::net::Request::DefaultTimeoutInterval);
    request.addAuthHeaders();
    for (const auto &[name, value] : request.allHTTPHeaderFields())
        headers.append({name.toUtf8(), value.toUtf8()});
    return headers;
}

// Calls ready with an empty error when the page may be loaded, and with an error when it was
// refused and no renewal can help, or when the renewal itself failed.
void ServerManager::renewPageCredentials(const QUrl &url, bool refused, std::function<void(const platform::Error &error)> ready)
{
    if (!ready)
        return;
    if (!carriesCredentials(url)) {
        ready(refused ? errorWithDescription(QStringLiteral("Unauthorized")) : platform::Error());
        return;
    }
    if (!ServerCredentials::accessToken()) {
        ready(refused ? errorWithDescription(QStringLiteral("Unauthorized")) : platform::Error());
        return;
    }
    // A refusal leads to a renewal even if the token does not yet count as expired, because the
    // server's answer outweighs the local estimate.
    if (!refused && !tokenCountsAsExpired()) {
        ready(platform::Error());
        return;
    }
    refreshGatewayToken([ready = std::move(ready)](const platform::Error &error) { ready(error); }, true);
}

void ServerManager::sendWithCredentials(const std::shared_ptr<ServerRequest> &request, TransferSend send,
                                        std::function<void(const platform::Error &error)> renewalFailed)
{
    if (!request || !send)
        return;
    // For other addresses the caller's own request goes out unchanged, and every status is final,
    // a 401 included.
    if (!carriesCredentials(request->url())) {
        send(request, [](int) { return true; });
        return;
    }
    // Nobody signed in (the login screen's pictures, say): there is no token to renew, and a
    // renewal could only end in asking for a password nobody gave yet. The managed headers still go.
    if (!ServerCredentials::accessToken()) {
        request->addAuthHeaders();
        send(request, [](int) { return true; });
        return;
    }
    auto transfer = std::make_shared<CredentialedTransfer>();
    // A copy, so later changes to the caller's request cannot reach a second sending.
    transfer->prototype = std::make_shared<ServerRequest>(*request);
    transfer->send = std::move(send);
    transfer->renewalFailed = std::move(renewalFailed);
    // Renewing first spares a sending that would probably be refused, but it uses up the
    // transfer's single renewal.
    if (tokenCountsAsExpired()) {
        renewThenSend(transfer);
        return;
    }
    sendCredentialed(transfer, false);
}

void ServerManager::downloadWithCredentials(const std::shared_ptr<ServerRequest> &request, const platform::net::SessionRef &session,
                                            platform::net::DownloadProgress progress, platform::net::DownloadCompletion finished,
                                            std::function<void(const platform::Error &error)> renewalFailed)
{
    sendWithCredentials(
        request,
        [session, progress = std::move(progress), finished = std::move(finished)](const std::shared_ptr<platform::net::Request> &ready,
                                                                                  std::function<bool(int)> answered) {
            // progress and finished are copied into the task rather than moved, because this
            // sender runs again after a renewal.
            session
                ->downloadTask(ready, progress,
                               [finished, answered = std::move(answered)](const QString &location,
                                                                          const std::optional<platform::net::Response> &response,
                                                                          const platform::Error &error) {
                                   // A missing response is passed as 0, which is not 401, so a
                                   // connection error reaches finished at once. When the answer is
                                   // false, finished stays silent, and either the next sending or
                                   // renewalFailed ends the download.
                                   if (answered(response ? response->statusCode : 0))
                                       finished(location, response, error);
                               })
                ->resume();
        },
        std::move(renewalFailed));
}
