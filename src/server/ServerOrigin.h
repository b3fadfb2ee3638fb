#pragma once

#include <QString>
#include <QUrl>

// Whether two addresses share an origin: scheme, host and port, with the scheme's default port
// standing in for a missing one. Credentials go only to the publisher's and the gateway's.
namespace ServerOrigin {

bool isSameOrigin(const QUrl &a, const QUrl &b);
// `url` shares its origin with one of the given addresses (texts that do not parse never match).
bool isCredentialOrigin(const QUrl &url, const QStringList &trustedAddresses);

} // namespace ServerOrigin
