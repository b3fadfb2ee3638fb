/*
 * Opens or creates the SQLite file behind a model, brings its tables up to that model, and then
 * hands out connections and primary keys for it. addSQLiteStore drives the work: it creates the
 * file or copies a kept empty store, lets createOrMigrate compare the file's recorded schema with
 * the model and add what is lacking, and has readMaxKeys load the highest key of each root table.
 * It has to succeed before openConnection has a store to open. The key counters are atomics in a
 * map filled by the constructor, and the connection left over from opening waits under
 * m_spareMutex for the first openConnection call.
 */
#include "platform/store/Coordinator.h"

#include "platform/foundation/FileLocations.h"
#include "platform/foundation/Log.h"
#include "platform/store/SqliteConnection_p.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSet>

#include <sqlite3.h>

#include <sys/stat.h>

#include <algorithm>
#include <utility>

namespace platform::store {

namespace {

// The model marks a to-one key column with its own type word, FK, which the table declares as a
// plain INTEGER. Other type words go into the SQL unchanged.
QString sqlType(const EntityDescription *root, int column)
{
    const QString &type = root->tableColumnTypes().at(column);
    return type == QLatin1String("FK") ? QStringLiteral("INTEGER") : type;
}

// Carries one fixed description for the user; what exactly did not match goes into the separate
// "reason" entry.
Error incompatible(const QString &why)
{
    return Error(storeErrorDomain(), Coordinator::IncompatibleModelError,
                 QVariantMap{{Error::LocalizedDescriptionKey,
                              QStringLiteral("The model used to open the store is incompatible with the one used to create the store")},
                             {QStringLiteral("reason"), why}});
}

QSet<QString> tableColumns(SqliteConnection &connection, const QString &table)
{
    QSet<QString> columns;
    Error ignored;
    const Statement s = connection.prepare(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table)), &ignored);
    if (s)
        while (sqlite3_step(s.get()) == SQLITE_ROW)
            columns.insert(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s.get(), 1))));
    return columns;
}

// Whether an attribute is stored as the file recorded it. A whole number may widen (int16 to
// int32 to int64): SQLite keeps every INTEGER in 64 bits, so the stored values stay as they are.
bool sameStoredForm(const QString &stored, const AttributeDescription &attribute)
{
    const QString form = storedAttributeForm(attribute);
    if (stored == form)
        return true;
    static const QStringList widening{QStringLiteral("int16"), QStringLiteral("int32"), QStringLiteral("int64")};
    // The recorded form is the type name, a space and the column name. "int16 ZAGE" against an
    // int64 attribute in column ZAGE gives ranks 0 and 2 and passes; "int64 ZAGE" against int32
    // gives 2 and 1 and is refused, since stored values might not fit. A type outside the list has
    // rank -1, so it passes only by the exact match above.
    const qsizetype space = stored.indexOf(QLatin1Char(' '));
    const int storedRank = int(widening.indexOf(stored.left(space)));
    const int modelRank = int(widening.indexOf(attributeTypeName(attribute.type)));
    return space > 0 && storedRank >= 0 && modelRank >= storedRank && stored.mid(space + 1) == attribute.columnName;
}

// Checks that every entity, attribute and relationship the file knows is still in the model
// with the same meaning; only additions are migrated.
bool compatible(const QVariantMap &stored, const Model &model, QString *why)
{
    // The walk goes over the file's record, not the model, so entities and members that only the
    // model has are not met here and count as additions. The first mismatch ends it, with the
    // reason in `why`.
    const QVariantMap entities = stored.value(QStringLiteral("entities")).toMap();
    for (auto it = entities.constBegin(); it != entities.constEnd(); ++it) {
        const EntityDescription *entity = model.entity(it.key());
        const QVariantMap e = it.value().toMap();
        if (!entity) {
            *why = QStringLiteral("the store has the entity %1, which the model lacks").arg(it.key());
            return false;
        }
        // All entities of one inheritance tree share the root's table, so under another root the
        // existing rows would be looked for in the wrong table.
        if (entity->root()->name() != e.value(QStringLiteral("root")).toString()) {
            *why = QStringLiteral("%1 moved to another inheritance root").arg(it.key());
            return false;
        }
        const QVariantMap attributes = e.value(QStringLiteral("attributes")).toMap();
        for (auto a = attributes.constBegin(); a != attributes.constEnd(); ++a) {
            const AttributeDescription *attribute = entity->attribute(a.key());
            if (!attribute || !sameStoredForm(a.value().toString(), *attribute)) {
                *why = QStringLiteral("%1.%2 was removed or changed its type").arg(it.key(), a.key());
                return false;
            }
        }
        const QVariantMap relationships = e.value(QStringLiteral("relationships")).toMap();
        for (auto r = relationships.constBegin(); r != relationships.constEnd(); ++r) {
            const RelationshipDescription *relationship = entity->relationship(r.key());
            const QVariantMap rm = r.value().toMap();
            // The destination decides which table a stored key refers to, and toMany decides
            // whether the link is a column at all, so neither may differ from the record.
            if (!relationship || relationship->destinationName != rm.value(QStringLiteral("destination")).toString()
                || relationship->toMany != rm.value(QStringLiteral("toMany")).toBool()) {
                *why = QStringLiteral("%1.%2 was removed or changed").arg(it.key(), r.key());
                return false;
            }
        }
    }
    return true;
}

// Limits the database and its two companions to reading and writing by the owner. Companions that
// do not exist yet are skipped, which is why addSQLiteStore calls this both before and after the
// connection has worked on the file.
void protect(const QString &path)
{
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (QFileInfo::exists(path + suffix))
            QFile::setPermissions(path + suffix, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

// An empty file at `path`, so SQLite gives its companions the same owner-only mode.
bool createEmptyFile(const QString &path, Error *error)
{
    // WriteOnly truncates a file that is already there, so this may be called only for a path
    // known to hold no store.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, Error(storeErrorDomain(), FileWriteError, QStringLiteral("The store file %1 cannot be created").arg(path)));
        return false;
    }
    return true;
}

// The connection to the store must be closed first. A log left behind would otherwise lie next to
// the new database made under the same name.
void removeStoreFiles(const QString &path)
{
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(path + suffix);
}

// The store as the connection sees it (its log included); empty when it cannot be read.
QByteArray serialized(SqliteConnection &connection)
{
    sqlite3_int64 size = 0;
    unsigned char *bytes = sqlite3_serialize(connection.handle(), "main", &size, 0);
    if (!bytes) {
        ZLOG_WARNING(QStringLiteral("the empty store is not kept for the next one: %1").arg(connection.lastError(QString()).localizedDescription()));
        return {};
    }
    // QByteArray makes its own copy here; the buffer came from SQLite's allocator and has to go
    // back through sqlite3_free.
    QByteArray data(reinterpret_cast<const char *>(bytes), qsizetype(size));
    sqlite3_free(bytes);
    return data;
}

} // namespace

// A null model is accepted and leaves the counters empty; addSQLiteStore reports it later as
// NoModelError.
Coordinator::Coordinator(std::shared_ptr<const Model> model) : m_model(std::move(model))
{
    // Every root gets its counter now, so handing out keys never changes the map.
    if (m_model)
        for (const EntityDescription *root : m_model->roots())
            m_keys[root] = std::make_unique<std::atomic<qint64>>(0);
}

namespace {

// Which file a path names now: device and inode, or nothing when there is none.
std::pair<quint64, quint64> fileIdentity(const QString &path)
{
    // Two equal pairs mean the same file even if the path was replaced in between. The pair {0, 0}
    // stands for no file, and addSQLiteStore tests the inode for it.
    struct stat info{};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {0, 0};
    return {quint64(info.st_dev), quint64(info.st_ino)};
}

} // namespace

// Defined here because destroying the spare connection needs the complete SqliteConnection type.
Coordinator::~Coordinator() = default;

bool Coordinator::addSQLiteStore(const QString &path, const StoreOptions &options, Error *error)
{
    if (!m_model) {
        setError(error, Error(storeErrorDomain(), NoModelError, QStringLiteral("The coordinator has no model")));
        return false;
    }
    if (hasStore()) {
        setError(error, Error(storeErrorDomain(), StoreAlreadyAddedError, QStringLiteral("The coordinator already has a store")));
        return false;
    }
    // Must be read before anything below creates the file: it decides whether the path may be
    // filled and whether the finished schema may be kept as an empty copy.
    const bool existed = QFileInfo::exists(path);
    // A new store starts as the copy of an empty one when there is one.
    bool copied = !existed && !options.emptyStoreCopy.isEmpty() && QFile::copy(options.emptyStoreCopy, path);
    if (!existed && !copied && !createEmptyFile(path, error))
        return false;
    // Comes before SQLite opens the file, because the log and shared memory files take their mode
    // from the database file. A copied file brings the mode of its source, so it needs this too.
    if (options.fileProtectionComplete)
        protect(path);
    std::unique_ptr<SqliteConnection> connection = SqliteConnection::open(path, false, options.busyTimeoutMilliseconds, error);
    // The copy was made from a file that may belong to an earlier model. It is used only if it
    // opens and its record matches this model byte for byte; otherwise both it and its source are
    // deleted, so the next new store does not start from the same file.
    if (copied && (!connection || !recordsThisModel(*connection))) {
        ZLOG_WARNING(QStringLiteral("the kept empty store is not one of this model: the store is created anew"));
        connection.reset();
        removeStoreFiles(path);
        QFile::remove(options.emptyStoreCopy);
        // Sends the new file through createOrMigrate and lets a fresh empty copy be taken below.
        copied = false;
        if (!createEmptyFile(path, error))
            return false;
        if (options.fileProtectionComplete)
            protect(path);
        connection = SqliteConnection::open(path, false, options.busyTimeoutMilliseconds, error);
    }
    // A copy found to be of this model needs nothing created or migrated.
    if (!connection || (!copied && !createOrMigrate(*connection, options, error)))
        return false;
    // Nothing but the schema is in the file yet.
    if (!existed && !copied && !options.emptyStoreCopy.isEmpty()) {
        // Taken before any connection is handed out, so no object rows can be in it. Without
        // keepsEmptyCopyAtOpen the bytes stay in memory until keepEmptyCopy is called.
        m_emptyCopy = serialized(*connection);
        m_emptyCopyPath = options.emptyStoreCopy;
        if (options.keepsEmptyCopyAtOpen)
            keepEmptyCopy();
    }
    if (options.fileProtectionComplete)
        protect(path);

    if (!readMaxKeys(*connection, error))
        return false;
    m_path = path;
    m_busyTimeout = options.busyTimeoutMilliseconds;
    QMutexLocker lock(&m_spareMutex);
    // Remembered so that openConnection can tell whether the path still names the file this
    // connection has open. If the file could not be found, the connection is not kept and closes
    // on return.
    m_spareFile = fileIdentity(path);
    if (m_spareFile.second != 0)
        m_spareConnection = std::move(connection);
    return true;
}

// Sets each root's counter to the highest key in its table. MAX over an empty table still gives
// one row, holding NULL, which reads as 0, so the first key handed out is 1.
bool Coordinator::readMaxKeys(SqliteConnection &connection, Error *error)
{
    // Many roots per statement, one row each ("SELECT 0, MAX(Z_PK) FROM "A" NOT INDEXED UNION ALL
    // SELECT 1, ..."): compiling a statement per root cost more than the reads. NOT INDEXED spares
    // the planner weighing each index for a read that only the table's own key answers (it still
    // goes straight to the table's last row).
    constexpr size_t rootsPerStatement = 200;
    const std::vector<const EntityDescription *> roots = m_model->roots();
    for (size_t first = 0; first < roots.size(); first += rootsPerStatement) {
        // With 450 roots the statements cover 200, 200 and 50. The batch size also stays below
        // SQLite's default limit of 500 terms in a compound SELECT.
        const size_t count = std::min(rootsPerStatement, roots.size() - first);
        QString sql;
        sql.reserve(qsizetype(count) * 64);
        for (size_t i = 0; i < count; ++i) {
            if (i)
                sql += QLatin1StringView(" UNION ALL ");
            sql += QLatin1StringView("SELECT ");
            sql += QString::number(i);
            sql += QLatin1StringView(", MAX(Z_PK) FROM ");
            sql += quoted(roots[first + i]->tableName());
            sql += QLatin1StringView(" NOT INDEXED");
        }
        const Statement s = connection.prepare(sql, error);
        if (!s)
            return false;
        std::vector<bool> seen(count, false);
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
            // The index counts within this statement: row 3 of the second batch belongs to
            // roots[203].
            const qint64 i = sqlite3_column_int64(s.get(), 0);
            // Leaving the loop here keeps rc at SQLITE_ROW, so the check after it reports a
            // failure.
            if (i < 0 || i >= qint64(count))
                break;
            seen[size_t(i)] = true;
            m_keys[roots[first + size_t(i)]]->store(sqlite3_column_int64(s.get(), 1));
        }
        // Every root must have answered. A counter left at 0 by mistake would make nextPrimaryKey
        // hand out keys that existing rows already use, and mayHoldRows deny those rows.
        if (rc != SQLITE_DONE || std::find(seen.begin(), seen.end(), false) != seen.end()) {
            setError(error, connection.lastError(QStringLiteral("The store's keys cannot be read")));
            return false;
        }
    }
    return true;
}

void Coordinator::keepEmptyCopy()
{
    // Taking the bytes out frees the memory and makes a second call do nothing, even if the write
    // below fails.
    const QByteArray data = std::exchange(m_emptyCopy, QByteArray());
    if (data.isEmpty())
        return;
    // Written whole or not at all; a failure costs the next new store only its speed.
    QString why;
    if (!FileLocations::writeAtomically(m_emptyCopyPath, data, &why))
        ZLOG_WARNING(QStringLiteral("the empty store is not kept for the next one: %1").arg(why));
}

// True only if the metadata table holds exactly one record and its text equals the model's. LIMIT
// 2 is what lets a second record show up.
bool Coordinator::recordsThisModel(SqliteConnection &connection) const
{
    Error ignored;
    const Statement s = connection.prepare(QStringLiteral("SELECT Z_SCHEMA FROM Z_METADATA LIMIT 2"), &ignored);
    if (!s || sqlite3_step(s.get()) != SQLITE_ROW)
        return false;
    const char *stored = reinterpret_cast<const char *>(sqlite3_column_text(s.get(), 0));
    const QByteArrayView storedText(stored, stored ? sqlite3_column_bytes(s.get(), 0) : 0);
    // The order matters: the text belongs to the statement and is valid only until the next step,
    // so it is compared before the step that checks for the end of the rows.
    return storedText == QByteArrayView(m_model->schemaText()) && sqlite3_step(s.get()) == SQLITE_DONE;
}

// Checks, table changes and the new model record share one transaction, committed only at the end,
// so the record cannot become visible without the tables it describes.
bool Coordinator::createOrMigrate(SqliteConnection &connection, const StoreOptions &options, Error *error)
{
    // A file whose model record is the model's own, byte for byte, needs nothing created or
    // migrated: one read instead of inspecting every table and index at each start. Any doubt
    // (no record, another record, a failed read) takes the full check below.
    if (recordsThisModel(connection))
        return true;
    const QByteArray schemaText = m_model->schemaText();

    const QVariantMap schema = m_model->schema();

    // BEGIN fails on a file that is not a database, which is the clearest test for one.
    Transaction transaction(connection);
    if (!transaction.begin(error))
        return false;
    auto fail = [&](const Error &e) {
        setError(error, e);
        return false;
    };
    Error stepError;
    const QSet<QString> metadataColumns = tableColumns(connection, QStringLiteral("Z_METADATA"));
    QVariantMap stored;
    if (!metadataColumns.isEmpty()) {
        const BorrowedStatement s = connection.borrow(QStringLiteral("SELECT Z_SCHEMA FROM Z_METADATA LIMIT 1"), &stepError);
        if (!s)
            return fail(stepError);
        if (sqlite3_step(s.get()) == SQLITE_ROW)
            stored = QJsonDocument::fromJson(columnValue(s.get(), 0).toString().toUtf8()).toVariant().toMap();
        // Text that is not a JSON object also ends up as an empty map and is refused here, rather
        // than being taken for a new store further down.
        if (stored.isEmpty())
            return fail(incompatible(QStringLiteral("the store's model record is unreadable")));
    } else {
        // Without a metadata table the file must have no tables at all; otherwise the store's
        // tables would be mixed into somebody else's database.
        const BorrowedStatement s = connection.borrow(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='table'"), &stepError);
        if (!s)
            return fail(stepError);
        if (sqlite3_step(s.get()) == SQLITE_ROW && sqlite3_column_int(s.get(), 0) > 0)
            return fail(incompatible(QStringLiteral("the file holds tables of another program")));
    }
    QString why;
    if (!stored.isEmpty() && !compatible(stored, *m_model, &why))
        return fail(incompatible(why));
    // The parsed maps are compared, not the texts. A new file has an empty `stored`, which differs
    // from the model's schema, so its first record is written by the same branch as a migrated
    // one.
    const bool changed = stored != schema;
    if (!stored.isEmpty() && changed && !options.migrateAutomatically)
        return fail(Error(storeErrorDomain(), MigrationError, QStringLiteral("The store needs a migration: %1").arg(why)));

    // The statements are collected first and run afterwards. Those with IF NOT EXISTS can be
    // issued at each full check, whether or not the file already has the table or index.
    QStringList statements;
    for (const EntityDescription *root : m_model->roots()) {
        const QString table = quoted(root->tableName());
        const QSet<QString> existing = tableColumns(connection, root->tableName());
        const QStringList &columns = root->tableColumns();
        if (existing.isEmpty()) {
            QStringList defs{QStringLiteral("Z_PK INTEGER PRIMARY KEY"), QStringLiteral("Z_ENT TEXT NOT NULL")};
            for (int i = 0; i < columns.size(); ++i)
                defs << quoted(columns.at(i)) + QLatin1Char(' ') + sqlType(root, i);
            statements << QStringLiteral("CREATE TABLE %1 (%2)").arg(table, defs.join(QStringLiteral(", ")));
        } else {
            // Only columns the table lacks are added, and existing rows hold NULL in them. A
            // widened integer needs no statement, since its column is already there under the same
            // name.
            for (int i = 0; i < columns.size(); ++i)
                if (!existing.contains(columns.at(i)))
                    statements << QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, quoted(columns.at(i)), sqlType(root, i));
        }
        statements << QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (Z_ENT)").arg(quoted(root->tableName() + QStringLiteral("_Z_ENT")), table);
        for (const QString &column : root->indexedColumns())
            statements << QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                              .arg(quoted(root->tableName() + QLatin1Char('_') + column), table, quoted(column));
    }
    // The primary key rules out duplicate links and serves lookups by Z_SRC; the extra index
    // serves those by Z_DST.
    for (const Model::JoinTable &join : m_model->joinTables()) {
        statements << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (Z_SRC INTEGER NOT NULL, Z_DST INTEGER NOT NULL, PRIMARY KEY (Z_SRC, Z_DST))")
                          .arg(quoted(join.name));
        statements << QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (Z_DST)").arg(quoted(join.name + QStringLiteral("_DST")), quoted(join.name));
    }
    if (metadataColumns.isEmpty())
        statements << QStringLiteral("CREATE TABLE Z_METADATA (Z_VERSION TEXT, Z_SCHEMA TEXT NOT NULL)");
    for (const QString &sql : statements)
        if (!connection.exec(sql, &stepError))
            return fail(stepError);
    if (changed) {
        // The old record goes first, since recordsThisModel accepts a file only with a single one.
        if (!connection.exec(QStringLiteral("DELETE FROM Z_METADATA"), &stepError))
            return fail(stepError);
        const BorrowedStatement s = connection.borrow(QStringLiteral("INSERT INTO Z_METADATA (Z_VERSION, Z_SCHEMA) VALUES (?, ?)"), &stepError);
        if (!s)
            return fail(stepError);
        bindValue(s.get(), 1, m_model->version());
        // Stored as the model's exact text, because the quick check at the next start compares
        // bytes.
        bindValue(s.get(), 2, QString::fromUtf8(schemaText));
        if (sqlite3_step(s.get()) != SQLITE_DONE)
            return fail(connection.lastError(QStringLiteral("The store's model record cannot be written")));
    }
    if (!transaction.commit(&stepError))
        return fail(stepError);
    if (!stored.isEmpty() && changed)
        ZLOG(QStringLiteral("store migrated to the current model"));
    return true;
}

// The first caller gets the connection that addSQLiteStore opened, sparing a second open; later
// callers get new ones. The caller owns the result, which is null with `error` set when there is
// no store.
std::unique_ptr<SqliteConnection> Coordinator::openConnection(Error *error) const
{
    if (!hasStore()) {
        setError(error, Error(storeErrorDomain(), StoreRequestError, QStringLiteral("The coordinator has no store")));
        return nullptr;
    }
    {
        // The lock lets only one caller take the spare. If the path names another file by now, the
        // spare is closed instead of returned, since it would go on reading and writing the
        // replaced file.
        QMutexLocker lock(&m_spareMutex);
        std::unique_ptr<SqliteConnection> spare = std::move(m_spareConnection);
        if (spare && fileIdentity(m_path) == m_spareFile)
            return spare;
    }
    return SqliteConnection::open(m_path, false, m_busyTimeout, error);
}

// False is a firm answer, true only a possibility: an unknown root, a missing store or a counter
// above 0 all give true. The counter also rises for keys handed out but not yet saved, and
// deleting rows does not lower it here.
bool Coordinator::mayHoldRows(const EntityDescription *root) const
{
    auto it = m_keys.find(root);
    return it == m_keys.end() || !hasStore() || it->second->load() > 0;
}

// Safe to call from several threads: fetch_add returns the old value, so a counter at 41 gives 42
// and the next caller 43. A key whose object is not saved is not given back, which leaves a gap. A
// root outside the model gets 0, which is not a key this counter hands out.
qint64 Coordinator::nextPrimaryKey(const EntityDescription *root)
{
    auto it = m_keys.find(root);
    if (it == m_keys.end())
        return 0;
    return it->second->fetch_add(1) + 1;
}

} // namespace platform::store
