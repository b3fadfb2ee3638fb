#include "platform/store/SqliteConnection_p.h"

#include "platform/store/StoreErrors.h"

#include "platform/foundation/Log.h"

#include "platform/store/Coordinator.h"

#include <QMutex>
#include <QStringEncoder>

#include <sqlite3.h>

#include <string>
#include <utility>

namespace platform::store {

namespace {

// Text matching that agrees with the in-memory evaluation: QString rules, optional case folding.
void textMatch(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (argc != 4 || sqlite3_value_type(argv[1]) == SQLITE_NULL || sqlite3_value_type(argv[2]) == SQLITE_NULL) {
        sqlite3_result_int(context, 0);
        return;
    }
    const int op = sqlite3_value_int(argv[0]);
    const QString value = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[1])),
                                            sqlite3_value_bytes(argv[1]));
    const QString pattern = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[2])),
                                              sqlite3_value_bytes(argv[2]));
    const Qt::CaseSensitivity cs = sqlite3_value_int(argv[3]) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const bool match = op == 0 ? value.startsWith(pattern, cs) : value.contains(pattern, cs);
    sqlite3_result_int(context, match ? 1 : 0);
}

} // namespace

QString quoted(const QString &name)
{
    QString result;
    result.reserve(name.size() + 2);
    result += QLatin1Char('"');
    if (name.contains(QLatin1Char('"'))) {
        QString escaped = name;
        escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        result += escaped;
    } else {
        result += name;
    }
    result += QLatin1Char('"');
    return result;
}

const QString &storeErrorDomain()
{
    static const QString domain = QStringLiteral("NSCocoaErrorDomain");
    return domain;
}

namespace {

QMutex &traceMutex()
{
    static QMutex mutex;
    return mutex;
}

std::function<void(const QString &)> &statementTrace()
{
    static std::function<void(const QString &)> trace;
    return trace;
}

int traceStatement(unsigned, void *, void *, void *sql)
{
    std::function<void(const QString &)> trace;
    {
        QMutexLocker lock(&traceMutex());
        trace = statementTrace();
    }
    if (trace && sql)
        trace(QString::fromUtf8(static_cast<const char *>(sql)));
    return 0;
}

} // namespace

void Coordinator::setStatementTrace(std::function<void(const QString &sql)> trace)
{
    QMutexLocker lock(&traceMutex());
    statementTrace() = std::move(trace);
}

namespace {

// SQLite's process-wide settings, made before its first use. Nothing reads its memory
// statistics (sqlite3_memory_used(), sqlite3_status()), and keeping them takes a global lock
// and a count at every allocation and release: opening the store parses its whole schema, one
// allocation after another. Where SQLite was already started (a test that opened a file by
// itself first) the call is refused and the defaults stay, which changes nothing else.
void configureSqliteOnce()
{
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    (void)configured;
}

} // namespace

std::unique_ptr<SqliteConnection> SqliteConnection::open(const QString &path, bool create, int busyTimeoutMilliseconds, Error *error)
{
    configureSqliteOnce();
    std::unique_ptr<SqliteConnection> connection(new SqliteConnection);
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &connection->m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        setError(error, connection->lastError(QStringLiteral("The store file %1 cannot be opened").arg(path)));
        return nullptr;
    }
    sqlite3_extended_result_codes(connection->m_db, 1);
    bool traced = false;
    {
        QMutexLocker lock(&traceMutex());
        traced = bool(statementTrace());
    }
    if (traced)
        sqlite3_trace_v2(connection->m_db, SQLITE_TRACE_STMT, &traceStatement, nullptr);
    sqlite3_busy_timeout(connection->m_db, busyTimeoutMilliseconds);
    sqlite3_create_function_v2(connection->m_db, "zl_text", 4, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               &textMatch, nullptr, nullptr, nullptr);
    // Sorts that outgrow the page cache (a fetch of every row with its archived values, ordered)
    // stay in memory rather than spilling to a temporary file written and removed each time. A
    // save that replaces a list of ten thousand rows writes the cell table and its four indexes
    // for every cell; with the default two megabytes of page cache their pages are read from the
    // file again and again. The cache takes its 32 MB only as pages are used.
    if (!connection->exec(QStringLiteral("PRAGMA journal_mode=WAL"), error)
        || !connection->exec(QStringLiteral("PRAGMA synchronous=NORMAL"), error)
        || !connection->exec(QStringLiteral("PRAGMA foreign_keys=OFF"), error)
        || !connection->exec(QStringLiteral("PRAGMA temp_store=MEMORY"), error)
        || !connection->exec(QStringLiteral("PRAGMA cache_size=-32768"), error))
        return nullptr;
    return connection;
}

void SqliteConnection::deferCheckpoints()
{
    // Takes the place of the automatic checkpoint, which is a hook of the same kind.
    sqlite3_wal_hook(m_db, &SqliteConnection::noteLogFrames, this);
}

int SqliteConnection::noteLogFrames(void *connection, sqlite3 *, const char *, int frames)
{
    static_cast<SqliteConnection *>(connection)->m_logFrames = frames;
    return SQLITE_OK;
}

bool SqliteConnection::checkpoint(Error *error)
{
    m_logFrames = 0;
    return exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"), error);
}

SqliteConnection::~SqliteConnection()
{
    for (const Idle &idle : m_idle)
        sqlite3_finalize(idle.statement);
    if (m_db)
        sqlite3_close_v2(m_db);
}

Error SqliteConnection::lastError(const QString &context) const
{
    const int code = m_db ? sqlite3_extended_errcode(m_db) : SQLITE_CANTOPEN;
    const QString message = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory");
    const int cocoaCode = (code & 0xff) == SQLITE_NOTADB || (code & 0xff) == SQLITE_CORRUPT ? InvalidFileError : FileReadError;
    return Error(storeErrorDomain(), cocoaCode,
                 QVariantMap{{Error::LocalizedDescriptionKey, context + QStringLiteral(": ") + message},
                             {QStringLiteral("NSSQLiteErrorDomain"), code}});
}

bool SqliteConnection::exec(const QString &sql, Error *error)
{
    char *message = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        sqlite3_free(message);
        setError(error, lastError(QStringLiteral("The store could not run \"%1\"").arg(sql.left(80))));
        return false;
    }
    return true;
}

Statement SqliteConnection::prepare(const QString &sql, Error *error)
{
    sqlite3_stmt *s = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v3(m_db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        setError(error, lastError(QStringLiteral("The store could not prepare \"%1\"").arg(sql.left(80))));
        return Statement();
    }
    return Statement(s);
}

BorrowedStatement SqliteConnection::borrow(const QString &sql, Error *error)
{
    for (auto it = m_idle.rbegin(); it != m_idle.rend(); ++it) {
        if (it->sql == sql) {
            sqlite3_stmt *s = it->statement;
            m_idle.erase(std::next(it).base());
            return BorrowedStatement(this, sql, s);
        }
    }
    Statement prepared = prepare(sql, error);
    if (!prepared)
        return BorrowedStatement();
    return BorrowedStatement(this, sql, prepared.release());
}

void SqliteConnection::giveBack(QString sql, sqlite3_stmt *statement)
{
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (int(m_idle.size()) >= IdleStatementLimit) {
        sqlite3_finalize(m_idle.front().statement);
        m_idle.erase(m_idle.begin());
    }
    m_idle.push_back({std::move(sql), statement});
}

Statement::~Statement()
{
    sqlite3_finalize(m_statement);
}

Statement &Statement::operator=(Statement &&other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(m_statement);
        m_statement = std::exchange(other.m_statement, nullptr);
    }
    return *this;
}

BorrowedStatement::~BorrowedStatement()
{
    giveBack();
}

BorrowedStatement::BorrowedStatement(BorrowedStatement &&other) noexcept
    : m_connection(std::exchange(other.m_connection, nullptr)), m_sql(std::move(other.m_sql)),
      m_statement(std::exchange(other.m_statement, nullptr))
{
}

BorrowedStatement &BorrowedStatement::operator=(BorrowedStatement &&other) noexcept
{
    if (this != &other) {
        giveBack();
        m_connection = std::exchange(other.m_connection, nullptr);
        m_sql = std::move(other.m_sql);
        m_statement = std::exchange(other.m_statement, nullptr);
    }
    return *this;
}

void BorrowedStatement::giveBack()
{
    if (m_statement && m_connection)
        m_connection->giveBack(std::move(m_sql), m_statement);
    else if (m_statement)
        sqlite3_finalize(m_statement);
    m_statement = nullptr;
    m_connection = nullptr;
}

Transaction::~Transaction()
{
    if (m_open) {
        Error ignored;
        if (!m_connection.exec(QStringLiteral("ROLLBACK"), &ignored))
            ZLOG_ERROR(ignored.localizedDescription());
    }
}

bool Transaction::begin(Error *error)
{
    m_open = m_connection.exec(QStringLiteral("BEGIN IMMEDIATE"), error);
    return m_open;
}

bool Transaction::commit(Error *error)
{
    if (!m_open || !m_connection.exec(QStringLiteral("COMMIT"), error))
        return false;
    m_open = false;
    return true;
}

StatementScope::~StatementScope()
{
    if (m_statement) {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
}

void bindValue(sqlite3_stmt *statement, int index, const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        sqlite3_bind_null(statement, index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        sqlite3_bind_int64(statement, index, value.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(statement, index, value.toDouble());
        return;
    case QMetaType::QByteArray: {
        const QByteArray data = value.toByteArray();
        sqlite3_bind_blob64(statement, index, data.constData(), sqlite3_uint64(data.size()), SQLITE_TRANSIENT);
        return;
    }
    default:
        bindText(statement, index, value.toString());
        return;
    }
}

namespace {

// The index of the first lone surrogate at or after `from`, or the text's size.
qsizetype firstLoneSurrogate(const QString &text, qsizetype from)
{
    const qsizetype n = text.size();
    const QChar *units = text.constData();
    for (qsizetype i = from; i < n; ++i) {
        if (!units[i].isSurrogate())
            continue;
        if (units[i].isHighSurrogate() && i + 1 < n && units[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        return i;
    }
    return n;
}

} // namespace

QString withoutLoneSurrogates(const QString &text)
{
    qsizetype i = firstLoneSurrogate(text, 0);
    if (i == text.size())
        return text;
    QString mended = text;
    while (i < mended.size()) {
        mended[i] = QChar::ReplacementCharacter;
        i = firstLoneSurrogate(mended, i + 1);
    }
    return mended;
}

void bindText(sqlite3_stmt *statement, int index, const QString &text)
{
    // The store keeps UTF-8: a text is bound as UTF-8, so SQLite does not convert it again at
    // each write.
    const qsizetype n = text.size();
    if (n > 4096) {
        // A long text is not kept in the reused buffer, which would hold on to its size.
        const QByteArray utf8 = withoutLoneSurrogates(text).toUtf8();
        sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return;
    }
    thread_local std::string buffer;
    buffer.resize(size_t(n) * 3);
    const char *const end = writeStoredText(buffer.data(), text);
    sqlite3_bind_text(statement, index, buffer.data(), int(end - buffer.data()), SQLITE_TRANSIENT);
}

char *writeStoredText(char *out, const QString &text)
{
    // Plain ASCII (nearly every value) is copied as it stands.
    const qsizetype n = text.size();
    const char16_t *units = reinterpret_cast<const char16_t *>(text.utf16());
    qsizetype i = 0;
    for (; i < n && units[i] < 0x80; ++i)
        *out++ = char(units[i]);
    if (i < n) {
        // The rest is encoded with its lone surrogates mended (the mended text has the same length).
        const QString mended = withoutLoneSurrogates(text);
        QStringEncoder encoder(QStringEncoder::Utf8);
        out = encoder.appendToBuffer(out, QStringView(mended).mid(i));
    }
    return out;
}

QVariant columnValue(sqlite3_stmt *statement, int index)
{
    switch (sqlite3_column_type(statement, index)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(statement, index)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, index));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, index)),
                                          sqlite3_column_bytes(statement, index)));
    case SQLITE_BLOB: {
        const void *data = sqlite3_column_blob(statement, index);
        // An empty blob comes back as a null pointer; it is still data, not no value.
        QByteArray bytes = data ? QByteArray(static_cast<const char *>(data), sqlite3_column_bytes(statement, index))
                                : QByteArray("");
        return QVariant(bytes);
    }
    default:
        return QVariant();
    }
}

} // namespace platform::store
