/*
 * Sends a publisher request and holds the calling thread until the answer is there, for code that
 * runs off the main queue. The shorter overloads lead to the last one, which builds the request,
 * waits and parses the reply. Failures are told through the error pointer, since an empty object
 * can also be a genuine reply.
 */
#include "server/ServerManager.h"

#include "Model/Guid.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/net/NetError.h"
#include "platform/net/SynchronousTask.h"
#include "server/ServerRequest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

// An unknown raw purpose returns an empty object without sending anything.
QJsonObject ServerManager::syncRequestForPurpose(qint64 purpose, const QJsonValue &bodyObject)
{
    const std::optional<ServerPurpose> known = serverPurposeWithRawValue(purpose);
    if (!known)
        return QJsonObject();
    return syncRequestForPurpose(*known, bodyObject);
}

QJsonObject ServerManager::syncRequestForPurpose(ServerPurpose purpose, const QJsonValue &bodyObject)
{
    return syncRequestForPurpose(purpose, bodyObject, nullptr);
}

QJsonObject ServerManager::syncRequestForPurpose(ServerPurpose purpose, const QJsonValue &bodyObject, platform::Error *error)
{
    using platform::net::URLError;
    // The main thread must never wait for the network: the interface would freeze for as
    // long as the publisher takes.
    if (platform::dispatch::Queue::main()->isCurrent()) {
        ZLOG_ERROR(QStringLiteral("synchronous publisher request refused on the main thread"));
        platform::setError(error, URLError::make(URLError::Unknown));
        return QJsonObject();
    }
    // The same identifier goes into the body, the request object and the header, so one sending
    // carries one identity throughout.
    const QString requestID = Guid::randomGuid().description();
    QByteArray json;
    if (bodyObject.isObject()) {
        QJsonObject body = bodyObject.toObject();
        body.insert(QStringLiteral("RequestID"), requestID);
        json = QJsonDocument(body).toJson(QJsonDocument::Indented);
    } else if (bodyObject.isArray()) {
        // An array has no place for a named field, so here the identifier travels in the header
        // alone.
        json = QJsonDocument(bodyObject.toArray()).toJson(QJsonDocument::Indented);
    } else {
        // A null, text, number or boolean body is refused before any request is made.
        platform::setError(error, URLError::make(URLError::Unknown));
        return QJsonObject();
    }
    const std::shared_ptr<ServerRequest> request = dataRequestToUrl(urlForPurpose(purpose), json);
    if (!request) {
        platform::setError(error, URLError::make(URLError::BadURL));
        return QJsonObject();
    }
    request->setRequestID(requestID);
    request->setValue(requestID, QStringLiteral("RequestID"));
    if (useGateway())
        request->addAuthHeaders();
    // This is the shared data session, so cancelDataTasks() on another thread reaches this request
    // too.
    const platform::net::SynchronousResult result =
        platform::net::synchronousDataTaskWithRequest(serverDataSession(), request);
    // Setting the error does not end the call. A 500 with the body {"Msg":"x"} reports
    // BadServerResponse and still returns that object, so a caller must look at the error and not
    // only at whether the object is empty.
    if (result.error)
        platform::setError(error, result.error);
    else if (!result.response || result.response->statusCode < 200 || result.response->statusCode > 299)
        platform::setError(error, URLError::make(URLError::BadServerResponse, request->url()));
    if (result.data.isEmpty()) {
        // A transport error already set above is kept, as it says more than an empty body does.
        if (!result.error)
            platform::setError(error, URLError::make(URLError::BadServerResponse, request->url()));
        return QJsonObject();
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(result.data, &parseError);
    // Valid JSON is not enough: a reply such as [1] has no object at its top and is reported as
    // BadServerResponse.
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        platform::setError(error, URLError::make(URLError::BadServerResponse, request->url()));
        return QJsonObject();
    }
    return document.object();
}
