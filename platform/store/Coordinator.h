#pragma once

#include "platform/foundation/Error.h"
#include "platform/store/Model.h"
#include "platform/store/StoreErrors.h"

#include <QMutex>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <unordered_map>

namespace platform::store {

class SqliteConnection;

struct StoreOptions
{
    // Additive model changes (new entities, attributes, relationships, indexes) migrate.
    bool migrateAutomatically = true;
    bool inferMappingAutomatically = true;
    // The file and its companions are readable by this user only.
    bool fileProtectionComplete = true;
    // How long a statement waits for another connection's lock before it fails as busy.
    int busyTimeoutMilliseconds = 10000;
    // Where a copy of a newly created store is kept, empty but for its tables and indexes (none
    // kept when empty). A store created later starts as a copy of it: creating a large model's
    // schema one statement after another takes tens of milliseconds. A copy that is not of this
    // model, or no database at all, is set aside and made again.
    QString emptyStoreCopy;
    // Whether the copy is written (and flushed to disk) as the open creates the store, or held
    // until keepEmptyCopy().
    bool keepsEmptyCopyAtOpen = true;
};

// The persistent store coordinator: one model over one SQLite file. Opening the file creates or
// migrates its schema; each context then talks to the file through a connection of its own.
class Coordinator
{
public:
    using StoreOptions = platform::store::StoreOptions;

    // Error codes of failed opens (domain NSCocoaErrorDomain).
    static constexpr int IncompatibleModelError = platform::store::IncompatibleModelError;
    static constexpr int MigrationError = platform::store::MigrationError;
    static constexpr int InvalidFileError = platform::store::InvalidFileError;

    explicit Coordinator(std::shared_ptr<const Model> model);
    ~Coordinator();

    // Hears every statement that connections opened from now on run, as its text (tests count
    // what an open costs); nothing stops hearing. Called on the connection's thread.
    static void setStatementTrace(std::function<void(const QString &sql)> trace);

    Coordinator(const Coordinator &) = delete;
    Coordinator &operator=(const Coordinator &) = delete;

    const std::shared_ptr<const Model> &model() const { return m_model; }
    [[nodiscard]] bool addSQLiteStore(const QString &path, const StoreOptions &options = StoreOptions(), Error *error = nullptr);
    bool hasStore() const { return !m_path.isEmpty(); }
    QString storePath() const { return m_path; }

    // For contexts.
    [[nodiscard]] std::unique_ptr<SqliteConnection> openConnection(Error *error) const;
    qint64 nextPrimaryKey(const EntityDescription *root);
    // False when the root's table certainly holds no row: it held none when the store was added
    // and no key of its family has been handed out since (every insert takes one). True when it
    // may hold rows, and for an entity that is no root of the model.
    bool mayHoldRows(const EntityDescription *root) const;

    // Writes the copy of the empty store that an open created and held (StoreOptions); nothing
    // when there is none.
    void keepEmptyCopy();

private:
    bool createOrMigrate(SqliteConnection &connection, const StoreOptions &options, Error *error);
    // Whether the file's model record is this model's own, byte for byte (and the only one).
    bool recordsThisModel(SqliteConnection &connection) const;
    // Sets every root's counter to the largest key its table holds (0 when it holds none).
    bool readMaxKeys(SqliteConnection &connection, Error *error);
    std::shared_ptr<const Model> m_model;
    // The empty store as the open created it, and where it goes, until it is written.
    QByteArray m_emptyCopy;
    QString m_emptyCopyPath;
    QString m_path;
    int m_busyTimeout = 10000;
    std::unordered_map<const EntityDescription *, std::unique_ptr<std::atomic<qint64>>> m_keys;
    // The connection that opened the file, kept for the first context while the file at the
    // path is still the one it opened (device and inode): opening one parses the whole schema
    // again.
    mutable QMutex m_spareMutex;
    mutable std::unique_ptr<SqliteConnection> m_spareConnection;
    std::pair<quint64, quint64> m_spareFile{0, 0};
};

} // namespace platform::store
