/*
 * Checks the client side of push: reading a hub's connection string, signing requests, registering
 * and removing a device token, and reading payload files. The network tests talk to a small HTTP
 * server on loopback that runs on the same thread as the client, so both move only while the test
 * processes events. They collect each outcome through a helper that waits for the completion and
 * then a little longer, to catch a second one. The hub's time-out and the source of the device
 * token are process-wide, so a test that changes them sets them again before it ends.
 */
#include "platform/foundation/Dispatch.h"
#include "platform/push/DeviceToken.h"
#include "platform/push/NotificationHub.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QHostAddress>
#include <QMessageAuthenticationCode>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimeZone>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace platform::push;

namespace {

// Processes events in passes of at most 20 ms until the condition holds or the time is up. The
// condition is evaluated once more at the end, so one that came true in the last pass still
// counts.
template <class Condition>
bool runUntil(Condition condition, int milliseconds = 5000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

// One row of the parse table. The endpoint is compared only for accepted strings, so refused rows
// leave it empty.
struct ConnectionCase
{
    const char *name;
    const char *text;
    bool accepted;
    const char *endpoint;
};

// Test lines name a case by its name.
void PrintTo(const ConnectionCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class HubConnectionStrings : public ::testing::TestWithParam<ConnectionCase>
{
};

TEST_P(HubConnectionStrings, ParseKeepsTheSignedTokenOffPlainConnectionsToOtherHosts)
{
    const ConnectionCase &c = GetParam();
    const std::optional<HubConnection> connection = HubConnection::parse(QString::fromUtf8(c.text));
    // Compares both ways, so a string accepted by mistake fails as well. Past this line a missing
    // connection is the expected result, and there is nothing more to read.
    ASSERT_EQ(connection.has_value(), c.accepted);
    if (!connection)
        return;
    EXPECT_EQ(connection->endpoint.toString().toStdString(), c.endpoint);
    EXPECT_EQ(connection->keyName, QStringLiteral("Listen"));
    // The key comes out byte for byte as it stands in the string.
    EXPECT_EQ(connection->key, QByteArray("c2VjcmV0"));
}

// The loopback and plain-elsewhere rows differ in their host: plain http is accepted for the first
// and refused for the second. The other refusals are a string without its key and an empty one.
INSTANTIATE_TEST_SUITE_P(
    Cases, HubConnectionStrings,
    ::testing::Values(
        ConnectionCase{"ServiceBus", "Endpoint=sb://zl.servicebus.windows.net/;SharedAccessKeyName=Listen;SharedAccessKey=c2VjcmV0",
                       true, "https://zl.servicebus.windows.net/"},
        ConnectionCase{"Loopback", "Endpoint=http://127.0.0.1:8080/hub;SharedAccessKeyName=Listen;SharedAccessKey=c2VjcmV0",
                       true, "http://127.0.0.1:8080/hub/"},
        ConnectionCase{"PlainElsewhere", "Endpoint=http://hub.example/;SharedAccessKeyName=Listen;SharedAccessKey=c2VjcmV0",
                       false, ""},
        ConnectionCase{"NoKey", "Endpoint=sb://zl.servicebus.windows.net/;SharedAccessKeyName=Listen", false, ""},
        ConnectionCase{"Empty", "", false, ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SharedAccessSignature, SignsTheEncodedResourceAndExpiryWithTheKey)
{
    const QDateTime expiry = QDateTime::fromSecsSinceEpoch(1800000000, Qt::UTC);
    // The host is given in capitals on purpose: the signed resource must carry it in lower case.
    const QByteArray header = sharedAccessSignature(QStringLiteral("https://ZL.example/hub/registrations/"),
                                                    QStringLiteral("Listen"), "key", expiry);
    ASSERT_TRUE(header.startsWith("SharedAccessSignature "));
    // 22 is the length of "SharedAccessSignature " with its space; what follows has the form of a
    // URL query.
    const QUrlQuery fields(QString::fromLatin1(header.mid(22)));
    // Taken still percent-encoded, because the signature covers the encoded text. Decoding it here
    // would give another hash below.
    const QByteArray sr = fields.queryItemValue("sr", QUrl::FullyEncoded).toLatin1();
    EXPECT_EQ(sr, QUrl::toPercentEncoding(QStringLiteral("https://zl.example/hub/registrations/")));
    EXPECT_EQ(fields.queryItemValue("se"), QStringLiteral("1800000000"));
    EXPECT_EQ(fields.queryItemValue("skn"), QStringLiteral("Listen"));
    // The signed text is the encoded resource, a newline and the expiry in seconds, hashed by
    // HMAC-SHA256 with the key's bytes and written as Base64.
    const QByteArray expected = QMessageAuthenticationCode::hash(sr + "\n1800000000", "key", QCryptographicHash::Sha256).toBase64();
    // Base64 can contain +, / and =, which have a meaning of their own in a query, so the field is
    // percent-encoded and has to be decoded before comparing.
    EXPECT_EQ(QByteArray::fromPercentEncoding(fields.queryItemValue("sig", QUrl::FullyEncoded).toLatin1()), expected);
    // The key signs the header but must never travel in it.
    EXPECT_FALSE(header.contains("key&") || header.contains("=key"));
}

TEST(NotificationHubClient, UnconfiguredOrTokenless_CompletesOnceWithAnErrorOnALaterTurn)
{
    int calls = 0;
    platform::Error seen;
    // The hub is a temporary that is gone at the end of this statement, before the completion
    // runs, so the pending answer must not depend on it.
    NotificationHub(QString(), QStringLiteral("hub")).registerNative("token", {QStringLiteral("ann")}, [&](const platform::Error &e) {
        ++calls;
        seen = e;
    });
    // Even an error known at once is not reported inside the call, so callers can finish their own
    // set-up first.
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(runUntil([&] { return calls == 1; }));
    EXPECT_TRUE(seen);

    calls = 0;
    // This hub is configured, so here the empty token alone is the reason for the error.
    NotificationHub(QStringLiteral("Endpoint=sb://zl.servicebus.windows.net/;SharedAccessKeyName=L;SharedAccessKey=k"),
                    QStringLiteral("hub"))
        .unregisterAll(QByteArray(), [&](const platform::Error &e) {
            ++calls;
            seen = e;
        });
    ASSERT_TRUE(runUntil([&] { return calls == 1; }));
    EXPECT_TRUE(seen);
    // A late second completion would show as 2.
    platform::dispatch::runMainFor(50);
    EXPECT_EQ(calls, 1);
}

// The loopback test: whatever QHostAddress calls loopback (the address a plain-http hub may
// have) and nothing else, for the forms QUrl hands hosts back in.
TEST(HubConnectionStrings, PlainHttp_IsTakenForLoopbackHostsAlone)
{
    const char *hosts[] = {"127.0.0.1", "127.1", "127.255.3.9", "0x7f.0.0.1", "[::1]", "[0:0:0:0:0:0:0:1]",
                           "[::ffff:127.0.0.1]", "[::ffff:7f00:1]", "[::ffff:10.0.0.1]", "[::127.0.0.1]", "[::2]",
                           "10.0.0.1", "128.0.0.1", "0.0.0.0", "localhost", "LocalHost", "localhost.example", "hub.example"};
    for (const char *host : hosts) {
        const QString endpoint = QStringLiteral("http://%1:8080/hub").arg(QLatin1String(host));
        // QUrl may rewrite the host: the brackets of [::1] are dropped, for example. The
        // expectation is therefore built from the parsed form.
        const QString parsedHost = QUrl(endpoint, QUrl::StrictMode).host();
        // The name needs its own comparison, since QHostAddress reads addresses and does not look
        // names up. "LocalHost" passes by it, while "localhost.example" fails both tests.
        const bool loopback = parsedHost.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
            || QHostAddress(parsedHost).isLoopback();
        const auto connection =
            HubConnection::parse(QStringLiteral("Endpoint=%1;SharedAccessKeyName=Listen;SharedAccessKey=c2VjcmV0").arg(endpoint));
        EXPECT_EQ(connection.has_value(), loopback) << host << " read as " << parsedHost.toStdString();
    }
}

// A hub on loopback that keeps each request whole and answers it as told: with the bytes of an
// answer, by closing the connection, or not at all.
class HubPeer
{
public:
    // Silent leaves the connection open without a word, which drives the client into its time-out;
    // Close ends it at once.
    enum class Way { Answer, Close, Silent };

    // Begins listening on a port the system picks, so parallel runs do not collide. False means
    // the port could not be opened, and the caller must not go on.
    bool start()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                // Each connection has its own buffer, kept alive by the handler that captures it,
                // so requests on two sockets cannot mix.
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(socket, &QIODevice::readyRead, socket, [this, socket, buffer] {
                    *buffer += socket->readAll();
                    // A request may arrive in several pieces. Until the blank line is there the
                    // handler returns and waits for more.
                    const qsizetype end = buffer->indexOf("\r\n\r\n");
                    if (end < 0)
                        return;
                    qsizetype length = 0;
                    for (const QByteArray &line : buffer->left(end).split('\n')) {
                        // 15 is the length of "content-length:". A request without that header
                        // keeps length 0 and is complete at its blank line, as the removal is.
                        if (line.toLower().startsWith("content-length:"))
                            length = line.mid(15).trimmed().toLongLong();
                    }
                    // The 4 is the blank line's "\r\n\r\n". With the headers ending at 200 and a
                    // body of 300, the request is whole at 504 bytes.
                    if (buffer->size() < end + 4 + length)
                        return;
                    requests.append(buffer->left(end + 4 + length));
                    // Takes out just this request, so the next one on the same connection starts
                    // at the front of the buffer.
                    buffer->remove(0, end + 4 + length);
                    // The way and the answer are read when a request is complete, so a test may
                    // change them between two calls on one peer.
                    if (way == Way::Answer)
                        socket->write(answer);
                    else if (way == Way::Close)
                        socket->disconnectFromHost();
                });
                QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        return m_server.listen(QHostAddress::LocalHost, 0);
    }
    // Valid only after start(), which is when the port becomes known.
    QString base() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort()); }
    QString connectionString(const QByteArray &key) const
    {
        return QStringLiteral("Endpoint=%1hub/;SharedAccessKeyName=Listen;SharedAccessKey=%2").arg(base(), QString::fromLatin1(key));
    }

    Way way = Way::Answer;
    QByteArray answer = "HTTP/1.1 201 Created\r\nContent-Length: 0\r\n\r\n";
    // Whole requests, headers and body, in the order they were completed. Tests take them out to
    // keep later counts simple.
    QList<QByteArray> requests;

private:
    QTcpServer m_server;
};

QByteArray headerOf(const QByteArray &request, const QByteArray &name)
{
    for (const QByteArray &line : request.left(request.indexOf("\r\n\r\n")).split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

// What one hub call led to; the error is that of the last completion, should there be several.
struct HubCall
{
    int calls = 0;
    bool onMainThread = false;
    platform::Error error;
};

// Starts a hub call, waits for its completion and returns a copy of the outcome. The outcome is
// shared with the handler, so a completion that comes after this function has returned still
// writes to live memory.
template <class Call>
HubCall callHub(Call call)
{
    auto result = std::make_shared<HubCall>();
    call([result](const platform::Error &error) {
        ++result->calls;
        // The application object lives on the main thread, so its thread is the one to compare
        // with.
        result->onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        result->error = error;
    });
    // EXPECT and not ASSERT, since ASSERT returns without a value and this function has one to
    // return. After a time-out the caller sees 0 calls.
    EXPECT_TRUE(platform::dispatch::runMainUntil([&] { return result->calls > 0; }));
    // Once: nothing more comes.
    platform::dispatch::runMainFor(50);
    return *result;
}

TEST(NotificationHubClient, SendsTheSignedRegistrationAndRemoval)
{
    HubPeer peer;
    ASSERT_TRUE(peer.start());
    const NotificationHub hub(peer.connectionString("key"), QStringLiteral("zenlark"));
    ASSERT_TRUE(hub.isConfigured());
    // The signed resource is the address without its query, although the request line carries one.
    const QString resource = peer.base() + QStringLiteral("hub/zenlark/registrations/");
    // Recomputes the signature from the fields of the request itself. A failed ASSERT in here
    // leaves only the lambda, and the test goes on.
    auto expectSigned = [&](const QByteArray &request) {
        const QByteArray authorization = headerOf(request, "Authorization");
        ASSERT_TRUE(authorization.startsWith("SharedAccessSignature ")) << authorization.toStdString();
        const QUrlQuery fields(QString::fromLatin1(authorization.mid(22)));
        const QByteArray sr = fields.queryItemValue("sr", QUrl::FullyEncoded).toLatin1();
        EXPECT_EQ(sr, QUrl::toPercentEncoding(resource));
        EXPECT_EQ(fields.queryItemValue("skn"), QStringLiteral("Listen"));
        // The expiry is chosen by the client, so it is read back from the header instead of being
        // expected as a fixed number.
        const QByteArray se = fields.queryItemValue("se").toLatin1();
        const QByteArray expected = QMessageAuthenticationCode::hash(sr + '\n' + se, "key", QCryptographicHash::Sha256).toBase64();
        EXPECT_EQ(QByteArray::fromPercentEncoding(fields.queryItemValue("sig", QUrl::FullyEncoded).toLatin1()), expected);
        EXPECT_EQ(headerOf(request, "x-ms-version"), QByteArray("2015-01"));
    };

    // Tags go in as b, a and must come out sorted as "a,b"; the four token bytes must come out as
    // the capital hex text A1B2C3D4.
    const HubCall registered = callHub([&](NotificationHub::Completion done) {
        hub.registerNative(QByteArray::fromHex("a1b2c3d4"), {QStringLiteral("b"), QStringLiteral("a")}, std::move(done));
    });
    EXPECT_EQ(registered.calls, 1);
    EXPECT_TRUE(registered.onMainThread);
    EXPECT_FALSE(registered.error) << registered.error.localizedDescription().toStdString();
    ASSERT_EQ(peer.requests.size(), 1);
    // Taking the request out empties the list, so the size check after the removal counts that
    // request alone.
    const QByteArray post = peer.requests.takeFirst();
    EXPECT_TRUE(post.startsWith("POST /hub/zenlark/registrations/?api-version=2015-01 HTTP/1.1\r\n")) << post.toStdString();
    expectSigned(post);
    EXPECT_EQ(headerOf(post, "Content-Type"), QByteArray("application/atom+xml;type=entry;charset=utf-8"));
    const QByteArray body = post.mid(post.indexOf("\r\n\r\n") + 4);
    // Compared as a whole, down to the final newline, so any change in the order or spelling of
    // the elements shows.
    EXPECT_EQ(body.toStdString(),
              std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><entry xmlns=\"http://www.w3.org/2005/Atom\">"
                         "<content type=\"application/xml\"><AppleRegistrationDescription "
                         "xmlns=\"http://schemas.microsoft.com/netservices/2010/10/servicebus/connect\"><Tags>a,b</Tags>"
                         "<DeviceToken>A1B2C3D4</DeviceToken></AppleRegistrationDescription></content></entry>\n"));

    // Another 2xx status than the 201 before; both must count as success.
    peer.answer = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n";
    const HubCall removed = callHub([&](NotificationHub::Completion done) { hub.unregisterAll(QByteArray::fromHex("a1b2c3d4"), std::move(done)); });
    EXPECT_EQ(removed.calls, 1);
    EXPECT_FALSE(removed.error);
    ASSERT_EQ(peer.requests.size(), 1);
    const QByteArray removal = peer.requests.takeFirst();
    // A removal has no body, so the token travels in the query, again as capital hex.
    EXPECT_TRUE(removal.startsWith("DELETE /hub/zenlark/registrations/?api-version=2015-01&deviceToken=A1B2C3D4 HTTP/1.1\r\n"))
        << removal.toStdString();
    expectSigned(removal);
    EXPECT_TRUE(headerOf(removal, "Content-Type").isEmpty());
    EXPECT_TRUE(removal.endsWith("\r\n\r\n")) << "no body";
}

// Any answer outside 2xx is a failure with its status, a redirect too (it is not followed, and
// so the signed token goes nowhere else); no answer at all is "could not be reached". Each call
// ends once, on the main thread.
TEST(NotificationHubClient, AnswersOutside2xxAndNoAnswer_AreFailures)
{
    // Target of the first redirect. It really listens, so a client that followed the redirect
    // would leave a request here.
    HubPeer elsewhere;
    ASSERT_TRUE(elsewhere.start());
    // Each row pairs a peer's behaviour with the expected error code. A status outside 2xx is its
    // own code, such as 302 or 401; a closed connection and a time-out share 3102, as neither
    // brings a status.
    const struct Case
    {
        const char *what;
        HubPeer::Way way;
        QByteArray answer;
        int code; // 0: success
    } cases[] = {
        {"created", HubPeer::Way::Answer, "HTTP/1.1 201 Created\r\nContent-Length: 0\r\n\r\n", 0},
        {"a redirect to another hub", HubPeer::Way::Answer,
         "HTTP/1.1 302 Found\r\nLocation: " + elsewhere.base().toLatin1() + "hub/zenlark/registrations/\r\nContent-Length: 0\r\n\r\n", 302},
        {"a permanent redirect", HubPeer::Way::Answer, "HTTP/1.1 308 Permanent Redirect\r\nLocation: /other/\r\nContent-Length: 0\r\n\r\n", 308},
        {"unauthorized", HubPeer::Way::Answer, "HTTP/1.1 401 Unauthorized\r\nContent-Length: 5\r\n\r\nnope.", 401},
        {"a server failure", HubPeer::Way::Answer, "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n", 500},
        {"a closed connection", HubPeer::Way::Close, {}, 3102},
        {"no answer within the time-out", HubPeer::Way::Silent, {}, 3102},
    };
    // Short enough for the silent row to end while callHub still waits. The setting is static, so
    // it applies to the hubs made in the loop.
    NotificationHub::setTimeoutMilliseconds(500);
    for (const Case &c : cases) {
        // A new peer for each row keeps one row's connections and requests out of the next.
        HubPeer peer;
        ASSERT_TRUE(peer.start());
        peer.way = c.way;
        peer.answer = c.answer;
        const NotificationHub hub(peer.connectionString("key"), QStringLiteral("zenlark"));
        const HubCall result = callHub([&](NotificationHub::Completion done) {
            hub.registerNative("token", {QStringLiteral("ann")}, std::move(done));
        });
        EXPECT_EQ(result.calls, 1) << c.what;
        EXPECT_TRUE(result.onMainThread) << c.what;
        if (c.code == 0) {
            EXPECT_FALSE(result.error) << c.what << ": " << result.error.localizedDescription().toStdString();
        } else {
            EXPECT_EQ(result.error.domain(), ErrorDomain) << c.what;
            EXPECT_EQ(result.error.code(), c.code) << c.what << ": " << result.error.localizedDescription().toStdString();
        }
        // At least one and not exactly one: a client may send a request again when the connection
        // closes without an answer. The check shows that the failure came after the hub was really
        // asked.
        EXPECT_GE(peer.requests.size(), 1) << c.what;
    }
    // The time-out is shared by the process, so the 500 ms must not carry over into other tests.
    NotificationHub::setTimeoutMilliseconds(0);
    EXPECT_TRUE(elsewhere.requests.isEmpty()) << "the redirect was not followed";
}

TEST(DeviceTokenSource, InstallationTokenIsMadeOnceAndKept)
{
    // Starts from a clean source, since a token set by an earlier test would be held process-wide.
    DeviceToken::resetSource();
    const QByteArray first = DeviceToken::installationToken();
    EXPECT_EQ(first.size(), 32);
    // A second call must return the same bytes; a token made anew each time would leave the hub
    // with registrations that no longer match.
    EXPECT_EQ(DeviceToken::installationToken(), first);

    QByteArray answered;
    bool called = false;
    DeviceToken::request([&](const QByteArray &token, const platform::Error &error) {
        called = true;
        answered = token;
        EXPECT_FALSE(error);
    });
    EXPECT_FALSE(called) << "answered on a later turn";
    ASSERT_TRUE(runUntil([&] { return called; }));
    // The request answers with the installation token when neither a token nor a failure has been
    // set.
    EXPECT_EQ(answered, first);
}

TEST(DeviceTokenSource, InjectedFailureAndSetTokenReachTheAnswer)
{
    // The error should reach the handler unchanged, with an empty token beside it; code 7 is there
    // to be recognised.
    DeviceToken::injectFailure(platform::Error(ErrorDomain, 7, QStringLiteral("refused")));
    platform::Error error;
    bool called = false;
    DeviceToken::request([&](const QByteArray &token, const platform::Error &e) {
        called = true;
        error = e;
        EXPECT_TRUE(token.isEmpty());
    });
    ASSERT_TRUE(runUntil([&] { return called; }));
    EXPECT_EQ(error.code(), 7);

    // Set after the failure, without a reset in between, so the next request must answer with the
    // token and not with the earlier error.
    DeviceToken::setToken("abc");
    QByteArray token;
    DeviceToken::request([&](const QByteArray &t, const platform::Error &) { token = t; });
    ASSERT_TRUE(runUntil([&] { return !token.isEmpty(); }));
    EXPECT_EQ(token, QByteArray("abc"));
    // Takes away what this test put into the shared source, so later requests do not answer "abc".
    DeviceToken::resetSource();
}

TEST(PayloadFiles, JsonAndPropertyListsAreRead_OtherTextIsRefused)
{
    QTemporaryDir dir;
    // Writes a file into the temporary directory and returns its full path. The QFile closes when
    // the lambda returns, so the data is on disk before the caller reads it.
    auto write = [&](const char *name, const QByteArray &data) {
        QFile file(dir.filePath(QLatin1String(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        return file.fileName();
    };
    const auto json = readPayloadFile(write("a.json", R"({"aps": {"alert": "Hi"}})"));
    ASSERT_TRUE(json);
    EXPECT_EQ(json->value("aps").toMap().value("alert").toString(), QStringLiteral("Hi"));
    const auto plist = readPayloadFile(write("b.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>k</key>"
                                                        "<string>v</string></dict></plist>"));
    ASSERT_TRUE(plist);
    EXPECT_EQ(plist->value("k").toString(), QStringLiteral("v"));
    platform::Error error;
    // "[1, 2]" is valid JSON but a list, while a payload has to be a map of keys to values, so it
    // is refused and the error filled in.
    EXPECT_FALSE(readPayloadFile(write("c.txt", "[1, 2]"), &error));
    EXPECT_TRUE(error);
    // A missing file gives an empty result too, and the error argument may be left out.
    EXPECT_FALSE(readPayloadFile(dir.filePath("missing.json")));
}

} // namespace
