/*
 * Folds Qt's reply errors into fewer URL-loading codes. QtSessionCore::replyFinished calls it only
 * after ruling out cancellation, its own time-out, refused trust and an overlong body, and then
 * only for a code below 100 or a reply without an HTTP status.
 */
#pragma once

#include "platform/net/NetError.h"

#include <QNetworkReply>

namespace platform::net {

// The URL-loading code of a failure of Qt's network layer (the table in NetError.h).
inline int urlErrorCodeFor(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::NoError:
        return 0;
    case QNetworkReply::OperationCanceledError:
        return URLError::Cancelled;
    case QNetworkReply::TimeoutError:
    // Proxy errors start at 101, outside isTransportFailure's range, so they get here only when no
    // status arrived.
    case QNetworkReply::ProxyTimeoutError:
        return URLError::TimedOut;
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProxyNotFoundError:
        return URLError::CannotFindHost;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::ProxyConnectionRefusedError:
        return URLError::CannotConnectToHost;
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ProxyConnectionClosedError:
        return URLError::NetworkConnectionLost;
    case QNetworkReply::TooManyRedirectsError:
        return URLError::HTTPTooManyRedirects;
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
        return URLError::NotConnectedToInternet;
    case QNetworkReply::InsecureRedirectError:
    case QNetworkReply::ProtocolFailure:
        return URLError::BadServerResponse;
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return URLError::UserAuthenticationRequired;
    case QNetworkReply::ProtocolUnknownError:
        return URLError::UnsupportedURL;
    // A certificate refused in answerTrust is reported as ServerCertificateUntrusted instead; this
    // is for other handshake failures.
    case QNetworkReply::SslHandshakeFailedError:
        return URLError::SecureConnectionFailed;
    // Takes content and server errors too, such as ContentNotFoundError (203) without a status.
    default:
        return URLError::Unknown;
    }
}

} // namespace platform::net
