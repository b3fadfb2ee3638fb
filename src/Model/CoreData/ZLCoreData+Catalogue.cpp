// The store gateway's lookups of the current application, of applications, folders and reports.
#include "Model/CoreData/ZLCoreData.h"

#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLFolder.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLUser.h"
#include "platform/foundation/Log.h"

#include <algorithm>

using platform::Error;
using platform::store::FetchRequest;
using platform::store::Key;
using platform::store::Predicate;
using platform::store::Ref;

namespace {

// Both the lookup of the current application and the clearing of earlier choices in
// setSelectedAppID use this one condition, so they agree on what counts as selected.
const Predicate selected() { return Key(QStringLiteral("isSelected")) == true; }

// The selected application, else (when `fallBack`) the default one.
Ref<ZLApplication> currentApplicationIn(const ZLCoreData::ContextRef &context, bool fallBack, bool slim)
{
    // Without a context the answer is an empty reference, the same as for a failed fetch or no
    // match; callers test the reference and learn the reason from the log alone.
    if (!context)
        return {};
    FetchRequest request(ZLApplication::entityName());
    request.where(selected());
    if (slim)
        request.withoutSubentities();
    // The count decides which condition the fetch runs with. At zero or below the default
    // application is looked for; at 1 or more the selection stands, even if exactlyOne then turns
    // down several. countError is not read, the number alone decides.
    if (fallBack) {
        Error countError;
        const qint64 count = context->countForFetchRequest(request, &countError);
        if (count <= 0)
            request.where(Key(QStringLiteral("isDefault")) == true);
    }
    Error error;
    const QList<Ref<ZLApplication>> applications = context->fetch<ZLApplication>(request, &error);
    if (error) {
        ZLOG_ERROR(QStringLiteral("get app error: %1").arg(error.localizedDescription()));
        return {};
    }
    if (applications.isEmpty())
        ZLOG(QStringLiteral("app not found"));
    // Two matching records give an empty reference, not the first of them. That is why
    // setSelectedAppID clears the other selections when it makes a new one.
    return platform::store::exactlyOne(applications);
}

// Fetches by reportID and answers only for a single match. `logsMissing` governs just the "not
// found" line: several copies also give an empty reference, but without that line, since the list
// is not empty.
Ref<ZLReport> reportIn(const ZLCoreData::ContextRef &context, const QString &reportID, bool slim, bool logsMissing)
{
    if (!context)
        return {};
    FetchRequest request(ZLReport::entityName());
    request.where(Key(QStringLiteral("reportID")) == reportID);
    if (slim)
        request.withoutSubentities();
    Error error;
    const QList<Ref<ZLReport>> reports = context->fetch<ZLReport>(request, &error);
    if (error) {
        ZLOG_ERROR(error.localizedDescription());
        return {};
    }
    if (reports.isEmpty() && logsMissing)
        ZLOG(QStringLiteral("Report id:%1 not found").arg(reportID));
    return platform::store::exactlyOne(reports);
}

} // namespace

ZLCoreData::Ref<ZLApplication> ZLCoreData::currentApplication()
{
    return currentApplicationIn(mainContext(), true, false);
}

// The same lookup as currentApplication, run against the background context, so the record
// returned belongs to that context and not to the main one.
ZLCoreData::Ref<ZLApplication> ZLCoreData::currentApplicationBack()
{
    return currentApplicationIn(backgroundContext(), true, false);
}

ZLCoreData::Ref<ZLApplication> ZLCoreData::currentApplicationOnContext(const ContextRef &context)
{
    return currentApplicationIn(context, true, false);
}

QString ZLCoreData::currentAppID()
{
    // Only the identifier is read from the record, so the slim fetch, which leaves subentities
    // out, is enough.
    const Ref<ZLApplication> application = currentApplicationIn(mainContext(), true, true);
    return application ? application->appID() : QString(QLatin1String(""));
}

// No fallback here: an empty reference can mean that nothing has been chosen yet, where
// currentApplication would answer with the default application.
ZLCoreData::Ref<ZLApplication> ZLCoreData::selectedApplication()
{
    return currentApplicationIn(mainContext(), false, false);
}

// Makes one of the current user's applications the selected one and saves. False means no user, no
// store, no single match for the identifier, or a failed save.
bool ZLCoreData::setSelectedAppID(const QString &appID)
{
    const Ref<ZLUser> user = currentUser();
    const ContextRef main = mainContext();
    if (!user || !main)
        return false;
    // The search runs over the user's own applications, not the whole store, so an application
    // that belongs to another user cannot be selected by its identifier.
    QList<Ref<ZLApplication>> matches;
    for (const Ref<ZLApplication> &application : user->applications())
        if (application->appID() == appID)
            matches.append(application);
    // The choice is settled before any flag changes, so an unknown or duplicated identifier leaves
    // the earlier selection as it was.
    const Ref<ZLApplication> chosen = platform::store::exactlyOne(matches);
    if (!chosen)
        return false;
    // Every earlier choice is cleared, so exactly one application stays selected even when
    // the store held several.
    for (const Ref<ZLApplication> &other : main->fetch<ZLApplication>(selected()))
        if (other != chosen)
            other->setIsSelected(false);
    chosen->setIsSelected(true);
    // With nothing pending the method answers true without a save. Otherwise the save covers
    // whatever is pending on the main context, not just the selection flags.
    if (main->hasChanges()) {
        Error error;
        if (!main->save(&error)) {
            ZLOG_ERROR(QStringLiteral("Save selected app error %1").arg(error.localizedDescription()));
            return false;
        }
    }
    return true;
}

// Looks through the whole store, whoever the application belongs to. A failed fetch, no match and
// several matches all give an empty reference; only the failure is logged here.
ZLCoreData::Ref<ZLApplication> ZLCoreData::applicationWithID(const QString &appID)
{
    const ContextRef main = mainContext();
    if (!main)
        return {};
    Error error;
    const QList<Ref<ZLApplication>> applications =
        main->fetch<ZLApplication>(Key(QStringLiteral("appID")) == appID, &error);
    if (error) {
        ZLOG_ERROR(QStringLiteral("app id %1 fetch from core data failed: %2").arg(appID, error.localizedDescription()));
        return {};
    }
    return platform::store::exactlyOne(applications);
}

// Keeps two outcomes apart: nullopt means the store is not open or the fetch failed, while an
// empty list means the application has no reports. The condition reaches the application through
// the report's folder.
std::optional<QList<ZLCoreData::Ref<ZLReport>>> ZLCoreData::allReportsForAppID(const QString &appID)
{
    const ContextRef main = mainContext();
    if (!main)
        return std::nullopt;
    Error error;
    const QList<Ref<ZLReport>> reports =
        main->fetch<ZLReport>(Key(QStringLiteral("folder.application.appID")) == appID, &error);
    if (error) {
        ZLOG_ERROR(error.localizedDescription());
        return std::nullopt;
    }
    return reports;
}

// Names must be unique for this to answer: two folders called alike give an empty reference, as if
// there were none.
ZLCoreData::Ref<ZLFolder> ZLCoreData::folderByName(const QString &name)
{
    const ContextRef main = mainContext();
    if (!main)
        return {};
    Error error;
    const QList<Ref<ZLFolder>> folders = main->fetch<ZLFolder>(Key(QStringLiteral("name")) == name, &error);
    if (error) {
        ZLOG_ERROR(QStringLiteral("get folder error: %1").arg(error.localizedDescription()));
        return {};
    }
    return platform::store::exactlyOne(folders);
}

ZLCoreData::Ref<ZLReport> ZLCoreData::reportWithID(const QString &reportID)
{
    return reportIn(mainContext(), reportID, false, true);
}

// The result has three forms: an error with an empty `report`, no error with an empty `report`
// when nothing is stored under the identifier, and no error with the record. `report` is cleared
// first, so a caller's earlier value never survives a failure.
Error ZLCoreData::reportWithIDBack(const QString &reportID, Ref<ZLReport> &report)
{
    report = {};
    const ContextRef background = backgroundContext();
    if (!background)
        return Error(QStringLiteral("Zenlark"), 555, QStringLiteral("The store is not open."));
    Error error;
    QList<Ref<ZLReport>> reports = background->fetch<ZLReport>(Key(QStringLiteral("reportID")) == reportID, &error);
    if (error) {
        ZLOG_ERROR(QStringLiteral("Report id:%1 fetch error: %2").arg(reportID, error.localizedDescription()));
        return error;
    }
    if (reports.isEmpty())
        return {};
    // Several copies are made one again, the oldest kept: an import that added yet another copy
    // would leave the report never found by the lookups that want exactly one.
    std::sort(reports.begin(), reports.end(), [](const auto &a, const auto &b) { return a->objectID().key < b->objectID().key; });
    // takeFirst removes the kept record from the list, so what remains is exactly the copies to
    // delete. With 3 stored, 2 remain and the warning's size() + 1 gives 3 again.
    report = reports.takeFirst();
    if (!reports.isEmpty()) {
        ZLOG_WARNING(QStringLiteral("Report id:%1 was stored %2 times; the copies go").arg(reportID).arg(reports.size() + 1));
        for (const Ref<ZLReport> &copy : std::as_const(reports))
            background->deleteObject(copy.get());
        // The deletions are processed in the context but not saved here; they reach the store with
        // the background context's next save.
        background->processPendingChanges();
    }
    return {};
}

ZLCoreData::Ref<ZLReport> ZLCoreData::slimReportWithID(const QString &reportID)
{
    return reportIn(mainContext(), reportID, true, true);
}

// Works on the whole list rather than asking for exactly one, so all copies of a duplicated report
// go together.
Error ZLCoreData::deleteReportWithID(const QString &reportID)
{
    const ContextRef main = mainContext();
    if (!main)
        return noStoreError();
    Error error;
    const QList<Ref<ZLReport>> reports = main->fetch<ZLReport>(Key(QStringLiteral("reportID")) == reportID, &error);
    if (error) {
        ZLOG_ERROR(QStringLiteral("Get Report on deletion error: %1").arg(error.localizedDescription()));
        return error;
    }
    // A missing report is logged but is no error: the loop then has nothing to do, and the result
    // is that of the save.
    if (reports.isEmpty())
        ZLOG(QStringLiteral("Report id:%1 not found").arg(reportID));
    for (const Ref<ZLReport> &report : reports)
        main->deleteObject(report.get());
    // On a failure the deletions stay pending on the main context for its next save.
    if (!main->save(&error))
        ZLOG_ERROR(QStringLiteral("Report id:%1 delete save error: %2").arg(reportID, error.localizedDescription()));
    return error;
}
