#pragma once

#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <memory>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::store {

class SqliteConnection;

// Owns one prepared statement for as long as its user keeps it (a context's fixed statements).
class Statement
{
public:
    Statement() = default;
    explicit Statement(sqlite3_stmt *statement) : m_statement(statement) {}
    ~Statement();
    Statement(Statement &&other) noexcept : m_statement(std::exchange(other.m_statement, nullptr)) {}
    Statement &operator=(Statement &&other) noexcept;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    sqlite3_stmt *get() const { return m_statement; }
    explicit operator bool() const { return m_statement != nullptr; }
    sqlite3_stmt *release() { return std::exchange(m_statement, nullptr); }

private:
    sqlite3_stmt *m_statement = nullptr;
};

// A statement whose text varies with the request, borrowed from the connection's small cache
// of recently used texts (or prepared when none is idle) and given back, reset, when the holder
// ends. Two holders of one text never share a statement.
class BorrowedStatement
{
public:
    BorrowedStatement() = default;
    ~BorrowedStatement();
    BorrowedStatement(BorrowedStatement &&other) noexcept;
    BorrowedStatement &operator=(BorrowedStatement &&other) noexcept;
    BorrowedStatement(const BorrowedStatement &) = delete;
    BorrowedStatement &operator=(const BorrowedStatement &) = delete;

    sqlite3_stmt *get() const { return m_statement; }
    explicit operator bool() const { return m_statement != nullptr; }

private:
    friend class SqliteConnection;
    BorrowedStatement(SqliteConnection *connection, QString sql, sqlite3_stmt *statement)
        : m_connection(connection), m_sql(std::move(sql)), m_statement(statement) {}
    void giveBack();
    SqliteConnection *m_connection = nullptr;
    QString m_sql;
    sqlite3_stmt *m_statement = nullptr;
};

// One SQLite connection, used by one context's queue only.
class SqliteConnection
{
public:
    // Idle statements kept for reuse; the cache never holds more, whatever the data.
    static constexpr int IdleStatementLimit = 48;

    [[nodiscard]] static std::unique_ptr<SqliteConnection> open(const QString &path, bool create, int busyTimeoutMilliseconds, Error *error);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection &) = delete;
    SqliteConnection &operator=(const SqliteConnection &) = delete;

    sqlite3 *handle() const { return m_db; }
    [[nodiscard]] bool exec(const QString &sql, Error *error);
    // A statement kept by its caller; empty with `error` set when it does not compile.
    [[nodiscard]] Statement prepare(const QString &sql, Error *error);
    // A statement for one use; empty with `error` set when it does not compile.
    [[nodiscard]] BorrowedStatement borrow(const QString &sql, Error *error);
    Error lastError(const QString &context) const;
    int idleStatementCount() const { return int(m_idle.size()); }

    // The write-ahead log's size at which it is copied back into the file, as SQLite's own
    // automatic checkpoint does.
    static constexpr int CheckpointFrames = 1000;
    // From now on a commit never copies the log back itself (a copy syncs the file twice, which
    // a busy disk makes take hundreds of milliseconds, and the commit would return only then):
    // one that leaves the log at CheckpointFrames or more marks a checkpoint owed, for the owner
    // to run with checkpoint() once what it was doing is done.
    void deferCheckpoints();
    bool checkpointOwed() const { return m_logFrames >= CheckpointFrames; }
    // Copies what it can of the log back into the file without waiting for anyone (a reader that
    // still needs the log keeps its part); false with `error` set on failure.
    [[nodiscard]] bool checkpoint(Error *error);

private:
    friend class BorrowedStatement;
    struct Idle
    {
        QString sql;
        sqlite3_stmt *statement;
    };
    SqliteConnection() = default;
    void giveBack(QString sql, sqlite3_stmt *statement);
    static int noteLogFrames(void *connection, sqlite3 *, const char *, int frames);
    sqlite3 *m_db = nullptr;
    // Frames in the write-ahead log after this connection's last commit, once checkpoints are
    // deferred.
    int m_logFrames = 0;
    // Most recently given back last.
    std::vector<Idle> m_idle;
};

// Resets a kept statement when the scope ends, so its locks are released.
class StatementScope
{
public:
    explicit StatementScope(sqlite3_stmt *statement) : m_statement(statement) {}
    ~StatementScope();
    StatementScope(const StatementScope &) = delete;
    StatementScope &operator=(const StatementScope &) = delete;

private:
    sqlite3_stmt *m_statement;
};

// A write transaction that rolls back unless it was committed.
class Transaction
{
public:
    explicit Transaction(SqliteConnection &connection) : m_connection(connection) {}
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    [[nodiscard]] bool begin(Error *error);
    [[nodiscard]] bool commit(Error *error);

private:
    SqliteConnection &m_connection;
    bool m_open = false;
};

// Binds a storage value (null, integer, double, text, bytes) to parameter `index` (1-based).
void bindValue(sqlite3_stmt *statement, int index, const QVariant &value);
// Binds text as the store keeps it (writeStoredText). Every text the store writes goes through
// here or through the bulk writer's inserts, which write it the same way.
void bindText(sqlite3_stmt *statement, int index, const QString &text);
// Writes the text as UTF-8 from `out`, which has room for three bytes per UTF-16 unit, and answers
// the end. Every lone surrogate becomes U+FFFD: written as it stands it would be invalid UTF-8.
char *writeStoredText(char *out, const QString &text);
// The text with each lone surrogate replaced by U+FFFD, the rest unchanged.
QString withoutLoneSurrogates(const QString &text);
// Reads column `index` as the storage value it holds.
QVariant columnValue(sqlite3_stmt *statement, int index);
// A table or column name as an SQL identifier.
QString quoted(const QString &name);

const QString &storeErrorDomain();

} // namespace platform::store
