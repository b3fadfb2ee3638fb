#include "config/ZLCredentialHelper.h"

#include "config/Coffer.h"

#include <QDateTime>

namespace {

std::optional<QString> storedText(const QString &key)
{
    const QString text = Coffer::loadStringForKey(key);
    if (text.isNull())
        return std::nullopt;
    return text;
}

std::optional<QString> entryForUrl(const QString &dictionaryKey, const QString &url)
{
    const std::optional<QVariantMap> dictionary = Coffer::loadDictForKey(dictionaryKey);
    if (!dictionary || !dictionary->contains(url) || dictionary->value(url).typeId() != QMetaType::QString)
        return std::nullopt;
    const QString text = dictionary->value(url).toString();
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace

std::optional<QString> ZLCredentialHelper::tagAccessToken()
{
    return storedText(kGateTokenKey);
}

std::optional<QString> ZLCredentialHelper::tagRefreshToken()
{
    return storedText(kGateRefreshKey);
}

std::optional<QString> ZLCredentialHelper::tagCIDValueForUrl(const QString &url)
{
    return entryForUrl(kGateClientIDsKey, url);
}

std::optional<QString> ZLCredentialHelper::tagCSValueForUrl(const QString &url)
{
    return entryForUrl(kGateClientSecretsKey, url);
}

void ZLCredentialHelper::saveGatewayCredsWithExpiration(const QString &accessToken,
                                                        const std::optional<QString> &refreshToken,
                                                        std::optional<double> expiration)
{
    (void)Coffer::setString(accessToken, kGateTokenKey);
    if (refreshToken)
        (void)Coffer::setString(*refreshToken, kGateRefreshKey);
    if (expiration) {
        const double expiresAt = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0 + *expiration;
        (void)Coffer::setString(QString::number(expiresAt, 'f', 6), kGateExpirationKey);
    }
}
