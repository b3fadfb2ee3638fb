#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

// The server client's one door to the stored credentials and the managed configuration, so
// that what it reads there is in one place.
namespace ServerCredentials {

// The managed header set, in its own order; empty when there is none.
QList<QPair<QString, QString>> managedHeaders();
// The managed configuration asks for gateway authentication.
bool managedGatewayAuth();

// The gateway access token; none when nothing, or an empty text, is stored.
std::optional<QString> accessToken();
// The routing environment and version stored for the selected authentication server, else the
// skin's defaults when that server is the default one.
std::optional<QString> selectedEnvironment();
std::optional<QString> selectedVersion();
std::optional<QString> clientID(const QString &authenticationServerUrl);
std::optional<QString> clientSecret(const QString &authenticationServerUrl);
void saveGatewayCreds(const QString &accessToken, const std::optional<QString> &refreshToken,
                      std::optional<double> expiresIn);

// The secure store's text under the user name; the empty text when nothing is stored.
QString storedPassword(const QString &userName);

// The saved publisher addresses without the skin's production address (the shortened list is
// stored back); none when nothing, or not a list of texts, is stored.
std::optional<QStringList> savedServerUrls();

} // namespace ServerCredentials
