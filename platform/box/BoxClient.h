#pragma once

#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::net {
class Request;
class Session;
class Task;
} // namespace platform::net

namespace platform::secure {
class SecureStore;
}

namespace platform::box {

// The signed-in Box user.
struct BoxUser
{
    QString identifier;
    QString name;
    QString login;
};

// A file stored in a Box folder.
struct BoxFile
{
    QString identifier;
    QString name;
    qint64 size = 0;
};

// Where the Box service answers: the public service, or under $ZENLARK_BOX_URL when set
// (".../oauth2/authorize", ".../oauth2/token", ".../api/2.0/", ".../upload/api/2.0/", as the
// sample publisher's "/box/" serves them), or as set.
struct BoxAddresses
{
    // The addresses under one base.
    static BoxAddresses under(const QUrl &base);

    QUrl authorizeUrl{QStringLiteral("https://account.box.com/api/oauth2/authorize")};
    QUrl tokenUrl{QStringLiteral("https://api.box.com/oauth2/token")};
    QUrl apiUrl{QStringLiteral("https://api.box.com/2.0/")};
    QUrl uploadUrl{QStringLiteral("https://upload.box.com/api/2.0/")};
};

// One item of a folder listing or a search.
struct BoxItem
{
    enum class Type { File, Folder, WebLink };
    Type type = Type::File;
    QString identifier;
    // Null when the service sent none.
    QString name;
    qint64 size = 0;

    bool isFolder() const { return type == Type::Folder; }
};

// A page of items: where it starts in the whole list and how long that list is.
struct BoxItemsPage
{
    QList<BoxItem> items;
    qint64 offset = 0;
    qint64 totalCount = 0;
};

class BoxClient;

// One download of a file into a local path, made by the client and performed once. The file
// appears at the path only once all of it has arrived; a failed or cancelled download leaves
// nothing there.
class BoxFileDownloadRequest
{
public:
    const QString &fileID() const { return m_fileID; }
    const QString &destinationPath() const { return m_destinationPath; }
    bool isCancelled() const { return m_cancelled; }

private:
    friend class BoxClient;
    QString m_fileID;
    QString m_destinationPath;
    bool m_cancelled = false;
    bool m_performed = false;
    bool m_refreshed = false;
    int m_redirects = 0;
    std::shared_ptr<platform::net::Task> m_task;
    std::function<void(qint64, qint64)> m_progress;
    std::function<void(const Error &)> m_completion;
};
using BoxFileDownloadRequestRef = std::shared_ptr<BoxFileDownloadRequest>;

// One upload of a file into a folder, made by the client and performed once.
class BoxFileUploadRequest
{
public:
    const QString &folderID() const { return m_folderID; }
    const QString &fileName() const { return m_fileName; }
    const QByteArray &data() const { return m_data; }
    bool isCancelled() const { return m_cancelled; }

private:
    friend class BoxClient;
    QString m_folderID;
    QString m_fileName;
    QByteArray m_data;
    bool m_cancelled = false;
    bool m_performed = false;
    bool m_refreshed = false;
    // The most of the body reported sent: progress never goes back (a second try after a renewed
    // token sends it again).
    qint64 m_lastSent = 0;
    std::shared_ptr<platform::net::Task> m_task;
    std::function<void(const std::optional<BoxFile> &, const Error &)> m_completion;
};
using BoxFileUploadRequestRef = std::shared_ptr<BoxFileUploadRequest>;

// The process's Box content client. One client identity (identifier and secret) at a time; its
// tokens live in the secure store and are forgotten when another identity is registered. Runs on
// the main thread; every completion runs exactly once on the main queue. The secret and the
// tokens are never logged.
class BoxClient
{
public:
    static inline const QString ErrorDomain = QStringLiteral("BoxContentErrorDomain");
    enum ErrorCode {
        Cancelled = 1,          // the user cancelled the sign-in or the request
        NoClient = 2,           // no client identity registered
        SignInRefused = 3,      // the service or the user refused the sign-in
        Unauthorized = 4,       // the tokens were refused and could not be renewed
        NameInUse = 5,          // a file of that name is already in the folder
        ServiceError = 6,       // any other refusal of the service
        NetworkError = 7,       // the service could not be reached
        UnsafeAddress = 8,      // an address that is not http or https
        NotFound = 9,           // no such item (any more)
        WriteFailed = 10,       // the downloaded file could not be written
    };

    // Secure-store keys of the tokens and of the identity they belong to.
    static inline const QString kAccessTokenKey = QStringLiteral("zlboxaccesstoken");
    static inline const QString kRefreshTokenKey = QStringLiteral("zlboxrefreshtoken");
    static inline const QString kTokenClientKey = QStringLiteral("zlboxtokenclient");

    // Shows the service's sign-in page and answers with the address the service redirected to
    // (which carries the code or the error), or with an error (a cancel among them). The prompt
    // chooses the address it listens at and gets the page's address for it from `pageFor`.
    using AuthorizeUrlFor = std::function<QUrl(const QUrl &redirectUri)>;
    using SignInPrompt = std::function<void(const AuthorizeUrlFor &pageFor,
                                            std::function<void(const QUrl &redirected, const Error &error)> done)>;
    using AuthenticateCompletion = std::function<void(const std::optional<BoxUser> &user, const Error &error)>;
    using UploadProgress = std::function<void(qint64 bytesSent, qint64 bytesExpected)>;
    using UploadCompletion = std::function<void(const std::optional<BoxFile> &file, const Error &error)>;
    using ItemsCompletion = std::function<void(const std::optional<BoxItemsPage> &page, const Error &error)>;
    using DeleteCompletion = std::function<void(const Error &error)>;
    using FolderCompletion = std::function<void(const std::optional<BoxItem> &folder, const Error &error)>;
    using DownloadProgress = std::function<void(qint64 bytesReceived, qint64 bytesExpected)>;
    using DownloadCompletion = std::function<void(const Error &error)>;

    static BoxClient &defaultClient();

    // Registers the identity for the process; another than the tokens were issued to drops them.
    void setClientID(const QString &clientID, const QString &clientSecret);
    QString clientID() const { return m_clientID; }
    void setAddresses(const BoxAddresses &addresses) { m_addresses = addresses; }
    const BoxAddresses &addresses() const { return m_addresses; }
    void setSignInPrompt(SignInPrompt prompt) { m_prompt = std::move(prompt); }
    bool hasSignInPrompt() const { return bool(m_prompt); }
    // Null goes back to the process-wide store.
    void setSecureStore(platform::secure::SecureStore *store) { m_store = store; }

    // Signs in: with the stored tokens when the service takes them (renewing the access token
    // once when needed), else through the sign-in page.
    void authenticate(AuthenticateCompletion completion);
    // Forgets the tokens.
    void signOut();

    BoxFileUploadRequestRef fileUploadRequestToFolder(const QString &folderID, const QByteArray &data,
                                                      const QString &fileName) const;
    // Sends the file; `progress` runs on the main queue, and tells that all of it has gone once
    // the service has it (the session reports no progress of a body it sends). A refused access
    // token is renewed once.
    void perform(const BoxFileUploadRequestRef &request, UploadProgress progress, UploadCompletion completion);
    // The request ends at once with Cancelled.
    void cancel(const BoxFileUploadRequestRef &request);

    // A page of the folder's items, `limit` (1 to 1,000) from `offset`. Items without an
    // identifier are left out. `completion` runs once on the main queue.
    void folderItems(const QString &folderID, qint64 offset, int limit, ItemsCompletion completion);
    // The folder itself (its name). `completion` runs once on the main queue.
    void folderInfo(const QString &folderID, FolderCompletion completion);
    // Items whose names hold `query`, in the folder and below it.
    void search(const QString &query, const QString &ancestorFolderID, qint64 offset, int limit, ItemsCompletion completion);
    // Deletes a file or web link (folders are not deleted here).
    void deleteItem(const BoxItem &item, DeleteCompletion completion);

    // None without a file identifier or a path.
    BoxFileDownloadRequestRef fileDownloadRequest(const QString &fileID, const QString &destinationPath) const;
    // Fetches the file. The service's redirects are followed here, one by one: the bearer token
    // goes only to the service's own API origin, and a redirect from https to http is refused.
    // `progress` runs on the main queue; `completion` once, on the main queue.
    void perform(const BoxFileDownloadRequestRef &request, DownloadProgress progress, DownloadCompletion completion);
    // The request ends at once with Cancelled; what had arrived is thrown away.
    void cancel(const BoxFileDownloadRequestRef &request);

    static Error error(ErrorCode code, const QString &description);

private:
    BoxClient();
    platform::secure::SecureStore &store() const;
    platform::net::Session &session();
    // Sends the request; `answered` runs on the main queue with the status (0 when no response
    // came), the body and the transport's failure.
    void sendOnMain(std::shared_ptr<platform::net::Request> request,
                    std::function<void(int status, const QByteArray &body, const Error &transport)> answered);
    QString storedToken(const QString &key) const;
    void storeTokens(const QString &access, const QString &refresh);
    void fetchUser(bool mayRefresh, AuthenticateCompletion completion);
    void refreshTokens(std::function<void(const Error &)> completion);
    void signInWithPage(AuthenticateCompletion completion);
    void exchangeCode(const QString &code, const QUrl &redirectUri, AuthenticateCompletion completion);
    void tokenRequest(const QByteArray &form, std::function<void(const Error &)> completion);
    void send(const BoxFileUploadRequestRef &request, const UploadProgress &progress);
    void finish(const BoxFileUploadRequestRef &request, const std::optional<BoxFile> &file, const Error &error);
    void itemsRequest(const QUrl &url, bool mayRefresh, ItemsCompletion completion);
    void deleteRequest(const QUrl &url, bool mayRefresh, DeleteCompletion completion);
    void folderRequest(const QUrl &url, bool mayRefresh, FolderCompletion completion);
    enum class ApiVerb { Get, Delete };
    // An answer of the API: its status, whether the network reported no error, its JSON body,
    // and the error it stands for when it is not the one asked for.
    struct ApiAnswer
    {
        int status = 0;
        bool clean = false;
        QJsonObject body;
        Error failure;
    };
    // A call to the API with the stored access token. A 401 refreshes the tokens and makes the
    // call once more; every other answer goes to `answered`. A call that cannot be made (no
    // client, an address that is not the web's, a failed refresh) goes to `failed`.
    void apiRequest(const QUrl &url, bool mayRefresh, ApiVerb verb, std::function<void(const ApiAnswer &)> answered,
                    std::function<void(const Error &)> failed);
    void fetch(const BoxFileDownloadRequestRef &request, const QUrl &url);
    struct Hop;
    // One hop of a download answered: a redirect leads to the next, the file ends it.
    void fetched(const BoxFileDownloadRequestRef &request, const QUrl &url, bool toService, const Hop &hop);
    void finish(const BoxFileDownloadRequestRef &request, const Error &error);

    QString m_clientID;
    QString m_clientSecret;
    BoxAddresses m_addresses;
    SignInPrompt m_prompt;
    platform::secure::SecureStore *m_store = nullptr;
    // Made at the first request, never before.
    std::shared_ptr<platform::net::Session> m_session;
    // Downloads under way live here until they end, as a session keeps its running tasks.
    std::vector<BoxFileDownloadRequestRef> m_downloads;
};

// True for an http or https address with a host.
bool isWebAddress(const QUrl &url);

} // namespace platform::box
