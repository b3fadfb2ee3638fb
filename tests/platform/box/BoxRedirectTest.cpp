// The Box client against scripted peers on loopback: the redirects of a download followed one by
// one (within their limit, to web addresses only, the token to the API's origin alone), API
// calls that take a redirect for an answer, the shape of an upload's body, and a download whose
// destination cannot be written.

#include "platform/box/BoxClient.h"

#include "platform/foundation/Dispatch.h"
#include "platform/secure/SecureStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <functional>
#include <map>

namespace boxredirecttest {

using platform::box::BoxClient;
namespace dispatch = platform::dispatch;

// One request as the peer read it.
struct Seen
{
    QByteArray method;
    // The target as sent, with any query; the query is cut off only for the lookup in scripts.
    QByteArray path;
    // Stays empty when the request has no such header, which is how the tests see that the token
    // was held back.
    QByteArray authorization;
    QByteArray contentType;
    QByteArray mimeVersion;
    QByteArray body;
};

// Answers each path with the bytes a script gives it (404 for any other) and keeps every
// request it read.
class ScriptedPeer
{
public:
    using Script = std::function<QByteArray(const Seen &)>;

    // Listens on a port the system picks, so base() and otherBase() are of use only after this
    // returned true. The handlers run on the main loop, so the peer answers only while a test runs
    // that loop.
    bool start()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            // One signal can stand for several waiting connections, so the loop takes them until
            // none is left.
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                // Each connection has its own buffer, shared with its handler, because a request
                // may arrive in pieces over several readyRead signals.
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(socket, &QIODevice::readyRead, socket, [this, socket, buffer] {
                    *buffer += socket->readAll();
                    // One read may also bring more than one request on a kept connection. The loop
                    // answers each complete one and returns when the rest is incomplete.
                    while (true) {
                        const qsizetype end = buffer->indexOf("\r\n\r\n");
                        if (end < 0)
                            return;
                        Seen seen;
                        // Stays 0 without a Content-Length header, so a plain GET is complete at
                        // its blank line.
                        qsizetype length = 0;
                        const QList<QByteArray> lines = buffer->left(end).split('\n');
                        const QList<QByteArray> start = lines.front().trimmed().split(' ');
                        seen.method = start.value(0);
                        seen.path = start.value(1);
                        for (const QByteArray &line : lines.mid(1)) {
                            const qsizetype colon = line.indexOf(':');
                            // Header names are compared in lower case because HTTP ignores their
                            // case. Trimming the value also drops the carriage return left by
                            // splitting at the newline.
                            const QByteArray name = line.left(colon).trimmed().toLower();
                            const QByteArray value = line.mid(colon + 1).trimmed();
                            if (name == "content-length")
                                length = value.toLongLong();
                            else if (name == "authorization")
                                seen.authorization = value;
                            else if (name == "content-type")
                                seen.contentType = value;
                            else if (name == "mime-version")
                                seen.mimeVersion = value;
                        }
                        // The 4 is the blank-line mark "\r\n\r\n". With end at 100 and a body of 5
                        // bytes, 109 bytes are needed; until then the buffer is left whole and the
                        // headers are read again at the next signal.
                        if (buffer->size() < end + 4 + length)
                            return;
                        seen.body = buffer->mid(end + 4, length);
                        // Removes exactly one request, so the next one starts at the front of the
                        // buffer.
                        buffer->remove(0, end + 4 + length);
                        // Kept before the script is looked up, so a request to a path without a
                        // script is counted as well.
                        requests.push_back(seen);
                        const QByteArray path = seen.path.split('?').front();
                        const auto script = scripts.find(path);
                        socket->write(script != scripts.end() ? script->second(seen)
                                                              : QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"));
                    }
                });
                QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        return m_server.listen(QHostAddress::LocalHost, 0);
    }
    QByteArray base() const { return "http://127.0.0.1:" + QByteArray::number(m_server.serverPort()); }
    // The same peer under another name: another origin.
    QByteArray otherBase() const { return "http://localhost:" + QByteArray::number(m_server.serverPort()); }

    // Looked up anew for each request, so a test may replace the scripts between two rounds.
    std::map<QByteArray, Script> scripts;
    std::vector<Seen> requests;

private:
    QTcpServer m_server;
};

QByteArray redirect(const QByteArray &location)
{
    // The length of 0 tells the client that the answer is complete without closing the connection.
    // The location goes in unchanged, so it may be relative, as in "/box/file".
    return "HTTP/1.1 302 Found\r\nLocation: " + location + "\r\nContent-Length: 0\r\n\r\n";
}

QByteArray ok(const QByteArray &body, const QByteArray &type = "application/octet-stream")
{
    return "HTTP/1.1 200 OK\r\nContent-Type: " + type + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n"
        + body;
}

// Runs the same shared client against a peer inside the test, with no sign-in at all: SetUp writes
// the tokens straight into the store. The peer's list of requests then shows exactly what the
// client sent and where.
class BoxRedirects : public ::testing::Test
{
protected:
    ScriptedPeer peer;
    QTemporaryDir storeFolder;
    QTemporaryDir downloads;
    std::unique_ptr<platform::secure::SecureStore> store;
    BoxClient &client = BoxClient::defaultClient();

    void SetUp() override
    {
        ASSERT_TRUE(peer.start());
        ASSERT_TRUE(storeFolder.isValid() && downloads.isValid());
        store = platform::secure::SecureStore::fileStore(storeFolder.path());
        client.setSecureStore(store.get());
        // All addresses lie under /box/ on the peer, which is why each script's path begins with
        // it.
        client.setAddresses(platform::box::BoxAddresses::under(QUrl(QString::fromLatin1(peer.base() + "/box/"))));
        // Has to come before the tokens are written, since a change of client identity empties the
        // stored ones.
        client.setClientID(QStringLiteral("box-client"), QStringLiteral("box-secret"));
        // Signed in already.
        ASSERT_FALSE(store->setString(BoxClient::kAccessTokenKey, QStringLiteral("BA-1")));
        ASSERT_FALSE(store->setString(BoxClient::kRefreshTokenKey, QStringLiteral("BR-1")));
        // Must equal the ID set above, so that the client takes the tokens for its own.
        ASSERT_FALSE(store->setString(BoxClient::kTokenClientKey, QStringLiteral("box-client")));
    }
    void TearDown() override
    {
        client.signOut();
        client.setSecureStore(nullptr);
    }

    struct Download
    {
        int calls = 0;
        platform::Error error;
    };
    Download download(const QString &fileID, const QString &path)
    {
        // Shared with the callback, so an answer that comes after this method has returned still
        // writes to a live object.
        auto result = std::make_shared<Download>();
        client.perform(client.fileDownloadRequest(fileID, path), {}, [result](const platform::Error &error) {
            ++result->calls;
            result->error = error;
        });
        EXPECT_TRUE(dispatch::runMainUntil([&] { return result->calls > 0; }));
        // Once: nothing more comes.
        dispatch::runMainFor(50);
        return *result;
    }
    QString local(const QString &name) const { return QDir(downloads.path()).filePath(name); }
    // Whatever is in the downloads folder, hidden and temporary files included.
    QStringList leftInDownloads() const
    {
        return QDir(downloads.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

// A chain of `hops` redirects on the API's origin, then the file.
void chain(ScriptedPeer &peer, int hops, const QByteArray &content)
{
    // This first answer is a redirect too, so a chain has hops + 1 redirects. With hops = 2 it
    // goes content, hop/1, hop/2, file: three redirects and four requests.
    peer.scripts["/box/api/2.0/files/7/content"] = [hops](const Seen &) {
        return redirect(hops > 0 ? "/box/hop/1" : "/box/file");
    };
    for (int hop = 1; hop <= hops; ++hop) {
        // Held by value in the script, because the script runs long after this turn of the loop.
        // The last hop leads to the file.
        const QByteArray next = hop < hops ? "/box/hop/" + QByteArray::number(hop + 1) : QByteArray("/box/file");
        peer.scripts["/box/hop/" + QByteArray::number(hop)] = [next](const Seen &) { return redirect(next); };
    }
    peer.scripts["/box/file"] = [content](const Seen &) { return ok(content); };
}

TEST_F(BoxRedirects, ADownload_FollowsRedirectsWithinTheLimitAndNoFurther)
{
    // Five redirects are the most that may be followed: 5 and 6 test both sides of that limit, 1
    // and 12 lie well inside and outside.
    const struct Case
    {
        int redirects;
        bool finishes;
    } cases[] = {{1, true}, {5, true}, {6, false}, {12, false}};
    for (const Case &c : cases) {
        // The request counts below are for one round, so the earlier round's requests have to go.
        peer.requests.clear();
        peer.scripts.clear();
        // One less than the wanted number, because the content path adds a redirect of its own.
        chain(peer, c.redirects - 1, "the whole file");
        // Each round writes to its own file, so a file from an earlier round cannot pass for this
        // one's.
        const QString path = local(QStringLiteral("chain-%1.bin").arg(c.redirects));
        const Download result = download(QStringLiteral("7"), path);
        EXPECT_EQ(result.calls, 1) << c.redirects;
        if (c.finishes) {
            EXPECT_FALSE(result.error) << c.redirects << ": " << result.error.localizedDescription().toStdString();
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.redirects;
            EXPECT_EQ(file.readAll(), QByteArray("the whole file"));
            // One request for each redirect and one that brings the file: 5 redirects make 6
            // requests.
            EXPECT_EQ(peer.requests.size(), size_t(c.redirects + 1));
        } else {
            EXPECT_EQ(result.error.domain(), BoxClient::ErrorDomain) << c.redirects;
            EXPECT_EQ(result.error.code(), BoxClient::ServiceError) << c.redirects;
            EXPECT_FALSE(QFileInfo::exists(path)) << c.redirects;
            // The first request and the five redirects it may follow; the sixth is not.
            EXPECT_EQ(peer.requests.size(), size_t(6)) << c.redirects;
        }
        // Each hop on the API's own origin carries the token.
        for (const Seen &seen : peer.requests)
            EXPECT_EQ(seen.authorization, QByteArray("Bearer BA-1")) << seen.path.toStdString();
    }
}

TEST_F(BoxRedirects, ADownload_TakesTheTokenToTheApisOriginAlone_AndGoesToWebAddressesOnly)
{
    const struct Case
    {
        const char *what;
        QByteArray location; // the API's answer; "%other" stands for the other origin
        BoxClient::ErrorCode code; // 0: the file arrives
    } cases[] = {
        {"the same origin", "/box/dl/7", BoxClient::ErrorCode(0)},
        {"another origin", "%other/box/dl/7", BoxClient::ErrorCode(0)},
        {"no address", "", BoxClient::ServiceError},
        {"a file address", "file:///etc/passwd", BoxClient::UnsafeAddress},
        {"another scheme", "ftp://127.0.0.1/box/dl/7", BoxClient::UnsafeAddress},
    };
    for (const Case &c : cases) {
        peer.requests.clear();
        peer.scripts.clear();
        QByteArray location = c.location;
        // The port is known only once the peer listens, so the other origin is filled in here and
        // not in the table.
        location.replace("%other", peer.otherBase());
        peer.scripts["/box/api/2.0/files/7/content"] = [location](const Seen &) {
            // An empty location stands for a 302 that has no Location header at all.
            return location.isEmpty() ? QByteArray("HTTP/1.1 302 Found\r\nContent-Length: 0\r\n\r\n") : redirect(location);
        };
        // Both names lead to this one peer, so the script serves the file for either origin, and
        // only the token tells the two cases apart.
        peer.scripts["/box/dl/7"] = [](const Seen &) { return ok("bytes"); };
        const QString path = local(QStringLiteral("origin.bin"));
        // The cases share one path; a file left from the round before would spoil the check that a
        // refused download writes none.
        QFile::remove(path);
        const Download result = download(QStringLiteral("7"), path);
        EXPECT_EQ(result.calls, 1) << c.what;
        if (c.code == 0) {
            EXPECT_FALSE(result.error) << c.what << ": " << result.error.localizedDescription().toStdString();
            // Stops the test on a wrong count, as the lines below read the entries by index.
            ASSERT_EQ(peer.requests.size(), size_t(2)) << c.what;
            EXPECT_EQ(peer.requests[0].authorization, QByteArray("Bearer BA-1")) << c.what;
            // Read from the table's own text, where the placeholder is still in place, and not
            // from the filled-in copy.
            const bool sameOrigin = !c.location.startsWith("%other");
            // On the other origin the header has to be missing: a token sent there would reach a
            // host that is not the API's.
            EXPECT_EQ(peer.requests[1].authorization, sameOrigin ? QByteArray("Bearer BA-1") : QByteArray()) << c.what;
        } else {
            EXPECT_EQ(result.error.code(), c.code) << c.what;
            // Only the API's request arrived, so the refused address was not tried on this peer.
            EXPECT_EQ(peer.requests.size(), size_t(1)) << c.what;
            EXPECT_FALSE(QFileInfo::exists(path)) << c.what;
        }
    }
    // Leaves room for origin.bin itself but for no temporary file beside it.
    EXPECT_TRUE(leftInDownloads().size() <= 1) << leftInDownloads().join(QLatin1Char(' ')).toStdString();
}

// The API's calls follow no redirect: its answer is the refusal, and the token stays home.
TEST_F(BoxRedirects, ApiCalls_TakeARedirectForTheirAnswer)
{
    // One redirect leads to the other origin and the next one to the same origin, so the refusal
    // cannot come from the origin alone. No script serves the target, yet a followed redirect
    // would still be kept as a further request.
    peer.scripts["/box/api/2.0/folders/0/items"] = [this](const Seen &) { return redirect(peer.otherBase() + "/box/elsewhere"); };
    peer.scripts["/box/api/2.0/files/9"] = [this](const Seen &) { return redirect(peer.base() + "/box/elsewhere"); };
    int calls = 0;
    platform::Error error;
    client.folderItems(QStringLiteral("0"), 0, 100, [&](const std::optional<platform::box::BoxItemsPage> &page, const platform::Error &e) {
        ++calls;
        EXPECT_FALSE(page);
        error = e;
    });
    // The listing has to end before the delete starts; the checks on requests[0] and requests[1]
    // rely on that order.
    ASSERT_TRUE(dispatch::runMainUntil([&] { return calls > 0; }));
    EXPECT_EQ(error.code(), BoxClient::ServiceError);
    int deletes = 0;
    platform::Error deleteError;
    client.deleteItem(platform::box::BoxItem{platform::box::BoxItem::Type::File, QStringLiteral("9"), QStringLiteral("x"), 0},
                      [&](const platform::Error &e) {
                          ++deletes;
                          deleteError = e;
                      });
    ASSERT_TRUE(dispatch::runMainUntil([&] { return deletes > 0; }));
    // Gives both calls time for a wrong second callback or a late request before the counts are
    // checked.
    dispatch::runMainFor(50);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(deletes, 1);
    EXPECT_EQ(deleteError.code(), BoxClient::ServiceError);
    ASSERT_EQ(peer.requests.size(), size_t(2)) << "neither redirect was followed";
    EXPECT_EQ(peer.requests[0].method, QByteArray("GET"));
    EXPECT_EQ(peer.requests[1].method, QByteArray("DELETE"));
    for (const Seen &seen : peer.requests)
        EXPECT_EQ(seen.authorization, QByteArray("Bearer BA-1"));
}

// The upload's body: a multipart form of its attributes and its bytes, as the service reads it.
TEST_F(BoxRedirects, AnUpload_SendsItsAttributesAndBytesAsAMultipartForm)
{
    // The reply's name differs from the uploaded one and its id is fixed, so the identifier
    // checked below can only come from this answer.
    peer.scripts["/box/upload/api/2.0/files/content"] = [](const Seen &) {
        return ok(R"({"total_count":1,"entries":[{"type":"file","id":"55","name":"a.png","size":5}]})", "application/json");
    };
    // The length is given because the data holds a zero byte, where a plain string would end: 1 +
    // 3 + 2 + 2 + 1 + 1 = 10 bytes. The "\r\n--" inside looks like the start of a boundary line
    // and has to pass through as data.
    const QByteArray data("\x89PNG\r\n--\0x", 10);
    int calls = 0;
    std::optional<platform::box::BoxFile> stored;
    std::vector<std::pair<qint64, qint64>> progress;
    // The caller keeps the request while it runs.
    const auto request = client.fileUploadRequestToFolder(QStringLiteral("12"), data, QStringLiteral("a \"b\".png"));
    client.perform(request,
                   [&](qint64 sent, qint64 expected) { progress.emplace_back(sent, expected); },
                   [&](const std::optional<platform::box::BoxFile> &file, const platform::Error &error) {
                       ++calls;
                       stored = file;
                       EXPECT_FALSE(error) << error.localizedDescription().toStdString();
                   });
    ASSERT_TRUE(dispatch::runMainUntil([&] { return calls > 0; }));
    dispatch::runMainFor(50);
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->identifier, QStringLiteral("55"));
    ASSERT_EQ(peer.requests.size(), size_t(1));
    const Seen &seen = peer.requests.front();
    EXPECT_EQ(seen.method, QByteArray("POST"));
    EXPECT_EQ(seen.authorization, QByteArray("Bearer BA-1"));
    EXPECT_EQ(seen.mimeVersion, QByteArray("1.0"));
    // The boundary differs from what a test could write down beforehand, so only its shape is
    // checked: a fixed start and 32 characters of the base64 alphabet, in quotes because some of
    // them need quoting in a header.
    const QRegularExpressionMatch type =
        QRegularExpression(QStringLiteral("^multipart/form-data; boundary=\"(boundary_\\.oOo\\._[A-Za-z0-9+/=]{32})\"$"))
            .match(QString::fromLatin1(seen.contentType));
    ASSERT_TRUE(type.hasMatch()) << seen.contentType.toStdString();
    // The boundary the client really used goes into the expected body, which can then be compared
    // byte for byte.
    const QByteArray boundary = type.captured(1).toLatin1();
    // The attributes come before the bytes. The real name stands only in the JSON, with its quotes
    // escaped, while the file part always says "upload". The last boundary ends in two more
    // dashes, which close the form.
    const QByteArray expected = "--" + boundary + "\r\n"
        + "Content-Disposition: form-data; name=\"attributes\"\r\n\r\n"
        + R"({"name":"a \"b\".png","parent":{"id":"12"}})" + "\r\n"
        + "--" + boundary + "\r\n"
        + "Content-Disposition: form-data; name=\"file\"; filename=\"upload\"\r\n"
        + "Content-Type: application/octet-stream\r\n\r\n" + data + "\r\n"
        + "--" + boundary + "--\r\n";
    EXPECT_EQ(seen.body, expected);
    ASSERT_FALSE(progress.empty());
    // The last report covers the whole form, boundaries and part headers included, and not just
    // the 10 bytes of data.
    EXPECT_EQ(progress.back(), std::make_pair(qint64(expected.size()), qint64(expected.size())));
}

TEST_F(BoxRedirects, ADownloadThatCannotBeWritten_FailsOnceAndLeavesNothing)
{
    // The peer answers with a good file, so the failure can only come from the writing.
    peer.scripts["/box/api/2.0/files/7/content"] = [](const Seen &) { return ok("bytes"); };
    // The folder in this path does not exist, so the destination cannot be opened.
    const Download result = download(QStringLiteral("7"), local(QStringLiteral("missing-folder/file.bin")));
    EXPECT_EQ(result.calls, 1);
    EXPECT_EQ(result.error.code(), BoxClient::WriteFailed);
    // No partial or temporary file may stay behind, hidden ones included.
    EXPECT_TRUE(leftInDownloads().isEmpty());
    // The client must not create the missing folder by itself.
    EXPECT_FALSE(QFileInfo::exists(local(QStringLiteral("missing-folder"))));
}

} // namespace boxredirecttest
