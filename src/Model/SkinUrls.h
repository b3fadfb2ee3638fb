#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class AppearancePlistHandler;
class ZLMDMManager;

// Where the client connects and how it signs in: publisher and gateway addresses, the gateway's
// headers and method, certificate exceptions, and the user's gateway choices.
//
// Texts and the domain list come from the appearance lists (chosen list, then default list) and
// are kept once found; while the managed configuration fills manual defaults, its publisher and
// authentication server addresses win. Flags are read anew at every call. The user's gateway
// switch lives in the user defaults ("UseGateway"), the selected authentication server in the
// secure store ("ZLGatewaySelected").
class SkinUrls
{
public:
    static inline const QString kUseGatewayDefaultsKey = QStringLiteral("UseGateway");
    // The skin flag for the switch's position before anyone set it.
    static inline const QString kGatewayOnByDefaultKey = QStringLiteral("GatewayOnByDefault");
    static inline const QString kGatewaySelectedStoreKey = QStringLiteral("ZLGatewaySelected");
    // What productionHost answers when the publisher address names no host.
    static inline const QString kDefaultProductionHost = QStringLiteral("127.0.0.1");

    static SkinUrls &defaultHandler();

    SkinUrls(AppearancePlistHandler &appearance, ZLMDMManager &managedConfiguration);

    // Texts: null when neither list (nor, where it applies, the managed configuration) has one.
    QString productionUrl() { return text(ProductionUrl); }
    QString qaUrl() { return text(QaUrl); }
    QString wlSecret() { return text(WlSecret); }
    QString usernameString() { return text(UsernameString); }
    QString gatewayDefaultUrl() { return text(GatewayDefaultUrl); }
    QString gatewayEnvDefaultUrl() { return text(GatewayEnvDefaultUrl); }
    QString gatewayVerDefaultUrl() { return text(GatewayVerDefaultUrl); }
    QString gatewayMethod() { return text(GatewayMethod); }
    QString gatewayName() { return text(GatewayName); }
    QString gatewayHeader() { return text(GatewayHeader); }
    QString gatewayEnvHeader() { return text(GatewayEnvHeader); }
    QString gatewayVerHeader() { return text(GatewayVerHeader); }
    QString gatewayTrackHeader() { return text(GatewayTrackHeader); }
    QString gatewayTrackPrefix() { return text(GatewayTrackPrefix); }

    // Writing a null text empties the slot, so the next read looks the value up again.
    void setProductionUrl(const QString &value) { setText(ProductionUrl, value); }
    void setQaUrl(const QString &value) { setText(QaUrl, value); }
    void setWlSecret(const QString &value) { setText(WlSecret, value); }
    void setUsernameString(const QString &value) { setText(UsernameString, value); }
    void setGatewayDefaultUrl(const QString &value) { setText(GatewayDefaultUrl, value); }
    void setGatewayEnvDefaultUrl(const QString &value) { setText(GatewayEnvDefaultUrl, value); }
    void setGatewayVerDefaultUrl(const QString &value) { setText(GatewayVerDefaultUrl, value); }
    void setGatewayMethod(const QString &value) { setText(GatewayMethod, value); }
    void setGatewayName(const QString &value) { setText(GatewayName, value); }
    void setGatewayHeader(const QString &value) { setText(GatewayHeader, value); }
    void setGatewayEnvHeader(const QString &value) { setText(GatewayEnvHeader, value); }
    void setGatewayVerHeader(const QString &value) { setText(GatewayVerHeader, value); }
    void setGatewayTrackHeader(const QString &value) { setText(GatewayTrackHeader, value); }
    void setGatewayTrackPrefix(const QString &value) { setText(GatewayTrackPrefix, value); }

    // Host names whose self-signed certificates are accepted; nullopt when neither list has them.
    std::optional<QStringList> selfSignedExceptionDomains();
    void setSelfSignedExceptionDomains(std::optional<QStringList> domains);

    // The authentication server the user selected, else gatewayDefaultUrl.
    QString gatewaySelectedUrl();
    void setGatewaySelectedUrl(const QString &url);

    bool isGatwaySupported();
    bool isGatwayEnv();
    bool canChangePassword();
    // Sign-in and requests go through the gateway: supported by the build and switched on (a
    // switch never set stands where the skin's "GatewayOnByDefault" puts it).
    bool useGatway();
    void setUseGateway(bool useGateway);

    // The host of productionUrl, else kDefaultProductionHost.
    QString productionHost();

    // Forgets the two values a managed configuration can feed, so they are looked up anew.
    void resetUrls();

    // Addresses given when the app was started (command line or environment): they stand in
    // front of the skin's publisher and authentication-server addresses as a managed
    // configuration's would, and a managed configuration that fills them still wins. A null
    // text leaves the skin's value; the gateway defaults to the publisher's "token" endpoint.
    static void setLaunchAddresses(const QString &publisherUrl, const QString &gatewayUrl);
    static QString launchPublisherUrl();
    static QString launchGatewayUrl();

private:
    enum Slot {
        ProductionUrl,
        QaUrl,
        WlSecret,
        UsernameString,
        GatewayDefaultUrl,
        GatewayEnvDefaultUrl,
        GatewayVerDefaultUrl,
        GatewayMethod,
        GatewayName,
        GatewayHeader,
        GatewayEnvHeader,
        GatewayVerHeader,
        GatewayTrackHeader,
        GatewayTrackPrefix,
        SlotCount
    };

    QString text(Slot slot);
    void setText(Slot slot, const QString &value);
    QString lookUpText(Slot slot);

    AppearancePlistHandler &m_appearance;
    ZLMDMManager &m_managedConfiguration;
    QMutex m_mutex;
    std::array<QString, SlotCount> m_texts;
    std::optional<QStringList> m_selfSignedExceptionDomains;
    QString m_gatewaySelectedUrl;
};
