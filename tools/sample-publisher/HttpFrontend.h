#pragma once

#include <QString>

#include <memory>
#include <mutex>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace samplepublisher {

class FakeNotificationHub;
class FaultInjector;
class PublisherData;
class PublisherService;
class RequestJournal;
class TokenService;

// The HTTP side of the sample publisher: the token endpoint, the publisher's method paths, the
// reachability probe, images and photo uploads, and the loopback-only control routes of the
// fault injection.
class HttpFrontend
{
public:
    // journal may be null: requests are then not recorded.
    HttpFrontend(PublisherData &data, PublisherService &service, TokenService &tokens,
                 FaultInjector &faults, RequestJournal *journal);
    ~HttpFrontend();

    // Serves HTTPS with the certificate and key (PEM files) instead of HTTP; before bind().
    // False when they cannot be used.
    bool useTls(const QString &certificatePath, const QString &keyPath);
    // Binds the address; port 0 picks a free one. Gives the bound port, or -1.
    int bind(const QString &host, int port);
    // Serves until stop() is called from another thread.
    bool run();
    void stop();
    // The notification hub answered under /hub/; none when not given.
    void setNotificationHub(FakeNotificationHub *hub) { m_hub = hub; }

private:
    void installRoutes();
    bool applyFault(const httplib::Request &request, httplib::Response &response);
    // The user a publisher request is served for; false after answering 401 itself. A web page
    // may also bring its token as the query value "token", as the app's web-page tab sends it.
    bool authorize(const httplib::Request &request, httplib::Response &response, QString *userName,
                   bool tokenInQuery = false);
    // The bearer token of the request's gateway header; empty when it has none.
    QByteArray bearerToken(const httplib::Request &request) const;
    void publisherRequest(const httplib::Request &request, httplib::Response &response);
    void upload(const httplib::Request &request, httplib::Response &response);
    void image(const httplib::Request &request, httplib::Response &response);
    // A document of the data folder's files/, streamed from the disk (some are hundreds of MB).
    void file(const httplib::Request &request, httplib::Response &response);
    // A page of the data folder's pages/, greeting the user its token was issued to
    // ("{{UserName}}", escaped).
    void page(const httplib::Request &request, httplib::Response &response);
    void token(const httplib::Request &request, httplib::Response &response);
    void control(const httplib::Request &request, httplib::Response &response);
    void hub(const httplib::Request &request, httplib::Response &response);

    PublisherData &m_data;
    PublisherService &m_service;
    TokenService &m_tokens;
    FaultInjector &m_faults;
    RequestJournal *m_journal;
    FakeNotificationHub *m_hub = nullptr;
    std::unique_ptr<httplib::Server> m_server;
    // Uploads of several users may arrive at once; who owns a name is decided one at a time.
    std::mutex m_uploadsMutex;
    QString m_baseUrl;
    QString m_scheme = QStringLiteral("http");
};

} // namespace samplepublisher
