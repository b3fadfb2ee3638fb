// Sessions against the sample publisher on loopback: what goes on the wire, what comes back,
// and that every task completes exactly once whatever happens to it.

#include "platform/foundation/Dispatch.h"
#include "platform/net/NetError.h"
#include "platform/net/Request.h"
#include "platform/net/Session.h"
#include "platform/net/network/QtNetworkErrors.h"
#include "tests/support/RefusedPort.h"
#include "tests/tools/sample-publisher/PublisherProcess.h"

#include <QNetworkCookie>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

using namespace platform::net;
namespace dispatch = platform::dispatch;

// A snapshot of what a task's completion delivered. Each completion overwrites the fields of the
// one before, so a test that looks at the error or the data needs calls as well to know that there
// was just one.
struct Outcome
{
    int calls = 0;
    QByteArray data;
    std::optional<Response> response;
    platform::Error error;
    bool onMainThread = false;
};

// Collects one task's completions; safe whatever queue they run on.
class Recorder
{
public:
    // The closure keeps a plain pointer to this recorder, so the recorder has to outlive the
    // task's completion.
    DataCompletion completion()
    {
        return [this](const QByteArray &data, const std::optional<Response> &response, const platform::Error &error) {
            QMutexLocker lock(&m_mutex);
            ++m_outcome.calls;
            m_outcome.data = data;
            m_outcome.response = response;
            m_outcome.error = error;
            // The application object belongs to the main thread, so its thread is what the current
            // one is compared with.
            m_outcome.onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        };
    }
    // Returns a copy taken under the lock, so all its fields belong to the same completion even if
    // another one is being recorded on a different thread.
    Outcome outcome() const
    {
        QMutexLocker lock(&m_mutex);
        return m_outcome;
    }
    // Turns the main loop instead of blocking, since a completion on the main queue can only run
    // while that loop turns. It returns at the first completion, or false when the time is up. A
    // test that must rule out a second completion therefore runs the loop a little longer and then
    // looks at calls.
    bool waitForCompletion(int timeoutMs = 10000) const
    {
        return dispatch::runMainUntil([this] { return outcome().calls > 0; }, timeoutMs);
    }

private:
    mutable QMutex m_mutex;
    Outcome m_outcome;
};

// Gives each test a started publisher and an ephemeral session that answers on the main queue. A
// test that needs another queue or a delegate replaces session before it starts its tasks.
class SessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(publisher.start(&error)) << error.toStdString();
        session = Session::create(SessionConfiguration::ephemeralSessionConfiguration(), nullptr,
                                  dispatch::Queue::main());
    }

    // Builds a JSON POST that bypasses caches, so that it really reaches the publisher and its
    // faults. The time-out is in seconds. Each request made here carries the same RequestID, which
    // lets a test look for a known value in the publisher's journal.
    std::shared_ptr<Request> post(const QString &path, const QJsonObject &body, double timeout = 10)
    {
        auto request = std::make_shared<Request>(publisher.url(path), CachePolicy::ReloadIgnoringLocalAndRemoteCacheData,
                                                 timeout);
        request->setHTTPMethod(QStringLiteral("POST"));
        request->setValue(QStringLiteral("application/json"), QStringLiteral("Content-Type"));
        request->setValue(QStringLiteral("3f2c9a4e-1b7d-4c8e-9f60-5a1d2e3b4c5d"), QStringLiteral("RequestID"));
        request->setHTTPBody(QJsonDocument(body).toJson());
        return request;
    }

    // Uses whatever session the fixture holds at the moment, including one a test has put in its
    // place. The returned handle may be dropped: a resumed task runs to its completion without it,
    // and many tests rely on that.
    TaskRef start(const std::shared_ptr<Request> &request, Recorder &recorder)
    {
        TaskRef task = session->dataTask(request, recorder.completion());
        task->resume();
        return task;
    }

    // Serves both as the body that is sent and as the value expected in the journal, so the two
    // cannot drift apart.
    static QJsonObject applicationsBody()
    {
        return {{QStringLiteral("OS"), QStringLiteral("IOS")}, {QStringLiteral("Device"), QStringLiteral("ipad")}};
    }

    tests::PublisherProcess publisher;
    SessionRef session;
};

TEST_F(SessionTest, DataTask_Post_ArrivesWithHeadersAndBodyAndAnswersOnTheGivenQueue)
{
    Recorder recorder;
    auto request = post(QStringLiteral("Application"), applicationsBody());
    request->setValue(QStringLiteral("application/json"), QStringLiteral("Accept"));
    start(request, recorder);
    ASSERT_TRUE(recorder.waitForCompletion());

    const Outcome outcome = recorder.outcome();
    EXPECT_FALSE(outcome.error) << outcome.error.localizedDescription().toStdString();
    ASSERT_TRUE(outcome.response);
    EXPECT_EQ(outcome.response->statusCode, 200);
    EXPECT_TRUE(outcome.response->valueForHTTPHeaderField(QStringLiteral("content-type")).startsWith("application/json"));
    EXPECT_TRUE(outcome.onMainThread);
    EXPECT_EQ(QJsonDocument::fromJson(outcome.data).object().value(QLatin1String("Status")).toInt(), 1);

    // The journal is the publisher's account of what reached it, so the checks from here on
    // concern the wire and not the Request object.
    const QJsonArray journal = publisher.recordedRequests();
    ASSERT_EQ(journal.size(), 1);
    const QJsonObject entry = journal.at(0).toObject();
    EXPECT_EQ(entry.value(QLatin1String("method")).toString(), QLatin1String("POST"));
    EXPECT_EQ(entry.value(QLatin1String("path")).toString(), QLatin1String("/Application"));
    const QJsonObject headers = entry.value(QLatin1String("headers")).toObject();
    EXPECT_EQ(headers.value(QLatin1String("RequestID")).toString(), QLatin1String("3f2c9a4e-1b7d-4c8e-9f60-5a1d2e3b4c5d"));
    EXPECT_EQ(headers.value(QLatin1String("Accept")).toString(), QLatin1String("application/json"));
    // Compared as parsed JSON, so white space and the order of the keys make no difference.
    EXPECT_EQ(entry.value(QLatin1String("json")).toObject(), applicationsBody());
}

TEST_F(SessionTest, DataTask_HeadersThatWouldReshapeTheRequest_AreLeftOut)
{
    Recorder recorder;
    auto request = post(QStringLiteral("Application"), applicationsBody());
    // On the wire the CR LF would end this header, and the rest would be read as a header of its
    // own, named Injected. The test wants the whole field dropped, not cut at the line break.
    request->setValue(QStringLiteral("a\r\nInjected: 1"), QStringLiteral("X-Value"));
    // A space is not allowed in an HTTP header name.
    request->setValue(QStringLiteral("b"), QStringLiteral("X Name"));
    // The good header shows that a bad neighbour costs only itself: the request still goes out
    // with the rest of its fields.
    request->setValue(QStringLiteral("fine"), QStringLiteral("X-Fine"));
    start(request, recorder);
    ASSERT_TRUE(recorder.waitForCompletion());
    const QJsonObject headers = publisher.recordedRequests().at(0).toObject().value(QLatin1String("headers")).toObject();
    EXPECT_EQ(headers.value(QLatin1String("X-Fine")).toString(), QLatin1String("fine"));
    for (const char *absent : {"X-Value", "Injected", "X Name"})
        EXPECT_FALSE(headers.contains(QLatin1String(absent))) << absent;
}

TEST_F(SessionTest, DataTask_WithoutDelegateQueue_AnswersOffTheMainThread)
{
    // Without a queue the session has to deliver on one of its own. The wait below keeps the main
    // loop turning, so a completion wrongly sent to the main queue would run there and be noticed.
    session = Session::create(SessionConfiguration::ephemeralSessionConfiguration());
    Recorder recorder;
    start(post(QStringLiteral("Application"), applicationsBody()), recorder);
    ASSERT_TRUE(recorder.waitForCompletion());
    EXPECT_FALSE(recorder.outcome().onMainThread);
    EXPECT_FALSE(recorder.outcome().error);
}

TEST_F(SessionTest, Replies_HttpErrorsAndGarbage_AreResponsesAndTransportFailuresAreErrors)
{
    // The cases draw the line between a reply and a failure. Any HTTP status counts as a reply,
    // 500 and 404 included, and the body is passed on even if it is not the JSON that was hoped
    // for. Only a broken transfer is an error, and then there is neither a response nor data.
    struct Case
    {
        const char *name;
        QJsonObject fault;
        int status;      // expected HTTP status, 0 for none
        int errorCode;   // expected error code, 0 for none
        QByteArray body; // expected body, empty to skip
    };
    const Case cases[] = {
        {"server error", {{"fault", "error"}, {"httpStatus", 500}, {"body", "{\"Status\":0}"}}, 500, 0, "{\"Status\":0}"},
        {"not found", {{"fault", "error"}, {"httpStatus", 404}, {"body", "missing"}}, 404, 0, "missing"},
        {"unauthorized", {{"fault", "error"}, {"httpStatus", 401}, {"body", "{}"}}, 401, 0, "{}"},
        {"not JSON", {{"fault", "malformed"}, {"body", "<html>oops</html>"}}, 200, 0, "<html>oops</html>"},
        {"cut off mid-body", {{"fault", "close"}}, 0, URLError::NetworkConnectionLost, {}},
    };
    for (const Case &c : cases) {
        // The table is const, so the path is added to a copy; it ties the fault to the Report
        // request sent below.
        QJsonObject fault = c.fault;
        fault.insert(QStringLiteral("path"), QStringLiteral("Report"));
        ASSERT_TRUE(publisher.injectFault(fault)) << c.name;
        Recorder recorder;
        start(post(QStringLiteral("Report"), applicationsBody()), recorder);
        ASSERT_TRUE(recorder.waitForCompletion()) << c.name;
        dispatch::runMainFor(50);
        const Outcome outcome = recorder.outcome();
        EXPECT_EQ(outcome.calls, 1) << c.name;
        // An Error that holds no error has the code 0, so this one comparison serves both kinds of
        // case.
        EXPECT_EQ(outcome.error.code(), c.errorCode) << c.name;
        if (c.errorCode) {
            EXPECT_EQ(outcome.error.domain(), URLError::Domain) << c.name;
            EXPECT_FALSE(outcome.response) << c.name;
            EXPECT_TRUE(outcome.data.isEmpty()) << c.name;
        } else {
            ASSERT_TRUE(outcome.response) << c.name;
            EXPECT_EQ(outcome.response->statusCode, c.status) << c.name;
            EXPECT_EQ(outcome.data, c.body) << c.name;
        }
    }
}

TEST_F(SessionTest, CutReply_IsALostConnectionEveryTime)
{
    // Qt sometimes ends such a reply without an error; repeated so that a regression shows.
    ASSERT_TRUE(publisher.injectFault({{"path", "Report"}, {"fault", "close"}, {"count", 25}}));
    // The fault's count is 25 as well, so each round meets a cut connection. All rounds use the
    // same session, which has to stay usable after every failure.
    for (int round = 0; round < 25; ++round) {
        Recorder recorder;
        start(post(QStringLiteral("Report"), applicationsBody()), recorder);
        ASSERT_TRUE(recorder.waitForCompletion()) << round;
        EXPECT_EQ(recorder.outcome().error.code(), URLError::NetworkConnectionLost) << round;
        // As important as the code: a shortened body handed over as data could be taken for the
        // whole reply.
        EXPECT_TRUE(recorder.outcome().data.isEmpty()) << round;
    }
}

TEST_F(SessionTest, DataTask_NoActivityForItsTimeOut_FailsWithTimedOutOnce)
{
    ASSERT_TRUE(publisher.injectFault({{"path", "Report"}, {"fault", "hold"}}));
    Recorder recorder;
    // Half a second is far below the ten seconds the recorder waits, so the task's own time-out
    // has to end it.
    start(post(QStringLiteral("Report"), applicationsBody(), 0.5), recorder);
    ASSERT_TRUE(recorder.waitForCompletion());
    // Lets the late reply go after the task has already failed. If it could still complete the
    // task, calls would become 2 in the time that follows.
    publisher.releaseHeld();
    dispatch::runMainFor(100);
    EXPECT_EQ(recorder.outcome().calls, 1);
    EXPECT_EQ(recorder.outcome().error.code(), URLError::TimedOut);
    EXPECT_EQ(recorder.outcome().error.domain(), URLError::Domain);
}

// The session's tasks share one time-out timer: each task still ends at its own deadline, a
// shorter one started later is not kept waiting for the longer, and a longer one is not cut at
// the shorter one's.
TEST_F(SessionTest, TasksOfOneSession_EachTimeOutAtTheirOwnDeadline)
{
    // With false, the 0.3 second task starts while the 60 second one is running, so a timer set
    // for the later deadline has to be brought forward. With true, the 60 second task comes second
    // and must not push the earlier deadline back.
    for (const bool shortFirst : {false, true}) {
        // Both are held at the publisher: the slow one is answered only when the test says so, well
        // inside its own deadline and after the short one's.
        ASSERT_TRUE(publisher.injectFault({{"path", "Report"}, {"fault", "hold"}}));
        ASSERT_TRUE(publisher.injectFault({{"path", "Application"}, {"fault", "hold"}}));
        Recorder held;
        Recorder slow;
        if (shortFirst)
            start(post(QStringLiteral("Report"), applicationsBody(), 0.3), held);
        start(post(QStringLiteral("Application"), applicationsBody(), 60), slow);
        if (!shortFirst)
            start(post(QStringLiteral("Report"), applicationsBody(), 0.3), held);
        ASSERT_TRUE(held.waitForCompletion()) << shortFirst;
        EXPECT_EQ(held.outcome().error.code(), URLError::TimedOut) << shortFirst;
        // Kept waiting for the longer deadline, it would not have ended before it.
        EXPECT_EQ(slow.outcome().calls, 0) << "the short time-out waited for the long one; " << shortFirst;
        // The timed-out request still counts as held at the publisher, so the number is 2 although
        // one task has ended. The wait also makes sure that the slow request has arrived; a
        // release before that could miss it.
        ASSERT_EQ(publisher.waitForHeld(2), 2) << shortFirst;
        ASSERT_TRUE(publisher.releaseHeld());
        ASSERT_TRUE(slow.waitForCompletion()) << shortFirst;
        EXPECT_FALSE(slow.outcome().error) << slow.outcome().error.localizedDescription().toStdString();
        EXPECT_EQ(slow.outcome().response->statusCode, 200) << shortFirst;
        dispatch::runMainFor(100);
        EXPECT_EQ(held.outcome().calls, 1);
        EXPECT_EQ(slow.outcome().calls, 1);
    }
}

TEST_F(SessionTest, Request_ZeroOrNegativeTimeOut_MeansTheDefault)
{
    for (double seconds : {0.0, -5.0}) {
        // The value can come in through the constructor or through the setter, so both are tried
        // with 0 and with -5.
        Request request(publisher.url(QStringLiteral("Report")), CachePolicy::UseProtocolCachePolicy, seconds);
        EXPECT_EQ(request.timeoutInterval(), Request::DefaultTimeoutInterval);
        request.setTimeoutInterval(seconds);
        EXPECT_EQ(request.timeoutInterval(), Request::DefaultTimeoutInterval);
    }
    // A slow reply within the default is answered, not cut short.
    ASSERT_TRUE(publisher.injectFault({{"path", "Application"}, {"fault", "delay"}, {"delayMs", 700}}));
    Recorder recorder;
    // Taken literally, a time-out of 0 would have ended this task long before the reply, which the
    // publisher delays by 700 ms.
    start(post(QStringLiteral("Application"), applicationsBody(), 0), recorder);
    ASSERT_TRUE(recorder.waitForCompletion());
    EXPECT_FALSE(recorder.outcome().error);
    EXPECT_EQ(recorder.outcome().response->statusCode, 200);
}

// The connection the last reply left open ends with the server; the next request goes out on a
// new one to the restarted server, or fails as a lost connection, within its time-out either way.
TEST_F(SessionTest, KeptAliveConnection_ServerRestarted_NextRequestIsAnsweredOrFailsInTime)
{
    constexpr double kTimeout = 5;
    for (int round = 0; round < 3; ++round) {
        Recorder before;
        // This reply has to succeed first: it is what leaves an open connection behind for the
        // restart to break.
        start(post(QStringLiteral("Application"), applicationsBody(), kTimeout), before);
        ASSERT_TRUE(before.waitForCompletion()) << round;
        ASSERT_FALSE(before.outcome().error) << round << ": " << before.outcome().error.localizedDescription().toStdString();

        QString error;
        ASSERT_TRUE(publisher.restart(&error)) << error.toStdString();
        Recorder after;
        // Built after the restart, so its address is the one the publisher has now.
        start(post(QStringLiteral("Application"), applicationsBody(), kTimeout), after);
        // Waits 5 * 1000 + 2000 = 7000 ms, longer than the request's own 5 seconds. A task that
        // ends only at its deadline thus still completes here and is judged by its code; false
        // means that not even the time-out ended it.
        ASSERT_TRUE(after.waitForCompletion(int(kTimeout * 1000) + 2000)) << round << ": no answer and no failure in time";
        dispatch::runMainFor(50);
        const Outcome outcome = after.outcome();
        EXPECT_EQ(outcome.calls, 1) << round;
        // Either result is accepted, but no other error is. TimedOut fails the test too, since a
        // lost connection must be reported as such and not merely waited out.
        if (outcome.error)
            EXPECT_EQ(outcome.error.code(), URLError::NetworkConnectionLost)
                << round << ": " << outcome.error.localizedDescription().toStdString();
        else
            EXPECT_EQ(outcome.response->statusCode, 200) << round;
    }
    // And the session goes on working.
    Recorder last;
    // The same session once more, to show that the broken connections left nothing behind that
    // would fail a later request.
    start(post(QStringLiteral("Application"), applicationsBody(), kTimeout), last);
    ASSERT_TRUE(last.waitForCompletion());
    EXPECT_FALSE(last.outcome().error);
}

TEST_F(SessionTest, DataTask_RefusedConnection_FailsWithCannotConnect)
{
    const tests::RefusedPort refused;
    ASSERT_TRUE(refused.isValid());
    auto request = std::make_shared<Request>(QUrl(QStringLiteral("http://127.0.0.1:%1/Report").arg(refused.port())));
    request->setHTTPMethod(QStringLiteral("POST"));
    Recorder recorder;
    start(request, recorder);
    ASSERT_TRUE(recorder.waitForCompletion());
    EXPECT_EQ(recorder.outcome().error.code(), URLError::CannotConnectToHost);
    // No HTTP reply ever came, so there is no response with a made-up status either.
    EXPECT_FALSE(recorder.outcome().response);
}

TEST_F(SessionTest, DataTask_BadAddress_FailsWithBadURL)
{
    Recorder recorder;
    // A default-made QUrl is empty and invalid. The task is still created and can be resumed, and
    // the failure comes through the completion like any other, so a caller needs no second way to
    // learn of it.
    start(std::make_shared<Request>(QUrl()), recorder);
    ASSERT_TRUE(recorder.waitForCompletion());
    EXPECT_EQ(recorder.outcome().error.code(), URLError::BadURL);
}

TEST_F(SessionTest, CancelOne_EndsThatTaskWithCancelledAndLeavesTheOther)
{
    ASSERT_TRUE(publisher.injectFault({{"path", "Report"}, {"fault", "hold"}, {"count", 2}}));
    Recorder first;
    Recorder second;
    TaskRef cancelled = start(post(QStringLiteral("Report"), applicationsBody()), first);
    start(post(QStringLiteral("Report"), applicationsBody()), second);
    // Both requests must have reached the publisher before the cancel, so that it hits a transfer
    // under way and the other task is known to be running beside it.
    ASSERT_EQ(publisher.waitForHeld(2), 2);

    cancelled->cancel();
    ASSERT_TRUE(first.waitForCompletion());
    EXPECT_EQ(first.outcome().error.code(), URLError::Cancelled);
    EXPECT_TRUE(URLError::isCancelled(first.outcome().error));
    // By the time the completion has been seen, the task's state has moved on as well.
    EXPECT_EQ(cancelled->state(), Task::State::Completed);
    cancelled->cancel(); // a second cancel changes nothing
    // The second request is still held, so any completion here could only have been caused by the
    // cancel of the first.
    EXPECT_EQ(second.outcome().calls, 0);

    publisher.releaseHeld();
    ASSERT_TRUE(second.waitForCompletion());
    dispatch::runMainFor(100);
    EXPECT_EQ(first.outcome().calls, 1);
    EXPECT_EQ(second.outcome().calls, 1);
    EXPECT_FALSE(second.outcome().error);
}

TEST_F(SessionTest, CancelBeforeResume_CompletesOnceWithCancelled)
{
    Recorder recorder;
    TaskRef task = session->dataTask(post(QStringLiteral("Report"), applicationsBody()), recorder.completion());
    // A task that was never started still owes its completion; without it, a caller waiting for
    // the end would wait for good.
    task->cancel();
    // Resuming must not bring the cancelled task back to life. The empty journal below shows that
    // nothing was sent.
    task->resume();
    ASSERT_TRUE(recorder.waitForCompletion());
    dispatch::runMainFor(100);
    EXPECT_EQ(recorder.outcome().calls, 1);
    EXPECT_EQ(recorder.outcome().error.code(), URLError::Cancelled);
    EXPECT_TRUE(publisher.recordedRequests().isEmpty());
}

TEST_F(SessionTest, DroppedSession_StillCompletesItsTasksOnce)
{
    // The session's own queue delivers; nothing but the running tasks keeps the session alive.
    session = Session::create(SessionConfiguration::ephemeralSessionConfiguration());
    ASSERT_TRUE(publisher.injectFault({{"path", "Report"}, {"fault", "hold"}, {"count", 2}}));
    Recorder finishing;
    Recorder cancelled;
    start(post(QStringLiteral("Report"), applicationsBody()), finishing);
    start(post(QStringLiteral("Report"), applicationsBody()), cancelled);
    ASSERT_EQ(publisher.waitForHeld(2), 2);
    // The exchange empties the fixture's member, so last is the test's only reference to the
    // session, and the reset below really lets go of it.
    SessionRef last = std::exchange(session, nullptr);
    last->invalidateAndCancel();
    last.reset();
    ASSERT_TRUE(cancelled.waitForCompletion());
    EXPECT_EQ(cancelled.outcome().error.code(), URLError::Cancelled);
    publisher.releaseHeld();
    // invalidateAndCancel() was called while this task was held too, so the release is not what it
    // depends on. Only the number of its completions is checked, not how it ended.
    ASSERT_TRUE(finishing.waitForCompletion());
    dispatch::runMainFor(100);
    EXPECT_EQ(finishing.outcome().calls, 1);
    EXPECT_EQ(cancelled.outcome().calls, 1);
}

TEST_F(SessionTest, DroppedSession_WithoutCancel_LetsItsTaskFinish)
{
    session = Session::create(SessionConfiguration::ephemeralSessionConfiguration());
    ASSERT_TRUE(publisher.injectFault({{"path", "Report"}, {"fault", "hold"}}));
    Recorder recorder;
    start(post(QStringLiteral("Report"), applicationsBody()), recorder);
    ASSERT_EQ(publisher.waitForHeld(1), 1);
    // Drops the last reference without invalidating the session. The held task has to carry it
    // through to the end of the transfer, and unlike after a cancel the reply arrives as usual.
    session.reset();
    publisher.releaseHeld();
    ASSERT_TRUE(recorder.waitForCompletion());
    EXPECT_FALSE(recorder.outcome().error);
    EXPECT_EQ(recorder.outcome().response->statusCode, 200);
}

// Counts in a plain int, which fits a session that delivers on the main queue, where the test
// reads the count too. A session with a queue of its own needs the atomic counter of
// AnyQueueInvalidationDelegate.
class InvalidationDelegate : public SessionDelegate
{
public:
    void didBecomeInvalid(Session &) override { ++invalidations; }
    int invalidations = 0;
};

TEST_F(SessionTest, InvalidateAndCancel_EndsEveryTaskOnceAndRefusesNewOnes)
{
    auto delegate = std::make_shared<InvalidationDelegate>();
    session = Session::create(SessionConfiguration::ephemeralSessionConfiguration(), delegate, dispatch::Queue::main());
    ASSERT_TRUE(publisher.injectFault({{"path", "Report"}, {"fault", "hold"}, {"count", 2}}));
    Recorder first;
    Recorder second;
    start(post(QStringLiteral("Report"), applicationsBody()), first);
    start(post(QStringLiteral("Report"), applicationsBody()), second);
    ASSERT_EQ(publisher.waitForHeld(2), 2);

    session->invalidateAndCancel();
    // Invalid as soon as the call returns, while the completions and the delegate's notice are
    // still waited for below.
    EXPECT_TRUE(session->isInvalidated());
    ASSERT_TRUE(dispatch::runMainUntil([&] { return first.outcome().calls && second.outcome().calls; }));
    EXPECT_EQ(first.outcome().error.code(), URLError::Cancelled);
    EXPECT_EQ(second.outcome().error.code(), URLError::Cancelled);
    // Waited for separately, because the completions having arrived does not say that the delegate
    // has been told.
    ASSERT_TRUE(dispatch::runMainUntil([&] { return delegate->invalidations > 0; }));

    Recorder late;
    // An invalidated session still hands out a task that can be resumed. The refusal arrives as
    // Cancelled through the completion, so the caller gets its one answer here as well.
    start(post(QStringLiteral("Application"), applicationsBody()), late);
    ASSERT_TRUE(late.waitForCompletion());
    publisher.releaseHeld();
    dispatch::runMainFor(150);
    EXPECT_EQ(late.outcome().error.code(), URLError::Cancelled);
    EXPECT_EQ(first.outcome().calls, 1);
    EXPECT_EQ(second.outcome().calls, 1);
    EXPECT_EQ(late.outcome().calls, 1);
    // Checked last, after the late task and the released replies, so none of these may cause a
    // second notice.
    EXPECT_EQ(delegate->invalidations, 1);
}

// A request type of the session's user, to see that the task list hands it back as it was.
class TaggedRequest : public Request
{
public:
    using Request::Request;
    // Exists only in the subclass, so it would be lost if the session kept a copy of the request
    // as a plain Request.
    QString tag;
};

TEST_F(SessionTest, GetTasks_ListsRunningTasksWithTheirOwnRequests)
{
    ASSERT_TRUE(publisher.injectFault({{"path", "Report"}, {"fault", "hold"}}));
    auto request = std::make_shared<TaggedRequest>(publisher.url(QStringLiteral("Report")));
    request->setHTTPMethod(QStringLiteral("POST"));
    request->tag = QStringLiteral("P1");
    Recorder recorder;
    TaskRef task = start(request, recorder);
    ASSERT_EQ(publisher.waitForHeld(1), 1);

    // The optional tells "not answered yet" from "answered with an empty list", which is the very
    // answer expected from the second query.
    std::optional<QList<TaskRef>> listed;
    session->getTasks([&](const QList<TaskRef> &tasks) { listed = tasks; });
    ASSERT_TRUE(dispatch::runMainUntil([&] { return listed.has_value(); }));
    ASSERT_EQ(listed->size(), 1);
    // The list has to hold the same task object that the caller was given, so a caller can find
    // its task by comparing handles.
    EXPECT_EQ(listed->at(0), task);
    const auto tagged = std::dynamic_pointer_cast<TaggedRequest>(listed->at(0)->originalRequest());
    ASSERT_TRUE(tagged);
    EXPECT_EQ(tagged->tag, QLatin1String("P1"));

    publisher.releaseHeld();
    ASSERT_TRUE(recorder.waitForCompletion());
    // Has to be emptied first. With the earlier answer still in it, the wait below would end at
    // once and the old list would be checked.
    listed.reset();
    session->getTasks([&](const QList<TaskRef> &tasks) { listed = tasks; });
    ASSERT_TRUE(dispatch::runMainUntil([&] { return listed.has_value(); }));
    EXPECT_TRUE(listed->isEmpty());
}

TEST_F(SessionTest, DownloadTask_HandsOverAFileThatIsGoneAfterwards)
{
    QByteArray contents;
    QString location;
    int calls = 0;
    // The callback writes into locals by reference, so the test must stay in this scope until it
    // has run.
    TaskRef task = session->downloadTask(std::make_shared<Request>(publisher.url(QStringLiteral("images/logo.png"))),
                                         [&](const QString &path, const std::optional<Response> &response,
                                             const platform::Error &error) {
                                             ++calls;
                                             location = path;
                                             EXPECT_FALSE(error);
                                             // A missing response is turned into 0 and fails the
                                             // comparison, instead of an empty optional being
                                             // read.
                                             EXPECT_EQ(response ? response->statusCode : 0, 200);
                                             // The file has to be read here, within the callback:
                                             // after it the path no longer exists, as the check
                                             // below shows. A caller who wants to keep the
                                             // download must copy or move it before returning.
                                             QFile file(path);
                                             if (file.open(QIODevice::ReadOnly))
                                                 contents = file.readAll();
                                         });
    task->resume();
    ASSERT_TRUE(dispatch::runMainUntil([&] { return calls > 0; }));
    // The source file of the image the publisher serves, so equal bytes mean that the download is
    // complete and unchanged.
    QFile original(tests::sourcePath(QStringLiteral("tests/data/publisher/images/logo.png")));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(contents, original.readAll());
    EXPECT_FALSE(QFile::exists(location));
    EXPECT_EQ(calls, 1);
}

TEST_F(SessionTest, UploadTask_SendsItsBodyInPlaceOfTheRequestBody)
{
    auto request = std::make_shared<Request>(publisher.url(QStringLiteral("File/Upload")));
    request->setHTTPMethod(QStringLiteral("POST"));
    request->setValue(QStringLiteral("image/jpeg"), QStringLiteral("Content-Type"));
    request->setValue(QStringLiteral("photo one.jpg"), QStringLiteral("FileName"));
    request->setValue(QStringLiteral("0b7f3c2e-8a41-4d6e-9c55-2f1e0a9b7d31"), QStringLiteral("RequestID"));
    request->setHTTPBody("ignored");
    Recorder recorder;
    // The space after \xE0 ends the hex escape and belongs to the data.
    session->uploadTask(request, QByteArray("\xFF\xD8\xFF\xE0 jpeg bytes"), recorder.completion())->resume();
    ASSERT_TRUE(recorder.waitForCompletion());
    ASSERT_TRUE(recorder.outcome().response);
    EXPECT_EQ(recorder.outcome().response->statusCode, 201);
    // Four bytes from the escapes and eleven from " jpeg bytes" make 15. The request's own body,
    // "ignored", would have given 7.
    EXPECT_EQ(publisher.recordedRequests().at(0).toObject().value(QLatin1String("bodySize")).toInt(), 15);
}

TEST_F(SessionTest, UploadTask_WithProgress_ReportsGrowingCountsUpToTheWholeBodyBeforeItsCompletion)
{
    auto request = std::make_shared<Request>(publisher.url(QStringLiteral("File/Upload")));
    request->setHTTPMethod(QStringLiteral("POST"));
    request->setValue(QStringLiteral("image/jpeg"), QStringLiteral("Content-Type"));
    request->setValue(QStringLiteral("large.jpg"), QStringLiteral("FileName"));
    request->setValue(QStringLiteral("4c1d2e3f-5a6b-4c7d-8e9f-0a1b2c3d4e5f"), QStringLiteral("RequestID"));
    // 2097152 bytes, large enough to leave room for more than one report on the way.
    const QByteArray body(2 * 1024 * 1024, 'j');
    std::vector<std::pair<qint64, qint64>> reports;
    bool reportAfterCompletion = false;
    bool offMain = false;
    Recorder recorder;
    DataCompletion completion = recorder.completion();
    session
        ->uploadTask(request, body,
                     [&](qint64 sent, qint64 total) {
                         // Once true, both flags stay true, so a single report that is late or on
                         // the wrong thread is still seen after the many good ones that may
                         // follow.
                         reportAfterCompletion = reportAfterCompletion || recorder.outcome().calls > 0;
                         offMain = offMain || QThread::currentThread() != QCoreApplication::instance()->thread();
                         reports.emplace_back(sent, total);
                     },
                     completion)
        ->resume();
    ASSERT_TRUE(recorder.waitForCompletion());
    ASSERT_TRUE(recorder.outcome().response) << recorder.outcome().error.localizedDescription().toStdString();
    ASSERT_FALSE(reports.empty());
    for (size_t i = 0; i < reports.size(); ++i) {
        EXPECT_EQ(reports[i].second, body.size());
        // The first report has none before it to compare with. From the second on the count must
        // really grow, so a repeated one fails too.
        if (i) {
            EXPECT_GT(reports[i].first, reports[i - 1].first);
        }
    }
    EXPECT_EQ(reports.back().first, body.size());
    // An upper bound on how often the callback runs: with 201 reports at most for 2097152 bytes,
    // an average step is more than 10000 bytes, so not every small write can be reported.
    EXPECT_LE(reports.size(), 201u);
    EXPECT_FALSE(reportAfterCompletion);
    EXPECT_FALSE(offMain);
}

TEST(RequestHeaders, SetReplacesAddAppendsAndNamesIgnoreCase)
{
    Request request(QUrl(QStringLiteral("http://127.0.0.1/")));
    request.addValue(QStringLiteral("application/json"), QStringLiteral("Accept"));
    // The name differs only in case, so this joins the first value with a comma and no space
    // instead of making a second field.
    request.addValue(QStringLiteral("text/plain"), QStringLiteral("accept"));
    EXPECT_EQ(request.valueForHTTPHeaderField(QStringLiteral("ACCEPT")), QLatin1String("application/json,text/plain"));
    request.setValue(QStringLiteral("image/png"), QStringLiteral("Accept"));
    EXPECT_EQ(request.valueForHTTPHeaderField(QStringLiteral("Accept")), QLatin1String("image/png"));
    // Still one field after three calls that spelled the name in two ways; setValue has replaced
    // the joined value as a whole.
    EXPECT_EQ(request.allHTTPHeaderFields().size(), 1);
    // Setting a null string removes the field. The lookup afterwards gives a null string, which
    // can be told apart from a header that is present but empty.
    request.setValue(QString(), QStringLiteral("accept"));
    EXPECT_TRUE(request.allHTTPHeaderFields().isEmpty());
    EXPECT_TRUE(request.valueForHTTPHeaderField(QStringLiteral("Accept")).isNull());
    EXPECT_EQ(request.httpMethod(), QLatin1String("GET"));
}

TEST(Cookies, EphemeralSessionsKeepTheirOwnAndResetClearsThem)
{
    const QUrl site(QStringLiteral("http://127.0.0.1/"));
    const auto ephemeral = SessionConfiguration::ephemeralSessionConfiguration();
    const auto first = ephemeral.cookieStorageForNewSession();
    const auto second = ephemeral.cookieStorageForNewSession();
    // The configuration makes a new storage for each session, even when it is asked twice itself.
    // The default configuration hands out the one shared storage instead.
    EXPECT_NE(first, second);
    EXPECT_EQ(SessionConfiguration::defaultSessionConfiguration().cookieStorageForNewSession(), CookieStorage::shared());

    first->setCookiesFromUrl({QNetworkCookie("session", "abc")}, site);
    EXPECT_EQ(first->cookiesForUrl(site).size(), 1);
    EXPECT_TRUE(second->cookiesForUrl(site).isEmpty());
    first->deleteAllCookies();
    EXPECT_TRUE(first->cookies().isEmpty());
}

TEST_F(SessionTest, Reset_ForgetsTheSessionsCookiesAndAnswersOnce)
{
    const QUrl site = publisher.baseUrl();
    session->cookieStorage()->setCookiesFromUrl({QNetworkCookie("session", "abc")}, site);
    ASSERT_EQ(session->cookieStorage()->cookiesForUrl(site).size(), 1);
    // Matters for the reset below: in the shared storage it would also wipe the cookies of other
    // sessions.
    EXPECT_NE(session->cookieStorage(), CookieStorage::shared());
    int calls = 0;
    session->reset([&] { ++calls; });
    ASSERT_TRUE(dispatch::runMainUntil([&] { return calls > 0; }));
    // Gives a second call of the callback time to show up in the count.
    dispatch::runMainFor(50);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(session->cookieStorage()->cookies().isEmpty());
}

// A task made to complete on the main queue, in a session whose delegate keeps a queue of its
// own: the reply, a cancel and a time-out each end it once on the main thread, while the task
// list still comes on the delegate queue.
TEST_F(SessionTest, TaskCompletingOnMain_EndsOnceOnTheMainThreadEveryWay)
{
    session = Session::create(SessionConfiguration::ephemeralSessionConfiguration());
    ASSERT_TRUE(publisher.injectFault({{"path", "Report"}, {"fault", "hold"}, {"count", 2}}));
    // Like start(), but names the main queue for this one task, since the session has no such
    // queue of its own.
    auto startOnMain = [&](const std::shared_ptr<Request> &request, Recorder &recorder) {
        TaskRef task = session->dataTask(request, dispatch::Queue::main(), recorder.completion());
        task->resume();
        return task;
    };
    Recorder answered;
    Recorder cancelled;
    Recorder timedOut;
    startOnMain(post(QStringLiteral("Application"), applicationsBody()), answered);
    TaskRef toCancel = startOnMain(post(QStringLiteral("Report"), applicationsBody()), cancelled);
    startOnMain(post(QStringLiteral("Report"), applicationsBody(), 0.5), timedOut);
    // Both Report requests are at the publisher, so one is ready for the cancel and the other can
    // end only by its half second running out. The Application request is not held and is answered
    // meanwhile.
    ASSERT_EQ(publisher.waitForHeld(2), 2);

    // Atomic, because the callback writes them off the main thread while the test polls. -1 means
    // not answered yet, and listedOnMain starts as true so that only a callback that has really
    // run elsewhere can clear it.
    std::atomic<int> listed{-1};
    std::atomic<bool> listedOnMain{true};
    session->getTasks([&](const QList<TaskRef> &tasks) {
        listedOnMain = QThread::currentThread() == QCoreApplication::instance()->thread();
        // Stored last: once the test sees a count of 0 or more, the thread flag has been written
        // too.
        listed = int(tasks.size());
    });
    ASSERT_TRUE(dispatch::runMainUntil([&] { return listed.load() >= 0; }));
    EXPECT_FALSE(listedOnMain.load());
    // A lower bound, since the answered task may or may not have left the list by now; the two
    // held ones are what is counted on.
    EXPECT_GE(listed.load(), 2);

    toCancel->cancel();
    ASSERT_TRUE(dispatch::runMainUntil(
        [&] { return answered.outcome().calls && cancelled.outcome().calls && timedOut.outcome().calls; }));
    publisher.releaseHeld();
    dispatch::runMainFor(100);
    const struct
    {
        const char *name;
        // A reference, because a Recorder contains a mutex and cannot be copied into the table.
        const Recorder &recorder;
        int errorCode;
    } cases[] = {{"answered", answered, 0}, {"cancelled", cancelled, URLError::Cancelled},
                 {"timed out", timedOut, URLError::TimedOut}};
    for (const auto &c : cases) {
        const Outcome outcome = c.recorder.outcome();
        EXPECT_EQ(outcome.calls, 1) << c.name;
        EXPECT_TRUE(outcome.onMainThread) << c.name;
        EXPECT_EQ(outcome.error.code(), c.errorCode) << c.name;
        // A response and an error exclude each other: one is there exactly when the other is not.
        EXPECT_EQ(outcome.response.has_value(), c.errorCode == 0) << c.name;
    }
    EXPECT_EQ(answered.outcome().response->statusCode, 200);
}

// A task that completes on the main queue, resumed on the main thread, goes out from inside
// resume(); its completion still never runs there, nor inside a cancel or an invalidation that
// follows at once, but later on the main queue, once, whichever way the task ends.
TEST_F(SessionTest, TaskResumedOnMain_CompletesOnceLaterOnTheMainQueueEveryWay)
{
    enum class Then { Nothing, Cancel, InvalidateAndCancel, FinishAndInvalidate };
    const struct
    {
        const char *name;
        bool badAddress;
        Then then;
        int errorCode;
    } cases[] = {
        {"answered", false, Then::Nothing, 0},
        {"bad address", true, Then::Nothing, URLError::BadURL},
        {"cancelled at once", false, Then::Cancel, URLError::Cancelled},
        {"session invalidated and cancelled at once", false, Then::InvalidateAndCancel, URLError::Cancelled},
        {"session finishing its tasks", false, Then::FinishAndInvalidate, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new session for each case: two of them invalidate theirs, and after that it would
        // refuse the next case's task.
        session = Session::create(SessionConfiguration::ephemeralSessionConfiguration());
        auto request = post(QStringLiteral("Application"), applicationsBody());
        // Qt parses this as a relative URL, so unlike an empty QUrl it is valid but names no
        // scheme or host to connect to.
        if (c.badAddress)
            request->setUrl(QUrl(QStringLiteral("no-scheme-here")));
        Recorder recorder;
        TaskRef task = session->dataTask(request, dispatch::Queue::main(), recorder.completion());
        task->resume();
        switch (c.then) {
        case Then::Nothing:
            break;
        case Then::Cancel:
            task->cancel();
            break;
        case Then::InvalidateAndCancel:
            session->invalidateAndCancel();
            break;
        case Then::FinishAndInvalidate:
            // The task has already been resumed, so it is allowed to finish: this case expects the
            // normal reply, where invalidateAndCancel() gives Cancelled.
            session->finishTasksAndInvalidate();
            break;
        }
        // The main loop has not turned since resume(), so any call counted here must have run
        // inside resume() or the call after it. A caller may thus still set up its state after
        // resume() before the completion can touch it.
        EXPECT_EQ(recorder.outcome().calls, 0) << "never inside the caller's own call";
        ASSERT_TRUE(recorder.waitForCompletion());
        // Once: nothing more comes.
        dispatch::runMainFor(50);
        const Outcome outcome = recorder.outcome();
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_TRUE(outcome.onMainThread);
        EXPECT_EQ(outcome.error.code(), c.errorCode);
        EXPECT_EQ(outcome.response.has_value(), c.errorCode == 0);
        if (c.errorCode == 0) {
            EXPECT_EQ(QJsonDocument::fromJson(outcome.data).object().value(QLatin1String("Status")).toInt(), 1);
        }
    }
}

// Counts invalidations heard on any queue.
class AnyQueueInvalidationDelegate : public SessionDelegate
{
public:
    void didBecomeInvalid(Session &) override { ++invalidations; }
    // Atomic, since the session calls the delegate on a queue of its own while the test polls from
    // the main thread.
    std::atomic<int> invalidations{0};
};

// Tasks on the main thread and on the session's own thread at once: an invalidation ends all of
// them once and tells the delegate once.
TEST_F(SessionTest, InvalidateAndCancel_EndsTasksOnBothThreadsOnce)
{
    auto delegate = std::make_shared<AnyQueueInvalidationDelegate>();
    session = Session::create(SessionConfiguration::ephemeralSessionConfiguration(), delegate);
    ASSERT_TRUE(publisher.injectFault({{"path", "Report"}, {"fault", "hold"}, {"count", 2}}));
    Recorder onMain;
    Recorder onOwnQueue;
    session->dataTask(post(QStringLiteral("Report"), applicationsBody()), dispatch::Queue::main(), onMain.completion())
        ->resume();
    // No queue is named here, so this completion belongs on the session's own queue, beside the
    // one above on the main queue.
    session->dataTask(post(QStringLiteral("Report"), applicationsBody()), onOwnQueue.completion())->resume();
    // Both transfers are under way before the invalidation, so it has running work to end on
    // either side.
    ASSERT_EQ(publisher.waitForHeld(2), 2);

    session->invalidateAndCancel();
    ASSERT_TRUE(dispatch::runMainUntil([&] { return onMain.outcome().calls && onOwnQueue.outcome().calls; }));
    ASSERT_TRUE(dispatch::runMainUntil([&] { return delegate->invalidations.load() > 0; }));
    publisher.releaseHeld();
    dispatch::runMainFor(100);
    EXPECT_EQ(onMain.outcome().calls, 1);
    EXPECT_TRUE(onMain.outcome().onMainThread);
    EXPECT_EQ(onMain.outcome().error.code(), URLError::Cancelled);
    EXPECT_EQ(onOwnQueue.outcome().calls, 1);
    EXPECT_FALSE(onOwnQueue.outcome().onMainThread);
    EXPECT_EQ(onOwnQueue.outcome().error.code(), URLError::Cancelled);
    // If each side announced its own end, this would be 2. The notice must be given once for the
    // session as a whole.
    EXPECT_EQ(delegate->invalidations.load(), 1);
}

TEST(URLErrors, QtFailuresMapToTheCodesCallersTestFor)
{
    // The expected codes are written as numbers and not through the URLError constants, so a
    // changed constant fails here as well. Several Qt errors may share a code: three of them
    // become -1009, the one for not being connected.
    const std::pair<QNetworkReply::NetworkError, int> cases[] = {
        {QNetworkReply::OperationCanceledError, -999},
        {QNetworkReply::TimeoutError, -1001},
        {QNetworkReply::HostNotFoundError, -1003},
        {QNetworkReply::ConnectionRefusedError, -1004},
        {QNetworkReply::RemoteHostClosedError, -1005},
        {QNetworkReply::UnknownNetworkError, -1009},
        {QNetworkReply::TemporaryNetworkFailureError, -1009},
        {QNetworkReply::NetworkSessionFailedError, -1009},
        {QNetworkReply::SslHandshakeFailedError, -1200},
        {QNetworkReply::ProtocolUnknownError, -1002},
        {QNetworkReply::UnknownProxyError, -1},
    };
    for (const auto &[qtError, code] : cases)
        EXPECT_EQ(urlErrorCodeFor(qtError), code) << int(qtError);
    const platform::Error error = URLError::make(URLError::NotConnectedToInternet, QUrl(QStringLiteral("http://a/")));
    EXPECT_EQ(error.domain(), QLatin1String("NSURLErrorDomain"));
    EXPECT_EQ(error.code(), -1009);
    // The text is only required to be there; the next test checks the wording for the codes it
    // lists.
    EXPECT_FALSE(error.localizedDescription().isEmpty());
}

// Each code has its own text: only a missing network reads as being offline.
TEST(URLErrors, EachCodeHasItsOwnDescription)
{
    const std::pair<int, QString> cases[] = {
        {-1009, QStringLiteral("The Internet connection appears to be offline.")},
        {-1004, QStringLiteral("Could not connect to the server.")},
        {-1003, QStringLiteral("A server with the specified hostname could not be found.")},
        {-1001, QStringLiteral("The request timed out.")},
        {-1005, QStringLiteral("The network connection was lost.")},
    };
    for (const auto &[code, text] : cases) {
        EXPECT_EQ(URLError::descriptionFor(code), text) << code;
        // Made without a URL, the error must carry the same text as descriptionFor() gives, so the
        // two ways to a description cannot part.
        EXPECT_EQ(URLError::make(code).localizedDescription(), text) << code;
    }
}

} // namespace
