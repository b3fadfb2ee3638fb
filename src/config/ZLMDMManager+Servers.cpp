#include "config/Coffer.h"
#include "config/ServerAddressMatch.h"
#include "config/ZLCredentialHelper.h"
#include "config/ZLMDMManager.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

namespace {

QMutex g_serverSettingsMutex;

ZLMDMManager::ServerSettings &installedServerSettings()
{
    static ZLMDMManager::ServerSettings settings;
    return settings;
}

ZLMDMManager::ServerSettings currentServerSettings()
{
    QMutexLocker lock(&g_serverSettingsMutex);
    return installedServerSettings();
}

std::optional<bool> managedBoolean(const QVariantMap &configuration, const QString &key)
{
    const QVariant value = configuration.value(key);
    if (value.typeId() != QMetaType::Bool)
        return std::nullopt;
    return value.toBool();
}

std::optional<QString> managedText(const QVariantMap &configuration, const QString &key)
{
    const QVariant value = configuration.value(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString text = value.toString();
    return text.isNull() ? QStringLiteral("") : text;
}

// A stored list counts only when every element is a text.
std::optional<QStringList> storedTextList(const QString &key)
{
    const std::optional<QVariantList> stored = Coffer::loadArrayForKey(key);
    if (!stored)
        return std::nullopt;
    QStringList texts;
    for (const QVariant &entry : *stored) {
        if (entry.typeId() != QMetaType::QString)
            return std::nullopt;
        texts.append(entry.toString());
    }
    return texts;
}

// The publisher address stays only when it is one of the addresses the user saved, matched by
// the server list's one rule (whole, with or without its trailing "/"), never as a leading part
// of a longer one, which would let "https://a.com" stand for "https://a.com.other.net/".
void checkSavedPublisherAddress(const QStringList &saved, const ZLMDMManager::ServerSettings &settings)
{
    if (!settings.organizationUrl || !settings.changeOrgUrl)
        return;
    const QString current = settings.organizationUrl();
    // No organization address: nothing to check.
    if (current.isEmpty() || current == QLatin1String("/"))
        return;
    if (serveraddress::matchingEntry(saved, serveraddress::chosenFromOrganizationUrl(current)))
        return;
    // A skin without a production address has nothing to put back: the user's address stays.
    const QString production = settings.productionUrl ? settings.productionUrl() : QString();
    if (production.isEmpty())
        return;
    settings.changeOrgUrl(production);
}

bool isMissing(const QString &stored)
{
    return stored.isEmpty();
}

} // namespace

void ZLMDMManager::setServerSettings(ServerSettings settings)
{
    QMutexLocker lock(&g_serverSettingsMutex);
    installedServerSettings() = std::move(settings);
}

void ZLMDMManager::applyServersIfNeeded()
{
    applyServersConfigurations();
}

void ZLMDMManager::applyServersConfigurations()
{
    if (!isEnrolled()) {
        (void)Coffer::removeValueForKey(kConfigDict);
        return;
    }
    const QVariantMap configuration = configDict();
    const ServerSettings settings = currentServerSettings();

    if (const std::optional<bool> allow = managedBoolean(configuration, ConfigKeys::kAllowManualConfig))
        setAllowManualConfig(*allow);
    if (const std::optional<bool> defaults = managedBoolean(configuration, ConfigKeys::kUseManualDefaults))
        setUseManualDefaults(*defaults);
    const bool manual = allowManualConfig();

    // The skin's addresses are looked up again, now with the managed defaults where they apply.
    if (manual && settings.resetUrls)
        settings.resetUrls();

    if (const std::optional<QStringList> saved = storedTextList(kSavedUrlsKey))
        checkSavedPublisherAddress(*saved, settings);

    if (const std::optional<QString> publisher = managedText(configuration, ConfigKeys::kDestributionServer)) {
        if (!manual && settings.changeOrgUrl)
            settings.changeOrgUrl(*publisher);
    }

    if (const std::optional<QString> authorization = managedText(configuration, ConfigKeys::kAuthServerUrl)) {
        setAuthenticationUrl(*authorization);
        const QString server = *authorization;
        const std::optional<QString> environment = managedText(configuration, ConfigKeys::kAPIEnvironment);
        const std::optional<QString> version = managedText(configuration, ConfigKeys::kAPIVersion);
        const std::optional<QString> clientID = managedText(configuration, ConfigKeys::kClientID);
        const std::optional<QString> clientSecret = managedText(configuration, ConfigKeys::kClientSecret);
        if (!manual) {
            if (settings.setGatewaySelectedUrl)
                settings.setGatewaySelectedUrl(server);
            if (settings.setUseGateway)
                settings.setUseGateway(true);
            if (environment && version) {
                ZLCredentialHelper::addTagEnvironmet(*environment, server);
                ZLCredentialHelper::addTagVersion(*version, server);
            }
            if (clientID && clientSecret) {
                ZLCredentialHelper::addTagCID(*clientID, server);
                ZLCredentialHelper::addTagCS(*clientSecret, server);
            }
        } else {
            // A user who saved authentication servers and picked one keeps the pick.
            const QString selected = Coffer::loadStringForKey(kGatewaySelectedKey);
            bool select = selected.isEmpty();
            if (!select) {
                const std::optional<QStringList> savedGateways = storedTextList(kSavedGatewayUrlsKey);
                select = !savedGateways || savedGateways->isEmpty();
            }
            if (select && settings.setGatewaySelectedUrl)
                settings.setGatewaySelectedUrl(server);
            if (settings.setUseGateway)
                settings.setUseGateway(true);
            if (useManualDefaults()) {
                if (environment && version) {
                    if (isMissing(ZLCredentialHelper::tagEnvironmentValueForUrl(server)))
                        ZLCredentialHelper::addTagEnvironmet(*environment, server);
                    if (isMissing(ZLCredentialHelper::tagVersionValueForUrl(server)))
                        ZLCredentialHelper::addTagVersion(*version, server);
                }
                if (clientID && clientSecret) {
                    if (isMissing(ZLCredentialHelper::tagCIDValueForUrl(server)))
                        ZLCredentialHelper::addTagCID(*clientID, server);
                    if (isMissing(ZLCredentialHelper::tagCSValueForUrl(server)))
                        ZLCredentialHelper::addTagCS(*clientSecret, server);
                }
            }
        }
    }

    setUseAuth(!manual && !authenticationUrl().isEmpty());
}
