#include "server/ServerCredentials_p.h"

#include "Model/SkinManager.h"
#include "Model/SkinUrls.h"
#include "config/Coffer.h"
#include "config/ZLCredentialHelper.h"
#include "config/ZLMDMManager.h"

#include <QVariantList>

namespace ServerCredentials {

namespace {

const QString kSavedUrlsKey = QStringLiteral("savedUrls");

std::optional<QString> selectedRoutingValue(const QString &dictionaryKey, const QString &skinDefault)
{
    SkinUrls &urls = SkinManager::defaultManager().urls();
    const QString selected = urls.gatewaySelectedUrl();
    if (selected.isEmpty())
        return std::nullopt;
    const std::optional<QVariantMap> stored = Coffer::loadDictForKey(dictionaryKey);
    const QVariant entry = stored ? stored->value(selected) : QVariant();
    const bool hasText = entry.typeId() == QMetaType::QString;
    if (selected == urls.gatewayDefaultUrl() && (!hasText || entry.toString().isEmpty())) {
        if (skinDefault.isNull())
            return std::nullopt;
        return skinDefault;
    }
    if (!hasText)
        return std::nullopt;
    return entry.toString().isNull() ? QStringLiteral("") : entry.toString();
}

} // namespace

QList<QPair<QString, QString>> managedHeaders()
{
    QList<QPair<QString, QString>> headers;
    const QVariantMap managed = ZLMDMManager::defaultManager().mdmHeaders();
    for (auto it = managed.begin(); it != managed.end(); ++it)
        headers.append({it.key(), it.value().toString()});
    return headers;
}

bool managedGatewayAuth()
{
    return ZLMDMManager::defaultManager().useGatewayAuth();
}

std::optional<QString> accessToken()
{
    return ZLCredentialHelper::tagAccessToken();
}

std::optional<QString> selectedEnvironment()
{
    return selectedRoutingValue(ZLCredentialHelper::kGateEnvironmentsKey,
                                SkinManager::defaultManager().urls().gatewayEnvDefaultUrl());
}

std::optional<QString> selectedVersion()
{
    return selectedRoutingValue(ZLCredentialHelper::kGateVersionsKey,
                                SkinManager::defaultManager().urls().gatewayVerDefaultUrl());
}

std::optional<QString> clientID(const QString &authenticationServerUrl)
{
    return ZLCredentialHelper::tagCIDValueForUrl(authenticationServerUrl);
}

std::optional<QString> clientSecret(const QString &authenticationServerUrl)
{
    return ZLCredentialHelper::tagCSValueForUrl(authenticationServerUrl);
}

void saveGatewayCreds(const QString &accessToken, const std::optional<QString> &refreshToken,
                      std::optional<double> expiresIn)
{
    ZLCredentialHelper::saveGatewayCredsWithExpiration(accessToken, refreshToken, expiresIn);
}

QString storedPassword(const QString &userName)
{
    const QString password = Coffer::loadStringForKey(userName);
    return password.isNull() ? QStringLiteral("") : password;
}

std::optional<QStringList> savedServerUrls()
{
    const std::optional<QVariantList> stored = Coffer::loadArrayForKey(kSavedUrlsKey);
    if (!stored)
        return std::nullopt;
    for (const QVariant &entry : *stored) {
        if (entry.typeId() != QMetaType::QString)
            return std::nullopt;
    }
    const QString builtIn = SkinManager::defaultManager().urls().productionUrl();
    QStringList kept;
    bool dropped = false;
    for (const QVariant &entry : *stored) {
        if (entry.toString() == builtIn)
            dropped = true;
        else
            kept.append(entry.toString());
    }
    if (dropped)
        (void)Coffer::setArray(QVariantList(kept.begin(), kept.end()), kSavedUrlsKey);
    return kept;
}

} // namespace ServerCredentials
