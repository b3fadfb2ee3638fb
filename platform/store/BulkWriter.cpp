/*
 * Writes, deletes and reads rows with SQL of its own, without making objects for them. addWrite()
 * queues a function with the context; when it runs, it gets a Session over the connection and the
 * change set, and finish() then checks that no row was left waiting. Inserts gather several rows
 * into one prepared statement. Deletes collect keys in temporary tables, one per cascade level,
 * and follow the relationships' delete rules. Inserted, deleted and changed objects are noted in
 * the ChangeSet, while newKey() and readMembers() work outside a session.
 */
#include "platform/store/BulkWriter.h"

#include "platform/store/Context.h"
#include "platform/store/Coordinator.h"
#include "platform/store/Model.h"
#include "platform/store/SqliteConnection_p.h"
#include "platform/store/StorageValue_p.h"

#include <QSet>

#include <algorithm>

#include <sqlite3.h>

namespace platform::store {

namespace {

// Delete rules can chain (rows take their cells along); a model whose cascades loop ends here.
constexpr int kMaximumCascadeDepth = 8;

// Each level needs a table of its own: after the levels below have filled theirs, the outer level
// still reads its keys for its final DELETE.
QString keyTable(int level)
{
    return QStringLiteral("temp.zbulk_keys_%1").arg(level);
}

void failWith(Error *error, const QString &message)
{
    if (error)
        *error = Error(storeErrorDomain(), Context::FetchError, message);
}

// The column of a member (attribute or to-one relationship), or the empty text.
QString memberColumn(const EntityDescription *entity, const QString &member)
{
    if (const AttributeDescription *a = entity->attribute(member))
        return a->columnName;
    // A to-many relationship has no column in this table, so it ends in the empty text like an
    // unknown name.
    if (const RelationshipDescription *r = entity->relationship(member); r && !r->toMany)
        return r->columnName;
    return {};
}

// "Z_ENT IN ('A','B')" for the entity and its subentities. The names come from the model.
QString familyCondition(const EntityDescription *entity, const QString &alias = {})
{
    QStringList names;
    for (const EntityDescription *e : entity->family()) {
        // A quote inside a name is doubled, as SQL text demands: Day's becomes 'Day''s'.
        QString name = e->name();
        name.replace(QLatin1Char('\''), QStringLiteral("''"));
        names << QLatin1Char('\'') + name + QLatin1Char('\'');
    }
    const QString column = alias.isEmpty() ? QStringLiteral("Z_ENT") : alias + QStringLiteral(".Z_ENT");
    return column + QStringLiteral(" IN (") + names.join(QLatin1Char(',')) + QLatin1Char(')');
}

// A single step is enough for a statement that returns no rows, as SQLite does all its work in
// that step. A returned row counts as success too.
bool stepDone(sqlite3_stmt *statement)
{
    const int rc = sqlite3_step(statement);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

} // namespace

// Rows of one insert statement at most: a statement for several rows saves SQLite the opening
// and closing of the table's and its indexes' cursors per row, most of what a row costs.
// Statements go by powers of two (the last rows of a batch in ever smaller ones), so that an
// insert compiles at most a handful, whatever the batches' sizes.
constexpr int kMostRowsPerStatement = 32;
// The parameters a statement may have in every SQLite build.
constexpr int kMostParameters = 999;
// The texts of a statement's rows are written into blocks of this size (or of one text's own).
constexpr size_t kTextBlockBytes = 16 * 1024;

namespace {

// The power of two up to `most` that fits in `rows` (1 for none).
int rowsForStatement(qsizetype rows, int most)
{
    // For 21 rows and a `most` of 32 this gives 16, for the 5 left 4, then 1. `most` need not be a
    // power of two itself: 19 allows 16.
    int fit = 1;
    while (fit * 2 <= most && fit * 2 <= rows)
        fit *= 2;
    return fit;
}

} // namespace

// Given back to its connection's cache, reset, when the insert ends.
BulkWriter::Insert::~Insert() = default;

// Finds room in the current block, in a later one that is large enough, or in a new one. It does
// not claim the room: bindUtf8() moves m_textUsed on by what was really written. A block is never
// resized, because the statement holds pointers into it until it has been stepped.
char *BulkWriter::Insert::textRoom(size_t bytes)
{
    while (m_textBlock < m_textBlocks.size()) {
        if (m_textUsed + bytes <= m_textBlockSizes[m_textBlock])
            return m_textBlocks[m_textBlock].get() + m_textUsed;
        // The rest of this block stays unused until step() goes back to the first one.
        ++m_textBlock;
        m_textUsed = 0;
    }
    const size_t size = std::max(kTextBlockBytes, bytes);
    // The loop has left m_textBlock at the old number of blocks and m_textUsed at 0, so the new
    // block is the current one from here on.
    m_textBlocks.push_back(std::make_unique_for_overwrite<char[]>(size));
    m_textBlockSizes.push_back(size);
    return m_textBlocks.back().get();
}

// One UTF-16 unit takes at most three bytes in UTF-8, and a surrogate pair takes four for its two
// units. A text of 100 units therefore asks for 300 bytes, and plain ASCII then claims 100 of
// them.
void BulkWriter::Insert::bindUtf8(int member, const QString &text)
{
    // The store keeps UTF-8: bound as UTF-16, every text would be converted again in the step.
    char *const start = textRoom(size_t(text.size()) * 3);
    const char *const end = writeStoredText(start, text);
    m_textUsed += size_t(end - start);
    // SQLITE_STATIC makes SQLite keep the pointer without copying, so the bytes must stay in place
    // until the statement has run.
    sqlite3_bind_text64(m_statement, parameter(member), start, sqlite3_uint64(end - start), SQLITE_STATIC, SQLITE_UTF8);
}

void BulkWriter::Insert::bindText(int member, const QString &text)
{
    if (member < 0 || member >= m_memberCount)
        return;
    // A null text is written as NULL, an empty one as an empty text.
    if (text.isNull())
        sqlite3_bind_null(m_statement, parameter(member));
    else
        bindUtf8(member, text);
}

// A member out of range is ignored. This also keeps negative numbers away from the row's key and
// entity name, which step() binds as members -2 and -1.
void BulkWriter::Insert::bindInteger(int member, qint64 value)
{
    if (member >= 0 && member < m_memberCount)
        sqlite3_bind_int64(m_statement, parameter(member), value);
}

void BulkWriter::Insert::bindDouble(int member, double value)
{
    if (member >= 0 && member < m_memberCount)
        sqlite3_bind_double(m_statement, parameter(member), value);
}

void BulkWriter::Insert::bindNull(int member)
{
    if (member >= 0 && member < m_memberCount)
        sqlite3_bind_null(m_statement, parameter(member));
}

void BulkWriter::Insert::bindValue(int member, const QVariant &value)
{
    // A to-one relationship has no attribute here and is passed over; its key goes in through
    // bindInteger().
    if (member < 0 || member >= m_memberCount || !m_attributes[size_t(member)])
        return;
    const AttributeDescription &attribute = *m_attributes[size_t(member)];
    // Texts take the path through the insert's own blocks; the type check is what makes the cast
    // of the variant's data valid.
    if (attribute.type == AttributeType::String && value.typeId() == QMetaType::QString) {
        bindUtf8(member, *static_cast<const QString *>(value.constData()));
        return;
    }
    bindAttribute(m_statement, parameter(member), attribute, value);
}

// Chooses the statement for the next rows from those still to come. With 21 rows announced the
// choices are 16, 4 and 1; once nothing is left to come, each further row gets the one-row
// statement.
void BulkWriter::Insert::startStatement()
{
    m_statementRows = rowsForStatement(m_rowsToCome, m_rowsPerStatement);
    m_rowInStatement = 0;
    for (const Shape &shape : m_shapes) {
        if (shape.rows == m_statementRows) {
            m_statement = shape.borrowed->get();
            return;
        }
    }
    // Every shape the announced rows need was compiled with the insert; rows beyond them go one
    // at a time, and the one-row shape is always there.
    m_statementRows = 1;
    // insert() sorts the shapes by rows, so the first is the one for a single row.
    m_statement = m_shapes.front().borrowed->get();
}

// Ends the current row, and runs the statement once all its rows are filled. True may therefore
// mean that the row is only gathered, and a failure may stem from an earlier row of the same
// statement.
bool BulkWriter::Insert::step(qint64 key, Error *error)
{
    sqlite3_bind_int64(m_statement, parameter(-2), key);
    sqlite3_bind_text(m_statement, parameter(-1), m_entityName.constData(), int(m_entityName.size()), SQLITE_STATIC);
    m_keys.push_back(key);
    // Counted per row and not per statement, so startStatement() finds the rows that are really
    // left. Rows beyond the announced number keep it at 0.
    if (m_rowsToCome > 0)
        --m_rowsToCome;
    if (++m_rowInStatement < m_statementRows)
        return true;
    const int rc = sqlite3_step(m_statement);
    sqlite3_reset(m_statement);
    // Without this a member left unbound in a later row would repeat the value of an earlier one.
    // It also drops the pointers into the text blocks, which are filled from the start again
    // below.
    sqlite3_clear_bindings(m_statement);
    m_textBlock = 0;
    m_textUsed = 0;
    if (rc != SQLITE_DONE) {
        // None of the gathered keys is reported: `inserted` names only rows whose statement ran to
        // its end.
        m_keys.clear();
        startStatement();
        if (error)
            *error = m_db->lastError(QStringLiteral("The insert of a %1 failed").arg(QString::fromUtf8(m_entityName)));
        return false;
    }
    // The id carries the root entity, as the ids noted by the deletes do.
    for (const qint64 written : m_keys)
        m_changes->inserted.push_back(ObjectID{m_entity->root(), written});
    m_keys.clear();
    startStatement();
    return true;
}

BulkWriter::Session::Session(Context &context, SqliteConnection &db, ChangeSet &changes)
    : m_context(context), m_db(db), m_changes(changes)
{
}

BulkWriter::Session::~Session()
{
    // Runs while the inserts still hold their statements, since members are destroyed after this
    // body.
    for (const std::unique_ptr<Insert> &insert : m_inserts)
        for (const Insert::Shape &shape : insert->m_shapes)
            sqlite3_reset(shape.borrowed->get());
}

// Finds rows that wait for others that never came. With 4 rows announced and 3 stepped, the
// statement for 4 has not run, and the write must fail instead of losing the 3. More rows than
// announced are no problem, as each of those is written at once.
bool BulkWriter::Session::finish(Error *error)
{
    for (const std::unique_ptr<Insert> &insert : m_inserts) {
        if (insert->m_rowInStatement > 0) {
            failWith(error, QStringLiteral("%1 rows of a %2 were stepped but never written: fewer than announced")
                                .arg(insert->m_rowInStatement)
                                .arg(QString::fromUtf8(insert->m_entityName)));
            return false;
        }
    }
    return true;
}

// Prepares an insert for the given members, in the order the bind calls number them. The session
// owns it: the pointer holds until the session ends, also when further inserts are made. `rows` is
// how many rows will follow; with 0 or 1 each row is a statement of its own.
BulkWriter::Insert *BulkWriter::Session::insert(const QString &entityName, const QStringList &members, Error *error,
                                               qsizetype rows)
{
    const EntityDescription *entity = m_context.model().entity(entityName);
    if (!entity) {
        failWith(error, QStringLiteral("no entity named %1 in the model").arg(entityName));
        return nullptr;
    }
    // The texts are made once per context, entity and members; only the statements' own
    // number of rows is added to them.
    std::vector<Context::BulkInsertTexts> &known = m_context.m_bulkInsertTexts[entity];
    // The order of the members counts: the same ones in another order are other texts, because the
    // order decides which parameter a member has.
    auto texts = std::find_if(known.begin(), known.end(),
                              [&members](const Context::BulkInsertTexts &t) { return t.members == members; });
    if (texts == known.end()) {
        Context::BulkInsertTexts made;
        made.members = members;
        QStringList columns{QStringLiteral("Z_PK"), QStringLiteral("Z_ENT")};
        for (const QString &member : members) {
            // Null for a to-one relationship, which bindValue() checks for.
            made.attributes.push_back(entity->attribute(member));
            const QString column = memberColumn(entity, member);
            if (column.isEmpty()) {
                failWith(error, QStringLiteral("%1 has no member %2 to write").arg(entityName, member));
                return nullptr;
            }
            columns << quoted(column);
        }
        // A store write runs inside its save's transaction, which a failed row rolls back whole:
        // the statement need not undo its own rows first. Without OR FAIL, SQLite would copy
        // every page a statement of many rows touches into a statement journal, in case a later
        // row broke a constraint: a sixth of what a row's insert cost.
        made.head = QStringLiteral("INSERT OR FAIL INTO %1 (%2) VALUES ").arg(quoted(entity->tableName()), columns.join(QLatin1Char(',')));
        // Each value takes a question mark and a separator, with one more character to close.
        // Three members make (3 + 2) * 2 + 1 = 11 characters: (?,?,?,?,?).
        made.oneRow = QString((int(members.size()) + 2) * 2 + 1, QLatin1Char('?'));
        made.oneRow[0] = QLatin1Char('(');
        for (int i = 2; i < made.oneRow.size(); i += 2)
            made.oneRow[i] = QLatin1Char(',');
        made.oneRow[made.oneRow.size() - 1] = QLatin1Char(')');
        // Reached only when every member has a column, so a failed request leaves nothing behind
        // in the cache.
        known.push_back(std::move(made));
        texts = std::prev(known.end());
    }

    const int parametersPerRow = int(members.size()) + 2;
    // Wide rows lower the limit: 48 members make 50 parameters a row, 999 / 50 allows 19 rows, and
    // the power of two below that is 16.
    const int mostRows = std::max(1, std::min(kMostRowsPerStatement, kMostParameters / parametersPerRow));
    const int rowsPerStatement = rowsForStatement(std::max<qsizetype>(rows, 1), mostRows);
    // The shapes the announced rows take: full statements, then ever smaller ones for the rest;
    // and always the one for a single row.
    std::vector<int> shapes{1};
    // Walks the same way as startStatement() will. For 21 rows of few members it takes 16, then 4,
    // and stops at 1, whose shape is already there. For 100 rows it takes 32 three times and then
    // 4.
    for (qsizetype left = rows; left > 1;) {
        const int taken = rowsForStatement(left, rowsPerStatement);
        if (std::find(shapes.begin(), shapes.end(), taken) == shapes.end())
            shapes.push_back(taken);
        left -= taken;
    }
    // startStatement() counts on the one-row shape being first.
    std::sort(shapes.begin(), shapes.end());

    auto insert = std::make_unique<Insert>();
    for (const int shapeRows : shapes) {
        // The SQL differs only in how often the row's part is repeated, so it is kept by number of
        // rows for later inserts.
        auto sql = std::find_if(texts->byRows.begin(), texts->byRows.end(),
                                [shapeRows](const std::pair<int, QString> &made) { return made.first == shapeRows; });
        if (sql == texts->byRows.end()) {
            QString text;
            text.reserve(texts->head.size() + shapeRows * (texts->oneRow.size() + 1));
            text += texts->head;
            for (int row = 0; row < shapeRows; ++row) {
                if (row > 0)
                    text += QLatin1Char(',');
                text += texts->oneRow;
            }
            texts->byRows.emplace_back(shapeRows, std::move(text));
            sql = std::prev(texts->byRows.end());
        }
        auto statement = std::make_unique<BorrowedStatement>(m_db.borrow(sql->second, error));
        // The statements borrowed so far go with `insert`, which has not joined the session yet.
        if (!*statement)
            return nullptr;
        insert->m_shapes.push_back({shapeRows, std::move(statement)});
    }
    insert->m_entity = entity;
    insert->m_entityName = entityName.toUtf8();
    insert->m_changes = &m_changes;
    insert->m_db = &m_db;
    insert->m_memberCount = int(members.size());
    insert->m_attributes = texts->attributes;
    insert->m_rowsPerStatement = rowsPerStatement;
    insert->m_rowsToCome = rows;
    insert->m_keys.reserve(size_t(rowsPerStatement));
    // Needs the shapes and both row counts set above, from which it picks the first statement.
    insert->startStatement();
    m_inserts.push_back(std::move(insert));
    return m_inserts.back().get();
}

// Runs one statement to its end. With `bindKey` set, `key` becomes its first parameter; otherwise
// `key` is ignored.
bool BulkWriter::Session::run(const QString &sql, Error *error, qint64 key, bool bindKey)
{
    BorrowedStatement statementHeld = m_db.borrow(sql, error);
    if (!statementHeld)
        return false;
    sqlite3_stmt *statement = statementHeld.get();
    StatementScope scope(statement);
    if (bindKey)
        sqlite3_bind_int64(statement, 1, key);
    if (!stepDone(statement)) {
        if (error)
            *error = m_db.lastError(QStringLiteral("A bulk write failed"));
        return false;
    }
    return true;
}

// Deletes the objects of the entity's family whose to-one relationship holds `ownerKey`, along
// with what their delete rules take with them. The owner itself is left alone.
bool BulkWriter::Session::deleteMembers(const QString &entityName, const QString &relationship, qint64 ownerKey,
                                        Error *error)
{
    const EntityDescription *entity = m_context.model().entity(entityName);
    const RelationshipDescription *r = entity ? entity->relationship(relationship) : nullptr;
    if (!r || r->toMany) {
        failWith(error, QStringLiteral("%1 has no to-one relationship %2").arg(entityName, relationship));
        return false;
    }
    // The select keeps to the entity's own family, while the delete starts from the root, whose
    // table holds the rows. && stops at the first failure, so nothing is deleted on half-filled
    // keys.
    return fillKeys(0,
                    QStringLiteral("SELECT Z_PK FROM %1 WHERE %2 = ? AND %3")
                        .arg(quoted(entity->tableName()), quoted(r->columnName), familyCondition(entity)),
                    error, ownerKey, true)
           && deleteLevel(entity->root(), 0, error);
}

// Fills the level's table with the keys that `select` yields. The table stays with the connection
// and is emptied first, because one level can be filled several times in a delete, once for each
// cascading relationship. The select may read the keys of the level above, so it must never be run
// for that same level.
bool BulkWriter::Session::fillKeys(int level, const QString &select, Error *error, qint64 key, bool bindKey)
{
    const QString keys = keyTable(level);
    return run(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (k INTEGER PRIMARY KEY)").arg(keys), error)
           && run(QStringLiteral("DELETE FROM %1").arg(keys), error)
           && run(QStringLiteral("INSERT INTO %1 ").arg(keys) + select, error, key, bindKey);
}

// Applies the relationship's delete rule to the objects of its destination whose `inverse`
// column points at the keys.
bool BulkWriter::Session::applyRuleToPointing(const RelationshipDescription &r, int level, const QString &inKeys,
                                              Error *error)
{
    const EntityDescription *destination = r.destination;
    const QString where = QStringLiteral("%1 %2").arg(quoted(r.inverse->columnName), inKeys);
    // The pointing objects become the keys of the next level and are deleted, with their own rules
    // applied, before the caller's rows go.
    if (r.deleteRule == DeleteRule::Cascade)
        return fillKeys(level + 1,
                        QStringLiteral("SELECT Z_PK FROM %1 WHERE %2 AND %3")
                            .arg(quoted(destination->tableName()), where, familyCondition(destination)),
                        error)
               && deleteLevel(destination->root(), level + 1, error);
    if (r.deleteRule == DeleteRule::Nullify)
        return run(QStringLiteral("UPDATE %1 SET %2 = NULL WHERE %3 AND %4")
                       .arg(quoted(destination->tableName()), quoted(r.inverse->columnName), where,
                            familyCondition(destination)),
                   error);
    // Under other rules the pointing rows stay as they are.
    return true;
}

// Deletes the objects of `root`'s table whose keys fill the level's key table, after applying
// the delete rules of every relationship of the root's family to them.
bool BulkWriter::Session::deleteLevel(const EntityDescription *root, int level, Error *error)
{
    // The depth counts relationships followed, not rows: levels are opened even for an empty set
    // of keys, so a cascade that leads back to its own entity ends here whatever the table holds.
    // Levels 0 to 7 work.
    if (level >= kMaximumCascadeDepth) {
        failWith(error, QStringLiteral("The delete rules of %1 cascade too deep").arg(root->name()));
        return false;
    }
    const QString keys = keyTable(level);
    const QString inKeys = QStringLiteral("IN (SELECT k FROM %1)").arg(keys);
    {
        // The keys are noted before the rows go. The block ends the read before the statements
        // below change the tables.
        BorrowedStatement readHeld = m_db.borrow(QStringLiteral("SELECT k FROM %1").arg(keys), error);
        if (!readHeld)
            return false;
        sqlite3_stmt *read = readHeld.get();
        StatementScope scope(read);
        int rc;
        while ((rc = sqlite3_step(read)) == SQLITE_ROW)
            m_changes.deleted.push_back(ObjectID{root, sqlite3_column_int64(read, 0)});
        if (rc != SQLITE_DONE) {
            if (error)
                *error = m_db.lastError(QStringLiteral("A bulk delete could not read its keys"));
            return false;
        }
    }
    // Entities of one family can carry a relationship of the same name; its rule is applied once,
    // for all keys of the level.
    QSet<QString> done;
    for (const EntityDescription *entity : root->family()) {
        for (const RelationshipDescription &r : entity->relationships()) {
            if (done.contains(r.name) || !r.destination)
                continue;
            done.insert(r.name);
            const RelationshipDescription *inverse = r.inverse;
            const EntityDescription *destination = r.destination;
            if (r.isManyToMany()) {
                // The side that owns the join table stands in Z_SRC, the other in Z_DST.
                const QString mine = r.joinOwner ? QStringLiteral("Z_SRC") : QStringLiteral("Z_DST");
                const QString theirs = r.joinOwner ? QStringLiteral("Z_DST") : QStringLiteral("Z_SRC");
                // Must come before the DELETE on the join table, whose rows tell which objects
                // lose a member.
                if (inverse
                    && !noteOwners(destination, *inverse,
                                   QStringLiteral("SELECT %1 FROM %2 WHERE %3 %4").arg(theirs, quoted(r.joinTable), mine, inKeys),
                                   error))
                    return false;
                if (!run(QStringLiteral("DELETE FROM %1 WHERE %2 %3").arg(quoted(r.joinTable), mine, inKeys), error))
                    return false;
                continue;
            }
            if (r.toMany && inverse) {
                // The members point at these objects through the inverse's column.
                if (!applyRuleToPointing(r, level, inKeys, error))
                    return false;
                continue;
            }
            if (!r.toMany && inverse && inverse->toMany) {
                // The objects these point at lose members: contexts that merge read their sets again.
                if (!noteOwners(destination, *inverse,
                                QStringLiteral("SELECT %1 FROM %2 WHERE Z_PK %3")
                                    .arg(quoted(r.columnName), quoted(root->tableName()), inKeys),
                                error))
                    return false;
                continue;
            }
            // A to-one relationship without an inverse needs nothing here: its column goes with
            // the row.
            if (!r.toMany && inverse && !inverse->toMany) {
                // One to one: the other side keeps a column of its own.
                if (!applyRuleToPointing(r, level, inKeys, error))
                    return false;
            }
        }
    }
    // Comes last, because the steps above still read the columns of these rows to find the objects
    // they point at.
    return run(QStringLiteral("DELETE FROM %1 WHERE Z_PK %2").arg(quoted(root->tableName()), inKeys), error);
}

// Notes that the to-many relationship `inverse` changed on each object whose key the select
// `ownerKeys` yields. Going through the destination's table leaves out NULLs and keys without a
// row.
bool BulkWriter::Session::noteOwners(const EntityDescription *destination, const RelationshipDescription &inverse,
                                     const QString &ownerKeys, Error *error)
{
    BorrowedStatement readHeld = m_db.borrow(QStringLiteral("SELECT Z_PK, Z_ENT FROM %1 WHERE Z_PK IN (%2)")
                                            .arg(quoted(destination->tableName()), ownerKeys),
                                        error);
    if (!readHeld)
        return false;
    sqlite3_stmt *read = readHeld.get();
    StatementScope scope(read);
    const Model &model = m_context.model();
    int rc;
    while ((rc = sqlite3_step(read)) == SQLITE_ROW) {
        // The row's own entity is needed, not just the destination: a subentity looks the
        // relationship up in its own list. Rows whose entity the model does not know are passed
        // over.
        const QString name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(read, 1)),
                                               sqlite3_column_bytes(read, 1));
        if (const EntityDescription *entity = model.entity(name))
            noteToManyChanged(ObjectID{destination->root(), sqlite3_column_int64(read, 0)}, entity, {inverse.name});
    }
    if (rc != SQLITE_DONE) {
        if (error)
            *error = m_db.lastError(QStringLiteral("A bulk delete could not read the owners"));
        return false;
    }
    return true;
}

void BulkWriter::Session::noteToManyChanged(const ObjectID &owner, const EntityDescription *entity,
                                            const QStringList &relationships)
{
    // Without an owner or an entity there is nothing to tell, and that is no error.
    if (owner.isNull() || !entity)
        return;
    ChangeSet::Change change;
    change.id = owner;
    change.entity = entity;
    for (const QString &name : relationships) {
        const int index = entity->relationshipIndex(name);
        // Unknown names and to-one relationships are left out; if no name remains, no change is
        // recorded.
        if (index < 0 || !entity->relationships()[size_t(index)].toMany)
            continue;
        change.relationships.push_back(index);
        // Keeps both lists equally long; a to-many relationship has no single key to give.
        change.toOneKeys.push_back(0);
    }
    if (!change.relationships.empty())
        m_changes.updated.push_back(std::move(change));
}

// Bulk writes need a context that stands directly on a store: one with a parent, without a store,
// or detached cannot take them.
bool BulkWriter::supports(const Context &context)
{
    return !context.parent() && context.coordinator() && context.coordinator()->hasStore() && !context.isDetached();
}

// Queues `write` with the context and does not run it here; an empty function is dropped. The
// queued function keeps a pointer to the context, so the context must still exist when it runs.
void BulkWriter::addWrite(Context &context, const ObjectID &owner, Write write)
{
    if (!write)
        return;
    Context *target = &context;
    context.addStoreWrite(
        [target, write = std::move(write)](SqliteConnection &db, ChangeSet &changes, Error *error) {
            Session session(*target, db, changes);
            // finish() is asked only after the function succeeded, so a failed function's own
            // error is not replaced.
            return write(session, error) && session.finish(error);
        },
        owner);
}

bool BulkWriter::hasPendingWrites(const Context &context, const ObjectID &owner)
{
    return context.hasStoreWriteFor(owner);
}

// Answers 0 when the entity is unknown or the context does not support bulk writes, so the caller
// has to check for it. Keys are handed out per root entity, since a family shares one table.
qint64 BulkWriter::newKey(Context &context, const QString &entityName)
{
    const EntityDescription *entity = context.model().entity(entityName);
    if (!entity || !supports(context))
        return 0;
    return context.coordinator()->nextPrimaryKey(entity->root());
}

// Reads the members of the objects that point at `ownerKey`, ordered by key. With `viaEntity`
// given, the path has two steps: the objects point at rows of that entity, and those point at
// `ownerKey`. nullopt means a failure, while an empty vector means that nothing points there.
std::optional<std::vector<BulkWriter::StoredRow>> BulkWriter::readMembers(Context &context, const QString &entityName,
                                                                          const QString &relationship, qint64 ownerKey,
                                                                          const QStringList &members, Error *error,
                                                                          const QString &viaEntity,
                                                                          const QString &viaRelationship)
{
    const Model &model = context.model();
    const EntityDescription *entity = model.entity(entityName);
    const RelationshipDescription *r = entity ? entity->relationship(relationship) : nullptr;
    if (!r || r->toMany) {
        failWith(error, QStringLiteral("%1 has no to-one relationship %2").arg(entityName, relationship));
        return std::nullopt;
    }
    QStringList columns{QStringLiteral("Z_PK"), QStringLiteral("Z_ENT")};
    for (const QString &member : members) {
        const QString column = memberColumn(entity, member);
        if (column.isEmpty()) {
            failWith(error, QStringLiteral("%1 has no member %2 to read").arg(entityName, member));
            return std::nullopt;
        }
        columns << quoted(column);
    }
    // Both forms of the condition hold exactly one parameter, so the same bind of `ownerKey`
    // serves either.
    QString owner = QStringLiteral("= ?");
    if (!viaEntity.isEmpty()) {
        const EntityDescription *via = model.entity(viaEntity);
        const RelationshipDescription *vr = via ? via->relationship(viaRelationship) : nullptr;
        if (!vr || vr->toMany) {
            failWith(error, QStringLiteral("%1 has no to-one relationship %2").arg(viaEntity, viaRelationship));
            return std::nullopt;
        }
        owner = QStringLiteral("IN (SELECT Z_PK FROM %1 WHERE %2 = ? AND %3)")
                    .arg(quoted(via->tableName()), quoted(vr->columnName), familyCondition(via));
    }
    SqliteConnection *db = context.connection(error);
    if (!db)
        return std::nullopt;
    BorrowedStatement statementHeld = db->borrow(QStringLiteral("SELECT %1 FROM %2 WHERE %3 %4 AND %5 ORDER BY Z_PK")
                                                .arg(columns.join(QLatin1Char(',')), quoted(entity->tableName()),
                                                     quoted(r->columnName), owner, familyCondition(entity)),
                                            error);
    if (!statementHeld)
        return std::nullopt;
    sqlite3_stmt *statement = statementHeld.get();
    StatementScope scope(statement);
    sqlite3_bind_int64(statement, 1, ownerKey);
    std::vector<StoredRow> rows;
    QByteArray lastName;
    const EntityDescription *lastEntity = nullptr;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        StoredRow row;
        row.key = sqlite3_column_int64(statement, 0);
        const char *name = reinterpret_cast<const char *>(sqlite3_column_text(statement, 1));
        const int nameSize = sqlite3_column_bytes(statement, 1);
        // The model is asked again only when the name differs from the row before. The name is
        // copied because SQLite's pointer does not outlast the next step. A name the model does
        // not know gives the row a null entity.
        if (!lastEntity || lastName != QByteArrayView(name, nameSize)) {
            lastName = QByteArray(name, nameSize);
            lastEntity = model.entity(QString::fromUtf8(lastName));
        }
        row.entity = lastEntity;
        row.values.reserve(size_t(members.size()));
        // Columns 0 and 1 are the key and the entity name, so member 0 is read from column 2.
        for (int i = 0; i < members.size(); ++i)
            row.values.push_back(columnValue(statement, i + 2));
        rows.push_back(std::move(row));
    }
    // A read that breaks off gives up the rows gathered so far, so a caller never takes a part for
    // the whole.
    if (rc != SQLITE_DONE) {
        if (error)
            *error = db->lastError(QStringLiteral("A bulk read of %1 failed").arg(entityName));
        return std::nullopt;
    }
    return rows;
}

} // namespace platform::store
