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
    if (useGateway())
        request->addAuthHeaders();
    // Only an answer from the publisher shows it can be reached; a time-out says nothing of the
    // kind. The probe never holds its caller: the answer comes back on the main queue.
    serverDataSession()
        ->dataTask(request, [report](const QByteArray &, const std::optional<platform::net::Response> &response,
                                     const platform::Error &error) { report(!error && response.has_value()); })
        ->resume();
}

void ServerManager::headRequestToUrl(const QString &url, platform::net::DataCompletion completionHandler)
{
    const QUrl address(url, QUrl::StrictMode);
    if (url.isEmpty() || !address.isValid())
        return;
    auto request = std::make_shared<platform::net::Request>(
        address, platform::net::CachePolicy::ReloadIgnoringLocalAndRemoteCacheData, timeOut());
    request->setHTTPMethod(RequestHeaders::kHeadType);
    serverHEADSession()->dataTask(request, std::move(completionHandler))->resume();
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
        if (!error || error.domain() != URLError::Domain)
            return completion(candidate, platform::Error(), response);
        // An untrusted certificate ends the check: trying the same address again over plain
        // "http://" would hand the link to whoever stands in the middle.
        if (!isURLLoadingError(error, URLError::UnsupportedURL))
            return completion(std::nullopt, error, std::nullopt);
        ServerManager::defaultManager().headRequestToUrl(
            second, [second, completion](const QByteArray &, const std::optional<platform::net::Response> &retried,
                                         const platform::Error &retryError) {
                if (!retryError || retryError.domain() != URLError::Domain)
                    return completion(second, platform::Error(), retried);
                if (isURLLoadingError(retryError, URLError::UnsupportedURL))
                    return completion(std::nullopt, errorWithDescription(QStringLiteral("Unsupported URL")),
                                      std::nullopt);
                completion(std::nullopt, retryError, std::nullopt);
            });
    });
}
