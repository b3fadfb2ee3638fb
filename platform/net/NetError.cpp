/*
 * Builds errors of the URL-loading domain, pairing a numeric code with the text descriptionFor
 * picks for it.
 */
#include "platform/net/NetError.h"

namespace platform::net {

Error URLError::make(int code, const QUrl &failingUrl)
{
    QVariantMap userInfo{{Error::LocalizedDescriptionKey, descriptionFor(code)}};
    // An empty QUrl, the default argument, is not valid, so the key is then absent rather than
    // blank; readers of the user info must allow for that.
    if (failingUrl.isValid())
        userInfo.insert(FailingURLStringKey, failingUrl.toString());
    return Error(Domain, code, userInfo);
}

QString URLError::descriptionFor(int code)
{
    // The parameter is a plain int, so codes outside the enumeration can arrive as well. They take
    // the default text, as does Unknown (-1), which has no case of its own.
    switch (code) {
    case Cancelled:
        return QStringLiteral("cancelled");
    // Shares its text with UnsupportedURL, so only the code, -1000 or -1002, tells the two apart.
    case BadURL:
        return QStringLiteral("unsupported URL");
    case TimedOut:
        return QStringLiteral("The request timed out.");
    case UnsupportedURL:
        return QStringLiteral("unsupported URL");
    case CannotFindHost:
        return QStringLiteral("A server with the specified hostname could not be found.");
    case CannotConnectToHost:
        return QStringLiteral("Could not connect to the server.");
    case NetworkConnectionLost:
        return QStringLiteral("The network connection was lost.");
    case HTTPTooManyRedirects:
        return QStringLiteral("too many HTTP redirects");
    case NotConnectedToInternet:
        return QStringLiteral("The Internet connection appears to be offline.");
    case BadServerResponse:
        return QStringLiteral("The server returned a response that could not be used.");
    case DataLengthExceedsMaximum:
        return QStringLiteral("The resource exceeds the maximum size.");
    case UserAuthenticationRequired:
        return QStringLiteral("The proxy asked for authentication.");
    case SecureConnectionFailed:
        return QStringLiteral("An SSL error has occurred and a secure connection to the server cannot be made.");
    case ServerCertificateUntrusted:
        return QStringLiteral("The certificate for this server is invalid.");
    case CannotWriteToFile:
        return QStringLiteral("The file could not be written.");
    default:
        return QStringLiteral("An unknown error occurred.");
    }
}

} // namespace platform::net
