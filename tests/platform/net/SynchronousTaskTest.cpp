// The synchronous data task: a worker gets the reply, a cancel or its time-out; the main thread
// and the session's own queue are refused.

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/net/NetError.h"
#include "platform/net/Request.h"
#include "platform/net/Session.h"
#include "platform/net/SynchronousTask.h"
#include "tests/tools/sample-publisher/PublisherProcess.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

using namespace platform::net;
namespace dispatch = platform::dispatch;

class SynchronousTask : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(publisher.start(&error)) << error.toStdString();
        session = Session::create(SessionConfiguration::ephemeralSessionConfiguration());
    }

    std::shared_ptr<Request> request(double timeout = 60) const
    {
        auto made = std::make_shared<Request>(publisher.url(QStringLiteral("ValidationRules")),
                                              CachePolicy::ReloadIgnoringLocalAndRemoteCacheData, timeout);
        made->setHTTPMethod(QStringLiteral("POST"));
        made->setHTTPBody(QByteArrayLiteral("{\"Version\":\"1\"}"));
        made->setValue(QStringLiteral("application/json"), QStringLiteral("Content-Type"));
        return made;
    }

    // Runs the call on a worker queue while the main thread keeps its event loop going.
    SynchronousResult onWorker(const std::shared_ptr<Request> &made, const std::function<void()> &meanwhile = {})
    {
        auto done = std::make_shared<std::atomic<bool>>(false);
        auto result = std::make_shared<SynchronousResult>();
        const dispatch::QueueRef worker = dispatch::Queue::createSerial(QStringLiteral("test.worker"));
        worker->async([=, s = session] {
            *result = synchronousDataTaskWithRequest(s, made);
            done->store(true);
        });
        if (meanwhile)
            meanwhile();
        EXPECT_TRUE(dispatch::runMainUntil([&] { return done->load(); }, 20000));
        return *result;
    }

    tests::PublisherProcess publisher;
    SessionRef session;
};

TEST_F(SynchronousTask, Worker_GetsTheReply)
{
    const SynchronousResult result = onWorker(request());
    EXPECT_FALSE(result.error);
    ASSERT_TRUE(result.response);
    // Whatever the publisher makes of the request, its answer is what counts here.
    EXPECT_GE(result.response->statusCode, 200);
    EXPECT_FALSE(result.data.isEmpty());
}

TEST_F(SynchronousTask, Worker_HeldPastTheTimeOutGetsTimedOut)
{
    ASSERT_TRUE(publisher.injectFault({{"path", "ValidationRules"}, {"fault", "hold"}}));
    const SynchronousResult result = onWorker(request(1));
    EXPECT_EQ(result.error.code(), URLError::TimedOut);
    EXPECT_FALSE(result.response);
    publisher.releaseHeld();
}

TEST_F(SynchronousTask, Worker_EndsWhenTheSessionIsCancelled)
{
    ASSERT_TRUE(publisher.injectFault({{"path", "ValidationRules"}, {"fault", "hold"}}));
    const SynchronousResult result = onWorker(request(), [&] {
        ASSERT_EQ(publisher.waitForHeld(1), 1);
        session->invalidateAndCancel();
    });
    EXPECT_TRUE(URLError::isCancelled(result.error));
    publisher.releaseHeld();
}

TEST_F(SynchronousTask, MainThreadAndTheSessionsOwnQueue_AreRefused)
{
    platform::log::Capture capture;
    const SynchronousResult onMain = synchronousDataTaskWithRequest(session, request());
    EXPECT_EQ(onMain.error.code(), URLError::Unknown);

    const auto own = Session::create(SessionConfiguration::ephemeralSessionConfiguration(), nullptr,
                                     dispatch::Queue::createSerial(QStringLiteral("test.own")));
    auto done = std::make_shared<std::atomic<bool>>(false);
    auto result = std::make_shared<SynchronousResult>();
    own->delegateQueue()->async([=, made = request()] {
        *result = synchronousDataTaskWithRequest(own, made);
        done->store(true);
    });
    ASSERT_TRUE(dispatch::runMainUntil([&] { return done->load(); }));
    EXPECT_EQ(result->error.code(), URLError::Unknown);
    EXPECT_EQ(capture.lines(platform::log::Level::Error).size(), 2);
    dispatch::runMainFor(100);
    EXPECT_TRUE(publisher.recordedRequests().isEmpty());
}

// A session answering on the main queue: the worker's request runs and ends on the session's own
// thread, so the worker gets its reply while the main thread does not turn at all.
TEST_F(SynchronousTask, Worker_OfASessionAnsweringOnMain_NeedsNoTurnOfTheMainThread)
{
    session = Session::create(SessionConfiguration::ephemeralSessionConfiguration(), nullptr, dispatch::Queue::main());
    auto done = std::make_shared<dispatch::Semaphore>(0);
    auto result = std::make_shared<SynchronousResult>();
    const dispatch::QueueRef worker = dispatch::Queue::createSerial(QStringLiteral("test.worker"));
    worker->async([=, s = session, made = request()] {
        *result = synchronousDataTaskWithRequest(s, made);
        done->signal();
    });
    // The main thread only waits here: no event of it runs meanwhile.
    ASSERT_TRUE(done->wait(20000));
    EXPECT_FALSE(result->error) << result->error.localizedDescription().toStdString();
    ASSERT_TRUE(result->response);
    EXPECT_GE(result->response->statusCode, 200);
    EXPECT_FALSE(result->data.isEmpty());
}

} // namespace
