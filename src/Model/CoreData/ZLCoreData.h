#pragma once

#include "config/ZLCredentialHelper.h"
#include "platform/foundation/Error.h"
#include "platform/store/Context.h"
#include "platform/store/Predicate.h"
#include "platform/store/Ref.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class StoreStack;
class ZLAction;
class ZLActionDispatch;
class ZLApplication;
class ZLDICell;
class ZLExternalCredential;
class ZLFolder;
class ZLReport;
class ZLGridColumn;
class ZLOrganization;
class ZLPerformance;
class ZLBackNavStackItem;
class ZLPushReportItem;
class ZLSlicerValue;
class ZLDataItem;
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
    // The save routine with the reason of a failure: `completion` runs once on the main queue
    // with no error once both saves are done, else with the failed save's error.
    using SaveCompletion = std::function<void(const platform::Error &error)>;
    static void performOnBackContextAndSaveReporting(Work work, SaveCompletion completion, bool clearsMainContext);
    // Wipes the store, keeping only the organization. A rebuild that leaves no store, or a failed
    // save of the organization kept, answers its error.
    [[nodiscard]] static platform::Error reCreateDataBase();
    std::optional<QList<QVariantMap>> distinctResultsOfEntityName(const QString &entityName,
                                                                  const platform::store::Predicate &Predicate,
                                                                  const QString &Property, bool ascending) const;
    static Ref<ZLGridColumn> emptyGridColumn();
    // Deletes every data-item cell and the user; `completion` runs only when both saves succeed.
    static void deleteUserAsyncCompletion(std::function<void()> completion);
    // The save-failure log.
    static void logSaveFailure(const platform::Error &error);
    // What a save answers when the stack has no context to save.
    static platform::Error noStoreError();
    // Saves `context`; a failed save is logged as `failure`, the error's description in place of
    // its %1, and answered.
    static platform::Error saveLoggingFailure(const ContextRef &context, const QString &failure);

    // --- Organization, user and sign-in state (ZLCoreData+User.cpp) ---
    // The store holds at most one organization and one user; a lookup that finds another count
    // answers nothing.
    // Saves of the organization answer the failed save's error (logged already), or the read's
    // that they needed first.
    // The organization "Zenlark" ("12345") at the skin's publisher address.
    [[nodiscard]] static platform::Error createDefaultOrganization();
    // Replaces the organization row: the identifier is stored without double quotes, the address
    // with one "/" appended. A stored user is linked to the new row.
    [[nodiscard]] static platform::Error setOrganizationWithName(const QString &name, const QString &Id, const QString &Url);
    // Stores the address on the current organization as given, without an added "/".
    [[nodiscard]] static platform::Error changeOrgUrl(const QString &url);
    [[nodiscard]] static platform::Error deleteOrganization();
    static Ref<ZLOrganization> currentOrganization();
    static Ref<ZLOrganization> currentOrganizationBack();
    static bool isOrganization();
    // The organization's address ending in exactly one "/"; "/" without an organization, the
    // empty text when the store cannot be read.
    static QString organizationUrl();
    // The organization's name, or the empty text.
    static QString organizationName();

    // Registers the signed-in user. When another user than the stored one signs in, what the
    // previous user left (remembered password, outside-service credentials, the fingerprint
    // question's record, the whole store but the organization) goes first, on the calling main
    // thread. Returns at once; `completion` runs once on the main queue with the outcome. The
    // password is not stored here.
    static void setUserWithUsername(const QString &username, const QString &password, Completion completion);
    static Ref<ZLUser> currentUser();
    static Ref<ZLUser> currentUserBack();
    // The user row, for its userName.
    static Ref<ZLUser> currentLogin();
    // The user's session identifier, or the empty text.
    static QString sessionID();
    // `Completion` runs only when the save succeeds.
    static void setSessionID(const QString &sessionID, const std::function<void()> &Completion);
    // A new password the publisher took for the stored user becomes its kept one (ZLKeptPassword).
    static void changeCurrentUserPassword(const QString &password);

    // External credentials of the main context; empty when there is none or the fetch fails.
    static QList<Ref<ZLExternalCredential>> allCredentials();
    static QList<Ref<ZLExternalCredential>> allSFCredentials();
    static QList<Ref<ZLExternalCredential>> allBoxCredentials();
    // The stored credentials in the form the credential store's clearing takes.
    static QList<ZLCredentialHelper::StoredCredential> credentialEntries(const QList<Ref<ZLExternalCredential>> &credentials);
    // Lets the credential store (a layer below this one) list the stored Box credentials when it
    // clears them, and read the skin's authentication servers. Called once at start-up, before
    // any sign-in.
    static void registerCredentialSources();
    // Lets the managed configuration (a layer below this one) impose its servers on the
    // organization's address and the skin's server settings; registerCredentialSources calls it.
    static void registerManagedServerSettings();
    // --- end of organization, user and sign-in state ---

    // --- Data items and action dispatch records (ZLCoreData+DataItems.cpp) ---
    // The one data item with that identifier in `context` (the main context when none).
    static Ref<ZLDataItem> dataItemByID(const QString &dataItemID, const ContextRef &context = {});
    // Every dispatch record of the main context by dispatchDate ascending; nothing when the fetch
    // fails.
    static std::optional<QList<Ref<ZLActionDispatch>>> allActionDispatchs();
    // The oldest record whose writeBackIDs hold that identifier (whole texts, case-sensitive).
    static Ref<ZLActionDispatch> actionDispatchWithID(const QString &writeBackID);
    // Deletes the oldest record with that dispatchID and saves the main context. No error when
    // no record matches (nothing is saved then); a failed save answers its error.
    [[nodiscard]] static platform::Error deleteDispatchWithID(const QString &dispatchID);
    // The one action of the main context with that actionID; nothing for none or several.
    static Ref<ZLAction> actionWithID(const QString &actionID);
    // --- end of data items and action dispatch records ---

    // --- Single cell updates after a write-back (ZLCoreData+Cells.cpp) ---
    // A cell is named by the identifiers of its data item, column and row, or by the object
    // identity of a record the caller holds. Row identifiers are numbers: a row text that is not
    // a whole number names no cell. Saves return at once; `completion` (optional) runs once on
    // the main queue after the background save and the main-context save, with the failed
    // save's error; a missing value or cell saves nothing and completes without an error.
    // The one cell of the main context whose data item also has that updateID. Main thread.
    static Ref<ZLDICell> diCellFordataItemID(const QString &dataItemID, const QString &columnID, const QString &rowID,
                                             const QString &dataItemUpdateID);
    static void saveCellColor(const std::optional<QColor> &color, const QString &dataItemID, const QString &columnID,
                              const QString &rowID, SaveCompletion completion = {});
    static void saveCellStatus(std::optional<int> status, const QString &dataItemID, const QString &columnID,
                               const QString &rowID, SaveCompletion completion = {});
    static void saveCellColor(const platform::store::ObjectID &cell, const std::optional<QColor> &color,
                              SaveCompletion completion = {});
    // The caller sets the same status on its main-context copy first: that copy's unsaved values
    // survive the merge of the background save and are written by the main-context save.
    static void saveCellStatus(const platform::store::ObjectID &cell, std::optional<int> status,
                               SaveCompletion completion = {});
    // --- end of single cell updates ---

    // Every data-item cell on the background context; empty when there is none or the fetch fails.
    static QList<Ref<ZLDICell>> allcells();

    // --- Catalogue: current application and report lookups (ZLCoreData+Catalogue.cpp) ---
    // The selected application, else the default one; nothing unless exactly one matches.
    static Ref<ZLApplication> currentApplication();
    static Ref<ZLApplication> currentApplicationBack();
    static Ref<ZLApplication> currentApplicationOnContext(const ContextRef &context);
    // The current application's appID, or the empty text.
    static QString currentAppID();
    // The one selected application, without falling back to the default one.
    static Ref<ZLApplication> selectedApplication();
    static bool setSelectedAppID(const QString &appID);
    static Ref<ZLApplication> applicationWithID(const QString &appID);
    // Every report whose folder belongs to that application; nothing when the fetch fails.
    static std::optional<QList<Ref<ZLReport>>> allReportsForAppID(const QString &appID);
    static Ref<ZLFolder> folderByName(const QString &name);
    static Ref<ZLReport> reportWithID(const QString &reportID);
    // The background context's report with that identifier into `report` (none when there is
    // none). Of several copies the oldest is kept and the others are deleted (pending on the
    // background context); a read that fails answers its error.
    [[nodiscard]] static platform::Error reportWithIDBack(const QString &reportID, Ref<ZLReport> &report);
    // The report for a quick check of presence and version.
    static Ref<ZLReport> slimReportWithID(const QString &reportID);
    // No error when no report has that identifier; a failed read or save answers its error.
    [[nodiscard]] static platform::Error deleteReportWithID(const QString &reportID);
    // --- end of catalogue ---

    // --- Performance log (ZLCoreData+Performance.cpp) ---
    // Records one timed event. Returns at once; the record is written on the background context
    // through the save routine, with its duration measured then. `infoDict` may hold "Duration",
    // "Lines", "Columns" and "Status".
    static void createPerformance(const QDateTime &startDate, const QString &eventName, int eventType,
                                  const QString &elenemtName, const QString &elementID, bool isReport,
                                  float elementSize, bool isOnline, const QString &methodName,
                                  const QString &eventCategory, const QVariantMap &infoDict = {});
    // Distinct execution identifiers among the records; records without one count as one.
    static quint64 performanceExecIdsCount();
    // {"executionID": id} per execution in the order of its oldest record; the records without an
    // identifier give an empty map. A batch size of 0 means no limit.
    static QVariantList performanceExecutionIDsArrayIsAsc(bool isAsc, quint64 BatchSize);
    // Oldest first; a null identifier matches the records without one.
    static QList<Ref<ZLPerformance>> performanceItemsArrayWithExecID(const QString &execID);
    // One list per execution, newest execution first.
    static QList<QList<Ref<ZLPerformance>>> performanceItemsGroupedArray();
    // The upload records of the `batch` oldest executions, oldest record first. The records
    // encoded are remembered for deleteLastIDsBatch.
    static QVariantList performanceArrayJsonByExecIDBatch(quint64 batch);
    // Deletes the records the last performanceArrayJsonByExecIDBatch encoded (those of the
    // `batch` oldest executions when none was encoded since), saves the main context and calls
    // `callback` once with the outcome.
    static void deleteLastIDsBatch(quint64 batch, const std::function<void(bool)> &PerformanceLog);
    static quint64 performanceCount();
    // Newest first.
    static QList<Ref<ZLPerformance>> performanceItemsArray();
    // A failed read or save answers its error.
    [[nodiscard]] static platform::Error deleteAllPerformanceLog();
    // The signed-in user's records as a table of fourteen text columns, in the main context,
    // not saved.
    static Ref<ZLDataItem> performanceDataItem();
    // --- end of performance log ---

    // --- Back-navigation stack and push report marker (ZLCoreData+BackStack.cpp) ---
    // The changes save the main context and answer the failed save's error (logged already), or
    // the failed read's; nothing to change (an empty stack) is no error.
    // Pushes an entry for the report just opened and saves the main context.
    [[nodiscard]] static platform::Error saveBackStackItemParameters(const QVariantList &parameters, const QString &reportID);
    // Newest first; entries pushed within one clock tick keep their push order.
    static QList<Ref<ZLBackNavStackItem>> backStackArray();
    [[nodiscard]] static platform::Error deleteBackStackMostRecentNavItem();
    // Saves only when there was something to delete.
    [[nodiscard]] static platform::Error deleteAllBackStackItems();
    // Stores the selection in the newest entry; nothing on an empty stack. The dictionary is
    // archived as given: slicer ID -> list of chosen value texts.
    [[nodiscard]] static platform::Error updateRecentItemSlicerDict(const QVariantMap &slicerDict, const QString &templateID);
    // The same for the report screen's selection (slicer ID -> chosen values): the values are
    // archived as their texts, since a re-import deletes and replaces the value objects.
    // ZLBackNavStackItem::selectedSlicersInReport gives them back.
    [[nodiscard]] static platform::Error updateRecentItemSlicerDict(const QHash<QString, QList<Ref<ZLSlicerValue>>> &selectedSlicers,
                                                                    const QString &templateID);
    // The second newest entry: the report to go back to; nothing with fewer than two entries.
    static Ref<ZLBackNavStackItem> navigateBackToItem();
    // Stores the marker, reusing the one row, and marks it not opened yet.
    [[nodiscard]] static platform::Error savePushReportID(const QString &reportID, const QString &tabID);
    static Ref<ZLPushReportItem> pushReportItem();
    // --- end of back-navigation stack ---
};
