#include "platform/store/Context.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/store/Coordinator.h"
#include "platform/store/SqliteConnection_p.h"
#include "platform/store/ValueTransformer.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <utility>

#include <sqlite3.h>

namespace platform::store {

namespace {

QString quoted(const QString &name)
{
    QString escaped = name;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// The form a value is stored and compared in: null, qint64, double, QString or QByteArray.
QVariant toStorage(const AttributeDescription &a, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (a.type) {
    case AttributeType::String:
        return value.toString();
    case AttributeType::Integer16:
    case AttributeType::Integer32:
    case AttributeType::Integer64:
    case AttributeType::Boolean: {
        if (value.typeId() == QMetaType::QString) {
            bool ok = false;
            const qint64 n = value.toString().trimmed().toLongLong(&ok);
            if (ok)
                return n;
            const double d = value.toString().trimmed().toDouble(&ok);
            return ok ? QVariant(qint64(d)) : value;
        }
        return value.toLongLong();
    }
    case AttributeType::Double:
    case AttributeType::Float: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        return ok ? QVariant(d) : value;
    }
    case AttributeType::Date:
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().toMSecsSinceEpoch();
        return value.toLongLong();
    case AttributeType::Binary:
        return value.toByteArray();
    case AttributeType::Transformable:
        if (value.typeId() == QMetaType::QByteArray && a.transformer && a.transformerName != QLatin1String("ImageTransformer"))
            return value;
        return a.transformer ? QVariant(a.transformer->transformedValue(value)) : QVariant();
    }
    return {};
}

QVariant fromStorage(const AttributeDescription &a, const QVariant &stored)
{
    if (!stored.isValid())
        return {};
    switch (a.type) {
    case AttributeType::String:
        return stored.toString();
    case AttributeType::Integer16:
    case AttributeType::Integer32:
        return int(stored.toLongLong());
    case AttributeType::Integer64:
        return stored.toLongLong();
    case AttributeType::Double:
        return stored.toDouble();
    case AttributeType::Float:
        return float(stored.toDouble());
    case AttributeType::Boolean:
        return stored.toLongLong() != 0;
    case AttributeType::Date:
        return QDateTime::fromMSecsSinceEpoch(stored.toLongLong());
    case AttributeType::Binary:
        return stored.toByteArray();
    case AttributeType::Transformable:
        return a.transformer ? a.transformer->reverseTransformedValue(stored.toByteArray()) : QVariant();
    }
    return {};
}

// Binds an attribute's value in its stored form, without the intermediate copies of toStorage
// for the common plain types.
void bindAttribute(sqlite3_stmt *statement, int index, const AttributeDescription &a, const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        sqlite3_bind_null(statement, index);
        return;
    }
    if (a.type == AttributeType::String && value.typeId() == QMetaType::QString) {
        const QString &text = *static_cast<const QString *>(value.constData());
        sqlite3_bind_text16(statement, index, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
        return;
    }
    if ((a.type == AttributeType::Integer16 || a.type == AttributeType::Integer32) && value.typeId() == QMetaType::Int) {
        sqlite3_bind_int64(statement, index, *static_cast<const int *>(value.constData()));
        return;
    }
    bindValue(statement, index, toStorage(a, value));
}

// A value as typed by the model, so the object reads back what it will read after a save.
QVariant normalized(const AttributeDescription &a, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (a.type) {
    case AttributeType::Transformable:
    case AttributeType::Date:
        return value;
    default:
        return fromStorage(a, toStorage(a, value));
    }
}

int rank(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Double: return 1;
    case QMetaType::QString: return 2;
    case QMetaType::QByteArray: return 3;
    default: return v.isValid() ? 4 : 0;
    }
}

// Orders storage values as SQLite does: nothing, numbers, texts, bytes.
int compareStorage(const QVariant &a, const QVariant &b)
{
    const int ra = rank(a), rb = rank(b);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    switch (ra) {
    case 1:
        if (a.typeId() == QMetaType::LongLong && b.typeId() == QMetaType::LongLong) {
            const qint64 x = a.toLongLong(), y = b.toLongLong();
            return x < y ? -1 : (x > y ? 1 : 0);
        } else {
            const double x = a.toDouble(), y = b.toDouble();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
    case 2: {
        const int c = QString::compare(a.toString(), b.toString(), Qt::CaseSensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case 3: {
        const int c = a.toByteArray().compare(b.toByteArray());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    default:
        return 0;
    }
}

// The comparison operand in the storage form of the key it is compared with.
QVariant operandFor(const AttributeDescription *attribute, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.userType() == qMetaTypeId<ObjectID>())
        return value.value<ObjectID>().key;
    if (!attribute) // a to-one relationship compared with a key
        return value.toLongLong();
    return toStorage(*attribute, value);
}

Error fetchError(const QString &message)
{
    return Error(storeErrorDomain(), Context::FetchError, message);
}

QString entityList(const std::vector<const EntityDescription *> &entities, QVariantList *binds)
{
    QStringList marks;
    for (const EntityDescription *e : entities) {
        marks << QStringLiteral("?");
        binds->append(e->name());
    }
    return marks.join(QLatin1Char(','));
}

} // namespace

// Builds the SQL of one fetch: the joins that key paths through to-one relationships need,
// the WHERE text and its bound values, in order.
struct Context::Query
{
    const Model *model = nullptr;
    QStringList *joins = nullptr;
    QHash<QString, QString> *aliases = nullptr;
    int *aliasCounter = nullptr;
    QVariantList *binds = nullptr;
    QString error;

    struct Resolved
    {
        QString expression;
        const AttributeDescription *attribute = nullptr; // null for a to-one relationship key
        bool ok = false;
    };

    Resolved resolve(const EntityDescription *entity, const QString &alias, const QString &keyPath)
    {
        const QStringList parts = keyPath.split(QLatin1Char('.'));
        const EntityDescription *current = entity;
        QString currentAlias = alias;
        for (int i = 0; i < parts.size() - 1; ++i) {
            const RelationshipDescription *r = current->relationship(parts.at(i));
            if (!r || r->toMany) {
                error = QStringLiteral("keypath %1 not found in entity %2").arg(keyPath, entity->name());
                return {};
            }
            const QString aliasKey = currentAlias + QLatin1Char(':') + parts.mid(0, i + 1).join(QLatin1Char('.'));
            QString next = aliases->value(aliasKey);
            if (next.isEmpty()) {
                next = QStringLiteral("t%1").arg(++*aliasCounter);
                aliases->insert(aliasKey, next);
                joins->append(QStringLiteral("LEFT JOIN %1 %2 ON %2.Z_PK = %3.%4")
                                  .arg(quoted(r->destination->tableName()), next, currentAlias, quoted(r->columnName)));
            }
            current = r->destination;
            currentAlias = next;
        }
        const QString last = parts.last();
        if (const AttributeDescription *a = current->attribute(last))
            return {currentAlias + QLatin1Char('.') + quoted(a->columnName), a, true};
        if (const RelationshipDescription *r = current->relationship(last); r && !r->toMany)
            return {currentAlias + QLatin1Char('.') + quoted(r->columnName), nullptr, true};
        if (last == QLatin1String("self"))
            return {currentAlias + QStringLiteral(".Z_PK"), nullptr, true};
        error = QStringLiteral("keypath %1 not found in entity %2").arg(keyPath, entity->name());
        return {};
    }

    QString bind(const QVariant &value)
    {
        binds->append(value);
        return QStringLiteral("?");
    }

    QString compile(const Predicate &predicate, const EntityDescription *entity, const QString &alias)
    {
        if (predicate.isEmpty())
            return QStringLiteral("1");
        const Predicate::Node &n = predicate.node();
        using Op = Predicate::Op;
        switch (n.op) {
        case Op::True: return QStringLiteral("1");
        case Op::False: return QStringLiteral("0");
        case Op::And:
        case Op::Or: {
            QStringList parts;
            for (const Predicate &c : n.children)
                parts << QLatin1Char('(') + compile(c, entity, alias) + QLatin1Char(')');
            return parts.join(n.op == Op::And ? QStringLiteral(" AND ") : QStringLiteral(" OR "));
        }
        case Op::Not:
            return QStringLiteral("NOT COALESCE((") + compile(n.children.front(), entity, alias) + QStringLiteral("), 0)");
        case Op::Any: {
            const QStringList parts = n.keyPath.split(QLatin1Char('.'));
            QString ownerAlias = alias;
            const EntityDescription *owner = entity;
            if (parts.size() > 1) {
                const Resolved prefix = resolve(entity, alias, parts.mid(0, parts.size() - 1).join(QLatin1Char('.')));
                if (!prefix.ok || prefix.attribute)
                    return QStringLiteral("0");
                ownerAlias = prefix.expression.section(QLatin1Char('.'), 0, 0);
                const RelationshipDescription *r = owner->relationship(parts.at(0));
                for (int i = 0; r && i < parts.size() - 1; ++i) {
                    owner = r->destination;
                    r = i + 1 < parts.size() - 1 ? owner->relationship(parts.at(i + 1)) : nullptr;
                }
            }
            const RelationshipDescription *r = owner->relationship(parts.last());
            if (!r || !r->toMany) {
                error = QStringLiteral("ANY needs a to-many relationship: %1").arg(n.keyPath);
                return QStringLiteral("0");
            }
            QStringList subJoins;
            QHash<QString, QString> subAliases;
            Query sub{model, &subJoins, &subAliases, aliasCounter, binds, {}};
            const QString member = QStringLiteral("t%1").arg(++*aliasCounter);
            QString head;
            QString link;
            if (r->isManyToMany()) {
                const QString join = QStringLiteral("j%1").arg(*aliasCounter);
                const QString mine = r->joinOwner ? QStringLiteral("Z_SRC") : QStringLiteral("Z_DST");
                const QString theirs = r->joinOwner ? QStringLiteral("Z_DST") : QStringLiteral("Z_SRC");
                head = QStringLiteral("%1 %2 JOIN %3 %4 ON %4.Z_PK = %2.%5")
                           .arg(quoted(r->joinTable), join, quoted(r->destination->tableName()), member, theirs);
                link = QStringLiteral("%1.%2 = %3.Z_PK").arg(join, mine, ownerAlias);
            } else {
                head = quoted(r->destination->tableName()) + QLatin1Char(' ') + member;
                link = QStringLiteral("%1.%2 = %3.Z_PK").arg(member, quoted(r->inverse->columnName), ownerAlias);
            }
            // Siblings may share the key column; only the relationship's own entities count.
            if (r->destination->family().size() != r->destination->root()->family().size())
                link += QStringLiteral(" AND %1.Z_ENT IN (%2)").arg(member, entityList(r->destination->family(), binds));
            // The sub-predicate's binds follow in text order, so its text is built before ours.
            const QString condition = sub.compile(n.children.front(), r->destination, member);
            if (!sub.error.isEmpty())
                error = sub.error;
            return QStringLiteral("EXISTS (SELECT 1 FROM %1 %2 WHERE %3 AND (%4))")
                .arg(head, subJoins.join(QLatin1Char(' ')), link, condition);
        }
        default:
            break;
        }
        const Resolved key = resolve(entity, alias, n.keyPath);
        if (!key.ok)
            return QStringLiteral("0");
        const QString &x = key.expression;
        switch (n.op) {
        case Op::IsNull:
            return x + QStringLiteral(" IS NULL");
        case Op::Equal: {
            const QVariant v = operandFor(key.attribute, n.value);
            return v.isValid() ? x + QStringLiteral(" = ") + bind(v) : x + QStringLiteral(" IS NULL");
        }
        case Op::NotEqual: {
            const QVariant v = operandFor(key.attribute, n.value);
            return v.isValid() ? QStringLiteral("(%1 IS NULL OR %1 <> %2)").arg(x, bind(v)) : x + QStringLiteral(" IS NOT NULL");
        }
        case Op::Less:
        case Op::LessOrEqual:
        case Op::Greater:
        case Op::GreaterOrEqual: {
            const QVariant v = operandFor(key.attribute, n.value);
            if (!v.isValid())
                return QStringLiteral("0");
            static const char *ops[] = {" < ", " <= ", " > ", " >= "};
            return x + QLatin1String(ops[int(n.op) - int(Op::Less)]) + bind(v);
        }
        case Op::In: {
            QStringList marks;
            bool withNull = false;
            for (const QVariant &item : n.list) {
                const QVariant v = operandFor(key.attribute, item);
                if (v.isValid())
                    marks << bind(v);
                else
                    withNull = true;
            }
            QString sql = marks.isEmpty() ? QStringLiteral("0") : x + QStringLiteral(" IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
            if (withNull)
                sql = QStringLiteral("(%1 OR %2 IS NULL)").arg(sql, x);
            return sql;
        }
        case Op::BeginsWith:
        case Op::Contains: {
            if (!n.value.isValid() || n.value.isNull())
                return QStringLiteral("0");
            const QString op = n.op == Op::BeginsWith ? QStringLiteral("0") : QStringLiteral("1");
            const QString ci = n.sensitivity == CaseSensitivity::Insensitive ? QStringLiteral("1") : QStringLiteral("0");
            return QStringLiteral("zl_text(%1, %2, %3, %4)").arg(op, x, bind(n.value.toString()), ci);
        }
        default:
            return QStringLiteral("0");
        }
    }
};

std::shared_ptr<Context> Context::create(ConcurrencyType type, std::shared_ptr<Coordinator> coordinator)
{
    return std::shared_ptr<Context>(new Context(type, std::move(coordinator), nullptr));
}

std::shared_ptr<Context> Context::createChild(ConcurrencyType type, std::shared_ptr<Context> parent)
{
    std::shared_ptr<Coordinator> coordinator = parent ? parent->m_coordinator : nullptr;
    return std::shared_ptr<Context>(new Context(type, std::move(coordinator), std::move(parent)));
}

Context::Context(ConcurrencyType type, std::shared_ptr<Coordinator> coordinator, std::shared_ptr<Context> parent)
    : m_type(type), m_coordinator(std::move(coordinator)), m_parent(std::move(parent))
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

void Context::perform(dispatch::Work work)
{
    m_queue->async(std::move(work));
}

void Context::performAndWait(const dispatch::Work &work)
{
    m_queue->sync(work);
}

SqliteConnection *Context::connection(Error *error)
{
    if (m_detached) {
        setError(error, Error(storeErrorDomain(), 134060, QStringLiteral("The context was detached from its store")));
        return nullptr;
    }
    if (!m_connection) {
        if (!m_coordinator) {
            setError(error, Error(storeErrorDomain(), 134060, QStringLiteral("The context has no coordinator")));
            return nullptr;
        }
        m_connection = m_coordinator->openConnection(error);
    }
    return m_connection.get();
}

ManagedObject *Context::registered(const EntityDescription *root, qint64 key) const
{
    auto it = m_objects.find(root);
    if (it == m_objects.end())
        return nullptr;
    auto found = it->second.constFind(key);
    return found == it->second.constEnd() ? nullptr : found.value().get();
}

ManagedObject *Context::createInstance(const EntityDescription *entity, qint64 key)
{
    ManagedObject *object = nullptr;
    auto cached = m_factories.find(entity);
    if (cached == m_factories.end())
        cached = m_factories.emplace(entity, ClassRegistry::find(entity->name())).first;
    if (const ClassRegistry::Entry *entry = cached->second; entry && entry->factory)
        object = entry->factory();
    if (!object)
        object = new ManagedObject;
    object->m_entity = entity;
    object->m_context = this;
    object->m_key = key;
    object->m_values.resize(entity->attributes().size());
    object->m_toOne.assign(entity->relationships().size(), 0);
    if (entity->hasToManyRelationships())
        object->m_toMany.resize(entity->relationships().size());
    m_objects[entity->root()].insert(key, Ref<ManagedObject>(object));
    return object;
}

Ref<ManagedObject> Context::insertNewObject(const QString &entityName)
{
    ++m_changeGeneration;
    const EntityDescription *entity = m_model->entity(entityName);
    if (!entity) {
        ZLOG_ERROR(QStringLiteral("no entity named %1 in the model").arg(entityName));
        return {};
    }
    const qint64 key = m_coordinator && !m_detached && (m_parent || m_coordinator->hasStore())
                           ? m_coordinator->nextPrimaryKey(entity->root()) : 0;
    if (!key) {
        ZLOG_ERROR(QStringLiteral("cannot insert %1: the context has no store").arg(entityName));
        return {};
    }
    ManagedObject *object = createInstance(entity, key);
    object->m_inserted = true;
    for (const AttributeDescription &a : entity->attributes())
        if (a.defaultValue.isValid())
            object->m_values[size_t(a.index)] = normalized(a, a.defaultValue);
    for (const RelationshipDescription &r : entity->relationships())
        if (r.toMany) {
            object->m_toMany[size_t(r.index)] = std::make_unique<ManagedObject::ToManySet>();
            object->m_toMany[size_t(r.index)]->loaded = true;
        }
    m_inserted.emplace_back(object);
    noteChanged(object);
    return Ref<ManagedObject>(object);
}

void Context::deleteObject(ManagedObject *object)
{
    ++m_changeGeneration;
    if (!object || object->m_context != this || object->m_deleted)
        return;
    object->m_deleted = true;
    object->m_pendingDelete = true;
    m_deleted.emplace_back(object);
    m_pendingDeletes.emplace_back(object);
    noteChanged(object);
}

void Context::processPendingChanges()
{
    ++m_changeGeneration;
    while (!m_pendingDeletes.empty()) {
        Ref<ManagedObject> object = std::move(m_pendingDeletes.back());
        m_pendingDeletes.pop_back();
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
                    m->linkToOne(inv, 0);
                }
            }
            if (r.isManyToMany())
                for (const Ref<ManagedObject> &m : members)
                    recordJoin(&r, object->m_key, m->m_key, false);
        }
    }
}

void Context::objectDidChange(ManagedObject *object)
{
    ++m_changeGeneration;
    if (object->m_inserted || object->m_updated || object->m_deleted)
        return;
    object->m_updated = true;
    m_updated.emplace_back(object);
    noteChanged(object);
}

void Context::recordJoin(const RelationshipDescription *relationship, qint64 from, qint64 to, bool add)
{
    if (relationship->joinOwner)
        m_joinChanges.push_back({relationship, from, to, add});
    else
        m_joinChanges.push_back({relationship->inverse, to, from, add});
}

Context::Snapshot Context::snapshotOf(const ManagedObject *object) const
{
    return Snapshot{object->m_entity, object->m_key, object->m_values, object->m_toOne};
}

bool Context::loadSnapshot(const EntityDescription *root, qint64 key, Snapshot *snapshot)
{
    if (m_parent) {
        bool found = false;
        Context *parent = m_parent.get();
        parent->performAndWait([&] {
            if (Ref<ManagedObject> o = parent->object(root, key); o && !o->m_deleted) {
                if (o->m_fault)
                    parent->fulfillFault(o.get());
                *snapshot = parent->snapshotOf(o.get());
                found = o->m_context != nullptr;
            }
        });
        return found;
    }
    Error error;
    SqliteConnection *db = connection(&error);
    if (!db)
        return false;
    QStringList columns{QStringLiteral("Z_ENT")};
    for (const QString &c : root->tableColumns())
        columns << quoted(c);
    sqlite3_stmt *s = db->statement(QStringLiteral("SELECT %1 FROM %2 WHERE Z_PK = ?").arg(columns.join(QLatin1Char(',')), quoted(root->tableName())), &error);
    if (!s) {
        ZLOG_ERROR(error.localizedDescription());
        return false;
    }
    StatementScope scope(s);
    sqlite3_bind_int64(s, 1, key);
    if (sqlite3_step(s) != SQLITE_ROW)
        return false;
    const EntityDescription *entity = m_model->entity(columnValue(s, 0).toString());
    if (!entity || entity->root() != root)
        return false;
    snapshot->entity = entity;
    snapshot->key = key;
    snapshot->values.resize(entity->attributes().size());
    for (const AttributeDescription &a : entity->attributes())
        snapshot->values[size_t(a.index)] = fromStorage(a, columnValue(s, 1 + a.column));
    snapshot->toOne.assign(entity->relationships().size(), 0);
    for (const RelationshipDescription &r : entity->relationships())
        if (!r.toMany)
            snapshot->toOne[size_t(r.index)] = sqlite3_column_int64(s, 1 + r.column);
    return true;
}

Ref<ManagedObject> Context::materialize(Snapshot &&snapshot)
{
    if (ManagedObject *existing = registered(snapshot.entity->root(), snapshot.key)) {
        if (existing->m_fault) {
            for (size_t i = 0; i < existing->m_values.size() && i < snapshot.values.size(); ++i)
                if (!existing->m_changedAttributes[i])
                    existing->m_values[i] = std::move(snapshot.values[i]);
            for (size_t i = 0; i < existing->m_toOne.size() && i < snapshot.toOne.size(); ++i)
                if (!existing->m_changedRelationships[i])
                    existing->m_toOne[i] = snapshot.toOne[i];
            existing->m_fault = false;
        }
        return Ref<ManagedObject>(existing);
    }
    ManagedObject *object = createInstance(snapshot.entity, snapshot.key);
    object->m_values = std::move(snapshot.values);
    object->m_toOne = std::move(snapshot.toOne);
    return Ref<ManagedObject>(object);
}

Ref<ManagedObject> Context::object(const EntityDescription *root, qint64 key)
{
    if (!root || !key)
        return {};
    if (ManagedObject *existing = registered(root, key))
        return Ref<ManagedObject>(existing);
    Snapshot snapshot;
    if (!loadSnapshot(root, key, &snapshot))
        return {};
    return materialize(std::move(snapshot));
}

Ref<ManagedObject> Context::objectWithID(const ObjectID &id)
{
    return object(id.root, id.key);
}

void Context::fulfillFault(ManagedObject *object)
{
    if (!object->m_fault)
        return;
    Snapshot snapshot;
    if (!loadSnapshot(object->m_entity->root(), object->m_key, &snapshot)) {
        // Gone from the store (deleted elsewhere): the object can only be invalid now.
        ZLOG_WARNING(QStringLiteral("a %1 object is no longer in the store").arg(object->m_entity->name()));
        object->m_fault = false;
        const Ref<ManagedObject> keep(object);
        forget(object);
        invalidate(object);
        return;
    }
    materialize(std::move(snapshot));
}

void Context::loadToMany(ManagedObject *object, int relationship)
{
    ManagedObject::ToManySet &set = *object->m_toMany[size_t(relationship)];
    set.loaded = true;
    std::vector<qint64> keys;
    if (m_parent) {
        Context *parent = m_parent.get();
        const ObjectID id = object->objectID();
        parent->performAndWait([&] {
            if (Ref<ManagedObject> o = parent->objectWithID(id)) {
                keys = o->toManySet(relationship).keys.sorted();
            }
        });
    } else {
        const RelationshipDescription &r = object->m_entity->relationships()[size_t(relationship)];
        for (const auto &[owner, key] : readMembers(r, {object->m_key}))
            keys.push_back(key);
    }
    addLoadedMembers(object, relationship, keys);
}

std::vector<std::pair<qint64, qint64>> Context::readMembers(const RelationshipDescription &r, const std::vector<qint64> &owners)
{
    std::vector<std::pair<qint64, qint64>> members;
    Error error;
    SqliteConnection *db = connection(&error);
    if (!db || owners.empty())
        return members;
    // Members come with their rows, so reading them next costs no query per member.
    const EntityDescription *root = r.destination->root();
    const QString ownerColumn = r.isManyToMany() ? (r.joinOwner ? QStringLiteral("j.Z_SRC") : QStringLiteral("j.Z_DST"))
                                                 : QStringLiteral("m.") + quoted(r.inverse->columnName);
    QStringList columns{QStringLiteral("m.Z_PK"), QStringLiteral("m.Z_ENT"), ownerColumn};
    for (const QString &c : root->tableColumns())
        columns << QStringLiteral("m.") + quoted(c);
    QStringList marks;
    for (size_t i = 0; i < owners.size(); ++i)
        marks << QStringLiteral("?");
    QString sql;
    if (r.isManyToMany())
        sql = QStringLiteral("SELECT %1 FROM %2 j JOIN %3 m ON m.Z_PK = j.%4 WHERE %5 IN (%6)")
                  .arg(columns.join(QLatin1Char(',')), quoted(r.joinTable), quoted(root->tableName()),
                       r.joinOwner ? QStringLiteral("Z_DST") : QStringLiteral("Z_SRC"), ownerColumn, marks.join(QLatin1Char(',')));
    else
        sql = QStringLiteral("SELECT %1 FROM %2 m WHERE %3 IN (%4)")
                  .arg(columns.join(QLatin1Char(',')), quoted(root->tableName()), ownerColumn, marks.join(QLatin1Char(',')));
    // Siblings may share the key column; only the relationship's own entities are members.
    const bool filtered = r.destination->family().size() != root->family().size();
    if (filtered) {
        QVariantList names;
        sql += QStringLiteral(" AND m.Z_ENT IN (") + entityList(r.destination->family(), &names) + QLatin1Char(')');
    }
    sqlite3_stmt *s = db->statement(sql, &error);
    if (!s) {
        ZLOG_ERROR(error.localizedDescription());
        return members;
    }
    StatementScope scope(s);
    int bound = 0;
    for (qint64 owner : owners)
        sqlite3_bind_int64(s, ++bound, owner);
    for (size_t i = 0; filtered && i < r.destination->family().size(); ++i)
        bindValue(s, ++bound, r.destination->family()[i]->name());
    const int firstValue = 3;
    while (sqlite3_step(s) == SQLITE_ROW) {
        const qint64 key = sqlite3_column_int64(s, 0);
        members.emplace_back(sqlite3_column_int64(s, 2), key);
        if (registered(root, key))
            continue;
        const EntityDescription *entity = m_model->entity(columnValue(s, 1).toString());
        if (!entity || entity->root() != root)
            continue;
        Snapshot snapshot;
        snapshot.entity = entity;
        snapshot.key = key;
        snapshot.values.resize(entity->attributes().size());
        for (const AttributeDescription &a : entity->attributes())
            snapshot.values[size_t(a.index)] = fromStorage(a, columnValue(s, firstValue + a.column));
        snapshot.toOne.assign(entity->relationships().size(), 0);
        for (const RelationshipDescription &rel : entity->relationships())
            if (!rel.toMany)
                snapshot.toOne[size_t(rel.index)] = sqlite3_column_int64(s, firstValue + rel.column);
        materialize(std::move(snapshot));
    }
    return members;
}

void Context::addLoadedMembers(ManagedObject *object, int relationship, const std::vector<qint64> &keys)
{
    const RelationshipDescription &r = object->m_entity->relationships()[size_t(relationship)];
    ManagedObject::ToManySet &set = *object->m_toMany[size_t(relationship)];
    const EntityDescription *root = r.destination->root();
    for (qint64 key : keys) {
        // Members moved elsewhere or deleted in this context, but not saved yet, are left out.
        if (ManagedObject *m = registered(root, key)) {
            if (m->m_deleted && !m->m_pendingDelete)
                continue;
            if (!r.isManyToMany() && r.inverse && m->m_changedRelationships[size_t(r.inverse->index)]
                && m->m_toOne[size_t(r.inverse->index)] != object->m_key)
                continue;
        }
        set.keys.insert(key);
    }
}

void Context::prefetchToMany(const QList<Ref<ManagedObject>> &objects, const QString &relationshipName)
{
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
        if (!waiting.contains(o->m_key)) {
            waiting.insert(o->m_key, o);
            owners.push_back(o->m_key);
        }
    }
    // Well under the statement's limit of bound values.
    constexpr size_t chunk = 500;
    for (size_t from = 0; from < owners.size(); from += chunk) {
        const std::vector<qint64> part(owners.begin() + qsizetype(from), owners.begin() + qsizetype(std::min(owners.size(), from + chunk)));
        QHash<qint64, std::vector<qint64>> byOwner;
        for (const auto &[owner, key] : readMembers(r, part))
            byOwner[owner].push_back(key);
        for (qint64 owner : part) {
            ManagedObject *o = waiting.value(owner);
            o->m_toMany[size_t(relationship)]->loaded = true;
            addLoadedMembers(o, relationship, byOwner.value(owner));
        }
    }
}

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
}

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
    if (!m_inserted.empty() || !m_deleted.empty() || !m_joinChanges.empty() || !m_storeWrites.empty())
        return true;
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

// ---- fetching

QVariant Context::storageAt(ManagedObject *object, const QString &keyPath, const AttributeDescription **attribute)
{
    *attribute = nullptr;
    Ref<ManagedObject> current(object);
    const QStringList parts = keyPath.split(QLatin1Char('.'));
    for (int i = 0; i < parts.size() - 1; ++i) {
        const RelationshipDescription *r = current->m_entity->relationship(parts.at(i));
        if (!r || r->toMany)
            return {};
        current = current->toOne(r->index);
        if (!current)
            return {};
    }
    const QString &last = parts.last();
    if (const AttributeDescription *a = current->m_entity->attribute(last)) {
        *attribute = a;
        return toStorage(*a, current->attributeValue(a->index));
    }
    if (last == QLatin1String("self"))
        return current->m_key;
    if (const RelationshipDescription *r = current->m_entity->relationship(last); r && !r->toMany) {
        const Ref<ManagedObject> target = current->toOne(r->index);
        return target ? QVariant(target->m_key) : QVariant();
    }
    return {};
}

bool Context::evaluate(const Predicate &predicate, ManagedObject *object)
{
    if (predicate.isEmpty())
        return true;
    const Predicate::Node &n = predicate.node();
    using Op = Predicate::Op;
    switch (n.op) {
    case Op::True: return true;
    case Op::False: return false;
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
        if (!operand.isValid() || !value.isValid())
            return false;
        const int c = compareStorage(value, operand);
        return n.op == Op::Less ? c < 0 : n.op == Op::LessOrEqual ? c <= 0 : n.op == Op::Greater ? c > 0 : c >= 0;
    }
    case Op::In:
        for (const QVariant &item : n.list) {
            const QVariant operand = operandFor(attribute, item);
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

bool Context::canPushDown(const FetchRequest &request, const EntityDescription *entity) const
{
    if (m_parent)
        return false;
    if (request.predicate.followsRelationships())
        return m_inserted.empty() && m_updated.empty() && m_deleted.empty();
    const auto changed = m_changedByRoot.find(entity->root());
    return changed == m_changedByRoot.end() || changed->second.empty();
}

bool Context::fetchSnapshots(const FetchRequest &request, bool pushDown, std::vector<Snapshot> *out, Error *error)
{
    const EntityDescription *entity = m_model->entity(request.entityName);
    if (m_parent) {
        bool ok = true;
        Context *parent = m_parent.get();
        FetchRequest copy = request;
        if (!pushDown) {
            copy.fetchLimit = 0;
            copy.fetchOffset = 0;
        }
        parent->performAndWait([&] {
            const std::optional<QList<Ref<ManagedObject>>> objects = parent->fetchObjects(copy, error);
            if (!objects) {
                ok = false;
                return;
            }
            for (const Ref<ManagedObject> &o : *objects) {
                if (o->m_fault)
                    parent->fulfillFault(o.get());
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
    QStringList joins;
    QHash<QString, QString> aliases;
    int counter = 0;
    QVariantList binds;
    Query query{m_model.get(), &joins, &aliases, &counter, &binds, {}};
    const std::vector<const EntityDescription *> family =
        request.includesSubentities ? entity->family() : std::vector<const EntityDescription *>{entity};
    QString where = QStringLiteral("t0.Z_ENT IN (") + entityList(family, &binds) + QLatin1Char(')');
    const bool relationshipsChanged = !pushDown && request.predicate.followsRelationships();
    if (!request.predicate.isEmpty() && !relationshipsChanged)
        where += QStringLiteral(" AND (") + query.compile(request.predicate, entity, QStringLiteral("t0")) + QLatin1Char(')');
    QString order;
    if (pushDown && !request.sortDescriptors.isEmpty()) {
        QStringList parts;
        for (const SortDescriptor &s : request.sortDescriptors) {
            const Query::Resolved key = query.resolve(entity, QStringLiteral("t0"), s.key);
            if (key.ok)
                parts << key.expression + (s.ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
        }
        order = QStringLiteral(" ORDER BY ") + parts.join(QStringLiteral(", "));
    }
    if (!query.error.isEmpty()) {
        setError(error, fetchError(query.error));
        return false;
    }
    QStringList columns{QStringLiteral("t0.Z_PK"), QStringLiteral("t0.Z_ENT")};
    for (const QString &c : root->tableColumns())
        columns << QStringLiteral("t0.") + quoted(c);
    QString sql = QStringLiteral("SELECT %1 FROM %2 t0 %3 WHERE %4%5")
                      .arg(columns.join(QLatin1Char(',')), quoted(root->tableName()), joins.join(QLatin1Char(' ')), where, order);
    if (pushDown && (request.fetchLimit > 0 || request.fetchOffset > 0)) {
        sql += QStringLiteral(" LIMIT ? OFFSET ?");
        binds << qint64(request.fetchLimit > 0 ? request.fetchLimit : -1) << qint64(request.fetchOffset);
    }
    sqlite3_stmt *s = db->statement(sql, error);
    if (!s)
        return false;
    StatementScope scope(s);
    for (int i = 0; i < binds.size(); ++i)
        bindValue(s, i + 1, binds.at(i));
    const EntityDescription *last = nullptr;
    QString lastName;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        Snapshot snapshot;
        snapshot.key = sqlite3_column_int64(s, 0);
        const QString name = columnValue(s, 1).toString();
        if (name != lastName) {
            lastName = name;
            last = m_model->entity(name);
        }
        if (!last)
            continue;
        snapshot.entity = last;
        // A registered object keeps its own values; only new ones need theirs decoded.
        if (!registered(root, snapshot.key) || registered(root, snapshot.key)->m_fault) {
            snapshot.values.resize(last->attributes().size());
            for (const AttributeDescription &a : last->attributes())
                snapshot.values[size_t(a.index)] = fromStorage(a, columnValue(s, 2 + a.column));
            snapshot.toOne.assign(last->relationships().size(), 0);
            for (const RelationshipDescription &r : last->relationships())
                if (!r.toMany)
                    snapshot.toOne[size_t(r.index)] = sqlite3_column_int64(s, 2 + r.column);
        }
        out->push_back(std::move(snapshot));
    }
    if (rc != SQLITE_DONE) {
        setError(error, db->lastError(QStringLiteral("The fetch of %1 failed").arg(request.entityName)));
        return false;
    }
    return true;
}

std::optional<QList<Ref<ManagedObject>>> Context::fetchObjects(const FetchRequest &request, Error *error)
{
    const EntityDescription *entity = m_model->entity(request.entityName);
    if (!entity) {
        setError(error, fetchError(QStringLiteral("no entity named %1 in the model").arg(request.entityName)));
        return std::nullopt;
    }
    processPendingChanges();
    const bool pushDown = canPushDown(request, entity);
    std::vector<Snapshot> snapshots;
    if (!fetchSnapshots(request, pushDown, &snapshots, error))
        return std::nullopt;
    QList<Ref<ManagedObject>> result;
    result.reserve(qsizetype(snapshots.size()));
    QSet<qint64> seen;
    const bool everyRowNeedsCheck = !pushDown && request.predicate.followsRelationships() && !m_parent;
    for (Snapshot &snapshot : snapshots) {
        Ref<ManagedObject> o = materialize(std::move(snapshot));
        if (!o || !o->m_context || o->m_deleted)
            continue;
        if (!pushDown) {
            seen.insert(o->m_key);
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
            const std::vector<ManagedObject *> candidates = changed->second;
            for (ManagedObject *o : candidates) {
                if (!o->m_context || o->m_deleted || !inFamily(o) || seen.contains(o->m_key))
                    continue;
                seen.insert(o->m_key);
                if (evaluate(request.predicate, o))
                    result.append(Ref<ManagedObject>(o));
            }
        }
        sortObjects(result, request.sortDescriptors);
        if (request.fetchOffset > 0)
            result = result.mid(request.fetchOffset);
        if (request.fetchLimit > 0 && result.size() > request.fetchLimit)
            result.resize(request.fetchLimit);
    }
    return result;
}

QList<Ref<ManagedObject>> Context::executeFetchRequest(const FetchRequest &request, Error *error)
{
    std::optional<QList<Ref<ManagedObject>>> result = fetchObjects(request, error);
    return result ? *result : QList<Ref<ManagedObject>>();
}

qint64 Context::countForFetchRequest(const FetchRequest &request, Error *error)
{
    const EntityDescription *entity = m_model->entity(request.entityName);
    if (!entity) {
        setError(error, fetchError(QStringLiteral("no entity named %1 in the model").arg(request.entityName)));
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
    QStringList joins;
    QHash<QString, QString> aliases;
    int counter = 0;
    QVariantList binds;
    Query query{m_model.get(), &joins, &aliases, &counter, &binds, {}};
    const std::vector<const EntityDescription *> family =
        request.includesSubentities ? entity->family() : std::vector<const EntityDescription *>{entity};
    QString where = QStringLiteral("t0.Z_ENT IN (") + entityList(family, &binds) + QLatin1Char(')');
    if (!request.predicate.isEmpty())
        where += QStringLiteral(" AND (") + query.compile(request.predicate, entity, QStringLiteral("t0")) + QLatin1Char(')');
    if (!query.error.isEmpty()) {
        setError(error, fetchError(query.error));
        return -1;
    }
    sqlite3_stmt *s = db->statement(QStringLiteral("SELECT COUNT(*) FROM (SELECT t0.Z_PK FROM %1 t0 %2 WHERE %3 LIMIT ? OFFSET ?)")
                                        .arg(quoted(entity->tableName()), joins.join(QLatin1Char(' ')), where),
                                    error);
    if (!s)
        return -1;
    StatementScope scope(s);
    binds << qint64(request.fetchLimit > 0 ? request.fetchLimit : -1) << qint64(request.fetchOffset);
    for (int i = 0; i < binds.size(); ++i)
        bindValue(s, i + 1, binds.at(i));
    if (sqlite3_step(s) != SQLITE_ROW) {
        setError(error, db->lastError(QStringLiteral("The count of %1 failed").arg(request.entityName)));
        return -1;
    }
    return sqlite3_column_int64(s, 0);
}

QList<QVariantMap> Context::executeDictionaryFetchRequest(const FetchRequest &request, Error *error)
{
    QList<QVariantMap> result;
    const EntityDescription *entity = m_model->entity(request.entityName);
    if (!entity) {
        setError(error, fetchError(QStringLiteral("no entity named %1 in the model").arg(request.entityName)));
        return result;
    }
    QStringList properties = request.propertiesToFetch;
    if (properties.isEmpty())
        for (const AttributeDescription &a : entity->attributes())
            properties << a.name;
    for (const QString &p : properties)
        if (!entity->attribute(p)) {
            setError(error, fetchError(QStringLiteral("%1 is not an attribute of %2").arg(p, entity->name())));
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
    QStringList joins;
    QHash<QString, QString> aliases;
    int counter = 0;
    QVariantList binds;
    Query query{m_model.get(), &joins, &aliases, &counter, &binds, {}};
    QStringList columns;
    for (const QString &p : properties)
        columns << QStringLiteral("t0.") + quoted(entity->attribute(p)->columnName);
    const std::vector<const EntityDescription *> family =
        request.includesSubentities ? entity->family() : std::vector<const EntityDescription *>{entity};
    QString where = QStringLiteral("t0.Z_ENT IN (") + entityList(family, &binds) + QLatin1Char(')');
    if (!request.predicate.isEmpty())
        where += QStringLiteral(" AND (") + query.compile(request.predicate, entity, QStringLiteral("t0")) + QLatin1Char(')');
    QStringList order;
    for (const SortDescriptor &s : request.sortDescriptors) {
        const Query::Resolved key = query.resolve(entity, QStringLiteral("t0"), s.key);
        if (key.ok)
            order << key.expression + (s.ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    }
    if (!query.error.isEmpty()) {
        setError(error, fetchError(query.error));
        return result;
    }
    QString sql = QStringLiteral("SELECT %1%2 FROM %3 t0 %4 WHERE %5")
                      .arg(request.returnsDistinctResults ? QStringLiteral("DISTINCT ") : QString(), columns.join(QLatin1Char(',')),
                           quoted(entity->tableName()), joins.join(QLatin1Char(' ')), where);
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    sql += QStringLiteral(" LIMIT ? OFFSET ?");
    binds << qint64(request.fetchLimit > 0 ? request.fetchLimit : -1) << qint64(request.fetchOffset);
    sqlite3_stmt *s = db->statement(sql, error);
    if (!s)
        return result;
    StatementScope scope(s);
    for (int i = 0; i < binds.size(); ++i)
        bindValue(s, i + 1, binds.at(i));
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        QVariantMap row;
        for (int i = 0; i < properties.size(); ++i) {
            const QVariant v = fromStorage(*entity->attribute(properties.at(i)), columnValue(s, i));
            if (v.isValid())
                row.insert(properties.at(i), v);
        }
        result.append(row);
    }
    if (rc != SQLITE_DONE) {
        setError(error, db->lastError(QStringLiteral("The fetch of %1 failed").arg(request.entityName)));
        result.clear();
    }
    return result;
}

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

bool Context::writeToStore(Error *error)
{
    SqliteConnection *db = connection(error);
    if (!db)
        return false;
    if (!db->exec(QStringLiteral("BEGIN IMMEDIATE"), error))
        return false;
    auto fail = [&](const QString &what) {
        setError(error, db->lastError(what));
        db->exec(QStringLiteral("ROLLBACK"), nullptr);
        return false;
    };
    auto step = [](sqlite3_stmt *s) {
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        return rc == SQLITE_DONE;
    };
    for (const Ref<ManagedObject> &o : m_inserted) {
        if (!o->m_context || o->m_deleted)
            continue;
        const EntityDescription *entity = o->m_entity;
        sqlite3_stmt *s = m_insertStatements.value(entity);
        QByteArray &name = m_entityNames[entity];
        if (name.isEmpty())
            name = entity->name().toUtf8();
        if (!s) {
            QStringList columns{QStringLiteral("Z_PK"), QStringLiteral("Z_ENT")};
            QStringList marks{QStringLiteral("?"), QStringLiteral("?")};
            for (const AttributeDescription &a : entity->attributes()) {
                columns << quoted(a.columnName);
                marks << QStringLiteral("?");
            }
            for (const RelationshipDescription &r : entity->relationships())
                if (!r.toMany) {
                    columns << quoted(r.columnName);
                    marks << QStringLiteral("?");
                }
            s = db->statement(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(quoted(entity->tableName()), columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                              error);
            if (!s) {
                db->exec(QStringLiteral("ROLLBACK"), nullptr);
                return false;
            }
            m_insertStatements.insert(entity, s);
        }
        int i = 1;
        sqlite3_bind_int64(s, i++, o->m_key);
        sqlite3_bind_text(s, i++, name.constData(), int(name.size()), SQLITE_STATIC);
        for (const AttributeDescription &a : entity->attributes())
            bindAttribute(s, i++, a, o->m_values[size_t(a.index)]);
        for (const RelationshipDescription &r : entity->relationships())
            if (!r.toMany) {
                const qint64 key = o->m_toOne[size_t(r.index)];
                if (key)
                    sqlite3_bind_int64(s, i++, key);
                else
                    sqlite3_bind_null(s, i++);
            }
        if (!step(s))
            return fail(QStringLiteral("The insert of a %1 failed").arg(entity->name()));
    }
    for (const Ref<ManagedObject> &o : m_updated) {
        if (!o->m_context || !o->m_updated || o->m_deleted)
            continue;
        const EntityDescription *entity = o->m_entity;
        QByteArray signature = entity->name().toUtf8() + ':';
        QStringList sets;
        for (const AttributeDescription &a : entity->attributes())
            if (o->m_changedAttributes[size_t(a.index)]) {
                signature += QByteArray::number(a.index) + ',';
                sets << quoted(a.columnName) + QStringLiteral(" = ?");
            }
        signature += ';';
        for (const RelationshipDescription &r : entity->relationships())
            if (!r.toMany && o->m_changedRelationships[size_t(r.index)]) {
                signature += QByteArray::number(r.index) + ',';
                sets << quoted(r.columnName) + QStringLiteral(" = ?");
            }
        if (sets.isEmpty())
            continue;
        sqlite3_stmt *s = m_updateStatements.value(signature);
        if (!s) {
            s = db->statement(QStringLiteral("UPDATE %1 SET %2 WHERE Z_PK = ?").arg(quoted(entity->tableName()), sets.join(QStringLiteral(", "))), error);
            if (!s) {
                db->exec(QStringLiteral("ROLLBACK"), nullptr);
                return false;
            }
            m_updateStatements.insert(signature, s);
        }
        int i = 1;
        for (const AttributeDescription &a : entity->attributes())
            if (o->m_changedAttributes[size_t(a.index)])
                bindAttribute(s, i++, a, o->m_values[size_t(a.index)]);
        for (const RelationshipDescription &r : entity->relationships())
            if (!r.toMany && o->m_changedRelationships[size_t(r.index)]) {
                const qint64 key = o->m_toOne[size_t(r.index)];
                if (key)
                    sqlite3_bind_int64(s, i++, key);
                else
                    sqlite3_bind_null(s, i++);
            }
        sqlite3_bind_int64(s, i, o->m_key);
        if (!step(s))
            return fail(QStringLiteral("The update of a %1 failed").arg(entity->name()));
    }
    for (const Ref<ManagedObject> &o : m_deleted) {
        if (!o->m_context || o->m_inserted)
            continue;
        const EntityDescription *entity = o->m_entity;
        sqlite3_stmt *s = db->statement(QStringLiteral("DELETE FROM %1 WHERE Z_PK = ?").arg(quoted(entity->tableName())), error);
        if (!s) {
            db->exec(QStringLiteral("ROLLBACK"), nullptr);
            return false;
        }
        sqlite3_bind_int64(s, 1, o->m_key);
        if (!step(s))
            return fail(QStringLiteral("The delete of a %1 failed").arg(entity->name()));
        for (const RelationshipDescription &r : entity->relationships()) {
            if (!r.isManyToMany())
                continue;
            sqlite3_stmt *j = db->statement(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                                .arg(quoted(r.joinTable), r.joinOwner ? QStringLiteral("Z_SRC") : QStringLiteral("Z_DST")),
                                            error);
            if (!j) {
                db->exec(QStringLiteral("ROLLBACK"), nullptr);
                return false;
            }
            sqlite3_bind_int64(j, 1, o->m_key);
            if (!step(j))
                return fail(QStringLiteral("The delete of a %1 failed").arg(entity->name()));
        }
    }
    for (const JoinChange &change : m_joinChanges) {
        const QString sql = change.add ? QStringLiteral("INSERT OR IGNORE INTO %1 (Z_SRC, Z_DST) VALUES (?, ?)")
                                       : QStringLiteral("DELETE FROM %1 WHERE Z_SRC = ? AND Z_DST = ?");
        sqlite3_stmt *s = db->statement(sql.arg(quoted(change.relationship->joinTable)), error);
        if (!s) {
            db->exec(QStringLiteral("ROLLBACK"), nullptr);
            return false;
        }
        sqlite3_bind_int64(s, 1, change.source);
        sqlite3_bind_int64(s, 2, change.destination);
        if (!step(s))
            return fail(QStringLiteral("The update of a relationship failed"));
    }
    m_storeChanges = ChangeSet();
    for (const StoreWrite &write : m_storeWrites) {
        if (!write(*db, m_storeChanges, error)) {
            m_storeChanges = ChangeSet();
            db->exec(QStringLiteral("ROLLBACK"), nullptr);
            return false;
        }
    }
    if (!db->exec(QStringLiteral("COMMIT"), error)) {
        m_storeChanges = ChangeSet();
        db->exec(QStringLiteral("ROLLBACK"), nullptr);
        return false;
    }
    return true;
}

void Context::addStoreWrite(StoreWrite write, const ObjectID &owner)
{
    ++m_changeGeneration;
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

bool Context::pushToParent(Error *error)
{
    Q_UNUSED(error);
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
    parent->performAndWait([&] {
        // New objects first, so relationships between them find both ends.
        for (Pushed &p : pushed) {
            if (!p.inserted || parent->registered(p.snapshot.entity->root(), p.snapshot.key))
                continue;
            ManagedObject *o = parent->createInstance(p.snapshot.entity, p.snapshot.key);
            o->m_inserted = true;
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
    });
    return true;
}

ChangeSetRef Context::makeChangeSet() const
{
    auto changes = std::make_shared<ChangeSet>();
    auto describe = [](const Ref<ManagedObject> &o, bool all) {
        ChangeSet::Change c;
        c.id = o->objectID();
        c.entity = o->m_entity;
        for (size_t i = 0; i < o->m_values.size(); ++i)
            if (all || o->m_changedAttributes[i]) {
                c.attributes.push_back(int(i));
                c.values.push_back(o->m_values[i]);
            }
        for (size_t i = 0; i < o->m_toOne.size(); ++i)
            if (all || o->m_changedRelationships[i]) {
                c.relationships.push_back(int(i));
                c.toOneKeys.push_back(o->m_toOne[i]);
            }
        return c;
    };
    changes->inserted.reserve(m_inserted.size());
    for (const Ref<ManagedObject> &o : m_inserted)
        if (o->m_context && !o->m_deleted)
            changes->inserted.push_back(o->objectID());
    for (const Ref<ManagedObject> &o : m_updated)
        if (o->m_context && o->m_updated && !o->m_deleted)
            changes->updated.push_back(describe(o, false));
    for (const Ref<ManagedObject> &o : m_deleted)
        if (o->m_context && !o->m_inserted)
            changes->deleted.push_back(o->objectID());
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
    for (const Ref<ManagedObject> &o : deleted) {
        if (!o->m_context)
            continue;
        forget(o.get());
        invalidate(o.get());
    }
}

bool Context::save(Error *error)
{
    processPendingChanges();
    if (!hasChanges())
        return true;
    if (!validate(error))
        return false;
    if (m_parent ? !pushToParent(error) : !writeToStore(error))
        return false;
    const ChangeSetRef changes = makeChangeSet();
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
    return true;
}

ChangeSetRef Context::changeSetFromNotification(const Notification &notification)
{
    return notification.userInfo.value(ChangesKey).value<ChangeSetRef>();
}

void Context::reset()
{
    ++m_changeGeneration;
    auto objects = std::move(m_objects);
    m_objects.clear();
    m_changedByRoot.clear();
    m_inserted.clear();
    m_updated.clear();
    m_deleted.clear();
    m_pendingDeletes.clear();
    m_joinChanges.clear();
    m_storeWrites.clear();
    m_storeWriteOwners.clear();
    for (auto &entry : objects)
        for (const Ref<ManagedObject> &o : std::as_const(entry.second))
            if (o->m_references.load(std::memory_order_acquire) > 1)
                invalidate(o.get());
            else
                o->m_context = nullptr; // freed with the map; nothing else can reach it
}

void Context::detachFromStore()
{
    reset();
    m_insertStatements.clear();
    m_updateStatements.clear();
    m_connection.reset();
    m_detached = true;
}

void Context::refreshObject(ManagedObject *object, bool mergeChanges)
{
    ++m_changeGeneration;
    if (!object || object->m_context != this || object->m_inserted)
        return;
    if (!mergeChanges) {
        object->m_changedAttributes.reset();
        object->m_changedRelationships.reset();
        object->m_updated = false;
    }
    for (size_t i = 0; i < object->m_toMany.size(); ++i)
        if (!object->m_changedRelationships[i])
            object->m_toMany[i].reset();
    object->m_fault = true;
}

void Context::rollback()
{
    ++m_changeGeneration;
    m_pendingDeletes.clear();
    m_changedByRoot.clear();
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
    m_storeWrites.clear();
    m_storeWriteOwners.clear();
    // Sets of untouched objects may still list members that were inserted and are gone now.
    for (auto &entry : m_objects)
        for (const Ref<ManagedObject> &o : std::as_const(entry.second))
            for (auto &set : o->m_toMany)
                if (set && set->loaded && !o->m_inserted)
                    set.reset();
}

void Context::mergeChangesFromContextDidSave(const ChangeSet &changes)
{
    ++m_changeGeneration;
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
            if (!o || !o->m_context || o->m_fault || o->m_entity != c.entity)
                continue;
            // This context's unsaved values win over the merged ones.
            for (size_t i = 0; i < c.attributes.size(); ++i)
                if (!o->m_changedAttributes[size_t(c.attributes[i])])
                    o->m_values[size_t(c.attributes[i])] = c.values[i];
            for (size_t i = 0; i < c.relationships.size(); ++i) {
                const size_t r = size_t(c.relationships[i]);
                if (o->m_changedRelationships[r])
                    continue;
                if (o->m_entity->relationships()[r].toMany)
                    o->m_toMany[r].reset();
                else
                    o->m_toOne[r] = c.toOneKeys[i];
            }
        }
    }
}

} // namespace platform::store
