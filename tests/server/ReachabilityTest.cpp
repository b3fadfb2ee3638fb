// The reachability probe, the synchronous request from a worker and the address correction,
// against the sample publisher.

#include "tests/server/ServerTestSupport.h"

#include "platform/foundation/Log.h"

#include <QTimer>

#include <atomic>

namespace {

using namespace servertest;
namespace dispatch = platform::dispatch;
using platform::net::URLError;

class Reachability : public ServerTest
{
protected:
    static ServerManager &client() { return ServerManager::defaultManager(); }

    struct Probe
    {
        int calls = 0;
        bool online = false;
        bool onMainThread = false;
    };

    std::shared_ptr<Probe> probe()
    {
        auto result = std::make_shared<Probe>();
        client().isConnectedToPublisher([result](bool online) {
            ++result->calls;
            result->online = online;
            result->onMainThread = dispatch::Queue::main()->isCurrent();
        });
        return result;
    }

    // Runs the synchronous request on a worker queue and waits for it on the main thread.
    QJsonObject syncFromWorker(ServerPurpose purpose, const QJsonValue &body)
    {
        // A worker reads the address the main thread read last.
        (void)client().baseUrl();
        auto done = std::make_shared<std::atomic<bool>>(false);
        auto result = std::make_shared<QJsonObject>();
        auto onMain = std::make_shared<bool>(true);
        // The queue must outlive its job.
        const dispatch::QueueRef worker = dispatch::Queue::createSerial(QStringLiteral("test.import"));
        worker->async([=] {
            *onMain = dispatch::Queue::main()->isCurrent();
            *result = ServerManager::defaultManager().syncRequestForPurpose(purpose, body);
            done->store(true);
        });
        EXPECT_TRUE(dispatch::runMainUntil([&] { return done->load(); }, 20000));
        EXPECT_FALSE(*onMain);
        return *result;
    }
};

// A publisher that cannot be reached leads where no network leads, but what the person reads
// names the failure: the offline text only for a missing network.
TEST(Unreachable, LeadsOfflineButSaysWhatFailed)
{
    const struct
    {
        platform::Error error;
        bool unreachable;
        QString message;
    } cases[] = {
        {URLError::make(-1009), true, QStringLiteral("The Internet connection appears to be offline.")},
        {URLError::make(-1004), true, QStringLiteral("Could not connect to the server.")},
        {URLError::make(-1003), true, QStringLiteral("A server with the specified hostname could not be found.")},
        {URLError::make(-1001), false, QStringLiteral("The request timed out.")},
        {URLError::make(-1005), false, QStringLiteral("The network connection was lost.")},
        {platform::Error(), false, QStringLiteral("The Internet connection appears to be offline.")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ServerManager::isServerUnreachable(c.error), c.unreachable) << c.error.code();
        EXPECT_EQ(ServerManager::unreachableMessage(c.error), c.message) << c.error.code();
    }
}

TEST_F(Reachability, Probe_OnlineOnlyForARealReply)
{
    const auto up = probe();
    ASSERT_TRUE(dispatch::runMainUntil([&] { return up->calls > 0; }));
    EXPECT_TRUE(up->online);
    EXPECT_TRUE(up->onMainThread);
    const QJsonObject sent = journal().at(0).toObject();
    EXPECT_EQ(sent.value(QLatin1String("method")).toString(), QLatin1String("HEAD"));
    EXPECT_EQ(sent.value(QLatin1String("path")).toString(), QLatin1String("/"));
    EXPECT_EQ(sent.value(QLatin1String("headers")).toObject().value(QLatin1String("RequestID")).toString().size(), 36);

    ASSERT_TRUE(publisher.injectFault({{"path", "/"}, {"fault", "error"}, {"httpStatus", 500}}));
    const auto failing = probe();
    ASSERT_TRUE(dispatch::runMainUntil([&] { return failing->calls > 0; }));
    EXPECT_TRUE(failing->online);

    publisher.stop();
    const auto down = probe();
    ASSERT_TRUE(dispatch::runMainUntil([&] { return down->calls > 0; }));
    dispatch::runMainFor(50);
    EXPECT_EQ(down->calls, 1);
    EXPECT_FALSE(down->online);
}

TEST_F(Reachability, Probe_HeldPastTheTimeOutIsOfflineAndTheMainThreadKeepsRunning)
{
    setSettings({{QStringLiteral("TimeOut"), 1}});
    ASSERT_TRUE(publisher.injectFault({{"path", "/"}, {"fault", "hold"}}));
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(20);
    const auto held = probe();
    // The call returned before any answer.
    EXPECT_EQ(held->calls, 0);
    ASSERT_TRUE(dispatch::runMainUntil([&] { return held->calls > 0; }, 10000));
    timer.stop();
    EXPECT_FALSE(held->online);
    // About a second passed while the timer went on firing.
    EXPECT_GT(ticks, 10);
    ASSERT_TRUE(publisher.releaseHeld());
}

TEST_F(Reachability, Probe_UnusableBaseAddressIsOfflineWithoutARequest)
{
    ASSERT_FALSE(ZLCoreData::changeOrgUrl(QStringLiteral("not an address")));
    const auto result = probe();
    ASSERT_TRUE(dispatch::runMainUntil([&] { return result->calls > 0; }));
    EXPECT_FALSE(result->online);
    EXPECT_TRUE(journal().isEmpty());
}

TEST_F(Reachability, SyncRequest_FromAWorkerReturnsTheReplyWithItsOwnIdentifier)
{
    const QJsonObject body{
        {"ApplicationID", "OPS"}, {"ReportID", "OPS_BOARD"}, {"TabID", "T_BOARD"}, {"RequestID", "mine"}};
    const QJsonObject reply = syncFromWorker(ServerPurpose::DashboardLayout, body);
    // The layout itself, as the publisher gives it.
    EXPECT_TRUE(reply.value(QLatin1String("Landscape")).isObject() || reply.value(QLatin1String("Landscape")).isArray());
    EXPECT_TRUE(reply.contains(QLatin1String("Portrait")));
    const QJsonArray entries = journal();
    ASSERT_EQ(entries.size(), 1);
    const QJsonObject entry = entries.at(0).toObject();
    EXPECT_EQ(entry.value(QLatin1String("path")).toString(), QLatin1String("/DashboardLayout"));
    const QJsonObject sent = entry.value(QLatin1String("json")).toObject();
    const QString header = entry.value(QLatin1String("headers")).toObject().value(QLatin1String("RequestID")).toString();
    EXPECT_EQ(header.size(), 36);
    EXPECT_EQ(sent.value(QLatin1String("RequestID")).toString(), header);
    EXPECT_FALSE(sent.contains(QLatin1String("OS")));
    EXPECT_FALSE(sent.contains(QLatin1String("Device")));
    EXPECT_EQ(body.value(QLatin1String("RequestID")).toString(), QLatin1String("mine"));
}

TEST_F(Reachability, SyncRequest_EveryFailureIsTheEmptyDictionary)
{
    setSettings({{QStringLiteral("TimeOut"), 1}});
    const struct
    {
        const char *name;
        QJsonObject fault;
        bool empty;
    } cases[] = {
        {"failure status returned whole", {{"fault", "error"}, {"httpStatus", 500}, {"body", "{\"Status\":0,\"Msg\":\"No\"}"}}, false},
        {"an array", {{"fault", "error"}, {"httpStatus", 200}, {"body", "[]"}}, true},
        {"not JSON", {{"fault", "malformed"}}, true},
        {"held past the time-out", {{"fault", "hold"}}, true},
    };
    for (const auto &c : cases) {
        QJsonObject fault = c.fault;
        fault.insert(QStringLiteral("purpose"), 16);
        ASSERT_TRUE(publisher.injectFault(fault)) << c.name;
        const QJsonObject reply = syncFromWorker(ServerPurpose::DashboardLayout, QJsonObject{{"TabID", "T1"}});
        EXPECT_EQ(reply.isEmpty(), c.empty) << c.name;
        if (!c.empty) {
            EXPECT_EQ(reply.value(QLatin1String("Msg")).toString(), QLatin1String("No")) << c.name;
        }
        publisher.releaseHeld();
    }
    publisher.stop();
    EXPECT_TRUE(syncFromWorker(ServerPurpose::DashboardLayout, QJsonObject()).isEmpty());
}

TEST_F(Reachability, SyncRequest_SendsTheStoredTokenWithoutRenewingIt)
{
    setUseGateway(true);
    ZLCredentialHelper::saveGatewayCreds(QStringLiteral("stale-token"), QStringLiteral("refresh"));
    ASSERT_TRUE(Coffer::setString(QStringLiteral("1000"), ZLCredentialHelper::kTokenExpirationKey));
    const QJsonObject reply = syncFromWorker(ServerPurpose::DashboardLayout, QJsonObject{{"TabID", "T1"}});
    // The publisher refuses the token; the refusal comes back as it is.
    EXPECT_EQ(reply.value(QLatin1String("Msg")).toString(), QLatin1String("Unauthorized"));
    const QJsonArray entries = journal();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_TRUE(entries.at(0).toObject().value(QLatin1String("headers")).toObject().contains(QLatin1String("Authorization")));
}

TEST_F(Reachability, SyncRequest_OnTheMainThreadIsRefusedAndLogged)
{
    platform::log::Capture capture;
    const QJsonObject reply = client().syncRequestForPurpose(ServerPurpose::DashboardLayout, QJsonObject());
    EXPECT_TRUE(reply.isEmpty());
    EXPECT_FALSE(capture.lines(platform::log::Level::Error).isEmpty());
    dispatch::runMainFor(100);
    EXPECT_TRUE(journal().isEmpty());
}

TEST_F(Reachability, CorrectUrl_GivesTheAnsweringAddressOrOneError)
{
    struct Outcome
    {
        std::atomic<int> calls{0};
        std::optional<QString> url;
        platform::Error error;
        std::optional<platform::net::Response> response;
    };
    const auto correct = [](const QString &text) {
        auto outcome = std::make_shared<Outcome>();
        ServerManager::defaultManager().correctUrlIfExists(
            text, [outcome](const std::optional<QString> &url, const platform::Error &error,
                            const std::optional<platform::net::Response> &response) {
                outcome->url = url;
                outcome->error = error;
                outcome->response = response;
                ++outcome->calls;
            });
        return outcome;
    };
    const QString address = publisher.url(QStringLiteral("images/missing.png")).toString();
    const auto answered = correct(address);
    ASSERT_TRUE(dispatch::runMainUntil([&] { return answered->calls > 0; }));
    EXPECT_EQ(answered->url, address);
    ASSERT_TRUE(answered->response);
    EXPECT_FALSE(answered->error);

    const auto invalid = correct(QStringLiteral("bad host/x y"));
    EXPECT_EQ(invalid->calls, 1);
    EXPECT_EQ(invalid->error.localizedDescription(), QLatin1String("Unsupported URL"));
    EXPECT_FALSE(invalid->url);

    // Only web addresses are checked, at once and without a request.
    for (const char *text : {"file://localhost/etc/passwd", "file:///etc/passwd", "ftp://127.0.0.1/x", "qrc://host/x", "javascript:alert(1)", ""}) {
        const auto refusedScheme = correct(QLatin1String(text));
        EXPECT_EQ(refusedScheme->calls, 1) << text;
        EXPECT_EQ(refusedScheme->error.localizedDescription(), QLatin1String("Unsupported URL")) << text;
        EXPECT_FALSE(refusedScheme->url) << text;
    }

    publisher.stop();
    const auto refused = correct(address);
    ASSERT_TRUE(dispatch::runMainUntil([&] { return refused->calls > 0; }));
    dispatch::runMainFor(50);
    EXPECT_EQ(refused->calls, 1);
    EXPECT_EQ(refused->error.code(), URLError::CannotConnectToHost);
}

} // namespace
