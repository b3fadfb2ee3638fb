/*
 * Builds the publisher's requests and gives them their gateway headers. The constructors all end
 * in the protected one, which settles the identifiers; the public `ServerRequest` ones then add
 * the JSON headers, while the image and file requests leave them out. Authentication headers are a
 * separate step through `addAuthHeaders()`, which reads the request identifier at that moment, so
 * `setRequestID()` has to come before it.
 */
#include "server/ServerRequest.h"

#include "Model/Guid.h"
#include "Model/SkinManager.h"
#include "Model/SkinUrls.h"
#include "Model/ZLCredentialOrigins.h"
#include "server/RequestHeaders.h"
#include "server/ServerCredentials_p.h"
#include "server/ServerManager.h"

using platform::net::CachePolicy;

ServerRequest::ServerRequest(const QUrl &url, CachePolicy cachePolicy, double timeoutInterval)
    : ServerRequest(url, cachePolicy, timeoutInterval, WithoutContentHeaders{})
{
    addValue(RequestHeaders::kJsonValue, RequestHeaders::kAcceptHeader);
    addValue(RequestHeaders::kJsonValue, RequestHeaders::kContentTypeHeader);
}

ServerRequest::ServerRequest(const QUrl &url, CachePolicy cachePolicy, double timeoutInterval,
                             const QString &requestID)
    : ServerRequest(url, cachePolicy, timeoutInterval, WithoutContentHeaders{}, requestID)
{
    addValue(RequestHeaders::kJsonValue, RequestHeaders::kAcceptHeader);
    addValue(RequestHeaders::kJsonValue, RequestHeaders::kContentTypeHeader);
}

// A null identifier asks for a fresh GUID; an empty one that is not null is kept as given. The tag
// parameter only selects this overload.
ServerRequest::ServerRequest(const QUrl &url, CachePolicy cachePolicy, double timeoutInterval, WithoutContentHeaders,
                             const QString &requestID)
    : Request(url, cachePolicy, timeoutInterval)
    , m_requestID(requestID.isNull() ? Guid::randomGuid().description() : requestID)
    , m_callbackID(QStringLiteral(""))
{
}

ServerImageRequest::ServerImageRequest(const QUrl &url, CachePolicy cachePolicy, double timeoutInterval)
    : ServerRequest(url, cachePolicy, timeoutInterval, WithoutContentHeaders{})
{
}

ServerFileRequest::ServerFileRequest(const QUrl &url, CachePolicy cachePolicy, double timeoutInterval)
    : ServerRequest(url, cachePolicy, timeoutInterval, WithoutContentHeaders{})
{
}

void ServerRequest::addAuthHeaders()
{
    static const QString kManagedRequestIDHeader = QStringLiteral("gws-requestid");
    // Tokens and the managed headers go to the publisher and the gateway only, never to another
    // host that server data names.
    const QList<QUrl> credentialOrigins{
        QUrl(ServerManager::defaultManager().baseUrl(), QUrl::StrictMode),
        QUrl(SkinManager::defaultManager().urls().gatewaySelectedUrl(), QUrl::StrictMode)};
    // This check comes before any credential is read, so a request to another host leaves here
    // with its headers unchanged.
    if (!ZLCredentialOrigins::mayReceiveCredentials(url(), credentialOrigins))
        return;

    const QList<QPair<QString, QString>> managed = ServerCredentials::managedHeaders();
    if (!managed.isEmpty()) {
        // The managed value acts as a prefix for the identifier: "app-" with request "42" sends
        // "app-42". The name is compared with its case, and the other headers go out as they are.
        for (const auto &[name, value] : managed)
            setValue(name == kManagedRequestIDHeader ? value + m_requestID : value, name);
        // The managed set replaces the skin's headers entirely; the two are not mixed.
        return;
    }

    // The client's one gateway rule, which the sign-in and the renewal follow too: a managed
    // configuration that asks for the gateway gets the bearer the sign-in took for it.
    if (!ServerManager::defaultManager().useGateway())
        return;
    SkinUrls &urls = SkinManager::defaultManager().urls();

    const std::optional<QString> token = ServerCredentials::accessToken();
    const QString bearerHeader = urls.gatewayHeader();
    if (token && !bearerHeader.isEmpty())
        setValue(QStringLiteral("Bearer ") + *token, bearerHeader);

    // Tracking does not depend on the bearer: it is sent even when no token is stored.
    const QString trackHeader = urls.gatewayTrackHeader();
    if (!trackHeader.isEmpty()) {
        const QString prefix = urls.gatewayTrackPrefix();
        setValue((prefix.isNull() ? QStringLiteral("") : prefix) + m_requestID, trackHeader);
    }

    if (!urls.isGatwayEnv())
        return;
    const QString environmentHeader = urls.gatewayEnvHeader();
    const std::optional<QString> environment = ServerCredentials::selectedEnvironment();
    // An absent environment sends no header, but one that is present and null sends an empty
    // value. The version below follows the same rule.
    if (!environmentHeader.isEmpty() && environment)
        setValue(environment->isNull() ? QStringLiteral("") : *environment, environmentHeader);
    const QString versionHeader = urls.gatewayVerHeader();
    const std::optional<QString> version = ServerCredentials::selectedVersion();
    if (!versionHeader.isEmpty() && version)
        setValue(version->isNull() ? QStringLiteral("") : *version, versionHeader);
}
