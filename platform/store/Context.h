#pragma once

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Error.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/StoreErrors.h"

#include <QHash>
#include <QList>
#include <QVariantMap>

#include <atomic>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

struct sqlite3_stmt;

namespace platform {
struct Notification;
}

namespace platform::store {

class BulkWriter;
class Coordinator;
class SqliteConnection;
struct Snapshot;
struct EntityStatements;
struct RelationshipStatements;
class StatementSet;
enum class ReadOutcome;

// What one save wrote: carried by the did-save notification and merged into other contexts.
struct ChangeSet
{
    struct Change
    {
        ObjectID id;
        const EntityDescription *entity = nullptr;
        std::vector<int> attributes; // changed attribute indexes
        std::vector<QVariant> values;
        std::vector<int> relationships; // changed relationship indexes
        std::vector<qint64> toOneKeys;  // per changed relationship; to-many ones carry 0
    };
    // Another context cannot hold unsaved copies of new objects, so their identity is enough.
    std::vector<ObjectID> inserted;
    std::vector<Change> updated;
    std::vector<ObjectID> deleted;

    bool isEmpty() const { return inserted.empty() && updated.empty() && deleted.empty(); }
};
using ChangeSetRef = std::shared_ptr<const ChangeSet>;

// An object context: a scratch pad of objects over the store (or over a parent context), used
// on its own queue only. It keeps one object per stored row, tracks inserts, per-attribute
// updates and deletes, and writes them in one transaction when saved.
class Context : public std::enable_shared_from_this<Context>
{
public:
    enum class ConcurrencyType { MainQueue, PrivateQueue };
    // Kept for callers that name one; merges always let this context's unsaved values win, and
    // a save writes changed values over the stored ones.
    enum class MergePolicy { MergeByPropertyObjectTrump, Overwrite };

    static inline const QString DidSaveNotification = QStringLiteral("NSManagedObjectContextDidSaveNotification");
    static inline const QString ChangesKey = QStringLiteral("changes");
    static inline const QString DetailedErrorsKey = QStringLiteral("NSDetailedErrors");
    static inline const QString ValidationKeyKey = QStringLiteral("NSValidationErrorKey");
    static inline const QString ValidationObjectKey = QStringLiteral("NSValidationErrorObject");
    static constexpr int ValidationMissingMandatoryPropertyError = platform::store::ValidationMissingMandatoryPropertyError;
    static constexpr int ValidationMultipleErrorsError = platform::store::ValidationMultipleErrorsError;
    static constexpr int ObjectNotFoundError = platform::store::ObjectNotFoundError;
    static constexpr int FetchError = StoreRequestError;

    static std::shared_ptr<Context> create(ConcurrencyType type, std::shared_ptr<Coordinator> coordinator);
    static std::shared_ptr<Context> createChild(ConcurrencyType type, std::shared_ptr<Context> parent);
    ~Context();
    Context(const Context &) = delete;
    Context &operator=(const Context &) = delete;

    ConcurrencyType concurrencyType() const { return m_type; }
    const dispatch::QueueRef &queue() const { return m_queue; }
    const std::shared_ptr<Coordinator> &coordinator() const { return m_coordinator; }
    const std::shared_ptr<Context> &parent() const { return m_parent; }
    const Model &model() const { return *m_model; }
    MergePolicy mergePolicy() const { return m_mergePolicy; }
    void setMergePolicy(MergePolicy policy) { m_mergePolicy = policy; }

    // Runs `work` on this context's queue later / now (inline when already there).
    void perform(dispatch::Work work);
    void performAndWait(const dispatch::Work &work);
    // Blocks handed to perform() that have not finished yet; any thread. What the queue has
    // left to do, for a caller (a test) that waits until it has done it without blocking.
    int pendingWork() const { return m_pendingWork->load(); }

    Ref<ManagedObject> insertNewObject(const QString &entityName);
    template <class T>
    Ref<T> insert() { return ref_cast<T>(insertNewObject(T::entityName())); }
    // Marks the object deleted; its delete rules run at the next processPendingChanges or save.
    void deleteObject(ManagedObject *object);
    // Deletes every member of the owner's to-many relationship, as deleteObject would each, with
    // their delete rules: the members a list's replacement throws away. A child context reads
    // only their keys: those it holds go as deleteObject makes them go, and its save has the
    // parent delete the others there (members the child holds keep whatever it did with them).
    // False, with `error` set and nothing changed, when the members cannot be read.
    [[nodiscard]] bool deleteMembers(ManagedObject *owner, const QString &relationshipName, Error *error = nullptr);
    void processPendingChanges();

    // Fetches see this context's unsaved inserts, updates and deletes. On failure they answer
    // an empty list and set `error`; a fetch fails too when an object it had to read on the way
    // (a fault, a to-many relationship) could not be read. Such objects stay valid and are read
    // again at their next use; only objects whose rows are gone become invalid.
    [[nodiscard]] QList<Ref<ManagedObject>> executeFetchRequest(const FetchRequest &request, Error *error = nullptr);
    template <class T>
    [[nodiscard]] QList<Ref<T>> fetch(const FetchRequest &request, Error *error = nullptr)
    {
        return ManagedObject::castList<T>(executeFetchRequest(request, error));
    }
    template <class T>
    [[nodiscard]] QList<Ref<T>> fetch(const Predicate &predicate = {}, Error *error = nullptr)
    {
        return fetch<T>(FetchRequest(T::entityName()).where(predicate), error);
    }
    // The one object that matches; nothing when none or several do.
    template <class T>
    [[nodiscard]] Ref<T> fetchOne(const Predicate &predicate = {}, Error *error = nullptr)
    {
        return exactlyOne(fetch<T>(FetchRequest(T::entityName()).where(predicate).limit(2), error));
    }
    // -1 on failure.
    [[nodiscard]] qint64 countForFetchRequest(const FetchRequest &request, Error *error = nullptr);

    // Reads one to-many relationship of many objects of one entity in a few queries instead of
    // one per object, so walking them afterwards costs nothing more. Objects whose relationship
    // is already read, inserted ones and those of other contexts are passed over; a child
    // context reads through its parent as before, one object at a time. When the store cannot
    // be read the relationships stay unread and are read at their first use.
    void prefetchToMany(const QList<Ref<ManagedObject>> &objects, const QString &relationshipName);
    template <class T>
    void prefetchToMany(const QList<Ref<T>> &objects, const QString &relationshipName)
    {
        QList<Ref<ManagedObject>> all;
        all.reserve(objects.size());
        for (const Ref<T> &object : objects)
            all.append(object);
        prefetchToMany(all, relationshipName);
    }
    // The stored value of one text attribute of every member of a to-many relationship, for many
    // owners of one entity at once, without making objects: `visit` runs once per member with
    // its owner's position in `owners` (the first where it is given twice) and the value as
    // UTF-8 (a null `text` for none), in no particular order. It reads the store alone, so it sees none of this context's unsaved changes (a
    // caller that may hold some walks the objects instead); inserted owners and those of other
    // contexts are passed over, and a child context answers an error. False with `error` set
    // when the store cannot be read; `visit` may have run for some members by then.
    using MemberTextVisitor = std::function<void(qsizetype owner, const char *text, int size)>;
    [[nodiscard]] bool readMemberTexts(const QList<Ref<ManagedObject>> &owners, const QString &relationshipName,
                                       const QString &attributeName, const MemberTextVisitor &visit, Error *error = nullptr);
    // One member as readMemberValues reads it, valid during its visit only: its key and the
    // stored values of the members asked for, by their place in that list.
    class StoredMember
    {
    public:
        qint64 key() const;
        // An attribute as the object would answer it; invalid for none.
        QVariant value(int member) const;
        // A text attribute as the object would answer it (null for none), from the stored
        // bytes without an intermediate value.
        QString text(int member) const;
        // A to-one relationship's destination key as stored; 0 for none.
        qint64 toOneKey(int member) const;

    private:
        friend class Context;
        StoredMember(sqlite3_stmt *statement, const std::vector<const AttributeDescription *> &attributes)
            : m_statement(statement), m_attributes(attributes)
        {
        }
        sqlite3_stmt *m_statement;
        // Per member asked for: its attribute, or null for a to-one relationship.
        const std::vector<const AttributeDescription *> &m_attributes;
    };
    using MemberVisitor = std::function<void(qsizetype owner, const StoredMember &member)>;
    // The stored values of some attributes and to-one relationships (`memberNames`, of the
    // relationship's destination entity) of every member of a to-many relationship, for many
    // owners of one entity at once, without making objects: `visit` runs once per member with
    // its owner's position in `owners` (the first where it is given twice), in no particular
    // order. It reads the store alone: only where storeShowsMembers says so is that what the
    // objects show (a caller walks the objects otherwise). Inserted owners and those of other
    // contexts are passed over; a child context, a many-to-many or to-one relationship and a
    // name that is no attribute or to-one relationship of the members answer an error. False
    // with `error` set when the store cannot be read; `visit` may have run for some members by
    // then. `visit` does not use this context.
    [[nodiscard]] bool readMemberValues(const QList<Ref<ManagedObject>> &owners, const QString &relationshipName,
                                        const QStringList &memberNames, const MemberVisitor &visit, Error *error = nullptr);
    // Whether readMemberValues for these owners reads what walking their objects would: the
    // context is over the store itself, no store write waits for its next save, none of the
    // owners is deleted, and no object of the members' entities (their inheritance root) or of
    // the named to-one relationships' destinations has an unsaved change here.
    bool storeShowsMembers(const QList<Ref<ManagedObject>> &owners, const QString &relationshipName,
                           const QStringList &memberNames) const;
    // One map per object (or per distinct combination) holding the request's properties.
    [[nodiscard]] QList<QVariantMap> executeDictionaryFetchRequest(const FetchRequest &request, Error *error = nullptr);

    bool hasChanges() const;
    // Writes that go straight to the store without objects (BulkWriter): each runs inside the
    // next save's transaction, after the objects' own changes, in the order added, and adds what
    // it wrote to that save's change set. A reset or rollback drops them.
    // `owner` names the object whose members the write replaces, for hasStoreWriteFor.
    using StoreWrite = std::function<bool(SqliteConnection &db, ChangeSet &changes, Error *error)>;
    void addStoreWrite(StoreWrite write, const ObjectID &owner = {});
    bool hasStoreWriteFor(const ObjectID &owner) const;
    // Writes every change in one transaction (or hands them to the parent context); on failure
    // nothing is written, the changes stay unsaved, and `error` says why.
    [[nodiscard]] bool save(Error *error = nullptr);
    // Saves behind this queue: the changes are copied out and written in one transaction by a
    // job on `queue` (the store's queue), so work queued there after it reads them from the file.
    // Until that write has succeeded they stay this context's unsaved changes, which its fetches
    // and faults see over the file; then they count as saved (what changed again meanwhile stays
    // changed) and the did-save notification is posted. This queue never waits for that write:
    // a call with nothing new since the last one shares its outcome, and one after new changes
    // is planned once the write under way has ended (so the two reach the file in order).
    // A save, reset, rollback or refresh without merge here before then has the handed changes
    // written first: here when the queue has not started on them, else by the queue (waiting
    // as long as its write, as a save waits for the store's lock while another connection
    // writes). `completion` runs once on the main queue, with an empty error on success (a
    // failed write leaves the changes unsaved, and a call that followed it tries them again).
    // A private or child context, or one with store writes, saves at once instead and
    // completes with that outcome.
    using SaveCompletion = std::function<void(const Error &error)>;
    void saveOnQueue(const dispatch::QueueRef &queue, SaveCompletion completion);
    // Whether a saveOnQueue write is under way (not settled on this queue yet).
    bool isSavingOnQueue() const { return bool(m_queuedSave); }
    // Drops every object; objects still referenced become invalid.
    void reset();
    // Resets and closes the store connection for good (the store's files are about to go);
    // later fetches, inserts and saves fail.
    void detachFromStore();
    bool isDetached() const { return m_detached; }
    // Grows with every change of an object's values or memberships, insert, delete, merge,
    // refresh, rollback and reset, so derived lookups can tell when they are stale.
    quint64 changeGeneration() const { return m_changeGeneration; }
    // The generation of the last change that may have touched objects of the entity's
    // inheritance root: their values or memberships, inserts and deletes of them, or a change
    // that reaches any object (delete rules, merge, refresh, rollback, reset, store writes).
    // A lookup derived from a few entities' objects stays valid while theirs stay the same.
    quint64 changeGeneration(const EntityDescription *entity) const;
    // Reloads the object from the store at its next use; with mergeChanges its unsaved values stay.
    void refreshObject(ManagedObject *object, bool mergeChanges);
    // Discards every unsaved change.
    void rollback();
    void mergeChangesFromContextDidSave(const ChangeSet &changes);
    static ChangeSetRef changeSetFromNotification(const Notification &notification);

    // The object with that identity, loaded when it is not registered yet; nothing when gone
    // or when the store cannot be read (logged).
    [[nodiscard]] Ref<ManagedObject> objectWithID(const ObjectID &id);
    QList<Ref<ManagedObject>> registeredObjects() const;
    QList<Ref<ManagedObject>> insertedObjects() const;
    QList<Ref<ManagedObject>> updatedObjects() const;
    QList<Ref<ManagedObject>> deletedObjects() const;

private:
    friend class BulkWriter;
    friend class ManagedObject;
    struct JoinChange
    {
        const RelationshipDescription *relationship; // the owning side
        qint64 source;
        qint64 destination;
        bool add;
    };
    struct WritePlan;
    struct QueuedSave;
    struct QueuedWriter;

    Context(ConcurrencyType type, std::shared_ptr<Coordinator> coordinator, std::shared_ptr<Context> parent);

    SqliteConnection *connection(Error *error);
    // A context is used on its own queue only; debug builds stop at the first use elsewhere.
    void checkQueue() const;
    EntityStatements &statementsOf(const EntityDescription *entity);
    RelationshipStatements &statementsOf(const RelationshipDescription *relationship);
    // Remembers a failed read for the fetch or count that caused it, and logs it.
    void noteReadFailure(const Error &error);
    Ref<ManagedObject> object(const EntityDescription *root, qint64 key);
    ReadOutcome find(const EntityDescription *root, qint64 key, Ref<ManagedObject> *found, Error *error);
    ManagedObject *registered(const EntityDescription *root, qint64 key) const;
    Ref<ManagedObject> materialize(Snapshot &&snapshot);
    ManagedObject *createInstance(const EntityDescription *entity, qint64 key);
    ReadOutcome loadSnapshot(const EntityDescription *root, qint64 key, Snapshot *snapshot, Error *error);
    Snapshot snapshotOf(const ManagedObject *object) const;
    // Failed: the object stays a fault; the failure is noted and, with `error`, set there too.
    ReadOutcome fulfillFault(ManagedObject *object, Error *error = nullptr);
    void loadToMany(ManagedObject *object, int relationship);
    // (owner key, member key) of the relationship's stored members for those owners; members not
    // registered yet are materialized from the same rows. False with `error` set when the store
    // could not be read.
    bool readMembers(const RelationshipDescription &relationship, const std::vector<qint64> &owners,
                     std::vector<std::pair<qint64, qint64>> *members, Error *error);
    // Adds the stored members to a to-many set, leaving out those this context moved or deleted.
    void addLoadedMembers(ManagedObject *object, int relationship, const std::vector<qint64> &keys);
    void objectDidChange(ManagedObject *object);
    void recordJoin(const RelationshipDescription *relationship, qint64 from, qint64 to, bool add);
    void invalidate(ManagedObject *object);
    void forget(ManagedObject *object);
    void noteChanged(ManagedObject *object) { m_changedByRoot[object->entity()->root()].push_back(object); }
    void noteRootChange(const EntityDescription *entity);
    void noteBroadChange();

    std::optional<QList<Ref<ManagedObject>>> fetchObjects(const FetchRequest &request, Error *error);
    std::optional<QList<Ref<ManagedObject>>> fetchObjectsOnce(const FetchRequest &request, Error *error);
    // Without a parent, `withPredicate` says whether the file judges the predicate (see
    // fileAnswersPredicate); a pushed-down fetch also orders, limits and offsets in SQL.
    bool fetchSnapshots(const FetchRequest &request, bool pushDown, bool withPredicate, std::vector<Snapshot> *out,
                        Error *error);
    bool canPushDown(const FetchRequest &request, const EntityDescription *entity) const;
    // Whether the file judges the request's predicate rightly for the rows without a change here.
    bool fileAnswersPredicate(const FetchRequest &request, const EntityDescription *entity) const;
    // Whether the file answers the predicate rightly for every object of `entity` that has no
    // change here: what it reads on its way through relationships (other roots' objects, links of
    // many-to-many relationships) has no unsaved change here.
    bool pathsAreUnchanged(const Predicate &predicate, const EntityDescription *entity) const;
    bool rootIsUnchanged(const EntityDescription *entity) const;
    bool evaluate(const Predicate &predicate, ManagedObject *object);
    QVariant storageAt(ManagedObject *object, const QString &keyPath, const AttributeDescription **attribute);
    void sortObjects(QList<Ref<ManagedObject>> &objects, const QList<SortDescriptor> &sorts);

    bool validate(Error *error) const;
    // What a save of the changes as they are now writes. With `copyValues` the new objects'
    // values are copied out of the objects (a write on another queue, while they go on
    // changing); without, the plan reads them in place and is written before they can change.
    void planWrite(WritePlan &plan, bool copyValues) const;
    bool writeToStore(const WritePlan &plan, Error *error);
    // The plan's rows, updates, deletes and links, inside the caller's transaction.
    static bool writePlan(SqliteConnection &db, StatementSet &statements, const WritePlan &plan, Error *error);
    // The plan alone, in a transaction of its own.
    static bool commitPlan(SqliteConnection &db, StatementSet &statements, const WritePlan &plan, Error *error);
    // Writes the queued save on the store's queue over a connection of its own.
    bool writeQueued(QueuedWriter &writer, const WritePlan &plan, Error *error);
    // Whether anything changed since the queued save was planned.
    bool changedSince(const QueuedSave &queued) const;
    // Brings a queued save to its end on this queue (writing it here when the store's queue has
    // not started on it), so what follows sees the file with it.
    void settleQueuedSave();
    void applyQueuedSave(QueuedSave &queued);
    // Plans a save on the store's queue of everything unsaved, answering `completions`.
    void startQueuedSave(const dispatch::QueueRef &queue, std::vector<SaveCompletion> completions);
    // Hands over the save the calls after new changes wait for, once `queued` has ended.
    void startFollowers(QueuedSave &queued);
    bool pushToParent(Error *error);
    // Deletes the owner's members but those whose keys are in `kept` (a child's own business).
    // False, with `error` set and nothing changed, when the members cannot be read.
    bool deleteMembersKeeping(ManagedObject *owner, int relationship, const std::vector<qint64> &kept, Error *error);
    // Reads the owner's to-many set when it is not read yet; false with `error` set on failure.
    bool readToMany(ManagedObject *owner, int relationship, Error *error);
    static bool writeInserts(SqliteConnection &db, StatementSet &statements, const WritePlan &plan, Error *error);
    static bool writeUpdates(SqliteConnection &db, const WritePlan &plan, Error *error);
    static bool writeDeletes(SqliteConnection &db, StatementSet &statements, const WritePlan &plan, Error *error);
    static bool writeJoins(SqliteConnection &db, StatementSet &statements, const WritePlan &plan, Error *error);
    ChangeSetRef makeChangeSet(const WritePlan &plan) const;
    void finishSave();
    // A save that left the store's write-ahead log long has it copied back into the file on a
    // queue and over a connection of their own: the copy syncs the file twice, which a busy
    // disk makes take hundreds of milliseconds, and neither what the saving job does next (a
    // completion it sends on, the main queue's next frame) nor the queue's next job waits for it.
    void checkpointLater();
    void checkpointNow();

    ConcurrencyType m_type;
    dispatch::QueueRef m_queue;
    std::shared_ptr<std::atomic<int>> m_pendingWork = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<Coordinator> m_coordinator;
    std::shared_ptr<Context> m_parent;
    std::shared_ptr<const Model> m_model;
    MergePolicy m_mergePolicy = MergePolicy::MergeByPropertyObjectTrump;
    bool m_detached = false;
    quint64 m_changeGeneration = 0;
    // The generation of the last change that may reach any object, and of the last change of
    // each inheritance root's objects.
    quint64 m_broadChange = 0;
    std::unordered_map<const EntityDescription *, quint64> m_rootChanges;
    // The slots of the two roots changed last: an import changes a few roots (rows and their
    // cells) many times over, in turn.
    const EntityDescription *m_recentRoots[2] = {nullptr, nullptr};
    quint64 *m_recentRootSlots[2] = {nullptr, nullptr};
    int m_olderRecentRoot = 0;
    std::unique_ptr<SqliteConnection> m_connection;
    // The fixed statements, per entity and relationship (so bounded by the model); declared
    // after the connection, so they are finalized before it closes.
    std::unique_ptr<StatementSet> m_statements;
    // The first read that failed since the running fetch began.
    std::optional<Error> m_readFailure;
    std::unordered_map<const EntityDescription *, QHash<qint64, Ref<ManagedObject>>> m_objects;
    std::vector<Ref<ManagedObject>> m_inserted;
    std::vector<Ref<ManagedObject>> m_updated;
    std::vector<Ref<ManagedObject>> m_deleted;
    std::vector<Ref<ManagedObject>> m_pendingDeletes;
    std::vector<JoinChange> m_joinChanges;
    // A child's deleteMembers calls, for the parent: the members of `owner`'s `relationship`
    // that it did not hold (`kept`, ascending, are those it held).
    struct MemberDeletion
    {
        ObjectID owner;
        int relationship;
        std::vector<qint64> kept;
    };
    std::vector<MemberDeletion> m_memberDeletions;
    // Changed objects by inheritance root (held by the lists above), so a fetch looks only at
    // the pending changes that can touch it.
    std::unordered_map<const EntityDescription *, std::vector<ManagedObject *>> m_changedByRoot;
    // Per entity: its class, and the default values of a new object in their typed form.
    struct EntityMaking
    {
        const ClassRegistry::Entry *factory = nullptr;
        std::vector<std::pair<int, QVariant>> defaults;
    };
    const EntityMaking &makingOf(const EntityDescription *entity);
    std::unordered_map<const EntityDescription *, EntityMaking> m_making;
    // The bulk writer's insert texts for this context's saves, by entity and members: a save
    // of performance records made them again each time, for as many rows as the whole batch.
    struct BulkInsertTexts
    {
        QStringList members;
        std::vector<const AttributeDescription *> attributes;
        QString head;   // "INSERT INTO table (columns) VALUES "
        QString oneRow; // "(?,...,?)"
        std::vector<std::pair<int, QString>> byRows;
    };
    std::unordered_map<const EntityDescription *, std::vector<BulkInsertTexts>> m_bulkInsertTexts;
    // The copies of the write-ahead log back into the file (see checkpointLater), made lazily;
    // the connection is used on that queue only. Every job there holds the context.
    dispatch::QueueRef m_checkpointQueue;
    std::unique_ptr<SqliteConnection> m_checkpointConnection;
    std::atomic<bool> m_checkpointQueued{false};
    // Set once the context is detached: no copy starts any more.
    std::atomic<bool> m_checkpointsEnded{false};
    // The saveOnQueue write not settled yet (main queue), and the connection the store's queue
    // writes with (used there only, made at its first write).
    std::shared_ptr<QueuedSave> m_queuedSave;
    std::shared_ptr<QueuedWriter> m_queuedWriter;
    std::vector<StoreWrite> m_storeWrites;
    std::vector<ObjectID> m_storeWriteOwners;
    ChangeSet m_storeChanges; // what the store writes of the running save wrote
};

} // namespace platform::store

Q_DECLARE_METATYPE(platform::store::ChangeSetRef)
