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
#include <utility>
#include <unordered_map>
#include <unordered_set>

#include <sqlite3.h>

namespace platform::store {

// ---- saving

bool Context::validate(Error *error) const
{
    QVariantList details;
    auto check = [&](const Ref<ManagedObject> &o) {
        if (!o->m_context || o->m_deleted)
            return;
        for (const AttributeDescription &a : o->m_entity->attributes()) {
            if (a.optional)
                continue;
            const QVariant &v = o->m_values[size_t(a.index)];
            if (!v.isValid() || v.isNull())
                details.append(QVariantMap{
                    {QStringLiteral("domain"), storeErrorDomain()},
                    {QStringLiteral("code"), ValidationMissingMandatoryPropertyError},
                    {QStringLiteral("userInfo"),
                     QVariantMap{{Error::LocalizedDescriptionKey, QStringLiteral("%1 is a required value.").arg(a.name)},
                                 {ValidationKeyKey, a.name},
                                 {ValidationObjectKey, QStringLiteral("%1 %2").arg(o->m_entity->name()).arg(o->m_key)}}}});
        }
    };
    for (const Ref<ManagedObject> &o : m_inserted)
        check(o);
    for (const Ref<ManagedObject> &o : m_updated)
        if (o->m_updated)
            check(o);
    if (details.isEmpty())
        return true;
    if (details.size() == 1) {
        const QVariantMap only = details.first().toMap();
        setError(error, Error(storeErrorDomain(), ValidationMissingMandatoryPropertyError, only.value(QStringLiteral("userInfo")).toMap()));
    } else {
        setError(error, Error(storeErrorDomain(), ValidationMultipleErrorsError,
                              QVariantMap{{Error::LocalizedDescriptionKey, QStringLiteral("Multiple validation errors occurred.")},
                                          {DetailedErrorsKey, details}}));
    }
    return false;
}

namespace {

// Steps a write statement and resets it, so the next object can use it at once. Its bindings
// stay: every use binds every parameter again, and text buffers are reused that way.
bool stepWrite(sqlite3_stmt *s)
{
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    return rc == SQLITE_DONE;
}

void bindKey(sqlite3_stmt *s, int index, qint64 key)
{
    if (key)
        sqlite3_bind_int64(s, index, key);
    else
        sqlite3_bind_null(s, index);
}

Error notFoundInParent(const ObjectID &id, const QString &what)
{
    return Error(storeErrorDomain(), ObjectNotFoundError,
                 QStringLiteral("The %1 %2 %3 is not in the parent context any more").arg(what, id.root ? id.root->name() : QString()).arg(id.key));
}

} // namespace

bool Context::writePlan(SqliteConnection &db, StatementSet &statements, const WritePlan &plan, Error *error)
{
    return writeInserts(db, statements, plan, error) && writeUpdates(db, plan, error) && writeDeletes(db, statements, plan, error)
           && writeJoins(db, statements, plan, error);
}

bool Context::writeToStore(const WritePlan &plan, Error *error)
{
    SqliteConnection *db = connection(error);
    if (!db)
        return false;
    // Rolls back on every way out but the commit, so a failed save leaves the file as it was.
    Transaction transaction(*db);
    if (!transaction.begin(error))
        return false;
    if (!writePlan(*db, *m_statements, plan, error))
        return false;
    m_storeChanges = ChangeSet();
    for (const StoreWrite &write : m_storeWrites) {
        if (!write(*db, m_storeChanges, error)) {
            m_storeChanges = ChangeSet();
            return false;
        }
    }
    if (!transaction.commit(error)) {
        m_storeChanges = ChangeSet();
        return false;
    }
    return true;
}

void Context::addStoreWrite(StoreWrite write, const ObjectID &owner)
{
    checkQueue();
    noteBroadChange();
    if (!write)
        return;
    m_storeWrites.push_back(std::move(write));
    if (!owner.isNull())
        m_storeWriteOwners.push_back(owner);
}

bool Context::hasStoreWriteFor(const ObjectID &owner) const
{
    return std::find(m_storeWriteOwners.begin(), m_storeWriteOwners.end(), owner) != m_storeWriteOwners.end();
}

namespace {

// Values bound in one statement stay under the smallest limit SQLite is built with.
constexpr int kMaximumBoundValues = 999;
// Rows of one multi-row insert: past a few dozen a statement saves nothing more.
constexpr int kMaximumInsertRows = 64;
// Keys of one delete statement, bound as one JSON array.
constexpr size_t kMaximumDeleteKeys = 500;

// The insert of `rows` objects of the entity: its key, its entity name, its attributes and
// to-one relationships, row after row. "OR FAIL": a statement that may stop after some of its
// rows makes SQLite copy every page it touches into a statement journal first, so it can take
// those rows back; that cost more than the rows themselves. A failed insert fails the save,
// whose transaction then rolls back all of it, so nothing needs taking back per statement.
QString insertText(const EntityDescription *entity, int rows)
{
    QStringList columns{QStringLiteral("Z_PK"), QStringLiteral("Z_ENT")};
    for (const AttributeDescription &a : entity->attributes())
        columns << quoted(a.columnName);
    for (const RelationshipDescription &r : entity->relationships())
        if (!r.toMany)
            columns << quoted(r.columnName);
    QStringList marks;
    marks.fill(QStringLiteral("?"), columns.size());
    const QString row = QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    QStringList values;
    values.fill(row, rows);
    return QStringLiteral("INSERT OR FAIL INTO %1 (%2) VALUES %3")
        .arg(quoted(entity->tableName()), columns.join(QLatin1Char(',')), values.join(QLatin1Char(',')));
}

int valuesPerRow(const EntityDescription *entity)
{
    int count = 2 + int(entity->attributes().size());
    for (const RelationshipDescription &r : entity->relationships())
        if (!r.toMany)
            ++count;
    return count;
}

// The items by entity, each entity's in their order and the entities in the order they first
// come: a save writes each entity's run in a few statements.
template <typename Item>
std::vector<std::vector<const Item *>> runsByEntity(const std::vector<Item> &items)
{
    std::vector<std::vector<const Item *>> runs;
    std::unordered_map<const EntityDescription *, size_t> runOf;
    for (const Item &item : items) {
        const auto [it, added] = runOf.try_emplace(item.entity, runs.size());
        if (added)
            runs.emplace_back();
        runs[it->second].push_back(&item);
    }
    return runs;
}

// The keys of run[from, to) as a JSON array.
template <typename Item>
QByteArray keyList(const std::vector<const Item *> &run, size_t from, size_t to)
{
    QByteArray list = "[";
    for (size_t i = from; i < to; ++i) {
        if (i > from)
            list += ',';
        list += QByteArray::number(run[i]->key);
    }
    list += ']';
    return list;
}

} // namespace

bool Context::writeInserts(SqliteConnection &db, StatementSet &statementSet, const WritePlan &plan, Error *error)
{
    // Binds one object's row from parameter `i` on.
    auto bindRow = [](sqlite3_stmt *s, int i, const EntityStatements &statements, const WritePlan::Row *o) {
        const EntityDescription *entity = o->entity;
        sqlite3_bind_int64(s, i++, o->key);
        sqlite3_bind_text(s, i++, statements.name.constData(), int(statements.name.size()), SQLITE_STATIC);
        for (const AttributeDescription &a : entity->attributes())
            bindAttribute(s, i++, a, o->values[size_t(a.index)]);
        for (const RelationshipDescription &r : entity->relationships())
            if (!r.toMany)
                bindKey(s, i++, o->toOne[size_t(r.index)]);
    };
    // New objects are written entity by entity (an import's rows, then their cells, whatever
    // order they were made in): many rows per statement, the rest one row at a time. Keys are
    // given and no constraint looks at other rows, so the order of the rows is free.
    auto writeRun = [&](const std::vector<const WritePlan::Row *> &run) -> bool {
        const EntityDescription *entity = run.front()->entity;
        EntityStatements &statements = statementSet.of(entity);
        const int perRow = valuesPerRow(entity);
        const int manyRows = std::clamp(kMaximumBoundValues / perRow, 1, kMaximumInsertRows);
        size_t next = 0;
        // From `next` on, `rows` objects per statement of `slot` while that many are left.
        auto writeRows = [&](Statement &slot, int rows) -> bool {
            if (run.size() - next < size_t(rows))
                return true;
            sqlite3_stmt *s = fixedStatement(slot, db, [&] { return insertText(entity, rows); }, error);
            if (!s)
                return false;
            for (; run.size() - next >= size_t(rows); next += size_t(rows)) {
                for (int row = 0; row < rows; ++row)
                    bindRow(s, 1 + row * perRow, statements, run[next + size_t(row)]);
                if (!stepWrite(s)) {
                    setError(error, db.lastError(QStringLiteral("The insert of a %1 failed").arg(entity->name())));
                    return false;
                }
            }
            return true;
        };
        return (manyRows == 1 || writeRows(statements.insertMany, manyRows)) && writeRows(statements.insert, 1);
    };
    for (const std::vector<const WritePlan::Row *> &run : runsByEntity(plan.inserted))
        if (!writeRun(run))
            return false;
    return true;
}

bool Context::writeUpdates(SqliteConnection &db, const WritePlan &plan, Error *error)
{
    for (const ChangeSet::Change &o : plan.updated) {
        const EntityDescription *entity = o.entity;
        QStringList sets;
        for (int a : o.attributes)
            sets << quoted(entity->attributes()[size_t(a)].columnName) + QStringLiteral(" = ?");
        for (int r : o.relationships)
            if (!entity->relationships()[size_t(r)].toMany)
                sets << quoted(entity->relationships()[size_t(r)].columnName) + QStringLiteral(" = ?");
        if (sets.isEmpty())
            continue;
        // The text varies with the changed columns: borrowed per use from the connection's
        // bounded cache, where the common combinations stay prepared.
        const BorrowedStatement statement =
            db.borrow(QStringLiteral("UPDATE %1 SET %2 WHERE Z_PK = ?").arg(quoted(entity->tableName()), sets.join(QStringLiteral(", "))), error);
        sqlite3_stmt *s = statement.get();
        if (!s)
            return false;
        int i = 1;
        for (size_t n = 0; n < o.attributes.size(); ++n)
            bindAttribute(s, i++, entity->attributes()[size_t(o.attributes[n])], o.values[n]);
        for (size_t n = 0; n < o.relationships.size(); ++n)
            if (!entity->relationships()[size_t(o.relationships[n])].toMany)
                bindKey(s, i++, o.toOneKeys[n]);
        sqlite3_bind_int64(s, i, o.id.key);
        if (sqlite3_step(s) != SQLITE_DONE) {
            setError(error, db.lastError(QStringLiteral("The update of a %1 failed").arg(entity->name())));
            return false;
        }
    }
    return true;
}

bool Context::writeDeletes(SqliteConnection &db, StatementSet &statements, const WritePlan &plan, Error *error)
{
    // Deleted objects go entity by entity (a list's rows, their cells), their rows and join rows
    // a few hundred keys per statement.
    auto writeRun = [&](const std::vector<const WritePlan::Deleted *> &run) -> bool {
        const EntityDescription *entity = run.front()->entity;
        const EntityDescription *root = entity->root();
        sqlite3_stmt *s = fixedStatement(statements.of(root).removeMany, db, [&] {
            return QStringLiteral("DELETE FROM %1 WHERE Z_PK IN (SELECT value FROM json_each(?))").arg(quoted(root->tableName()));
        }, error);
        if (!s)
            return false;
        for (size_t from = 0; from < run.size(); from += kMaximumDeleteKeys) {
            const QByteArray list = keyList(run, from, std::min(run.size(), from + kMaximumDeleteKeys));
            sqlite3_bind_text(s, 1, list.constData(), int(list.size()), SQLITE_TRANSIENT);
            if (!stepWrite(s)) {
                setError(error, db.lastError(QStringLiteral("The delete of a %1 failed").arg(entity->name())));
                return false;
            }
            for (const RelationshipDescription &r : entity->relationships()) {
                if (!r.isManyToMany())
                    continue;
                sqlite3_stmt *j = fixedStatement(statements.of(&r).joinRemoveAllMany, db, [&] {
                    return QStringLiteral("DELETE FROM %1 WHERE %2 IN (SELECT value FROM json_each(?))")
                        .arg(quoted(r.joinTable), r.joinOwner ? QStringLiteral("Z_SRC") : QStringLiteral("Z_DST"));
                }, error);
                if (!j)
                    return false;
                sqlite3_bind_text(j, 1, list.constData(), int(list.size()), SQLITE_TRANSIENT);
                if (!stepWrite(j)) {
                    setError(error, db.lastError(QStringLiteral("The delete of a %1 failed").arg(entity->name())));
                    return false;
                }
            }
        }
        return true;
    };
    for (const std::vector<const WritePlan::Deleted *> &run : runsByEntity(plan.deleted))
        if (!writeRun(run))
            return false;
    return true;
}

bool Context::writeJoins(SqliteConnection &db, StatementSet &statementSet, const WritePlan &plan, Error *error)
{
    for (const JoinChange &change : plan.joins) {
        RelationshipStatements &statements = statementSet.of(change.relationship);
        const QString table = quoted(change.relationship->joinTable);
        sqlite3_stmt *s = change.add ? fixedStatement(statements.joinAdd, db, [&] {
            return QStringLiteral("INSERT OR IGNORE INTO %1 (Z_SRC, Z_DST) VALUES (?, ?)").arg(table);
        }, error)
                                     : fixedStatement(statements.joinRemove, db, [&] {
            return QStringLiteral("DELETE FROM %1 WHERE Z_SRC = ? AND Z_DST = ?").arg(table);
        }, error);
        if (!s)
            return false;
        sqlite3_bind_int64(s, 1, change.source);
        sqlite3_bind_int64(s, 2, change.destination);
        if (!stepWrite(s)) {
            setError(error, db.lastError(QStringLiteral("The update of a relationship failed")));
            return false;
        }
    }
    return true;
}

bool Context::pushToParent(Error *error)
{
    Context *parent = m_parent.get();
    struct Pushed
    {
        Snapshot snapshot;
        std::bitset<EntityDescription::MaximumMembers> attributes;
        std::bitset<EntityDescription::MaximumMembers> relationships;
        bool inserted;
        std::vector<std::pair<int, std::vector<qint64>>> manyToMany;
    };
    std::vector<Pushed> pushed;
    std::vector<ObjectID> deleted;
    auto collect = [&](const Ref<ManagedObject> &o, bool inserted) {
        Pushed p{snapshotOf(o.get()), o->m_changedAttributes, o->m_changedRelationships, inserted, {}};
        for (const RelationshipDescription &r : o->m_entity->relationships())
            if (r.isManyToMany() && (inserted || o->m_changedRelationships[size_t(r.index)])) {
                p.manyToMany.emplace_back(r.index, o->toManySet(r.index).keys.sorted());
            }
        pushed.push_back(std::move(p));
    };
    for (const Ref<ManagedObject> &o : m_inserted)
        if (o->m_context && !o->m_deleted)
            collect(o, true);
    for (const Ref<ManagedObject> &o : m_updated)
        if (o->m_context && o->m_updated && !o->m_deleted)
            collect(o, false);
    for (const Ref<ManagedObject> &o : m_deleted)
        if (o->m_context && !o->m_inserted)
            deleted.push_back(o->objectID());
    QVariantList failures;
    parent->performAndWait([&] {
        // Every object the changes touch is looked up before anything changes, so a push that
        // cannot be done whole changes nothing.
        QSet<ObjectID> arriving;
        for (const Pushed &p : pushed)
            if (p.inserted)
                arriving.insert(ObjectID{p.snapshot.entity->root(), p.snapshot.key});
        auto noteFailure = [&failures](const Error &failure) {
            failures.append(QVariantMap{{QStringLiteral("domain"), failure.domain()},
                                        {QStringLiteral("code"), failure.code()},
                                        {QStringLiteral("userInfo"), failure.userInfo()}});
        };
        auto need = [&](const EntityDescription *root, qint64 key, const QString &what) {
            if (!key || arriving.contains(ObjectID{root, key}))
                return;
            Ref<ManagedObject> o;
            Error readError;
            const ReadOutcome outcome = parent->find(root, key, &o, &readError);
            if (outcome == ReadOutcome::Found && o->m_context && !o->m_deleted)
                return;
            noteFailure(outcome == ReadOutcome::Failed ? readError : notFoundInParent(ObjectID{root, key}, what));
        };
        for (const Pushed &p : pushed) {
            const EntityDescription *entity = p.snapshot.entity;
            if (!p.inserted)
                need(entity->root(), p.snapshot.key, QStringLiteral("changed object"));
            for (const RelationshipDescription &r : entity->relationships())
                if (!r.toMany && (p.inserted || p.relationships[size_t(r.index)]))
                    need(r.destination->root(), p.snapshot.toOne[size_t(r.index)], QStringLiteral("related object"));
            for (const auto &[index, keys] : p.manyToMany) {
                const RelationshipDescription &r = entity->relationships()[size_t(index)];
                for (qint64 k : keys)
                    need(r.destination->root(), k, QStringLiteral("related object"));
            }
        }
        for (const MemberDeletion &d : m_memberDeletions) {
            need(d.owner.root, d.owner.key, QStringLiteral("owner of deleted members"));
            // The owner's members are read now, so the deletion cannot fail halfway.
            Error readError;
            if (Ref<ManagedObject> owner = parent->object(d.owner.root, d.owner.key);
                owner && !owner->m_deleted && !parent->readToMany(owner.get(), d.relationship, &readError))
                noteFailure(readError);
        }
        for (const ObjectID &id : deleted) {
            Ref<ManagedObject> o;
            Error readError;
            // Already gone from the parent is as good as deleted; an unreadable one is not.
            if (parent->find(id.root, id.key, &o, &readError) == ReadOutcome::Failed)
                noteFailure(readError);
        }
        if (!failures.isEmpty())
            return;
        parent->noteBroadChange();
        // The members deleted wholesale go before anything arrives, so none of the arrivals is
        // taken for one of them.
        for (const MemberDeletion &d : m_memberDeletions)
            if (Ref<ManagedObject> owner = parent->object(d.owner.root, d.owner.key); owner && !owner->m_deleted)
                (void)parent->deleteMembersKeeping(owner.get(), d.relationship, d.kept, nullptr); // read above
        // New objects first, so relationships between them find both ends.
        for (Pushed &p : pushed) {
            if (!p.inserted || parent->registered(p.snapshot.entity->root(), p.snapshot.key))
                continue;
            ManagedObject *o = parent->createInstance(p.snapshot.entity, p.snapshot.key);
            o->m_inserted = true;
            o->m_changeStamp = parent->m_changeGeneration;
            for (const RelationshipDescription &r : p.snapshot.entity->relationships())
                if (r.toMany) {
                    o->m_toMany[size_t(r.index)] = std::make_unique<ManagedObject::ToManySet>();
                    o->m_toMany[size_t(r.index)]->loaded = true;
                }
            parent->m_inserted.emplace_back(o);
            parent->noteChanged(o);
        }
        for (Pushed &p : pushed) {
            Ref<ManagedObject> o = parent->object(p.snapshot.entity->root(), p.snapshot.key);
            if (!o)
                continue;
            for (const AttributeDescription &a : p.snapshot.entity->attributes())
                if (p.inserted || p.attributes[size_t(a.index)])
                    o->setAttributeValue(a.index, p.snapshot.values[size_t(a.index)]);
            for (const RelationshipDescription &r : p.snapshot.entity->relationships()) {
                if (r.toMany || !(p.inserted || p.relationships[size_t(r.index)]))
                    continue;
                const qint64 key = p.snapshot.toOne[size_t(r.index)];
                Ref<ManagedObject> target = key ? parent->object(r.destination->root(), key) : Ref<ManagedObject>();
                o->setToOne(r.index, target.get());
            }
            for (const auto &[index, keys] : p.manyToMany) {
                const RelationshipDescription &r = p.snapshot.entity->relationships()[size_t(index)];
                const std::unordered_set<qint64> wanted(keys.begin(), keys.end());
                const std::vector<qint64> members = o->toManySet(index).keys.sorted();
                const std::unordered_set<qint64> current(members.begin(), members.end());
                for (qint64 k : current)
                    if (!wanted.count(k))
                        o->removeToMany(index, parent->object(r.destination->root(), k).get());
                for (qint64 k : wanted)
                    if (!current.count(k))
                        o->addToMany(index, parent->object(r.destination->root(), k).get());
            }
        }
        for (const ObjectID &id : deleted)
            if (Ref<ManagedObject> o = parent->objectWithID(id))
                parent->deleteObject(o.get());
        // After a wholesale deletion the delete rules run at once, so owners no longer count
        // the members that went.
        if (!m_memberDeletions.empty())
            parent->processPendingChanges();
    });
    if (failures.isEmpty())
        return true;
    const QVariantMap first = failures.first().toMap();
    if (failures.size() == 1)
        setError(error, Error(first.value(QStringLiteral("domain")).toString(), first.value(QStringLiteral("code")).toInt(),
                              first.value(QStringLiteral("userInfo")).toMap()));
    else
        setError(error, Error(storeErrorDomain(), first.value(QStringLiteral("code")).toInt(),
                              QVariantMap{{Error::LocalizedDescriptionKey,
                                           QStringLiteral("%1 changes could not be handed to the parent context").arg(failures.size())},
                                          {DetailedErrorsKey, failures}}));
    return false;
}

void Context::planWrite(WritePlan &plan, bool copyValues) const
{
    auto changeOf = [](const ManagedObject &o) {
        ChangeSet::Change c;
        c.id = o.objectID();
        c.entity = o.m_entity;
        for (size_t i = 0; i < o.m_values.size(); ++i)
            if (o.m_changedAttributes[i]) {
                c.attributes.push_back(int(i));
                c.values.push_back(o.m_values[i]);
            }
        for (size_t i = 0; i < o.m_toOne.size(); ++i)
            if (o.m_changedRelationships[i]) {
                c.relationships.push_back(int(i));
                c.toOneKeys.push_back(o.m_toOne[i]);
            }
        return c;
    };
    plan.inserted.reserve(m_inserted.size());
    // Reserved whole, so the rows' pointers into the copies stay where they are.
    if (copyValues)
        plan.copies.reserve(m_inserted.size());
    for (const Ref<ManagedObject> &o : m_inserted) {
        if (!o->m_context || o->m_deleted)
            continue;
        const ManagedObject *source = o.get();
        if (copyValues) {
            plan.copies.push_back(snapshotOf(source));
            const Snapshot &copy = plan.copies.back();
            plan.inserted.push_back({copy.entity, copy.key, copy.values.data(), copy.toOne.data()});
        } else {
            plan.inserted.push_back({source->m_entity, source->m_key, source->m_values.data(), source->m_toOne.data()});
        }
    }
    for (const Ref<ManagedObject> &o : m_updated)
        if (o->m_context && o->m_updated && !o->m_deleted)
            plan.updated.push_back(changeOf(*o));
    for (const Ref<ManagedObject> &o : m_deleted)
        if (o->m_context && !o->m_inserted)
            plan.deleted.push_back({o->m_entity, o->m_key});
    // Only the last change of a link reaches the file (adding is "or ignore", removing a link that
    // is not there does nothing). A source changed back and forth on the parameter screen removes
    // and adds its thousands of filtered rows each time, and wrote every one of those changes.
    struct Link
    {
        const RelationshipDescription *relationship;
        qint64 source;
        qint64 destination;
        bool operator==(const Link &other) const = default;
    };
    struct LinkHash
    {
        size_t operator()(const Link &l) const { return qHashMulti(0, l.relationship, l.source, l.destination); }
    };
    std::unordered_set<Link, LinkHash> seen;
    seen.reserve(m_joinChanges.size());
    plan.joins.reserve(m_joinChanges.size());
    for (auto it = m_joinChanges.rbegin(); it != m_joinChanges.rend(); ++it)
        if (seen.insert(Link{it->relationship, it->source, it->destination}).second)
            plan.joins.push_back(*it);
    std::reverse(plan.joins.begin(), plan.joins.end());
}

ChangeSetRef Context::makeChangeSet(const WritePlan &plan) const
{
    auto changes = std::make_shared<ChangeSet>();
    changes->inserted.reserve(plan.inserted.size());
    for (const WritePlan::Row &row : plan.inserted)
        changes->inserted.push_back(ObjectID{row.entity->root(), row.key});
    changes->updated = plan.updated;
    changes->deleted.reserve(plan.deleted.size());
    for (const WritePlan::Deleted &gone : plan.deleted)
        changes->deleted.push_back(ObjectID{gone.entity->root(), gone.key});
    changes->inserted.insert(changes->inserted.end(), m_storeChanges.inserted.begin(), m_storeChanges.inserted.end());
    changes->updated.insert(changes->updated.end(), m_storeChanges.updated.begin(), m_storeChanges.updated.end());
    changes->deleted.insert(changes->deleted.end(), m_storeChanges.deleted.begin(), m_storeChanges.deleted.end());
    return changes;
}

void Context::finishSave()
{
    for (const Ref<ManagedObject> &o : m_inserted)
        o->m_inserted = false;
    for (const Ref<ManagedObject> &o : m_updated)
        o->m_updated = false;
    for (auto *list : {&m_inserted, &m_updated}) {
        for (const Ref<ManagedObject> &o : *list) {
            if (!o->m_context)
                continue;
            o->m_changedAttributes.reset();
            o->m_changedRelationships.reset();
        }
    }
    std::vector<Ref<ManagedObject>> deleted = std::move(m_deleted);
    m_deleted.clear();
    m_changedByRoot.clear();
    m_inserted.clear();
    m_updated.clear();
    m_joinChanges.clear();
    m_memberDeletions.clear();
    for (const Ref<ManagedObject> &o : deleted) {
        if (!o->m_context)
            continue;
        forget(o.get());
        invalidate(o.get());
    }
}

bool Context::save(Error *error)
{
    checkQueue();
    // A write handed to the store's queue goes first: this one may change the same rows.
    settleQueuedSave();
    processPendingChanges();
    if (!hasChanges())
        return true;
    if (!validate(error))
        return false;
    WritePlan plan;
    // Written here and now: nothing changes the objects before it is.
    planWrite(plan, /*copyValues=*/false);
    if (m_parent ? !pushToParent(error) : !writeToStore(plan, error))
        return false;
    const ChangeSetRef changes = makeChangeSet(plan);
    finishSave();
    if (!m_storeWrites.empty()) {
        // This context's own copies of what the store writes replaced are as stale as another's.
        m_storeWrites.clear();
        m_storeWriteOwners.clear();
        const ChangeSet written = std::exchange(m_storeChanges, ChangeSet());
        mergeChangesFromContextDidSave(written);
    }
    NotificationCenter::defaultCenter().post(DidSaveNotification, this,
                                             QVariantMap{{ChangesKey, QVariant::fromValue(changes)}});
    if (!m_parent)
        checkpointLater();
    return true;
}

// ---- saving on the store's queue

void Context::saveOnQueue(const dispatch::QueueRef &queue, SaveCompletion completion)
{
    checkQueue();
    processPendingChanges();
    if (m_queuedSave) {
        // Never waited for here: a call with nothing new shares the write under way, and one
        // after new changes is planned once that write has ended (two writes in flight could
        // change the same rows in either order).
        if (!changedSince(*m_queuedSave)) {
            m_queuedSave->completions.push_back(std::move(completion));
        } else {
            m_queuedSave->followers.push_back(std::move(completion));
            m_queuedSave->followQueue = queue;
        }
        return;
    }
    std::vector<SaveCompletion> completions;
    completions.push_back(std::move(completion));
    startQueuedSave(queue, std::move(completions));
}

void Context::startQueuedSave(const dispatch::QueueRef &queue, std::vector<SaveCompletion> completions)
{
    auto answer = [&completions](const Error &error) {
        dispatch::Queue::main()->async([completions = std::move(completions), error] {
            for (const SaveCompletion &completion : completions)
                if (completion)
                    completion(error);
        });
    };
    if (m_type != ConcurrencyType::MainQueue || m_parent || !m_storeWrites.empty() || m_detached || !queue || !m_coordinator) {
        Error error;
        answer(save(&error) ? Error() : error);
        return;
    }
    if (!hasChanges()) {
        answer(Error());
        return;
    }
    Error invalid;
    if (!validate(&invalid)) {
        answer(invalid);
        return;
    }
    auto queued = std::make_shared<QueuedSave>();
    planWrite(queued->plan, /*copyValues=*/true);
    queued->generation = m_changeGeneration;
    queued->joinCount = m_joinChanges.size();
    for (const Ref<ManagedObject> &o : m_inserted)
        if (o->m_context && !o->m_deleted)
            queued->inserted.push_back(o);
    for (const Ref<ManagedObject> &o : m_updated)
        if (o->m_context && o->m_updated && !o->m_deleted)
            queued->updated.push_back(o);
    for (const Ref<ManagedObject> &o : m_deleted)
        if (o->m_context)
            queued->deleted.push_back(o);
    queued->changes = makeChangeSet(queued->plan);
    queued->completions = std::move(completions);
    m_queuedSave = queued;
    if (!m_queuedWriter)
        m_queuedWriter = std::make_shared<QueuedWriter>();
    queue->async([self = shared_from_this(), queued, writer = m_queuedWriter] {
        {
            std::lock_guard lock(queued->mutex);
            if (queued->state == QueuedSave::State::Queued) {
                Error error;
                const bool written = self->writeQueued(*writer, queued->plan, &error);
                queued->state = written ? QueuedSave::State::Written : QueuedSave::State::Failed;
                queued->error = error;
            }
        }
        self->m_queue->async([self, queued] {
            // Settled here unless a save, reset or rollback on this queue did it first.
            self->applyQueuedSave(*queued);
            // Handed over before the completions run, so a reset or rollback one of them makes
            // has the followers' changes written first, as theirs would be.
            self->startFollowers(*queued);
            const Error error = queued->state == QueuedSave::State::Written ? Error() : queued->error;
            for (const SaveCompletion &completion : std::exchange(queued->completions, {}))
                if (completion)
                    completion(error);
        });
    });
}

void Context::startFollowers(QueuedSave &queued)
{
    std::vector<SaveCompletion> followers = std::exchange(queued.followers, {});
    if (followers.empty())
        return;
    // What failed before is still unsaved, so this write tries it again with the rest.
    if (m_queuedSave) {
        // Another save was handed over meanwhile: planned after their changes, it writes them
        // too.
        for (SaveCompletion &follower : followers)
            m_queuedSave->completions.push_back(std::move(follower));
        return;
    }
    startQueuedSave(queued.followQueue, std::move(followers));
}

bool Context::writeQueued(QueuedWriter &writer, const WritePlan &plan, Error *error)
{
    std::lock_guard lock(writer.mutex);
    if (writer.ended) {
        setError(error, Error(storeErrorDomain(), StoreRequestError, QStringLiteral("The context was detached from its store")));
        return false;
    }
    if (!writer.connection) {
        writer.connection = m_coordinator->openConnection(error);
        if (!writer.connection)
            return false;
        writer.statements = std::make_unique<StatementSet>();
    }
    return commitPlan(*writer.connection, *writer.statements, plan, error);
}

bool Context::commitPlan(SqliteConnection &db, StatementSet &statements, const WritePlan &plan, Error *error)
{
    Transaction transaction(db);
    return transaction.begin(error) && writePlan(db, statements, plan, error) && transaction.commit(error);
}

bool Context::changedSince(const QueuedSave &queued) const
{
    if (m_joinChanges.size() != queued.joinCount || !m_storeWrites.empty() || !m_memberDeletions.empty())
        return true;
    for (const auto *list : {&m_inserted, &m_updated, &m_deleted})
        for (const Ref<ManagedObject> &o : *list)
            if (o->m_context && o->m_changeStamp > queued.generation)
                return true;
    return false;
}

void Context::settleQueuedSave()
{
    // Those that followed one write are handed over when it ends, and settled in turn.
    while (m_queuedSave) {
        const std::shared_ptr<QueuedSave> queued = m_queuedSave;
        {
            // Waits only while the store's queue writes it right now, as this context's own
            // write would wait for the store's lock then.
            std::lock_guard lock(queued->mutex);
            if (queued->state == QueuedSave::State::Queued) {
                Error error;
                SqliteConnection *db = connection(&error);
                const bool written = db && commitPlan(*db, *m_statements, queued->plan, &error);
                queued->state = written ? QueuedSave::State::Written : QueuedSave::State::Failed;
                queued->error = error;
            }
        }
        applyQueuedSave(*queued);
        startFollowers(*queued);
    }
}

void Context::applyQueuedSave(QueuedSave &queued)
{
    if (queued.applied)
        return;
    queued.applied = true;
    if (m_queuedSave.get() == &queued)
        m_queuedSave.reset();
    // The objects are let go here, on their queue, whoever holds the record last.
    const std::vector<Ref<ManagedObject>> inserted = std::exchange(queued.inserted, {});
    const std::vector<Ref<ManagedObject>> updated = std::exchange(queued.updated, {});
    const std::vector<Ref<ManagedObject>> deleted = std::exchange(queued.deleted, {});
    // A failed write leaves the changes as they were: unsaved.
    if (queued.state != QueuedSave::State::Written)
        return;
    noteBroadChange();
    const quint64 planned = queued.generation;
    for (const Ref<ManagedObject> &o : inserted) {
        if (!o->m_context || !o->m_inserted)
            continue;
        o->m_inserted = false;
        if (o->m_changeStamp <= planned) {
            o->m_changedAttributes.reset();
            o->m_changedRelationships.reset();
        } else if (!o->m_deleted) {
            // Its row is stored now, with the values it had then: it is written again whole.
            for (const AttributeDescription &a : o->m_entity->attributes())
                o->m_changedAttributes[size_t(a.index)] = true;
            for (const RelationshipDescription &r : o->m_entity->relationships())
                if (!r.toMany)
                    o->m_changedRelationships[size_t(r.index)] = true;
            o->m_updated = true;
            m_updated.push_back(o);
        }
    }
    for (const Ref<ManagedObject> &o : updated)
        if (o->m_context && o->m_updated && !o->m_deleted && o->m_changeStamp <= planned) {
            o->m_updated = false;
            o->m_changedAttributes.reset();
            o->m_changedRelationships.reset();
        }
    for (const Ref<ManagedObject> &o : deleted) {
        if (!o->m_context)
            continue;
        if (auto it = m_objects.find(o->m_entity->root()); it != m_objects.end())
            it->second.remove(o->m_key);
        invalidate(o.get());
    }
    auto keep = [](std::vector<Ref<ManagedObject>> &list, auto stays) {
        list.erase(std::remove_if(list.begin(), list.end(), [&](const Ref<ManagedObject> &o) { return !o->m_context || !stays(*o); }),
                   list.end());
    };
    keep(m_inserted, [](const ManagedObject &o) { return o.m_inserted; });
    keep(m_updated, [](const ManagedObject &o) { return o.m_updated; });
    keep(m_deleted, [](const ManagedObject &) { return true; });
    keep(m_pendingDeletes, [](const ManagedObject &) { return true; });
    m_joinChanges.erase(m_joinChanges.begin(), m_joinChanges.begin() + std::ptrdiff_t(std::min(queued.joinCount, m_joinChanges.size())));
    m_changedByRoot.clear();
    for (const auto *list : {&m_inserted, &m_updated, &m_deleted})
        for (const Ref<ManagedObject> &o : *list)
            noteChanged(o.get());
    NotificationCenter::defaultCenter().post(DidSaveNotification, this,
                                             QVariantMap{{ChangesKey, QVariant::fromValue(queued.changes)}});
}

} // namespace platform::store
