#include "HttpFrontend.h"
#include "LoopbackPeer.h"

#include "FakeNotificationHub.h"
#include "FaultInjector.h"
#include "MethodTable.h"
#include "PublisherData.h"
#include "PublisherService.h"
#include "RequestJournal.h"
#include "MapRoutes.h"
#include "SalesforceRoutes.h"
#include "BoxRoutes.h"
#include "TokenService.h"

#include <httplib.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSaveFile>
#include <QUrl>
#include <QUrlQuery>

#include <sys/socket.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace samplepublisher {

namespace {

constexpr const char *kJson = "application/json; charset=utf-8";
constexpr const char *kControlPrefix = "_control/";

QString pathOf(const httplib::Request &request)
{
    QString path = QString::fromStdString(request.path);
    if (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    return path;
}

QByteArray header(const httplib::Request &request, const char *name)
{
    return QByteArray::fromStdString(request.get_header_value(name));
}

// Who sent each uploaded photo, beside the photos; upload names never start with a dot.
constexpr const char *kUploadOwnersFile = ".owners.json";

// Names of uploaded photos follow what people call their questions, spaces and all; only what
// could leave the uploads folder or hide the file is refused.
bool isSafeUploadName(const QString &name)
{
    if (name.isEmpty() || name.size() > 200 || name.startsWith(QLatin1Char('.')))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

void logRequest(const httplib::Request &request, const httplib::Response &response)
{
    // Paths and status codes only: bodies carry passwords and tokens.
    std::fprintf(stderr, "%s %s -> %d\n", request.method.c_str(), request.path.c_str(), response.status);
    std::fflush(stderr);
}

} // namespace

HttpFrontend::HttpFrontend(PublisherData &data, PublisherService &service, TokenService &tokens,
                           FaultInjector &faults, RequestJournal *journal)
    : m_data(data)
    , m_service(service)
    , m_tokens(tokens)
    , m_faults(faults)
    , m_journal(journal)
    , m_server(std::make_unique<httplib::Server>())
{
    installRoutes();
}

HttpFrontend::~HttpFrontend() = default;

int HttpFrontend::bind(const QString &host, int port)
{
    const std::string address = host.toStdString();
    const int bound = port == 0 ? m_server->bind_to_any_port(address) : (m_server->bind_to_port(address, port) ? port : -1);
    if (bound > 0) {
        const QString shownHost = host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
        m_baseUrl = QStringLiteral("%1://%2:%3/").arg(m_scheme, shownHost).arg(bound);
    }
    return bound;
}

bool HttpFrontend::useTls(const QString &certificatePath, const QString &keyPath)
{
    auto server = std::make_unique<httplib::SSLServer>(QFile::encodeName(certificatePath).constData(),
                                                       QFile::encodeName(keyPath).constData());
    if (!server->is_valid())
        return false;
    m_server = std::move(server);
    m_scheme = QStringLiteral("https");
    installRoutes();
    return true;
}

bool HttpFrontend::run()
{
    return m_server->listen_after_bind();
}

void HttpFrontend::stop()
{
    m_faults.shutdown();
    m_server->stop();
}

void HttpFrontend::installRoutes()
{
    httplib::Server &server = *m_server;
    server.set_payload_max_length(64 * 1024 * 1024);
    // Long-lived connections: a connection the server drops while the app reuses it would show
    // up as a spurious network error in tests.
    server.set_keep_alive_max_count(1000);
    server.set_keep_alive_timeout(60);
    // A reply leaves in more than one write (headers, then body); with Nagle's algorithm the
    // second write waits for the client's delayed acknowledgement, about 40 ms per exchange on
    // loopback, which would hide the client's own time in every measurement.
    server.set_tcp_nodelay(true);
    // The library's default lets a second process listen on a port that one already serves
    // (SO_REUSEPORT), and the system then hands new connections to either: a publisher restarted
    // on its port after another took it would share it silently. Only a port that nobody serves
    // any more (its old connections waiting out their close) may be bound again.
    server.set_socket_options([](socket_t socket) {
        const int yes = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    // Enough workers that requests held by a test never starve the others.
    server.new_task_queue = [] { return new httplib::ThreadPool(32); };
    server.set_logger([this](const httplib::Request &request, const httplib::Response &response) {
        logRequest(request, response);
    });
    // The journal entry is written before the reply goes out (the logger runs after it), so a
    // client that has its reply always finds its request in the journal.
    server.set_post_routing_handler([this](const httplib::Request &request, httplib::Response &response) {
        if (!m_journal || pathOf(request).startsWith(QLatin1String(kControlPrefix)))
            return;
        QList<QPair<QByteArray, QByteArray>> headers;
        for (const auto &[name, value] : request.headers)
            headers.append({QByteArray::fromStdString(name), QByteArray::fromStdString(value)});
        // The address's own query only: the library adds a form body's fields to its parameters.
        QList<QPair<QString, QString>> query;
        const QUrl target(QString::fromStdString(request.target));
        for (const auto &[name, value] : QUrlQuery(target).queryItems(QUrl::FullyDecoded))
            query.append({name, value});
        m_journal->record(QString::fromStdString(request.method), QString::fromStdString(request.path), headers,
                          header(request, "Content-Type"), QByteArray::fromStdString(request.body), response.status, query);
    });

    server.set_pre_routing_handler([this](const httplib::Request &request, httplib::Response &response) {
        return applyFault(request, response) ? httplib::Server::HandlerResponse::Handled
                                             : httplib::Server::HandlerResponse::Unhandled;
    });

    // The reachability probe and address checks send HEAD to the base address, which this answers.
    server.Get("/", [](const httplib::Request &, httplib::Response &response) {
        response.set_content("Zenlark sample publisher\n", "text/plain; charset=utf-8");
    });
    server.Get(R"(/images/(.+))", [this](const httplib::Request &request, httplib::Response &response) {
        image(request, response);
    });
    // The tile pictures that sample rows and members name.
    server.Get(R"(/beta/SampleImages/(.+))", [this](const httplib::Request &request, httplib::Response &response) {
        image(request, response);
    });
    server.Get(R"(/files/(.+))", [this](const httplib::Request &request, httplib::Response &response) {
        file(request, response);
    });
    // A publisher that hands a request on elsewhere (a storage server, an open redirect): 302 to
    // `to`, which must be a web address on this machine, so the sample is no open redirect.
    server.Get("/redirect", [](const httplib::Request &request, httplib::Response &response) {
        const QUrl target(QString::fromStdString(request.get_param_value("to")), QUrl::StrictMode);
        const QString host = target.host();
        const bool web = target.scheme() == QLatin1String("http") || target.scheme() == QLatin1String("https");
        if (!target.isValid() || !web || (host != QLatin1String("localhost") && !host.startsWith(QLatin1String("127.")))) {
            response.status = 400;
            response.set_content("no redirect to that address\n", "text/plain; charset=utf-8");
            return;
        }
        response.set_redirect(target.toString(QUrl::FullyEncoded).toStdString(), 302);
    });
    server.Get(R"(/pages/(.+))", [this](const httplib::Request &request, httplib::Response &response) {
        page(request, response);
    });
    // The token endpoint; the default skin names it "/gateway".
    server.Post("/token", [this](const httplib::Request &request, httplib::Response &response) {
        token(request, response);
    });
    server.Post("/gateway", [this](const httplib::Request &request, httplib::Response &response) {
        token(request, response);
    });
    server.Post("/File/Upload", [this](const httplib::Request &request, httplib::Response &response) {
        upload(request, response);
    });
    installSalesforceRoutes(server);
    installBoxRoutes(server, m_data.uploadsFolder(), m_data.folder());
    installMapRoutes(server, m_data.folder());
    auto control = [this](const httplib::Request &request, httplib::Response &response) {
        this->control(request, response);
    };
    server.Get(R"(/_control/(.+))", control);
    server.Post(R"(/_control/(.+))", control);
    server.Delete(R"(/_control/(.+))", control);
    auto hub = [this](const httplib::Request &request, httplib::Response &response) { this->hub(request, response); };
    server.Post(R"(/hub/([^/]+)/registrations/?)", hub);
    server.Delete(R"(/hub/([^/]+)/registrations/?)", hub);
    server.Post(R"(/(.+))", [this](const httplib::Request &request, httplib::Response &response) {
        publisherRequest(request, response);
    });
}

bool HttpFrontend::applyFault(const httplib::Request &request, httplib::Response &response)
{
    QString path = pathOf(request);
    if (path.startsWith(QLatin1String(kControlPrefix)))
        return false;
    if (path == QLatin1String("gateway"))
        path = QStringLiteral("token"); // one rule for both names of the token endpoint
    const auto fault = m_faults.take(path);
    if (!fault)
        return false;
    switch (fault->kind) {
    case FaultKind::Delay:
        std::this_thread::sleep_for(std::chrono::milliseconds(fault->delayMs));
        return false;
    case FaultKind::Hold:
        m_faults.hold();
        return false;
    case FaultKind::HttpError: {
        // A fault answers before the request's body is read; were the connection kept, the
        // client's next request on it would be read after that unread body and fail.
        response.set_header("Connection", "close");
        response.status = fault->httpStatus;
        if (!fault->location.isEmpty())
            response.set_header("Location", fault->location.toStdString());
        const QByteArray body = fault->body.isNull()
            ? QByteArrayLiteral("{\"Status\":0,\"Msg\":\"Injected failure\"}") : fault->body;
        response.set_content(body.toStdString(), fault->contentType.isEmpty() ? std::string(kJson) : fault->contentType.toStdString());
        return true;
    }
    case FaultKind::Close: {
        // Announces a whole reply, sends its first bytes and then drops the connection.
        const std::string prefix = "{\"Status\":1,\"Msg\":\"";
        response.set_content_provider(
            4096, kJson, [prefix](size_t offset, size_t, httplib::DataSink &sink) {
                if (offset == 0) {
                    sink.write(prefix.data(), prefix.size());
                    return true;
                }
                return false;
            });
        return true;
    }
    case FaultKind::Malformed: {
        response.set_header("Connection", "close");
        const QByteArray body = fault->body.isNull() ? QByteArrayLiteral("{\"Status\":1,\"Msg\":\"unterminated")
                                                     : fault->body;
        response.set_content(body.toStdString(), kJson);
        return true;
    }
    }
    return false;
}

QByteArray HttpFrontend::bearerToken(const httplib::Request &request) const
{
    const QJsonObject gateway = m_data.settings().value(QLatin1String("Gateway")).toObject();
    const std::string headerName = gateway.value(QLatin1String("Header")).toString(QStringLiteral("Authorization")).toStdString();
    const QByteArray value = QByteArray::fromStdString(request.get_header_value(headerName.c_str()));
    return value.toLower().startsWith("bearer ") ? value.mid(7) : QByteArray();
}

bool HttpFrontend::authorize(const httplib::Request &request, httplib::Response &response, QString *userName,
                             bool tokenInQuery)
{
    const QJsonObject gateway = m_data.settings().value(QLatin1String("Gateway")).toObject();
    const std::string headerName = gateway.value(QLatin1String("Header")).toString(QStringLiteral("Authorization")).toStdString();
    QByteArray value = QByteArray::fromStdString(request.get_header_value(headerName.c_str()));
    // The header wins: a page's first address may still name a token that has since been renewed.
    if (value.isEmpty() && tokenInQuery && request.has_param("token"))
        value = "Bearer " + QByteArray::fromStdString(request.get_param_value("token"));
    auto refuse = [&] {
        // A 401 status for the product's own gateway and an "unauthorized" description for an
        // outside one: either way the app knows to renew its token. The refusal says nothing of
        // what was asked for, not even whether it exists.
        response.status = 401;
        response.set_header("WWW-Authenticate", "Bearer error=\"invalid_token\"");
        const QJsonObject body{{QStringLiteral("Status"), status::Failed},
                               {QStringLiteral("Msg"), QStringLiteral("Unauthorized")},
                               {QStringLiteral("error"), QStringLiteral("invalid_token")},
                               {QStringLiteral("error_description"),
                                QStringLiteral("Unauthorized: the access token is invalid or has expired.")}};
        response.set_content(QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString(), kJson);
        return false;
    };
    // A request is answered for the user its token was issued to and nobody else: a server that
    // guessed the caller (the last user who signed in, say) would show one person's data to
    // another. Only a folder made for tests of the direct sign-in names a user for requests
    // without a token.
    if (value.isEmpty()) {
        *userName = m_data.anonymousUserName();
        return !userName->isEmpty() || refuse();
    }
    if (!value.toLower().startsWith("bearer "))
        return refuse();
    const auto user = m_tokens.userForAccessToken(value.mid(7));
    if (!user)
        return refuse();
    *userName = *user;
    return true;
}

void HttpFrontend::publisherRequest(const httplib::Request &request, httplib::Response &response)
{
    auto answer = [&](int httpStatus, const QJsonObject &body) {
        response.status = httpStatus;
        QByteArray text = QJsonDocument(body).toJson(QJsonDocument::Compact);
        // Sample data names the server's own images without knowing its port, and its origin
        // (no final "/") where the app appends a path, as for the Salesforce stand-in.
        text.replace("{{PublisherURL}}", m_baseUrl.toUtf8());
        text.replace("{{PublisherOrigin}}", m_baseUrl.chopped(1).toUtf8());
        response.set_content(text.toStdString(), kJson);
    };
    auto reject = [&](int httpStatus, const char *message) {
        answer(httpStatus, QJsonObject{{QStringLiteral("Status"), status::Failed},
                                       {QStringLiteral("Msg"), QLatin1String(message)}});
    };

    const auto purpose = purposeForPath(pathOf(request));
    if (!purpose || *purpose == 19)
        return reject(404, "Unknown method.");
    QString userName;
    // The two requests of a password reset come from someone who cannot sign in; they are
    // answered for nobody (neither looks at the caller).
    const bool forAnyone = *purpose == 14 || *purpose == 15;
    if (!forAnyone && !authorize(request, response, &userName))
        return;
    if (!header(request, "Content-Type").toLower().contains("application/json"))
        return reject(415, "The request body must be JSON.");
    if (header(request, "RequestID").isEmpty())
        return reject(400, "The request has no RequestID header.");
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(request.body), &error);
    if (error.error != QJsonParseError::NoError)
        return reject(400, "The request body is not JSON.");
    const QJsonValue body = document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    const PublisherService::Reply reply = m_service.handle(*purpose, body, userName);
    // The old password's tokens end with it: those of the user's other sessions and, after a
    // reset (which no session asks for), all of them. The session that changed it goes on.
    if (!reply.passwordChangedFor.isEmpty())
        m_tokens.endSessionsOf(reply.passwordChangedFor, forAnyone ? QByteArray() : bearerToken(request));
    answer(reply.httpStatus, reply.body);
}

void HttpFrontend::upload(const httplib::Request &request, httplib::Response &response)
{
    auto answer = [&](int httpStatus, int code, const char *message) {
        response.status = httpStatus;
        const QJsonObject body{{QStringLiteral("Status"), code}, {QStringLiteral("Msg"), QLatin1String(message)}};
        response.set_content(QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString(), kJson);
    };
    QString userName;
    if (!authorize(request, response, &userName))
        return;
    if (header(request, "RequestID").isEmpty())
        return answer(400, status::Failed, "The request has no RequestID header.");
    if (!header(request, "Content-Type").toLower().startsWith("image/jpeg"))
        return answer(415, status::Failed, "Only JPEG photos are accepted.");
    // The name comes from the device: it must stay one file inside the uploads folder.
    const QString fileName = QString::fromUtf8(header(request, "FileName"));
    if (!isSafeUploadName(fileName) || !fileName.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive))
        return answer(400, status::Failed, "The file name is not acceptable.");
    const std::string &body = request.body;
    if (body.size() < 3 || static_cast<unsigned char>(body[0]) != 0xFF
        || static_cast<unsigned char>(body[1]) != 0xD8 || static_cast<unsigned char>(body[2]) != 0xFF)
        return answer(415, status::Failed, "The body is not a JPEG image.");
    const QDir folder(m_data.uploadsFolder());
    folder.mkpath(QStringLiteral("."));
    // Every photo belongs to the user who sent it first: that user may send it again (a survey
    // sent once more does), nobody else may replace it. The record outlives the server, as the
    // photos do.
    std::lock_guard lock(m_uploadsMutex);
    const QString ownersPath = folder.filePath(QLatin1String(kUploadOwnersFile));
    QJsonObject owners;
    {
        QFile record(ownersPath);
        if (record.open(QIODevice::ReadOnly))
            owners = QJsonDocument::fromJson(record.readAll()).object();
    }
    const QString owner = owners.value(fileName).toString();
    const bool present = QFileInfo::exists(folder.filePath(fileName));
    if ((present || !owner.isEmpty()) && owner.compare(userName, Qt::CaseInsensitive) != 0)
        return answer(409, status::Failed, "A photo of this name belongs to another user.");
    if (owner.isEmpty()) {
        owners.insert(fileName, userName);
        QSaveFile record(ownersPath);
        if (!record.open(QIODevice::WriteOnly) || record.write(QJsonDocument(owners).toJson()) < 0 || !record.commit())
            return answer(500, status::Failed, "The photo could not be stored.");
    }
    QSaveFile file(folder.filePath(fileName));
    if (!file.open(QIODevice::WriteOnly) || file.write(body.data(), qint64(body.size())) != qint64(body.size())
        || !file.commit())
        return answer(500, status::Failed, "The photo could not be stored.");
    answer(201, status::Success, "");
}

void HttpFrontend::image(const httplib::Request &request, httplib::Response &response)
{
    QString userName;
    if (!authorize(request, response, &userName))
        return;
    const QString path = m_data.imagePath(QString::fromStdString(request.matches[1]));
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        response.status = 404;
        response.set_content("Not found\n", "text/plain; charset=utf-8");
        return;
    }
    const QString suffix = QFileInfo(path).suffix().toLower();
    const char *type = suffix == QLatin1String("png") ? "image/png"
        : (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) ? "image/jpeg"
        : suffix == QLatin1String("svg") ? "image/svg+xml" : "application/octet-stream";
    response.set_content(file.readAll().toStdString(), type);
}

void HttpFrontend::page(const httplib::Request &request, httplib::Response &response)
{
    const QString name = QString::fromStdString(request.matches[1]);
    // Pages that are nobody's data (the privacy policy) are open to anyone, signed in or not,
    // as a browser that knows nothing of the app's tokens shows them.
    const bool open = m_data.settings().value(QLatin1String("PublicPages")).toArray().contains(QJsonValue(name));
    QString userName;
    if (!open && !authorize(request, response, &userName, true))
        return;
    const QString path = m_data.pagePath(name);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        response.status = 404;
        response.set_content("Not found\n", "text/plain; charset=utf-8");
        return;
    }
    // A page carrying its token in the address must not hand it on to the sites it links. The
    // pages it links are asked for with the token in the request's header, never in a cookie:
    // cookies are not kept apart by port, so one would carry the token to every server of the
    // host.
    response.set_header("Referrer-Policy", "no-referrer");
    QByteArray text = file.readAll();
    text.replace("{{UserName}}", userName.toHtmlEscaped().toUtf8());
    response.set_content(text.toStdString(), "text/html; charset=utf-8");
}

void HttpFrontend::file(const httplib::Request &request, httplib::Response &response)
{
    QString userName;
    if (!authorize(request, response, &userName))
        return;
    const QString name = QString::fromStdString(request.matches[1]);
    // How a file is served beyond its bytes: "files/serving.json" maps a file's name to its
    // "type", its Content-Disposition "name" (and "inline" to show it in place), an answer
    // "status" and "unsized" (sent without a length).
    QJsonObject serving;
    {
        QFile table(QDir(m_data.folder()).filePath(QStringLiteral("files/serving.json")));
        if (table.open(QIODevice::ReadOnly))
            serving = QJsonDocument::fromJson(table.readAll()).object().value(name).toObject();
    }
    const QString path = name == QLatin1String("serving.json") ? QString() : m_data.filePath(name);
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isReadable()) {
        response.status = 404;
        response.set_content("Not found\n", "text/plain; charset=utf-8");
        return;
    }
    const QString suffix = info.suffix().toLower();
    const char *type = suffix == QLatin1String("pdf") ? "application/pdf"
        : (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) ? "image/jpeg"
        : suffix == QLatin1String("png") ? "image/png"
        : suffix == QLatin1String("txt") ? "text/plain; charset=utf-8"
        : (suffix == QLatin1String("html") || suffix == QLatin1String("htm")) ? "text/html; charset=utf-8"
        : suffix == QLatin1String("mp4") ? "video/mp4"
        : suffix == QLatin1String("doc") ? "application/msword"
        : suffix == QLatin1String("ppt") ? "application/vnd.ms-powerpoint"
        : suffix == QLatin1String("xls") ? "application/vnd.ms-excel"
        : (suffix == QLatin1String("numbers") || suffix == QLatin1String("zip")) ? "application/zip"
        : suffix == QLatin1String("docx") ? "application/vnd.openxmlformats-officedocument.wordprocessingml.document"
        : "application/octet-stream";
    const std::string contentType = serving.contains(QLatin1String("type"))
        ? serving.value(QLatin1String("type")).toString().toStdString()
        : std::string(type);
    const QString dispositionName = serving.value(QLatin1String("name")).toString(info.fileName());
    // A document meant to be read in a browser ("inline": true) is shown there, not saved.
    std::string disposition = serving.value(QLatin1String("inline")).toBool() ? "inline; filename=\"" : "attachment; filename=\"";
    for (const char c : dispositionName.toUtf8().toStdString())
        if (c != '"' && c != '\\' && c != '\r' && c != '\n')
            disposition += c;
    disposition += "\"";
    response.set_header("Content-Disposition", disposition);
    if (serving.contains(QLatin1String("status")))
        response.status = serving.value(QLatin1String("status")).toInt(200);
    // Read in pieces as the client takes them, so a large document never sits in memory.
    auto file = std::make_shared<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) {
        response.status = 404;
        response.set_content("Not found\n", "text/plain; charset=utf-8");
        return;
    }
    if (serving.value(QLatin1String("unsized")).toBool()) {
        response.set_chunked_content_provider(contentType, [file](size_t, httplib::DataSink &sink) {
            const QByteArray chunk = file->read(64 * 1024);
            if (chunk.isEmpty()) {
                sink.done();
                return true;
            }
            sink.write(chunk.constData(), size_t(chunk.size()));
            return true;
        });
        return;
    }
    const size_t size = size_t(file->size());
    response.set_content_provider(size, contentType, [file](size_t offset, size_t length, httplib::DataSink &sink) {
        if (!file->seek(qint64(offset)))
            return false;
        const QByteArray chunk = file->read(qint64(std::min<size_t>(length, 256 * 1024)));
        if (chunk.isEmpty())
            return false;
        sink.write(chunk.constData(), size_t(chunk.size()));
        return true;
    });
}

void HttpFrontend::token(const httplib::Request &request, httplib::Response &response)
{
    const TokenService::Reply reply = m_tokens.grant(header(request, "Content-Type"),
                                                     QByteArray::fromStdString(request.body));
    response.status = reply.httpStatus;
    // Token replies must never be cached on the way.
    response.set_header("Cache-Control", "no-store");
    response.set_content(QJsonDocument(reply.body).toJson(QJsonDocument::Compact).toStdString(), kJson);
}

void HttpFrontend::control(const httplib::Request &request, httplib::Response &response)
{
    auto answer = [&](int httpStatus, const QJsonObject &body) {
        response.status = httpStatus;
        response.set_content(QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString(), kJson);
    };
    if (!isLoopbackPeer(request))
        return answer(403, {{QStringLiteral("error"), QStringLiteral("control is for loopback peers only")}});

    const QString what = pathOf(request).mid(int(qstrlen(kControlPrefix)));
    const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
    if (what == QLatin1String("faults") && request.method == "DELETE") {
        m_faults.clear();
        return answer(200, {{QStringLiteral("faults"), 0}});
    }
    if (what == QLatin1String("faults")) {
        Fault fault;
        if (body.value(QLatin1String("purpose")).isDouble()) {
            const auto path = pathForPurpose(body.value(QLatin1String("purpose")).toInt());
            if (!path)
                return answer(400, {{QStringLiteral("error"), QStringLiteral("unknown purpose")}});
            fault.path = *path;
        } else {
            // "/" names the base address itself, which the reachability probe asks for.
            const QString path = body.value(QLatin1String("path")).toString();
            if (path.isEmpty())
                return answer(400, {{QStringLiteral("error"), QStringLiteral("no purpose or path")}});
            fault.path = path.startsWith(QLatin1Char('/')) ? path.mid(1) : path;
        }
        const QString kind = body.value(QLatin1String("fault")).toString();
        if (kind == QLatin1String("delay"))
            fault.kind = FaultKind::Delay;
        else if (kind == QLatin1String("hold"))
            fault.kind = FaultKind::Hold;
        else if (kind == QLatin1String("error"))
            fault.kind = FaultKind::HttpError;
        else if (kind == QLatin1String("close"))
            fault.kind = FaultKind::Close;
        else if (kind == QLatin1String("malformed"))
            fault.kind = FaultKind::Malformed;
        else
            return answer(400, {{QStringLiteral("error"), QStringLiteral("unknown fault")}});
        fault.delayMs = qBound(0, body.value(QLatin1String("delayMs")).toInt(), 600000);
        fault.httpStatus = body.value(QLatin1String("httpStatus")).toInt(500);
        if (body.value(QLatin1String("body")).isString())
            fault.body = body.value(QLatin1String("body")).toString().toUtf8();
        if (body.value(QLatin1String("contentType")).isString())
            fault.contentType = body.value(QLatin1String("contentType")).toString().toUtf8();
        if (body.value(QLatin1String("location")).isString())
            fault.location = body.value(QLatin1String("location")).toString().toUtf8();
        fault.remaining = qMax(0, body.value(QLatin1String("count")).toInt(1));
        m_faults.add(fault);
        return answer(200, {{QStringLiteral("faults"), m_faults.pendingRules()}});
    }
    if (what == QLatin1String("feedback") && request.method == "GET") {
        // The kept feedback, oldest first, each with the user it came from.
        QJsonArray kept;
        const QDir folder(m_data.feedbackFolder());
        for (const QFileInfo &entry : folder.entryInfoList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
            QFile file(entry.filePath());
            if (file.open(QIODevice::ReadOnly))
                kept.append(QJsonDocument::fromJson(file.readAll()).object());
        }
        return answer(200, {{QStringLiteral("feedback"), kept}});
    }
    if (what == QLatin1String("surveys") && request.method == "GET") {
        // The kept submissions by "ExecutionID", each as the device sent it.
        QJsonArray surveys;
        const QDir folder(m_data.surveysFolder());
        for (const QFileInfo &entry : folder.entryInfoList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
            QFile file(entry.filePath());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            surveys.append(QJsonObject{{QStringLiteral("ExecutionID"), entry.completeBaseName()},
                                       {QStringLiteral("Body"), QJsonDocument::fromJson(file.readAll()).object()}});
        }
        return answer(200, {{QStringLiteral("surveys"), surveys}});
    }
    if (what == QLatin1String("write-backs") && request.method == "GET") {
        // Every write-back accepted, across restarts of the server, with its body as sent.
        return answer(200, {{QStringLiteral("writeBacks"), m_service.acceptedWriteBacks()}});
    }
    if (what == QLatin1String("expire-tokens")) {
        m_tokens.expireTokens(body.value(QLatin1String("refreshTokens")).toBool());
        return answer(200, {});
    }
    if (what == QLatin1String("token-lifetime")) {
        m_tokens.setLifetime(qBound(0, body.value(QLatin1String("seconds")).toInt(), 86400));
        return answer(200, {});
    }
    if (what == QLatin1String("refresh-token-lifetime")) {
        m_tokens.setRefreshLifetime(qBound(0, body.value(QLatin1String("seconds")).toInt(), 365 * 86400));
        return answer(200, {});
    }
    if (what == QLatin1String("refresh-chain-lifetime")) {
        m_tokens.setChainLifetime(qBound(0, body.value(QLatin1String("seconds")).toInt(), 365 * 86400));
        return answer(200, {});
    }
    if (what == QLatin1String("release")) {
        m_faults.release();
        return answer(200, {});
    }
    if (what == QLatin1String("wait-held")) {
        const int count = qMax(1, body.value(QLatin1String("count")).toInt(1));
        const int timeout = qBound(0, body.value(QLatin1String("timeoutMs")).toInt(10000), 60000);
        return answer(200, {{QStringLiteral("held"), m_faults.waitForHeld(count, timeout)}});
    }
    if (what == QLatin1String("requests") && m_journal) {
        if (request.method == "DELETE")
            m_journal->clear();
        return answer(200, {{QStringLiteral("requests"), m_journal->entries()}});
    }
    if (what == QLatin1String("hub-registrations") && m_hub) {
        if (request.method == "DELETE")
            m_hub->clear();
        return answer(200, {{QStringLiteral("registrations"), m_hub->registrationsJson()}});
    }
    answer(404, {{QStringLiteral("error"), QStringLiteral("unknown control")}});
}

void HttpFrontend::hub(const httplib::Request &request, httplib::Response &response)
{
    if (!m_hub || QString::fromStdString(request.matches[1].str()) != m_hub->hubName()) {
        response.status = 404;
        return;
    }
    // What the client signed: this address without its query.
    const QString resource = QStringLiteral("http://%1%2").arg(QString::fromStdString(request.get_header_value("Host")),
                                                              QString::fromStdString(request.path));
    const QByteArray authorization = header(request, "Authorization");
    const FakeNotificationHub::Answer answer =
        request.method == "DELETE"
            ? m_hub->unregisterDevice(resource, authorization, QString::fromStdString(request.get_param_value("deviceToken")))
            : m_hub->registerDevice(resource, authorization, QByteArray::fromStdString(request.body));
    response.status = answer.httpStatus;
    response.set_content(answer.body.toStdString(), "application/atom+xml; charset=utf-8");
}

} // namespace samplepublisher
