#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>

// The credential store: every secure-store entry that holds sign-in material — the gateway's
// tokens and their expiry, the settings kept per authentication server, the last gateway user
// name, and the Salesforce and Box credentials — with the clearing of them. Nothing is kept in
// memory but the Box adoption flag; every operation reads or writes the secure store at once.
//
// A text entry that does not exist reads as the empty text; one that holds no readable text
// reads as a null text. Per-server values are null when absent.
//
// Four things lie above this class, so the layers above install them: the Box credentials the
// object store holds (setStoredBoxCredentials, ZLCoreData::registerCredentialSources), the
// skin's authentication-server settings (setGatewayServerSettings, the same registration), the
// web cookies and URL cache (setSalesforceCookieClearer) and the Box client (setBoxSignOut).
// Without them the operations do their secure-store part alone.
class ZLCredentialHelper
{
public:
    // What the clearing needs to know of a stored external credential.
    struct StoredCredential
    {
        QString credentialID;
        QString type;
    };
    // The type under which the catalogue import stores Box credentials.
    static inline const QString kBoxType = QStringLiteral("Box.Net");

    static inline const QString kGateTokenKey = QStringLiteral("zlgatetoken");
    static inline const QString kGateRefreshKey = QStringLiteral("zlgaterefresh");
    // Decimal seconds since 1970 at which the gateway access token expires.
    static inline const QString kTokenExpirationKey = QStringLiteral("zltokenexpiration");
    static inline const QString kGateEnvironmentKey = QStringLiteral("zlgateenv");
    static inline const QString kGateVersionKey = QStringLiteral("zlgatevers");
    static inline const QString kGateClientIDKey = QStringLiteral("zlgatecid");
    static inline const QString kGateClientSecretKey = QStringLiteral("zlgatecss");
    static inline const QString kGateLastUsernameKey = QStringLiteral("zlgatelast");

    static inline const QString kSFTokenKey = QStringLiteral("zlsftoken");
    static inline const QString kSFRefreshTokenKey = QStringLiteral("zlsfrefreshtoken");
    static inline const QString kSFInstanceUrlKey = QStringLiteral("zlsfinstanceurl");
    static inline const QString kSFAuthUrlKey = QStringLiteral("zlsfauthurl");
    static inline const QString kSFRedirectUrlKey = QStringLiteral("zlsfredirecturl");
    static inline const QString kSFClientIDKey = QStringLiteral("zlsfclientid");
    // A Box credential's client settings live under its credentialID followed by these; the
    // identity adopted for this installation under the suffixes alone.
    static inline const QString kBoxClientIDSuffix = QStringLiteral("zlboxclientid");
    static inline const QString kBoxClientSecretSuffix = QStringLiteral("zlboxclientsecret");
    // The keys of boxCreds' answer.
    static inline const QString kBoxCredsClientID = QStringLiteral("kzlboxclientid");
    static inline const QString kBoxCredsClientSecret = QStringLiteral("kzlboxclientsecret");

    // The skin's authentication-server settings; each may be null.
    struct GatewayServers
    {
        QString selectedUrl;          // the server chosen in the server list, else the default one
        QString defaultUrl;           // the skin's default authentication server
        QString defaultEnvironment;   // the skin's default routing environment
        QString defaultVersion;       // the skin's default gateway version
    };
    using GatewayServerSettings = std::function<GatewayServers()>;
    // The Box credentials in the object store (type kBoxType); empty when the fetch fails.
    using StoredBoxCredentials = std::function<QList<StoredCredential>()>;
    // Empties the shared URL cache and, when `host` is not empty, deletes every cookie whose
    // domain equals `host` exactly.
    using SalesforceCookieClearer = std::function<void(const QString &host)>;
    // Configures the Box client with the identity and signs its default client out.
    using BoxSignOut = std::function<void(const QString &clientID, const QString &clientSecret)>;

    // --- Gateway tokens ---
    // Stores the access token and, when not null, the refresh token; the expiry stays.
    static void saveGatewayCreds(const QString &accessToken, const QString &refreshToken = QString());
    // As saveGatewayCreds, and with a lifetime (seconds) stores now + lifetime as the expiry.
    static void saveGatewayCredsWithExpiration(const QString &accessToken, const QString &refreshToken,
                                               std::optional<double> expiration);
    static QString tagAccessToken();
    static QString tagRefreshToken();
    // Deletes the access and refresh tokens; the expiry, the per-server settings and the last
    // user name stay.
    static void clearGatewayCreds();

    // --- Settings of the selected authentication server ---
    static QString tagSelectedEnvironmentValue();
    static QString tagSelectedVersionValue();

    // --- Settings per authentication server, keyed by its address exactly as given ---
    static QString tagEnvironmentValueForUrl(const QString &url);
    static void addTagEnvironmet(const QString &value, const QString &url);
    static void removeTagEnvironmetForUrl(const QString &url);
    static QString tagVersionValueForUrl(const QString &url);
    static void addTagVersion(const QString &value, const QString &url);
    static void removeTagVersionForUrl(const QString &url);
    static QString tagCIDValueForUrl(const QString &url);
    static void addTagCID(const QString &value, const QString &url);
    static void removeTagCIDForUrl(const QString &url);
    static QString tagCSValueForUrl(const QString &url);
    static void addTagCS(const QString &value, const QString &url);
    static void removeTagCSForUrl(const QString &url);

    // --- Last gateway user name ---
    static void addGatewayLastUsername(const QString &username);
    static QString gatewayLastUsername();
    static void deleteLastGatewayUsername();

    // --- Salesforce and Box ---
    // A Salesforce token is stored (not empty).
    static bool hasSFToken();
    // Forgets the Salesforce token, refresh token and instance address with its cookies; the
    // sign-in settings of the catalogue stay.
    static void clearSFToken();
    // The Box credential's client id and secret (keys kBoxCredsClientID, kBoxCredsClientSecret)
    // when it may be used: the first credential asked for in an installation gives its identity
    // to it, and later only credentials with that identity are handed out.
    static std::optional<QMap<QString, QString>> boxCreds(const QString &credentialID);
    // Removes the Box client settings of the given Box credentials; others are passed over.
    static void clearCredentials(const QList<StoredCredential> &credentials);
    // Removes all Salesforce and Box material (another user signs in). Gateway tokens stay.
    static void clearAllCreds();
    static bool didSetBoxClient();
    static void setDidSetBoxClient(bool didSet);

    static void setGatewayServerSettings(GatewayServerSettings source);
    static void setStoredBoxCredentials(StoredBoxCredentials source);
    static void setSalesforceCookieClearer(SalesforceCookieClearer clearer);
    static void setBoxSignOut(BoxSignOut signOut);

    static QString boxClientIDKey(const QString &credentialID) { return credentialID + kBoxClientIDSuffix; }
    static QString boxClientSecretKey(const QString &credentialID) { return credentialID + kBoxClientSecretSuffix; }

private:
    static void clearSFCookies();
    static void clearSFCreds();
    static void clearBoxCreds();
};
