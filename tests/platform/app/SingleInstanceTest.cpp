// One running instance per data folder: where its socket lies and who may open it, a stale file
// replaced and a live one never taken, peers that send nothing, garbage or too much, the messages
// an older instance (built on QLocalServer) sends and expects, and a socket path too long.

#include "platform/app/SingleInstance.h"
#include "platform/foundation/FileLocations.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace platform::app;

namespace singleinstancetest {
namespace {

template <class Condition>
bool runUntil(Condition condition, int milliseconds = 10000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

// Where the socket lies; earlier builds (QLocalServer with a bare name) put it there too.
QString socketFile()
{
    return QDir::cleanPath(QDir::tempPath()) + QLatin1Char('/') + SingleInstance::serverName();
}

bool fillAddress(const QString &path, sockaddr_un &address)
{
    const QByteArray encoded = QFile::encodeName(path);
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (size_t(encoded.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    return true;
}

// A blocking client socket connected to the instance's socket, or -1.
int connectRaw()
{
    sockaddr_un address;
    if (!fillAddress(socketFile(), address))
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

// What the peer sends until it closes (or, with `toLineEnd`, until a line end), within a bound
// far above any wait the test expects; `closed` tells whether it closed.
QByteArray readFromPeer(int fd, bool toLineEnd, bool *closed)
{
    QByteArray data;
    QDeadlineTimer deadline(10000);
    *closed = false;
    while (!deadline.hasExpired() && !(toLineEnd && data.contains('\n'))) {
        pollfd entry{fd, POLLIN, 0};
        const int ready = ::poll(&entry, 1, int(deadline.remainingTime()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        char chunk[256];
        const ssize_t received = ::recv(fd, chunk, sizeof chunk, 0);
        if (received > 0) {
            data.append(chunk, qsizetype(received));
            continue;
        }
        if (received < 0 && errno == EINTR)
            continue;
        *closed = true; // an orderly end or a reset
        break;
    }
    return data;
}

ino_t inodeOf(const QString &path)
{
    struct stat file;
    return ::lstat(QFile::encodeName(path).constData(), &file) == 0 ? file.st_ino : 0;
}

// Runs `work` on another thread (a second start is another process; its wait must not stall the
// instance's main thread) while this one serves events.
bool runElsewhere(const std::function<void()> &work)
{
    std::atomic<bool> done{false};
    std::thread other([&] {
        work();
        done = true;
    });
    const bool finished = runUntil([&] { return done.load(); }, 30000);
    other.join();
    return finished;
}

const LaunchRequest kRequest{QStringLiteral("/srv/launch/p.json"), QStringLiteral("SALES"), QString()};

// Each test's socket lies under its own temporary folder.
class SingleInstanceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedTemp = qgetenv("TMPDIR");
        m_hadTemp = qEnvironmentVariableIsSet("TMPDIR");
        const QString folder = tests::dataRoot() + QStringLiteral("/sockets");
        ASSERT_TRUE(QDir().mkpath(folder));
        qputenv("TMPDIR", QFile::encodeName(folder));
        ASSERT_EQ(QDir::cleanPath(QDir::tempPath()), QDir::cleanPath(folder));
    }
    void TearDown() override
    {
        if (m_hadTemp)
            qputenv("TMPDIR", m_savedTemp);
        else
            qunsetenv("TMPDIR");
    }

    QByteArray m_savedTemp;
    bool m_hadTemp = false;
};

TEST_F(SingleInstanceTest, SocketOnlyItsUserMayOpen_RemovedOnClose)
{
    SingleInstance instance;
    ASSERT_TRUE(instance.listen([](const LaunchRequest &) {}));
    struct stat file;
    ASSERT_EQ(::lstat(QFile::encodeName(socketFile()).constData(), &file), 0);
    EXPECT_TRUE(S_ISSOCK(file.st_mode));
    EXPECT_EQ(file.st_mode & 07777, mode_t(S_IRWXU));
    EXPECT_EQ(file.st_uid, ::getuid());
    // Nothing of the staging is left beside it.
    EXPECT_EQ(QDir(QDir::tempPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
              QStringList{SingleInstance::serverName()});

    instance.close();
    EXPECT_FALSE(QFileInfo::exists(socketFile()));
    EXPECT_EQ(SingleInstance::handOff(kRequest, 300), SingleInstance::HandOff::NobodyListens);
}

TEST_F(SingleInstanceTest, StaleSocketFile_NobodyListens_IsReplaced)
{
    // What an instance that did not end cleanly leaves: a socket file nobody listens on.
    sockaddr_un address;
    ASSERT_TRUE(fillAddress(socketFile(), address));
    const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(stale, 0);
    ASSERT_EQ(::bind(stale, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    ::close(stale);
    ASSERT_TRUE(QFileInfo::exists(socketFile()));
    const ino_t staleInode = inodeOf(socketFile());

    EXPECT_EQ(SingleInstance::handOff(kRequest, 300), SingleInstance::HandOff::NobodyListens);
    SingleInstance instance;
    std::vector<LaunchRequest> received;
    ASSERT_TRUE(instance.listen([&](const LaunchRequest &request) { received.push_back(request); }));
    EXPECT_NE(inodeOf(socketFile()), staleInode);

    SingleInstance::HandOff handedOff = SingleInstance::HandOff::NoAnswer;
    ASSERT_TRUE(runElsewhere([&] { handedOff = SingleInstance::handOff(kRequest); }));
    EXPECT_EQ(handedOff, SingleInstance::HandOff::Taken);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].shortcutID, kRequest.shortcutID);
}

// Another holder of the socket: an instance of this build, one of an earlier build (QLocalServer),
// or one so busy that it takes no connection at all.
enum class Holder { ThisBuild, EarlierBuild, NeverAccepts };

void PrintTo(Holder holder, std::ostream *os)
{
    *os << (holder == Holder::ThisBuild ? "this build" : holder == Holder::EarlierBuild ? "an earlier build" : "one that never accepts");
}

class LiveSocketTest : public SingleInstanceTest, public ::testing::WithParamInterface<Holder>
{
};

TEST_P(LiveSocketTest, LiveInstancesSocket_IsNeverTaken)
{
    SingleInstance current;
    std::vector<LaunchRequest> received;
    QLocalServer earlier;
    int unanswering = -1;
    switch (GetParam()) {
    case Holder::ThisBuild:
        ASSERT_TRUE(current.listen([&](const LaunchRequest &request) { received.push_back(request); }));
        break;
    case Holder::EarlierBuild:
        earlier.setSocketOptions(QLocalServer::UserAccessOption);
        ASSERT_TRUE(earlier.listen(SingleInstance::serverName()));
        ASSERT_EQ(QDir::cleanPath(earlier.fullServerName()), socketFile());
        break;
    case Holder::NeverAccepts: {
        sockaddr_un address;
        ASSERT_TRUE(fillAddress(socketFile(), address));
        unanswering = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(unanswering, 0);
        ASSERT_EQ(::bind(unanswering, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
        ASSERT_EQ(::listen(unanswering, 8), 0);
        break;
    }
    }
    const ino_t inode = inodeOf(socketFile());
    ASSERT_NE(inode, ino_t(0));

    {
        SingleInstance second;
        EXPECT_FALSE(second.listen([](const LaunchRequest &) { ADD_FAILURE() << "the second instance got a request"; }));
        EXPECT_EQ(inodeOf(socketFile()), inode);
    }
    // Its end removes nothing of the holder's.
    EXPECT_EQ(inodeOf(socketFile()), inode);

    if (GetParam() == Holder::ThisBuild) {
        SingleInstance::HandOff handedOff = SingleInstance::HandOff::NoAnswer;
        ASSERT_TRUE(runElsewhere([&] { handedOff = SingleInstance::handOff(kRequest); }));
        EXPECT_EQ(handedOff, SingleInstance::HandOff::Taken);
        EXPECT_EQ(received.size(), 1u);
    } else if (GetParam() == Holder::NeverAccepts) {
        // The wait ends with the time-out, and says someone holds the socket.
        EXPECT_EQ(SingleInstance::handOff(kRequest, 300), SingleInstance::HandOff::NoAnswer);
        ::close(unanswering);
        ::unlink(QFile::encodeName(socketFile()).constData());
    }
}

INSTANTIATE_TEST_SUITE_P(Holders, LiveSocketTest, ::testing::Values(Holder::ThisBuild, Holder::EarlierBuild, Holder::NeverAccepts),
                         [](const ::testing::TestParamInfo<Holder> &info) {
                             switch (info.param) {
                             case Holder::ThisBuild: return std::string("ThisBuild");
                             case Holder::EarlierBuild: return std::string("EarlierBuild");
                             case Holder::NeverAccepts: return std::string("NeverAccepts");
                             }
                             return std::string();
                         });

TEST_F(SingleInstanceTest, SilentGarbageAndFloodingPeers_DoNotStopTheListener)
{
    SingleInstance instance;
    std::vector<LaunchRequest> received;
    ASSERT_TRUE(instance.listen([&](const LaunchRequest &request) { received.push_back(request); }));

    int silent = -1;
    bool floodEnded = false;
    QByteArray garbageAnswer;
    bool garbageClosed = true;
    SingleInstance::HandOff handedOff = SingleInstance::HandOff::NoAnswer;
    ASSERT_TRUE(runElsewhere([&] {
        // Connects and sends nothing; it stays connected through the rest.
        silent = connectRaw();

        // More than a request can be, with no line end: the instance ends the connection.
        const int flood = connectRaw();
        if (flood >= 0) {
            const QByteArray bytes(100 * 1024, 'x');
            qsizetype sent = 0;
            while (sent < bytes.size()) {
                const ssize_t n = ::send(flood, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break; // ended by the instance
                sent += n;
            }
            readFromPeer(flood, false, &floodEnded);
            ::close(flood);
        }

        // A line that is no request: answered, delivered to nobody.
        const int garbage = connectRaw();
        if (garbage >= 0) {
            const char line[] = "\x01\xfe{not json\n";
            ::send(garbage, line, sizeof line - 1, MSG_NOSIGNAL);
            garbageAnswer = readFromPeer(garbage, true, &garbageClosed);
            ::close(garbage);
        }

        handedOff = SingleInstance::handOff(kRequest);
    }));
    ASSERT_GE(silent, 0);
    EXPECT_TRUE(floodEnded);
    EXPECT_EQ(garbageAnswer, QByteArray("ok\n"));
    EXPECT_FALSE(garbageClosed);
    EXPECT_EQ(handedOff, SingleInstance::HandOff::Taken);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].pushFile, kRequest.pushFile);
    ::close(silent);
}

TEST_F(SingleInstanceTest, EarlierBuilds_UnderstandTheMessagesBothWays)
{
    // An instance of an earlier build running: it reads one line of JSON and answers "ok".
    {
        QLocalServer earlier;
        earlier.setSocketOptions(QLocalServer::UserAccessOption);
        ASSERT_TRUE(earlier.listen(SingleInstance::serverName()));
        QByteArray line;
        QObject::connect(&earlier, &QLocalServer::newConnection, &earlier, [&] {
            while (QLocalSocket *socket = earlier.nextPendingConnection()) {
                QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, &line] {
                    if (!socket->canReadLine())
                        return;
                    line = socket->readLine();
                    socket->write("ok\n");
                    socket->flush();
                });
            }
        });
        SingleInstance::HandOff handedOff = SingleInstance::HandOff::NoAnswer;
        ASSERT_TRUE(runElsewhere([&] { handedOff = SingleInstance::handOff(kRequest); }));
        EXPECT_EQ(handedOff, SingleInstance::HandOff::Taken);
        ASSERT_TRUE(line.endsWith('\n'));
        const QJsonDocument json = QJsonDocument::fromJson(line);
        ASSERT_TRUE(json.isObject());
        EXPECT_EQ(LaunchRequest::fromJson(json.object()).shortcutID, kRequest.shortcutID);
        EXPECT_EQ(LaunchRequest::fromJson(json.object()).pushFile, kRequest.pushFile);
    }

    // A start of an earlier build handing its request to this one.
    SingleInstance instance;
    std::vector<LaunchRequest> received;
    ASSERT_TRUE(instance.listen([&](const LaunchRequest &request) { received.push_back(request); }));
    QByteArray answer;
    ASSERT_TRUE(runElsewhere([&] {
        QLocalSocket earlier;
        earlier.connectToServer(SingleInstance::serverName());
        if (!earlier.waitForConnected(5000))
            return;
        earlier.write(QJsonDocument(kRequest.toJson()).toJson(QJsonDocument::Compact) + '\n');
        if (earlier.waitForBytesWritten(5000) && earlier.waitForReadyRead(5000))
            answer = earlier.readAll();
        earlier.disconnectFromServer();
    }));
    EXPECT_TRUE(answer.startsWith("ok"));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].shortcutID, kRequest.shortcutID);
}

TEST_F(SingleInstanceTest, ReceiverThatClosesTheInstance_EndsItCleanly)
{
    SingleInstance instance;
    int deliveries = 0;
    ASSERT_TRUE(instance.listen([&](const LaunchRequest &) {
        ++deliveries;
        instance.close();
    }));
    SingleInstance::HandOff handedOff = SingleInstance::HandOff::NoAnswer;
    ASSERT_TRUE(runElsewhere([&] { handedOff = SingleInstance::handOff(kRequest); }));
    EXPECT_EQ(handedOff, SingleInstance::HandOff::Taken);
    EXPECT_EQ(deliveries, 1);
    EXPECT_FALSE(QFileInfo::exists(socketFile()));
    // It listens again like a fresh one.
    ASSERT_TRUE(instance.listen([](const LaunchRequest &) {}));
    QCoreApplication::processEvents();
    EXPECT_TRUE(QFileInfo::exists(socketFile()));
}

TEST_F(SingleInstanceTest, LongPaths_ADeepDataFolderWorks_ASocketPathTooLongFailsCleanly)
{
    const QString deep = tests::dataRoot() + QLatin1Char('/') + QString(40, QLatin1Char('d')) + QLatin1Char('/')
        + QString(120, QLatin1Char('e')) + QLatin1Char('/') + QString(120, QLatin1Char('f'));
    ASSERT_TRUE(QDir().mkpath(deep));

    // The socket's name is a digest of the data folder's path, however long that is.
    const QString root = platform::FileLocations::root();
    platform::FileLocations::setRoot(deep);
    {
        EXPECT_EQ(SingleInstance::serverName().size(), QStringLiteral("zenlark-").size() + 16);
        SingleInstance instance;
        int deliveries = 0;
        EXPECT_TRUE(instance.listen([&](const LaunchRequest &) { ++deliveries; }));
        SingleInstance::HandOff handedOff = SingleInstance::HandOff::NoAnswer;
        EXPECT_TRUE(runElsewhere([&] { handedOff = SingleInstance::handOff(kRequest); }));
        EXPECT_EQ(handedOff, SingleInstance::HandOff::Taken);
        EXPECT_EQ(deliveries, 1);
    }
    platform::FileLocations::setRoot(root);

    // A temporary folder whose path leaves no room for the socket's: no instance can listen
    // there, so none is found, and this one runs on alone.
    qputenv("TMPDIR", QFile::encodeName(deep));
    ASSERT_GT(QFile::encodeName(socketFile()).size(), qsizetype(sizeof(sockaddr_un::sun_path)));
    EXPECT_EQ(SingleInstance::handOff(kRequest, 300), SingleInstance::HandOff::NobodyListens);
    SingleInstance instance;
    EXPECT_FALSE(instance.listen([](const LaunchRequest &) {}));
    instance.close();
    EXPECT_TRUE(QDir(deep).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
}

} // namespace
} // namespace singleinstancetest
