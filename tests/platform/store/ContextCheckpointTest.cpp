// The copy of a long write-ahead log back into the file, which a save leaves to a thread and a
// connection of its own, on the main queue as on a private one.

#include "StoreTestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QThread>

namespace platform::store {
// Test lines name a context by its queue.
void PrintTo(Context::ConcurrencyType type, std::ostream *os)
{
    *os << (type == Context::ConcurrencyType::MainQueue ? "main queue" : "private queue");
}
} // namespace platform::store

using namespace storetest;

namespace {

// Statements as the connections run them, with the thread each ran on; connections on two
// threads may be heard at once.
struct ThreadedTrace
{
    QMutex mutex;
    std::vector<std::pair<QString, Qt::HANDLE>> statements;

    std::vector<Qt::HANDLE> threadsOf(const QString &start)
    {
        QMutexLocker lock(&mutex);
        std::vector<Qt::HANDLE> threads;
        for (const auto &[sql, thread] : statements)
            if (sql.startsWith(start))
                threads.push_back(thread);
        return threads;
    }
};

// Saves books of 64 KB each on the context, more than the write-ahead log holds before it is
// copied back; answers the thread the save ran on.
Qt::HANDLE saveLargeBooks(Context &context, int count)
{
    Qt::HANDLE saveThread = nullptr;
    context.performAndWait([&] {
        const QByteArray blob(64 * 1024, 'b');
        for (int i = 0; i < count; ++i)
            addBook(context, QStringLiteral("Large %1").arg(i))->setBlob(blob);
        EXPECT_TRUE(context.save());
        saveThread = QThread::currentThreadId();
    });
    return saveThread;
}

} // namespace

// The copy of a long write-ahead log back into the file (two syncs of it, slow on a busy disk)
// is no part of a save: it runs after it, on a thread of its own, and the queue goes on with its
// next work meanwhile (on the main queue, its next frame).
class SaveOnEitherQueue : public ::testing::TestWithParam<Context::ConcurrencyType>
{
};

TEST_P(SaveOnEitherQueue, LeavesTheCopyOfALongLogToAThreadOfItsOwn)
{
    auto trace = std::make_shared<ThreadedTrace>();
    Coordinator::setStatementTrace([trace](const QString &sql) {
        QMutexLocker lock(&trace->mutex);
        trace->statements.emplace_back(sql, QThread::currentThreadId());
    });
    Stack stack;
    const std::shared_ptr<Context> saving =
        GetParam() == Context::ConcurrencyType::MainQueue ? stack.main : stack.newContext(Context::ConcurrencyType::PrivateQueue);
    const Qt::HANDLE saveThread = saveLargeBooks(*saving, 100);
    const QString copy = QStringLiteral("PRAGMA wal_checkpoint");
    EXPECT_TRUE(platform::dispatch::runMainUntil([&] { return !trace->threadsOf(copy).empty(); }));
    Coordinator::setStatementTrace(nullptr);
    for (const Qt::HANDLE thread : trace->threadsOf(copy))
        EXPECT_NE(thread, saveThread);
    // The log is in the file now: 100 books of 64 KB.
    EXPECT_TRUE(platform::dispatch::runMainUntil([&] { return QFileInfo(stack.path).size() > 100 * 64 * 1024; }));
    EXPECT_EQ(stack.main->countForFetchRequest(FetchRequest(Book::entityName())), 100);
    saving->performAndWait([&] { EXPECT_EQ(saving->countForFetchRequest(FetchRequest(Book::entityName())), 100); });
}

INSTANTIATE_TEST_SUITE_P(Queues, SaveOnEitherQueue,
                         ::testing::Values(Context::ConcurrencyType::MainQueue, Context::ConcurrencyType::PrivateQueue),
                         [](const ::testing::TestParamInfo<Context::ConcurrencyType> &info) {
                             return info.param == Context::ConcurrencyType::MainQueue ? "Main" : "Private";
                         });

// Detached, a private context holds no connection on the file any more, the one that copies its
// log back included: once every context is detached, the last connection to close removes the
// log, and the file can go.
TEST(Context, DetachedPrivateContextLeavesNoConnectionOnTheFile)
{
    Stack stack;
    addBook(*stack.main, QStringLiteral("First"));
    ASSERT_TRUE(stack.main->save());
    auto background = stack.newContext(Context::ConcurrencyType::PrivateQueue);
    saveLargeBooks(*background, 100);
    // The copy has run, over its connection.
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return QFileInfo(stack.path).size() > 100 * 64 * 1024; }));
    background->performAndWait([&] { background->detachFromStore(); });
    stack.main->detachFromStore();
    EXPECT_FALSE(QFile::exists(stack.path + QStringLiteral("-wal")));
}
