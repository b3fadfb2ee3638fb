#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The credential store's clearing of outside-service credentials: the Salesforce tokens and
// settings, and the Box client settings kept per Box credential, all in the secure store.
//
// Three steps reach beyond the secure store: listing the Box credentials the object store holds,
// removing the Salesforce web cookies and signing the Box client out. This class sits below the
// object model (the skin and the store gateway call it), so the layers above install them: the
// store gateway with setStoredBoxCredentials (ZLCoreData::registerCredentialSources, called at
// start-up), the web view's cookie store and the Box client with setSalesforceCookieClearer and
// setBoxSignOut. Without them the clearing does the secure-store part alone.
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

    // The gateway's tokens and per-server settings in the secure store.
    static inline const QString kGateTokenKey = QStringLiteral("zlgatetoken");
    static inline const QString kGateRefreshKey = QStringLiteral("zlgaterefresh");
    static inline const QString kGateExpirationKey = QStringLiteral("zltokenexpiration");
    static inline const QString kGateClientIDsKey = QStringLiteral("zlgatecid");
    static inline const QString kGateClientSecretsKey = QStringLiteral("zlgatecss");
    static inline const QString kGateEnvironmentsKey = QStringLiteral("zlgateenv");
    static inline const QString kGateVersionsKey = QStringLiteral("zlgatevers");

    static inline const QString kSFTokenKey = QStringLiteral("zlsftoken");
    static inline const QString kSFRefreshTokenKey = QStringLiteral("zlsfrefreshtoken");
    static inline const QString kSFInstanceUrlKey = QStringLiteral("zlsfinstanceurl");
    static inline const QString kSFAuthUrlKey = QStringLiteral("zlsfauthurl");
    static inline const QString kSFRedirectUrlKey = QStringLiteral("zlsfredirecturl");
    static inline const QString kSFClientIDKey = QStringLiteral("zlsfclientid");
    // A Box credential's client settings live under its credentialID followed by these.
    static inline const QString kBoxClientIDSuffix = QStringLiteral("zlboxclientid");
    static inline const QString kBoxClientSecretSuffix = QStringLiteral("zlboxclientsecret");

    // The Box credentials in the object store (type kBoxType); empty when the fetch fails.
    using StoredBoxCredentials = std::function<QList<StoredCredential>()>;
    // Called with the Salesforce instance address (still stored at that moment).
    using SalesforceCookieClearer = std::function<void(const QString &instanceUrl)>;
    // Called with the identifier of each stored Box credential before its settings go.
    using BoxSignOut = std::function<void(const QString &credentialID)>;

    // Removes the Salesforce tokens, settings and web cookies, then signs the Box client out of
    // and removes the client settings of every stored Box credential. Gateway tokens stay.
    // Main thread: the stored credentials are read from the main context.
    static void clearAllCreds();
    // Removes the Box client settings of the given Box credentials; others are passed over.
    static void clearCredentials(const QList<StoredCredential> &credentials);

    // The stored gateway access and refresh tokens.
    static std::optional<QString> tagAccessToken();
    static std::optional<QString> tagRefreshToken();
    // The client id and secret stored for exactly this authentication server address.
    static std::optional<QString> tagCIDValueForUrl(const QString &url);
    static std::optional<QString> tagCSValueForUrl(const QString &url);
    // Stores the access token, and the refresh token and the expiry (now plus `expiration`
    // seconds) when given; what is not given stays as stored.
    static void saveGatewayCredsWithExpiration(const QString &accessToken, const std::optional<QString> &refreshToken,
                                               std::optional<double> expiration);

    static void setStoredBoxCredentials(StoredBoxCredentials source);
    static void setSalesforceCookieClearer(SalesforceCookieClearer clearer);
    static void setBoxSignOut(BoxSignOut signOut);

    static QString boxClientIDKey(const QString &credentialID) { return credentialID + kBoxClientIDSuffix; }
    static QString boxClientSecretKey(const QString &credentialID) { return credentialID + kBoxClientSecretSuffix; }
};
