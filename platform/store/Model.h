#pragma once

#include "platform/foundation/Error.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace platform::store {

class ManagedObject;
class ValueTransformer;

enum class AttributeType { String, Integer16, Integer32, Integer64, Double, Float, Boolean, Date, Binary, Transformable };

enum class DeleteRule { Nullify, Cascade, NoAction };

struct AttributeDescription
{
    QString name;
    AttributeType type = AttributeType::String;
    bool optional = true;
    bool indexed = false;
    QVariant defaultValue;
    QString transformerName; // Transformable only
    const ValueTransformer *transformer = nullptr;
    int index = -1;          // in the owning entity, inherited attributes first
    int column = -1;         // in the root table's column list
    QString columnName;      // SQLite's names ignore case, so it may differ from `name`
};

class EntityDescription;

struct RelationshipDescription
{
    QString name;
    QString destinationName;
    QString inverseName;
    bool toMany = false;
    DeleteRule deleteRule = DeleteRule::Nullify;
    const EntityDescription *destination = nullptr;
    const RelationshipDescription *inverse = nullptr;
    int index = -1;  // in the owning entity, inherited relationships first
    int column = -1; // to-one: the foreign-key column in the root table
    QString columnName;
    // Many-to-many: the join table, and whether this side is its first column.
    QString joinTable;
    bool joinOwner = false;

    bool isManyToMany() const { return toMany && inverse && inverse->toMany; }
};

// One entity of the model: its attributes and relationships (inherited ones included) and where
// they are stored in its inheritance root's table.
class EntityDescription
{
public:
    // Attributes, and relationships, per entity (inherited ones included).
    static constexpr size_t MaximumMembers = 128;
    bool hasToManyRelationships() const { return m_hasToMany; }
    const QString &name() const { return m_name; }
    const QString &className() const { return m_className; }
    const EntityDescription *parent() const { return m_parent; }
    const EntityDescription *root() const { return m_root; }
    bool isAbstract() const { return m_abstract; }
    bool isKindOf(const EntityDescription *other) const;
    // This entity and every entity below it.
    const std::vector<const EntityDescription *> &family() const { return m_family; }

    const std::vector<AttributeDescription> &attributes() const { return m_attributes; }
    const std::vector<RelationshipDescription> &relationships() const { return m_relationships; }
    const AttributeDescription *attribute(const QString &name) const;
    const RelationshipDescription *relationship(const QString &name) const;
    int attributeIndex(const QString &name) const;
    int relationshipIndex(const QString &name) const;

    // Root only: the table and its columns after Z_PK and Z_ENT.
    const QString &tableName() const { return m_root->m_table; }
    const QStringList &tableColumns() const { return m_root->m_columns; }
    // TEXT, INTEGER, REAL, BLOB, or FK for a to-one relationship's key.
    const QStringList &tableColumnTypes() const { return m_root->m_columnTypes; }
    const QStringList &indexedColumns() const { return m_root->m_indexedColumns; }

private:
    friend class Model;
    QString m_name;
    QString m_className;
    QString m_parentName;
    bool m_abstract = false;
    bool m_hasToMany = false;
    const EntityDescription *m_parent = nullptr;
    const EntityDescription *m_root = nullptr;
    std::vector<const EntityDescription *> m_family;
    std::vector<AttributeDescription> m_attributes;
    std::vector<RelationshipDescription> m_relationships;
    QHash<QString, int> m_attributeIndex;
    QHash<QString, int> m_relationshipIndex;
    QString m_table;
    QStringList m_columns;
    QStringList m_columnTypes;
    QStringList m_indexedColumns;
};

// A model description compiled into the program: the store's code generator writes these tables
// from the JSON description at build time, so a start reads no text to build its model.
struct CompiledModel
{
    enum class DefaultKind { None, Boolean, Integer, Double, String };
    struct Attribute
    {
        const char *name;
        AttributeType type;
        bool optional;
        bool indexed;
        DefaultKind defaultKind;
        qint64 defaultInteger; // Boolean and Integer
        double defaultDouble;
        const char *defaultString;
        const char *transformer; // empty when none is named
    };
    struct Relationship
    {
        const char *name;
        const char *destination;
        const char *inverse; // empty when there is none
        bool toMany;
        DeleteRule deleteRule;
    };
    struct Entity
    {
        const char *name;
        const char *className;
        const char *parent; // empty for a root
        bool abstract;
        const Attribute *attributes;
        size_t attributeCount;
        const Relationship *relationships;
        size_t relationshipCount;
    };
    const char *version;
    const Entity *entities;
    size_t entityCount;
};

// The object model: every entity, read from a model description (JSON) or its compiled form.
class Model
{
public:
    static std::shared_ptr<const Model> load(const QString &path, Error *error = nullptr);
    static std::shared_ptr<const Model> fromJson(const QByteArray &json, Error *error = nullptr);
    // The same model as fromJson() of the description the tables were generated from.
    static std::shared_ptr<const Model> fromCompiled(const CompiledModel &compiled, Error *error = nullptr);

    ~Model();

    const EntityDescription *entity(const QString &name) const;
    const std::vector<std::unique_ptr<EntityDescription>> &entities() const { return m_entities; }
    std::vector<const EntityDescription *> roots() const;
    // The schema the coordinator writes into a store and compares at open.
    QVariantMap schema() const;
    // That schema as the store keeps it: compact JSON, keys in order. Written directly, without
    // building the document, since every open compares it with the stored record.
    QByteArray schemaText() const;
    QString version() const { return m_version; }

    struct JoinTable
    {
        QString name;
        const RelationshipDescription *owner; // its source is the first column
    };
    const std::vector<JoinTable> &joinTables() const { return m_joinTables; }

private:
    Model() = default;
    // Takes an entity as declared; false, with `error` set, when it has no name or one taken.
    bool add(std::unique_ptr<EntityDescription> entity, Error *error);
    bool build(Error *error);
    std::vector<std::unique_ptr<EntityDescription>> m_entities;
    QHash<QString, EntityDescription *> m_byName;
    std::vector<JoinTable> m_joinTables;
    QString m_version;
};

// Maps entity names to the C++ classes that the generated registration code provides, so a
// context creates a ZLDICell for a "ZLDICell" row.
class ClassRegistry
{
public:
    using Factory = std::function<ManagedObject *()>;
    struct Entry
    {
        Factory factory;
        QStringList attributeNames;    // in generated index order, to check against the model
        QStringList relationshipNames;
    };
    static void add(const QString &entityName, Entry entry);
    static const Entry *find(const QString &entityName);
};

QString attributeTypeName(AttributeType type);
// How the store records an attribute: its type and its column.
QString storedAttributeForm(const AttributeDescription &attribute);

} // namespace platform::store
