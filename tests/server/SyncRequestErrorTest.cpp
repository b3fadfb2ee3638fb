// The synchronous request with its failure told apart from a reply, as the dashboard layout
// import needs it: a reply is stored, a failure is not.

#include "tests/server/ServerTestSupport.h"

#include <atomic>

namespace {

using namespace servertest;
namespace dispatch = platform::dispatch;

// Calls syncRequestForPurpose() for a dashboard layout and checks that its error output, not the
// reply, decides between success and failure. The call is refused on the main thread, so
// layoutFromWorker() makes it on a serial queue while the main thread keeps running its own queue
// until the worker is done. One test compares a good reply with several kinds of failure, the
// other makes the refused call directly.
class SyncRequestError : public ServerTest
{
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        // Follows the base SetUp(), which clears the stored gateway choice. Without the gateway no
        // sign-in is needed, as the fixture's publisher serves requests without a token for the
        // demo user.
        setUseGateway(false);
        // A worker reads the address the main thread read last.
        (void)ServerManager::defaultManager().baseUrl();
    }

    void TearDown() override
    {
        publisher.clearFaults();
        ServerTest::TearDown();
    }

    // Reply and error are kept side by side because both can be set at once, as with a 500 that
    // carries a JSON body.
    struct Outcome
    {
        QJsonObject reply;
        platform::Error error;
    };

    static Outcome layoutFromWorker(const QString &tabID)
    {
        auto done = std::make_shared<std::atomic<bool>>(false);
        auto outcome = std::make_shared<Outcome>();
        const dispatch::QueueRef worker = dispatch::Queue::createSerial(QStringLiteral("test.layout"));
        const QJsonObject body{{QStringLiteral("ApplicationID"), QStringLiteral("OPS")},
                               {QStringLiteral("ReportID"), QStringLiteral("OPS_BOARD")},
                               {QStringLiteral("TabID"), tabID}};
        // Captures by value, so the worker holds its own references to the flag and the outcome.
        // The flag is set last: once the main thread reads true, the reply and error are complete.
        worker->async([=] {
            outcome->reply = ServerManager::defaultManager().syncRequestForPurpose(ServerPurpose::DashboardLayout, body, &outcome->error);
            done->store(true);
        });
        EXPECT_TRUE(dispatch::runMainUntil([&] { return done->load(); }, 20000));
        return *outcome;
    }
};

TEST_F(SyncRequestError, AReplyHasNoError_EveryFailureHasOne)
{
    // A plain request comes first, before any fault is injected, to show that the same call
    // succeeds undisturbed.
    const Outcome answered = layoutFromWorker(QStringLiteral("T_BOARD"));
    EXPECT_FALSE(answered.error) << answered.error.localizedDescription().toStdString();
    EXPECT_TRUE(answered.reply.contains(QLatin1String("Landscape")));

    struct Case
    {
        const char *name;
        QJsonObject fault;
        QString tabID;
        bool bodyComesBack;
    };
    const Case cases[] = {
        {"unknown tab (404)", {}, QStringLiteral("T_NONE"), false},
        {"server error with a JSON body", {{QStringLiteral("purpose"), 16}, {QStringLiteral("fault"), QStringLiteral("error")},
                                           {QStringLiteral("httpStatus"), 500},
                                           {QStringLiteral("body"), QStringLiteral(R"({"Status": 0})")}}, QStringLiteral("T_BOARD"), true},
        {"not JSON", {{QStringLiteral("purpose"), 16}, {QStringLiteral("fault"), QStringLiteral("malformed")}}, QStringLiteral("T_BOARD"), false},
        {"connection closed", {{QStringLiteral("purpose"), 16}, {QStringLiteral("fault"), QStringLiteral("close")}}, QStringLiteral("T_BOARD"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.fault.isEmpty()) {
            ASSERT_TRUE(publisher.injectFault(c.fault));
        }
        const Outcome failed = layoutFromWorker(c.tabID);
        EXPECT_TRUE(failed.error);
        // The body {"Status": 0} has one key, so the reply is not empty and bodyComesBack is true;
        // the 404 case gives an empty reply and false.
        EXPECT_EQ(failed.reply.isEmpty(), !c.bodyComesBack);
    }
}

TEST_F(SyncRequestError, OnTheMainThread_IsRefusedWithAnError)
{
    platform::Error error;
    const QJsonObject reply = ServerManager::defaultManager().syncRequestForPurpose(ServerPurpose::DashboardLayout, QJsonObject(), &error);
    EXPECT_TRUE(reply.isEmpty());
    EXPECT_TRUE(error);
    // Gives a request that was sent in spite of the refusal time to reach the journal, which
    // SetUp() left empty.
    dispatch::runMainFor(50);
    EXPECT_TRUE(journal().isEmpty());
}

} // namespace
