#pragma once

#include "platform/foundation/Error.h"
#include "platform/net/Session.h"
#include "platform/foundation/NotificationCenter.h"
#include "Model/CoreData/DispatchStatus.h"
#include "server/ServerPurpose.h"
#include "server/ZLAuthStatus.h"

#include <QByteArray>
#include <QImage>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMutex>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QObject;
class ServerRequest;
class ZLImageAsset;

// One request to the publisher that its caller can cancel alone. Cancelled, its completion runs
// once with the cancelled outcome.
class ServerCall
{
public:
    // At the tap: the transfer ends and its completion runs with the cancelled outcome, whatever
    // the transfer still brings. Main thread only.
    void cancel();
    bool isCancelled() const { return m_cancelled; }

private:
    friend class ServerManager;
    bool m_cancelled = false;
    platform::net::TaskRef m_task;
};
using ServerCallRef = std::shared_ptr<ServerCall>;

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
    // A decoded reply gives (reply, response, no error); every failure (none, none, error).
    using ReplyCompletion = std::function<void(const std::optional<QJsonObject> &reply,
                                               const std::optional<platform::net::Response> &response,
                                               const platform::Error &error)>;
    using AuthCompletion =
        std::function<void(ZLAuthStatus status, const std::optional<QString> &message, const platform::Error &error)>;
    // Asks the user to sign in to the gateway again: `completion` after a successful new
    // sign-in, `cancel` when the user gives up. The login screens register it.
    using CredentialPrompt =
        std::function<void(const QString &defaultUserName, std::function<void()> cancel, std::function<void()> completion)>;

    static constexpr qint64 maxPollingCount = 20;
    static constexpr double pollingInterval = 2.0;
    static inline const QString kServerManagerParametersActive = QStringLiteral("isQActive");
    static inline const QString kOperationsPost = QStringLiteral("operationsPost");
    // Whether parameter list requests are in flight, as a kOperationsPost notification says it
    // under kServerManagerParametersActive (a Boolean or a number); none when it says nothing
    // readable.
    static std::optional<bool> parametersActiveIn(const QVariantMap &userInfo);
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
    // A publisher that answers 401 to a token just issued (and renewed) by the chosen
    // authentication server does not take that server's tokens: the sign-in says which server
    // refused and what to check, rather than the bare "Unauthorized" of the refusal.
    QString tokenRefusedByPublisherMessage() const;
    // Whether a reply is the publisher's refusal of the gateway's token (only in gateway mode).
    bool isTokenRefusal(const std::optional<platform::net::Response> &response) const;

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

    // A POST of `body` to `url` with the JSON content headers, `requestID` (a fresh one when
    // null) and no gateway header; none when the text is not a URL.
    std::shared_ptr<ServerRequest> dataRequestToUrl(const QString &url, const QByteArray &body,
                                                    const QString &requestID = QString());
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
    // The outcome of a cancelled request (-999 of the network's domain): every completion runs
    // once, also on cancel, and a caller that has nothing to say for a cancel drops it itself.
    static platform::Error cancelledError();
    static bool isCancelled(const platform::Error &error);
    // Domain "Zenlark", code 555, the text as its description.
    static platform::Error errorWithDescription(const QString &description);

    // The network activity indicator: one switch, no count.
    void turnStatusBarNetIndicatorOn(bool on);
    bool isNetworkActivityIndicatorVisible() const { return m_networkIndicator.load(); }

    // Exchanges a user name and password for gateway tokens at the selected authentication
    // server and stores them. `completion` gets no error when signed in. A missing setting is
    // reported before this returns; reply outcomes arrive on the main queue; a cancelled
    // request reports the cancelled outcome.
    void authenticateGatewayUsername(const QString &username, const QString &password, GatewayCompletion completion);

    // Renews the gateway access token with the refresh-token grant and stores the new set.
    // `completion` runs on the main queue: no error once new tokens are stored or the user has
    // signed in again through the credential prompt (only when `demandCreds`), else the error (the
    // cancelled outcome for a cancelled transfer). Renewals that overlap share one request and
    // one prompt.
    void refreshGatewayToken(GatewayCompletion completion, bool demandCreds);
    // The process ends: cancels every task and ends the completions that wait on a renewal
    // (behind a credential prompt) with the cancelled outcome, each once, then lets them go with
    // the screens they hold: on the main queue (at once when called there), while the application
    // still runs, never in the exit handlers. As for any cancel, no caller alerts.
    void endPendingWork();
    // nullptr removes the prompt; a refusal that would open it then ends as "Unauthorized".
    static void setCredentialPrompt(CredentialPrompt prompt);

    // Posts `bodyObject` as JSON to the purpose's address, renewing an expired or refused gateway
    // token first (at most once per call), and hands the decoded reply to `completion` on the
    // main queue; a cancelled request answers the cancelled outcome. The reply's "Status" is the caller's to
    // judge with isStatusSuccess.
    void requestForPurpose(ServerPurpose purpose, const QJsonValue &bodyObject, ReplyCompletion completion);
    // The same for a bare integer; one outside 0 to 20 ends with generalError.
    void requestForPurpose(qint64 purpose, const QJsonValue &bodyObject, ReplyCompletion completion);
    // The same with a handle that cancels this request and no other (the cancel operations
    // above reach it too).
    ServerCallRef startRequestForPurpose(ServerPurpose purpose, const QJsonValue &bodyObject, ReplyCompletion completion);
    // Exactly the application statuses that mean success.
    static bool isStatusSuccess(qint64 status);
    // The publisher could not be reached at all: no network (-1009), nothing listening at the
    // address (-1004) or a name that does not resolve (-1003). On a desktop a stopped or
    // unplugged server gives the latter two, so all three lead where "no connection" leads:
    // offline entry, the stored report, the action kept for later. Any answer of the server
    // (a refusal or a time-out among them) is not this.
    static bool isServerUnreachable(const platform::Error &error);
    // What a person is told when such a failure leaves nothing to show from the store: "The
    // Internet connection appears to be offline." for a missing network (or no error), else the
    // error's own description ("Could not connect to the server.", ...), since the network is
    // there and only the publisher is not.
    static QString unreachableMessage(const platform::Error &error);

    // "operationsPost" on the main queue: whether parameter-list requests are in flight.
    static void registerForParametersUpdates(const QObject *observer, platform::NotificationCenter::Handler handler);
    static void unRegisterForParametersUpdates(const QObject *observer);

    // The sign-in rules: the password expiry (for the "zl" gateway method) and the app version.
    // `completion` runs once on the main queue; a cancelled request answers Failed with the
    // cancelled outcome.
    void validateRules(AuthCompletion completion);
    void checkPassword(AuthCompletion completion);

    // Posts `bodyObject` (with a fresh "RequestID" in a dictionary body) to the purpose's
    // address and waits for the reply on the calling worker: the decoded reply, or the empty
    // dictionary for every failure. No token renewal, retry or performance record. Refused
    // with a logged error on the main thread, which must never wait for the network.
    QJsonObject syncRequestForPurpose(ServerPurpose purpose, const QJsonValue &bodyObject);
    QJsonObject syncRequestForPurpose(qint64 purpose, const QJsonValue &bodyObject);
    // The same, telling a failure apart from a reply: `error` is set when the request was
    // refused or cancelled, no reply came within the time-out, the HTTP status is not 2xx, or
    // the body is not a JSON dictionary. A dictionary sent with a refusing status still comes
    // back, as from the variant above; the error says it is no reply to keep.
    QJsonObject syncRequestForPurpose(ServerPurpose purpose, const QJsonValue &bodyObject, platform::Error *error);

    // A HEAD probe of the publisher base address; `completion` runs once on the main queue with
    // true only when the publisher answered (with any HTTP status). A time-out, a refused
    // connection or no network is offline; an unusable base address is offline at once. It goes
    // with the token through sendWithCredentials; a renewal that could not reach the gateway is
    // offline, one the gateway refused is online.
    void isConnectedToPublisher(std::function<void(bool online)> completion);
    // One HEAD request, with the token through sendWithCredentials when the address is on the
    // publisher's or the gateway's origin; `completionHandler` runs on the HEAD session's queue,
    // with the renewal's error when the token could not be renewed. Nothing happens for a text
    // that is no URL.
    void headRequestToUrl(const QString &url, platform::net::DataCompletion completionHandler);
    // The first of the text, "https://" + text and "http://" + text that answers a HEAD probe,
    // with the probe's response; (none, error, none) otherwise. Only http and https addresses
    // are probed ("Unsupported URL" for others), and a certificate error or a token that could
    // not be renewed ends the check. Runs on the HEAD session's queue,
    // except the immediate "Unsupported URL" ending.
    void correctUrlIfExists(const QString &url,
                            std::function<void(const std::optional<QString> &url, const platform::Error &error,
                                               const std::optional<platform::net::Response> &response)>
                                completion);

    // Loads an image; `completion` runs once on the main queue with the image, or a null image
    // for a failed load or bytes that are no image. Nothing is called for a text that is no URL
    // or a cancelled load. The gateway headers go only to the publisher's and the gateway's
    // origins, never to another host an image address names; there the token is renewed as for
    // every publisher request (sendWithCredentials), and a failed renewal gives a null image
    // after the credential prompt has had its say.
    void loadImageFromUrl(const QString &url, std::function<void(const QImage &image)> completion);
    // Makes the client the screens' image loader (ZLImageLoader); the client does it when it is
    // first made, start-up may do it earlier.
    static void registerImageLoader();
    // Lets the credential store's Salesforce clearing reach the process's response caches and
    // its shared cookies (ZLCredentialHelper::setSalesforceCookieClearer); the client does it
    // when it is first made, start-up does it earlier.
    static void registerCredentialClearing();

    // --- Transfers beside the JSON engine: pictures, probes, downloads (ServerManager+Transfer.cpp) ---
    // One sending of such a transfer: it sends `request` and, once the answer has come, hands its
    // HTTP status (0 without one) to `answered` before reporting anything. False means the token
    // is being renewed and the request goes again: this sending then reports nothing.
    using TransferSend = std::function<void(const std::shared_ptr<platform::net::Request> &request,
                                            std::function<bool(int httpStatus)> answered)>;
    // Whether a request to `url` carries the user's credentials: the gateway is in use and the
    // address has the publisher's or the gateway's origin.
    bool carriesCredentials(const QUrl &url) const;
    // Sends `request` through `send` as the JSON engine sends its requests: to the publisher's or
    // the gateway's origin with the gateway headers, after renewing a token that has expired,
    // and after a 401 from there renewing it once and sending once more. Any other address goes
    // as it is, without a token and without renewal, as does every request while no token is
    // stored. A renewal that fails (the credential prompt
    // has had its say when the gateway refused) ends the transfer: `renewalFailed` gets its
    // error on the main queue and nothing more is sent. A renewal that is cancelled ends it
    // without a word, as a cancelled transfer does.
    void sendWithCredentials(const std::shared_ptr<ServerRequest> &request, TransferSend send,
                             std::function<void(const platform::Error &error)> renewalFailed);
    // A download through `session` sent as sendWithCredentials sends: `finished` runs once with
    // the download's answer, `renewalFailed` when the token could not be renewed.
    void downloadWithCredentials(const std::shared_ptr<ServerRequest> &request, const platform::net::SessionRef &session,
                                 platform::net::DownloadProgress progress, platform::net::DownloadCompletion finished,
                                 std::function<void(const platform::Error &error)> renewalFailed);

    // --- Web pages: the web views' requests to the publisher (ServerManager+Transfer.cpp) ---
    // The headers a web view adds to its request for `url`: the gateway headers of every
    // publisher request for the publisher's and the gateway's origins, none for any other address
    // (another host, another port, another scheme).
    QList<QPair<QByteArray, QByteArray>> pageRequestHeaders(const QUrl &url) const;
    // Before a web view loads `url`, or loads it again after that origin refused it
    // (`refused`): `ready` runs once on the main queue, with no error when the page may go,
    // with the error when it may not. Nothing is renewed, and `ready` runs at once, for an
    // address that gets no credentials, while no token is stored, or before a first load while
    // the token has not expired; a refused page of such an address, or without a stored token,
    // gets "Unauthorized". Else
    // the token is renewed first (a refused renewal brings the credential prompt) and `ready`
    // gets the renewal's outcome; a cancelled renewal gives the cancelled outcome.
    void renewPageCredentials(const QUrl &url, bool refused, std::function<void(const platform::Error &error)> ready);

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

    // --- Write-back status polling (ServerManager+Polling.cpp) ---
    using PollingCompletion = std::function<void(DispatchStatus status, const QString &message)>;
    // Asks the publisher for the state of write-back `WBID` one interval after the call and one
    // interval after each reply that leaves it unfinished, at most maxPollingCount + 1 times in
    // all (counting from `startCount`). `comp` runs once on the main queue with `completed` or
    // `failed` and a message: failed also when the polls run out without a result, when the
    // publisher does not handle the write-back, and when a status request fails. cancelPolling
    // ends the chain without a report, whether its request is in flight or it waits for the
    // next poll (after a sign-out no poll may go out for the user who left).
    // `cellDataDict` ("DataItemID", "RowID", "ColumnID", "UpdateID") names the data cell whose
    // write-back status records the outcome (2 success, 3 failed) before `comp` runs; cell data
    // that names no stored cell is passed over and the outcome still reported.
    void startPollingForWBID(qint64 WBID, const QString &actionName, qint64 startCount,
                             const std::optional<QVariantMap> &cellDataDict, PollingCompletion comp);
    // The delay before each status request, pollingInterval unless a test set a shorter one
    // (a value of 0 or less puts pollingInterval back).
    double pollingDelay() const;
    // Which cancelPolling a chain started after.
    quint64 pollingGeneration() const { return m_pollingGeneration.load(); }
    void setPollingIntervalForTesting(double seconds);
    // --- end of write-back status polling ---

private:
    ServerManager();

    // baseUrl, timeOut and dataRequestToUrl with the settings list already read: a request reads
    // it once.
    QString baseUrlFrom(const QVariantMap &settings) const;
    static double timeOutFrom(const QVariantMap &settings);
    std::shared_ptr<ServerRequest> dataRequestToUrl(const QString &url, const QByteArray &body,
                                                    const QString &requestID, double timeOut);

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

    // Token refresh (ServerManager+Refresh.cpp).
    void refreshTagToken(GatewayCompletion completion, bool demandCreds);
    void refreshZlToken(GatewayCompletion completion, bool demandCreds);
    void sendRefreshGrant(bool tagMethod, bool demandCreds);
    QByteArray tagRefreshTokenBoby() const;
    QByteArray zlRefreshTokenBoby() const;
    void handleRefreshReply(const QByteArray &data, const platform::Error &error, bool tagMethod, bool demandCreds);
    void finishRefresh(const platform::Error &error);

    // Request engine (ServerManager+Engine.cpp).
    void sendForPurpose(ServerPurpose purpose, const QJsonValue &bodyObject, ReplyCompletion completion,
                        bool refreshed, const ServerCallRef &handle = nullptr);
    bool tokenCountsAsExpired() const;
    void postParametersUpdated(bool active);
    bool isCurrentParametersSession(const SessionRef &session) const;

    mutable QMutex m_mutex;
    // The publisher address as the main thread last read it, for reads on other threads.
    mutable QString m_lastMainBaseUrl;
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
    std::atomic<double> m_pollingIntervalForTesting{0.0};
    // Raised by cancelPolling: a chain started under an older value sends no further poll.
    std::atomic<quint64> m_pollingGeneration{0};

    // The renewal in flight and the callers waiting on it; the access token that a renewal gave
    // without a lifetime, which counts as valid until the publisher refuses it.
    mutable QMutex m_refreshMutex;
    bool m_refreshRunning = false;
    QList<GatewayCompletion> m_refreshWaiters;
    QString m_tokenValidUntilRefused;
};
