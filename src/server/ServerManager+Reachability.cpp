#include "server/ServerManager.h"

#include "Model/Guid.h"
#include "Model/ZLFormats.h"
#include "platform/foundation/Dispatch.h"
#include "platform/net/NetError.h"
#include "server/RequestHeaders.h"
#include "server/ServerRequest.h"

#include <QRegularExpression>
#include <QUrl>

using platform::net::URLError;

namespace {

bool isURLLoadingError(const platform::Error &error, int code)
{
    return error.domain() == URLError::Domain && error.code() == code;
}

} // namespace

void ServerManager::isConnectedToPublisher(std::function<void(bool online)> completion)
{
    auto report = [completion = std::move(completion)](bool online) {
        platform::dispatch::Queue::main()->async([completion, online] {
            if (completion)
                completion(online);
        });
    };
    const QString requestID = Guid::randomGuid().description();
    const QUrl url(baseUrl(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        return report(false);
    auto request = std::make_shared<ServerRequest>(
        url, platform::net::CachePolicy::ReloadIgnoringLocalAndRemoteCacheData, timeOut());
    request->setHTTPMethod(RequestHeaders::kHeadType);
    request->setRequestID(requestID);
    request->setValue(requestID, QStringLiteral("RequestID"));
    // Only an answer from the publisher shows it can be reached; a time-out says nothing of the
    // kind. The probe never holds its caller: the answer comes back on the main queue. It goes
    // with the token as every publisher request does, renewed when it has expired or is refused.
    const SessionRef session = serverDataSession();
    sendWithCredentials(
        request,
        [session, report](const std::shared_ptr<platform::net::Request> &ready, std::function<bool(int)> answered) {
            session
                ->dataTask(ready,
                           [report, answered = std::move(answered)](const QByteArray &,
                                                                    const std::optional<platform::net::Response> &response,
                                                                    const platform::Error &error) {
                               if (!answered(response ? response->statusCode : 0))
                                   return;
                               report(!error && response.has_value());
                           })
                ->resume();
        },
        // A renewal the gateway refused was an answer; one that could not reach it says nothing
        // of the publisher either way, and leaves the caller offline.
        [report](const platform::Error &error) { report(error.domain() != URLError::Domain); });
}

void ServerManager::headRequestToUrl(const QString &url, platform::net::DataCompletion completionHandler)
{
    const QUrl address(url, QUrl::StrictMode);
    if (url.isEmpty() || !address.isValid())
        return;
    auto request = std::make_shared<ServerFileRequest>(
        address, platform::net::CachePolicy::ReloadIgnoringLocalAndRemoteCacheData, timeOut());
    request->setHTTPMethod(RequestHeaders::kHeadType);
    const SessionRef session = serverHEADSession();
    auto completion = std::make_shared<platform::net::DataCompletion>(std::move(completionHandler));
    // A document on the publisher's own origin is the publisher's data and is asked for with the
    // token; any other address gets a plain request.
    sendWithCredentials(
        request,
        [session, completion](const std::shared_ptr<platform::net::Request> &ready, std::function<bool(int)> answered) {
            session
                ->dataTask(ready,
                           [completion, answered = std::move(answered)](const QByteArray &data,
                                                                        const std::optional<platform::net::Response> &response,
                                                                        const platform::Error &error) {
                               if (!answered(response ? response->statusCode : 0))
                                   return;
                               if (*completion)
                                   (*completion)(data, response, error);
                           })
                ->resume();
        },
        [session, completion](const platform::Error &error) {
            const platform::dispatch::QueueRef queue =
                session->delegateQueue() ? session->delegateQueue() : platform::dispatch::Queue::global();
            queue->async([completion, error] {
                if (*completion)
                    (*completion)(QByteArray(), std::nullopt, error);
            });
        });
}

void ServerManager::correctUrlIfExists(
    const QString &url,
    std::function<void(const std::optional<QString> &url, const platform::Error &error,
                       const std::optional<platform::net::Response> &response)>
        completion)
{
    const bool textIsValid = ZLFormats::isValidUrl(url);
    // A text that names its own scheme ("file:///etc/passwd") is taken as it stands: a scheme
    // goes only before a bare host name, never before another scheme, which would make a
    // request to a host called "file".
    static const QRegularExpression namedScheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    const bool namesScheme = namedScheme.match(url).hasMatch();
    QString candidate = url;
    if (!namesScheme && !ZLFormats::isValidUrl(candidate))
        candidate = QStringLiteral("https://") + url;
    if (!namesScheme && !ZLFormats::isValidUrl(candidate))
        candidate = QStringLiteral("http://") + url;
    // Only web addresses are checked: the network layer would also read "file:" and "qrc:"
    // addresses, which a link from a report must never reach.
    const QString scheme = QUrl(candidate).scheme().toLower();
    if (!ZLFormats::isValidUrl(candidate) || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        if (completion)
            completion(std::nullopt, errorWithDescription(QStringLiteral("Unsupported URL")), std::nullopt);
        return;
    }
    const QString second = textIsValid ? url : QStringLiteral("http://") + url;
    headRequestToUrl(candidate, [candidate, second, completion](const QByteArray &,
                                                                const std::optional<platform::net::Response> &response,
                                                                const platform::Error &error) {
        if (!completion)
            return;
        // The token could not be renewed for a document of the publisher's: the check ends there.
        if (error && error.domain() == ServerManager::ErrorDomain)
            return completion(std::nullopt, error, std::nullopt);
        if (!error || error.domain() != URLError::Domain)
            return completion(candidate, platform::Error(), response);
        // An untrusted certificate ends the check: trying the same address again over plain
        // "http://" would hand the link to whoever stands in the middle.
        if (!isURLLoadingError(error, URLError::UnsupportedURL))
            return completion(std::nullopt, error, std::nullopt);
        ServerManager::defaultManager().headRequestToUrl(
            second, [second, completion](const QByteArray &, const std::optional<platform::net::Response> &retried,
                                         const platform::Error &retryError) {
                if (retryError && retryError.domain() == ServerManager::ErrorDomain)
                    return completion(std::nullopt, retryError, std::nullopt);
                if (!retryError || retryError.domain() != URLError::Domain)
                    return completion(second, platform::Error(), retried);
                if (isURLLoadingError(retryError, URLError::UnsupportedURL))
                    return completion(std::nullopt, errorWithDescription(QStringLiteral("Unsupported URL")),
                                      std::nullopt);
                completion(std::nullopt, retryError, std::nullopt);
            });
    });
}
