#pragma once

#include "platform/store/SqliteConnection_p.h"

#include <QByteArray>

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
