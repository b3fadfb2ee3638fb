// A process whose network module cannot be loaded: its sessions still answer every task once,
// with the reason, and nothing else breaks. A test program of its own, since a process asks for
// the module once.

#include "platform/foundation/Dispatch.h"
#include "platform/modules/Modules.h"
#include "platform/net/CookieStorage.h"
#include "platform/net/NetError.h"
#include "platform/net/Request.h"
#include "platform/net/Session.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace platform::net;
namespace dispatch = platform::dispatch;

class Delegate : public SessionDelegate
{
public:
    // Counted rather than flagged, so a second notification would show as 2.
    void didBecomeInvalid(Session &) override { ++invalid; }
    int invalid = 0;
};

// Points the module folder at an empty directory for the whole suite, so that it is already set
// when the first test makes a session. Setting it per test would be too late, as the process asks
// for the module once.
class NetworkUnavailable : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_empty = new QTemporaryDir;
        platform::modules::setFolder(s_empty->path());
    }
    static void TearDownTestSuite()
    {
        // The folder setting is cleared first, so it does not name a directory that the next line
        // removes.
        platform::modules::setFolder(QString());
        delete s_empty;
    }
    // Owned by the suite: made in SetUpTestSuite, deleted in TearDownTestSuite. It is static
    // because those two functions are.
    static QTemporaryDir *s_empty;
};

QTemporaryDir *NetworkUnavailable::s_empty = nullptr;

TEST_F(NetworkUnavailable, EveryKindOfTaskCompletesOnceWithTheReason)
{
    // Without a delegate, the completion handlers alone report the outcome. They are given the
    // main queue, which runs only when the test pumps it below.
    const SessionRef session = Session::create(SessionConfiguration::defaultSessionConfiguration(), nullptr, dispatch::Queue::main());
    auto request = std::make_shared<Request>(QUrl(QStringLiteral("http://127.0.0.1:9/")));
    int data = 0;
    int downloads = 0;
    platform::Error dataError;
    platform::Error downloadError;
    session->dataTask(request, [&](const QByteArray &body, const std::optional<Response> &response, const platform::Error &error) {
        ++data;
        dataError = error;
        EXPECT_TRUE(body.isEmpty());
        EXPECT_FALSE(response);
    })->resume();
    session->downloadTask(request, [&](const QString &location, const std::optional<Response> &, const platform::Error &error) {
        ++downloads;
        downloadError = error;
        EXPECT_TRUE(location.isEmpty());
    })->resume();
    ASSERT_TRUE(dispatch::runMainUntil([&] { return data > 0 && downloads > 0; }));
    // Both counters may stand at 1 already; another 20 ms of the main queue gives a repeated
    // completion the chance to raise one to 2.
    dispatch::runMainFor(20);
    EXPECT_EQ(data, 1);
    EXPECT_EQ(downloads, 1);
    EXPECT_EQ(dataError.domain(), platform::modules::ErrorDomain);
    EXPECT_FALSE(dataError.localizedDescription().isEmpty());
    // One missing module gives both kinds of task the same error, so checking the domain and text
    // of one covers the other.
    EXPECT_EQ(downloadError, dataError);
    // No cookie store exists, and forgetting cookies asks for none.
    EXPECT_EQ(CookieStorage::shared(), nullptr);
}

TEST_F(NetworkUnavailable, ACancelBeforeResumeEndsTheTaskOnceAsCancelled)
{
    const SessionRef session = Session::create(SessionConfiguration::ephemeralSessionConfiguration(), nullptr, dispatch::Queue::main());
    int calls = 0;
    platform::Error last;
    TaskRef task = session->dataTask(std::make_shared<Request>(QUrl(QStringLiteral("http://127.0.0.1:9/"))),
                                     [&](const QByteArray &, const std::optional<Response> &, const platform::Error &error) {
                                         ++calls;
                                         last = error;
                                     });
    // Each of these three calls could end the task: the first cancel, the resume that finds no
    // module, and the second cancel. The handler must still run just once.
    task->cancel();
    task->resume();
    task->cancel();
    ASSERT_TRUE(dispatch::runMainUntil([&] { return calls > 0; }));
    dispatch::runMainFor(20);
    EXPECT_EQ(calls, 1);
    // The early cancel wins over the missing module: the error is the cancelled one, not one from
    // the modules' domain.
    EXPECT_TRUE(URLError::isCancelled(last));
}

// Invalidated before it ran anything, a session tells its delegate once and ends later tasks as
// cancelled.
TEST_F(NetworkUnavailable, InvalidatedBeforeAnyTask_TellsItsDelegateOnceAndCancelsLaterTasks)
{
    auto delegate = std::make_shared<Delegate>();
    const SessionRef session = Session::create(SessionConfiguration::defaultSessionConfiguration(), delegate, dispatch::Queue::main());
    // The second call meets a session that is already invalidated and must not tell the delegate
    // again; the count is checked at the end, after the queue has run on.
    session->finishTasksAndInvalidate();
    session->invalidateAndCancel();
    // Read before the main queue runs, so the state has to change inside the calls and not along
    // with the delegate's notification.
    EXPECT_TRUE(session->isInvalidated());
    ASSERT_TRUE(dispatch::runMainUntil([&] { return delegate->invalid > 0; }));
    int calls = 0;
    platform::Error last;
    // A task made after invalidation still gets its completion, so a caller waiting for one does
    // not hang.
    session->dataTask(std::make_shared<Request>(QUrl(QStringLiteral("http://127.0.0.1:9/"))),
                      [&](const QByteArray &, const std::optional<Response> &, const platform::Error &error) {
                          ++calls;
                          last = error;
                      })->resume();
    ASSERT_TRUE(dispatch::runMainUntil([&] { return calls > 0; }));
    dispatch::runMainFor(20);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(delegate->invalid, 1);
    EXPECT_TRUE(URLError::isCancelled(last));
}

} // namespace
