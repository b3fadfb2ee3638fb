#include "platform/app/SingleInstance.h"

#include "platform/foundation/FileLocations.h"
#include "platform/foundation/Log.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// The socket and its messages are what earlier builds made with QLocalServer, so a start finds a
// running instance of either: a stream socket at <temporary folder>/<serverName()>, mode 0700; a
// start sends one request as a line of compact JSON, and the instance answers "ok\n" once it has
// read the line.

namespace platform::app {

namespace {

// A request is a small JSON object; anything longer is not one of ours.
constexpr qsizetype MaximumRequestSize = 64 * 1024;
// Answers a peer leaves unread; past this it is not a start waiting for its answer.
constexpr qsizetype MaximumUnreadAnswers = 4 * 1024;
constexpr int Backlog = 50;
// After a failed accept (out of descriptors), how long the listener rests instead of spinning on
// a socket that stays readable.
constexpr int AcceptPauseMilliseconds = 250;

QString socketPath()
{
    return QDir::cleanPath(QDir::tempPath()) + QLatin1Char('/') + SingleInstance::serverName();
}

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// False when `path` does not fit a socket address (sun_path holds about 108 bytes).
bool makeAddress(const QByteArray &path, sockaddr_un &address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return true;
}

class Descriptor
{
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return m_fd; }
    bool isValid() const { return m_fd >= 0; }
    int release() { return std::exchange(m_fd, -1); }
    void reset()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

Descriptor makeSocket()
{
    return Descriptor(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
}

int pollMilliseconds(const QDeadlineTimer &deadline)
{
    const qint64 remaining = deadline.remainingTime(); // -1: no deadline
    return remaining > INT_MAX ? INT_MAX : int(remaining);
}

// Waits for `events` on `fd` until the deadline; false when it passed or the wait failed.
bool waitFor(int fd, short events, const QDeadlineTimer &deadline)
{
    for (;;) {
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, pollMilliseconds(deadline));
        if (ready > 0)
            return true; // also on an error or hang-up, which the next call reports
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

enum class Connect { Connected, Nobody, Refused };

// Connects the non-blocking `fd`. Nobody: no socket file, or one nobody listens on.
Connect connectTo(int fd, const sockaddr_un &address, const QDeadlineTimer &deadline)
{
    for (;;) {
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0)
            return Connect::Connected;
        int error = errno;
        if (error == EAGAIN) {
            // Its queue of connections is full: it lives but is busy; try again until the deadline.
            if (deadline.hasExpired())
                return Connect::Refused;
            const int rest = pollMilliseconds(deadline);
            ::poll(nullptr, 0, rest < 0 ? 10 : std::min(10, rest));
            continue;
        }
        if (error == EINPROGRESS || error == EINTR || error == EALREADY) {
            if (!waitFor(fd, POLLOUT, deadline))
                return Connect::Refused;
            socklen_t length = sizeof error;
            if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
                return Connect::Refused;
            if (error == 0)
                return Connect::Connected;
        }
        return error == ENOENT || error == ECONNREFUSED ? Connect::Nobody : Connect::Refused;
    }
}

bool sendAll(int fd, QByteArray data, const QDeadlineTimer &deadline)
{
    while (!data.isEmpty()) {
        const ssize_t sent = ::send(fd, data.constData(), size_t(data.size()), MSG_NOSIGNAL);
        if (sent > 0) {
            data.remove(0, qsizetype(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitFor(fd, POLLOUT, deadline))
            continue;
        return false;
    }
    return true;
}

// The first line the peer answers (or what came before it closed or the deadline passed).
QByteArray readAnswer(int fd, const QDeadlineTimer &deadline)
{
    QByteArray answer;
    char chunk[64];
    while (!answer.contains('\n') && answer.size() < qsizetype(sizeof chunk)) {
        const ssize_t received = ::recv(fd, chunk, sizeof chunk, 0);
        if (received > 0) {
            answer.append(chunk, qsizetype(received));
            continue;
        }
        if (received == 0)
            break;
        if (errno == EINTR)
            continue;
        if ((errno == EAGAIN || errno == EWOULDBLOCK) && waitFor(fd, POLLIN, deadline))
            continue;
        break;
    }
    return answer;
}

enum class Probe { Live, Stale, Unknown };

// Whether an instance listens on the socket file at `address`.
Probe probe(const sockaddr_un &address, int *error)
{
    Descriptor socket = makeSocket();
    if (!socket.isValid()) {
        *error = errno;
        return Probe::Unknown;
    }
    for (;;) {
        if (::connect(socket.get(), reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0)
            return Probe::Live;
        *error = errno;
        switch (*error) {
        case EINTR:
            continue;
        case EAGAIN:      // its queue of connections is full
        case EINPROGRESS: // accepted, not yet complete
            return Probe::Live;
        case ECONNREFUSED: // a file nobody listens on (a socket or not)
        case ENOENT:       // gone meanwhile
            return Probe::Stale;
        default:
            return Probe::Unknown;
        }
    }
}

// Puts the socket bound at `staged` under the name `target`. link() fails on a name that exists
// and so never replaces another instance's socket; a file nobody listens on is removed first.
bool place(const QByteArray &staged, const QByteArray &target, const sockaddr_un &targetAddress, QString *failure)
{
    // Three tries: a stale file removed may be replaced by another start's before ours is linked.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (::link(staged.constData(), target.constData()) == 0)
            return true;
        const int linkError = errno;
        if (linkError == EINTR)
            continue;
        const bool exists = linkError == EEXIST;
        const bool noHardLinks = linkError == EPERM || linkError == EOPNOTSUPP || linkError == EMLINK;
        if (!exists && !noHardLinks) {
            *failure = errnoText(linkError);
            return false;
        }
        int probeError = 0;
        switch (probe(targetAddress, &probeError)) {
        case Probe::Live:
            *failure = QStringLiteral("another instance listens on %1").arg(QFile::decodeName(target));
            return false;
        case Probe::Unknown:
            *failure = QStringLiteral("%1 is in the way (%2)").arg(QFile::decodeName(target), errnoText(probeError));
            return false;
        case Probe::Stale:
            break;
        }
        if (noHardLinks) {
            // A file system without hard links (some FUSE mounts): moved into place instead.
            if (::rename(staged.constData(), target.constData()) == 0)
                return true;
            *failure = errnoText(errno);
            return false;
        }
        // Left by an instance that did not end cleanly.
        if (::unlink(target.constData()) != 0 && errno != ENOENT) {
            *failure = QStringLiteral("could not remove the stale %1 (%2)").arg(QFile::decodeName(target), errnoText(errno));
            return false;
        }
    }
    *failure = QStringLiteral("%1 keeps being taken").arg(QFile::decodeName(target));
    return false;
}

} // namespace

// The listening socket with the connections it accepted; lives on the main thread.
class SingleInstance::Listener : public QObject
{
public:
    Listener(Descriptor &socket, const QByteArray &path, const struct stat &file, Receiver receiver)
        : m_fd(socket.release()), m_path(path), m_device(file.st_dev), m_inode(file.st_ino), m_receiver(std::move(receiver))
    {
        m_acceptor = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
        QObject::connect(m_acceptor, &QSocketNotifier::activated, this, [this] { acceptPending(); });
    }
    ~Listener() override;

    static std::unique_ptr<Listener> open(const QString &path, Receiver receiver, QString *failure);

    bool isDelivering() const { return m_delivering > 0; }
    void deliver(const LaunchRequest &request);
    // Stops listening, ends every connection and removes the socket file while it is still this
    // listener's (never one a later instance put there).
    void shutdown();

private:
    class Connection;
    void acceptPending();

    int m_fd;
    QByteArray m_path;
    dev_t m_device;
    ino_t m_inode;
    Receiver m_receiver;
    QSocketNotifier *m_acceptor = nullptr;
    std::vector<QPointer<Connection>> m_connections;
    int m_delivering = 0;
};

// One accepted connection: reads request lines into a bounded buffer and answers each.
class SingleInstance::Listener::Connection : public QObject
{
public:
    Connection(int fd, QObject *parent, std::function<void(const LaunchRequest &)> deliver)
        : QObject(parent), m_fd(fd), m_deliver(std::move(deliver))
    {
        m_reader = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
        m_writer = new QSocketNotifier(m_fd, QSocketNotifier::Write, this);
        m_writer->setEnabled(false);
        QObject::connect(m_reader, &QSocketNotifier::activated, this, [this] { readable(); });
        QObject::connect(m_writer, &QSocketNotifier::activated, this, [this] { flush(); });
    }
    ~Connection() override { closeDescriptor(); }

    // Closes at once; the object goes on the next turn (this may run inside its own notifier).
    void end()
    {
        if (m_fd < 0)
            return;
        closeDescriptor();
        deleteLater();
    }

private:
    void closeDescriptor()
    {
        if (m_fd < 0)
            return;
        m_reader->setEnabled(false);
        m_writer->setEnabled(false);
        ::close(m_fd);
        m_fd = -1;
    }

    void readable()
    {
        bool ended = false;
        char chunk[4096];
        while (!ended && m_input.size() <= MaximumRequestSize) {
            const ssize_t received = ::recv(m_fd, chunk, sizeof chunk, 0);
            if (received > 0)
                m_input.append(chunk, qsizetype(received));
            else if (received < 0 && errno == EINTR)
                continue;
            else if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                break;
            else
                ended = true; // closed by the peer, or reset
        }

        const QPointer<Connection> self(this);
        for (qsizetype newline; (newline = m_input.indexOf('\n')) >= 0;) {
            if (newline > MaximumRequestSize) {
                end();
                return;
            }
            const QJsonDocument json = QJsonDocument::fromJson(m_input.left(newline));
            m_input.remove(0, newline + 1);
            // Answered before the receiver runs; a request is taken even if its start is gone.
            answer();
            if (json.isObject())
                m_deliver(LaunchRequest::fromJson(json.object()));
            if (!self || m_fd < 0) // ended, or the receiver closed the instance
                return;
        }
        if (ended || m_input.size() > MaximumRequestSize)
            end();
    }

    void answer()
    {
        if (m_output.size() > MaximumUnreadAnswers) {
            end();
            return;
        }
        m_output.append("ok\n");
        flush();
    }

    void flush()
    {
        while (m_fd >= 0 && !m_output.isEmpty()) {
            const ssize_t sent = ::send(m_fd, m_output.constData(), size_t(m_output.size()), MSG_NOSIGNAL);
            if (sent > 0) {
                m_output.remove(0, qsizetype(sent));
            } else if (sent < 0 && errno == EINTR) {
                continue;
            } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                m_writer->setEnabled(true);
                return;
            } else {
                end(); // the peer went away
                return;
            }
        }
        if (m_fd >= 0)
            m_writer->setEnabled(false);
    }

    int m_fd;
    std::function<void(const LaunchRequest &)> m_deliver;
    QSocketNotifier *m_reader = nullptr;
    QSocketNotifier *m_writer = nullptr;
    QByteArray m_input;
    QByteArray m_output;
};

SingleInstance::Listener::~Listener()
{
    shutdown();
}

std::unique_ptr<SingleInstance::Listener> SingleInstance::Listener::open(const QString &path, Receiver receiver, QString *failure)
{
    const QByteArray target = QFile::encodeName(path);
    sockaddr_un targetAddress;
    if (!makeAddress(target, targetAddress)) {
        *failure = QStringLiteral("the socket's path is too long: %1").arg(path);
        return {};
    }
    // Bound and given its mode inside a folder only this user may enter (mode 0700), then linked
    // into place: no other user can reach the socket before its mode says they may not.
    QTemporaryDir staging(QDir(QFileInfo(path).absolutePath()).filePath(QStringLiteral("zenlark-XXXXXX")));
    if (!staging.isValid()) {
        *failure = staging.errorString();
        return {};
    }
    const QByteArray staged = QFile::encodeName(staging.filePath(QStringLiteral("s")));
    sockaddr_un stagedAddress;
    if (!makeAddress(staged, stagedAddress)) {
        *failure = QStringLiteral("the socket's path is too long: %1").arg(QFile::decodeName(staged));
        return {};
    }
    Descriptor socket = makeSocket();
    struct stat file;
    if (!socket.isValid() || ::bind(socket.get(), reinterpret_cast<const sockaddr *>(&stagedAddress), sizeof stagedAddress) != 0
        || ::listen(socket.get(), Backlog) != 0 || ::chmod(staged.constData(), S_IRWXU) != 0 || ::lstat(staged.constData(), &file) != 0) {
        *failure = errnoText(errno);
        return {};
    }
    const bool placed = place(staged, target, targetAddress, failure);
    ::unlink(staged.constData());
    if (!placed)
        return {};
    return std::make_unique<Listener>(socket, target, file, std::move(receiver));
}

void SingleInstance::Listener::acceptPending()
{
    while (m_fd >= 0) {
        const int connection = ::accept4(m_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (connection >= 0) {
            std::erase_if(m_connections, [](const QPointer<Connection> &open) { return open.isNull(); });
            m_connections.emplace_back(new Connection(connection, this, [this](const LaunchRequest &request) { deliver(request); }));
            continue;
        }
        const int error = errno;
        if (error == EINTR || error == ECONNABORTED || error == EPROTO)
            continue;
        if (error == EAGAIN || error == EWOULDBLOCK)
            return;
        ZLOG_WARNING(QStringLiteral("Could not take a connection from another start: %1").arg(errnoText(error)));
        m_acceptor->setEnabled(false);
        QTimer::singleShot(AcceptPauseMilliseconds, this, [this] {
            if (m_fd >= 0)
                m_acceptor->setEnabled(true);
        });
        return;
    }
}

void SingleInstance::Listener::deliver(const LaunchRequest &request)
{
    if (!m_receiver)
        return;
    // A copy: the receiver may close the instance, which clears m_receiver.
    const Receiver receiver = m_receiver;
    ++m_delivering;
    receiver(request);
    --m_delivering;
}

void SingleInstance::Listener::shutdown()
{
    if (m_fd < 0)
        return;
    m_acceptor->setEnabled(false);
    for (const QPointer<Connection> &connection : std::exchange(m_connections, {}))
        if (connection)
            connection->end();
    struct stat file;
    if (::lstat(m_path.constData(), &file) == 0 && file.st_dev == m_device && file.st_ino == m_inode)
        ::unlink(m_path.constData());
    ::close(m_fd);
    m_fd = -1;
    m_receiver = nullptr;
}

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
    sockaddr_un address;
    if (!makeAddress(QFile::encodeName(socketPath()), address))
        return HandOff::NobodyListens; // no socket can have that name
    const QDeadlineTimer deadline(timeoutMilliseconds);
    const Descriptor socket = makeSocket();
    if (!socket.isValid())
        return HandOff::NoAnswer;
    switch (connectTo(socket.get(), address, deadline)) {
    case Connect::Nobody:
        return HandOff::NobodyListens;
    case Connect::Refused:
        return HandOff::NoAnswer;
    case Connect::Connected:
        break;
    }
    if (!sendAll(socket.get(), QJsonDocument(request.toJson()).toJson(QJsonDocument::Compact) + '\n', deadline))
        return HandOff::NoAnswer;
    // The running instance answers once it has read the request.
    return readAnswer(socket.get(), deadline).startsWith("ok") ? HandOff::Taken : HandOff::NoAnswer;
}

bool SingleInstance::listen(Receiver receiver)
{
    close();
    QString failure;
    m_listener = Listener::open(socketPath(), std::move(receiver), &failure);
    if (!m_listener) {
        ZLOG_WARNING(QStringLiteral("Could not listen for other starts: %1").arg(failure));
        return false;
    }
    return true;
}

void SingleInstance::close()
{
    if (!m_listener)
        return;
    Listener *listener = m_listener.release();
    listener->shutdown();
    // Called from the receiver, the listener is still on the stack: it goes on the next turn.
    if (listener->isDelivering())
        listener->deleteLater();
    else
        delete listener;
}

} // namespace platform::app
