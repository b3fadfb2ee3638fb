#pragma once

#include <QString>
#include <QVariantMap>

// Keys of the managed configuration that hold server addresses.
struct ZLMDMUrlKeys
{
    static inline const QString kPublisherURL = QStringLiteral("DistributionServerURL");
    static inline const QString kGateWayURL = QStringLiteral("AuthorizationURL");
};

// Managed colour keys, each standing in for one skin colour.
struct ZLMDMColorKeys
{
    // Overrides the skin colour "NavigationBackgroundColor".
    static inline const QString kColorNavBackground = QStringLiteral("ColorNavigationBarBackground");
    // Overrides the login colour "LoginBackGroundColor".
    static inline const QString kColorLoginScreenBackground = QStringLiteral("ColorLoginScreenBackground");
};

// The managed configuration that a device administrator installs.
//
// The installed configuration is a dictionary in the user defaults under
// kManagedConfigurationKey ("com.apple.configuration.managed"): the administrator's tooling (or a
// test) writes it there, and its absence means the device is not enrolled. The managed colours
// are kept in the secure store under kColorsStoreKey as a JSON object of hex colour texts.
class ZLMDMManager
{
public:
    static inline const QString kManagedConfigurationKey = QStringLiteral("com.apple.configuration.managed");
    static inline const QString kUseDefaultsForManualSettingsKey = QStringLiteral("UseDefaultsForManualSettings");
    static inline const QString kColorsStoreKey = QStringLiteral("ZLMDMColors");

    static ZLMDMManager &defaultManager();

    // The installed managed configuration; empty when there is none.
    QVariantMap managedConfiguration() const;
    // A managed configuration is installed.
    bool isEnrolled() const;
    // Enrolled and the configuration's "UseDefaultsForManualSettings" is true: the managed server
    // addresses then take precedence over the skin's.
    bool fillManualDefaults() const;
    // The text under `key` in the managed configuration; null when absent or not a text.
    QString stringConfigForKey(const QString &key) const;

    // Requests go through the authentication gateway: enrolled, and the installed configuration
    // asks for it (set when its servers are applied).
    bool useGatewayAuth() const { return isEnrolled() && m_useAuth; }
    void setUseAuth(bool useAuth) { m_useAuth = useAuth; }
    // The request headers the managed configuration prescribes; empty unless enrolled without
    // manual server configuration.
    QVariantMap mdmHeaders() const;

    // Managed colour key -> hex colour text, as last stored; empty when nothing is stored.
    QVariantMap colorsDict() const;
    // Stores the managed colours (an empty map removes them).
    bool setColorsDict(const QVariantMap &colors);

private:
    bool m_useAuth = false;
};
