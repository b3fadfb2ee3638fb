// Redirects: followed on the same origin, never to another one, where the request's headers
// (credentials among them) would follow.

#include "platform/foundation/Dispatch.h"
#include "platform/net/NetError.h"
#include "platform/net/Request.h"
#include "platform/net/Session.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace {

using namespace platform::net;
namespace dispatch = platform::dispatch;

// Answers "/start" with a redirect to `location` and anything else with "done"; counts requests.
class RedirectingPeer
{
public:
    bool start()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QIODevice::readyRead, socket, [this, socket] {
                    if (!socket->peek(64 * 1024).contains("\r\n\r\n"))
                        return;
                    const QByteArray head = socket->readAll();
                    ++requests;
                    if (head.contains("Authorization:"))
                        ++withAuthorization;
                    if (head.startsWith("GET /start "))
                        socket->write("HTTP/1.1 302 Found\r\nLocation: " + location + "\r\nContent-Length: 0\r\n\r\n");
                    else
                        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\ndone");
                });
                QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        return m_server.listen(QHostAddress::LocalHost, 0);
    }
    QByteArray base() const { return "http://127.0.0.1:" + QByteArray::number(m_server.serverPort()); }

    QByteArray location;
    int requests = 0;
    int withAuthorization = 0;

private:
    QTcpServer m_server;
};

struct Result
{
    int calls = 0;
    int status = 0;
    QByteArray data;
    platform::Error error;
};

Result get(const QByteArray &url)
{
    auto session = Session::create(SessionConfiguration::ephemeralSessionConfiguration(), nullptr, dispatch::Queue::main());
    auto request = std::make_shared<Request>(QUrl(QString::fromLatin1(url)));
    request->setValue(QStringLiteral("Bearer secret"), QStringLiteral("Authorization"));
    auto result = std::make_shared<Result>();
    session->dataTask(request, [result](const QByteArray &data, const std::optional<Response> &response,
                                        const platform::Error &error) {
        ++result->calls;
        result->status = response ? response->statusCode : 0;
        result->data = data;
        result->error = error;
    })->resume();
    EXPECT_TRUE(dispatch::runMainUntil([&] { return result->calls > 0; }));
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
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(other.requests, 0);
    EXPECT_EQ(other.withAuthorization, 0);
}

} // namespace
