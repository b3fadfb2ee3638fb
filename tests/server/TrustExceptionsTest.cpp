/*
 * Sends requests of the server client to a local HTTPS publisher with a self-signed certificate
 * and checks which host lists let them through. The fixture's fetch turns the asynchronous answer
 * into one platform::Error, empty only for status 200, so tests compare plain values. The host
 * list belongs to the shared SkinManager: a test sets it before its request, and TearDown removes
 * it. The last test takes the link check instead of a session and expects the same refusal.
 */
#include "tests/server/ServerTestSupport.h"

#include "platform/net/Session.h"

namespace {

using namespace servertest;
using platform::dispatch::runMainUntil;
using platform::net::URLError;

// A publisher serving HTTPS with a self-signed certificate for 127.0.0.1.
class TrustExceptionsTest : public ServerTest
{
protected:
    // The publisher is switched to TLS before it starts. A fatal failure here makes gtest skip the
    // test body, so tests can count on a running publisher.
    void SetUp() override
    {
        ServerTest::SetUp();
        tlsPublisher.useTls();
        QString error;
        ASSERT_TRUE(tlsPublisher.start(&error)) << error.toStdString();
    }
    void TearDown() override
    {
        // The manager outlives the fixture, so a list left here would decide the answers of later
        // tests.
        SkinManager::defaultManager().urls().setSelfSignedExceptionDomains(std::nullopt);
        ServerTest::TearDown();
    }

    // std::nullopt means no list, which differs from a list without hosts; the table below covers
    // both.
    static void listHosts(std::optional<QStringList> hosts)
    {
        SkinManager::defaultManager().urls().setSelfSignedExceptionDomains(std::move(hosts));
    }

    // The error of a GET of the base address on `host` through a session of the server client.
    platform::Error fetch(const QString &host, const ServerManager::SessionRef &session)
    {
        const QUrl url(QStringLiteral("https://%1:%2/").arg(host).arg(tlsPublisher.port()));
        // An empty optional means no answer yet, and one holding an empty Error means success. The
        // callback shares ownership, so an answer after the wait has ended still finds valid
        // memory.
        auto done = std::make_shared<std::optional<platform::Error>>();
        // A transport error is passed on unchanged. Without one, a missing response or a status
        // such as 404 becomes code 1 in domain "test", which cannot be mistaken for a certificate
        // refusal.
        session->dataTask(std::make_shared<platform::net::Request>(url),
                          [done](const QByteArray &, const std::optional<platform::net::Response> &response,
                                 const platform::Error &error) {
                              *done = error ? error
                                            : (response && response->statusCode == 200
                                                   ? platform::Error()
                                                   : platform::Error(QStringLiteral("test"), 1, QStringLiteral("status")));
                          })
            ->resume();
        // EXPECT is used because gtest's ASSERT cannot return from a function with a result; a
        // timeout then yields code 2 below.
        EXPECT_TRUE(runMainUntil([&] { return done->has_value(); }, 20000));
        return done->value_or(platform::Error(QStringLiteral("test"), 2, QStringLiteral("no answer")));
    }

    // A new session each time: an accepted connection stays open and would be reused.
    platform::Error fetch(const QString &host) { return fetch(host, ServerManager::defaultManager().serverSession()); }

    tests::PublisherProcess tlsPublisher;
};

TEST_F(TrustExceptionsTest, OnlyAListedHostIsAcceptedAndMatchedExactly)
{
    struct Case
    {
        const char *name;
        std::optional<QStringList> listed;
        QString host;
        bool accepted;
    };
    const QString loopback = QStringLiteral("127.0.0.1");
    // Entries are compared whole: "0.0.1" is a suffix of the loopback address and still does not
    // match, nor does the address with a port or scheme added.
    const QList<Case> cases = {
        {"listed", QStringList{QStringLiteral("other.example"), loopback}, loopback, true},
        {"listed by name", QStringList{QStringLiteral("localhost")}, QStringLiteral("localhost"), true},
        {"letter case differs", QStringList{QStringLiteral("LocalHost")}, QStringLiteral("localhost"), false},
        {"a longer name ending like the host", QStringList{QStringLiteral("0.0.1")}, loopback, false},
        {"with a port", QStringList{loopback + QStringLiteral(":") + QString::number(tlsPublisher.port())}, loopback, false},
        {"with a scheme", QStringList{QStringLiteral("https://") + loopback}, loopback, false},
        {"empty list", QStringList{}, loopback, false},
        {"no list", std::nullopt, loopback, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        listHosts(c.listed);
        const platform::Error error = fetch(c.host);
        if (c.accepted) {
            EXPECT_FALSE(error) << error.localizedDescription().toStdString();
        } else {
            // Domain and code are checked together, so a timeout or a wrong status from fetch
            // fails the case.
            EXPECT_EQ(error.domain(), URLError::Domain);
            EXPECT_EQ(error.code(), URLError::ServerCertificateUntrusted) << error.localizedDescription().toStdString();
        }
    }
}

TEST_F(TrustExceptionsTest, EverySessionOfTheClientAnswersTheSameWay)
{
    listHosts(QStringList{QStringLiteral("127.0.0.1")});
    ServerManager &manager = ServerManager::defaultManager();
    // The braced list lives until the loop ends, so the references to its sessions stay valid.
    for (const ServerManager::SessionRef &session :
         {manager.serverParametersSession(), manager.pollingSession(), manager.serverImagesSession(),
          manager.serverHEADSession(), manager.newUploadSession()}) {
        EXPECT_FALSE(fetch(QStringLiteral("127.0.0.1"), session));
    }
}

TEST_F(TrustExceptionsTest, AnUnlistedHostWithAPlainConnectionIsUnaffected)
{
    listHosts(QStringList{QStringLiteral("127.0.0.1")});
    auto done = std::make_shared<std::optional<int>>();
    ServerManager::defaultManager()
        .serverDataSession()
        ->dataTask(std::make_shared<platform::net::Request>(publisher.baseUrl()),
                   [done](const QByteArray &, const std::optional<platform::net::Response> &response,
                          const platform::Error &) { *done = response ? response->statusCode : -1; })
        ->resume();
    ASSERT_TRUE(runMainUntil([&] { return done->has_value(); }, 20000));
    EXPECT_EQ(**done, 200);
}

} // namespace

namespace {

// The link check over a certificate the app does not trust: the untrusted certificate is the
// answer, and the address is never tried again over plain http.
TEST_F(TrustExceptionsTest, LinkCheck_AnUntrustedCertificateEndsTheCheck)
{
    listHosts(std::nullopt);
    // The callback counts last, after storing its results, so a nonzero count means both can be
    // read.
    auto calls = std::make_shared<std::atomic<int>>(0);
    auto outcome = std::make_shared<platform::Error>();
    auto address = std::make_shared<std::optional<QString>>();
    ServerManager::defaultManager().correctUrlIfExists(
        QStringLiteral("127.0.0.1:%1/files/checklist.pdf").arg(tlsPublisher.port()),
        [calls, outcome, address](const std::optional<QString> &url, const platform::Error &error,
                                  const std::optional<platform::net::Response> &) {
            *outcome = error;
            *address = url;
            ++*calls;
        });
    ASSERT_TRUE(runMainUntil([&] { return calls->load() > 0; }, 20000));
    // The extra time lets a second, unwanted callback show up in the count.
    platform::dispatch::runMainFor(100);
    EXPECT_EQ(calls->load(), 1);
    EXPECT_EQ(outcome->code(), URLError::ServerCertificateUntrusted);
    EXPECT_FALSE(address->has_value());
}

} // namespace
