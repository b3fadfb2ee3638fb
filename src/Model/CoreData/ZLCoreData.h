#pragma once

#include "platform/foundation/Error.h"
#include "platform/store/Context.h"
#include "platform/store/Predicate.h"
#include "platform/store/Ref.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class StoreStack;
class ZLDICell;
class ZLGridColumn;
class ZLOrganization;
class ZLUser;

// The store gateway: class-level operations over the shared store stack. Operations without a
// context in their name work on the main context (main thread); those named "Back" run on the
// background context, from work already running on its queue.
class ZLCoreData
{
public:
    using Work = std::function<void()>;
    using Completion = std::function<void(bool)>;
    using ContextRef = std::shared_ptr<platform::store::Context>;
    template <class T>
    using Ref = platform::store::Ref<T>;

    static StoreStack &stack();
    static ContextRef mainContext();
    static ContextRef backgroundContext();

    // The one way background work reaches the store: `work` runs on the background queue, the
    // background context is saved and merged into the main context, the main context is saved,
    // and `completion` runs once on the main queue with the outcome.
    static void perfomOnBackContextAndSave(Work work, Completion completion, bool clearsMainContext);
    // The same, returning only after the work, both saves and the completion have run.
    static void perfomOnBackContextWaitAndSave(const Work &work, const Completion &completion, bool clearsMainContext);
    // Wipes the store, keeping only the organization.
    static void reCreateDataBase();
    std::optional<QList<QVariantMap>> distinctResultsOfEntityName(const QString &entityName,
                                                                  const platform::store::Predicate &Predicate,
                                                                  const QString &Property, bool ascending) const;
    static Ref<ZLGridColumn> emptyGridColumn();
    // Deletes every data-item cell and the user; `completion` runs only when both saves succeed.
    static void deleteUserAsyncCompletion(std::function<void()> completion);
    // The save-failure log.
    static void logSaveFailure(const platform::Error &error);

    // Organization and user, as the store stack needs them.
    static Ref<ZLOrganization> currentOrganization();
    static Ref<ZLOrganization> currentOrganizationBack();
    static void setOrganizationWithName(const QString &name, const QString &Id, const QString &Url);
    static void deleteOrganization();
    static QString organizationUrl();
    static Ref<ZLUser> currentUser();
    static Ref<ZLUser> currentUserBack();

    // Every data-item cell on the background context; empty when there is none or the fetch fails.
    static QList<Ref<ZLDICell>> allcells();
};
