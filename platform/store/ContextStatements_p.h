#pragma once

#include "platform/store/Model.h"
#include "platform/store/SqliteConnection_p.h"

#include <QByteArray>

#include <memory>
#include <unordered_map>

namespace platform::store {

// A context's fixed statements of one entity, prepared at their first use.
struct EntityStatements
{
    QByteArray name; // the Z_ENT value, UTF-8
    Statement insert;
    // Many objects of the entity in one statement, as many rows as the entity's values allow.
    Statement insertMany;
    Statement selectByKey; // of a root: its row by Z_PK, as RowReader reads it
    // Of a root: the rows whose keys are bound as one JSON array.
    Statement removeMany;
};

// A context's fixed statements of one to-many relationship. The owners whose members are read
// are bound as one JSON array, so the text is the same for any number of them.
struct RelationshipStatements
{
    Statement members;
    // Many-to-many, on the owning side: the join table's rows.
    Statement joinAdd;
    Statement joinRemove;
    // Many-to-many: every join row of the objects on this side whose keys are bound as one JSON array.
    Statement joinRemoveAllMany;
};

// One connection's fixed statements, per entity and relationship, made at their first use.
class StatementSet
{
public:
    EntityStatements &of(const EntityDescription *entity)
    {
        std::unique_ptr<EntityStatements> &slot = m_entities[entity];
        if (!slot) {
            slot = std::make_unique<EntityStatements>();
            slot->name = entity->name().toUtf8();
        }
        return *slot;
    }
    RelationshipStatements &of(const RelationshipDescription *relationship)
    {
        std::unique_ptr<RelationshipStatements> &slot = m_relationships[relationship];
        if (!slot)
            slot = std::make_unique<RelationshipStatements>();
        return *slot;
    }
    void clear()
    {
        m_entities.clear();
        m_relationships.clear();
    }

private:
    std::unordered_map<const EntityDescription *, std::unique_ptr<EntityStatements>> m_entities;
    std::unordered_map<const RelationshipDescription *, std::unique_ptr<RelationshipStatements>> m_relationships;
};

// The statement in `slot`, prepared from `sql()` the first time; null with `error` set when it
// does not compile.
template <class MakeSql>
sqlite3_stmt *fixedStatement(Statement &slot, SqliteConnection &connection, MakeSql &&sql, Error *error)
{
    if (!slot)
        slot = connection.prepare(sql(), error);
    return slot.get();
}

} // namespace platform::store
