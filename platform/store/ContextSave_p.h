#pragma once

#include "platform/store/Context.h"
#include "platform/store/ContextStatements_p.h"
#include "platform/store/RowReader_p.h"

#include <memory>
#include <mutex>
#include <vector>

namespace platform::store {

// What one save writes, copied out of the objects: the store's queue writes it while the objects
// go on changing on theirs.
struct Context::WritePlan
{
    struct Deleted
    {
        const EntityDescription *entity;
        qint64 key;
    };
    // A new object's row: every value and to-one key, in the order of the entity's members.
    struct Row
    {
        const EntityDescription *entity;
        qint64 key;
        const QVariant *values;
        const qint64 *toOne;
    };
    // The rows point into the objects themselves for a save written at once, while nothing can
    // change them; a plan written later on the store's queue points into its own copies.
    std::vector<Row> inserted;
    std::vector<Snapshot> copies;
    std::vector<ChangeSet::Change> updated; // the changed ones
    std::vector<Deleted> deleted;
    // The last change of each link, in the order they were made.
    std::vector<JoinChange> joins;
};

// A save handed to the store's queue. Whoever writes it (that queue in its turn, or the context's
// own queue settling it first) holds `mutex` while writing; the rest is the context's queue's.
struct Context::QueuedSave
{
    enum class State { Queued, Written, Failed };
    std::mutex mutex;
    State state = State::Queued;
    Error error;
    WritePlan plan;

    // The context's change generation when planned, and its link changes then.
    quint64 generation = 0;
    size_t joinCount = 0;
    // The objects the plan writes, and those whose deletion (or insertion and deletion) it ends.
    std::vector<Ref<ManagedObject>> inserted;
    std::vector<Ref<ManagedObject>> updated;
    std::vector<Ref<ManagedObject>> deleted;
    ChangeSetRef changes;
    bool applied = false;
    std::vector<SaveCompletion> completions;
    // Calls made after something changed again: one save of everything then unsaved is handed
    // to `followQueue` once this one has ended (written or failed), and answers them.
    std::vector<SaveCompletion> followers;
    dispatch::QueueRef followQueue;
};

// The store queue's connection for queued saves, with its statements (finalized before it
// closes); used under `mutex` only.
struct Context::QueuedWriter
{
    std::mutex mutex;
    std::unique_ptr<SqliteConnection> connection;
    std::unique_ptr<StatementSet> statements;
    bool ended = false; // the context left its store
};

} // namespace platform::store
