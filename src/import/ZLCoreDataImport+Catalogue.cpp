// The application catalogue: external credentials, applications, their icons and folders.
#include "import/ZLCoreDataImport.h"

#include "Model/CoreData/ZLAppIcon.h"
#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLExternalCredential.h"
#include "Model/CoreData/ZLFolder.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLUser.h"
#include "Model/ZLFormats.h"
#include "config/Coffer.h"
#include "config/ZLCredentialHelper.h"
#include "import/ZLImportReader.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"

#include <QSet>

using R = ZLImportReader;

namespace {

const QString kSalesForceType = QStringLiteral("SalesForce");

void storeCredentialEntry(const QString &value, const QString &key)
{
    // The value may be a client secret: only the key is ever logged.
    if (!Coffer::setString(value, key))
        ZLOG_ERROR(QStringLiteral("The secure store did not keep the entry %1").arg(key));
}

} // namespace

QString ZLCoreDataImport::defaultSalesforceAuthURL()
{
    // A missing or empty bundle entry leads to the public login address, so callers get a usable
    // URL in both cases.
    const QString configured = platform::Bundle::main().objectForInfoDictionaryKey(QStringLiteral("ZLSalesforceAuthURL")).toString();
    return configured.isEmpty() ? QStringLiteral("https://login.salesforce.com") : configured;
}

void ZLCoreDataImport::saveApplicationsList(const QJsonObject &reply, Completion completion)
{
    // Naming the CatalogueCompletion type selects the other overload; the error is dropped on the
    // way. A caller that must tell a failed import from a catalogue without folders has to use
    // that overload directly.
    saveApplicationsList(reply, CatalogueCompletion([completion = std::move(completion)](const platform::Error &, bool hasReports) {
                             if (completion)
                                 completion(hasReports);
                         }));
}

void ZLCoreDataImport::saveApplicationsList(const QJsonObject &reply, CatalogueCompletion completion)
{
    // A stored report that cannot be read fails the whole catalogue: half of it saved would
    // lose the reports of the folders after it.
    auto readError = std::make_shared<platform::Error>();
    // The work runs on the background context and the completion handler after the save. They
    // share readError through the pointer, which is how a failure met while parsing reaches the
    // caller.
    auto work = [reply, readError] {
        const ContextRef background = ZLCoreData::backgroundContext();
        const Ref<ZLUser> user = ZLCoreData::currentUserBack();
        if (user) {
            const QList<Ref<ZLExternalCredential>> old = user->externalCredentials();
            // The old entries must be cleared before parseExCreds writes the new ones below. Box
            // keys are built from the credential ID, so a credential sent again uses the same key,
            // and clearing afterwards could erase the value just stored.
            ZLCredentialHelper::clearCredentials(ZLCoreData::credentialEntries(old));
            // The replaced credentials go from the store too: left unlinked, every import would add
            // a copy that the credential lists (and the credential store's clearing) still find.
            for (const Ref<ZLExternalCredential> &credential : old) {
                user->removeExternalCredentialsObject(credential.get());
                background->deleteObject(credential.get());
            }
            if (!old.isEmpty())
                background->processPendingChanges();
        }
        if (const std::optional<QJsonArray> credentials = R::array(reply, QLatin1StringView("ExternalCredentials"))) {
            for (const QJsonValue &entry : *credentials) {
                const Ref<ZLExternalCredential> credential = parseExCreds(entry.toObject());
                if (credential && user)
                    user->addExternalCredentialsObject(credential.get());
            }
        }
        const std::optional<QJsonArray> applications = R::array(reply, QLatin1StringView("Applications"));
        // A reply without an Applications array changes credentials only; the stored applications
        // stay as they are.
        if (!applications)
            return;
        // An empty list is not taken as an order to delete everything: the stored applications are
        // kept here as well.
        if (applications->isEmpty()) {
            ZLOG(QStringLiteral("No Apps In List Response"));
            return;
        }
        QSet<QString> ids;
        for (const QJsonValue &entry : *applications) {
            platform::Error appError;
            // A null result has two meanings, so the error is looked at first: with an error the
            // import stops, without one the entry had no usable ID or no row could be made, and
            // the loop goes on.
            const Ref<ZLApplication> application = parseApp(entry.toObject(), user, &appError);
            if (appError) {
                *readError = appError;
                // Drops the pending changes of the whole reply, not just those of this
                // application. If the second of three applications fails, the first is given up
                // too and the third is not read.
                background->reset();
                return;
            }
            if (!application)
                continue;
            application->setUser(user);
            ids.insert(application->appID());
        }
        // The clean-up needs at least one application that was read. With A, B and C stored and a
        // reply naming A and C, B is deleted; if no entry of the reply could be used, nothing is.
        if (ids.isEmpty() || !user)
            return;
        qsizetype deleted = 0;
        for (const Ref<ZLApplication> &application : user->applications())
            if (!ids.contains(application->appID())) {
                background->deleteObject(application.get());
                ++deleted;
            }
        if (deleted > 0) {
            background->processPendingChanges();
            ZLOG(QStringLiteral("Deleted %1 Unused Apps").arg(deleted));
        }
    };
    auto done = [readError, completion = std::move(completion)](bool saved) {
        if (!completion)
            return;
        bool flag = false;
        // The flag describes the current application, not the reply: it needs a folder and an ID
        // of at least two characters. With one folder, the ID "42" gives true and "7" gives false.
        if (const Ref<ZLApplication> application = ZLCoreData::currentApplication())
            flag = application->foldersCount() > 0 && application->appID().size() > 1;
        // The reset comes after the flag has been read, and the application reference above ends
        // with its if statement, so this function holds no object of the main context across the
        // reset.
        if (const ContextRef main = ZLCoreData::mainContext())
            main->reset();
        // The read error goes first because the save result says nothing about it: after the
        // background context was reset, a save can succeed without having stored the reply.
        if (*readError)
            completion(*readError, flag);
        else
            completion(saved ? platform::Error()
                             : platform::Error(QStringLiteral("Zenlark"), 555,
                                               QStringLiteral("The application catalogue could not be saved on this device.")),
                       flag);
    };
    ZLCoreData::perfomOnBackContextAndSave(std::move(work), std::move(done), true);
}

// Splits a credential in two: keys, secrets and URLs go to the secure store, while the row gets
// only the ID and the two type words. The row is returned unlinked, and the caller adds it to the
// user.
ZLCoreDataImport::Ref<ZLExternalCredential> ZLCoreDataImport::parseExCreds(const QJsonObject &dict)
{
    if (!R::isText(dict, QLatin1StringView("ID")))
        return {};
    const QString credentialID = R::text(dict, QLatin1StringView("ID"));
    const QString type = R::text(dict, QLatin1StringView("CredentialType"));
    const QString authenticationType = R::text(dict, QLatin1StringView("AuthenticationType"));
    // Salesforce entries have fixed keys, so there is one set on the device and the last such
    // credential of a reply wins. Box entries carry the credential ID in their keys, so several
    // can stand side by side.
    if (type == kSalesForceType) {
        if (R::isText(dict, QLatin1StringView("RedirectURL")))
            storeCredentialEntry(R::text(dict, QLatin1StringView("RedirectURL")), ZLCredentialHelper::kSFRedirectUrlKey);
        if (R::isText(dict, QLatin1StringView("ConsumerKey")))
            storeCredentialEntry(R::text(dict, QLatin1StringView("ConsumerKey")), ZLCredentialHelper::kSFClientIDKey);
        // Written even when the reply has no AuthorizationURL, unlike the two entries above, which
        // are left alone when their text is absent.
        storeCredentialEntry(R::text(dict, QLatin1StringView("AuthorizationURL"), defaultSalesforceAuthURL()),
                             ZLCredentialHelper::kSFAuthUrlKey);
    } else if (type == ZLCredentialHelper::kBoxType) {
        if (R::isText(dict, QLatin1StringView("ConsumerKey")))
            storeCredentialEntry(R::text(dict, QLatin1StringView("ConsumerKey")), ZLCredentialHelper::boxClientIDKey(credentialID));
        if (R::isText(dict, QLatin1StringView("ConsumerSecret")))
            storeCredentialEntry(R::text(dict, QLatin1StringView("ConsumerSecret")),
                                 ZLCredentialHelper::boxClientSecretKey(credentialID));
    } else {
        // Leaves before the insert, so a credential of another type gets neither a row nor an
        // entry in the secure store.
        return {};
    }
    Ref<ZLExternalCredential> credential = ZLCoreData::backgroundContext()->insert<ZLExternalCredential>();
    if (!credential)
        return {};
    credential->setType(type);
    credential->setAuthenticationType(authenticationType);
    credential->setCredentialID(credentialID);
    return credential;
}

// Updates the user's stored application or inserts a new one. Null with the error unset means that
// the entry was skipped; null with the error set means that a stored report could not be read, and
// the caller must then discard the context, since folders and icon may already have changed.
ZLCoreDataImport::Ref<ZLApplication> ZLCoreDataImport::parseApp(const QJsonObject &dict, const Ref<ZLUser> &forUser,
                                                                platform::Error *error)
{
    if (!R::isText(dict, QLatin1StringView("ApplicationID")))
        return {};
    const ContextRef background = ZLCoreData::backgroundContext();
    const QString appID = R::text(dict, QLatin1StringView("ApplicationID"));
    // Reusing the stored row keeps its folders and reports, which parseFolderBack then looks up
    // and updates. Without a user there is nothing to search, so a new row is made.
    Ref<ZLApplication> application = forUser ? forUser->appWithID(appID) : Ref<ZLApplication>();
    if (!application)
        application = background->insert<ZLApplication>();
    if (!application)
        return {};
    // One reading of the clock serves both dates, so an application sent without them gets two
    // equal values instead of two a moment apart.
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime creationDate = R::date(dict, QLatin1StringView("CreationDate")).value_or(now);
    const QDateTime lastUpdateDate = R::date(dict, QLatin1StringView("LastUpdateDate")).value_or(now);

    // The icon is made anew at each import, so the previous one is deleted first; merely replacing
    // the link would leave its row in the store.
    if (const Ref<ZLAppIcon> icon = application->appIcon())
        background->deleteObject(icon.get());
    application->setAppIcon(parseAppIconFromDict(dict.value(QLatin1StringView("ApplicationIcon"))));

    if (const std::optional<QJsonArray> folders = R::array(dict, QLatin1StringView("Folders"))) {
        QSet<QString> names;
        for (const QJsonValue &entry : *folders) {
            // parseFolderBack requires no key, so an entry that is not an object would turn into
            // an empty object there and yield a folder without a name.
            if (!entry.isObject())
                continue;
            platform::Error folderError;
            const Ref<ZLFolder> folder = parseFolderBack(entry.toObject(), application, forUser, &folderError);
            if (folderError) {
                if (error)
                    *error = folderError;
                return {};
            }
            if (!folder)
                continue;
            application->addFoldersObject(folder.get());
            names.insert(folder->name());
        }
        // Folders are matched by name, as they are read without an ID. With "Sales" and "Stock"
        // stored and a reply of "Sales" and "Stock 2", the second is inserted as a new folder and
        // "Stock" is deleted. If no folder was read, none is deleted.
        if (!names.isEmpty()) {
            bool deleted = false;
            for (const Ref<ZLFolder> &folder : application->folders())
                if (!names.contains(folder->name())) {
                    background->deleteObject(folder.get());
                    deleted = true;
                }
            if (deleted)
                background->processPendingChanges();
        }
    }

    application->setName(R::text(dict, QLatin1StringView("ApplicationName")));
    application->setAppDescription(R::text(dict, QLatin1StringView("ApplicationDescription")));
    // Has to be set before returning: saveApplicationsList reads appID back to decide which
    // applications to keep, and a newly inserted row gets its ID only here.
    application->setAppID(appID);
    application->setIsDefault(R::flagOrText(dict, QLatin1StringView("IsDefault")));
    application->setUser(forUser);
    application->setCreationDate(creationDate);
    application->setLastUpdateDate(lastUpdateDate);
    application->setOwner(R::text(dict, QLatin1StringView("Owner")));
    return application;
}

ZLCoreDataImport::Ref<ZLAppIcon> ZLCoreDataImport::parseAppIconFromDict(const QJsonValue &dict)
{
    Ref<ZLAppIcon> icon = ZLCoreData::backgroundContext()->insert<ZLAppIcon>();
    if (!icon)
        return {};
    // A value that is not an object becomes an empty one, so an application sent without an icon
    // still gets a complete default icon. Each field falls back on its own: a lone FontColor is
    // kept and the rest are defaults.
    const QJsonObject values = dict.toObject();
    icon->setBackgroundColor(R::color(values, QLatin1StringView("BackgroundColor"))
                                 .value_or(ZLFormats::colorWithHexString(QStringLiteral("#474759"))));
    icon->setFontColor(R::color(values, QLatin1StringView("FontColor")).value_or(ZLFormats::colorWithHexString(QStringLiteral("#FFFFFF"))));
    icon->setFontName(R::text(values, QLatin1StringView("FontName"), QStringLiteral("IcoMoon-Free")));
    icon->setShape(R::text(values, QLatin1StringView("Shape"), QStringLiteral("Circle")));
    icon->setValue(R::text(values, QLatin1StringView("Value"), QStringLiteral("e926")));
    return icon;
}

// Works like parseApp one level down: it finds or inserts the folder, updates its reports and
// passes a read error up with a null result. Linking the folder to the application is left to the
// caller.
ZLCoreDataImport::Ref<ZLFolder> ZLCoreDataImport::parseFolderBack(const QJsonObject &dict, const Ref<ZLApplication> &forApp,
                                                                  const Ref<ZLUser> &forUser, platform::Error *error)
{
    const ContextRef background = ZLCoreData::backgroundContext();
    const QString name = R::text(dict, QLatin1StringView("FolderName"));
    const int ordinal = R::integer32(dict, QLatin1StringView("FolderOrdinal"));
    Ref<ZLFolder> folder = forApp ? forApp->folderWithName(name) : Ref<ZLFolder>();
    if (!folder)
        folder = background->insert<ZLFolder>();
    if (!folder)
        return {};
    if (const std::optional<QJsonArray> reports = R::array(dict, QLatin1StringView("Reports"))) {
        QSet<QString> ids;
        for (const QJsonValue &entry : *reports) {
            platform::Error reportError;
            const Ref<ZLReport> report = ParseReportInAppResponseBack(entry.toObject(), folder, forUser, &reportError);
            // Going on would delete the stored reports that the failed read did not name.
            if (reportError) {
                if (error)
                    *error = reportError;
                return {};
            }
            if (!report)
                continue;
            folder->addReportsObject(report.get());
            ids.insert(report->reportID());
        }
        // Reports missing from the reply are deleted only if at least one was read. With 11, 12
        // and 13 stored and a reply of 11, 13 and 14, 14 is added and 12 deleted; an empty Reports
        // array deletes nothing.
        if (!ids.isEmpty()) {
            bool deleted = false;
            for (const Ref<ZLReport> &report : folder->reports())
                if (!ids.contains(report->reportID())) {
                    background->deleteObject(report.get());
                    deleted = true;
                }
            if (deleted)
                background->processPendingChanges();
        }
    }
    // parseApp collects folder->name() after this call to choose the folders it keeps, so a new
    // folder must have its name by now.
    folder->setName(name);
    folder->setOrdinal(ordinal);
    return folder;
}
