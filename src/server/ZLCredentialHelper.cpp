/*
 * Removes stored Salesforce and Box credentials and keeps two replaceable hooks for the clean-up
 * done elsewhere. `clearAllCreds()` runs the hooks and removes both kinds, while
 * `clearCredentials()` removes only the Box entries of the credentials it is given and calls no
 * hook. The hooks are process-wide and guarded by one mutex.
 */
#include "server/ZLCredentialHelper.h"

#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLExternalCredential.h"
#include "server/Coffer.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

struct CredentialHooks
{
    QMutex mutex;
    ZLCredentialHelper::SalesforceCookieClearer clearSalesforceCookies;
    ZLCredentialHelper::BoxSignOut signOutBox;
};

CredentialHooks &credentialHooks()
{
    static CredentialHooks hooks;
    return hooks;
}

// The keys are built from the credential's identifier, so without one there is no entry to name.
void removeBoxEntries(const ZLExternalCredential &credential)
{
    const QString credentialID = credential.credentialID();
    if (credentialID.isEmpty())
        return;
    Coffer::removeValueForKey(ZLCredentialHelper::boxClientIDKey(credentialID));
    Coffer::removeValueForKey(ZLCredentialHelper::boxClientSecretKey(credentialID));
}

} // namespace

void ZLCredentialHelper::clearAllCreds()
{
    ZLCredentialHelper::SalesforceCookieClearer clearSalesforceCookies;
    ZLCredentialHelper::BoxSignOut signOutBox;
    {
        // The hooks are copied under the lock and called after it is released. `QMutex` is not
        // recursive, so a hook that set a hook itself would deadlock if called while the lock was
        // held.
        QMutexLocker locker(&credentialHooks().mutex);
        clearSalesforceCookies = credentialHooks().clearSalesforceCookies;
        signOutBox = credentialHooks().signOutBox;
    }

    // The cookies are found by the instance address, so they go while it is still stored.
    if (clearSalesforceCookies)
        clearSalesforceCookies(Coffer::loadStringForKey(kSFInstanceUrlKey));
    for (const QString &key : {kSFAuthUrlKey, kSFRedirectUrlKey, kSFClientIDKey, kSFRefreshTokenKey, kSFTokenKey,
                               kSFInstanceUrlKey})
        Coffer::removeValueForKey(key);

    for (const platform::store::Ref<ZLExternalCredential> &credential : ZLCoreData::allBoxCredentials()) {
        // The sign-out runs before the credential's client identifier and secret are removed.
        if (signOutBox)
            signOutBox(credential->credentialID());
        removeBoxEntries(*credential);
    }
}

void ZLCredentialHelper::clearCredentials(const QList<platform::store::Ref<ZLExternalCredential>> &credentials)
{
    // Null references and credentials of other types are skipped.
    for (const platform::store::Ref<ZLExternalCredential> &credential : credentials)
        if (credential && credential->type() == ZLExternalCredential::kBoxType)
            removeBoxEntries(*credential);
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
