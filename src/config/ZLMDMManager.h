#pragma once

#include "platform/foundation/NotificationCenter.h"

#include <QMap>
#include <QMutex>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class ManagedConfigurationFile;
class QObject;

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

// The managed configuration that a device administrator installs, and what the rest of the
// system asks of it: enrolment, imposed servers and gateway client settings, colours, request
// headers, and whether the user may still change servers or be remembered.
//
// The administrator places a property list at managedConfigurationPath(); while it exists its
// dictionary is delivered into the user defaults under kMDM_ConfigurationKey (never written to
// the defaults file). The manager keeps a copy in the secure store and announces a real change
// with kConfigChanged on the main queue.
class ZLMDMManager
{
public:
    struct ConfigKeys
    {
        static inline const QString kDestributionServer = QStringLiteral("DistributionServerURL");
        static inline const QString kAuthServerUrl = QStringLiteral("AuthorizationURL");
        static inline const QString kClientID = QStringLiteral("AppClientID");
        static inline const QString kClientSecret = QStringLiteral("AppClientSecret");
        static inline const QString kAPIVersion = QStringLiteral("APIVersion");
        static inline const QString kAPIEnvironment = QStringLiteral("APIEnvironment");
        static inline const QString kRequestID = QStringLiteral("RequetID");
        static inline const QString kAuthorization = QStringLiteral("Authorization");
        static inline const QString kCustomPrefix = QStringLiteral("CustomHeaderField");
        static inline const QString kAllowManualConfig = QStringLiteral("UseManualServerConfigs");
        static inline const QString kUseManualDefaults = QStringLiteral("UseDefaultsForManualSettings");
        static inline const QString kColorPrefix = QStringLiteral("Color");

        static inline const QString hAPIVersion = QStringLiteral("gws-version");
        static inline const QString hAPIEnvironment = QStringLiteral("gws-environment");
        static inline const QString hRequestID = QStringLiteral("gws-requestid");
        static inline const QString hAuthorization = QStringLiteral("Authorization");
    };

    // Secure-store key of the stored configuration.
    static inline const QString kConfigDict = QStringLiteral("zlManagedConfig");
    // User-defaults key of the managed dictionary.
    static inline const QString kMDM_ConfigurationKey = QStringLiteral("com.apple.configuration.managed");
    static inline const QString kConfigChanged = QStringLiteral("ZLMDMConfigChanged");
    // Secure-store key of the colour overrides.
    static inline const QString kConfigColorsDict = QStringLiteral("ZLMDMConfigColorsDict");
    // Information-list key of a dictionary that stands in for a managed one (tests, demos).
    static inline const QString kPayloadTestDict = QStringLiteral("MDMPayloadTest");

    // Where the administrator places the file: the environment variable wins (tests), then the
    // information-list setting, then the system configuration folder.
    static inline const QString kManagedFileEnvironmentVariable = QStringLiteral("ZENLARK_MANAGED_CONFIG");
    static inline const QString kManagedFilePathKey = QStringLiteral("ZLManagedConfigPath");
    static inline const QString kDefaultManagedFilePath = QStringLiteral("/etc/zenlark/managed.plist");

    struct DefaultConfigs
    {
        std::optional<QString> env;
        std::optional<QString> ver;
        std::optional<QString> clientID;
        std::optional<QString> clientSec;
    };

    // The one instance, made on first use; it reads the configuration once then, announcing
    // nothing.
    static ZLMDMManager &defaultManager();
    static QString managedConfigurationPath();

    ZLMDMManager(const ZLMDMManager &) = delete;
    ZLMDMManager &operator=(const ZLMDMManager &) = delete;

    // The last read found a managed dictionary (or the information list's test one).
    bool isEnrolled() const { return m_isEnrolled.load(); }
    QString authenticationUrl() const;
    void setAuthenticationUrl(const QString &url);
    bool useAuth() const { return m_useAuth.load(); }
    void setUseAuth(bool useAuth) { m_useAuth.store(useAuth); }
    bool allowManualConfig() const { return m_allowManualConfig.load(); }
    void setAllowManualConfig(bool allow) { m_allowManualConfig.store(allow); }
    // No configuration key sets it.
    bool allowRememberMe() const { return false; }
    bool useManualDefaults() const { return m_useManualDefaults.load(); }
    void setUseManualDefaults(bool use) { m_useManualDefaults.store(use); }

    bool useGatewayAuth() const { return isEnrolled() && useAuth(); }
    bool allowRemeberUser() const { return !isEnrolled() || allowRememberMe(); }
    bool allowManualServerChange() const { return !isEnrolled() || allowManualConfig(); }
    bool fillManualDefaults() const { return isEnrolled() && useManualDefaults(); }

    // The stored configuration; empty when none is stored or it is unreadable.
    QVariantMap configDict() const;
    // Managed colour key -> hex colour text; empty when absent, unreadable or not texts to texts.
    QVariantMap colorsDict() const;
    // Replaces the stored colour overrides.
    bool setColorsDict(const QVariantMap &colors);

    // The stored configuration's text under `key` (empty text included); null while not
    // enrolled, or when the value is absent or no text.
    QString stringConfigForKey(const QString &key) const;
    // The managed defaults of the user's gateway settings while fillManualDefaults().
    std::optional<DefaultConfigs> defaultConfigs() const;
    // The headers every request carries while enrolled with servers imposed; empty otherwise.
    // The caller appends the request's identifier to "gws-requestid".
    QMap<QString, QString> mdmHeaders() const;

    // Calls `handler` on the main thread after each announced change, while `observer` lives.
    void registerForConfigUpdates(const QObject *observer, platform::NotificationCenter::Handler handler);
    void unRegisterForConfigUpdates(const QObject *observer);

private:
    ZLMDMManager();
    ~ZLMDMManager();

    QVariantMap overrideDict() const;
    std::optional<QVariantMap> serverConfigurationsDictionary() const;
    bool readDefaults();
    void setConfigDict(const QVariantMap &configuration);
    void postConfigUpdated();
    void registerForDefaultsChange();
    void handleUserDefaultChangeNotification();

    std::atomic<bool> m_isEnrolled{false};
    mutable QMutex m_mutex;
    QString m_authenticationUrl = QStringLiteral("");
    std::atomic<bool> m_useAuth{false};
    std::atomic<bool> m_allowManualConfig{true};
    std::atomic<bool> m_useManualDefaults{true};
    std::shared_ptr<int> m_observerToken;
    std::unique_ptr<ManagedConfigurationFile> m_file;

    // --- Imposed servers (ZLMDMManager+Servers.cpp) ---
public:
    // Secure-store lists kept by the server list screens, and the selected authentication server.
    static inline const QString kSavedUrlsKey = QStringLiteral("savedUrls");
    static inline const QString kSavedGatewayUrlsKey = QStringLiteral("savedGatewayUrls");
    static inline const QString kGatewaySelectedKey = QStringLiteral("ZLGatewaySelected");

    // What imposing the servers changes outside this layer: the organization's publisher address
    // in the object store and the skin's server settings. The object model installs it
    // (ZLCoreData::registerCredentialSources); a missing operation is skipped.
    struct ServerSettings
    {
        // The organization's address with exactly one trailing "/" ("/" alone for none).
        std::function<QString()> organizationUrl;
        std::function<void(const QString &url)> changeOrgUrl;
        // The skin's publisher address; null when the skin names none.
        std::function<QString()> productionUrl;
        std::function<void()> resetUrls;
        std::function<void(const QString &url)> setGatewaySelectedUrl;
        std::function<void(bool useGateway)> setUseGateway;
    };
    static void setServerSettings(ServerSettings settings);

    // Imposes (or, while manual changes are allowed, offers) the managed publisher and
    // authentication servers, checks the publisher address against the saved ones and derives
    // the server flags. Called by the login screen on the main thread.
    void applyServersIfNeeded();

private:
    void applyServersConfigurations();
    // --- end of imposed servers ---
};
