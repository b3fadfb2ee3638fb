#include "platform/app/SingleInstance.h"

#include "platform/foundation/FileLocations.h"
#include "platform/foundation/Log.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>

namespace platform::app {

namespace {
// A request is a small JSON object; anything longer is not one of ours.
constexpr qint64 MaximumRequestSize = 64 * 1024;
} // namespace

SingleInstance::SingleInstance() = default;

SingleInstance::~SingleInstance()
{
    close();
}

QString SingleInstance::serverName()
{
    const QByteArray root = QDir(FileLocations::root()).absolutePath().toUtf8();
    return QStringLiteral("zenlark-%1").arg(
        QString::fromLatin1(QCryptographicHash::hash(root, QCryptographicHash::Sha256).toHex().left(16)));
}

SingleInstance::HandOff SingleInstance::handOff(const LaunchRequest &request, int timeoutMilliseconds)
{
    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(timeoutMilliseconds)) {
        const bool nobody = socket.error() == QLocalSocket::ServerNotFoundError
            || socket.error() == QLocalSocket::ConnectionRefusedError;
        return nobody ? HandOff::NobodyListens : HandOff::NoAnswer;
    }
    socket.write(QJsonDocument(request.toJson()).toJson(QJsonDocument::Compact) + '\n');
    if (!socket.waitForBytesWritten(timeoutMilliseconds))
        return HandOff::NoAnswer;
    // The running instance answers once it has read the request.
    const bool answered = socket.waitForReadyRead(timeoutMilliseconds) && socket.readAll().startsWith("ok");
    socket.disconnectFromServer();
    return answered ? HandOff::Taken : HandOff::NoAnswer;
}

bool SingleInstance::listen(Receiver receiver)
{
    close();
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = serverName();
    if (!m_server->listen(name)) {
        // A socket file left by an instance that did not end cleanly: nobody answered the
        // hand-off, so it is stale.
        QLocalServer::removeServer(name);
        if (!m_server->listen(name)) {
            ZLOG_WARNING(QStringLiteral("Could not listen for other starts: %1").arg(m_server->errorString()));
            m_server.reset();
            return false;
        }
    }
    QLocalServer *server = m_server.get();
    QObject::connect(server, &QLocalServer::newConnection, server, [server, receiver] {
        while (QLocalSocket *socket = server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, receiver] {
                if (socket->bytesAvailable() > MaximumRequestSize) {
                    socket->abort();
                    return;
                }
                if (!socket->canReadLine())
                    return;
                const QJsonDocument json = QJsonDocument::fromJson(socket->readLine());
                socket->write("ok\n");
                socket->flush();
                if (json.isObject() && receiver)
                    receiver(LaunchRequest::fromJson(json.object()));
            });
        }
    });
    return true;
}

void SingleInstance::close()
{
    if (m_server)
        m_server->close();
    m_server.reset();
}

} // namespace platform::app
