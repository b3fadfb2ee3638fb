// Trust challenges: a loopback TLS peer with a self-signed certificate, refused by the standard
// check and accepted only when the session's delegate says so.

#include "platform/foundation/Dispatch.h"
#include "platform/net/NetError.h"
#include "platform/net/Request.h"
#include "platform/net/Session.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>

#include <gtest/gtest.h>

namespace {

using namespace platform::net;
namespace dispatch = platform::dispatch;

// Answers every request on its connection with a fixed short body.
class TlsPeer
{
public:
    bool start()
    {
        QFile certificateFile(tests::sourcePath(QStringLiteral("tests/data/tls/loopback-test-cert.pem")));
        QFile keyFile(tests::sourcePath(QStringLiteral("tests/data/tls/loopback-test-key.pem")));
        if (!certificateFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly))
            return false;
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(QSslCertificate(certificateFile.readAll()));
        configuration.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        m_server.setSslConfiguration(configuration);
        QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QIODevice::readyRead, socket, [socket] {
                    if (!socket->peek(64 * 1024).contains("\r\n\r\n"))
                        return;
                    socket->readAll();
                    socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        return m_server.listen(QHostAddress::LocalHost, 0);
    }

    QUrl url() const { return QUrl(QStringLiteral("https://127.0.0.1:%1/probe").arg(m_server.serverPort())); }

private:
    QSslServer m_server;
};

class AnsweringDelegate : public SessionDelegate
{
public:
    explicit AnsweringDelegate(ChallengeDisposition answer) : m_answer(answer) {}
    void didReceiveChallenge(Session &, const TrustChallenge &challenge,
                             const std::function<void(ChallengeDisposition)> &completionHandler) override
    {
        ++challenges;
        host = challenge.host;
        port = challenge.port;
        chainLength = int(challenge.certificateChain.size());
        onMainThread = dispatch::Queue::main()->isCurrent();
        completionHandler(m_answer);
    }
    int challenges = 0;
    QString host;
    int port = 0;
    int chainLength = 0;
    bool onMainThread = false;

private:
    ChallengeDisposition m_answer;
};

struct Fetched
{
    int calls = 0;
    QByteArray data;
    platform::Error error;
};

Fetched fetch(const SessionRef &session, const QUrl &url)
{
    auto fetched = std::make_shared<Fetched>();
    session->dataTask(std::make_shared<Request>(url, CachePolicy::UseProtocolCachePolicy, 10),
                      [fetched](const QByteArray &data, const std::optional<Response> &, const platform::Error &error) {
                          ++fetched->calls;
                          fetched->data = data;
                          fetched->error = error;
                      })
        ->resume();
    EXPECT_TRUE(dispatch::runMainUntil([&] { return fetched->calls > 0; }, 15000));
    dispatch::runMainFor(50);
    return *fetched;
}

TEST(Trust, SelfSignedCertificate_RefusedUnlessTheDelegateAcceptsIt)
{
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS backend";
    TlsPeer peer;
    ASSERT_TRUE(peer.start());

    const Fetched standard = fetch(
        Session::create(SessionConfiguration::ephemeralSessionConfiguration(), nullptr, dispatch::Queue::main()),
        peer.url());
    EXPECT_EQ(standard.calls, 1);
    EXPECT_EQ(standard.error.code(), URLError::ServerCertificateUntrusted);

    auto refusing = std::make_shared<AnsweringDelegate>(ChallengeDisposition::CancelAuthenticationChallenge);
    const Fetched refused = fetch(
        Session::create(SessionConfiguration::ephemeralSessionConfiguration(), refusing, dispatch::Queue::main()),
        peer.url());
    EXPECT_EQ(refused.error.code(), URLError::ServerCertificateUntrusted);
    EXPECT_EQ(refusing->challenges, 1);

    auto accepting = std::make_shared<AnsweringDelegate>(ChallengeDisposition::UseCredential);
    const Fetched accepted = fetch(
        Session::create(SessionConfiguration::ephemeralSessionConfiguration(), accepting, dispatch::Queue::main()),
        peer.url());
    EXPECT_FALSE(accepted.error) << accepted.error.localizedDescription().toStdString();
    EXPECT_EQ(accepted.data, QByteArray("ok"));
    EXPECT_EQ(accepting->host, QLatin1String("127.0.0.1"));
    EXPECT_EQ(accepting->port, peer.url().port());
    EXPECT_GE(accepting->chainLength, 1);
    EXPECT_TRUE(accepting->onMainThread);

    // A delegate on the session's own queue is asked there.
    auto inline_ = std::make_shared<AnsweringDelegate>(ChallengeDisposition::UseCredential);
    auto session = Session::create(SessionConfiguration::ephemeralSessionConfiguration(), inline_);
    auto fetched = std::make_shared<std::atomic<int>>(0);
    session->dataTask(std::make_shared<Request>(peer.url()),
                      [fetched](const QByteArray &data, const std::optional<Response> &, const platform::Error &error) {
                          fetched->store(!error && data == "ok" ? 1 : -1);
                      })
        ->resume();
    ASSERT_TRUE(dispatch::runMainUntil([&] { return fetched->load() != 0; }, 15000));
    EXPECT_EQ(fetched->load(), 1);
    EXPECT_FALSE(inline_->onMainThread);
}

// A task that completes on the main queue hears its challenge there too, though the session's
// delegate keeps its own queue: the main thread never waits for another one.
TEST(Trust, TaskCompletingOnMain_IsAskedOnTheMainThread)
{
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS backend";
    TlsPeer peer;
    ASSERT_TRUE(peer.start());
    for (const ChallengeDisposition answer :
         {ChallengeDisposition::UseCredential, ChallengeDisposition::CancelAuthenticationChallenge}) {
        const bool accept = answer == ChallengeDisposition::UseCredential;
        auto delegate = std::make_shared<AnsweringDelegate>(answer);
        auto session = Session::create(SessionConfiguration::ephemeralSessionConfiguration(), delegate);
        auto fetched = std::make_shared<Fetched>();
        bool completedOnMain = false;
        session->dataTask(std::make_shared<Request>(peer.url(), CachePolicy::UseProtocolCachePolicy, 10),
                          dispatch::Queue::main(),
                          [fetched, &completedOnMain](const QByteArray &data, const std::optional<Response> &,
                                                      const platform::Error &error) {
                              ++fetched->calls;
                              fetched->data = data;
                              fetched->error = error;
                              completedOnMain = dispatch::Queue::main()->isCurrent();
                          })
            ->resume();
        ASSERT_TRUE(dispatch::runMainUntil([&] { return fetched->calls > 0; }, 15000)) << accept;
        dispatch::runMainFor(50);
        EXPECT_EQ(fetched->calls, 1) << accept;
        EXPECT_TRUE(completedOnMain) << accept;
        EXPECT_EQ(delegate->challenges, 1) << accept;
        EXPECT_TRUE(delegate->onMainThread) << accept;
        if (accept) {
            EXPECT_FALSE(fetched->error) << fetched->error.localizedDescription().toStdString();
            EXPECT_EQ(fetched->data, QByteArray("ok"));
        } else {
            EXPECT_EQ(fetched->error.code(), URLError::ServerCertificateUntrusted);
        }
    }
}

} // namespace
