#pragma once

// Starts the sample publisher for a test: a child process on a free loopback port, serving a
// private copy of a data folder, stopped when the object goes away.
//
//     tests::PublisherProcess publisher;            // copies tests/data/publisher
//     publisher.editJson("server.json", [](QJsonObject &s) { ... });   // optional, before start
//     ASSERT_TRUE(publisher.start());
//     QUrl base = publisher.baseUrl();              // http://127.0.0.1:PORT/
//     publisher.injectFault({{"purpose", 2}, {"fault", "error"}, {"httpStatus", 500}});
//
// Link the test with sample_publisher_test_support, which builds the server first and tells
// this header where its executable is.

#include "platform/foundation/Dispatch.h"
#include "tests/support/TestEnvironment.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

#include <functional>
#include <memory>

namespace tests {

class PublisherProcess
{
public:
    // The fixture folder of the integration tests.
    static QString defaultDataFolder() { return sourcePath(QStringLiteral("tests/data/publisher")); }
    // The sample data that scripts/run serves.
    static QString sampleDataFolder() { return sourcePath(QStringLiteral("samples/publisher")); }

    static QString executablePath()
    {
        const QString fromEnvironment = qEnvironmentVariable("ZENLARK_SAMPLE_PUBLISHER");
        if (!fromEnvironment.isEmpty())
            return fromEnvironment;
#ifdef ZENLARK_SAMPLE_PUBLISHER
        return QStringLiteral(ZENLARK_SAMPLE_PUBLISHER);
#else
        return QString();
#endif
    }

    explicit PublisherProcess(const QString &sourceFolder = defaultDataFolder())
        : m_root(QDir::tempPath() + QStringLiteral("/zenlark-publisher-XXXXXX"))
    {
        m_copied = m_root.isValid() && copyFolder(sourceFolder, dataFolder());
    }

    ~PublisherProcess() { stop(); }

    PublisherProcess(const PublisherProcess &) = delete;
    PublisherProcess &operator=(const PublisherProcess &) = delete;

    // The private copy the server serves; a test may change its files before start().
    QString dataFolder() const { return m_root.filePath(QStringLiteral("data")); }

    // Changes one JSON file of the copy (for example "server.json") before start().
    bool editJson(const QString &relativePath, const std::function<void(QJsonObject &)> &edit)
    {
        const QString path = QDir(dataFolder()).filePath(relativePath);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
        file.close();
        edit(object);
        QSaveFile out(path);
        return out.open(QIODevice::WriteOnly)
            && out.write(QJsonDocument(object).toJson()) > 0 && out.commit();
    }

    // Serves these reports of samples/publisher beside the fixture data, listed at the end of the
    // first folder of `applicationID`; before start().
    bool addSampleReports(const QStringList &reportIDs, const QString &applicationID)
    {
        const QDir samples(sampleDataFolder());
        for (const QString &id : reportIDs) {
            const QString name = QStringLiteral("reports/%1.json").arg(id);
            if (!QFile::copy(samples.filePath(name), QDir(dataFolder()).filePath(name)))
                return false;
        }
        return editJson(QStringLiteral("applications/%1.json").arg(applicationID), [&](QJsonObject &application) {
            QJsonArray folders = application.value(QLatin1String("Folders")).toArray();
            QJsonObject first = folders.at(0).toObject();
            QJsonArray reports = first.value(QLatin1String("Reports")).toArray();
            for (const QString &id : reportIDs)
                reports << id;
            first.insert(QStringLiteral("Reports"), reports);
            folders.replace(0, first);
            application.insert(QStringLiteral("Folders"), folders);
        });
    }

    // Serves these files of samples/publisher (paths inside it, such as "dataitems/DI_TASKS.json")
    // in place of the fixture's own or beside them; before start().
    bool useSampleFiles(const QStringList &relativePaths)
    {
        const QDir samples(sampleDataFolder());
        const QDir data(dataFolder());
        for (const QString &name : relativePaths) {
            QFile::remove(data.filePath(name));
            if (!QFile::copy(samples.filePath(name), data.filePath(name)))
                return false;
        }
        return true;
    }

    // The address to listen on; loopback unless a test needs another peer.
    void setHost(const QString &host) { m_listenHost = host; }
    // Serves HTTPS with the loopback test certificate (self-signed, for 127.0.0.1); before start().
    void useTls() { m_tls = true; }

    // Uses a server another process started (an app instance that a test runs as a child
    // process meets its parent's publisher); before start(), which then starts nothing. stop()
    // leaves that server running.
    void attachTo(const QUrl &baseUrl)
    {
        m_attachedHost = baseUrl.host();
        m_attachedPort = baseUrl.port();
        m_tls = baseUrl.scheme() == QLatin1String("https");
    }

    // Stops the server and starts it again on the same port with the same data folder, as a
    // publisher restarts: what it kept in memory only (tokens among it) is gone. A server stopped
    // before comes back on the port it had.
    bool restart(QString *error = nullptr)
    {
        const int port = m_port > 0 ? m_port : m_lastPort;
        stop();
        m_fixedPort = port;
        // The port may take a moment to come free after the old process ended.
        QDeadlineTimer deadline(10000);
        bool started = false;
        while (!(started = start(error)) && !deadline.hasExpired())
            platform::dispatch::runMainFor(100);
        m_fixedPort = 0;
        return started;
    }

    // Starts the server and waits for its "listening on HOST:PORT" line.
    bool start(QString *error = nullptr)
    {
        if (!m_attachedHost.isEmpty()) {
            m_host = m_attachedHost;
            m_port = m_attachedPort;
            return true;
        }
        auto failWith = [&](const QString &message) {
            if (error)
                *error = message + QStringLiteral("\n") + serverLog();
            stop();
            return false;
        };
        if (!m_copied)
            return failWith(QStringLiteral("the data folder could not be copied"));
        const QString program = executablePath();
        if (program.isEmpty() || !QFileInfo(program).isExecutable())
            return failWith(QStringLiteral("no sample publisher executable at \"%1\"").arg(program));
        m_process = std::make_unique<QProcess>();
        // The request log goes to a file: a pipe nobody reads would fill and stall the server.
        // A restarted server adds to the log of the one before it.
        m_process->setStandardErrorFile(m_root.filePath(QStringLiteral("server.log")), QIODevice::Append);
        QStringList arguments{QStringLiteral("--data"), dataFolder(), QStringLiteral("--host"),
                              m_listenHost, QStringLiteral("--port"), QString::number(m_fixedPort),
                              QStringLiteral("--record-requests")};
        if (m_tls)
            arguments << QStringLiteral("--tls-cert") << sourcePath(QStringLiteral("tests/data/tls/loopback-test-cert.pem"))
                      << QStringLiteral("--tls-key") << sourcePath(QStringLiteral("tests/data/tls/loopback-test-key.pem"));
        m_process->start(program, arguments);
        if (!m_process->waitForStarted(10000))
            return failWith(QStringLiteral("the sample publisher did not start"));
        QDeadlineTimer deadline(20000);
        QByteArray output;
        static const QRegularExpression listening(QStringLiteral("^listening on (\\S+):(\\d+)$"));
        while (!deadline.hasExpired()) {
            if (m_process->canReadLine() || m_process->waitForReadyRead(int(deadline.remainingTime()))) {
                while (m_process->canReadLine()) {
                    const QString line = QString::fromUtf8(m_process->readLine()).trimmed();
                    const QRegularExpressionMatch match = listening.match(line);
                    if (match.hasMatch()) {
                        // A wildcard address is reached through loopback.
                        m_host = match.captured(1) == QLatin1String("0.0.0.0") ? QStringLiteral("127.0.0.1")
                                                                               : match.captured(1);
                        m_port = match.captured(2).toInt();
                        return true;
                    }
                }
            } else if (m_process->state() != QProcess::Running) {
                break;
            }
        }
        return failWith(QStringLiteral("the sample publisher did not report its port"));
    }

    void stop()
    {
        if (!m_process)
            return;
        if (m_process->state() != QProcess::NotRunning) {
            m_process->terminate();
            if (!m_process->waitForFinished(5000)) {
                m_process->kill();
                m_process->waitForFinished(5000);
            }
        }
        m_process.reset();
        if (m_port > 0)
            m_lastPort = m_port;
        m_port = 0;
    }

    bool isRunning() const
    {
        return (m_process && m_process->state() == QProcess::Running) || (!m_attachedHost.isEmpty() && m_port > 0);
    }
    int port() const { return m_port; }
    QString host() const { return m_host; }

    // The publisher base address, ending with "/", that method paths are appended to.
    QUrl baseUrl() const
    {
        return QUrl(QStringLiteral("%1://%2:%3/").arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"), m_host).arg(m_port));
    }
    // The authentication server's token endpoint.
    QUrl tokenUrl() const { return url(QStringLiteral("token")); }
    QUrl url(const QString &path) const { return QUrl(baseUrl().toString() + path); }
    // The publisher's address that answers 302 to `target` (an address on the local machine).
    QUrl redirectUrl(const QUrl &target) const
    {
        QUrl handOn = url(QStringLiteral("redirect"));
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("to"), QString::fromLatin1(QUrl::toPercentEncoding(target.toString(QUrl::FullyEncoded))));
        handOn.setQuery(query);
        return handOn;
    }

    // What the server wrote to its log so far (one line per request).
    QString serverLog() const
    {
        QFile file(m_root.filePath(QStringLiteral("server.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Fault injection. A rule names a "purpose" (0 to 20) or a "path" ("Report", "token",
    // "images/logo.png", "*"), a "fault" ("delay" with "delayMs", "hold", "error" with
    // "httpStatus" and an optional "body", "close", "malformed" with an optional "body") and a
    // "count" of requests it applies to (default 1; 0 for every request until cleared).
    bool injectFault(const QJsonObject &rule) { return control("faults", rule, "POST") == 200; }
    bool clearFaults() { return control("faults", {}, "DELETE") == 200; }
    // Ends every access token the server issued (refresh tokens too when asked), so the next
    // request with a bearer token is refused with 401.
    bool expireTokens(bool refreshTokensToo = false)
    {
        return control("expire-tokens", {{QStringLiteral("refreshTokens"), refreshTokensToo}}, "POST") == 200;
    }
    // The lifetime in seconds of the access tokens the server issues from now on; 0 puts the
    // data folder's "AccessTokenLifetime" back.
    bool setTokenLifetime(int seconds)
    {
        return control("token-lifetime", {{QStringLiteral("seconds"), seconds}}, "POST") == 200;
    }
    // The same for the refresh tokens it issues; 0 puts the folder's "RefreshTokenLifetime" back.
    bool setRefreshTokenLifetime(int seconds)
    {
        return control("refresh-token-lifetime", {{QStringLiteral("seconds"), seconds}}, "POST") == 200;
    }
    // How long the chain of renewals of a sign-in made from then on lasts, counted from its
    // password grant; 0 puts the folder's "RefreshChainLifetime" back.
    bool setRefreshChainLifetime(int seconds)
    {
        return control("refresh-chain-lifetime", {{QStringLiteral("seconds"), seconds}}, "POST") == 200;
    }
    // Lets every held request go on.
    bool releaseHeld() { return control("release", {}, "POST") == 200; }
    // Waits on the server until count requests are held; the number held.
    int waitForHeld(int count = 1, int timeoutMs = 10000)
    {
        QJsonObject reply;
        control("wait-held", {{QStringLiteral("count"), count}, {QStringLiteral("timeoutMs"), timeoutMs}}, "POST",
                &reply, timeoutMs + 5000);
        return reply.value(QLatin1String("held")).toInt();
    }

    // The requests the server answered so far, oldest first (the last 200): "method", "path",
    // "status", "headers" and the body as "json", "form" or "bodySize". Passwords, client secrets,
    // refresh tokens, reset codes and bearer tokens are masked.
    QJsonArray recordedRequests()
    {
        QJsonObject reply;
        control("requests", {}, "GET", &reply);
        return reply.value(QLatin1String("requests")).toArray();
    }
    bool clearRecordedRequests() { return control("requests", {}, "DELETE") == 200; }
    // The survey submissions the publisher kept, each {"ExecutionID", "Body"}, by identifier.
    QJsonArray keptSurveys()
    {
        QJsonObject reply;
        control("surveys", {}, "GET", &reply);
        return reply.value(QLatin1String("surveys")).toArray();
    }

    // The feedback the publisher kept, oldest first: the body as sent, with "User".
    QJsonArray keptFeedback()
    {
        QJsonObject reply;
        control("feedback", {}, "GET", &reply);
        return reply.value(QLatin1String("feedback")).toArray();
    }

    // The write-backs the publisher accepted, across its restarts, oldest first: each
    // {"WB_ID", "UserName", "Body"}, the body as the device sent it (the journal's masking aside).
    QJsonArray acceptedWriteBacks()
    {
        QJsonObject reply;
        control("write-backs", {}, "GET", &reply);
        return reply.value(QLatin1String("writeBacks")).toArray();
    }

    // The device registrations the notification hub (configured by "hub.json") has recorded.
    QJsonArray hubRegistrations()
    {
        QJsonObject reply;
        control("hub-registrations", {}, "GET", &reply);
        return reply.value(QLatin1String("registrations")).toArray();
    }

private:
    static bool copyFolder(const QString &from, const QString &to)
    {
        const QDir source(from);
        if (!source.exists() || !QDir().mkpath(to))
            return false;
        QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString target = QDir(to).filePath(source.relativeFilePath(path));
            if (it.fileInfo().isDir() ? !QDir().mkpath(target)
                                      : !(QDir().mkpath(QFileInfo(target).path()) && QFile::copy(path, target)))
                return false;
        }
        return true;
    }

    int control(const char *what, const QJsonObject &body, const QByteArray &verb,
                QJsonObject *reply = nullptr, int timeoutMs = 10000)
    {
        if (!isRunning())
            return 0;
        QNetworkAccessManager manager;
        QNetworkRequest request(url(QStringLiteral("_control/") + QLatin1String(what)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        QPointer<QNetworkReply> networkReply = manager.sendCustomRequest(
            request, verb, QJsonDocument(body).toJson(QJsonDocument::Compact));
        // The test's own server, on loopback, with the test certificate.
        if (m_tls)
            networkReply->ignoreSslErrors();
        platform::dispatch::runMainUntil([&] { return !networkReply || networkReply->isFinished(); }, timeoutMs);
        if (!networkReply || !networkReply->isFinished())
            return 0;
        const int status = networkReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply)
            *reply = QJsonDocument::fromJson(networkReply->readAll()).object();
        networkReply->deleteLater();
        return status;
    }

    QTemporaryDir m_root;
    bool m_copied = false;
    std::unique_ptr<QProcess> m_process;
    QString m_listenHost = QStringLiteral("127.0.0.1");
    bool m_tls = false;
    QString m_host;
    int m_port = 0;
    int m_lastPort = 0; // the port of the server stopped last
    int m_fixedPort = 0;
    QString m_attachedHost;
    int m_attachedPort = 0;
};

} // namespace tests
