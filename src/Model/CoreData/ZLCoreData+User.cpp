// The store gateway's organization, user and sign-in operations.

#include "Model/CoreData/ZLCoreData.h"

#include "Model/CoreData/ZLExternalCredential.h"
#include "Model/CoreData/ZLOrganization.h"
#include "Model/CoreData/ZLUser.h"
#include "Model/SkinManager.h"
#include "Model/SkinUrls.h"
#include "platform/box/BoxClient.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "config/ZLCredentialHelper.h"
#include "config/ZLKeptPassword.h"
#include "config/ZLTouchIDManager.h"

#include <QDateTime>

using platform::Error;
using platform::store::FetchRequest;
using platform::store::Key;

namespace {

// What a lookup of a one-row entity found.
template <class T>
struct UserStateRows
{
    bool fetched = false; // false: there was no context to ask
    Error error;
    QList<platform::store::Ref<T>> rows;

    bool failed() const { return bool(error); }
    platform::store::Ref<T> single() const { return platform::store::exactlyOne(rows); }
};

template <class T>
UserStateRows<T> userStateRows(const ZLCoreData::ContextRef &context, bool withSubentities = true)
{
    UserStateRows<T> result;
    if (!context)
        return result;
    FetchRequest request(T::entityName());
    if (!withSubentities)
        request.withoutSubentities();
    result.rows = context->fetch<T>(request, &result.error);
    result.fetched = true;
    return result;
}

platform::store::Ref<ZLOrganization> organizationOn(const ZLCoreData::ContextRef &context)
{
    const UserStateRows<ZLOrganization> found = userStateRows<ZLOrganization>(context);
    if (found.failed()) {
        ZLOG_ERROR(QStringLiteral("get current org error: %1").arg(found.error.localizedDescription()));
        return {};
    }
    if (!found.fetched) {
        ZLOG_ERROR(QStringLiteral("Organization fetch from core data failed"));
        return {};
    }
    return found.single();
}

platform::store::Ref<ZLUser> userOn(const ZLCoreData::ContextRef &context, bool withSubentities = true)
{
    const UserStateRows<ZLUser> found = userStateRows<ZLUser>(context, withSubentities);
    if (found.failed()) {
        ZLOG_ERROR(QStringLiteral("get user error: %1").arg(found.error.localizedDescription()));
        return {};
    }
    return found.single();
}

QList<platform::store::Ref<ZLExternalCredential>> credentialsWhere(const platform::store::Predicate &predicate)
{
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    if (!main)
        return {};
    Error error;
    QList<platform::store::Ref<ZLExternalCredential>> credentials = main->fetch<ZLExternalCredential>(predicate, &error);
    if (error) {
        ZLOG_ERROR(QStringLiteral("get folder error: %1").arg(error.localizedDescription()));
        return {};
    }
    return credentials;
}

} // namespace

// --- Organization ---

Error ZLCoreData::createDefaultOrganization()
{
    return setOrganizationWithName(QStringLiteral("Zenlark"), QStringLiteral("12345"),
                                   SkinManager::defaultManager().urls().productionUrl());
}

Error ZLCoreData::setOrganizationWithName(const QString &name, const QString &Id, const QString &Url)
{
    // A failed delete stays pending on the main context: the save below writes it with the new
    // row, or answers why neither was written.
    (void)deleteOrganization();
    const ContextRef main = mainContext();
    if (!main)
        return noStoreError();
    Ref<ZLOrganization> organization = main->insert<ZLOrganization>();
    if (!organization)
        return noStoreError();
    organization->setName(name);
    organization->setOrgID(QString(Id).remove(QLatin1Char('"')));
    // One "/" at the end, added only where there is none: the wipe stores the address again as
    // it reads it, and would otherwise lengthen it at every rebuild.
    organization->setOrgUrl(Url.endsWith(QLatin1Char('/')) ? Url : Url + QLatin1Char('/'));
    // Deleting the old row cut the user's link to it; the user belongs to the new one, else
    // the import would find the user without an organization after every change of address.
    if (const Ref<ZLUser> user = userOn(main))
        user->setOrganization(organization);
    return saveLoggingFailure(main, QStringLiteral("%1"));
}

Error ZLCoreData::changeOrgUrl(const QString &url)
{
    const ContextRef main = mainContext();
    if (!main)
        return noStoreError();
    // A read that fails is no organization without an address to change.
    const UserStateRows<ZLOrganization> found = userStateRows<ZLOrganization>(main);
    if (found.failed()) {
        ZLOG_ERROR(QStringLiteral("get current org error: %1").arg(found.error.localizedDescription()));
        return found.error;
    }
    if (const Ref<ZLOrganization> organization = found.single())
        organization->setOrgUrl(url);
    return saveLoggingFailure(main, QStringLiteral("save current org url error: %1"));
}

Error ZLCoreData::deleteOrganization()
{
    const ContextRef main = mainContext();
    if (!main)
        return noStoreError();
    Error error;
    const QList<Ref<ZLOrganization>> organizations = main->fetch<ZLOrganization>(FetchRequest(ZLOrganization::entityName()), &error);
    if (error) {
        ZLOG_ERROR(QStringLiteral("get org error: %1").arg(error.localizedDescription()));
        return error;
    }
    for (const Ref<ZLOrganization> &organization : organizations)
        main->deleteObject(organization.get());
    // On a failure the deletions stay pending on the main context for its next save.
    return saveLoggingFailure(main, QStringLiteral("delete org save error: %1"));
}

ZLCoreData::Ref<ZLOrganization> ZLCoreData::currentOrganization()
{
    return organizationOn(mainContext());
}

ZLCoreData::Ref<ZLOrganization> ZLCoreData::currentOrganizationBack()
{
    return organizationOn(backgroundContext());
}

bool ZLCoreData::isOrganization()
{
    const UserStateRows<ZLOrganization> found = userStateRows<ZLOrganization>(mainContext(), false);
    if (found.failed()) {
        ZLOG_ERROR(QStringLiteral("get org error: %1").arg(found.error.localizedDescription()));
        return false;
    }
    if (!found.fetched) {
        ZLOG_ERROR(QStringLiteral("Organization fetch from core data failed"));
        return false;
    }
    return found.rows.size() == 1;
}

QString ZLCoreData::organizationUrl()
{
    const UserStateRows<ZLOrganization> found = userStateRows<ZLOrganization>(mainContext(), false);
    if (found.failed()) {
        ZLOG_ERROR(QStringLiteral("get org url error: %1").arg(found.error.localizedDescription()));
        return QStringLiteral("");
    }
    QString url = QStringLiteral("");
    if (!found.fetched)
        ZLOG_ERROR(QStringLiteral("Organization url fetch from core data failed"));
    else if (const Ref<ZLOrganization> organization = found.single())
        url = organization->orgUrl();
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url + QLatin1Char('/');
}

QString ZLCoreData::organizationName()
{
    const UserStateRows<ZLOrganization> found = userStateRows<ZLOrganization>(mainContext(), false);
    if (found.failed()) {
        ZLOG_ERROR(QStringLiteral("get org name error: %1").arg(found.error.localizedDescription()));
        return QStringLiteral("");
    }
    if (!found.fetched) {
        ZLOG_ERROR(QStringLiteral("Organization name fetch from core data failed"));
        return QStringLiteral("");
    }
    const Ref<ZLOrganization> organization = found.single();
    const QString name = organization ? organization->name() : QString();
    return name.isNull() ? QStringLiteral("") : name;
}

// --- User and sign-in ---

void ZLCoreData::setUserWithUsername(const QString &username, const QString &password, Completion completion)
{
    // The login screen keeps the remembered password itself; the store never holds one.
    Q_UNUSED(password);
    if (const Ref<ZLUser> previous = currentUser(); previous && previous->userName() != username) {
        // The store changes hands: nothing the previous user left may reach the next one.
        const QString previousName = previous->userName();
        ZLKeptPassword::forget(previousName);
        ZLCredentialHelper::clearAllCreds();
        ZLTouchIDManager::defaultManager().resetUserWantsTouchID();
        // What the previous user left must not reach the next one: a store that could not be
        // wiped ends the sign-in with NO.
        if (reCreateDataBase()) {
            platform::dispatch::Queue::main()->async([completion = std::move(completion)] {
                if (completion)
                    completion(false);
            });
            return;
        }
    }
    perfomOnBackContextAndSave(
        [username] {
            const QDateTime now = QDateTime::currentDateTime();
            if (const Ref<ZLUser> user = currentUserBack()) {
                if (user->userName() == username)
                    user->setLoginTime(now);
                return;
            }
            const ContextRef background = backgroundContext();
            Ref<ZLUser> user = background->insert<ZLUser>();
            if (!user)
                return;
            user->setUserName(username);
            user->setLoginTime(now);
            if (const Ref<ZLOrganization> organization = currentOrganizationBack())
                user->setOrganization(organization);
            else
                ZLOG_WARNING(QStringLiteral("MASTER CAUTION : ===============NO ORGANIZATION!!!!!========== "));
        },
        // A failed save ends the sign-in too, with NO: the login screen waits for this answer.
        [completion = std::move(completion)](bool success) {
            if (completion)
                completion(success);
        },
        true);
}

ZLCoreData::Ref<ZLUser> ZLCoreData::currentUser()
{
    return userOn(mainContext());
}

ZLCoreData::Ref<ZLUser> ZLCoreData::currentUserBack()
{
    return userOn(backgroundContext());
}

ZLCoreData::Ref<ZLUser> ZLCoreData::currentLogin()
{
    return userOn(mainContext(), false);
}

QString ZLCoreData::sessionID()
{
    const UserStateRows<ZLUser> found = userStateRows<ZLUser>(mainContext(), false);
    if (found.failed()) {
        ZLOG_ERROR(QStringLiteral("get session id error: %1").arg(found.error.localizedDescription()));
        return QStringLiteral("");
    }
    if (!found.fetched) {
        ZLOG_ERROR(QStringLiteral("user fetch from core data failed"));
        return QStringLiteral("");
    }
    const Ref<ZLUser> user = found.single();
    const QString session = user ? user->sessionID() : QString();
    return session.isNull() ? QStringLiteral("") : session;
}

void ZLCoreData::setSessionID(const QString &sessionID, const std::function<void()> &Completion)
{
    const ContextRef main = mainContext();
    if (!main)
        return;
    if (const Ref<ZLUser> user = currentUser())
        user->setSessionID(sessionID);
    Error error;
    if (!main->save(&error)) {
        logSaveFailure(error);
        return;
    }
    if (Completion)
        Completion();
}

void ZLCoreData::changeCurrentUserPassword(const QString &password)
{
    const Ref<ZLUser> user = currentLogin();
    if (!user || password.isEmpty())
        return;
    const QString userName = user->userName();
    // The offline check takes the new password from now on, and the remembered one (kept only
    // while "Remember me" keeps it) is replaced, so the next automatic sign-in sends it.
    ZLKeptPassword::keep(userName, password, !ZLKeptPassword::rememberedPassword(userName).isEmpty());
}

// --- External credentials ---

QList<ZLCoreData::Ref<ZLExternalCredential>> ZLCoreData::allCredentials()
{
    return credentialsWhere({});
}

QList<ZLCoreData::Ref<ZLExternalCredential>> ZLCoreData::allSFCredentials()
{
    return credentialsWhere(Key(QStringLiteral("type")) == ZLExternalCredential::kSalesForceType);
}

QList<ZLCoreData::Ref<ZLExternalCredential>> ZLCoreData::allBoxCredentials()
{
    return credentialsWhere(Key(QStringLiteral("type")) == ZLExternalCredential::kBoxType);
}

QList<ZLCredentialHelper::StoredCredential>
ZLCoreData::credentialEntries(const QList<Ref<ZLExternalCredential>> &credentials)
{
    QList<ZLCredentialHelper::StoredCredential> entries;
    entries.reserve(credentials.size());
    for (const Ref<ZLExternalCredential> &credential : credentials)
        if (credential)
            entries.append({credential->credentialID(), credential->type()});
    return entries;
}

void ZLCoreData::registerCredentialSources()
{
    ZLCredentialHelper::setStoredBoxCredentials([] { return credentialEntries(allBoxCredentials()); });
    // The installation's Box identity signs out of Box: the tokens issued to it are forgotten.
    ZLCredentialHelper::setBoxSignOut([](const QString &clientID, const QString &clientSecret) {
        platform::box::BoxClient &client = platform::box::BoxClient::defaultClient();
        client.setClientID(clientID, clientSecret);
        client.signOut();
    });
    ZLCredentialHelper::setGatewayServerSettings([] {
        SkinUrls &urls = SkinManager::defaultManager().urls();
        return ZLCredentialHelper::GatewayServers{urls.gatewaySelectedUrl(), urls.gatewayDefaultUrl(),
                                                  urls.gatewayEnvDefaultUrl(), urls.gatewayVerDefaultUrl()};
    });
    registerManagedServerSettings();
}
