#pragma once

// A loopback port that refuses connections for as long as this lives. The socket is bound and
// never listens, and it does not share its address, so no other process can bind the port
// meanwhile. A port found free and closed again could be taken at once by a test running beside
// this one, which would then answer.

#include <QAbstractSocket>
#include <QHostAddress>
#include <QTcpSocket>

namespace tests {

class RefusedPort
{
public:
    RefusedPort() { m_socket.bind(QHostAddress::LocalHost, 0, QAbstractSocket::DontShareAddress); }

    bool isValid() const { return m_socket.state() == QAbstractSocket::BoundState && m_socket.localPort() != 0; }
    quint16 port() const { return m_socket.localPort(); }

private:
    QTcpSocket m_socket;
};

} // namespace tests
