// A main context's save written on the store's queue: the changes stay the context's own until
// that write has succeeded, whatever it reads meanwhile; what follows on this queue (a save, a
// reset, a rollback) finds the file with them; a failed write says so once and keeps them.

#include "StoreTestSupport.h"

#include "platform/foundation/Dispatch.h"

#include <QCoreApplication>
#include <QMutex>
#include <QThread>

using namespace storetest;

namespace {

namespace dispatch = platform::dispatch;

// The write statements every connection ran, with the thread each ran on.
class WriteTrace
{
public:
    WriteTrace()
    {
        Coordinator::setStatementTrace([this](const QString &sql) {
            if (!(sql.startsWith(QLatin1String("INSERT")) || sql.startsWith(QLatin1String("UPDATE"))
                  || sql.startsWith(QLatin1String("DELETE"))))
                return;
            QMutexLocker lock(&m_mutex);
            m_statements.emplace_back(sql, QThread::currentThread());
        });
    }
    ~WriteTrace() { Coordinator::setStatementTrace(nullptr); }
    WriteTrace(const WriteTrace &) = delete;
    WriteTrace &operator=(const WriteTrace &) = delete;

    // How many write statements ran on the thread (those naming `table` only, when given).
    int on(const QThread *thread, const QString &table = {})
    {
        QMutexLocker lock(&m_mutex);
        int count = 0;
        for (const auto &[sql, ranOn] : m_statements)
            count += ranOn == thread && (table.isEmpty() || sql.contains(table));
        return count;
    }
    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_statements.clear();
    }

private:
    QMutex m_mutex;
    std::vector<std::pair<QString, const QThread *>> m_statements;
};

// A serial queue standing for the store's queue, which the test can hold while the context
// goes on.
struct StoreQueue
{
    dispatch::QueueRef queue = dispatch::Queue::createSerial(QStringLiteral("store.test"));
    const QThread *thread()
    {
        const QThread *found = nullptr;
        queue->sync([&] { found = QThread::currentThread(); });
        return found;
    }
    // Nothing queued from now on runs until release().
    void hold()
    {
        auto gate = m_gate;
        queue->async([gate] { gate->wait(); });
    }
    void release() { m_gate->signal(); }
    ~StoreQueue() { release(); }

private:
    std::shared_ptr<dispatch::Semaphore> m_gate = std::make_shared<dispatch::Semaphore>(0);
};

// The completions of one saveOnQueue call.
struct Outcome
{
    int calls = 0;
    Error error;
    bool onMainThread = true;
    Context::SaveCompletion callback()
    {
        return [this](const Error &e) {
            ++calls;
            error = e;
            onMainThread = onMainThread && QThread::currentThread() == QCoreApplication::instance()->thread();
        };
    }
    bool wait()
    {
        const bool came = dispatch::runMainUntil([this] { return calls > 0; }, 20000);
        dispatch::runMainFor(20);
        return came;
    }
};

Ref<Book> bookTitled(Context &context, const QString &title)
{
    return context.fetchOne<Book>(Key(Book::Keys::title) == title);
}

QString tableOf(const char *entity)
{
    return testModel()->entity(QLatin1String(entity))->tableName();
}

QString joinTableOfAuthors()
{
    return testModel()->entity(QStringLiteral("Book"))->relationship(QStringLiteral("authors"))->joinTable;
}

class QueuedSaveTest : public ::testing::Test
{
protected:
    // One stored book by one stored author, and a book of none.
    void SetUp() override
    {
        author = stack.main->insert<Author>();
        author->setName(QStringLiteral("Le Guin"));
        stored = addBook(*stack.main, QStringLiteral("Earthsea"), 100);
        stored->addAuthorsObject(author.get());
        alone = addBook(*stack.main, QStringLiteral("Alone"), 10);
        ASSERT_TRUE(stack.main->save());
    }

    // Changes of every kind: a value, a new book linked to the author, a link removed, a
    // deletion.
    void change()
    {
        stored->setTitle(QStringLiteral("Earthsea Revised"));
        added = addBook(*stack.main, QStringLiteral("Tehanu"), 200);
        added->addAuthorsObject(author.get());
        stored->removeAuthorsObject(author.get());
        stack.main->deleteObject(alone.get());
    }

    // What a context fresh on the file reads: the titles, and those of the author's books.
    std::pair<QStringList, QStringList> inTheFile() const
    {
        auto fresh = stack.newContext();
        const Ref<Author> writer = fresh->fetchOne<Author>();
        return {sortedTitles(fresh->fetch<Book>()), writer ? sortedTitles(writer->books()) : QStringList()};
    }

    static std::pair<QStringList, QStringList> before() { return {{"Alone", "Earthsea"}, {"Earthsea"}}; }
    static std::pair<QStringList, QStringList> changed() { return {{"Earthsea Revised", "Tehanu"}, {"Tehanu"}}; }

    WriteTrace trace; // made first: it hears every connection
    Stack stack;
    StoreQueue store;
    Ref<Author> author;
    Ref<Book> stored;
    Ref<Book> alone;
    Ref<Book> added;
};

} // namespace

// The write runs on the queue it is given, none of it on the main thread; once it has run the
// file holds every change, the context has none left, and its did-save notification is posted.
TEST_F(QueuedSaveTest, WrittenOnTheGivenQueueNotTheMainThread_ThenTheChangesCountSaved)
{
    change();
    SavedChanges saved(stack.main.get());
    trace.clear();
    Outcome outcome;
    stack.main->saveOnQueue(store.queue, outcome.callback());
    EXPECT_EQ(outcome.calls, 0) << "the save returns before its completion";
    EXPECT_TRUE(stack.main->hasChanges()) << "unsaved until the write has succeeded";
    ASSERT_TRUE(outcome.wait());
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_TRUE(outcome.onMainThread);
    EXPECT_FALSE(outcome.error) << outcome.error.localizedDescription().toStdString();
    EXPECT_FALSE(stack.main->hasChanges());
    EXPECT_FALSE(alone->isValid()) << "its deletion is saved";
    EXPECT_EQ(inTheFile(), changed());
    EXPECT_EQ(trace.on(QCoreApplication::instance()->thread()), 0) << "the main thread wrote nothing";
    EXPECT_GT(trace.on(store.thread(), tableOf("Book")), 0);
    EXPECT_GT(trace.on(store.thread(), joinTableOfAuthors()), 0);
    ASSERT_TRUE(saved.changes);
    ASSERT_EQ(saved.changes->inserted.size(), 1u);
    EXPECT_EQ(saved.changes->inserted.front(), added->objectID());
    ASSERT_EQ(saved.changes->deleted.size(), 1u);

    // The next change is saved as usual.
    stored->setPages(101);
    ASSERT_TRUE(stack.main->save());
    auto fresh = stack.newContext();
    EXPECT_EQ(bookTitled(*fresh, QStringLiteral("Earthsea Revised"))->pages(), 101);
}

// While the queue has not written them, the file is older than the context: its fetches,
// counts, relationships and refreshed objects still answer with its own changes.
TEST_F(QueuedSaveTest, WhileQueued_ReadsSeeTheContextsChangesNotTheOlderFile)
{
    store.hold();
    change();
    Outcome outcome;
    stack.main->saveOnQueue(store.queue, outcome.callback());
    EXPECT_EQ(inTheFile(), before()) << "not written yet";

    EXPECT_EQ(sortedTitles(stack.main->fetch<Book>()), changed().first);
    EXPECT_EQ(bookTitled(*stack.main, QStringLiteral("Earthsea Revised")), stored);
    EXPECT_FALSE(bookTitled(*stack.main, QStringLiteral("Earthsea")));
    EXPECT_EQ(sortedTitles(stack.main->fetch<Book>(Key(QStringLiteral("authors")).any(Key(QStringLiteral("name")) == QStringLiteral("Le Guin")))),
              QStringList{"Tehanu"});
    EXPECT_EQ(stack.main->countForFetchRequest(FetchRequest(Book::entityName())), 2);
    stack.main->refreshObject(stored.get(), true);
    EXPECT_EQ(stored->title(), QStringLiteral("Earthsea Revised"));
    EXPECT_EQ(sortedTitles(author->books()), changed().second);
    EXPECT_EQ(stored->authorsCount(), 0);
    EXPECT_EQ(outcome.calls, 0);

    store.release();
    ASSERT_TRUE(outcome.wait());
    EXPECT_FALSE(outcome.error);
    EXPECT_EQ(inTheFile(), changed());
    EXPECT_EQ(sortedTitles(stack.main->fetch<Book>()), changed().first);
    EXPECT_EQ(sortedTitles(author->books()), changed().second);
}

// What changes again while the queue writes stays unsaved afterwards, and the next save writes
// it: a value, a new object's value, a link.
TEST_F(QueuedSaveTest, ChangedAgainWhileQueued_StaysUnsavedForTheNextSave)
{
    store.hold();
    change();
    Outcome outcome;
    stack.main->saveOnQueue(store.queue, outcome.callback());
    stored->setTitle(QStringLiteral("Earthsea Third"));
    added->setPages(201);
    stored->addAuthorsObject(author.get());
    store.release();
    ASSERT_TRUE(outcome.wait());
    EXPECT_FALSE(outcome.error);
    EXPECT_EQ(inTheFile(), changed()) << "what was handed over";
    EXPECT_TRUE(stack.main->hasChanges());
    const QList<Ref<ManagedObject>> updated = stack.main->updatedObjects();
    EXPECT_TRUE(updated.contains(stored) && updated.contains(added));
    EXPECT_TRUE(stack.main->insertedObjects().isEmpty()) << "the new book's row is stored";

    ASSERT_TRUE(stack.main->save());
    EXPECT_FALSE(stack.main->hasChanges());
    EXPECT_EQ(inTheFile(), std::make_pair(QStringList{"Earthsea Third", "Tehanu"}, QStringList{"Earthsea Third", "Tehanu"}));
    auto fresh = stack.newContext();
    EXPECT_EQ(bookTitled(*fresh, QStringLiteral("Tehanu"))->pages(), 201);
}

// A save, reset or rollback on the context before the queue has come to the write writes it
// first, on this thread; the queue then writes nothing, and the completion still comes once.
// What was handed over is saved, not rolled back.
enum class Before { Save, Reset, Rollback };

void PrintTo(Before before, std::ostream *os)
{
    *os << (before == Before::Save ? "save" : before == Before::Reset ? "reset" : "rollback");
}

class SettledQueuedSaveTest : public QueuedSaveTest, public ::testing::WithParamInterface<Before>
{
};

TEST_P(SettledQueuedSaveTest, WritesTheHandedChangesFirst_TheQueueWritesNothing)
{
    store.hold();
    change();
    Outcome outcome;
    stack.main->saveOnQueue(store.queue, outcome.callback());
    trace.clear();
    switch (GetParam()) {
    case Before::Save:
        stored->setPages(102);
        ASSERT_TRUE(stack.main->save());
        EXPECT_FALSE(stack.main->hasChanges());
        break;
    case Before::Reset:
        stack.main->reset();
        break;
    case Before::Rollback:
        stored->setPages(102);
        stack.main->rollback();
        EXPECT_FALSE(stack.main->hasChanges());
        break;
    }
    EXPECT_EQ(inTheFile(), changed());
    const Ref<Book> again = bookTitled(*stack.main, QStringLiteral("Earthsea Revised"));
    ASSERT_TRUE(again) << "read again from the file, the handed change is there";
    EXPECT_EQ(again->pages(), GetParam() == Before::Save ? 102 : 100);
    EXPECT_EQ(sortedTitles(stack.main->fetchOne<Author>()->books()), changed().second);

    store.release();
    ASSERT_TRUE(outcome.wait());
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_FALSE(outcome.error);
    EXPECT_EQ(trace.on(store.thread()), 0) << "the queue had nothing left to write";
    EXPECT_EQ(inTheFile(), changed());
}

INSTANTIATE_TEST_SUITE_P(SaveResetRollback, SettledQueuedSaveTest, ::testing::Values(Before::Save, Before::Reset, Before::Rollback));

// A write that fails completes once, on the main queue, with its error; the changes stay
// unsaved and the next save writes them.
TEST_F(QueuedSaveTest, FailedWrite_CompletesOnceWithItsError_TheChangesStayUnsaved)
{
    store.hold();
    change();
    Outcome outcome;
    stack.main->saveOnQueue(store.queue, outcome.callback());
    RawConnection raw(stack.path);
    ASSERT_EQ(raw.exec(QStringLiteral("ALTER TABLE %1 RENAME TO Away").arg(joinTableOfAuthors())), SQLITE_OK);
    store.release();
    ASSERT_TRUE(outcome.wait());
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_TRUE(outcome.onMainThread);
    EXPECT_TRUE(outcome.error);
    EXPECT_TRUE(stack.main->hasChanges());
    EXPECT_TRUE(alone->isValid() && alone->isDeleted());
    EXPECT_TRUE(stack.main->insertedObjects().contains(added));
    EXPECT_EQ(sortedTitles(stack.main->fetch<Book>()), changed().first);
    ASSERT_EQ(raw.exec(QStringLiteral("ALTER TABLE Away RENAME TO %1").arg(joinTableOfAuthors())), SQLITE_OK);
    EXPECT_EQ(inTheFile(), before()) << "the failed write left the file as it was";

    Error error;
    ASSERT_TRUE(stack.main->save(&error)) << error.localizedDescription().toStdString();
    EXPECT_EQ(inTheFile(), changed());
}

// A second call with nothing new shares the first one's write and outcome.
TEST_F(QueuedSaveTest, SecondCallWithNothingNew_SharesTheWrite)
{
    store.hold();
    change();
    Outcome first;
    Outcome second;
    trace.clear();
    stack.main->saveOnQueue(store.queue, first.callback());
    stack.main->saveOnQueue(store.queue, second.callback());
    store.release();
    ASSERT_TRUE(first.wait() && second.wait());
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
    EXPECT_FALSE(first.error || second.error);
    EXPECT_EQ(trace.on(QCoreApplication::instance()->thread()), 0);
    EXPECT_EQ(inTheFile(), changed());
}

// A link removed and added again many times over reaches the file once, in its last state.
TEST_F(QueuedSaveTest, LinkChangedBackAndForth_WrittenOnceInItsLastState)
{
    for (int i = 0; i < 20; ++i) {
        stored->removeAuthorsObject(author.get());
        stored->addAuthorsObject(author.get());
        alone->addAuthorsObject(author.get());
        alone->removeAuthorsObject(author.get());
    }
    alone->addAuthorsObject(author.get());
    stored->removeAuthorsObject(author.get());
    trace.clear();
    ASSERT_TRUE(stack.main->save());
    EXPECT_EQ(trace.on(QCoreApplication::instance()->thread(), joinTableOfAuthors()), 2);
    EXPECT_EQ(inTheFile().second, QStringList{"Alone"});
}

// A second call after something new (here an object inserted and left as made) shares nothing
// and waits for nothing: it is planned once the first write has ended and follows it on the
// queue; the main thread writes neither.
TEST_F(QueuedSaveTest, SecondCallAfterANewObject_FollowsTheFirstOnTheQueue)
{
    store.hold();
    change();
    Outcome first;
    Outcome second;
    trace.clear();
    stack.main->saveOnQueue(store.queue, first.callback());
    const Ref<ManagedObject> badge = stack.main->insertNewObject(QStringLiteral("Badge"));
    stack.main->saveOnQueue(store.queue, second.callback());
    EXPECT_TRUE(stack.main->isSavingOnQueue());
    EXPECT_EQ(inTheFile(), before()) << "the first write was not made here";
    EXPECT_EQ(trace.on(QCoreApplication::instance()->thread()), 0);
    store.release();
    ASSERT_TRUE(first.wait() && second.wait());
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
    EXPECT_TRUE(first.onMainThread && second.onMainThread);
    EXPECT_FALSE(first.error || second.error);
    EXPECT_FALSE(stack.main->hasChanges());
    EXPECT_FALSE(stack.main->isSavingOnQueue());
    EXPECT_EQ(inTheFile(), changed());
    EXPECT_EQ(stack.newContext()->countForFetchRequest(FetchRequest(QStringLiteral("Badge"))), 1);
    EXPECT_EQ(trace.on(QCoreApplication::instance()->thread()), 0) << "the main thread wrote nothing";
    EXPECT_GT(trace.on(store.thread(), tableOf("Badge")), 0);
}

// A call that followed a failed write tries everything unsaved again; when that fails too, each
// completes once with the error and nothing is lost: the next save writes it all.
TEST_F(QueuedSaveTest, FollowerOfAFailedWrite_FailsOnceToo_NothingIsLost)
{
    store.hold();
    change();
    Outcome first;
    Outcome second;
    stack.main->saveOnQueue(store.queue, first.callback());
    const Ref<ManagedObject> badge = stack.main->insertNewObject(QStringLiteral("Badge"));
    stack.main->saveOnQueue(store.queue, second.callback());
    RawConnection raw(stack.path);
    ASSERT_EQ(raw.exec(QStringLiteral("ALTER TABLE %1 RENAME TO Away").arg(joinTableOfAuthors())), SQLITE_OK);
    store.release();
    ASSERT_TRUE(first.wait() && second.wait());
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
    EXPECT_TRUE(first.error && second.error);
    EXPECT_FALSE(stack.main->isSavingOnQueue());
    EXPECT_TRUE(stack.main->insertedObjects().contains(added) && stack.main->insertedObjects().contains(badge));
    ASSERT_EQ(raw.exec(QStringLiteral("ALTER TABLE Away RENAME TO %1").arg(joinTableOfAuthors())), SQLITE_OK);
    EXPECT_EQ(inTheFile(), before());

    Error error;
    ASSERT_TRUE(stack.main->save(&error)) << error.localizedDescription().toStdString();
    EXPECT_EQ(inTheFile(), changed());
    EXPECT_EQ(stack.newContext()->countForFetchRequest(FetchRequest(QStringLiteral("Badge"))), 1);
}

// A save on this queue while a write and its follower are handed over writes both first, in
// their order, then its own change; each completion still comes once.
TEST_F(QueuedSaveTest, SaveWhileAFollowerWaits_WritesBothFirst)
{
    store.hold();
    change();
    Outcome first;
    Outcome second;
    stack.main->saveOnQueue(store.queue, first.callback());
    stored->setTitle(QStringLiteral("Earthsea Third"));
    stack.main->saveOnQueue(store.queue, second.callback());
    added->setPages(202);
    ASSERT_TRUE(stack.main->save());
    EXPECT_FALSE(stack.main->isSavingOnQueue());
    EXPECT_FALSE(stack.main->hasChanges());
    EXPECT_EQ(inTheFile(), std::make_pair(QStringList{"Earthsea Third", "Tehanu"}, QStringList{"Tehanu"}));
    EXPECT_EQ(bookTitled(*stack.newContext(), QStringLiteral("Tehanu"))->pages(), 202);
    store.release();
    ASSERT_TRUE(first.wait() && second.wait());
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
    EXPECT_FALSE(first.error || second.error);
    EXPECT_EQ(inTheFile(), std::make_pair(QStringList{"Earthsea Third", "Tehanu"}, QStringList{"Tehanu"}));
}
