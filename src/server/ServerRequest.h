#pragma once

#include "platform/net/Request.h"

#include <QString>

// A request to the publisher: a fresh request identifier, the parameter-request tag that a
// cancel by identifier looks for, and the JSON content headers from the start.
class ServerRequest : public platform::net::Request
{
public:
    ServerRequest(const QUrl &url, platform::net::CachePolicy cachePolicy, double timeoutInterval);
    // With the identifier the caller already made for this request.
    ServerRequest(const QUrl &url, platform::net::CachePolicy cachePolicy, double timeoutInterval,
                  const QString &requestID);

    const QString &requestID() const { return m_requestID; }
    void setRequestID(const QString &requestID) { m_requestID = requestID; }
    const QString &callbackID() const { return m_callbackID; }
    void setCallbackID(const QString &callbackID) { m_callbackID = callbackID; }

    // Sets the headers a gateway in front of the publisher needs: the managed header set when
    // there is one, else the skin's bearer, tracking and routing headers.
    void addAuthHeaders();

protected:
    struct WithoutContentHeaders
    {
    };
    ServerRequest(const QUrl &url, platform::net::CachePolicy cachePolicy, double timeoutInterval,
                  WithoutContentHeaders, const QString &requestID = QString());

private:
    QString m_requestID;
    QString m_callbackID;
};

// An image load: the same identifiers, no content headers.
class ServerImageRequest : public ServerRequest
{
public:
    ServerImageRequest(const QUrl &url, platform::net::CachePolicy cachePolicy, double timeoutInterval);
};

// A file download or a probe of an address: the same identifiers, no content headers.
class ServerFileRequest : public ServerRequest
{
public:
    ServerFileRequest(const QUrl &url, platform::net::CachePolicy cachePolicy, double timeoutInterval);
};
