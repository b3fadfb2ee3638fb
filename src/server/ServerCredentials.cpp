#include "server/ServerCredentials_p.h"
#include "server/ServerLists.h"

#include "Model/SkinManager.h"
#include "Model/SkinUrls.h"
#include "config/Coffer.h"
#include "config/ZLCredentialHelper.h"
#include "config/ZLMDMManager.h"

#include <QVariantList>

namespace ServerCredentials {

namespace {


// The credential store answers a null text where a per-server or selected-server value is
// absent; an empty one is a value (an empty routing header is still sent).
std::optional<QString> present(const QString &text)
{
    if (text.isNull())
        return std::nullopt;
    return text;
}

} // namespace

QList<QPair<QString, QString>> managedHeaders()
{
    QList<QPair<QString, QString>> headers;
    const QMap<QString, QString> managed = ZLMDMManager::defaultManager().mdmHeaders();
    for (auto it = managed.begin(); it != managed.end(); ++it)
        headers.append({it.key(), it.value()});
    return headers;
}

bool managedGatewayAuth()
{
    return ZLMDMManager::defaultManager().useGatewayAuth();
}

std::optional<QString> accessToken()
{
    // Nothing stored reads as the empty text, and an empty token is no token.
    const QString token = ZLCredentialHelper::tagAccessToken();
    if (token.isEmpty())
        return std::nullopt;
    return token;
}

std::optional<QString> selectedEnvironment()
{
    return present(ZLCredentialHelper::tagSelectedEnvironmentValue());
}

std::optional<QString> selectedVersion()
{
    return present(ZLCredentialHelper::tagSelectedVersionValue());
}

std::optional<QString> clientID(const QString &authenticationServerUrl)
{
    return present(ZLCredentialHelper::tagCIDValueForUrl(authenticationServerUrl));
}

std::optional<QString> clientSecret(const QString &authenticationServerUrl)
{
    return present(ZLCredentialHelper::tagCSValueForUrl(authenticationServerUrl));
}

void saveGatewayCreds(const QString &accessToken, const std::optional<QString> &refreshToken,
                      std::optional<double> expiresIn)
{
    ZLCredentialHelper::saveGatewayCredsWithExpiration(accessToken, refreshToken.value_or(QString()), expiresIn);
}

QString storedPassword(const QString &userName)
{
    const QString password = Coffer::loadStringForKey(userName);
    return password.isNull() ? QStringLiteral("") : password;
}

std::optional<QStringList> savedServerUrls()
{
    return ServerLists::getServerUrls();
}

} // namespace ServerCredentials
