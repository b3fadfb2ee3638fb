/*
 * Holds the objects of one context in memory, one instance per root entity and key, and reads them
 * from the SQLite store or from a parent context when they are needed. A lookup goes from the
 * registered objects to a snapshot of the stored row and then into an object. A to-many set is
 * read as a list of keys. Inserts, updates, deletes and join changes are gathered in lists with
 * flags on the objects, and the delete rules are carried out when the pending deletes are
 * processed. Generation counters tell whether a lookup kept from earlier still holds. Except for
 * the log's copy, which has its own queue and connection, the state belongs to the context's
 * queue.
 */
#include "platform/store/Context.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/store/ContextSave_p.h"
#include "platform/store/ContextStatements_p.h"
#include "platform/store/Coordinator.h"
#include "platform/store/RowReader_p.h"
#include "platform/store/SqliteConnection_p.h"
#include "platform/store/StorageValue_p.h"

#include <QHash>
#include <QSet>

#include <algorithm>

#include <sqlite3.h>

namespace platform::store {

namespace {

Error readFailedError(const QString &message)
{
    return Error(storeErrorDomain(), FileReadError, message);
}

} // namespace

std::shared_ptr<Context> Context::create(ConcurrencyType type, std::shared_ptr<Coordinator> coordinator)
{
    return std::shared_ptr<Context>(new Context(type, std::move(coordinator), nullptr));
}

std::shared_ptr<Context> Context::createChild(ConcurrencyType type, std::shared_ptr<Context> parent)
{
    // Copied in a statement of its own because the next line moves `parent` away, and the order in
    // which a call's arguments are evaluated is not fixed.
    std::shared_ptr<Coordinator> coordinator = parent ? parent->m_coordinator : nullptr;
    return std::shared_ptr<Context>(new Context(type, std::move(coordinator), std::move(parent)));
}

// Without a coordinator, or with one that has no model, an empty model stands in. Code such as
// insertNewObject can then look up an entity without testing `m_model` first, and simply finds
// none.
Context::Context(ConcurrencyType type, std::shared_ptr<Coordinator> coordinator, std::shared_ptr<Context> parent)
    : m_type(type), m_coordinator(std::move(coordinator)), m_parent(std::move(parent)),
      m_statements(std::make_unique<StatementSet>())
{
    m_queue = type == ConcurrencyType::MainQueue ? dispatch::Queue::main()
                                                 : dispatch::Queue::createSerial(QStringLiteral("store.context"));
    m_model = m_coordinator ? m_coordinator->model() : nullptr;
    if (!m_model) {
        static const std::shared_ptr<const Model> empty = Model::fromJson("{\"entities\":[]}");
        m_model = empty;
    }
}

Context::~Context()
{
    // Objects that outlive their context must not reach back into it.
    for (auto &entry : m_objects)
        for (const Ref<ManagedObject> &o : std::as_const(entry.second))
            invalidate(o.get());
}

void Context::checkQueue() const
{
    // Q_ASSERT_X does nothing in a build with Qt's assertions off, so there a call from the wrong
    // queue goes on unnoticed.
    Q_ASSERT_X(m_queue->isCurrent(), "platform::store::Context", "a context is used on its own queue only (perform / performAndWait)");
}

// Each failure is logged, but the first one is the one kept, since later ones often follow from
// it. It stays until somebody resets it, so code that wants the failure of one particular read
// resets `m_readFailure` before that read and looks at it afterwards.
void Context::noteReadFailure(const Error &error)
{
    ZLOG_ERROR(error.localizedDescription());
    if (!m_readFailure)
        m_readFailure = error;
}

EntityStatements &Context::statementsOf(const EntityDescription *entity)
{
    return m_statements->of(entity);
}

RelationshipStatements &Context::statementsOf(const RelationshipDescription *relationship)
{
    return m_statements->of(relationship);
}

void Context::perform(dispatch::Work work)
{
    // The block takes the counter and not the context, so it can still count down if the context
    // has gone by then. Counting up before the block is queued makes the number cover work that
    // waits as well as work that runs.
    std::shared_ptr<std::atomic<int>> pending = m_pendingWork;
    pending->fetch_add(1);
    m_queue->async([pending, work = std::move(work)] {
        if (work)
            work();
        pending->fetch_sub(1);
    });
}

void Context::performAndWait(const dispatch::Work &work)
{
    m_queue->sync(work);
}

// The connection is opened at the first use and then kept. A failed open leaves `m_connection`
// null, so the next call tries again. The detached test comes first, so that a detached context
// does not open the file anew.
SqliteConnection *Context::connection(Error *error)
{
    if (m_detached) {
        setError(error, Error(storeErrorDomain(), StoreRequestError, QStringLiteral("The context was detached from its store")));
        return nullptr;
    }
    if (!m_connection) {
        if (!m_coordinator) {
            setError(error, Error(storeErrorDomain(), StoreRequestError, QStringLiteral("The context has no coordinator")));
            return nullptr;
        }
        m_connection = m_coordinator->openConnection(error);
        // The commits of every context leave the copy of a long log back into the file to
        // checkpointLater: on the main queue it would hold the screen for its syncs.
        if (m_connection)
            m_connection->deferCheckpoints();
    }
    return m_connection.get();
}

void Context::checkpointLater()
{
    if (!m_connection || !m_connection->checkpointOwed())
        return;
    // One at a time: a commit while a copy runs asks again if the log is still long after it.
    if (m_checkpointQueued.exchange(true))
        return;
    if (!m_checkpointQueue)
        m_checkpointQueue = dispatch::Queue::createSerial(QStringLiteral("store.checkpoint"));
    // The block holds a shared pointer to the context, so the context outlives the copy. This
    // needs a context owned by a shared_ptr, as create and createChild return it.
    m_checkpointQueue->async([self = shared_from_this()] { self->checkpointNow(); });
}

void Context::checkpointNow()
{
    // Cleared before the copy and not after it, so that a commit made while the copy runs can
    // queue another one.
    m_checkpointQueued.store(false);
    if (m_checkpointsEnded.load())
        return;
    Error error;
    // The copy runs on the checkpoint queue while the context's queue may be using `m_connection`,
    // so it works with a connection of its own, which is kept for the next copy.
    if (!m_checkpointConnection && m_coordinator)
        m_checkpointConnection = m_coordinator->openConnection(&error);
    if (!m_checkpointConnection || !m_checkpointConnection->checkpoint(&error))
        ZLOG_WARNING(QStringLiteral("the store's log was not copied back: %1").arg(error.localizedDescription()));
}

// Looks in memory only and returns null for a key that has not been read yet. Keys are held per
// root entity, so an object of a subentity is found through its root. The pointer is not owned by
// the caller.
ManagedObject *Context::registered(const EntityDescription *root, qint64 key) const
{
    auto it = m_objects.find(root);
    if (it == m_objects.end())
        return nullptr;
    auto found = it->second.constFind(key);
    return found == it->second.constEnd() ? nullptr : found.value().get();
}

// The class entry and the normalized defaults are worked out once per entity and then reused by
// each insert and each object read. Attributes without a valid default are left out, so their
// values start as invalid variants.
const Context::EntityMaking &Context::makingOf(const EntityDescription *entity)
{
    auto cached = m_making.find(entity);
    if (cached != m_making.end())
        return cached->second;
    EntityMaking making;
    making.factory = ClassRegistry::find(entity->name());
    for (const AttributeDescription &a : entity->attributes())
        if (a.defaultValue.isValid())
            making.defaults.emplace_back(a.index, normalized(a, a.defaultValue));
    return m_making.emplace(entity, std::move(making)).first->second;
}

// Makes the object and registers it, and the map's Ref is what keeps it alive. The key must not be
// registered yet: materialize looks first, and insertNewObject takes a new key. A class without a
// factory, or a factory that returns null, gives a plain ManagedObject.
ManagedObject *Context::createInstance(const EntityDescription *entity, qint64 key)
{
    ManagedObject *object = nullptr;
    if (const ClassRegistry::Entry *entry = makingOf(entity).factory; entry && entry->factory)
        object = entry->factory();
    if (!object)
        object = new ManagedObject;
    object->m_entity = entity;
    object->m_context = this;
    object->m_key = key;
    object->m_values.resize(entity->attributes().size());
    object->m_toOne.assign(entity->relationships().size(), 0);
    // When the entity has to-many relationships there is a slot for each relationship, to-one
    // included, so that a relationship's index can be used directly. A slot stays null until its
    // set is wanted. Without to-many relationships the vector stays empty and must not be indexed.
    if (entity->hasToManyRelationships())
        object->m_toMany.resize(entity->relationships().size());
    m_objects[entity->root()].insert(key, Ref<ManagedObject>(object));
    return object;
}

Ref<ManagedObject> Context::insertNewObject(const QString &entityName)
{
    checkQueue();
    const EntityDescription *entity = m_model->entity(entityName);
    noteRootChange(entity);
    if (!entity) {
        ZLOG_ERROR(QStringLiteral("no entity named %1 in the model").arg(entityName));
        return {};
    }
    // A child context needs no open store of its own, because its parent stands for it. The key is
    // drawn for the root entity, since all entities below one root share their keys. Zero stands
    // for no key.
    const qint64 key = m_coordinator && !m_detached && (m_parent || m_coordinator->hasStore())
                           ? m_coordinator->nextPrimaryKey(entity->root()) : 0;
    if (!key) {
        ZLOG_ERROR(QStringLiteral("cannot insert %1: the context has no store").arg(entityName));
        return {};
    }
    ManagedObject *object = createInstance(entity, key);
    object->m_inserted = true;
    object->m_changeStamp = m_changeGeneration;
    for (const auto &[index, value] : makingOf(entity).defaults)
        object->m_values[size_t(index)] = value;
    for (const RelationshipDescription &r : entity->relationships())
        if (r.toMany) {
            // No stored row can refer to a key that was just handed out, so the set starts empty
            // and counts as loaded. Otherwise its first use would go and read members that cannot
            // exist.
            object->m_toMany[size_t(r.index)] = std::make_unique<ManagedObject::ToManySet>();
            object->m_toMany[size_t(r.index)]->loaded = true;
        }
    m_inserted.emplace_back(object);
    noteChanged(object);
    return Ref<ManagedObject>(object);
}

// Only marks the object and lists it twice: in `m_deleted`, which stays, and in
// `m_pendingDeletes`, which processPendingChanges empties as it applies the delete rules. An
// object that is already deleted is passed over, and this is what ends a cascade that runs in a
// circle.
void Context::deleteObject(ManagedObject *object)
{
    checkQueue();
    noteRootChange(object && object->m_context == this ? object->m_entity : nullptr);
    if (!object || object->m_context != this || object->m_deleted)
        return;
    object->m_changeStamp = m_changeGeneration;
    object->m_deleted = true;
    object->m_pendingDelete = true;
    m_deleted.emplace_back(object);
    m_pendingDeletes.emplace_back(object);
    noteChanged(object);
}

// A null, foreign or deleted owner, an unknown name and a to-one relationship all count as nothing
// to do and return true. False means that the members could not be read.
bool Context::deleteMembers(ManagedObject *owner, const QString &relationshipName, Error *error)
{
    checkQueue();
    if (!owner || owner->m_context != this || owner->m_deleted)
        return true;
    const int index = owner->m_entity->relationshipIndex(relationshipName);
    if (index < 0 || !owner->m_entity->relationships()[size_t(index)].toMany)
        return true;
    noteBroadChange();
    return deleteMembersKeeping(owner, index, {}, error);
}

bool Context::readToMany(ManagedObject *owner, int relationship, Error *error)
{
    // An earlier failure is dropped first, because otherwise the error given below could belong to
    // another read. Whether the read worked is then judged by the set's `loaded` flag.
    m_readFailure.reset();
    const ManagedObject::ToManySet &set = owner->toManySet(relationship);
    if (set.loaded || !owner->m_context)
        return true;
    setError(error, m_readFailure.value_or(readFailedError(QStringLiteral("A relationship could not be read"))));
    m_readFailure.reset();
    return false;
}

// `kept` must be in ascending order, because it is searched with a binary search. Members whose
// keys are in it stay, and the others are marked deleted here or left for the parent to delete.
bool Context::deleteMembersKeeping(ManagedObject *owner, int relationship, const std::vector<qint64> &kept, Error *error)
{
    const RelationshipDescription &r = owner->m_entity->relationships()[size_t(relationship)];
    const EntityDescription *root = r.destination->root();
    auto isKept = [&kept](qint64 key) { return std::binary_search(kept.begin(), kept.end(), key); };
    // Which objects are members: a set that cannot be read would pass for an empty one.
    if (!readToMany(owner, relationship, error))
        return false;
    ManagedObject::ToManySet &set = owner->toManySet(relationship);
    // An owner inserted in this context is unknown to the parent, so it takes the ordinary path
    // further down, which works with the objects themselves.
    if (m_parent && !owner->m_inserted) {
        // The member keys come from the parent without objects; only the members held here are
        // deleted here, the parent deletes the others (and leaves alone what this context holds).
        std::vector<qint64> held = kept;
        std::vector<Ref<ManagedObject>> members;
        if (auto registeredRoot = m_objects.find(root); registeredRoot != m_objects.end()) {
            // `held` takes the key of every registered object under the root, member or not,
            // because this context answers for all of them. The objects deleted here are those
            // that are also in the set, are not kept and are not deleted yet.
            for (const Ref<ManagedObject> &m : std::as_const(registeredRoot->second)) {
                held.push_back(m->m_key);
                if (!m->m_deleted && !isKept(m->m_key) && set.keys.contains(m->m_key))
                    members.push_back(m);
            }
        }
        std::sort(held.begin(), held.end());
        held.erase(std::unique(held.begin(), held.end()), held.end());
        for (const Ref<ManagedObject> &m : members)
            deleteObject(m.get());
        // What stays a member here is what this context holds and keeps.
        ManagedObject::ToManySet remaining;
        // Example: the set holds 3, 5 and 9, `kept` is 5, and the objects registered here are 3
        // and 7. `held` becomes 3, 5, 7, object 3 is deleted here, and the set is left with 5. Key
        // 9 is not in `held`, so its deletion falls to the parent.
        remaining.loaded = true;
        for (qint64 key : set.keys.sorted())
            if (isKept(key))
                remaining.keys.insert(key);
        set = std::move(remaining);
        // Marked as changed, so that a merge, or a refresh that keeps changes, does not drop this
        // set and read the old members back.
        owner->markChangedRelationship(relationship);
        m_memberDeletions.push_back({owner->objectID(), relationship, std::move(held)});
        return true;
    }
    const QList<Ref<ManagedObject>> members = owner->toMany(relationship);
    if (!m_parent) {
        // Their members that go with them are read in a few queries, not one per member.
        QHash<const EntityDescription *, QList<Ref<ManagedObject>>> byEntity;
        // Grouped by entity because prefetchToMany takes the entity of the first object in its
        // list and passes over objects of others.
        for (const Ref<ManagedObject> &m : members)
            byEntity[m->m_entity].append(m);
        for (auto it = byEntity.constBegin(); it != byEntity.constEnd(); ++it)
            for (const RelationshipDescription &cascade : it.key()->relationships())
                if (cascade.toMany && cascade.deleteRule == DeleteRule::Cascade)
                    prefetchToMany(it.value(), cascade.name);
    }
    for (const Ref<ManagedObject> &m : members)
        if (!isKept(m->m_key))
            deleteObject(m.get());
    return true;
}

// Works through `m_pendingDeletes` until it is empty. A cascade puts its members on the same list
// through deleteObject, so whole trees are handled by this one loop without recursion.
void Context::processPendingChanges()
{
    // Every fetch and count comes through here: with nothing to process nothing changes, and
    // lookups kept against the generation stay valid.
    if (m_pendingDeletes.empty())
        return;
    noteBroadChange();
    while (!m_pendingDeletes.empty()) {
        Ref<ManagedObject> object = std::move(m_pendingDeletes.back());
        m_pendingDeletes.pop_back();
        // An entry may have been invalidated, or had its flag cleared, since it was listed. It is
        // then skipped.
        if (!object->m_context || !object->m_pendingDelete)
            continue;
        object->m_pendingDelete = false;
        const EntityDescription *entity = object->m_entity;
        for (const RelationshipDescription &r : entity->relationships()) {
            std::vector<Ref<ManagedObject>> members;
            if (r.toMany) {
                const ManagedObject::ToManySet &set = object->toManySet(r.index);
                for (qint64 key : set.keys.sorted())
                    if (Ref<ManagedObject> m = this->object(r.destination->root(), key))
                        members.push_back(std::move(m));
            } else if (const qint64 key = object->m_toOne[size_t(r.index)]) {
                if (Ref<ManagedObject> m = this->object(r.destination->root(), key))
                    members.push_back(std::move(m));
            }
            for (const Ref<ManagedObject> &m : members) {
                // The cascade comes before the test of `m_deleted`, so a member that goes along is
                // not unlinked as well. Any other rule leads to the same result here: the member
                // stays and loses its link through the inverse.
                if (r.deleteRule == DeleteRule::Cascade)
                    deleteObject(m.get());
                if (!r.inverse || m->m_deleted)
                    continue;
                const int inv = r.inverse->index;
                if (r.inverse->toMany) {
                    if (m->m_toMany[size_t(inv)])
                        m->m_toMany[size_t(inv)]->keys.erase(object->m_key);
                    // Marked even when not loaded, so contexts that merge this save drop their copy.
                    m->markChangedRelationship(inv);
                } else if (m->m_toOne[size_t(inv)] == object->m_key) {
                    // The link is cleared only if it still points at the deleted object. When
                    // object 7 is deleted, a member holding 7 gets 0, while one that has meanwhile
                    // been moved to 8 keeps 8.
                    m->linkToOne(inv, 0);
                }
            }
            // Join rows go whatever the delete rule is, and for members that are deleted too,
            // since a row must not outlive either of its ends.
            if (r.isManyToMany())
                for (const Ref<ManagedObject> &m : members)
                    recordJoin(&r, object->m_key, m->m_key, false);
        }
    }
}

// Gives the root the next generation number. A null entity could concern anything, so it counts as
// a change to all roots.
void Context::noteRootChange(const EntityDescription *entity)
{
    ++m_changeGeneration;
    if (!entity) {
        m_broadChange = m_changeGeneration;
        return;
    }
    const EntityDescription *root = entity->root();
    // The map's entries stay where they are as it grows, so the recent ones' slots can be kept.
    for (int i = 0; i < 2; ++i) {
        if (m_recentRoots[i] == root) {
            *m_recentRootSlots[i] = m_changeGeneration;
            return;
        }
    }
    // The two slots spare a map lookup when changes alternate between two roots, as when rows and
    // their cells are filled in. They are replaced in turn, and a hit does not alter the turn:
    // with A in slot 0 and B in slot 1, a third root takes the place of A even if A was the last
    // one used.
    const int slot = m_olderRecentRoot;
    m_olderRecentRoot = 1 - slot;
    m_recentRoots[slot] = root;
    m_recentRootSlots[slot] = &m_rootChanges[root];
    *m_recentRootSlots[slot] = m_changeGeneration;
}

void Context::noteBroadChange()
{
    ++m_changeGeneration;
    m_broadChange = m_changeGeneration;
}

// The later of the last broad change and the root's own last change. With a broad change at 5 and
// the root changed at 8 the result is 8, and a root without a change of its own gives 5. A lookup
// kept with this number holds as long as the number stays the same. Without an entity the newest
// generation of all is given.
quint64 Context::changeGeneration(const EntityDescription *entity) const
{
    if (!entity)
        return m_changeGeneration;
    const auto it = m_rootChanges.find(entity->root());
    return it == m_rootChanges.end() ? m_broadChange : std::max(m_broadChange, it->second);
}

void Context::objectDidChange(ManagedObject *object)
{
    checkQueue();
    noteRootChange(object->m_entity);
    object->m_changeStamp = m_changeGeneration;
    // The stamp is renewed at each change, but the object is listed once. One that was inserted or
    // deleted is already in a list of its own.
    if (object->m_inserted || object->m_updated || object->m_deleted)
        return;
    object->m_updated = true;
    m_updated.emplace_back(object);
    noteChanged(object);
}

// A join change is written down from the side that owns the join table, whichever side it was made
// from. A link from 4 to 9 made through the other side is recorded as the inverse relationship
// from 9 to 4.
void Context::recordJoin(const RelationshipDescription *relationship, qint64 from, qint64 to, bool add)
{
    if (relationship->joinOwner)
        m_joinChanges.push_back({relationship, from, to, add});
    else
        m_joinChanges.push_back({relationship->inverse, to, from, add});
}

// Copies the values as they stand here, unsaved ones included, and leaves the to-many sets out. As
// the result is marked complete, a fault must be fulfilled first, as loadSnapshot does.
Snapshot Context::snapshotOf(const ManagedObject *object) const
{
    return Snapshot{object->m_entity, object->m_key, object->m_values, object->m_toOne, /*partial=*/false, {}};
}

// Missing means that the read worked and there is no such object. Failed says nothing about the
// object, and callers must not treat it as gone. `snapshot` is of use only after Found.
ReadOutcome Context::loadSnapshot(const EntityDescription *root, qint64 key, Snapshot *snapshot, Error *error)
{
    if (m_parent) {
        ReadOutcome outcome = ReadOutcome::Missing;
        Context *parent = m_parent.get();
        // Runs on the parent's queue while this one waits. The parent's object is held and let go
        // inside the block, and only the copied snapshot comes out, so the two contexts share no
        // object. The child sees the parent's unsaved values this way.
        parent->performAndWait([&] {
            Ref<ManagedObject> o;
            outcome = parent->find(root, key, &o, error);
            if (outcome != ReadOutcome::Found)
                return;
            if (o->m_deleted) {
                outcome = ReadOutcome::Missing;
                return;
            }
            if (o->m_fault)
                outcome = parent->fulfillFault(o.get(), error);
            if (outcome == ReadOutcome::Failed)
                return;
            // Fulfilling the fault may have shown that the row is gone, in which case the parent's
            // object has been invalidated and has no values left to copy.
            if (!o->m_context)
                outcome = ReadOutcome::Missing;
            else
                *snapshot = parent->snapshotOf(o.get());
        });
        return outcome;
    }
    SqliteConnection *db = connection(error);
    if (!db)
        return ReadOutcome::Failed;
    sqlite3_stmt *s = fixedStatement(statementsOf(root).selectByKey, *db, [&] {
        return QStringLiteral("SELECT %1 FROM %2 WHERE Z_PK = ?")
            .arg(RowReader::rowColumns(root, {}).join(QLatin1Char(',')), quoted(root->tableName()));
    }, error);
    if (!s)
        return ReadOutcome::Failed;
    StatementScope scope(s);
    sqlite3_bind_int64(s, 1, key);
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_DONE)
        return ReadOutcome::Missing;
    if (rc != SQLITE_ROW) {
        setError(error, db->lastError(QStringLiteral("A %1 object could not be read").arg(root->name())));
        return ReadOutcome::Failed;
    }
    RowReader reader(*m_model, root);
    // The query goes by the root's table, so the row may belong to any entity below the root. The
    // row itself tells which, and one for which the reader gives no entity counts as missing.
    const EntityDescription *entity = reader.entity(s);
    if (!entity)
        return ReadOutcome::Missing;
    snapshot->key = key;
    RowReader::decode(s, entity, snapshot);
    return ReadOutcome::Found;
}

// Keeps to one object per key. A registered object that is fully read is returned untouched and
// the snapshot is dropped, a registered fault is filled in place, and otherwise a new object is
// made.
Ref<ManagedObject> Context::materialize(Snapshot &&snapshot)
{
    if (ManagedObject *existing = registered(snapshot.entity->root(), snapshot.key)) {
        if (existing->m_fault) {
            // Attributes changed here keep their unsaved values, and a partial snapshot fills only
            // those it has loaded. This is how a refresh that keeps changes brings in the stored
            // values around them.
            for (size_t i = 0; i < existing->m_values.size() && i < snapshot.values.size(); ++i)
                if (!existing->m_changedAttributes[i] && (!snapshot.partial || snapshot.loaded[i]))
                    existing->m_values[i] = std::move(snapshot.values[i]);
            if (snapshot.partial) {
                // Still a fault: the to-one keys and the other attributes come with the whole row.
                existing->m_loadedAttributes |= snapshot.loaded;
            } else {
                for (size_t i = 0; i < existing->m_toOne.size() && i < snapshot.toOne.size(); ++i)
                    if (!existing->m_changedRelationships[i])
                        existing->m_toOne[i] = snapshot.toOne[i];
                existing->m_fault = false;
                existing->m_loadedAttributes.reset();
            }
        }
        return Ref<ManagedObject>(existing);
    }
    ManagedObject *object = createInstance(snapshot.entity, snapshot.key);
    object->m_values = std::move(snapshot.values);
    object->m_toOne = std::move(snapshot.toOne);
    // With only some attributes read, the object starts as a fault that knows which ones it has.
    // The rest comes with the whole row later.
    if (snapshot.partial) {
        object->m_fault = true;
        object->m_loadedAttributes = snapshot.loaded;
    }
    return Ref<ManagedObject>(object);
}

// A key of 0 means no object and costs no query. A registered object is returned as it is, even if
// it is a fault or marked deleted, so callers to whom that matters must look at the flags. `found`
// is set only with Found.
ReadOutcome Context::find(const EntityDescription *root, qint64 key, Ref<ManagedObject> *found, Error *error)
{
    if (!root || !key)
        return ReadOutcome::Missing;
    if (ManagedObject *existing = registered(root, key)) {
        *found = Ref<ManagedObject>(existing);
        return ReadOutcome::Found;
    }
    Snapshot snapshot;
    const ReadOutcome outcome = loadSnapshot(root, key, &snapshot, error);
    if (outcome == ReadOutcome::Found)
        *found = materialize(std::move(snapshot));
    return outcome;
}

// Null stands for a missing object and for a failed read alike. The difference shows only in
// `m_readFailure`.
Ref<ManagedObject> Context::object(const EntityDescription *root, qint64 key)
{
    Ref<ManagedObject> found;
    Error error;
    if (find(root, key, &found, &error) == ReadOutcome::Failed)
        noteReadFailure(error);
    return found;
}

Ref<ManagedObject> Context::objectWithID(const ObjectID &id)
{
    checkQueue();
    return object(id.root, id.key);
}

ReadOutcome Context::fulfillFault(ManagedObject *object, Error *failure)
{
    if (!object->m_fault)
        return ReadOutcome::Found;
    checkQueue();
    Snapshot snapshot;
    Error error;
    const ReadOutcome outcome = loadSnapshot(object->m_entity->root(), object->m_key, &snapshot, &error);
    switch (outcome) {
    case ReadOutcome::Found:
        // The result is not needed: the object is registered under this key, so materialize fills
        // that very object.
        materialize(std::move(snapshot));
        break;
    case ReadOutcome::Missing: {
        // Gone from the store (deleted elsewhere): the object can only be invalid now.
        ZLOG_WARNING(QStringLiteral("a %1 object is no longer in the store").arg(object->m_entity->name()));
        object->m_fault = false;
        // forget gives up the context's own references, which may be the last ones. Without this
        // one the object could be freed before invalidate touches it.
        const Ref<ManagedObject> keep(object);
        forget(object);
        invalidate(object);
        break;
    }
    case ReadOutcome::Failed:
        // Says nothing about the row: the object stays a fault and its next use reads again.
        noteReadFailure(error);
        setError(failure, error);
        break;
    }
    return outcome;
}

// The object's slot for the relationship must already hold a set, since it is filled in here and
// not created. On failure the set stays unloaded, so an empty set marked as loaded really stands
// for no members.
void Context::loadToMany(ManagedObject *object, int relationship)
{
    checkQueue();
    std::vector<qint64> keys;
    Error error;
    bool ok = true;
    if (m_parent) {
        Context *parent = m_parent.get();
        const ObjectID id = object->objectID();
        parent->performAndWait([&] {
            Ref<ManagedObject> o;
            const ReadOutcome outcome = parent->find(id.root, id.key, &o, &error);
            if (outcome == ReadOutcome::Failed) {
                ok = false;
                return;
            }
            if (!o)
                return;
            // Reset on the parent, so that a failure found after the next line belongs to this
            // read.
            parent->m_readFailure.reset();
            keys = o->toManySet(relationship).keys.sorted();
            // The parent leaves a set it could not read unread.
            if (!o->m_toMany[size_t(relationship)]->loaded) {
                ok = false;
                error = parent->m_readFailure.value_or(readFailedError(QStringLiteral("A relationship could not be read")));
            }
        });
    } else {
        const RelationshipDescription &r = object->m_entity->relationships()[size_t(relationship)];
        std::vector<std::pair<qint64, qint64>> members;
        ok = readMembers(r, {object->m_key}, &members, &error);
        for (const auto &[owner, key] : members)
            keys.push_back(key);
    }
    if (!ok) {
        // Left unread, so the next use reads again.
        noteReadFailure(error);
        return;
    }
    object->m_toMany[size_t(relationship)]->loaded = true;
    addLoadedMembers(object, relationship, keys);
}

// Reads the members of several owners with one query and gives pairs of owner key and member key.
// A relationship that is not many-to-many must have an inverse, because the owner's key is found
// in the inverse's column. `members` is set only when every row was read.
bool Context::readMembers(const RelationshipDescription &r, const std::vector<qint64> &owners,
                          std::vector<std::pair<qint64, qint64>> *members, Error *error)
{
    if (owners.empty())
        return true;
    SqliteConnection *db = connection(error);
    if (!db)
        return false;
    // Members come with their rows, so reading them next costs no query per member.
    const EntityDescription *root = r.destination->root();
    // Siblings may share the key column; only the relationship's own entities are members.
    const bool filtered = r.destination->family().size() != root->family().size();
    sqlite3_stmt *s = fixedStatement(statementsOf(&r).members, *db, [&] {
        const QString ownerColumn = r.isManyToMany() ? (r.joinOwner ? QStringLiteral("j.Z_SRC") : QStringLiteral("j.Z_DST"))
                                                     : QStringLiteral("m.") + quoted(r.inverse->columnName);
        const QString columns = RowReader::rowColumns(root, QStringLiteral("m")).join(QLatin1Char(',')) + QLatin1Char(',') + ownerColumn;
        // In a join table Z_SRC holds the key of the owning side and Z_DST the other. Seen from
        // the owning side, the owners are matched in Z_SRC and the members joined through Z_DST,
        // and from the other side it is the reverse. The owner column is selected last, after the
        // row's own columns.
        QString sql = r.isManyToMany()
                          ? QStringLiteral("SELECT %1 FROM %2 j JOIN %3 m ON m.Z_PK = j.%4")
                                .arg(columns, quoted(r.joinTable), quoted(root->tableName()),
                                     r.joinOwner ? QStringLiteral("Z_DST") : QStringLiteral("Z_SRC"))
                          : QStringLiteral("SELECT %1 FROM %2 m").arg(columns, quoted(root->tableName()));
        sql += QStringLiteral(" WHERE %1 IN (SELECT value FROM json_each(?1))").arg(ownerColumn);
        if (filtered)
            sql += QStringLiteral(" AND m.Z_ENT IN (SELECT value FROM json_each(?2))");
        return sql;
    }, error);
    if (!s)
        return false;
    StatementScope scope(s);
    // The owners are bound as one JSON array, so the same statement text serves any number of
    // them. Owners 4 and 9 give [4,9], which json_each turns back into two rows.
    QByteArray ownerList = "[";
    for (size_t i = 0; i < owners.size(); ++i) {
        if (i)
            ownerList += ',';
        ownerList += QByteArray::number(owners[i]);
    }
    ownerList += ']';
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the binding does not depend on how long
    // `ownerList` lives.
    sqlite3_bind_text(s, 1, ownerList.constData(), int(ownerList.size()), SQLITE_TRANSIENT);
    if (filtered) {
        QStringList names;
        for (const EntityDescription *e : r.destination->family())
            names << QLatin1Char('"') + e->name() + QLatin1Char('"');
        bindValue(s, 2, QLatin1Char('[') + names.join(QLatin1Char(',')) + QLatin1Char(']'));
    }
    const int ownerColumn = RowReader::columnAfterRow(root);
    RowReader reader(*m_model, root);
    std::vector<std::pair<qint64, qint64>> found;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const qint64 key = reader.key(s);
        found.emplace_back(sqlite3_column_int64(s, ownerColumn), key);
        // The key has been noted already, and an object in memory may hold unsaved values, so its
        // row is not decoded again.
        if (registered(root, key))
            continue;
        const EntityDescription *entity = reader.entity(s);
        if (!entity)
            continue;
        Snapshot snapshot;
        snapshot.key = key;
        RowReader::decode(s, entity, &snapshot);
        materialize(std::move(snapshot));
    }
    if (rc != SQLITE_DONE) {
        setError(error, db->lastError(QStringLiteral("The members of %1 (%2) could not be read").arg(r.name, r.destination->name())));
        return false;
    }
    *members = std::move(found);
    return true;
}

void Context::addLoadedMembers(ManagedObject *object, int relationship, const std::vector<qint64> &keys)
{
    const RelationshipDescription &r = object->m_entity->relationships()[size_t(relationship)];
    ManagedObject::ToManySet &set = *object->m_toMany[size_t(relationship)];
    const EntityDescription *root = r.destination->root();
    for (qint64 key : keys) {
        // Members moved elsewhere or deleted in this context, but not saved yet, are left out.
        if (ManagedObject *m = registered(root, key)) {
            // A member whose deletion is still pending is listed all the same:
            // processPendingChanges takes it out of the set when it applies the delete rules.
            if (m->m_deleted && !m->m_pendingDelete)
                continue;
            // Example: the store gives member 12 to owner 7, but here it has been moved to 8
            // without a save. While the set of 7 is loaded, the member's link is marked changed
            // and holds 8, so 12 is left out.
            if (!r.isManyToMany() && r.inverse && m->m_changedRelationships[size_t(r.inverse->index)]
                && m->m_toOne[size_t(r.inverse->index)] != object->m_key)
                continue;
        }
        set.keys.insert(key);
    }
}

// Fills the sets of many owners in a few queries, so that their first use costs none. It is a help
// and not a duty: a child context, an unknown name or a to-one relationship makes it return
// without doing anything.
void Context::prefetchToMany(const QList<Ref<ManagedObject>> &objects, const QString &relationshipName)
{
    checkQueue();
    if (m_parent || objects.isEmpty())
        return;
    // Only persistent objects of one entity whose relationship is still unread take part.
    const EntityDescription *entity = objects.first()->m_entity;
    const int relationship = entity ? entity->relationshipIndex(relationshipName) : -1;
    if (relationship < 0 || !entity->relationships()[size_t(relationship)].toMany)
        return;
    const RelationshipDescription &r = entity->relationships()[size_t(relationship)];
    QHash<qint64, ManagedObject *> waiting;
    std::vector<qint64> owners;
    for (const Ref<ManagedObject> &object : objects) {
        ManagedObject *o = object.get();
        if (!o || o->m_context != this || o->m_entity != entity || o->m_inserted || o->m_deleted)
            continue;
        std::unique_ptr<ManagedObject::ToManySet> &set = o->m_toMany[size_t(relationship)];
        if (set && set->loaded)
            continue;
        if (!set)
            set = std::make_unique<ManagedObject::ToManySet>();
        // An object given twice is asked for once.
        if (!waiting.contains(o->m_key)) {
            waiting.insert(o->m_key, o);
            owners.push_back(o->m_key);
        }
    }
    // Well under the statement's limit of bound values.
    constexpr size_t chunk = 500;
    // 1200 owners, for example, are read as 500, 500 and 200. If one part fails, the sets already
    // filled stay and the remaining ones are left unread.
    for (size_t from = 0; from < owners.size(); from += chunk) {
        const std::vector<qint64> part(owners.begin() + qsizetype(from), owners.begin() + qsizetype(std::min(owners.size(), from + chunk)));
        std::vector<std::pair<qint64, qint64>> members;
        Error error;
        if (!readMembers(r, part, &members, &error)) {
            // Left unread: each is read at its first use, which reports its own failure.
            ZLOG_ERROR(error.localizedDescription());
            return;
        }
        QHash<qint64, std::vector<qint64>> byOwner;
        for (const auto &[owner, key] : members)
            byOwner[owner].push_back(key);
        for (qint64 owner : part) {
            ManagedObject *o = waiting.value(owner);
            // Set for each owner of the part, also for those without any row in the result. Their
            // empty sets are then known to be empty and cause no query later.
            o->m_toMany[size_t(relationship)]->loaded = true;
            addLoadedMembers(o, relationship, byOwner.value(owner));
        }
    }
}

// Cuts the object off from its context and empties it. The entity, the key and `m_deleted` stay as
// they were. The object is not taken out of the context's map or lists, which is the caller's
// part.
void Context::invalidate(ManagedObject *object)
{
    object->m_context = nullptr;
    object->m_values.clear();
    object->m_toOne.clear();
    object->m_toMany.clear();
    object->m_changedAttributes.reset();
    object->m_changedRelationships.reset();
    object->m_inserted = object->m_updated = object->m_pendingDelete = false;
    object->m_fault = false;
    object->m_loadedAttributes.reset();
}

// Takes the object out of the map and out of every list of changes, so nothing done later in this
// context meets it again. This may release the last reference, so the caller must hold one if it
// goes on using the object.
void Context::forget(ManagedObject *object)
{
    auto it = m_objects.find(object->m_entity->root());
    if (it != m_objects.end())
        it->second.remove(object->m_key);
    auto drop = [object](std::vector<Ref<ManagedObject>> &list) {
        list.erase(std::remove_if(list.begin(), list.end(), [object](const Ref<ManagedObject> &o) { return o.get() == object; }),
                   list.end());
    };
    drop(m_inserted);
    drop(m_updated);
    drop(m_deleted);
    drop(m_pendingDeletes);
    if (auto changed = m_changedByRoot.find(object->m_entity->root()); changed != m_changedByRoot.end())
        changed->second.erase(std::remove(changed->second.begin(), changed->second.end(), object), changed->second.end());
}

bool Context::hasChanges() const
{
    if (!m_inserted.empty() || !m_deleted.empty() || !m_joinChanges.empty() || !m_storeWrites.empty()
        || !m_memberDeletions.empty())
        return true;
    // refreshObject clears an object's flag but leaves it in the list, so an entry counts only
    // while its flag is set.
    for (const Ref<ManagedObject> &o : m_updated)
        if (o->m_updated)
            return true;
    return false;
}

QList<Ref<ManagedObject>> Context::registeredObjects() const
{
    QList<Ref<ManagedObject>> result;
    for (const auto &entry : m_objects)
        for (const Ref<ManagedObject> &o : entry.second)
            result.append(o);
    return result;
}

// An object both inserted and deleted since the last save was not stored, so it appears neither
// here nor in deletedObjects.
QList<Ref<ManagedObject>> Context::insertedObjects() const
{
    QList<Ref<ManagedObject>> result;
    for (const Ref<ManagedObject> &o : m_inserted)
        if (!o->m_deleted)
            result.append(o);
    return result;
}

QList<Ref<ManagedObject>> Context::updatedObjects() const
{
    QList<Ref<ManagedObject>> result;
    for (const Ref<ManagedObject> &o : m_updated)
        if (o->m_updated && !o->m_deleted)
            result.append(o);
    return result;
}

QList<Ref<ManagedObject>> Context::deletedObjects() const
{
    QList<Ref<ManagedObject>> result;
    for (const Ref<ManagedObject> &o : m_deleted)
        if (!o->m_inserted)
            result.append(o);
    return result;
}

ChangeSetRef Context::changeSetFromNotification(const Notification &notification)
{
    return notification.userInfo.value(ChangesKey).value<ChangeSetRef>();
}

void Context::reset()
{
    checkQueue();
    // Objects read after the reset must find the file with what was handed to the store's queue.
    settleQueuedSave();
    noteBroadChange();
    auto objects = std::move(m_objects);
    m_objects.clear();
    m_changedByRoot.clear();
    // The lists hold references too, so they are emptied before the counts are looked at below.
    // After that a count above one means that somebody outside the context holds the object.
    m_inserted.clear();
    m_updated.clear();
    m_deleted.clear();
    m_pendingDeletes.clear();
    m_joinChanges.clear();
    m_memberDeletions.clear();
    m_storeWrites.clear();
    m_storeWriteOwners.clear();
    // The objects are let go in the order they lie in memory. In the map's order each one freed
    // was somewhere else in a heap of hundreds of megabytes after an import, and letting its
    // objects go took half as long as writing them.
    size_t count = 0;
    for (const auto &entry : objects)
        count += size_t(entry.second.size());
    std::vector<Ref<ManagedObject>> dropped;
    dropped.reserve(count);
    for (auto &entry : objects) {
        for (auto it = entry.second.begin(); it != entry.second.end(); ++it) {
            ManagedObject *o = it.value().get();
            // An object held elsewhere lives on and must be emptied properly. One held only by the
            // map is about to be freed, so clearing its members one by one would be wasted work.
            if (o->m_references.load(std::memory_order_acquire) > 1)
                invalidate(o);
            else
                o->m_context = nullptr; // freed below; nothing else can reach it
            dropped.push_back(std::move(it.value()));
        }
    }
    objects.clear();
    // std::less gives a complete order for pointers, which a plain comparison does not promise for
    // unrelated objects. The references are let go when `dropped` goes out of scope.
    std::sort(dropped.begin(), dropped.end(),
              [](const Ref<ManagedObject> &a, const Ref<ManagedObject> &b) { return std::less<>()(a.get(), b.get()); });
}

void Context::detachFromStore()
{
    reset();
    // The order matters: reset still needs the connection to settle a queued save, and the
    // statements were compiled on the connection, so they go before it.
    m_statements->clear();
    m_connection.reset();
    m_detached = true;
    if (m_queuedWriter) {
        // A write of the store's queue that comes later finds the store gone.
        std::lock_guard lock(m_queuedWriter->mutex);
        m_queuedWriter->ended = true;
        m_queuedWriter->statements.reset();
        m_queuedWriter->connection.reset();
    }
    // Closed here as well, after a copy that is under way: the file may go next.
    m_checkpointsEnded.store(true);
    // The ended flag is already set, so a copy that starts after this point returns before it
    // opens a connection. Closing on the checkpoint queue itself waits for one that is running.
    if (m_checkpointQueue)
        m_checkpointQueue->sync([this] { m_checkpointConnection.reset(); });
}

// Turns the object back into a fault, and nothing is read until its next use. With `mergeChanges`
// the unsaved values and changed sets stay and the stored ones are filled in around them,
// otherwise they are given up. An inserted object is left alone, as it has no row to be read from.
void Context::refreshObject(ManagedObject *object, bool mergeChanges)
{
    checkQueue();
    // Values thrown away are read again from the file, which must hold what the store's queue
    // was given to write.
    if (!mergeChanges && m_queuedSave)
        settleQueuedSave();
    noteBroadChange();
    if (!object || object->m_context != this || object->m_inserted)
        return;
    if (!mergeChanges) {
        object->m_changedAttributes.reset();
        object->m_changedRelationships.reset();
        object->m_updated = false;
    }
    // Sets with unsaved changes survive. When the changes are thrown away the flags were cleared
    // above, so every set is dropped.
    for (size_t i = 0; i < object->m_toMany.size(); ++i)
        if (!object->m_changedRelationships[i])
            object->m_toMany[i].reset();
    object->m_fault = true;
    object->m_loadedAttributes.reset();
}

void Context::rollback()
{
    checkQueue();
    // What was handed to the store's queue is written whatever happens here: it is saved, not
    // rolled back, and the objects read again find it in the file.
    settleQueuedSave();
    noteBroadChange();
    m_pendingDeletes.clear();
    m_changedByRoot.clear();
    // Inserted objects go first. One that was also deleted then has no context left, so the next
    // loop skips it and does not make it a fault without a row. The list's own reference keeps
    // each object alive while the map gives it up.
    for (const Ref<ManagedObject> &o : m_inserted)
        if (o->m_context) {
            if (auto it = m_objects.find(o->m_entity->root()); it != m_objects.end())
                it->second.remove(o->m_key);
            invalidate(o.get());
        }
    for (auto *list : {&m_updated, &m_deleted})
        for (const Ref<ManagedObject> &o : *list)
            if (o->m_context) {
                o->m_deleted = false;
                o->m_pendingDelete = false;
                refreshObject(o.get(), false);
            }
    m_inserted.clear();
    m_updated.clear();
    m_deleted.clear();
    m_joinChanges.clear();
    m_memberDeletions.clear();
    m_storeWrites.clear();
    m_storeWriteOwners.clear();
    // Sets of untouched objects may still list members that were inserted and are gone now.
    for (auto &entry : m_objects)
        for (const Ref<ManagedObject> &o : std::as_const(entry.second))
            for (auto &set : o->m_toMany)
                if (set && set->loaded && !o->m_inserted)
                    set.reset();
}

// Brings objects already registered here up to date with another save. Those not registered need
// nothing, as they are read from the store when asked for. A deletion wins over unsaved changes of
// the same object, while an update gives way to them value by value.
void Context::mergeChangesFromContextDidSave(const ChangeSet &changes)
{
    checkQueue();
    noteBroadChange();
    for (const ObjectID &id : changes.deleted) {
        if (ManagedObject *o = registered(id.root, id.key)) {
            const Ref<ManagedObject> keep(o);
            forget(o);
            invalidate(o);
        }
    }
    {
        for (const ChangeSet::Change &c : changes.updated) {
            ManagedObject *o = registered(c.id.root, c.id.key);
            if (!o || !o->m_context || o->m_entity != c.entity)
                continue;
            // A fault reads its values afresh at the next use, also what a partial fetch had read;
            // its member sets, read without firing it, are read again like anyone's. This
            // context's unsaved values win over the merged ones.
            if (o->m_fault) {
                o->m_loadedAttributes.reset();
            } else {
                // `attributes` and `values` run in parallel, the first giving the index of the
                // attribute. With attributes 2 and 5, and 2 changed here without a save, only 5
                // takes its new value.
                for (size_t i = 0; i < c.attributes.size(); ++i)
                    if (!o->m_changedAttributes[size_t(c.attributes[i])])
                        o->m_values[size_t(c.attributes[i])] = c.values[i];
            }
            // A changed to-many set is dropped and read again at its next use, while a to-one key
            // is taken over directly. A fault skips the key, since its whole row is still to be
            // read.
            for (size_t i = 0; i < c.relationships.size(); ++i) {
                const size_t r = size_t(c.relationships[i]);
                if (o->m_changedRelationships[r])
                    continue;
                if (o->m_entity->relationships()[r].toMany)
                    o->m_toMany[r].reset();
                else if (!o->m_fault)
                    o->m_toOne[r] = c.toOneKeys[i];
            }
        }
    }
}

} // namespace platform::store
