#include "platform/store/RowReader_p.h"

#include "platform/store/SqliteConnection_p.h"
#include "platform/store/StorageValue_p.h"

#include <sqlite3.h>

namespace platform::store {

QStringList RowReader::rowColumns(const EntityDescription *root, const QString &alias)
{
    const QString prefix = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    QStringList columns{prefix + QStringLiteral("Z_PK"), prefix + QStringLiteral("Z_ENT")};
    for (const QString &c : root->tableColumns())
        columns << prefix + quoted(c);
    return columns;
}

qint64 RowReader::key(sqlite3_stmt *statement) const
{
    return sqlite3_column_int64(statement, KeyColumn);
}

const EntityDescription *RowReader::entity(sqlite3_stmt *statement)
{
    const char *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, EntityColumn));
    const QString name = text ? QString::fromUtf8(text, sqlite3_column_bytes(statement, EntityColumn)) : QString();
    // Rows come grouped by entity often enough that one remembered name saves most look-ups.
    if (name != m_lastName || !m_lastEntity) {
        m_lastName = name;
        m_lastEntity = m_model.entity(name);
        if (m_lastEntity && m_lastEntity->root() != m_root)
            m_lastEntity = nullptr;
    }
    return m_lastEntity;
}

void RowReader::decode(sqlite3_stmt *statement, const EntityDescription *entity, Snapshot *snapshot)
{
    snapshot->entity = entity;
    snapshot->values.resize(entity->attributes().size());
    for (const AttributeDescription &a : entity->attributes())
        snapshot->values[size_t(a.index)] = fromStorage(a, columnValue(statement, FirstValueColumn + a.column));
    snapshot->toOne.assign(entity->relationships().size(), 0);
    for (const RelationshipDescription &r : entity->relationships())
        if (!r.toMany)
            snapshot->toOne[size_t(r.index)] = sqlite3_column_int64(statement, FirstValueColumn + r.column);
}

} // namespace platform::store
