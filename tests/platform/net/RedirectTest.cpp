// Redirects: followed on the same origin, never to another one, where the request's headers
// (credentials among them) would follow, unless the request says otherwise; and the other
// per-request and per-session rules of a transfer: a body limit, a disk cache, cookies.

#include "platform/foundation/Dispatch.h"
#include "platform/net/NetError.h"
#include "platform/net/Request.h"
#include "platform/net/Session.h"
#include "tests/support/HttpPeer.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace platform::net;
namespace dispatch = platform::dispatch;

// Answers "/start" with a redirect to `location` and anything else with "done"; counts requests.
class RedirectingPeer : public tests::HttpPeer
{
public:
    // The handler is bound to this object and reads location when a request comes in. A test can
    // therefore start the peer first and then build location from base().
    RedirectingPeer() : HttpPeer([this](QTcpSocket *socket, const QByteArray &head) { answer(socket, head); }) {}

    QByteArray location;
    int withAuthorization = 0;
    int withCookie = 0;

private:
    void answer(QTcpSocket *socket, const QByteArray &head)
    {
        // Both counters take in every request, whatever its path. To learn what reached another
        // origin, a test looks at that origin's own peer.
        if (hasHeader(head, "authorization"))
            ++withAuthorization;
        if (hasHeader(head, "cookie"))
            ++withCookie;
        // The method and the space after the path are part of the match: "GET /started" or a POST
        // to /start falls through to the plain "done" answer.
        if (head.startsWith("GET /start "))
            socket->write("HTTP/1.1 302 Found\r\nLocation: " + location + "\r\nContent-Length: 0\r\n\r\n");
        else if (head.startsWith("GET /big "))
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 200000\r\n\r\n" + QByteArray(200000, 'x'));
        else if (head.startsWith("GET /cookie "))
            socket->write("HTTP/1.1 200 OK\r\nSet-Cookie: visitor=42; Path=/\r\nContent-Length: 4\r\n\r\ndone");
        else if (head.startsWith("GET /stall "))
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 90000000\r\n\r\n" + QByteArray(5000, 'x'));
        else if (head.startsWith("GET /cacheable "))
            socket->write("HTTP/1.1 200 OK\r\nCache-Control: max-age=3600\r\nContent-Length: 4\r\n\r\ntile");
        else
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\ndone");
    }
};

// What the completion of one get() reported. calls counts the completions and the other fields
// hold the values of the latest; a status of 0 means that it came without a response.
struct Result
{
    int calls = 0;
    int status = 0;
    QByteArray data;
    QString location;
    platform::Error error;
};

// Sends one GET, runs the main queue until it has completed and returns what the completion saw.
// Without a session it makes a new ephemeral one, so such calls share no cookies; tests of stored
// state pass their own. A maximum of 0 sets no limit, as the four bytes of "done" arriving under
// the default show.
Result get(const QByteArray &url, RedirectPolicy policy = RedirectPolicy::SameOrigin, qint64 maximumBodyBytes = 0,
           SessionRef session = nullptr, CachePolicy cachePolicy = CachePolicy::UseProtocolCachePolicy)
{
    if (!session)
        session = Session::create(SessionConfiguration::ephemeralSessionConfiguration(), nullptr, dispatch::Queue::main());
    auto request = std::make_shared<Request>(QUrl(QString::fromLatin1(url)), cachePolicy);
    request->setRedirectPolicy(policy);
    request->setMaximumBodyBytes(maximumBodyBytes);
    // A credential goes along under the same-origin policy only. Were the redirect followed to
    // another origin after all, that peer's withAuthorization could show it.
    if (policy == RedirectPolicy::SameOrigin)
        request->setValue(QStringLiteral("Bearer secret"), QStringLiteral("Authorization"));
    // Shared with the completion, which may still run after get() has stopped waiting; a local
    // captured by reference would be gone by then.
    auto result = std::make_shared<Result>();
    session->dataTask(request, [result](const QByteArray &data, const std::optional<Response> &response,
                                        const platform::Error &error) {
        ++result->calls;
        result->status = response ? response->statusCode : 0;
        result->location = response ? response->valueForHTTPHeaderField(QStringLiteral("Location")) : QString();
        result->data = data;
        result->error = error;
    })->resume();
    // An ASSERT would not compile here, since it returns without a value. If the wait runs out,
    // the caller gets a Result whose calls is 0.
    EXPECT_TRUE(dispatch::runMainUntil([&] { return result->calls > 0; }));
    // Leaves time for a second completion to arrive and be counted before the result is copied.
    dispatch::runMainFor(50);
    return *result;
}

TEST(Redirects, SameOrigin_IsFollowed)
{
    RedirectingPeer peer;
    ASSERT_TRUE(peer.start());
    peer.location = peer.base() + "/next";
    const Result result = get(peer.base() + "/start");
    EXPECT_EQ(result.calls, 1);
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.data, QByteArray("done"));
    EXPECT_GE(peer.requests, 2); // Qt may retry on a fresh connection
}

TEST(Redirects, AnotherOrigin_IsNotFollowed)
{
    RedirectingPeer first;
    RedirectingPeer other;
    ASSERT_TRUE(first.start());
    ASSERT_TRUE(other.start());
    first.location = other.base() + "/next";
    const Result result = get(first.base() + "/start");
    EXPECT_EQ(result.calls, 1);
    EXPECT_EQ(result.error.code(), URLError::BadServerResponse);
    // The 302 itself is not handed over either: a refused redirect ends as an error without a
    // response.
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(other.requests, 0);
    EXPECT_EQ(other.withAuthorization, 0);
}

TEST(Redirects, NoLessSafe_FollowsAnotherOrigin)
{
    RedirectingPeer first;
    RedirectingPeer other;
    ASSERT_TRUE(first.start());
    ASSERT_TRUE(other.start());
    first.location = other.base() + "/next";
    // Both peers speak plain HTTP, so the hop changes the origin but does not go down from a
    // secure scheme to an insecure one.
    const Result result = get(first.base() + "/start", RedirectPolicy::NoLessSafe);
    EXPECT_EQ(result.calls, 1);
    EXPECT_FALSE(result.error) << result.error.localizedDescription().toStdString();
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.data, QByteArray("done"));
    EXPECT_GE(other.requests, 1);
}

TEST(Redirects, Manual_AnswersWithTheRedirectItself)
{
    RedirectingPeer peer;
    ASSERT_TRUE(peer.start());
    peer.location = peer.base() + "/next";
    const Result result = get(peer.base() + "/start", RedirectPolicy::Manual);
    EXPECT_EQ(result.calls, 1);
    EXPECT_FALSE(result.error) << result.error.localizedDescription().toStdString();
    EXPECT_EQ(result.status, 302);
    EXPECT_EQ(result.location, QString::fromLatin1(peer.location));
    // One request in all: the target of the redirect was not fetched.
    EXPECT_EQ(peer.requests, 1);
}

TEST(BodyLimit, ALongerBodyFailsOnceAndAShorterOneArrivesWhole)
{
    RedirectingPeer peer;
    ASSERT_TRUE(peer.start());
    const Result tooLong = get(peer.base() + "/big", RedirectPolicy::SameOrigin, 1000);
    EXPECT_EQ(tooLong.calls, 1);
    EXPECT_EQ(tooLong.error.code(), URLError::DataLengthExceedsMaximum);
    EXPECT_TRUE(tooLong.data.isEmpty());
    // The limit is inclusive: a body of 200000 bytes passes a limit of 200000, while the same body
    // failed above against 1000.
    const Result within = get(peer.base() + "/big", RedirectPolicy::SameOrigin, 200000);
    EXPECT_FALSE(within.error) << within.error.localizedDescription().toStdString();
    EXPECT_EQ(within.data.size(), 200000);
}

// A server that announces a long body, sends past the limit and then stalls is cut at once, not
// at the request's time-out.
TEST(BodyLimit, ABodyThatStallsPastTheLimitFailsWithoutWaitingForTheTimeOut)
{
    RedirectingPeer peer;
    ASSERT_TRUE(peer.start());
    // The peer announces 90000000 bytes and sends 5000, then nothing. The 5000 are already past
    // the limit of 1000, so the task can fail on what it has; waiting for the end of the reply
    // would last until the time-out.
    const Result stalled = get(peer.base() + "/stall", RedirectPolicy::SameOrigin, 1000);
    EXPECT_EQ(stalled.calls, 1);
    EXPECT_EQ(stalled.error.code(), URLError::DataLengthExceedsMaximum);
}

TEST(DiskCache, ACacheableResponseIsReadBackWithoutTheNetwork)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    RedirectingPeer peer;
    ASSERT_TRUE(peer.start());
    SessionConfiguration configuration = SessionConfiguration::ephemeralSessionConfiguration();
    configuration.setDiskCache(folder.filePath(QStringLiteral("cache")), 1 << 20);
    // Both requests have to go through this one session. Left to itself, get() would make a new
    // one for each call, without the disk cache.
    const SessionRef session = Session::create(configuration, nullptr, dispatch::Queue::main());
    const Result first = get(peer.base() + "/cacheable", RedirectPolicy::SameOrigin, 0, session,
                             CachePolicy::ReturnCacheDataElseLoad);
    ASSERT_EQ(first.data, QByteArray("tile"));
    // Noted after the first reply instead of assuming 1, because a retry on a fresh connection
    // would raise the count.
    const int sent = peer.requests;
    const Result second = get(peer.base() + "/cacheable", RedirectPolicy::SameOrigin, 0, session,
                              CachePolicy::ReturnCacheDataElseLoad);
    EXPECT_EQ(second.data, QByteArray("tile"));
    EXPECT_EQ(peer.requests, sent);
    EXPECT_FALSE(QDir(folder.filePath(QStringLiteral("cache"))).isEmpty());
}

TEST(Cookies, ASessionThatSetsNoCookiesSendsNoneAndKeepsNone)
{
    // The round with cookies on is the control: it shows that this peer's cookie does come back,
    // so a count of 0 in the other round means something.
    for (const bool setsCookies : {true, false}) {
        RedirectingPeer peer;
        ASSERT_TRUE(peer.start());
        peer.location = peer.base() + "/cookie";
        SessionConfiguration configuration = SessionConfiguration::ephemeralSessionConfiguration();
        configuration.setHTTPShouldSetCookies(setsCookies);
        const SessionRef session = Session::create(configuration, nullptr, dispatch::Queue::main());
        // The cookie comes with a redirect's target; the redirect and a later request are asked.
        ASSERT_EQ(get(peer.base() + "/start", RedirectPolicy::NoLessSafe, 0, session).data, QByteArray("done"));
        // In the first get, /start goes out without a cookie and the redirect's target sets one.
        // Only this second /start can carry it, and only if the session kept it.
        ASSERT_EQ(get(peer.base() + "/start", RedirectPolicy::NoLessSafe, 0, session).data, QByteArray("done"));
        EXPECT_EQ(peer.withCookie > 0, setsCookies) << setsCookies;
        EXPECT_EQ(session->cookieStorage()->cookies().isEmpty(), !setsCookies) << setsCookies;
    }
}

} // namespace
