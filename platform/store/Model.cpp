/*
 * Turns a description of entities, read from JSON or from compiled tables, into a linked model
 * with a column layout for SQLite. Both loaders fill in raw entities, pass each one through add()
 * and finish with a single build(), which merges inherited members, resolves destinations and
 * inverses, and assigns columns and join tables. The result is handed out as const, so the
 * pointers that descriptions hold to each other stay good for the model's life. schema() and
 * schemaText() give one and the same record, as a map and as JSON text, so a change to one has to
 * be made in the other. Separate from all this, ClassRegistry keeps a table of entries by entity
 * name, shared by the whole process and guarded by a mutex.
 */
#include "platform/store/Model.h"

#include "platform/store/StoreErrors.h"
#include "platform/store/ValueTransformer.h"

#include <algorithm>
#include <cstring>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace platform::store {

namespace {

const QString errorDomain = QStringLiteral("ZLStoreErrorDomain");

// All errors raised here share one domain and code, so only the message tells a missing file from,
// say, a cycle in the inheritance.
Error modelError(const QString &message)
{
    return Error(errorDomain, InvalidModelError, message);
}

// Leaves *type untouched when the text is not in the table. The spelling must be exact, case
// included: "int16" is found, "Int16" is not.
bool parseType(const QString &text, AttributeType *type)
{
    // Must stay the exact reverse of attributeTypeName(), since the names read here are the ones
    // that go into the schema record.
    static const QHash<QString, AttributeType> names = {
        {QStringLiteral("string"), AttributeType::String},       {QStringLiteral("int16"), AttributeType::Integer16},
        {QStringLiteral("int32"), AttributeType::Integer32},     {QStringLiteral("int64"), AttributeType::Integer64},
        {QStringLiteral("double"), AttributeType::Double},       {QStringLiteral("float"), AttributeType::Float},
        {QStringLiteral("bool"), AttributeType::Boolean},        {QStringLiteral("date"), AttributeType::Date},
        {QStringLiteral("binary"), AttributeType::Binary},       {QStringLiteral("transformable"), AttributeType::Transformable},
    };
    auto it = names.find(text);
    if (it == names.end())
        return false;
    *type = it.value();
    return true;
}

// Gives the storage of an attribute. build() also compares it to decide whether siblings may share
// a column: an int16 and a date are both INTEGER here, so members of the same name share one,
// while a string and a binary do not.
QString columnType(AttributeType type)
{
    switch (type) {
    case AttributeType::String:
        return QStringLiteral("TEXT");
    case AttributeType::Double:
    case AttributeType::Float:
        return QStringLiteral("REAL");
    case AttributeType::Binary:
    case AttributeType::Transformable:
        return QStringLiteral("BLOB");
    // The three integer widths, booleans and dates all end here. A new AttributeType with other
    // storage needs its own case, or it silently becomes INTEGER.
    default:
        return QStringLiteral("INTEGER");
    }
}

struct ClassRegistryData
{
    QMutex mutex;
    QHash<QString, ClassRegistry::Entry> entries;
};

ClassRegistryData &classRegistry()
{
    // Made on the first call, so a class can register from the initialiser of a static object in
    // another source file, whatever order those run in.
    static ClassRegistryData data;
    return data;
}

} // namespace

// These spellings are part of the schema record, so changing one changes the record of each model
// that uses the type. storedTypeName() repeats them for schemaText() and has to agree.
QString attributeTypeName(AttributeType type)
{
    switch (type) {
    case AttributeType::String: return QStringLiteral("string");
    case AttributeType::Integer16: return QStringLiteral("int16");
    case AttributeType::Integer32: return QStringLiteral("int32");
    case AttributeType::Integer64: return QStringLiteral("int64");
    case AttributeType::Double: return QStringLiteral("double");
    case AttributeType::Float: return QStringLiteral("float");
    case AttributeType::Boolean: return QStringLiteral("bool");
    case AttributeType::Date: return QStringLiteral("date");
    case AttributeType::Binary: return QStringLiteral("binary");
    case AttributeType::Transformable: return QStringLiteral("transformable");
    }
    return {};
}

// Type and column in one text, for example "int32 ordinal". As the column is part of it, an
// attribute that moves to another column shows up as a change in the schema record, even if its
// name and type stay the same.
QString storedAttributeForm(const AttributeDescription &attribute)
{
    return attributeTypeName(attribute.type) + QLatin1Char(' ') + attribute.columnName;
}

bool EntityDescription::isKindOf(const EntityDescription *other) const
{
    // Starts at the entity itself, so an entity is a kind of itself. Entities are compared by
    // address: two of the same name from different models do not match, and a null `other` gives
    // false.
    for (const EntityDescription *e = this; e; e = e->m_parent)
        if (e == other)
            return true;
    return false;
}

const AttributeDescription *EntityDescription::attribute(const QString &name) const
{
    // The index doubles as the position in m_attributes, which build() sets up with inherited
    // members first. The returned pointer belongs to the entity and is null for an unknown name.
    const int i = attributeIndex(name);
    return i < 0 ? nullptr : &m_attributes[size_t(i)];
}

const RelationshipDescription *EntityDescription::relationship(const QString &name) const
{
    const int i = relationshipIndex(name);
    return i < 0 ? nullptr : &m_relationships[size_t(i)];
}

int EntityDescription::attributeIndex(const QString &name) const
{
    // Names are matched with case, and -1 stands for unknown. Inherited names are found too,
    // because build() copies the parent's index.
    return m_attributeIndex.value(name, -1);
}

int EntityDescription::relationshipIndex(const QString &name) const
{
    return m_relationshipIndex.value(name, -1);
}

Model::~Model() = default;

std::shared_ptr<const Model> Model::load(const QString &path, Error *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, modelError(QStringLiteral("The object model %1 cannot be read").arg(path)));
        return nullptr;
    }
    return fromJson(file.readAll(), error);
}

std::shared_ptr<const Model> Model::fromJson(const QByteArray &json, Error *error)
{
    // A failed parse leaves an empty document, so the one isObject() test covers both broken JSON
    // and a top level that is an array.
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (!document.isObject()) {
        setError(error, modelError(QStringLiteral("The object model is not valid JSON: %1").arg(parseError.errorString())));
        return nullptr;
    }
    std::shared_ptr<Model> model(new Model);
    const QJsonObject root = document.object();
    // Going through QVariant accepts the version as a number or as a string: 3 and "3" both give
    // "3".
    model->m_version = root.value(QStringLiteral("version")).toVariant().toString();
    for (const QJsonValue &value : root.value(QStringLiteral("entities")).toArray()) {
        const QJsonObject e = value.toObject();
        auto entity = std::make_unique<EntityDescription>();
        entity->m_name = e.value(QStringLiteral("name")).toString();
        // Without a "class" the entity's own name serves as the class name. fromCompiled() has no
        // such fallback and takes the class from its tables as it stands.
        entity->m_className = e.value(QStringLiteral("class")).toString(entity->m_name);
        entity->m_parentName = e.value(QStringLiteral("parent")).toString();
        entity->m_abstract = e.value(QStringLiteral("abstract")).toBool();
        for (const QJsonValue &a : e.value(QStringLiteral("attributes")).toArray()) {
            const QJsonObject o = a.toObject();
            AttributeDescription attribute;
            attribute.name = o.value(QStringLiteral("name")).toString();
            // An unknown or missing type ends the load, since no column could be chosen for the
            // attribute. The half-filled model goes away with its shared pointer.
            if (!parseType(o.value(QStringLiteral("type")).toString(), &attribute.type)) {
                setError(error, modelError(QStringLiteral("%1.%2 has an unknown type").arg(entity->m_name, attribute.name)));
                return nullptr;
            }
            // An attribute is optional unless the description says otherwise, and indexed only if
            // it says so.
            attribute.optional = o.value(QStringLiteral("optional")).toBool(true);
            attribute.indexed = o.value(QStringLiteral("indexed")).toBool(false);
            // A missing default becomes an invalid QVariant. The value is kept as JSON gives it,
            // without a check against the attribute's type.
            attribute.defaultValue = o.value(QStringLiteral("default")).toVariant();
            attribute.transformerName = o.value(QStringLiteral("transformer")).toString();
            entity->m_attributes.push_back(attribute);
        }
        for (const QJsonValue &r : e.value(QStringLiteral("relationships")).toArray()) {
            const QJsonObject o = r.toObject();
            RelationshipDescription relationship;
            relationship.name = o.value(QStringLiteral("name")).toString();
            relationship.destinationName = o.value(QStringLiteral("destination")).toString();
            relationship.inverseName = o.value(QStringLiteral("inverse")).toString();
            relationship.toMany = o.value(QStringLiteral("toMany")).toBool();
            // Only "cascade" and "noAction" are told apart. A missing rule, or any other text,
            // gives Nullify.
            const QString rule = o.value(QStringLiteral("deleteRule")).toString(QStringLiteral("nullify"));
            relationship.deleteRule = rule == QLatin1String("cascade") ? DeleteRule::Cascade
                                      : rule == QLatin1String("noAction") ? DeleteRule::NoAction
                                                                          : DeleteRule::Nullify;
            entity->m_relationships.push_back(relationship);
        }
        if (!model->add(std::move(entity), error))
            return nullptr;
    }
    if (!model->build(error))
        return nullptr;
    return model;
}

std::shared_ptr<const Model> Model::fromCompiled(const CompiledModel &compiled, Error *error)
{
    // Strings as UTF-8, as the JSON description holds them. The same text comes back many times
    // (entity names as parents, classes and destinations, members repeated across entities),
    // mostly as the very same literal of the generated tables: those share one string.
    QHash<const char *, QString> made;
    // Only a guess at the number of distinct literals, to spare rehashing. More than eight for
    // each entity still works.
    made.reserve(qsizetype(compiled.entityCount) * 8);
    // The key is the address of the literal, not its text. The same literal used for a name and
    // for a parent is converted once; equal text at two addresses makes two equal strings, which
    // costs memory but changes nothing. The characters are copied, so the strings do not depend on
    // the tables afterwards.
    auto text = [&made](const char *s) {
        // Null and empty text both become an empty QString, which is how build() recognises "no
        // parent" and "no inverse".
        if (!s || !*s)
            return QString();
        auto it = made.constFind(s);
        if (it == made.constEnd())
            it = made.insert(s, QString::fromUtf8(s));
        return it.value();
    };
    std::shared_ptr<Model> model(new Model);
    model->m_version = text(compiled.version);
    model->m_entities.reserve(compiled.entityCount);
    for (size_t i = 0; i < compiled.entityCount; ++i) {
        const CompiledModel::Entity &e = compiled.entities[i];
        auto entity = std::make_unique<EntityDescription>();
        entity->m_name = text(e.name);
        entity->m_className = text(e.className);
        entity->m_parentName = text(e.parent);
        entity->m_abstract = e.abstract;
        entity->m_attributes.reserve(e.attributeCount);
        for (size_t j = 0; j < e.attributeCount; ++j) {
            const CompiledModel::Attribute &a = e.attributes[j];
            AttributeDescription attribute;
            attribute.name = text(a.name);
            attribute.type = a.type;
            attribute.optional = a.optional;
            attribute.indexed = a.indexed;
            // With None the default stays an invalid QVariant, as it does for a JSON attribute
            // without one. Booleans travel in the integer field, where anything but 0 is true.
            switch (a.defaultKind) {
            case CompiledModel::DefaultKind::None: break;
            case CompiledModel::DefaultKind::Boolean: attribute.defaultValue = QVariant(a.defaultInteger != 0); break;
            case CompiledModel::DefaultKind::Integer: attribute.defaultValue = QVariant(qlonglong(a.defaultInteger)); break;
            case CompiledModel::DefaultKind::Double: attribute.defaultValue = QVariant(a.defaultDouble); break;
            case CompiledModel::DefaultKind::String: attribute.defaultValue = QVariant(text(a.defaultString)); break;
            }
            attribute.transformerName = text(a.transformer);
            entity->m_attributes.push_back(std::move(attribute));
        }
        entity->m_relationships.reserve(e.relationshipCount);
        for (size_t j = 0; j < e.relationshipCount; ++j) {
            const CompiledModel::Relationship &r = e.relationships[j];
            RelationshipDescription relationship;
            relationship.name = text(r.name);
            relationship.destinationName = text(r.destination);
            relationship.inverseName = text(r.inverse);
            relationship.toMany = r.toMany;
            relationship.deleteRule = r.deleteRule;
            entity->m_relationships.push_back(std::move(relationship));
        }
        if (!model->add(std::move(entity), error))
            return nullptr;
    }
    if (!model->build(error))
        return nullptr;
    return model;
}

// Takes ownership of the entity. On failure it is destroyed, and nothing has been entered in the
// model.
bool Model::add(std::unique_ptr<EntityDescription> entity, Error *error)
{
    if (entity->m_name.isEmpty() || m_byName.contains(entity->m_name)) {
        setError(error, modelError(QStringLiteral("An entity has no name or is declared twice: %1").arg(entity->m_name)));
        return false;
    }
    // Has to come before the move below, which empties `entity`. The plain pointer stays valid
    // when m_entities grows, because the vector moves the unique_ptrs and not the entities they
    // hold.
    m_byName.insert(entity->m_name, entity.get());
    m_entities.push_back(std::move(entity));
    return true;
}

// Runs once, after the last add(): a second run would add the inherited members and the family
// entries again. The steps depend on each other: inheritance order, then full member lists, then
// inverses, then columns, then join tables. On failure the model is left half linked, and both
// loaders drop it.
bool Model::build(Error *error)
{
    // Parents first, so inherited members come before an entity's own in every index.
    for (auto &entity : m_entities) {
        if (entity->m_parentName.isEmpty())
            continue;
        // Parents are looked up after all entities have been added, so an entity may be declared
        // before the one it inherits from.
        entity->m_parent = m_byName.value(entity->m_parentName);
        if (!entity->m_parent) {
            setError(error, modelError(QStringLiteral("%1 inherits from the unknown %2").arg(entity->m_name, entity->m_parentName)));
            return false;
        }
    }
    // Entities in an order where a parent precedes its children. Each pass places those whose
    // parent is already placed. With C under B, B under A, declared as C, B, A, the first pass
    // places A, the second B and the third C.
    std::vector<EntityDescription *> ordered;
    QSet<const EntityDescription *> placed;
    while (ordered.size() < m_entities.size()) {
        const size_t before = ordered.size();
        for (auto &entity : m_entities) {
            if (placed.contains(entity.get()) || (entity->m_parent && !placed.contains(entity->m_parent)))
                continue;
            ordered.push_back(entity.get());
            placed.insert(entity.get());
        }
        // A pass that places nothing can never be followed by one that does. What remains inherits
        // in a circle, which includes an entity that names itself as its parent.
        if (ordered.size() == before) {
            setError(error, modelError(QStringLiteral("The entities' inheritance has a cycle")));
            return false;
        }
    }
    for (EntityDescription *entity : ordered) {
        std::vector<AttributeDescription> own = std::move(entity->m_attributes);
        std::vector<RelationshipDescription> ownRelationships = std::move(entity->m_relationships);
        // A moved-from vector is valid but its content is unspecified, so it is emptied explicitly
        // before members are added to it again.
        entity->m_attributes.clear();
        entity->m_relationships.clear();
        // Inherited members keep the parent's places (they come first, in its order), so the
        // parent's name indexes are taken as they are and only the entity's own members added.
        size_t inheritedAttributes = 0;
        size_t inheritedRelationships = 0;
        if (const EntityDescription *parent = entity->m_parent) {
            // The parent is complete by now, so the copies arrive with their index and transformer
            // already set. That is why the loops that assign these begin after the inherited
            // members.
            entity->m_attributes = parent->m_attributes;
            entity->m_relationships = parent->m_relationships;
            entity->m_attributeIndex = parent->m_attributeIndex;
            entity->m_relationshipIndex = parent->m_relationshipIndex;
            inheritedAttributes = parent->m_attributes.size();
            inheritedRelationships = parent->m_relationships.size();
            entity->m_root = parent->m_root;
        } else {
            // Only an entity without a parent gets a table name. The columns of its descendants
            // are collected on it further down.
            entity->m_root = entity;
            entity->m_table = entity->m_name;
        }
        for (auto &a : own)
            entity->m_attributes.push_back(std::move(a));
        for (auto &r : ownRelationships)
            entity->m_relationships.push_back(std::move(r));
        // ManagedObject keeps its change marks in bitsets of MaximumMembers bits, one for each
        // member index. Exactly that many members still fit, as the highest index is one less.
        // Inherited members count towards the limit.
        if (entity->m_attributes.size() > EntityDescription::MaximumMembers
            || entity->m_relationships.size() > EntityDescription::MaximumMembers) {
            setError(error, modelError(QStringLiteral("%1 has more than %2 attributes or relationships")
                                           .arg(entity->m_name).arg(EntityDescription::MaximumMembers)));
            return false;
        }
        for (const RelationshipDescription &r : entity->m_relationships)
            entity->m_hasToMany = entity->m_hasToMany || r.toMany;
        for (size_t i = inheritedAttributes; i < entity->m_attributes.size(); ++i) {
            AttributeDescription &a = entity->m_attributes[i];
            a.index = int(i);
            // The index starts as a copy of the parent's, so this catches an attribute repeated
            // within the entity as well as one that redeclares an inherited attribute.
            if (entity->m_attributeIndex.contains(a.name)) {
                setError(error, modelError(QStringLiteral("%1.%2 is declared twice").arg(entity->m_name, a.name)));
                return false;
            }
            entity->m_attributeIndex.insert(a.name, int(i));
            if (a.type == AttributeType::Transformable) {
                // A transformable attribute that names no transformer gets the archiving one. The
                // name must be known to ValueTransformer by the time the model is built, or the
                // load fails here and not at the first read of a value.
                a.transformer = ValueTransformer::named(a.transformerName.isEmpty() ? QStringLiteral("ArchivedValueTransformer")
                                                                                    : a.transformerName);
                if (!a.transformer) {
                    setError(error, modelError(QStringLiteral("%1.%2 names the unknown transformer %3")
                                                   .arg(entity->m_name, a.name, a.transformerName)));
                    return false;
                }
            }
        }
        // An inherited relationship may still clash with an attribute of the entity's own.
        for (size_t i = 0; i < inheritedRelationships; ++i) {
            const RelationshipDescription &r = entity->m_relationships[i];
            if (entity->m_attributeIndex.contains(r.name)) {
                setError(error, modelError(QStringLiteral("%1.%2 is declared twice").arg(entity->m_name, r.name)));
                return false;
            }
        }
        for (size_t i = inheritedRelationships; i < entity->m_relationships.size(); ++i) {
            RelationshipDescription &r = entity->m_relationships[i];
            r.index = int(i);
            // Attributes and relationships share one set of names, since valueForKey() takes
            // either kind by name alone. The attribute index is complete at this point, so a clash
            // is found whichever was declared first.
            if (entity->m_relationshipIndex.contains(r.name) || entity->m_attributeIndex.contains(r.name)) {
                setError(error, modelError(QStringLiteral("%1.%2 is declared twice").arg(entity->m_name, r.name)));
                return false;
            }
            entity->m_relationshipIndex.insert(r.name, int(i));
        }
        // Enters the entity in its own family and in that of each ancestor. With C under B under
        // A, A ends up with A, B, C, then B with B, C, and C with itself. As parents come first in
        // the order, a family begins with the entity it belongs to.
        for (const EntityDescription *e = entity; e; e = e->m_parent)
            const_cast<EntityDescription *>(e)->m_family.push_back(entity);
    }
    // Destinations and inverses, now that every entity has its full member lists.
    for (EntityDescription *entity : ordered) {
        for (RelationshipDescription &r : entity->m_relationships) {
            // Inherited copies are resolved as well, so each entity's relationships can be used
            // without going to the parent.
            r.destination = m_byName.value(r.destinationName);
            if (!r.destination) {
                setError(error, modelError(QStringLiteral("%1.%2 points at the unknown %3").arg(entity->m_name, r.name, r.destinationName)));
                return false;
            }
            // The inverse may be one that the destination inherits, which is why this waits for
            // the full member lists. The pointer goes into the destination's vector, so no
            // relationship may be added or removed from here on.
            r.inverse = r.inverseName.isEmpty() ? nullptr : r.destination->relationship(r.inverseName);
            // A to-one relationship may go without an inverse, as it has a column of its own. A
            // to-many has none, so it depends on the other side to hold the link. An inverse that
            // is named but not found is refused for both kinds.
            if (!r.inverse && (r.toMany || !r.inverseName.isEmpty())) {
                setError(error, modelError(QStringLiteral("%1.%2 needs an inverse on %3").arg(entity->m_name, r.name, r.destinationName)));
                return false;
            }
        }
    }
    // Each root's table: the columns of every entity in its family. Siblings share a column when
    // they declare a member of the same name and storage; a name that differs only in case (which
    // SQLite cannot tell apart) or in storage gets a column of its own.
    auto place = [](EntityDescription *root, const EntityDescription *entity, const QString &name, const QString &type) {
        // Both name and storage must match exactly for a column to be shared. m_columns and
        // m_columnTypes run in parallel, and the position returned counts for both.
        for (int i = 0; i < root->m_columns.size(); ++i) {
            if (root->m_columns.at(i) == name && root->m_columnTypes.at(i) == type)
                return i;
        }
        QString column = name;
        auto taken = [&](const QString &candidate) {
            // Equal without case means equal in length: most names are told apart by that alone.
            for (const QString &c : std::as_const(root->m_columns))
                if (c.size() == candidate.size() && c.compare(candidate, Qt::CaseInsensitive) == 0)
                    return true;
            // The key and entity columns of the table are not in m_columns, so their names are
            // kept free here. An attribute called "z_pk" on an entity Note is stored as
            // "Note_z_pk".
            return candidate.compare(QLatin1String("Z_PK"), Qt::CaseInsensitive) == 0
                   || candidate.compare(QLatin1String("Z_ENT"), Qt::CaseInsensitive) == 0;
        };
        // Suppose one sibling has stored `size` as INTEGER and Photo now declares `size` as a
        // string. The name is taken, so Photo's column becomes "Photo_size". If that is taken too,
        // the loop below tries "Photo_size2", then "Photo_size3", until one is free.
        if (taken(column))
            column = entity->m_name + QLatin1Char('_') + name;
        for (int n = 2; taken(column); ++n)
            column = entity->m_name + QLatin1Char('_') + name + QString::number(n);
        root->m_columns.append(column);
        root->m_columnTypes.append(type);
        return int(root->m_columns.size() - 1);
    };
    // Members are placed by the entity that declares them; inherited copies are filled in below.
    for (EntityDescription *entity : ordered) {
        EntityDescription *root = const_cast<EntityDescription *>(entity->m_root);
        // The parent's list is a prefix of the entity's own, so its length is the number of
        // inherited members.
        const size_t inheritedAttributes = entity->m_parent ? entity->m_parent->m_attributes.size() : 0;
        const size_t inheritedRelationships = entity->m_parent ? entity->m_parent->m_relationships.size() : 0;
        for (size_t i = 0; i < entity->m_attributes.size(); ++i) {
            AttributeDescription &a = entity->m_attributes[i];
            if (i < inheritedAttributes) {
                // The parent was placed earlier in this same loop. Calling place() again for the
                // copy could give a renamed member a second column, and parent and child would
                // then read different ones.
                a.column = entity->m_parent->m_attributes[i].column;
            } else {
                a.column = place(root, entity, a.name, columnType(a.type));
            }
            a.columnName = root->m_columns.at(a.column);
            // An index belongs to the column and not to one entity, so it is listed once even when
            // inherited or shared. One sibling that asks for it is enough to index the column for
            // all that share it.
            if (a.indexed && !root->m_indexedColumns.contains(a.columnName))
                root->m_indexedColumns.append(a.columnName);
        }
        for (size_t i = 0; i < entity->m_relationships.size(); ++i) {
            RelationshipDescription &r = entity->m_relationships[i];
            // A to-many relationship has no column in its own table: its members are found through
            // the inverse side or a join table.
            if (r.toMany)
                continue;
            // "FK" is a storage kind that columnType() never returns, so a relationship can share
            // a column with a sibling's relationship of the same name but never with an attribute.
            if (i < inheritedRelationships)
                r.column = entity->m_parent->m_relationships[i].column;
            else
                r.column = place(root, entity, r.name, QStringLiteral("FK"));
            r.columnName = root->m_columns.at(r.column);
            // To-one columns are indexed without being asked, unlike attributes, which need the
            // flag.
            if (!root->m_indexedColumns.contains(r.columnName))
                root->m_indexedColumns.append(r.columnName);
        }
    }
    // Inherited copies point at the parent's inverses; each entity's own are looked up again.
    for (EntityDescription *entity : ordered)
        for (RelationshipDescription &r : entity->m_relationships)
            r.inverse = r.inverseName.isEmpty() ? nullptr : r.destination->relationship(r.inverseName);
    // Many-to-many pairs share one join table, owned by the side whose "Entity.relationship" sorts first.
    QSet<QString> joins;
    // The set keeps a join table from being listed twice. Copies inherited by sub-entities get the
    // same owner and table name as the original, so they can be used alike, but do not add an
    // entry.
    for (EntityDescription *entity : ordered) {
        for (RelationshipDescription &r : entity->m_relationships) {
            if (!r.isManyToMany())
                continue;
            // The side declared on the entity that declares it (not an inherited copy).
            const EntityDescription *declaring = entity;
            // Climbs to the topmost ancestor that has the relationship. A copy on a sub-entity
            // thereby builds the same name as the original and leads to the same table.
            while (declaring->m_parent && declaring->m_parent->relationship(r.name))
                declaring = declaring->m_parent;
            const EntityDescription *inverseDeclaring = r.destination;
            while (inverseDeclaring->m_parent && inverseDeclaring->m_parent->relationship(r.inverseName))
                inverseDeclaring = inverseDeclaring->m_parent;
            const QString mine = declaring->m_name + QLatin1Char('_') + r.name;
            const QString theirs = inverseDeclaring->m_name + QLatin1Char('_') + r.inverseName;
            // Both sides make the same comparison and so agree without consulting each other. For
            // Tag.items and Item.tags, "Item_tags" sorts before "Tag_items": Item's side is the
            // owner, and both use the table "Z_Item_tags".
            r.joinOwner = mine < theirs;
            r.joinTable = QStringLiteral("Z_") + (r.joinOwner ? mine : theirs);
            if (r.joinOwner && declaring == entity && !joins.contains(r.joinTable)) {
                joins.insert(r.joinTable);
                // Recorded from the entity that declares the relationship. The pointer leads into
                // its member vector, which no longer changes.
                m_joinTables.push_back({r.joinTable, &r});
            }
        }
    }
    return true;
}

const EntityDescription *Model::entity(const QString &name) const
{
    return m_byName.value(name);
}

std::vector<const EntityDescription *> Model::roots() const
{
    // In the order the entities were declared, which need not be the parents-first order used
    // while building.
    std::vector<const EntityDescription *> result;
    for (const auto &e : m_entities)
        if (!e->m_parent)
            result.push_back(e.get());
    return result;
}

// The record holds inherited members under each entity too. Defaults, optional and indexed flags,
// delete rules and inverses are left out, so changing one of those alone leaves the record as it
// was.
QVariantMap Model::schema() const
{
    QVariantMap entities;
    for (const auto &e : m_entities) {
        QVariantMap attributes;
        for (const AttributeDescription &a : e->attributes())
            attributes.insert(a.name, storedAttributeForm(a));
        QVariantMap relationships;
        for (const RelationshipDescription &r : e->relationships())
            relationships.insert(r.name, QVariantMap{{QStringLiteral("destination"), r.destinationName},
                                                     {QStringLiteral("toMany"), r.toMany}});
        entities.insert(e->name(), QVariantMap{{QStringLiteral("root"), e->root()->name()},
                                               {QStringLiteral("attributes"), attributes},
                                               {QStringLiteral("relationships"), relationships}});
    }
    return QVariantMap{{QStringLiteral("entities"), entities}};
}

namespace {

// Writes the schema record into a buffer sized beforehand for the whole text, so each piece is
// copied in place without a capacity check or a call per character. Names are checked as they
// are copied: one with a character that the compact writer of QJsonDocument would escape or
// encode makes the writer fail, and the caller takes that writer instead.
class SchemaWriter
{
public:
    explicit SchemaWriter(qsizetype capacity)
    {
        // m_at and m_end point into this buffer, so m_bytes must not be resized or shared until
        // take().
        m_bytes.resize(capacity);
        m_at = m_bytes.data();
        m_end = m_at + capacity;
    }

    bool failed() const { return m_failed; }

    template<size_t N>
    void put(const char (&text)[N])
    {
        // The array includes the literal's closing zero, which must not reach the output.
        putBytes(text, N - 1);
    }
    void putBytes(const char *text, size_t size)
    {
        // Failure sticks: after the first one, later calls write nothing, so callers can make a
        // run of puts and ask failed() once at the end.
        if (m_failed || qsizetype(size) > m_end - m_at) {
            m_failed = true;
            return;
        }
        std::memcpy(m_at, text, size);
        m_at += size;
    }
    // Characters that JSON writes as they are, copied as they stand.
    void putPlain(QStringView text)
    {
        // The characters let through take one byte each, so the count of UTF-16 units is also the
        // count of bytes needed. Testing it once here lets the loops below write without further
        // checks.
        if (m_failed || text.size() > m_end - m_at) {
            m_failed = true;
            return;
        }
        const char16_t *from = text.utf16();
        const char16_t *const end = from + text.size();
        // A local cursor: m_at moves only when the whole text has been accepted.
        char *at = m_at;
#ifdef __SSE2__
        // Eight characters at a time: each above 0x1f and below 0x7f (compared as signed 16-bit
        // numbers, so everything from 0x8000 up fails too), and neither a quote nor a backslash.
        for (; end - from >= 8; from += 8, at += 8) {
            // The unaligned load is needed, as a string view may begin anywhere within a string.
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from));
            const __m128i inRange = _mm_and_si128(_mm_cmpgt_epi16(v, _mm_set1_epi16(0x1f)), _mm_cmplt_epi16(v, _mm_set1_epi16(0x7f)));
            const __m128i special = _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16(u'"')), _mm_cmpeq_epi16(v, _mm_set1_epi16(u'\\')));
            // The mask has two bits for each character, so 0xffff means that all eight passed.
            if (_mm_movemask_epi8(_mm_andnot_si128(special, inRange)) != 0xffff) {
                m_failed = true;
                return;
            }
            // Narrows eight 16-bit units to bytes and stores just the lower eight, so nothing is
            // written beyond the space checked above.
            _mm_storel_epi64(reinterpret_cast<__m128i *>(at), _mm_packus_epi16(v, v));
        }
#endif
        // Takes what the blocks leave over, or the whole text where SSE2 is not available. A name
        // of 19 characters goes through two blocks and three rounds here. Both loops must accept
        // the same characters, or the result would depend on a name's length.
        for (; from != end; ++from) {
            // Worked through the test below: 0x1f minus 0x20 wraps to 0xffff and is refused, 0x7e
            // gives 0x5e and passes, 0x7f gives 0x5f and is refused.
            const char16_t u = *from;
            // Below 0x20 and from 0x7f up, the subtraction wraps or exceeds the range.
            if (char16_t(u - 0x20) >= 0x5f || u == u'"' || u == u'\\') {
                m_failed = true;
                return;
            }
            *at++ = char(u);
        }
        m_at = at;
    }
    void putString(QStringView text)
    {
        put("\"");
        putPlain(text);
        put("\"");
    }
    QByteArray take()
    {
        // Cuts the buffer, sized generously, back to what was written. The buffer then leaves the
        // writer, so this comes last and only after failed() has said no.
        m_bytes.truncate(m_at - m_bytes.constData());
        return std::move(m_bytes);
    }

private:
    QByteArray m_bytes;
    char *m_at = nullptr;
    char *m_end = nullptr;
    bool m_failed = false;
};

// attributeTypeName() as the record spells it.
QLatin1StringView storedTypeName(AttributeType type)
{
    // Returns views of literals, so no string is allocated for each attribute. A new type has to
    // be added here and in attributeTypeName(), or the two ways of writing the record would
    // differ.
    switch (type) {
    case AttributeType::String: return QLatin1StringView("string");
    case AttributeType::Integer16: return QLatin1StringView("int16");
    case AttributeType::Integer32: return QLatin1StringView("int32");
    case AttributeType::Integer64: return QLatin1StringView("int64");
    case AttributeType::Double: return QLatin1StringView("double");
    case AttributeType::Float: return QLatin1StringView("float");
    case AttributeType::Boolean: return QLatin1StringView("bool");
    case AttributeType::Date: return QLatin1StringView("date");
    case AttributeType::Binary: return QLatin1StringView("binary");
    case AttributeType::Transformable: return QLatin1StringView("transformable");
    }
    return {};
}

// QString's order (UTF-16 units, then length), written out: these names are short and mostly
// differ early, where the library's comparison costs a call and its set-up each time.
bool nameBefore(const QString &a, const QString &b)
{
    // Only the common length is compared first, and a tie there goes to the shorter name: "tab"
    // comes before "tabs". Units are compared by number, so "Zoom" comes before "alpha".
    const qsizetype n = std::min(a.size(), b.size());
    const char16_t *x = QStringView(a).utf16();
    const char16_t *y = QStringView(b).utf16();
    for (qsizetype i = 0; i < n; ++i)
        if (x[i] != y[i])
            return x[i] < y[i];
    return a.size() < b.size();
}

// The items of `range`, in `sorted` (kept between calls, so its storage is reused), in the order
// QVariantMap (and so the JSON object) keeps its keys. Insertion sort: stable, and no buffer of
// its own for these short lists, which are mostly declared in order already.
template<typename Item, typename Range, typename NameOf>
void sortByName(std::vector<const Item *> &sorted, const Range &range, NameOf nameOf)
{
    // Clearing keeps the vector's capacity. The pointers collected next lead into `range`, which
    // must outlive their use.
    sorted.clear();
    for (const auto &item : range)
        sorted.push_back(&item);
    for (size_t i = 1; i < sorted.size(); ++i) {
        const Item *item = sorted[i];
        size_t j = i;
        // Stops at an equal name, because nameBefore() is strict. Duplicates thus stay in their
        // declared order, which the step below relies on to tell the later one.
        for (; j > 0 && nameBefore(nameOf(*item), nameOf(*sorted[j - 1])); --j)
            sorted[j] = sorted[j - 1];
        sorted[j] = item;
    }
    // A later duplicate replaces an earlier one in a map: keep the last of each name.
    size_t kept = 0;
    // An entry is dropped when the next one has the same name. From a, a, b the first a goes, the
    // second moves to the front and b follows, leaving two.
    for (size_t i = 0; i < sorted.size(); ++i)
        if (i + 1 == sorted.size() || nameOf(*sorted[i]) != nameOf(*sorted[i + 1]))
            sorted[kept++] = sorted[i];
    sorted.resize(kept);
}

} // namespace

QByteArray Model::schemaText() const
{
    // Room for the whole record: every name and fixed piece at its longest (a longer text fails
    // the writer and takes the document writer, so this need not be exact).
    qsizetype capacity = 32;
    // The constants cover the fixed text around the names. An attribute needs at most 20
    // characters: 13 for "transformable", and 7 for the comma, quotes, colon and space. A
    // relationship needs up to 37 of its 48, an entity 50 of its 64. If the record gains a key or
    // a longer type name, raise these, or schemaText() will always end in the slower writer.
    for (const auto &e : m_entities) {
        capacity += 2 * e->name().size() + e->root()->name().size() + 64;
        for (const AttributeDescription &a : e->attributes())
            capacity += a.name.size() + a.columnName.size() + 24;
        for (const RelationshipDescription &r : e->relationships())
            capacity += r.name.size() + r.destinationName.size() + 48;
    }
    SchemaWriter out(capacity);
    out.put("{\"entities\":{");
    // The items sorted are the unique_ptrs themselves, so this holds pointers to them, and
    // reaching an entity takes two dereferences.
    std::vector<const std::unique_ptr<EntityDescription> *> entities;
    sortByName(entities, m_entities, [](const std::unique_ptr<EntityDescription> &e) -> const QString & { return e->name(); });
    // Declared outside the loop so that their storage serves one entity after another.
    std::vector<const AttributeDescription *> attributes;
    std::vector<const RelationshipDescription *> relationships;
    // Stops early after a failure, as the text written so far will be thrown away.
    for (size_t i = 0; i < entities.size() && !out.failed(); ++i) {
        const EntityDescription &e = **entities[i];
        if (i)
            out.put(",");
        out.putString(e.name());
        // The keys must come in sorted order, as a map would hold them: attributes, relationships,
        // root, and within a relationship destination before toMany. A new key goes in its sorted
        // place, not at the end.
        out.put(":{\"attributes\":{");
        sortByName(attributes, e.attributes(), [](const AttributeDescription &a) -> const QString & { return a.name; });
        for (size_t j = 0; j < attributes.size(); ++j) {
            if (j)
                out.put(",");
            out.putString(attributes[j]->name);
            // storedAttributeForm(), without making the text first.
            out.put(":\"");
            const QLatin1StringView type = storedTypeName(attributes[j]->type);
            out.putBytes(type.data(), size_t(type.size()));
            out.put(" ");
            out.putPlain(attributes[j]->columnName);
            out.put("\"");
        }
        out.put("},\"relationships\":{");
        sortByName(relationships, e.relationships(), [](const RelationshipDescription &r) -> const QString & { return r.name; });
        for (size_t j = 0; j < relationships.size(); ++j) {
            if (j)
                out.put(",");
            out.putString(relationships[j]->name);
            out.put(":{\"destination\":");
            out.putString(relationships[j]->destinationName);
            if (relationships[j]->toMany)
                out.put(",\"toMany\":true}");
            else
                out.put(",\"toMany\":false}");
        }
        out.put("},\"root\":");
        out.putString(e.root()->name());
        out.put("}");
    }
    out.put("}}");
    // Reached when a name holds a quote, a backslash, a control character or anything beyond
    // ASCII, or when the text outgrew its buffer. The document writer starts over from schema()
    // and does the escaping. For plain names both ways give the same bytes, so callers need not
    // know which one ran.
    if (out.failed())
        return QJsonDocument::fromVariant(schema()).toJson(QJsonDocument::Compact);
    return out.take();
}

void ClassRegistry::add(const QString &entityName, Entry entry)
{
    ClassRegistryData &data = classRegistry();
    QMutexLocker lock(&data.mutex);
    // A second entry for the same entity name replaces the first.
    data.entries.insert(entityName, std::move(entry));
}

const ClassRegistry::Entry *ClassRegistry::find(const QString &entityName)
{
    ClassRegistryData &data = classRegistry();
    QMutexLocker lock(&data.mutex);
    auto it = data.entries.constFind(entityName);
    return it == data.entries.constEnd() ? nullptr : &it.value();
}

} // namespace platform::store
