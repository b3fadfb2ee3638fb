#pragma once

#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::store {

// One SQLite connection with its prepared statements, used by one context's queue only.
class SqliteConnection
{
public:
    static std::unique_ptr<SqliteConnection> open(const QString &path, bool create, Error *error);
    ~SqliteConnection();

    sqlite3 *handle() const { return m_db; }
    bool exec(const QString &sql, Error *error);
    // A cached statement, reset and cleared; nullptr with `error` set when it does not compile.
    sqlite3_stmt *statement(const QString &sql, Error *error);
    Error lastError(const QString &context) const;

private:
    SqliteConnection() = default;
    sqlite3 *m_db = nullptr;
    QHash<QString, sqlite3_stmt *> m_statements;
};

// Resets a cached statement when the scope ends, so its locks are released.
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

// Binds a storage value (null, integer, double, text, bytes) to parameter `index` (1-based).
void bindValue(sqlite3_stmt *statement, int index, const QVariant &value);
// Reads column `index` as the storage value it holds.
QVariant columnValue(sqlite3_stmt *statement, int index);

const QString &storeErrorDomain();

} // namespace platform::store
