#pragma once

#include "platform/foundation/Error.h"

#include <QUrl>

namespace platform::net {

// The URL-loading error domain and the codes that callers test for.
//
// Transport failures of Qt's network layer map to these codes:
//
// | Qt network error                                   | code  | name                    |
// |----------------------------------------------------|-------|-------------------------|
// | cancelled by the task's or the session's cancel    | -999  | Cancelled               |
// | no activity for the request's time-out             | -1001 | TimedOut                |
// | TimeoutError, ProxyTimeoutError                    | -1001 | TimedOut                |
// | HostNotFoundError, ProxyNotFoundError              | -1003 | CannotFindHost          |
// | ConnectionRefusedError, ProxyConnectionRefused...  | -1004 | CannotConnectToHost     |
// | RemoteHostClosedError, ProxyConnectionClosedError  | -1005 | NetworkConnectionLost   |
// |   (also a reply cut off before its announced end)  |       |                         |
// | TooManyRedirectsError                              | -1007 | HTTPTooManyRedirects    |
// | UnknownNetworkError (network unreachable),         | -1009 | NotConnectedToInternet  |
// |   TemporaryNetworkFailureError,                    |       |                         |
// |   NetworkSessionFailedError,                       |       |                         |
// |   BackgroundRequestNotAllowedError                 |       |                         |
// | InsecureRedirectError (also a redirect to another  | -1011 | BadServerResponse       |
// |   origin, which is never followed), ProtocolFailure|       |                         |
// | ProxyAuthenticationRequiredError                   | -1013 | UserAuthenticationRequired |
// | ProtocolUnknownError                               | -1002 | UnsupportedURL          |
// | SslHandshakeFailedError                            | -1200 | SecureConnectionFailed  |
// | a certificate the trust answer refused             | -1202 | ServerCertificateUntrusted |
// | a request without a valid URL                      | -1000 | BadURL                  |
// | a body longer than the request's maximum           | -1103 | DataLengthExceedsMaximum |
// | anything else without an HTTP response             | -1    | Unknown                 |
//
// An HTTP response of any status (4xx and 5xx included) is a response, not an error: the
// completion gets the body and the status, as the platform's sessions do.
struct URLError
{
    static inline const QString Domain = QStringLiteral("NSURLErrorDomain");
    static inline const QString FailingURLStringKey = QStringLiteral("NSErrorFailingURLStringKey");

    enum Code : int {
        Unknown = -1,
        Cancelled = -999,
        BadURL = -1000,
        TimedOut = -1001,
        UnsupportedURL = -1002,
        CannotFindHost = -1003,
        CannotConnectToHost = -1004,
        NetworkConnectionLost = -1005,
        HTTPTooManyRedirects = -1007,
        NotConnectedToInternet = -1009,
        BadServerResponse = -1011,
        DataLengthExceedsMaximum = -1103,
        UserAuthenticationRequired = -1013,
        SecureConnectionFailed = -1200,
        ServerCertificateUntrusted = -1202,
        CannotWriteToFile = -3003,
    };

    // An error of the domain with the code's standard description.
    static Error make(int code, const QUrl &failingUrl = QUrl());
    static QString descriptionFor(int code);
    static bool isCancelled(const Error &error) { return error.domain() == Domain && error.code() == Cancelled; }
};

} // namespace platform::net
