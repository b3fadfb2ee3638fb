#pragma once

// A scripted HTTP server on loopback for tests that need answers the sample publisher does not
// give (redirects to another origin, bodies past a limit, cookies, stalls): each request's head,
// read up to its blank line, goes to the answer, which writes the reply on the socket (or
// nothing, to hold the request). Main thread.

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

namespace tests {

class HttpPeer
{
public:
    using Answer = std::function<void(QTcpSocket *socket, const QByteArray &head)>;

    explicit HttpPeer(Answer answer) : m_answer(std::move(answer)) {}

    bool start()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QIODevice::readyRead, socket, [this, socket] {
                    if (!socket->peek(64 * 1024).contains("\r\n\r\n"))
                        return;
                    const QByteArray head = socket->readAll();
                    ++requests;
                    m_answer(socket, head);
                });
                QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        return m_server.listen(QHostAddress::LocalHost, 0);
    }

    QByteArray base() const { return "http://127.0.0.1:" + QByteArray::number(m_server.serverPort()); }

    // The path of a request's head ("GET /a/b HTTP/1.1" gives "/a/b").
    static QByteArray pathOf(const QByteArray &head)
    {
        const qsizetype start = head.indexOf(' ') + 1;
        return head.mid(start, head.indexOf(' ', start) - start);
    }
    // Whether the head carries the header `name` (lower case, without the colon).
    static bool hasHeader(const QByteArray &head, const QByteArray &name)
    {
        return head.toLower().contains("\r\n" + name + ':');
    }

    int requests = 0;

private:
    Answer m_answer;
    QTcpServer m_server;
};

} // namespace tests
