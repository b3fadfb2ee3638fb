#include "config/ZLCredentialHelper.h"

#include "config/Coffer.h"
#include "platform/foundation/Log.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

struct CredentialHooks
{
    QMutex mutex;
    ZLCredentialHelper::StoredBoxCredentials storedBoxCredentials;
    ZLCredentialHelper::SalesforceCookieClearer clearSalesforceCookies;
    ZLCredentialHelper::BoxSignOut signOutBox;
};

CredentialHooks &credentialHooks()
{
    static CredentialHooks hooks;
    return hooks;
}

void removeBoxEntries(const ZLCredentialHelper::StoredCredential &credential)
{
    const QString &credentialID = credential.credentialID;
    if (credentialID.isEmpty())
        return;
    Coffer::removeValueForKey(ZLCredentialHelper::boxClientIDKey(credentialID));
    Coffer::removeValueForKey(ZLCredentialHelper::boxClientSecretKey(credentialID));
}

} // namespace

void ZLCredentialHelper::clearAllCreds()
{
    ZLCredentialHelper::StoredBoxCredentials storedBoxCredentials;
    ZLCredentialHelper::SalesforceCookieClearer clearSalesforceCookies;
    ZLCredentialHelper::BoxSignOut signOutBox;
    {
        QMutexLocker locker(&credentialHooks().mutex);
        storedBoxCredentials = credentialHooks().storedBoxCredentials;
        clearSalesforceCookies = credentialHooks().clearSalesforceCookies;
        signOutBox = credentialHooks().signOutBox;
    }

    // The cookies are found by the instance address, so they go while it is still stored.
    if (clearSalesforceCookies)
        clearSalesforceCookies(Coffer::loadStringForKey(kSFInstanceUrlKey));
    for (const QString &key : {kSFAuthUrlKey, kSFRedirectUrlKey, kSFClientIDKey, kSFRefreshTokenKey, kSFTokenKey,
                               kSFInstanceUrlKey})
        Coffer::removeValueForKey(key);

    if (!storedBoxCredentials) {
        // The per-credential entries are named by identifiers only the object store knows.
        ZLOG_WARNING(QStringLiteral("no source of stored Box credentials is installed; their client settings stay"));
        return;
    }
    for (const StoredCredential &credential : storedBoxCredentials()) {
        if (credential.type != kBoxType)
            continue;
        if (signOutBox)
            signOutBox(credential.credentialID);
        removeBoxEntries(credential);
    }
}

void ZLCredentialHelper::clearCredentials(const QList<StoredCredential> &credentials)
{
    for (const StoredCredential &credential : credentials)
        if (credential.type == kBoxType)
            removeBoxEntries(credential);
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
