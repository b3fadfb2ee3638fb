#pragma once

#include "platform/foundation/Error.h"
#include "platform/store/ObjectID.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3_stmt;

namespace platform::store {

class BorrowedStatement;
class Context;
class EntityDescription;
struct AttributeDescription;
class SqliteConnection;
struct RelationshipDescription;
struct ChangeSet;

// Rows written straight into the store, without an object per row, for imports of large tables.
// The writes are added to a context and run inside that context's next save, in its transaction,
// so they commit or roll back with the objects' own changes. The save's change set names what
// they inserted and deleted and the owners whose to-many sets changed, so every context that
// merges it (the saving one included) reads those again from the store, as objects, on demand.
// The SQL is made from the model's names only; every value is bound.
class BulkWriter
{
public:
    // One prepared insert into an entity's table, binding the chosen members (attributes and
    // to-one relationships, by name) in the order given.
    class Insert
    {
    public:
        Insert() = default;
        ~Insert();
        Insert(const Insert &) = delete;
        Insert &operator=(const Insert &) = delete;
        void bindText(int member, const QString &text);
        void bindInteger(int member, qint64 value);
        void bindDouble(int member, double value);
        void bindNull(int member);
        // Binds an attribute member's value in the form the store keeps it (as a save of the
        // object would); a relationship member is left unbound.
        void bindValue(int member, const QVariant &value);
        // Ends the row under `key` (from newKey) with the bound members; the members not bound
        // since the last step are null. The row is written now, or, by an insert of several rows
        // a statement, with the last row of its statement (an error then stands for all of them).
        [[nodiscard]] bool step(qint64 key, Error *error);

    private:
        friend class BulkWriter;
        // One compiled statement for `rows` rows at a time.
        struct Shape
        {
            int rows = 0;
            std::unique_ptr<BorrowedStatement> borrowed;
        };
        // The text as UTF-8 in the member's own buffer, bound without a copy until the step.
        void bindUtf8(int member, const QString &text);
        // The statement for the rows that come next, at most `m_rowsPerStatement`.
        void startStatement();
        int parameter(int member) const { return m_rowInStatement * (m_memberCount + 2) + member + 3; }
        // Room for a text of `bytes` bytes, kept until the statement has run.
        char *textRoom(size_t bytes);
        // The bytes of the texts bound since the statement last ran, kept until it has used them:
        // in blocks that never move, written again by the statements that follow.
        std::vector<std::unique_ptr<char[]>> m_textBlocks;
        std::vector<size_t> m_textBlockSizes;
        size_t m_textBlock = 0;
        size_t m_textUsed = 0;
        // Borrowed from the connection, so the next save's insert finds them compiled; given back
        // (their bindings cleared) before the texts they point at go. Fewest rows first.
        std::vector<Shape> m_shapes;
        sqlite3_stmt *m_statement = nullptr;
        const EntityDescription *m_entity = nullptr;
        QByteArray m_entityName;
        ChangeSet *m_changes = nullptr;
        SqliteConnection *m_db = nullptr;
        int m_memberCount = 0;
        // Per member: its attribute, or null for a to-one relationship.
        std::vector<const AttributeDescription *> m_attributes;
        int m_rowsPerStatement = 1;
        // The rows announced and not yet stepped.
        qsizetype m_rowsToCome = 0;
        // The current statement's rows, and the keys of those stepped into it so far.
        int m_statementRows = 1;
        int m_rowInStatement = 0;
        std::vector<qint64> m_keys;
    };

    // What a write works with inside the save.
    class Session
    {
    public:
        ~Session();
        // Nothing, with `error` set, when the entity or a member is not in the model. With
        // `rows`, the number of rows the caller is about to step, those go into the store
        // several in one statement (a statement per row costs SQLite more than the row itself);
        // rows stepped beyond them go one per statement. A write that announced rows steps
        // them all: rows of a statement left unfinished fail the save.
        Insert *insert(const QString &entityName, const QStringList &members, Error *error, qsizetype rows = 1);
        // Deletes every stored object of the entity (and its subentities) whose to-one
        // `relationship` holds `ownerKey`, with what the model's delete rules take along
        // (cascades, nullified references, join-table entries).
        [[nodiscard]] bool deleteMembers(const QString &entityName, const QString &relationship, qint64 ownerKey,
                                         Error *error);
        // Makes merging contexts read the object's to-many relationships again.
        void noteToManyChanged(const ObjectID &owner, const EntityDescription *entity, const QStringList &relationships);

    private:
        friend class BulkWriter;
        Session(Context &context, SqliteConnection &db, ChangeSet &changes);
        // Whether every insert has written the rows stepped into it; `error` set when not.
        bool finish(Error *error);
        bool deleteLevel(const EntityDescription *root, int level, Error *error);
        // Fills the level's key table with the keys `select` gives.
        bool fillKeys(int level, const QString &select, Error *error, qint64 key = 0, bool bindKey = false);
        bool applyRuleToPointing(const RelationshipDescription &r, int level, const QString &inKeys, Error *error);
        // Notes, as changed in their `inverse` set, the objects of `destination` whose keys the
        // query gives.
        bool noteOwners(const EntityDescription *destination, const RelationshipDescription &inverse,
                        const QString &ownerKeys, Error *error);
        bool run(const QString &sql, Error *error, qint64 key = 0, bool bindKey = false);
        Context &m_context;
        SqliteConnection &m_db;
        ChangeSet &m_changes;
        std::vector<std::unique_ptr<Insert>> m_inserts;
    };

    using Write = std::function<bool(Session &session, Error *error)>;

    // Only a context over the store file itself takes bulk writes (not a child context).
    static bool supports(const Context &context);
    // Adds the write, which replaces members of `owner`, to the context's next save. Context's
    // queue only.
    static void addWrite(Context &context, const ObjectID &owner, Write write);
    // Whether the context's next save runs a bulk write for that owner: until then the store
    // does not show what it will hold.
    static bool hasPendingWrites(const Context &context, const ObjectID &owner);
    // A new primary key for a row of the entity, never handed out twice; 0 without a store.
    static qint64 newKey(Context &context, const QString &entityName);

    // One stored row as read: its key, its entity, and the requested members' stored values.
    struct StoredRow
    {
        qint64 key = 0;
        const EntityDescription *entity = nullptr;
        std::vector<QVariant> values;
    };
    // The stored objects of an entity's family whose to-one `relationship` holds `ownerKey`, by
    // key; with `viaEntity`, those whose relationship points at one of the `viaEntity` objects
    // whose `viaRelationship` holds it (the cells of a data item's rows, for instance). Reads
    // the store as saved, not the context's unsaved changes; nothing, with `error` set, when the
    // read fails.
    static std::optional<std::vector<StoredRow>> readMembers(Context &context, const QString &entityName,
                                                             const QString &relationship, qint64 ownerKey,
                                                             const QStringList &members, Error *error,
                                                             const QString &viaEntity = {},
                                                             const QString &viaRelationship = {});
};

} // namespace platform::store
