#include "config/ZLCredentialHelper.h"

#include "config/Coffer.h"
#include "platform/foundation/Log.h"

#include <QDateTime>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>

namespace {

struct CredentialHooks
{
    QMutex mutex;
    ZLCredentialHelper::GatewayServerSettings gatewayServers;
    ZLCredentialHelper::StoredBoxCredentials storedBoxCredentials;
    ZLCredentialHelper::SalesforceCookieClearer clearSalesforceCookies;
    ZLCredentialHelper::BoxSignOut signOutBox;
};

CredentialHooks &credentialHooks()
{
    static CredentialHooks hooks;
    return hooks;
}

template<typename Hook>
Hook installedHook(Hook CredentialHooks::*member)
{
    QMutexLocker locker(&credentialHooks().mutex);
    return credentialHooks().*member;
}

// Add and Remove read a whole per-server dictionary, change one pair and store it again; two of
// them on one entry must not interleave.
QMutex &serverSettingsMutex()
{
    static QMutex mutex;
    return mutex;
}

std::atomic<bool> g_didSetBoxClient{false};

// A text entry: the empty text when there is none, a null text when it holds no readable text.
QString readText(const QString &key)
{
    const QString text = Coffer::loadStringForKey(key);
    if (!text.isNull())
        return text;
    return Coffer::containsKey(key) ? QString() : QStringLiteral("");
}

using ServerValues = QMap<QString, QString>;

// A per-server dictionary; nullopt when none is stored or it is not one of texts to texts.
std::optional<ServerValues> readServerValues(const QString &key)
{
    const std::optional<QVariantMap> stored = Coffer::loadDictForKey(key);
    if (!stored)
        return std::nullopt;
    ServerValues values;
    for (auto it = stored->cbegin(); it != stored->cend(); ++it) {
        if (it.value().typeId() != QMetaType::QString)
            return std::nullopt;
        const QString text = it.value().toString();
        values.insert(it.key(), text.isNull() ? QStringLiteral("") : text);
    }
    return values;
}

void storeServerValues(const QString &key, const ServerValues &values)
{
    QVariantMap stored;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        stored.insert(it.key(), it.value());
    Coffer::setDict(stored, key);
}

QString serverValue(const QString &key, const QString &url)
{
    const std::optional<ServerValues> values = readServerValues(key);
    if (!values)
        return {};
    const auto found = values->constFind(url);
    return found == values->cend() ? QString() : found.value();
}

void addServerValue(const QString &key, const QString &value, const QString &url)
{
    QMutexLocker locker(&serverSettingsMutex());
    // Whatever else was stored under the key gives way to a new dictionary.
    ServerValues values = readServerValues(key).value_or(ServerValues());
    values.insert(url, value);
    storeServerValues(key, values);
}

void removeServerValue(const QString &key, const QString &url)
{
    QMutexLocker locker(&serverSettingsMutex());
    std::optional<ServerValues> values = readServerValues(key);
    if (!values)
        return;
    values->remove(url);
    storeServerValues(key, *values);
}

QString selectedServerValue(const QString &key, QString ZLCredentialHelper::GatewayServers::*skinDefault)
{
    const ZLCredentialHelper::GatewayServerSettings source = installedHook(&CredentialHooks::gatewayServers);
    const ZLCredentialHelper::GatewayServers servers = source ? source() : ZLCredentialHelper::GatewayServers();
    const bool selectedIsDefault = servers.selectedUrl.isEmpty() ? servers.defaultUrl.isEmpty()
                                                                 : servers.selectedUrl == servers.defaultUrl;
    const std::optional<ServerValues> values = readServerValues(key);
    if (!values)
        return selectedIsDefault ? servers.*skinDefault : QString();
    if (servers.selectedUrl.isEmpty())
        return {};
    const auto found = values->constFind(servers.selectedUrl);
    if (found == values->cend())
        return {};
    if (selectedIsDefault && found.value().isEmpty())
        return servers.*skinDefault;
    return found.value();
}

void removeBoxEntries(const ZLCredentialHelper::StoredCredential &credential)
{
    const QString &credentialID = credential.credentialID;
    if (credentialID.isEmpty())
        return;
    Coffer::removeValuesForKeys({ZLCredentialHelper::boxClientIDKey(credentialID), ZLCredentialHelper::boxClientSecretKey(credentialID)});
}

} // namespace

// --- Gateway tokens ---

void ZLCredentialHelper::saveGatewayCreds(const QString &accessToken, const QString &refreshToken)
{
    saveGatewayCredsWithExpiration(accessToken, refreshToken, std::nullopt);
}

void ZLCredentialHelper::saveGatewayCredsWithExpiration(const QString &accessToken, const QString &refreshToken,
                                                        std::optional<double> expiration)
{
    Coffer::setString(accessToken, kGateTokenKey);
    if (!refreshToken.isNull())
        Coffer::setString(refreshToken, kGateRefreshKey);
    if (expiration) {
        const double now = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
        Coffer::setString(QString::number(now + *expiration, 'f', 3), kTokenExpirationKey);
    }
}

QString ZLCredentialHelper::tagAccessToken()
{
    return readText(kGateTokenKey);
}

QString ZLCredentialHelper::tagRefreshToken()
{
    return readText(kGateRefreshKey);
}

void ZLCredentialHelper::clearGatewayCreds()
{
    Coffer::removeValuesForKeys({kGateTokenKey, kGateRefreshKey});
}

// --- Settings of the selected authentication server ---

QString ZLCredentialHelper::tagSelectedEnvironmentValue()
{
    return selectedServerValue(kGateEnvironmentKey, &GatewayServers::defaultEnvironment);
}

QString ZLCredentialHelper::tagSelectedVersionValue()
{
    return selectedServerValue(kGateVersionKey, &GatewayServers::defaultVersion);
}

// --- Settings per authentication server ---

QString ZLCredentialHelper::tagEnvironmentValueForUrl(const QString &url)
{
    return serverValue(kGateEnvironmentKey, url);
}

void ZLCredentialHelper::addTagEnvironmet(const QString &value, const QString &url)
{
    addServerValue(kGateEnvironmentKey, value, url);
}

void ZLCredentialHelper::removeTagEnvironmetForUrl(const QString &url)
{
    removeServerValue(kGateEnvironmentKey, url);
}

QString ZLCredentialHelper::tagVersionValueForUrl(const QString &url)
{
    return serverValue(kGateVersionKey, url);
}

void ZLCredentialHelper::addTagVersion(const QString &value, const QString &url)
{
    addServerValue(kGateVersionKey, value, url);
}

void ZLCredentialHelper::removeTagVersionForUrl(const QString &url)
{
    removeServerValue(kGateVersionKey, url);
}

QString ZLCredentialHelper::tagCIDValueForUrl(const QString &url)
{
    return serverValue(kGateClientIDKey, url);
}

void ZLCredentialHelper::addTagCID(const QString &value, const QString &url)
{
    addServerValue(kGateClientIDKey, value, url);
}

void ZLCredentialHelper::removeTagCIDForUrl(const QString &url)
{
    removeServerValue(kGateClientIDKey, url);
}

QString ZLCredentialHelper::tagCSValueForUrl(const QString &url)
{
    return serverValue(kGateClientSecretKey, url);
}

void ZLCredentialHelper::addTagCS(const QString &value, const QString &url)
{
    addServerValue(kGateClientSecretKey, value, url);
}

void ZLCredentialHelper::removeTagCSForUrl(const QString &url)
{
    removeServerValue(kGateClientSecretKey, url);
}

// --- Last gateway user name ---

void ZLCredentialHelper::addGatewayLastUsername(const QString &username)
{
    Coffer::setString(username, kGateLastUsernameKey);
}

QString ZLCredentialHelper::gatewayLastUsername()
{
    const QString username = readText(kGateLastUsernameKey);
    return username.isNull() ? QStringLiteral("") : username;
}

void ZLCredentialHelper::deleteLastGatewayUsername()
{
    Coffer::removeValueForKey(kGateLastUsernameKey);
}

// --- Salesforce ---

bool ZLCredentialHelper::hasSFToken()
{
    return !readText(kSFTokenKey).isEmpty();
}

void ZLCredentialHelper::clearSFCookies()
{
    const SalesforceCookieClearer clear = installedHook(&CredentialHooks::clearSalesforceCookies);
    if (!clear)
        return;
    // Cookies are kept under the bare host: the address loses its scheme, whatever its letter
    // case, and nothing else.
    QString host = readText(kSFInstanceUrlKey);
    if (host.isNull())
        host = QStringLiteral("");
    host.remove(QStringLiteral("https://"), Qt::CaseInsensitive);
    host.remove(QStringLiteral("http://"), Qt::CaseInsensitive);
    clear(host);
}

void ZLCredentialHelper::clearSFToken()
{
    // The cookies are found by the instance address, so they go while it is still stored.
    clearSFCookies();
    Coffer::removeValuesForKeys({kSFTokenKey, kSFRefreshTokenKey, kSFInstanceUrlKey});
}

void ZLCredentialHelper::clearSFCreds()
{
    clearSFCookies();
    Coffer::removeValuesForKeys({kSFAuthUrlKey, kSFRedirectUrlKey, kSFClientIDKey, kSFRefreshTokenKey, kSFTokenKey, kSFInstanceUrlKey});
}

// --- Box ---

std::optional<QMap<QString, QString>> ZLCredentialHelper::boxCreds(const QString &credentialID)
{
    const auto textOrEmpty = [](const QString &key) {
        const QString text = readText(key);
        return text.isNull() ? QStringLiteral("") : text;
    };
    const QString ownID = textOrEmpty(boxClientIDKey(credentialID));
    const QString ownSecret = textOrEmpty(boxClientSecretKey(credentialID));
    const QString adoptedID = textOrEmpty(kBoxClientIDSuffix);
    const QString adoptedSecret = textOrEmpty(kBoxClientSecretSuffix);

    if (!adoptedID.isEmpty() && !adoptedSecret.isEmpty()) {
        if (adoptedID != ownID || adoptedSecret != ownSecret)
            return std::nullopt;
    } else {
        // One identity per process run: once adopted (or cleared), no other takes its place.
        if (g_didSetBoxClient.exchange(true))
            return std::nullopt;
        Coffer::setString(ownID, kBoxClientIDSuffix);
        Coffer::setString(ownSecret, kBoxClientSecretSuffix);
    }
    return QMap<QString, QString>{{kBoxCredsClientID, ownID}, {kBoxCredsClientSecret, ownSecret}};
}

void ZLCredentialHelper::clearCredentials(const QList<StoredCredential> &credentials)
{
    for (const StoredCredential &credential : credentials)
        if (credential.type == kBoxType)
            removeBoxEntries(credential);
}

void ZLCredentialHelper::clearBoxCreds()
{
    const StoredBoxCredentials storedBoxCredentials = installedHook(&CredentialHooks::storedBoxCredentials);
    if (storedBoxCredentials) {
        for (const StoredCredential &credential : storedBoxCredentials())
            if (credential.type == kBoxType)
                removeBoxEntries(credential);
    } else {
        // The per-credential entries are named by identifiers only the object store knows.
        ZLOG_WARNING(QStringLiteral("no source of stored Box credentials is installed; their client settings stay"));
    }

    const QString adoptedID = readText(kBoxClientIDSuffix);
    const QString adoptedSecret = readText(kBoxClientSecretSuffix);
    if (!adoptedID.isEmpty() && !adoptedSecret.isEmpty()) {
        if (const BoxSignOut signOut = installedHook(&CredentialHooks::signOutBox))
            signOut(adoptedID, adoptedSecret);
    }
    Coffer::removeValuesForKeys({kBoxClientIDSuffix, kBoxClientSecretSuffix});
}

void ZLCredentialHelper::clearAllCreds()
{
    clearSFCreds();
    clearBoxCreds();
}

bool ZLCredentialHelper::didSetBoxClient()
{
    return g_didSetBoxClient.load();
}

void ZLCredentialHelper::setDidSetBoxClient(bool didSet)
{
    g_didSetBoxClient.store(didSet);
}

// --- Installed sources ---

void ZLCredentialHelper::setGatewayServerSettings(GatewayServerSettings source)
{
    QMutexLocker locker(&credentialHooks().mutex);
    credentialHooks().gatewayServers = std::move(source);
}

void ZLCredentialHelper::setStoredBoxCredentials(StoredBoxCredentials source)
{
    QMutexLocker locker(&credentialHooks().mutex);
    credentialHooks().storedBoxCredentials = std::move(source);
}

void ZLCredentialHelper::setSalesforceCookieClearer(SalesforceCookieClearer clearer)
{
    QMutexLocker locker(&credentialHooks().mutex);
    credentialHooks().clearSalesforceCookies = std::move(clearer);
}

void ZLCredentialHelper::setBoxSignOut(BoxSignOut signOut)
{
    QMutexLocker locker(&credentialHooks().mutex);
    credentialHooks().signOutBox = std::move(signOut);
}
