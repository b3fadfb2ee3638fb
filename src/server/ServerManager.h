#pragma once

#include "platform/foundation/Error.h"
#include "platform/net/Session.h"
#include "server/ServerPurpose.h"

#include <QByteArray>
#include <QMutex>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class ServerRequest;
class ZLImageAsset;

// The one client of the publisher's JSON interface and of the authentication gateway: the
// values it derives from the store, the settings list, the skin and the managed configuration,
// its networking sessions (one per kind of work), their cancellation, request construction and
// the gateway sign-in.
//
// No setting is kept: every value is read anew from its source at each use. Sessions are made on
// first use and replaced only by the cancel operations. Calls come from the main thread; every
// session delivers on a queue of its own, never the main thread.
class ServerManager
{
public:
    using SessionRef = platform::net::SessionRef;
    using GatewayCompletion = std::function<void(const platform::Error &error)>;

    static constexpr qint64 maxPollingCount = 20;
    static constexpr double pollingInterval = 2.0;
    static inline const QString kServerManagerParametersActive = QStringLiteral("isQActive");
    static inline const QString ErrorDomain = QStringLiteral("Zenlark");
    static constexpr int ErrorCode = 555;

    static ServerManager &defaultManager();

    // Puts the skin's production address back into the store unless the current organization
    // address is one of the user's saved publisher addresses.
    static void resetProdUrl();

    // The publisher base address, always ending with "/".
    QString baseUrl() const;
    QString hostUrl() const;
    bool isHostValid() const;
    // Seconds; "TimeOut" of the settings list when it is a positive whole number, else 60.
    double timeOut() const;
    QString appVersion() const;
    QString userName() const;
    QString password() const;
    bool useGateway() const;

    // The sample account of the build (its user name is an e-mail address).
    static QString sampleAccountUserName();
    static QString sampleAccountPassword();

    platform::net::SessionConfiguration sessionConfiguration();
    void setSessionConfiguration(const platform::net::SessionConfiguration &configuration);

    SessionRef serverDataSession();
    void setServerDataSession(SessionRef session);
    SessionRef serverParametersSession();
    void setServerParametersSession(SessionRef session);
    SessionRef serverParametersSearchSession();
    void setServerParametersSearchSession(SessionRef session);
    SessionRef pollingSession();
    void setPollingSession(SessionRef session);
    SessionRef serverImagesSession();
    void setServerImagesSession(SessionRef session);
    SessionRef serverHEADSession();
    void setServerHEADSession(SessionRef session);
    SessionRef uploadSession();
    void setUploadSession(SessionRef session);
    // Each read makes a new session.
    SessionRef serverSession();
    SessionRef serverQSession();
    SessionRef newUploadSession();

    // A POST of `body` to `url` with the JSON content headers, a fresh requestID and no gateway
    // header; none when the text is not a URL.
    std::shared_ptr<ServerRequest> dataRequestToUrl(const QString &url, const QByteArray &body);
    // The base address followed by the purpose's method path.
    QString urlForPurpose(ServerPurpose purpose) const;
    // The same for a bare integer; none outside 0 to 20.
    std::optional<QString> urlForPurpose(qint64 purpose) const;

    void cancelPolling();
    // Cancels the first running parameter-list request tagged `identifier`. `comp` runs once:
    // at once for the empty identifier, else on the parameter session's queue.
    void cancelParameterTaskWithID(const QString &identifier, std::function<void()> comp);
    // Data, parameter-list, image and probe tasks; polling, search and uploads go on.
    void cancelAllTasks();
    void cancelDataTasks();
    void cancelImagesTasks();
    void cancelHeadTasks();
    void cancelParametersTasks();
    void cancelParametersSearchTask();

    // "Error receiving data", a new object on every read.
    static platform::Error generalError();
    // Domain "Zenlark", code 555, the text as its description.
    static platform::Error errorWithDescription(const QString &description);

    // The network activity indicator: one switch, no count.
    void turnStatusBarNetIndicatorOn(bool on);
    bool isNetworkActivityIndicatorVisible() const { return m_networkIndicator.load(); }

    // Exchanges a user name and password for gateway tokens at the selected authentication
    // server and stores them. `completion` gets no error when signed in. A missing setting is
    // reported before this returns; reply outcomes arrive on the main queue; a cancelled
    // request reports nothing.
    void authenticateGatewayUsername(const QString &username, const QString &password, GatewayCompletion completion);

    // Percent-encodes every character but the ASCII letters and digits, byte by byte in UTF-8.
    static QString urlQueryParameterValueSpecialCharactersEncoded(const QString &text);

    // --- Photo upload (ServerManager+Upload.cpp) ---
    using UploadProgress = std::function<void(qint64 done, qint64 total)>;
    // None when every photo arrived, else the photos that did not, in the order given.
    using UploadCompletion = std::function<void(const std::optional<QList<ZLImageAsset>> &failed)>;
    // Sends each photo as a JPEG of its own to the upload method, all at once, on a session of
    // the call's own: a later upload and the cancel operations leave it running. `progress`
    // gets (0, total) before anything is sent, then (arrived so far, total) after each arrival,
    // from a background queue; `completion` runs once on the main queue. Only HTTP 200 and 201
    // count as arrived.
    void uploadImagesAssets(const QList<ZLImageAsset> &assets, UploadProgress progress, UploadCompletion completion);
    // --- end of photo upload ---

private:
    ServerManager();

    SessionRef sessionField(SessionRef &field, SessionRef (ServerManager::*make)());
    void replaceSession(SessionRef &field, SessionRef (ServerManager::*make)());
    SessionRef makeSession();

    // Gateway sign-in (ServerManager+GateWay.cpp).
    void authenticateTagUsername(const QString &username, const QString &password, GatewayCompletion completion);
    void authenticateZlGatewayUsername(const QString &username, const QString &password, GatewayCompletion completion);
    void sendGatewayPasswordGrant(const QString &username, const QString &password, bool tagMethod,
                                  GatewayCompletion completion);
    QByteArray tagAuthenticationBoby(const QString &username, const QString &password) const;
    QByteArray zlAuthenticationBoby(const QString &username, const QString &password) const;
    std::shared_ptr<platform::net::Request> tagRequestWithBody(const QByteArray &body) const;
    std::shared_ptr<platform::net::Request> zlRequestWithBody(const QByteArray &body) const;
    void handleGatewayTokenReply(const QByteArray &data, const platform::Error &error,
                                 const GatewayCompletion &completion);

    mutable QMutex m_mutex;
    std::optional<platform::net::SessionConfiguration> m_sessionConfiguration;
    std::shared_ptr<platform::net::SessionDelegate> m_sessionDelegate;
    SessionRef m_serverDataSession;
    SessionRef m_serverParametersSession;
    SessionRef m_serverParametersSearchSession;
    SessionRef m_pollingSession;
    SessionRef m_serverImagesSession;
    SessionRef m_serverHEADSession;
    SessionRef m_uploadSession;
    std::atomic<bool> m_networkIndicator{false};
};
