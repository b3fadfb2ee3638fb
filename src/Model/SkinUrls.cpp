#include "Model/SkinUrls.h"

#include "Model/AppearancePlistHandler.h"
#include "platform/foundation/UserDefaults.h"
#include "config/Coffer.h"
#include "config/ZLMDMManager.h"

#include <QMutexLocker>
#include <QUrl>

namespace {

struct TextSetting
{
    const char *key;
    // The managed-configuration key that wins while manual defaults are filled; null for none.
    const QString *managedKey;
};

const TextSetting &setting(int slot)
{
    static const std::array<TextSetting, 14> settings = {{
        {"ProductionUrl", &ZLMDMUrlKeys::kPublisherURL},
        {"QAUrl", nullptr},
        {"WhiteLabelSecret", nullptr},
        {"UsernameString", nullptr},
        {"GatewayUrl", &ZLMDMUrlKeys::kGateWayURL},
        {"GatewayDefaultEnv", nullptr},
        {"GatewayDefaultVer", nullptr},
        {"GatewayMethod", nullptr},
        {"GatwayName", nullptr},
        {"GatewayHeader", nullptr},
        {"GatewayEnvironmentHeader", nullptr},
        {"GatewayVersionHeader", nullptr},
        {"GatewayTrackHeader", nullptr},
        {"GatewayTrackPrefix", nullptr},
    }};
    return settings.at(slot);
}

// A list value as text: texts as they are, numbers and flags in their plain form; containers
// and anything else count as no value.
QString urlTextOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString: {
        const QString text = value.toString();
        return text.isNull() ? QStringLiteral("") : text;
    }
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return value.toString();
    default:
        return {};
    }
}

} // namespace

SkinUrls &SkinUrls::defaultHandler()
{
    static SkinUrls urls(AppearancePlistHandler::defaultHandler(), ZLMDMManager::defaultManager());
    return urls;
}

SkinUrls::SkinUrls(AppearancePlistHandler &appearance, ZLMDMManager &managedConfiguration)
    : m_appearance(appearance), m_managedConfiguration(managedConfiguration)
{
}

QString SkinUrls::text(Slot slot)
{
    {
        QMutexLocker lock(&m_mutex);
        if (!m_texts[slot].isNull())
            return m_texts[slot];
    }
    // Looked up outside the lock: the managed configuration and the lists take their own.
    const QString found = lookUpText(slot);
    if (!found.isNull()) {
        QMutexLocker lock(&m_mutex);
        m_texts[slot] = found;
    }
    return found;
}

void SkinUrls::setText(Slot slot, const QString &value)
{
    QMutexLocker lock(&m_mutex);
    m_texts[slot] = value;
}

QString SkinUrls::lookUpText(Slot slot)
{
    const TextSetting &entry = setting(slot);
    if (entry.managedKey && m_managedConfiguration.fillManualDefaults()) {
        const QString managed = m_managedConfiguration.stringConfigForKey(*entry.managedKey);
        if (!managed.isNull())
            return managed;
    }
    if (slot == ProductionUrl && !launchPublisherUrl().isEmpty())
        return launchPublisherUrl();
    if (slot == GatewayDefaultUrl && !launchGatewayUrl().isEmpty())
        return launchGatewayUrl();
    return urlTextOf(m_appearance.valueForKey(QString::fromLatin1(entry.key)));
}

std::optional<QStringList> SkinUrls::selfSignedExceptionDomains()
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_selfSignedExceptionDomains)
            return m_selfSignedExceptionDomains;
    }
    const QVariant value = m_appearance.valueForKey(QStringLiteral("SelfSignedExceptionDomains"));
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QStringList domains;
    for (const QVariant &item : value.toList()) {
        // A host name that is not a text would only ever fail to match: leave it out.
        if (item.typeId() == QMetaType::QString)
            domains << item.toString();
    }
    QMutexLocker lock(&m_mutex);
    m_selfSignedExceptionDomains = domains;
    return domains;
}

void SkinUrls::setSelfSignedExceptionDomains(std::optional<QStringList> domains)
{
    QMutexLocker lock(&m_mutex);
    m_selfSignedExceptionDomains = std::move(domains);
}

namespace {

struct LaunchAddresses
{
    QMutex mutex;
    QString publisher;
    QString gateway;
};

LaunchAddresses &launchAddresses()
{
    static LaunchAddresses addresses;
    return addresses;
}

} // namespace

void SkinUrls::setLaunchAddresses(const QString &publisherUrl, const QString &gatewayUrl)
{
    LaunchAddresses &addresses = launchAddresses();
    QMutexLocker lock(&addresses.mutex);
    // The organization's address is kept without its final "/", as the skin gives it.
    QString publisher = publisherUrl.trimmed();
    while (publisher.endsWith(QLatin1Char('/')))
        publisher.chop(1);
    addresses.publisher = publisher;
    QString gateway = gatewayUrl.trimmed();
    if (gateway.isEmpty() && !publisher.isEmpty())
        gateway = publisher + QStringLiteral("/token");
    addresses.gateway = gateway;
}

QString SkinUrls::launchPublisherUrl()
{
    LaunchAddresses &addresses = launchAddresses();
    QMutexLocker lock(&addresses.mutex);
    return addresses.publisher;
}

QString SkinUrls::launchGatewayUrl()
{
    LaunchAddresses &addresses = launchAddresses();
    QMutexLocker lock(&addresses.mutex);
    return addresses.gateway;
}

QString SkinUrls::gatewaySelectedUrl()
{
    const QString selected = Coffer::loadStringForKey(kGatewaySelectedStoreKey);
    {
        QMutexLocker lock(&m_mutex);
        m_gatewaySelectedUrl = selected;
    }
    if (!selected.isEmpty())
        return selected;
    return gatewayDefaultUrl();
}

void SkinUrls::setGatewaySelectedUrl(const QString &url)
{
    Coffer::setString(url, kGatewaySelectedStoreKey);
}

bool SkinUrls::isGatwaySupported()
{
    return m_appearance.boolForKey(QStringLiteral("GatewaySupported"));
}

bool SkinUrls::isGatwayEnv()
{
    return m_appearance.boolForKey(QStringLiteral("GatewayEnvironment"));
}

bool SkinUrls::canChangePassword()
{
    return m_appearance.boolForKey(QStringLiteral("CanChangePassword"));
}

bool SkinUrls::useGatway()
{
    if (!isGatwaySupported())
        return false;
    // Until the user or a managed configuration sets the switch, the skin says how it starts: a
    // package made for a gateway-fronted publisher works from its first start.
    const platform::UserDefaults &defaults = platform::UserDefaults::standard();
    if (!defaults.contains(kUseGatewayDefaultsKey))
        return m_appearance.boolForKey(kGatewayOnByDefaultKey);
    return defaults.boolean(kUseGatewayDefaultsKey);
}

void SkinUrls::setUseGateway(bool useGateway)
{
    platform::UserDefaults::standard().setValue(kUseGatewayDefaultsKey, useGateway);
}

QString SkinUrls::productionHost()
{
    const QUrl url(productionUrl());
    const QString host = url.isValid() ? url.host() : QString();
    return host.isEmpty() ? kDefaultProductionHost : host;
}

void SkinUrls::resetUrls()
{
    QMutexLocker lock(&m_mutex);
    m_texts[ProductionUrl] = QString();
    m_texts[GatewayDefaultUrl] = QString();
}
