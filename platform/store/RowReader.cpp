/*
 * Turns the current row of an SQLite statement into typed values and object snapshots. The column
 * list built here fixes the positions that the readers count on, so a statement has to select
 * those columns first and in that order. For a row, the entity is resolved first, because its
 * attribute and relationship descriptions then tell the decoders which columns to read and where
 * to put the results. Full and partial decoding and the single-column reader share one conversion,
 * so a value has the same type whichever way it is read. Only the entity look-up keeps state
 * between rows.
 */
#include "platform/store/RowReader_p.h"

#include "platform/store/SqliteConnection_p.h"
#include "platform/store/StorageValue_p.h"

#include <sqlite3.h>

#include <QDateTime>

namespace platform::store {

namespace {

// A column as the attribute types it: what fromStorage(columnValue()) answers, without the
// intermediate value for the common pairs of attribute type and stored type.
QVariant typedColumn(sqlite3_stmt *statement, int index, const AttributeDescription &a)
{
    // Asked before any value is read: after sqlite3_column_text() or a similar call has converted
    // the column, SQLite no longer defines what the type answers.
    const int stored = sqlite3_column_type(statement, index);
    if (stored == SQLITE_NULL)
        return {};
    switch (a.type) {
    case AttributeType::String:
        if (stored == SQLITE_TEXT)
            return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, index)),
                                     sqlite3_column_bytes(statement, index));
        break;
    case AttributeType::Integer16:
    case AttributeType::Integer32:
        if (stored == SQLITE_INTEGER)
            return int(sqlite3_column_int64(statement, index));
        break;
    case AttributeType::Integer64:
        if (stored == SQLITE_INTEGER)
            return qint64(sqlite3_column_int64(statement, index));
        break;
    case AttributeType::Double:
        if (stored == SQLITE_FLOAT)
            return sqlite3_column_double(statement, index);
        break;
    case AttributeType::Float:
        if (stored == SQLITE_FLOAT)
            return float(sqlite3_column_double(statement, index));
        break;
    case AttributeType::Boolean:
        if (stored == SQLITE_INTEGER)
            return sqlite3_column_int64(statement, index) != 0;
        break;
    case AttributeType::Date:
        // The stored integer counts milliseconds from the Unix epoch: 1500 becomes 1.5 seconds
        // after it.
        if (stored == SQLITE_INTEGER)
            return QDateTime::fromMSecsSinceEpoch(sqlite3_column_int64(statement, index));
        break;
    default:
        break;
    }
    // Reached for types without a shortcut and for a stored type that differs from the expected
    // one, such as a Double attribute whose column holds the integer 3.
    return fromStorage(a, columnValue(statement, index));
}

} // namespace

QVariant RowReader::typedValue(sqlite3_stmt *statement, int column, const AttributeDescription &attribute)
{
    return typedColumn(statement, column, attribute);
}

QStringList RowReader::rowColumns(const EntityDescription *root, const QString &alias)
{
    // With the alias "t0" the list starts t0.Z_PK, t0.Z_ENT; without one the names stand bare.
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
    // The text is fetched before its byte count, so that the count is for the UTF-8 form.
    const char *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, EntityColumn));
    const QByteArrayView name = text ? QByteArrayView(text, sqlite3_column_bytes(statement, EntityColumn)) : QByteArrayView();
    // Rows come grouped by entity often enough that one remembered name saves most look-ups;
    // the name is compared in its stored bytes, so a row of the same entity costs no text.
    if (!m_lastEntity || name != QByteArrayView(m_lastName)) {
        // Copied, because the view points into SQLite's memory, which lasts only until the
        // statement moves on.
        m_lastName = name.toByteArray();
        m_lastEntity = m_model.entity(QString::fromUtf8(name));
        // An entity of another root has column positions that do not fit this row.
        if (m_lastEntity && m_lastEntity->root() != m_root)
            m_lastEntity = nullptr;
    }
    return m_lastEntity;
}

// Leaves the snapshot's key, `partial` and `loaded` as the caller set them.
void RowReader::decode(sqlite3_stmt *statement, const EntityDescription *entity, Snapshot *snapshot)
{
    snapshot->entity = entity;
    snapshot->values.resize(entity->attributes().size());
    // `index` is the slot in the snapshot, `column` the position among the root's table columns:
    // column 3 is read from statement column 5.
    for (const AttributeDescription &a : entity->attributes())
        snapshot->values[size_t(a.index)] = typedColumn(statement, FirstValueColumn + a.column, a);
    // To-many slots stay 0, and a NULL to-one column also reads as 0.
    snapshot->toOne.assign(entity->relationships().size(), 0);
    for (const RelationshipDescription &r : entity->relationships())
        if (!r.toMany)
            snapshot->toOne[size_t(r.index)] = sqlite3_column_int64(statement, FirstValueColumn + r.column);
}

void RowReader::decodePartial(sqlite3_stmt *statement, const EntityDescription *entity, const AttributeMask &wanted,
                              Snapshot *snapshot)
{
    snapshot->entity = entity;
    snapshot->partial = true;
    snapshot->loaded = wanted;
    snapshot->values.resize(entity->attributes().size());
    // Unwanted attributes are skipped but still count in the positions, so the statement needs the
    // full column layout.
    for (const AttributeDescription &a : entity->attributes())
        if (wanted[size_t(a.index)])
            snapshot->values[size_t(a.index)] = typedColumn(statement, FirstValueColumn + a.column, a);
    snapshot->toOne.assign(entity->relationships().size(), 0);
    for (const RelationshipDescription &r : entity->relationships())
        if (!r.toMany)
            snapshot->toOne[size_t(r.index)] = sqlite3_column_int64(statement, FirstValueColumn + r.column);
}

} // namespace platform::store
