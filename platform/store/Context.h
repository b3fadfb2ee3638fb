#pragma once

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Error.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ManagedObject.h"

#include <QHash>
#include <QList>
#include <QVariantMap>

#include <memory>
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
class Context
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
    static constexpr int ValidationMissingMandatoryPropertyError = 1570;
    static constexpr int ValidationMultipleErrorsError = 1560;
    static constexpr int ObjectNotFoundError = 133000;
    static constexpr int FetchError = 134060;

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

    Ref<ManagedObject> insertNewObject(const QString &entityName);
    template <class T>
    Ref<T> insert() { return ref_cast<T>(insertNewObject(T::entityName())); }
    // Marks the object deleted; its delete rules run at the next processPendingChanges or save.
    void deleteObject(ManagedObject *object);
    void processPendingChanges();

    // Fetches see this context's unsaved inserts, updates and deletes. On failure they answer
    // an empty list and set `error`.
    QList<Ref<ManagedObject>> executeFetchRequest(const FetchRequest &request, Error *error = nullptr);
    template <class T>
    QList<Ref<T>> fetch(const FetchRequest &request, Error *error = nullptr)
    {
        return ManagedObject::castList<T>(executeFetchRequest(request, error));
    }
    template <class T>
    QList<Ref<T>> fetch(const Predicate &predicate = {}, Error *error = nullptr)
    {
        return fetch<T>(FetchRequest(T::entityName()).where(predicate), error);
    }
    // The one object that matches; nothing when none or several do.
    template <class T>
    Ref<T> fetchOne(const Predicate &predicate = {}, Error *error = nullptr)
    {
        return exactlyOne(fetch<T>(FetchRequest(T::entityName()).where(predicate).limit(2), error));
    }
    // -1 on failure.
    qint64 countForFetchRequest(const FetchRequest &request, Error *error = nullptr);

    // Reads one to-many relationship of many objects of one entity in a few queries instead of
    // one per object, so walking them afterwards costs nothing more. Objects whose relationship
    // is already read, inserted ones and those of other contexts are passed over; a child
    // context reads through its parent as before, one object at a time.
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
    // One map per object (or per distinct combination) holding the request's properties.
    QList<QVariantMap> executeDictionaryFetchRequest(const FetchRequest &request, Error *error = nullptr);

    bool hasChanges() const;
    // Writes that go straight to the store without objects (BulkWriter): each runs inside the
    // next save's transaction, after the objects' own changes, in the order added, and adds what
    // it wrote to that save's change set. A reset or rollback drops them.
    // `owner` names the object whose members the write replaces, for hasStoreWriteFor.
    using StoreWrite = std::function<bool(SqliteConnection &db, ChangeSet &changes, Error *error)>;
    void addStoreWrite(StoreWrite write, const ObjectID &owner = {});
    bool hasStoreWriteFor(const ObjectID &owner) const;
    bool save(Error *error = nullptr);
    // Drops every object; objects still referenced become invalid.
    void reset();
    // Resets and closes the store connection for good (the store's files are about to go);
    // later fetches, inserts and saves fail.
    void detachFromStore();
    bool isDetached() const { return m_detached; }
    // Grows with every change of an object's values or memberships, insert, delete, merge,
    // refresh, rollback and reset, so derived lookups can tell when they are stale.
    quint64 changeGeneration() const { return m_changeGeneration; }
    // Reloads the object from the store at its next use; with mergeChanges its unsaved values stay.
    void refreshObject(ManagedObject *object, bool mergeChanges);
    // Discards every unsaved change.
    void rollback();
    void mergeChangesFromContextDidSave(const ChangeSet &changes);
    static ChangeSetRef changeSetFromNotification(const Notification &notification);

    // The object with that identity, loaded when it is not registered yet; nothing when gone.
    Ref<ManagedObject> objectWithID(const ObjectID &id);
    QList<Ref<ManagedObject>> registeredObjects() const;
    QList<Ref<ManagedObject>> insertedObjects() const;
    QList<Ref<ManagedObject>> updatedObjects() const;
    QList<Ref<ManagedObject>> deletedObjects() const;

private:
    friend class BulkWriter;
    friend class ManagedObject;
    struct Snapshot
    {
        const EntityDescription *entity = nullptr;
        qint64 key = 0;
        std::vector<QVariant> values;
        std::vector<qint64> toOne;
    };
    struct JoinChange
    {
        const RelationshipDescription *relationship; // the owning side
        qint64 source;
        qint64 destination;
        bool add;
    };
    struct Query;

    Context(ConcurrencyType type, std::shared_ptr<Coordinator> coordinator, std::shared_ptr<Context> parent);

    SqliteConnection *connection(Error *error);
    Ref<ManagedObject> object(const EntityDescription *root, qint64 key);
    ManagedObject *registered(const EntityDescription *root, qint64 key) const;
    Ref<ManagedObject> materialize(Snapshot &&snapshot);
    ManagedObject *createInstance(const EntityDescription *entity, qint64 key);
    bool loadSnapshot(const EntityDescription *root, qint64 key, Snapshot *snapshot);
    Snapshot snapshotOf(const ManagedObject *object) const;
    void fulfillFault(ManagedObject *object);
    void loadToMany(ManagedObject *object, int relationship);
    // (owner key, member key) of the relationship's stored members for those owners; members not
    // registered yet are materialized from the same rows.
    std::vector<std::pair<qint64, qint64>> readMembers(const RelationshipDescription &relationship, const std::vector<qint64> &owners);
    // Adds the stored members to a to-many set, leaving out those this context moved or deleted.
    void addLoadedMembers(ManagedObject *object, int relationship, const std::vector<qint64> &keys);
    void objectDidChange(ManagedObject *object);
    void recordJoin(const RelationshipDescription *relationship, qint64 from, qint64 to, bool add);
    void invalidate(ManagedObject *object);
    void forget(ManagedObject *object);
    void noteChanged(ManagedObject *object) { m_changedByRoot[object->entity()->root()].push_back(object); }

    std::optional<QList<Ref<ManagedObject>>> fetchObjects(const FetchRequest &request, Error *error);
    bool fetchSnapshots(const FetchRequest &request, bool pushDown, std::vector<Snapshot> *out, Error *error);
    bool canPushDown(const FetchRequest &request, const EntityDescription *entity) const;
    bool evaluate(const Predicate &predicate, ManagedObject *object);
    QVariant storageAt(ManagedObject *object, const QString &keyPath, const AttributeDescription **attribute);
    void sortObjects(QList<Ref<ManagedObject>> &objects, const QList<SortDescriptor> &sorts);

    bool validate(Error *error) const;
    bool writeToStore(Error *error);
    bool pushToParent(Error *error);
    ChangeSetRef makeChangeSet() const;
    void finishSave();

    ConcurrencyType m_type;
    dispatch::QueueRef m_queue;
    std::shared_ptr<Coordinator> m_coordinator;
    std::shared_ptr<Context> m_parent;
    std::shared_ptr<const Model> m_model;
    MergePolicy m_mergePolicy = MergePolicy::MergeByPropertyObjectTrump;
    bool m_detached = false;
    quint64 m_changeGeneration = 0;
    std::unique_ptr<SqliteConnection> m_connection;
    std::unordered_map<const EntityDescription *, QHash<qint64, Ref<ManagedObject>>> m_objects;
    std::vector<Ref<ManagedObject>> m_inserted;
    std::vector<Ref<ManagedObject>> m_updated;
    std::vector<Ref<ManagedObject>> m_deleted;
    std::vector<Ref<ManagedObject>> m_pendingDeletes;
    std::vector<JoinChange> m_joinChanges;
    // Changed objects by inheritance root (held by the lists above), so a fetch looks only at
    // the pending changes that can touch it.
    std::unordered_map<const EntityDescription *, std::vector<ManagedObject *>> m_changedByRoot;
    QHash<const EntityDescription *, sqlite3_stmt *> m_insertStatements;
    QHash<const EntityDescription *, QByteArray> m_entityNames;
    std::unordered_map<const EntityDescription *, const ClassRegistry::Entry *> m_factories;
    QHash<QByteArray, sqlite3_stmt *> m_updateStatements;
    std::vector<StoreWrite> m_storeWrites;
    std::vector<ObjectID> m_storeWriteOwners;
    ChangeSet m_storeChanges; // what the store writes of the running save wrote
};

} // namespace platform::store

Q_DECLARE_METATYPE(platform::store::ChangeSetRef)
