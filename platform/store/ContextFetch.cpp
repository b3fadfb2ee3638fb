/*
 * Answers fetch requests for a context by combining the rows SQLite holds with the objects changed
 * in memory. When no relevant change is pending, SQLite does the whole job; otherwise rows are
 * read as snapshots, turned into objects, checked again with evaluate(), joined by changed objects
 * the rows missed, then sorted and cut in memory. A child context takes its snapshots from its
 * parent instead of the file. Pending changes are processed before deciding between these routes,
 * because the decision rests on the changes recorded per root entity and per join. A separate
 * route hands the stored members of one-to-many relationships to a visitor row by row, without
 * creating objects.
 */
#include "platform/store/Context.h"

#include "platform/foundation/Log.h"
#include "platform/store/Coordinator.h"
#include "platform/store/QueryCompiler_p.h"
#include "platform/store/RowReader_p.h"
#include "platform/store/SqliteConnection_p.h"
#include "platform/store/StorageValue_p.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>

#include <sqlite3.h>

namespace platform::store {

// ---- fetching

QVariant Context::storageAt(ManagedObject *object, const QString &keyPath, const AttributeDescription **attribute)
{
    *attribute = nullptr;
    // Holds a reference to the object the walk has reached, since toOne() hands back a new one at
    // each step. For "a.b.name" the loop follows a, then b, and leaves name to be read from the
    // object it ends on.
    Ref<ManagedObject> current(object);
    const QStringList parts = keyPath.split(QLatin1Char('.'));
    for (int i = 0; i < parts.size() - 1; ++i) {
        const RelationshipDescription *r = current->m_entity->relationship(parts.at(i));
        // A to-many step has no single object to go on with, so the path gives an invalid value,
        // just as an unknown name or an empty to-one does. evaluate() treats an invalid value as
        // null.
        if (!r || r->toMany)
            return {};
        current = current->toOne(r->index);
        if (!current)
            return {};
    }
    const QString &last = parts.last();
    // An attribute wins over the special name below. This is the one exit that sets the caller's
    // attribute pointer; for a key it stays null, and operandFor() then gets no attribute to go
    // by.
    if (const AttributeDescription *a = current->m_entity->attribute(last)) {
        *attribute = a;
        // The value is returned in its storage form, the form compareStorage() works on for both
        // predicates and sorting.
        return toStorage(*a, current->attributeValue(a->index));
    }
    if (last == QLatin1String("self"))
        return current->m_key;
    // A to-one relationship compares by the key of its destination, so a predicate can name the
    // related object's key. An empty relationship gives an invalid value, the same as a null
    // attribute.
    if (const RelationshipDescription *r = current->m_entity->relationship(last); r && !r->toMany) {
        const Ref<ManagedObject> target = current->toOne(r->index);
        return target ? QVariant(target->m_key) : QVariant();
    }
    return {};
}

// Decides in memory whether an object matches, for objects whose stored row can't settle it. The
// first switch handles the operators that need no value from the object itself and recurses into
// children; the rest fall out of it and share one storageAt() read. Reading a path may load
// related objects.
bool Context::evaluate(const Predicate &predicate, ManagedObject *object)
{
    if (predicate.isEmpty())
        return true;
    const Predicate::Node &n = predicate.node();
    using Op = Predicate::Op;
    switch (n.op) {
    case Op::True: return true;
    case Op::False: return false;
    // With no children the loop is skipped, so an empty And matches and an empty Or does not.
    case Op::And:
        for (const Predicate &c : n.children)
            if (!evaluate(c, object))
                return false;
        return true;
    case Op::Or:
        for (const Predicate &c : n.children)
            if (evaluate(c, object))
                return true;
        return false;
    case Op::Not:
        return !evaluate(n.children.front(), object);
    // The steps before the last must be to-one and lead to the owner; the last must be to-many.
    // The child predicate is then evaluated with a member as its root, so its paths start at the
    // member. For "team.players" the owner is the object's team. An empty relationship or a broken
    // path gives false.
    case Op::Any: {
        Ref<ManagedObject> owner(object);
        const QStringList parts = n.keyPath.split(QLatin1Char('.'));
        for (int i = 0; owner && i < parts.size() - 1; ++i) {
            const RelationshipDescription *r = owner->m_entity->relationship(parts.at(i));
            owner = r && !r->toMany ? owner->toOne(r->index) : Ref<ManagedObject>();
        }
        if (!owner)
            return false;
        const RelationshipDescription *r = owner->m_entity->relationship(parts.last());
        if (!r || !r->toMany)
            return false;
        for (const Ref<ManagedObject> &member : owner->toMany(r->index))
            if (evaluate(n.children.front(), member.get()))
                return true;
        return false;
    }
    default:
        break;
    }
    const AttributeDescription *attribute = nullptr;
    const QVariant value = storageAt(object, n.keyPath, &attribute);
    switch (n.op) {
    case Op::IsNull:
        return !value.isValid();
    case Op::Equal:
    // Null counts as a value here, unlike in SQL's three-valued logic: two nulls are equal, and a
    // null differs from a non-null. With a null attribute and operand 5, equal is false, so
    // NotEqual matches. compareStorage() is reached only when both sides are valid.
    case Op::NotEqual: {
        const QVariant operand = operandFor(attribute, n.value);
        const bool equal = (!operand.isValid() && !value.isValid())
                           || (operand.isValid() && value.isValid() && compareStorage(value, operand) == 0);
        return n.op == Op::Equal ? equal : !equal;
    }
    case Op::Less:
    case Op::LessOrEqual:
    case Op::Greater:
    case Op::GreaterOrEqual: {
        const QVariant operand = operandFor(attribute, n.value);
        // A null on either side has no order, so all four comparisons give false, including
        // LessOrEqual and GreaterOrEqual with null on both sides.
        if (!operand.isValid() || !value.isValid())
            return false;
        const int c = compareStorage(value, operand);
        return n.op == Op::Less ? c < 0 : n.op == Op::LessOrEqual ? c <= 0 : n.op == Op::Greater ? c > 0 : c >= 0;
    }
    case Op::In:
        for (const QVariant &item : n.list) {
            const QVariant operand = operandFor(attribute, item);
            // Follows the rule of Equal item by item: a null item in the list matches a null
            // value, and a non-null item is compared only with a non-null value.
            if (!operand.isValid() ? !value.isValid() : (value.isValid() && compareStorage(value, operand) == 0))
                return true;
        }
        return false;
    case Op::BeginsWith:
    case Op::Contains: {
        if (!value.isValid() || !n.value.isValid() || n.value.isNull())
            return false;
        const QString text = value.toString();
        const Qt::CaseSensitivity cs = n.sensitivity == CaseSensitivity::Insensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
        return n.op == Op::BeginsWith ? text.startsWith(n.value.toString(), cs) : text.contains(n.value.toString(), cs);
    }
    default:
        return false;
    }
}

// Orders the objects in memory, for results that SQLite could not order as a whole. Objects that
// tie on every descriptor keep the order they came in, because the sort is stable.
void Context::sortObjects(QList<Ref<ManagedObject>> &objects, const QList<SortDescriptor> &sorts)
{
    if (sorts.isEmpty() || objects.size() < 2)
        return;
    // Keys are read once per object, not once per comparison.
    struct Keyed
    {
        Ref<ManagedObject> object;
        std::vector<QVariant> keys;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(objects.size()));
    for (const Ref<ManagedObject> &o : objects) {
        Keyed k{o, {}};
        for (const SortDescriptor &s : sorts) {
            const AttributeDescription *a = nullptr;
            k.keys.push_back(storageAt(o.get(), s.key, &a));
        }
        keyed.push_back(std::move(k));
    }
    // The first descriptor whose keys differ decides, and its direction applies to that key alone.
    // With name ascending and age descending, ("A", 30) comes before ("A", 20), and both before
    // ("B", 40). Returning false for equal keys keeps this the strict ordering std::stable_sort
    // requires.
    std::stable_sort(keyed.begin(), keyed.end(), [&](const Keyed &x, const Keyed &y) {
        for (int i = 0; i < sorts.size(); ++i) {
            const int c = compareStorage(x.keys[size_t(i)], y.keys[size_t(i)]);
            if (c != 0)
                return sorts.at(i).ascending ? c < 0 : c > 0;
        }
        return false;
    });
    for (qsizetype i = 0; i < objects.size(); ++i)
        objects[i] = keyed[size_t(i)].object;
}

// Changes are grouped by root entity, so a change to a sibling entity under the same root also
// counts. The answer may thus be false although the entity itself has no change, which costs a
// slower route but not a wrong result. A missing entry and an empty list mean the same.
bool Context::rootIsUnchanged(const EntityDescription *entity) const
{
    const auto changed = m_changedByRoot.find(entity->root());
    return changed == m_changedByRoot.end() || changed->second.empty();
}

// Tells whether the related rows a predicate reads are still as the file has them. It leans
// towards false: a step that can't be resolved is reported as changed. Changes to the entity's own
// rows are not judged here, except where a path leads back to the same root.
bool Context::pathsAreUnchanged(const Predicate &predicate, const EntityDescription *entity) const
{
    if (predicate.isEmpty())
        return true;
    const Predicate::Node &n = predicate.node();
    if (n.op == Predicate::Op::And || n.op == Predicate::Op::Or || n.op == Predicate::Op::Not) {
        for (const Predicate &child : n.children)
            if (!pathsAreUnchanged(child, entity))
                return false;
        return true;
    }
    if (n.op == Predicate::Op::True || n.op == Predicate::Op::False)
        return true;
    // Every step through a relationship, and for ANY the last one too, reads the destination.
    const QStringList steps = n.keyPath.split(QLatin1Char('.'));
    // For "team.name" this is 1: the team step is checked and name is read from the row reached.
    // For an ANY over "team.players" it is 2, so the players' root is checked as well.
    const qsizetype through = n.op == Predicate::Op::Any ? steps.size() : steps.size() - 1;
    const EntityDescription *current = entity;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const RelationshipDescription *r = current->relationship(steps.at(i));
        if (i >= through) {
            // The last step compares an attribute or a to-one's key held in this row.
            if (r && r->toMany)
                return false;
            break;
        }
        if (!r || !r->destination || !rootIsUnchanged(r->destination))
            return false;
        // The links of a many-to-many relationship are tracked as join changes, apart from the
        // changed objects, so unchanged rows at both ends are not enough. A link may be recorded
        // from either side, hence the test against the inverse.
        if (r->isManyToMany())
            for (const JoinChange &change : m_joinChanges)
                if (change.relationship == r || change.relationship == r->inverse)
                    return false;
        current = r->destination;
    }
    // The children of an ANY are evaluated on the members, so their paths start at the entity the
    // loop arrived at, not at the one passed in.
    if (n.op == Predicate::Op::Any)
        for (const Predicate &child : n.children)
            if (!pathsAreUnchanged(child, current))
                return false;
    return true;
}

// A predicate that stays within the entity's own row may go to SQLite even when some of those rows
// changed here, because fetchObjectsOnce() checks changed objects again. Only paths through
// relationships can make the file's selection unusable.
bool Context::fileAnswersPredicate(const FetchRequest &request, const EntityDescription *entity) const
{
    return !request.predicate.followsRelationships() || pathsAreUnchanged(request.predicate, entity);
}

// True when SQLite alone can give the final answer, including order, limit and count. One changed
// object is enough to prevent it: if a limit of 10 were applied in SQL and one of those rows was
// deleted in memory, 9 objects would remain although an eleventh might match.
bool Context::canPushDown(const FetchRequest &request, const EntityDescription *entity) const
{
    return !m_parent && rootIsUnchanged(entity) && fileAnswersPredicate(request, entity);
}

namespace {

Error requestError(const QString &message)
{
    return Error(storeErrorDomain(), StoreRequestError, message);
}

// The statement of a compiled fetch with its values bound; empty with `error` set on failure.
BorrowedStatement prepareFetch(SqliteConnection &db, const CompiledFetch &fetch, Error *error)
{
    // Compilation reports its failure inside the result, so it must be looked at before the SQL is
    // used.
    if (!fetch.error.isEmpty()) {
        setError(error, requestError(fetch.error));
        return {};
    }
    BorrowedStatement s = db.borrow(fetch.sql, error);
    if (!s)
        return {};
    // SQLite numbers parameters from 1, the list of binds from 0.
    for (int i = 0; i < fetch.binds.size(); ++i)
        bindValue(s.get(), i + 1, fetch.binds.at(i));
    return s;
}

} // namespace

// Collects the raw material of a fetch from the parent context or from SQLite, appending to `out`.
// The entity must exist in the model; fetchObjectsOnce() checks that first. On failure `out` may
// already hold some snapshots, so its content counts only when true is returned.
bool Context::fetchSnapshots(const FetchRequest &request, bool pushDown, bool withPredicate, std::vector<Snapshot> *out,
                             Error *error)
{
    const EntityDescription *entity = m_model->entity(request.entityName);
    if (m_parent) {
        bool ok = true;
        Context *parent = m_parent.get();
        FetchRequest copy = request;
        // The child still has to add and remove its own changed objects, so limit and offset can't
        // be applied by the parent. They are cleared here and applied by fetchObjectsOnce() after
        // merging.
        if (!pushDown) {
            copy.fetchLimit = 0;
            copy.fetchOffset = 0;
        }
        // The block writes to `ok`, `out` and `error` by reference and `ok` is read right after
        // it, so this must remain a call that waits for the block to finish.
        parent->performAndWait([&] {
            const std::optional<QList<Ref<ManagedObject>>> objects = parent->fetchObjects(copy, error);
            if (!objects) {
                ok = false;
                return;
            }
            for (const Ref<ManagedObject> &o : *objects) {
                // A fault has to be filled before its snapshot is taken. The context is tested
                // only afterwards, so an object that no longer belongs to one by then is left out
                // without failing the fetch.
                if (o->m_fault && parent->fulfillFault(o.get(), error) == ReadOutcome::Failed) {
                    ok = false;
                    return;
                }
                if (o->m_context)
                    out->push_back(parent->snapshotOf(o.get()));
            }
        });
        return ok;
    }
    SqliteConnection *db = connection(error);
    if (!db)
        return false;
    const EntityDescription *root = entity->root();
    FetchPlan plan;
    plan.withPredicate = withPredicate;
    // Without push-down the order is made later by sortObjects(), once changed objects have joined
    // the rows.
    plan.ordered = pushDown;
    const BorrowedStatement statement = prepareFetch(*db, compileFetch(*m_model, request, entity, plan), error);
    if (!statement)
        return false;
    sqlite3_stmt *s = statement.get();
    RowReader reader(*m_model, root);
    // With properties named, only those are decoded now; the objects stay faults for the rest.
    const bool partial = !request.propertiesToFetch.isEmpty();
    const EntityDescription *maskEntity = nullptr;
    AttributeMask wanted;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        Snapshot snapshot;
        snapshot.key = reader.key(s);
        const EntityDescription *rowEntity = reader.entity(s);
        // A row whose entity the reader can't determine is passed over; it does not fail the
        // fetch.
        if (!rowEntity)
            continue;
        snapshot.entity = rowEntity;
        // A registered object keeps its own values; only new ones need theirs decoded.
        const ManagedObject *known = registered(root, snapshot.key);
        // Key and entity are enough for such an object, since it is found again by them. A
        // registered fault has no values yet and goes on to be decoded like a new object.
        if (known && !known->m_fault) {
            out->push_back(std::move(snapshot));
            continue;
        }
        if (!partial) {
            RowReader::decode(s, rowEntity, &snapshot);
        } else {
            // Attribute positions belong to an entity, and a fetch with subentities can mix
            // several. The mask is therefore rebuilt when the entity differs from that of the row
            // before: rows of A, A, B, A build it three times.
            if (rowEntity != maskEntity) {
                maskEntity = rowEntity;
                wanted.reset();
                for (const QString &name : request.propertiesToFetch)
                    if (const AttributeDescription *a = rowEntity->attribute(name))
                        wanted.set(size_t(a->index));
            }
            RowReader::decodePartial(s, rowEntity, wanted, &snapshot);
        }
        out->push_back(std::move(snapshot));
    }
    // The loop also ends on an error, and only SQLITE_DONE proves that the rows were read to the
    // end.
    if (rc != SQLITE_DONE) {
        setError(error, db->lastError(QStringLiteral("The fetch of %1 failed").arg(request.entityName)));
        return false;
    }
    return true;
}

// Returns no value on failure and an empty list when nothing matches, so callers inside the
// context can tell the two apart. m_readFailure is cleared beforehand so that an earlier failure
// can't spoil this fetch.
std::optional<QList<Ref<ManagedObject>>> Context::fetchObjects(const FetchRequest &request, Error *error)
{
    // A read that fails on the way (a fault, a relationship) fails the whole fetch: its answer
    // would leave those objects out.
    m_readFailure.reset();
    std::optional<QList<Ref<ManagedObject>>> result = fetchObjectsOnce(request, error);
    if (result && m_readFailure) {
        setError(error, *m_readFailure);
        result.reset();
    }
    // Cleared again on the way out, so that a failure already reported here is not left behind for
    // later reads.
    m_readFailure.reset();
    return result;
}

// Works in one of three ways. With push-down, SQLite's rows are the answer. If only the entity's
// own rows changed, SQLite still filters, and changed objects are checked again and added. If
// related data the predicate reads has changed, the rows are read without the predicate and
// evaluated here one by one. A child context works like the second way, with its parent doing the
// filtering.
std::optional<QList<Ref<ManagedObject>>> Context::fetchObjectsOnce(const FetchRequest &request, Error *error)
{
    const EntityDescription *entity = m_model->entity(request.entityName);
    if (!entity) {
        setError(error, requestError(QStringLiteral("no entity named %1 in the model").arg(request.entityName)));
        return std::nullopt;
    }
    for (const QString &p : request.propertiesToFetch)
        if (!entity->attribute(p)) {
            setError(error, requestError(QStringLiteral("%1 is not an attribute of %2").arg(p, entity->name())));
            return std::nullopt;
        }
    // Must come before the two flags below, which read the recorded changes.
    processPendingChanges();
    // What canPushDown asks, with the predicate's paths looked at once for the whole fetch.
    const bool fileAnswers = !m_parent && fileAnswersPredicate(request, entity);
    const bool pushDown = fileAnswers && rootIsUnchanged(entity);
    std::vector<Snapshot> snapshots;
    if (!fetchSnapshots(request, pushDown, fileAnswers, &snapshots, error))
        return std::nullopt;
    QList<Ref<ManagedObject>> result;
    result.reserve(qsizetype(snapshots.size()));
    QSet<qint64> seen;
    // Rows the file matched are checked again in memory when they changed here; when the file
    // cannot answer (what the predicate reads changed here) every row read is checked.
    const bool everyRowNeedsCheck = !m_parent && !fileAnswers;
    for (Snapshot &snapshot : snapshots) {
        Ref<ManagedObject> o = materialize(std::move(snapshot));
        // A deletion made in memory is not in the file yet, so the row still turns up and has to
        // be dropped here.
        if (!o || !o->m_context || o->m_deleted)
            continue;
        if (!pushDown) {
            // Recorded before the check, so that a changed object rejected here is not evaluated a
            // second time in the pass over changed objects.
            seen.insert(o->m_key);
            // The file may match on outdated values: a row stored with age 30 is returned for age
            // > 25, but if the object now says 20, evaluate() turns it down.
            if ((everyRowNeedsCheck || o->hasChanges()) && !evaluate(request.predicate, o.get()))
                continue;
        }
        result.append(std::move(o));
    }
    if (!pushDown) {
        const std::vector<const EntityDescription *> family =
            request.includesSubentities ? entity->family() : std::vector<const EntityDescription *>{entity};
        auto inFamily = [&](const ManagedObject *o) {
            return std::find(family.begin(), family.end(), o->m_entity) != family.end();
        };
        if (auto changed = m_changedByRoot.find(entity->root()); changed != m_changedByRoot.end()) {
            // Iterates over a copy, so the loop stays valid even if evaluate(), which may load
            // related objects, alters the list.
            const std::vector<ManagedObject *> candidates = changed->second;
            for (ManagedObject *o : candidates) {
                // The list covers everything under the root entity, so entities outside the
                // request must be filtered out. What remains are objects the rows did not bring,
                // such as newly inserted ones, or one stored with age 20 that now says 30 and
                // matches age > 25.
                if (!o->m_context || o->m_deleted || !inFamily(o) || seen.contains(o->m_key))
                    continue;
                seen.insert(o->m_key);
                if (evaluate(request.predicate, o))
                    result.append(Ref<ManagedObject>(o));
            }
        }
        // Sorting, offset and limit must follow in this order, after the changed objects have been
        // added. With 12 matches, an offset of 5 and a limit of 4, the objects at positions 5 to 8
        // remain. A limit of 0 means no limit.
        sortObjects(result, request.sortDescriptors);
        if (request.fetchOffset > 0)
            result = result.mid(request.fetchOffset);
        if (request.fetchLimit > 0 && result.size() > request.fetchLimit)
            result.resize(request.fetchLimit);
    }
    return result;
}

// Gives an empty list both for no matches and for a failure; `error` is what distinguishes them.
QList<Ref<ManagedObject>> Context::executeFetchRequest(const FetchRequest &request, Error *error)
{
    checkQueue();
    std::optional<QList<Ref<ManagedObject>>> result = fetchObjects(request, error);
    return result ? *result : QList<Ref<ManagedObject>>();
}

// Returns -1 on failure, so 0 reliably means that nothing matches. Counting in SQL creates no
// objects; with relevant changes pending, the objects are fetched and counted instead.
qint64 Context::countForFetchRequest(const FetchRequest &request, Error *error)
{
    checkQueue();
    const EntityDescription *entity = m_model->entity(request.entityName);
    if (!entity) {
        setError(error, requestError(QStringLiteral("no entity named %1 in the model").arg(request.entityName)));
        return -1;
    }
    processPendingChanges();
    if (!canPushDown(request, entity)) {
        const std::optional<QList<Ref<ManagedObject>>> objects = fetchObjects(request, error);
        return objects ? objects->size() : -1;
    }
    SqliteConnection *db = connection(error);
    if (!db)
        return -1;
    FetchPlan plan;
    plan.shape = FetchShape::Count;
    const BorrowedStatement statement = prepareFetch(*db, compileFetch(*m_model, request, entity, plan), error);
    if (!statement)
        return -1;
    // A count yields one row even when nothing matches, so the lack of a row is an error.
    if (sqlite3_step(statement.get()) != SQLITE_ROW) {
        setError(error, db->lastError(QStringLiteral("The count of %1 failed").arg(request.entityName)));
        return -1;
    }
    return sqlite3_column_int64(statement.get(), 0);
}

// Returns attribute values as maps, read straight from the columns where push-down is possible and
// from fetched objects otherwise. Both routes leave null values out of the map, so a missing key
// means null. A failure gives an empty list with `error` set.
QList<QVariantMap> Context::executeDictionaryFetchRequest(const FetchRequest &request, Error *error)
{
    checkQueue();
    QList<QVariantMap> result;
    const EntityDescription *entity = m_model->entity(request.entityName);
    if (!entity) {
        setError(error, requestError(QStringLiteral("no entity named %1 in the model").arg(request.entityName)));
        return result;
    }
    QStringList properties = request.propertiesToFetch;
    // Naming no properties asks for all attributes of the entity.
    if (properties.isEmpty())
        for (const AttributeDescription &a : entity->attributes())
            properties << a.name;
    for (const QString &p : properties)
        if (!entity->attribute(p)) {
            setError(error, requestError(QStringLiteral("%1 is not an attribute of %2").arg(p, entity->name())));
            return result;
        }
    processPendingChanges();
    if (!canPushDown(request, entity)) {
        const std::optional<QList<Ref<ManagedObject>>> objects = fetchObjects(request, error);
        if (!objects)
            return result;
        QSet<QString> seen;
        for (const Ref<ManagedObject> &o : *objects) {
            QVariantMap row;
            QString signature;
            for (const QString &p : properties) {
                const QVariant v = o->valueForKey(p);
                if (v.isValid())
                    row.insert(p, v);
                // Builds a text that identifies the row. The leading digit keeps null apart from
                // an empty text, and the separator keeps neighbouring values apart: without it and
                // the digit, "ab","c" and "a","bc" would both read "abc". Of equal rows the first
                // is kept.
                signature += (v.isValid() ? QStringLiteral("1") : QStringLiteral("0")) + v.toString() + QChar(0x1f);
            }
            if (request.returnsDistinctResults && seen.contains(signature))
                continue;
            seen.insert(signature);
            result.append(row);
        }
        return result;
    }
    SqliteConnection *db = connection(error);
    if (!db)
        return result;
    FetchPlan plan;
    plan.shape = FetchShape::Properties;
    plan.properties = properties;
    const BorrowedStatement statement = prepareFetch(*db, compileFetch(*m_model, request, entity, plan), error);
    if (!statement)
        return result;
    sqlite3_stmt *s = statement.get();
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        QVariantMap row;
        for (int i = 0; i < properties.size(); ++i) {
            // Columns are read by position, which relies on the statement selecting them in the
            // order of plan.properties.
            const QVariant v = fromStorage(*entity->attribute(properties.at(i)), columnValue(s, i));
            if (v.isValid())
                row.insert(properties.at(i), v);
        }
        result.append(row);
    }
    if (rc != SQLITE_DONE) {
        setError(error, db->lastError(QStringLiteral("The fetch of %1 failed").arg(request.entityName)));
        // Rows read before the error are discarded, so a partial result is not mistaken for a
        // complete one.
        result.clear();
    }
    return result;
}

namespace {

// A read transaction for the statements of one answer, so they all see the same stored state.
class ReadTransaction
{
public:
    explicit ReadTransaction(SqliteConnection &connection) : m_connection(connection) {}
    ~ReadTransaction()
    {
        Error ignored;
        // Commits only what this object began. SQLite refuses a BEGIN inside an open transaction,
        // and a COMMIT after that refusal would end the outer one. A destructor has no way to
        // return an error, so it is dropped.
        if (m_open)
            (void)m_connection.exec(QStringLiteral("COMMIT"), &ignored);
    }
    ReadTransaction(const ReadTransaction &) = delete;
    ReadTransaction &operator=(const ReadTransaction &) = delete;
    // SQLite's plain BEGIN is deferred: the stored state is fixed by the first statement that
    // reads, not by this call.
    [[nodiscard]] bool begin(Error *error)
    {
        m_open = m_connection.exec(QStringLiteral("BEGIN"), error);
        return m_open;
    }

private:
    SqliteConnection &m_connection;
    bool m_open = false;
};

} // namespace

// Rows have a fixed layout set up by readMemberValues(): column 0 is the owner, 1 the member's
// key, and the requested members start at 2. Hence the `+ 2` in the accessors below. They read the
// statement's current row, so a StoredMember is usable only until the statement moves on.
qint64 Context::StoredMember::key() const
{
    return sqlite3_column_int64(m_statement, 1);
}

QVariant Context::StoredMember::value(int member) const
{
    const AttributeDescription *attribute = m_attributes.at(size_t(member));
    // A null entry marks a to-one relationship, whose key is read with toOneKey() instead.
    if (!attribute)
        return {};
    return RowReader::typedValue(m_statement, member + 2, *attribute);
}

// Reads text columns without going through a QVariant. Null gives a null string; other column
// types are converted by way of value(), which is invalid for a to-one relationship and then gives
// an empty text.
QString Context::StoredMember::text(int member) const
{
    const int column = member + 2;
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column)),
                                 sqlite3_column_bytes(m_statement, column));
    default:
        return value(member).toString();
    }
}

qint64 Context::StoredMember::toOneKey(int member) const
{
    // An attribute also gives 0, so its value can't be taken for a key.
    if (m_attributes.at(size_t(member)))
        return 0;
    // No destination reads as 0, which is no object's key.
    return sqlite3_column_int64(m_statement, member + 2);
}

// Tells whether reading members from the file would show the same as the objects in memory.
// readMemberValues() does not ask this itself, so a caller that needs unsaved changes reflected
// has to ask first. Owners that don't have the relationship add nothing to read, so with none that
// has it the answer is true.
bool Context::storeShowsMembers(const QList<Ref<ManagedObject>> &owners, const QString &relationshipName,
                                const QStringList &memberNames) const
{
    checkQueue();
    if (m_parent || m_detached || !m_storeWrites.empty())
        return false;
    const EntityDescription *member = nullptr;
    for (const Ref<ManagedObject> &owner : owners) {
        if (!owner)
            continue;
        if (owner->m_deleted)
            return false;
        // The first owner that has the relationship supplies the member entity for the whole list;
        // later owners are only checked for deletion.
        if (!member)
            if (const RelationshipDescription *r = owner->m_entity->relationship(relationshipName); r && r->destination)
                member = r->destination;
    }
    if (!member)
        return true;
    if (!rootIsUnchanged(member))
        return false;
    // The key of a to-one relationship sits in the member's row, but the object it points to may
    // have changed, so the destinations of the named relationships must be unchanged as well.
    for (const QString &name : memberNames)
        if (const RelationshipDescription *r = member->relationship(name); r && r->destination && !rootIsUnchanged(r->destination))
            return false;
    return true;
}

// Reads one text attribute per member through readMemberValues(), handing over SQLite's own UTF-8
// bytes instead of a QString. The pointer holds only during the visit, so a visitor that keeps the
// text must copy it.
bool Context::readMemberTexts(const QList<Ref<ManagedObject>> &owners, const QString &relationshipName,
                              const QString &attributeName, const MemberTextVisitor &visit, Error *error)
{
    checkQueue();
    if (owners.isEmpty())
        return true;
    const auto given = std::find_if(owners.cbegin(), owners.cend(), [](const Ref<ManagedObject> &o) { return bool(o); });
    if (given == owners.cend())
        return true;
    const RelationshipDescription *r = (*given)->m_entity->relationship(relationshipName);
    const AttributeDescription *attribute = r && r->destination ? r->destination->attribute(attributeName) : nullptr;
    // An unknown relationship is let through on purpose of reporting: readMemberValues() rejects
    // it with its own message.
    if (r && r->destination && (!attribute || attribute->type != AttributeType::String)) {
        setError(error, requestError(QStringLiteral("%1 is not a text attribute of %2").arg(attributeName, r->destination->name())));
        return false;
    }
    return readMemberValues(
        owners, relationshipName, {attributeName},
        [&](qsizetype owner, const StoredMember &member) {
            // Column 2 is the single attribute asked for. The text is fetched before its length,
            // so that the byte count belongs to the UTF-8 form. A null gives a null pointer and
            // length 0.
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(member.m_statement, 2));
            visit(owner, text, text ? sqlite3_column_bytes(member.m_statement, 2) : 0);
        },
        error);
}

// Visits the stored members of many owners, passing the owner's position in `owners` along with
// the row. It finds the key range the members lie in, scans it in slices, and switches to a lookup
// by owner when the scan meets too many other rows. No statement sets an order, so members may
// arrive with owners mixed. After a failure, some members may already have been visited.
bool Context::readMemberValues(const QList<Ref<ManagedObject>> &owners, const QString &relationshipName,
                               const QStringList &memberNames, const MemberVisitor &visit, Error *error)
{
    checkQueue();
    if (owners.isEmpty())
        return true;
    if (m_parent) {
        setError(error, requestError(QStringLiteral("a child context reads members through its parent")));
        return false;
    }
    const auto given = std::find_if(owners.cbegin(), owners.cend(), [](const Ref<ManagedObject> &o) { return bool(o); });
    if (given == owners.cend())
        return true;
    const EntityDescription *entity = (*given)->m_entity;
    const RelationshipDescription *r = entity ? entity->relationship(relationshipName) : nullptr;
    // The member's row must hold the owner's key, in the column of the inverse relationship. A
    // many-to-many relationship keeps its links elsewhere and can't be read this way.
    if (!r || !r->toMany || !r->inverse || r->isManyToMany()) {
        setError(error, requestError(QStringLiteral("%1 is not a one-to-many relationship").arg(relationshipName)));
        return false;
    }
    const EntityDescription *member = r->destination;
    // Per member asked for: its attribute, or null for a to-one relationship; and its column.
    std::vector<const AttributeDescription *> attributes;
    QStringList columns;
    for (const QString &name : memberNames) {
        if (const AttributeDescription *attribute = member->attribute(name)) {
            attributes.push_back(attribute);
            columns << quoted(attribute->columnName);
        } else if (const RelationshipDescription *toOne = member->relationship(name); toOne && !toOne->toMany) {
            attributes.push_back(nullptr);
            columns << quoted(toOne->columnName);
        } else {
            setError(error, requestError(QStringLiteral("%1 is no attribute or to-one relationship of %2").arg(name, member->name())));
            return false;
        }
    }
    // Each owner's store key with its position in `owners`.
    QHash<qint64, qsizetype> ownerKeys;
    QByteArray ownerList = "[";
    for (qsizetype i = 0; i < owners.size(); ++i) {
        const ManagedObject *o = owners[i].get();
        // Skips owners with no stored members to find or whose key would mean a different object:
        // those of another context, not yet saved, or under another root. Of duplicates the first
        // position counts: keys 5, null, 8, 5 give the list [5,8] with positions 0 and 2.
        if (!o || o->m_context != this || o->m_inserted || o->m_entity->root() != entity->root()
            || o->m_entity->relationship(relationshipName) == nullptr || ownerKeys.contains(o->m_key))
            continue;
        if (!ownerKeys.isEmpty())
            ownerList += ',';
        ownerList += QByteArray::number(o->m_key);
        ownerKeys.insert(o->m_key, i);
    }
    ownerList += ']';
    if (ownerKeys.isEmpty())
        return true;
    SqliteConnection *db = connection(error);
    if (!db)
        return false;

    const EntityDescription *root = member->root();
    const QString table = quoted(root->tableName());
    const QString ownerColumn = quoted(r->inverse->columnName);
    // The owner, the member's key, then the members asked for.
    const QString selected = (QStringList{ownerColumn, QStringLiteral("Z_PK")} + columns).join(QLatin1Char(','));
    // Siblings may share the table and the key column; only the relationship's own entities count.
    const bool filtered = member->family().size() != root->family().size();
    // The unary plus keeps SQLite from using an index on Z_ENT, leaving the key or the owner
    // column to drive the search. The filter is left out when the member's family covers the whole
    // table.
    const QString entities = filtered ? QStringLiteral(" AND +Z_ENT IN (SELECT value FROM json_each(?2))") : QString();
    QByteArray entityList;
    if (filtered) {
        QStringList names;
        for (const EntityDescription *e : member->family())
            names << QLatin1Char('"') + e->name() + QLatin1Char('"');
        entityList = (QLatin1Char('[') + names.join(QLatin1Char(',')) + QLatin1Char(']')).toUtf8();
    }
    // Parameter 2 appears in the SQL only when the filter does. The three statements share the
    // same numbering, so one helper serves them.
    const auto bindEntities = [&](sqlite3_stmt *s) {
        if (filtered)
            sqlite3_bind_text(s, 2, entityList.constData(), int(entityList.size()), SQLITE_TRANSIENT);
    };
    const QString failed = QStringLiteral("The members of %1 could not be read").arg(relationshipName);

    // Declared before the statements, so it is destroyed after them and commits once they have
    // been given back. It also keeps the key range found first valid for the reads that follow.
    ReadTransaction transaction(*db);
    if (!transaction.begin(error))
        return false;
    // The range of keys the members lie in: two index lookups per owner, in one statement.
    std::optional<qint64> first;
    std::optional<qint64> last;
    {
        // The inner queries find the lowest and highest member key of one owner, the outer ones
        // combine them. An owner without members yields NULL, which MIN and MAX ignore. If one
        // owner has keys 10 to 40 and another none, the range is 10 to 40.
        const BorrowedStatement s = db->borrow(
            QStringLiteral("SELECT MIN((SELECT MIN(Z_PK) FROM %1 WHERE %2 = o.value%3)), MAX((SELECT MAX(Z_PK) FROM %1 WHERE %2 = o.value%3)) "
                           "FROM json_each(?1) o")
                .arg(table, ownerColumn, entities),
            error);
        if (!s)
            return false;
        sqlite3_bind_text(s.get(), 1, ownerList.constData(), int(ownerList.size()), SQLITE_TRANSIENT);
        bindEntities(s.get());
        if (sqlite3_step(s.get()) != SQLITE_ROW) {
            setError(error, db->lastError(failed));
            return false;
        }
        if (sqlite3_column_type(s.get(), 0) != SQLITE_NULL)
            first = sqlite3_column_int64(s.get(), 0);
        if (sqlite3_column_type(s.get(), 1) != SQLITE_NULL)
            last = sqlite3_column_int64(s.get(), 1);
    }
    // None of the owners has a stored member, which is a valid answer without visits.
    if (!first || !last)
        return true;

    // Each row of the member table the statement steps to, handed on when its owner is asked
    // for. False when it is not one of them.
    const auto visitRow = [&](sqlite3_stmt *s) {
        // No owner reads as 0, which is no object's key.
        const auto owner = ownerKeys.constFind(sqlite3_column_int64(s, 0));
        if (owner == ownerKeys.cend())
            return false;
        // The StoredMember wraps the live row and is meant for the duration of this call.
        visit(owner.value(), StoredMember(s, attributes));
        return true;
    };
    // Members written together, as an import writes them, fill most of their range: it is read
    // in passes over slices of keys, without a lookup per member. Once a slice holds mostly
    // other rows, the owners' index finds the members of the rest of the range.
    constexpr qint64 slice = 4096;
    qint64 from = *first;
    {
        const BorrowedStatement s =
            db->borrow(QStringLiteral("SELECT %1 FROM %2 WHERE Z_PK BETWEEN ?3 AND ?4%3").arg(selected, table, entities), error);
        if (!s)
            return false;
        bindEntities(s.get());
        while (from <= *last) {
            // With first 100 and last 10000 the slices are 100 to 4195, 4196 to 8291 and 8292 to
            // 10000.
            const qint64 to = std::min(*last, from + slice - 1);
            sqlite3_bind_int64(s.get(), 3, from);
            sqlite3_bind_int64(s.get(), 4, to);
            qint64 scanned = 0;
            qint64 members = 0;
            int rc;
            while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
                ++scanned;
                if (visitRow(s.get()))
                    ++members;
            }
            if (rc != SQLITE_DONE) {
                setError(error, db->lastError(failed));
                return false;
            }
            // SQLite refuses new bindings on a statement still in use, so it is reset before the
            // next slice. The reset keeps the entity list bound.
            sqlite3_reset(s.get());
            // Moved on before the test below, so the rest of the range starts after the slice just
            // read and no member is visited twice.
            from = to + 1;
            // Stops when less than a third of the rows were wanted: of 4096 rows, 1365 members end
            // the scan and 1366 continue it. A slice without rows compares 0 with 0 and continues.
            if (members * 3 < scanned)
                break;
        }
    }
    if (from > *last)
        return true;
    // Needs no upper bound, since `last` is the highest member key within the same transaction.
    const BorrowedStatement s = db->borrow(QStringLiteral("SELECT %1 FROM %2 WHERE %3 IN (SELECT value FROM json_each(?1)) AND Z_PK >= ?3%4")
                                               .arg(selected, table, ownerColumn, entities),
                                           error);
    if (!s)
        return false;
    sqlite3_bind_text(s.get(), 1, ownerList.constData(), int(ownerList.size()), SQLITE_TRANSIENT);
    bindEntities(s.get());
    sqlite3_bind_int64(s.get(), 3, from);
    int rc;
    // The statement selects by owner, so the result of visitRow() matters only to the scan above
    // and is ignored here.
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW)
        visitRow(s.get());
    if (rc != SQLITE_DONE) {
        setError(error, db->lastError(failed));
        return false;
    }
    return true;
}

} // namespace platform::store
