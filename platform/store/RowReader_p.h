#pragma once

#include "platform/store/Model.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <bitset>
#include <vector>

struct sqlite3_stmt;

namespace platform::store {

// The stored state of one object: what a row holds, or what a parent context hands a child.
struct Snapshot
{
    const EntityDescription *entity = nullptr;
    qint64 key = 0;
    std::vector<QVariant> values;
    std::vector<qint64> toOne;
    // A partial snapshot holds only the attributes marked in `loaded` (its to-one keys all);
    // the object made from it stays a fault for the others.
    bool partial = false;
    std::bitset<EntityDescription::MaximumMembers> loaded;
};

using AttributeMask = std::bitset<EntityDescription::MaximumMembers>;

// What looking for a stored object found: it, nothing (the row is gone), or no answer (the
// store could not be read, which says nothing about the row).
enum class ReadOutcome { Found, Missing, Failed };

// Decodes the rows of one inheritance root. Every statement that reads objects selects
// rowColumns(): the key, the entity name, then the root's table columns; anything else follows.
class RowReader
{
public:
    static constexpr int KeyColumn = 0;
    static constexpr int EntityColumn = 1;
    static constexpr int FirstValueColumn = 2;

    RowReader(const Model &model, const EntityDescription *root) : m_model(model), m_root(root) {}

    // The columns to select, each prefixed with `alias` and a dot when one is given.
    static QStringList rowColumns(const EntityDescription *root, const QString &alias);
    // The column after the row's own ones.
    static int columnAfterRow(const EntityDescription *root) { return FirstValueColumn + int(root->tableColumns().size()); }

    qint64 key(sqlite3_stmt *statement) const;
    // The current row's entity; null when the row names none of this root's entities.
    const EntityDescription *entity(sqlite3_stmt *statement);
    // The row's values and to-one keys as the entity types them.
    static void decode(sqlite3_stmt *statement, const EntityDescription *entity, Snapshot *snapshot);
    // One column as the attribute types it (what an object read from the row answers).
    static QVariant typedValue(sqlite3_stmt *statement, int column, const AttributeDescription &attribute);
    // As decode, for the attributes in `wanted` only: a partial snapshot.
    static void decodePartial(sqlite3_stmt *statement, const EntityDescription *entity, const AttributeMask &wanted,
                              Snapshot *snapshot);

private:
    const Model &m_model;
    const EntityDescription *m_root;
    QByteArray m_lastName;
    const EntityDescription *m_lastEntity = nullptr;
};

} // namespace platform::store
