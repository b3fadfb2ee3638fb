#include "Model/CoreData/ZLCoreData.h"

#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/CoreData/ZLOrganization.h"
#include "Model/CoreData/ZLUser.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/store/Coordinator.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/Model.h"

#include <utility>

using platform::Error;
using platform::store::Context;
using platform::store::FetchRequest;

namespace {

QString describe(const QVariantMap &userInfo)
{
    QStringList parts;
    for (auto it = userInfo.constBegin(); it != userInfo.constEnd(); ++it)
        parts << it.key() + QStringLiteral(" = ") + it.value().toString();
    return QLatin1Char('{') + parts.join(QStringLiteral("; ")) + QLatin1Char('}');
}

// The background context whose queue runs a block of the save routine on this thread: the
// block's own lookups find it, whatever stack is the shared one by the time the block runs (a
// reply that lands as the application ends, or after another start in the same process).
thread_local ZLCoreData::ContextRef t_runningBackground;

class RunningBackgroundScope
{
public:
    explicit RunningBackgroundScope(ZLCoreData::ContextRef context) : m_previous(std::exchange(t_runningBackground, std::move(context))) {}
    ~RunningBackgroundScope() { t_runningBackground = std::move(m_previous); }
    RunningBackgroundScope(const RunningBackgroundScope &) = delete;
    RunningBackgroundScope &operator=(const RunningBackgroundScope &) = delete;

private:
    ZLCoreData::ContextRef m_previous;
};

// The main context saved here and now, then reset when asked; a failed save is logged. Answers
// the save's error, if any.
Error saveMainHere(bool clearsMainContext)
{
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    if (!main)
        return ZLCoreData::noStoreError();
    Error error;
    if (main->save(&error)) {
        if (clearsMainContext)
            main->reset();
    } else {
        ZLCoreData::logSaveFailure(error);
    }
    return error;
}

// The main step of the save routine, on the main queue.
void saveMainAndComplete(bool clearsMainContext, const ZLCoreData::Completion &completion)
{
    completion(!saveMainHere(clearsMainContext));
}

// The main step of the save routine after a background save, on the main queue. While the main
// context's changes are being written on the store's queue (a list's import handed them there),
// its save follows that write there instead of waiting for it here; `done` runs once on the main
// queue with the save's error, if any, after the reset asked for.
void saveMainBehind(bool clearsMainContext, std::function<void(const Error &)> done)
{
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    const ZLCoreData::ContextRef background = ZLCoreData::backgroundContext();
    if (main && background && main->isSavingOnQueue()) {
        main->saveOnQueue(background->queue(), [main, clearsMainContext, done = std::move(done)](const Error &error) {
            if (error)
                ZLCoreData::logSaveFailure(error);
            else if (clearsMainContext)
                main->reset();
            done(error);
        });
        return;
    }
    done(saveMainHere(clearsMainContext));
}

// Runs the work and saves the background context; on failure its changes are dropped, so the
// next import does not fail on them again. `error` (when given) gets the failure.
bool runWorkAndSaveBackground(const ZLCoreData::ContextRef &background, const ZLCoreData::Work &work,
                              Error *error = nullptr)
{
    if (work) {
        const RunningBackgroundScope running(background);
        work();
    }
    background->processPendingChanges();
    Error failure;
    const bool saved = background->save(&failure);
    if (!saved)
        ZLCoreData::logSaveFailure(failure);
    background->reset();
    if (error)
        *error = failure;
    return saved;
}

} // namespace

StoreStack &ZLCoreData::stack()
{
    return StoreStack::shared();
}

ZLCoreData::ContextRef ZLCoreData::mainContext()
{
    return stack().managedObjectContext();
}

ZLCoreData::ContextRef ZLCoreData::backgroundContext()
{
    if (t_runningBackground)
        return t_runningBackground;
    return stack().backgroundContext();
}

Error ZLCoreData::noStoreError()
{
    return Error(QStringLiteral("NSCocoaErrorDomain"), platform::store::StoreRequestError,
                 QStringLiteral("There is no store to save to."));
}

Error ZLCoreData::saveLoggingFailure(const ContextRef &context, const QString &failure)
{
    if (!context)
        return noStoreError();
    Error error;
    if (!context->save(&error))
        ZLOG_ERROR(failure.arg(error.localizedDescription()));
    return error;
}

void ZLCoreData::logSaveFailure(const Error &error)
{
    if (!error)
        return;
    ZLOG_ERROR(QStringLiteral("Failed to save to data store: %1").arg(error.localizedDescription()));
    const QVariantList detailed = error.userInfo().value(Context::DetailedErrorsKey).toList();
    if (!detailed.isEmpty()) {
        for (const QVariant &d : detailed)
            ZLOG_ERROR(QStringLiteral("  DetailedError: %1").arg(describe(d.toMap().value(QStringLiteral("userInfo")).toMap())));
    } else {
        ZLOG_ERROR(QStringLiteral("  %1").arg(describe(error.userInfo())));
    }
}

void ZLCoreData::perfomOnBackContextAndSave(Work work, Completion completion, bool clearsMainContext)
{
    if (!completion)
        completion = [](bool) {};
    const ContextRef background = backgroundContext();
    if (!background) {
        platform::dispatch::Queue::main()->async([completion] { completion(false); });
        return;
    }
    background->perform([background, work = std::move(work), completion, clearsMainContext] {
        if (!runWorkAndSaveBackground(background, work)) {
            platform::dispatch::Queue::main()->async([completion] { completion(false); });
            return;
        }
        // Queued after the merge that the save queued, so the completion sees the merged objects.
        platform::dispatch::Queue::main()->async(
            [completion, clearsMainContext] { saveMainBehind(clearsMainContext, [completion](const Error &error) { completion(!error); }); });
    });
}

void ZLCoreData::perfomOnBackContextWaitAndSave(const Work &work, const Completion &completion, bool clearsMainContext)
{
    const Completion done = completion ? completion : [](bool) {};
    const ContextRef background = backgroundContext();
    bool saved = false;
    if (background)
        background->performAndWait([&] { saved = runWorkAndSaveBackground(background, work); });
    platform::dispatch::Queue::main()->sync([&] {
        if (saved)
            saveMainAndComplete(clearsMainContext, done);
        else
            done(false);
    });
}

void ZLCoreData::performOnBackContextAndSaveReporting(Work work, SaveCompletion completion, bool clearsMainContext)
{
    auto done = std::make_shared<SaveCompletion>(completion ? std::move(completion) : [](const Error &) {});
    const ContextRef background = backgroundContext();
    if (!background) {
        platform::dispatch::Queue::main()->async([done] {
            (*done)(noStoreError());
        });
        return;
    }
    background->perform([background, work = std::move(work), done, clearsMainContext] {
        Error error;
        const bool saved = runWorkAndSaveBackground(background, work, &error);
        if (!saved) {
            platform::dispatch::Queue::main()->async([done, error] { (*done)(error); });
            return;
        }
        // Queued after the merge that the save queued, so the main context has taken the
        // background changes in (without losing its own unsaved values) before it saves.
        platform::dispatch::Queue::main()->async([done, clearsMainContext] {
            saveMainBehind(clearsMainContext, [done](const Error &error) { (*done)(error); });
        });
    });
}

namespace {

// Whether the store holds nothing but at most one organization and no unsaved change: then
// the rebuild would leave it exactly as it is. The login screen rebuilds at every start when
// nobody stays signed in, and creating the schema anew was a third of that start's work.
// A read that fails answers no, so the rebuild runs.
bool holdsNothingToWipe(StoreStack &s)
{
    const StoreStack::ContextRef main = s.managedObjectContext();
    const StoreStack::ContextRef background = s.backgroundContext();
    const std::shared_ptr<const platform::store::Model> model = s.managedObjectModel();
    if (!main || !background || !model || main->hasChanges())
        return false;
    // A background context whose queue was never given work has changed nothing.
    bool backgroundChanged = false;
    if (background->queue()->hasBeenGivenWork())
        background->performAndWait([&] { backgroundChanged = background->hasChanges(); });
    if (backgroundChanged)
        return false;
    const std::shared_ptr<platform::store::Coordinator> &coordinator = main->coordinator();
    for (const auto &entity : model->entities()) {
        if (entity->root() != entity.get())
            continue;
        // A table that held nothing at open and got no insert since needs no count.
        if (coordinator && !coordinator->mayHoldRows(entity.get()))
            continue;
        Error error;
        const qint64 count = main->countForFetchRequest(platform::store::FetchRequest(entity->name()), &error);
        const qint64 allowed = entity->name() == ZLOrganization::entityName() ? 1 : 0;
        if (count < 0 || count > allowed)
            return false;
    }
    return true;
}

} // namespace

Error ZLCoreData::reCreateDataBase()
{
    StoreStack &s = stack();
    // Work already queued on the background context finishes first; it must not write into the
    // files that the rebuild removes, and the check below must see what it wrote.
    s.waitForBackgroundWork();
    if (holdsNothingToWipe(s))
        return {};

    const Ref<ZLOrganization> organization = currentOrganization();
    const bool hadOrganization = bool(organization);
    const QString name = organization ? organization->name() : QString();
    const QString orgID = organization ? organization->orgID() : QString();
    const QString orgUrl = organization ? organization->orgUrl() : QString();

    if (const ContextRef main = s.managedObjectContext())
        main->reset();
    if (const ContextRef background = s.backgroundContext())
        background->performAndWait([background] { background->reset(); });
    s.resetOldApplicationModelNamed(StoreStack::ModelName);
    if (!s.managedObjectContext())
        return noStoreError();
    if (hadOrganization)
        return setOrganizationWithName(name, orgID, orgUrl);
    return {};
}

std::optional<QList<QVariantMap>> ZLCoreData::distinctResultsOfEntityName(const QString &entityName,
                                                                          const platform::store::Predicate &Predicate,
                                                                          const QString &Property, bool ascending) const
{
    const ContextRef main = mainContext();
    if (!main)
        return std::nullopt;
    FetchRequest request(entityName);
    request.where(Predicate).properties({Property}, true).sortedBy(Property, ascending);
    Error error;
    QList<QVariantMap> result = main->executeDictionaryFetchRequest(request, &error);
    if (error)
        return std::nullopt;
    return result;
}

ZLCoreData::Ref<ZLGridColumn> ZLCoreData::emptyGridColumn()
{
    const ContextRef main = mainContext();
    if (!main)
        return {};
    Ref<ZLGridColumn> column = main->insert<ZLGridColumn>();
    if (column) {
        column->setColumnID(QStringLiteral("C1"));
        column->setColumnType(QStringLiteral("Text"));
    }
    return column;
}

void ZLCoreData::deleteUserAsyncCompletion(std::function<void()> completion)
{
    const ContextRef background = backgroundContext();
    if (!background)
        return;
    background->perform([background, completion = std::move(completion)] {
        const QList<Ref<ZLDICell>> cells = allcells();
        if (!cells.isEmpty()) {
            for (const Ref<ZLDICell> &cell : cells)
                background->deleteObject(cell.get());
            background->processPendingChanges();
        }
        const Ref<ZLUser> user = currentUserBack();
        if (!user)
            return;
        background->deleteObject(user.get());
        background->processPendingChanges();
        Error error;
        if (!background->save(&error)) {
            logSaveFailure(error);
            background->reset();
            return;
        }
        platform::dispatch::Queue::main()->async([completion] {
            const ContextRef main = mainContext();
            Error mainError;
            if (!main || !main->save(&mainError)) {
                ZLOG_ERROR(QStringLiteral("managedObjectContext error %1").arg(mainError.localizedDescription()));
                return;
            }
            if (completion)
                completion();
        });
    });
}

QList<ZLCoreData::Ref<ZLDICell>> ZLCoreData::allcells()
{
    const ContextRef background = backgroundContext();
    if (!background)
        return {};
    Error error;
    const QList<Ref<ZLDICell>> cells = background->fetch<ZLDICell>(FetchRequest(ZLDICell::entityName()), &error);
    if (error)
        ZLOG_ERROR(QStringLiteral("fetch DataItem error: %1").arg(error.localizedDescription()));
    return cells;
}
