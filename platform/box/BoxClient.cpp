/*
 * Talks to the Box service: signs a user in with OAuth 2, lists, searches and deletes items, and
 * moves files up and down. Calls to the API and the token endpoint go through sendOnMain, while
 * uploads and downloads run as session tasks whose answers hop to the main queue before they touch
 * any request. A 401 leads to one token refresh and one repeat of the call, then counts as final.
 * The tokens live in the secure store, bound to the client ID, and are read afresh for each
 * request. No lock guards the client or its requests, so their methods belong on the main thread.
 */
#include "platform/box/BoxClient.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/net/Request.h"
#include "platform/net/Response.h"
#include "platform/net/Session.h"
#include "platform/secure/SecureStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QThread>
#include <QUrlQuery>
#include <QUuid>

namespace platform::box {

namespace {

// `completion` made into a call that answers on a later turn of the main queue (and not at all
// when it is empty), with copies of what it is given.
template <class... Args>
std::function<void(Args...)> onMainQueue(std::function<void(Args...)> completion)
{
    // The arguments are decayed into copies because Args may be reference types, and what they
    // refer to can be gone by the time the main queue runs the inner call.
    return [completion = std::move(completion)](Args... args) {
        dispatch::Queue::main()->async([completion, ... values = std::decay_t<Args>(args)] {
            if (completion)
                completion(values...);
        });
    };
}

namespace net = platform::net;

// Seconds without activity before a request fails.
constexpr double kTimeoutSeconds = 60.0;

// Appends `relative` below `base`. URL resolution replaces whatever follows the last slash, so the
// base path must end in one: "users/me" against "/api/2.0" would give "/api/users/me", against
// "/api/2.0/" it gives "/api/2.0/users/me".
QUrl resolved(const QUrl &base, const QString &relative)
{
    QUrl root = base;
    if (!root.path().endsWith(QLatin1Char('/')))
        root.setPath(root.path() + QLatin1Char('/'));
    return root.resolved(QUrl(relative));
}

// Redirects come back as answers, to be judged here; nothing is taken from a cache.
std::shared_ptr<net::Request> jsonRequest(const QUrl &url, const char *method = "GET")
{
    auto request = std::make_shared<net::Request>(url, net::CachePolicy::ReloadIgnoringLocalAndRemoteCacheData, kTimeoutSeconds);
    request->setHTTPMethod(QLatin1String(method));
    request->setRedirectPolicy(net::RedirectPolicy::Manual);
    return request;
}

// Attaches the token without looking at the request's address; a caller that follows addresses
// from elsewhere must first compare origins, as fetch does.
void setBearer(net::Request &request, const QString &token)
{
    request.setValue(QStringLiteral("Bearer ") + token, QStringLiteral("Authorization"));
}

// The service's own words for a refusal, else the transport's.
QString reasonOf(int status, const Error &transport, const QJsonObject &body)
{
    // The first key with non-empty text wins, the most readable one first. A 503 without a JSON
    // body yields "The Box service answered 503."; status 0 means no response came, so the
    // transport's description is all there is.
    for (const char *key : {"message", "error_description", "error"}) {
        const QString text = body.value(QLatin1String(key)).toString();
        if (!text.isEmpty())
            return text;
    }
    if (status > 0)
        return QStringLiteral("The Box service answered %1.").arg(status);
    return transport.localizedDescription();
}

// The header's bytes as sent; empty when absent.
QByteArray rawHeader(const net::Response &response, const QByteArray &name)
{
    for (const auto &[key, value] : response.headers) {
        // Header names compare without regard to case, as HTTP has it; the first match is
        // returned.
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// The session's code for a body it could not write to its file.
constexpr int kSessionCannotWriteToFile = -3003;

// An error code means something just within its domain, so both are compared before the failure is
// put down to the local disk.
bool isLocalWriteFailure(const Error &transport)
{
    return transport.domain() == QLatin1String("NSURLErrorDomain") && transport.code() == kSessionCannotWriteToFile;
}

// A multipart/form-data body of the upload's attributes and bytes, and its boundary: the shape
// Qt's QHttpMultiPart gives it.
struct UploadBody
{
    // Kept without the leading dashes: the Content-Type header names it bare, while the body puts
    // "--" before it.
    QByteArray boundary;
    QByteArray bytes;
};

UploadBody uploadBody(const QByteArray &attributes, const QByteArray &data)
{
    // 24 random bytes, 32 characters in Base64: nothing a part holds by chance.
    quint32 random[6];
    QRandomGenerator::global()->fillRange(random);
    UploadBody body;
    body.boundary = "boundary_.oOo._" + QByteArray(reinterpret_cast<const char *>(random), sizeof(random)).toBase64();
    const QByteArray delimiter = "--" + body.boundary + "\r\n";
    // A capacity estimate that spares regrowing a large buffer: the boundary occurs three times
    // and the fixed header text takes well under 256 bytes. Too small a figure would cost time,
    // not correctness.
    body.bytes.reserve(data.size() + attributes.size() + 4 * body.boundary.size() + 256);
    body.bytes += delimiter;
    body.bytes += "Content-Disposition: form-data; name=\"attributes\"\r\n\r\n";
    body.bytes += attributes;
    body.bytes += "\r\n";
    body.bytes += delimiter;
    // The name travels in the attributes; the part's own stays plain, out of reach of quoting.
    body.bytes += "Content-Disposition: form-data; name=\"file\"; filename=\"upload\"\r\n";
    body.bytes += "Content-Type: application/octet-stream\r\n\r\n";
    body.bytes += data;
    body.bytes += "\r\n";
    // The two dashes after the boundary mark the end of the multipart body; without them the
    // receiver would wait for another part.
    body.bytes += "--" + body.boundary + "--\r\n";
    return body;
}

// Limits how much of a refusal is held in memory, to 1,048,576 bytes. JSON cut off at this point
// no longer parses, and reasonOf then falls back to the status.
constexpr qint64 kMostRefusalBytes = 1 << 20;

// Writes the body's file into a save file at `destination`, on the file queue; the save file
// then belongs to the main thread, where the download ends.
std::shared_ptr<QSaveFile> copyToDestination(const QString &location, const QString &destination)
{
    QFile source(location);
    // QSaveFile writes to a temporary file beside the destination, so an existing file there stays
    // untouched until commit. Letting the object go without a commit discards what was written.
    auto file = std::make_shared<QSaveFile>(destination);
    if (!source.open(QIODevice::ReadOnly) || !file->open(QIODevice::WriteOnly))
        return nullptr;
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 20);
        // An empty chunk before the end of the source is a read error, and a short write means the
        // disk did not take it all; either one drops the copy so that no truncated file can be
        // committed.
        if (chunk.isEmpty() || file->write(chunk) != chunk.size()) {
            file->cancelWriting();
            return nullptr;
        }
    }
    // A QObject can be pushed to another thread just from the thread it belongs to, so the move
    // has to happen here, on the queue that created it. Commit and destruction then take place on
    // the main thread.
    if (QCoreApplication *application = QCoreApplication::instance())
        file->moveToThread(application->thread());
    return file;
}

// An application/x-www-form-urlencoded body (or query) of the pairs, each part escaped.
QByteArray formOf(std::initializer_list<std::pair<const char *, QString>> pairs)
{
    QByteArray out;
    for (const auto &[key, value] : pairs) {
        if (!out.isEmpty())
            out += '&';
        // Keys are literals from this code and go in as they are; values are escaped, so the pair
        // query and "a&b" becomes "query=a%26b" and cannot start a new pair.
        out += QByteArray(key) + '=' + QUrl::toPercentEncoding(value);
    }
    return out;
}

// Bytes that are not a JSON object give an empty object, so callers can look up keys without a
// check and get empty text, zero or an empty array.
QJsonObject jsonOf(const QByteArray &bytes)
{
    return QJsonDocument::fromJson(bytes).object();
}

// Fills in the scheme's usual port when none is written, so that an https address with port 443
// spelled out and one without it count as the same origin.
int defaultPort(const QUrl &url)
{
    return url.port(url.scheme().toLower() == QLatin1String("https") ? 443 : 80);
}

// Same scheme, host and port: where a bearer token may go.
bool sameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
        && defaultPort(a) == defaultPort(b);
}

// fetched raises a request's count before comparing, so five redirects are followed and a sixth
// ends the download. The count belongs to the request and is not reset by a token refresh.
constexpr int kMaxRedirects = 5;

// Any type other than the two named, a missing one included, is taken as a file. folderRequest
// relies on this to turn down an answer that does not say it is a folder.
BoxItem::Type itemTypeOf(const QString &type)
{
    if (type == QLatin1String("folder"))
        return BoxItem::Type::Folder;
    if (type == QLatin1String("web_link"))
        return BoxItem::Type::WebLink;
    return BoxItem::Type::File;
}

// An identifier the service may send as text or as a number.
QString identifierOf(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    // Going through qint64 keeps all the digits: 1234567 becomes "1234567", where formatting the
    // double itself would give "1.23457e+06".
    if (value.isDouble())
        return QString::number(qint64(value.toDouble()));
    return {};
}

} // namespace

// What a download's hop answered, read on the client's file queue before the session removes
// the body's file.
struct BoxClient::Hop
{
    // Stays 0 when no response arrived; `transport` then tells why.
    int status = 0;
    Error transport;
    // The Location header as raw bytes, still percent-encoded, for fetched to parse as an encoded
    // URL.
    QByteArray location;
    // A refusal's words (its first megabyte), for any answer but the file.
    QByteArray body;
    // The size of the session's body file in bytes; fetched uses it for the closing progress
    // report, which the running reports leave out.
    qint64 size = 0;
    // The file itself, written at the destination but not yet in its place (commit puts it
    // there); none when it could not be written.
    std::shared_ptr<QSaveFile> file;
};

// The gate for addresses that come from the environment, from configuration or from a redirect. It
// needs a host as well as the scheme, so an ftp address and an http one without a host are both
// turned down.
bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

Error BoxClient::error(ErrorCode code, const QString &description)
{
    return Error(ErrorDomain, code, description);
}

// Derives all four endpoints from one root, keeping any path the root has: with "/box" the API
// lies at "/box/api/2.0/" and uploads go to "/box/upload/api/2.0/".
BoxAddresses BoxAddresses::under(const QUrl &base)
{
    BoxAddresses addresses;
    addresses.authorizeUrl = resolved(base, QStringLiteral("oauth2/authorize"));
    addresses.tokenUrl = resolved(base, QStringLiteral("oauth2/token"));
    addresses.apiUrl = resolved(base, QStringLiteral("api/2.0/"));
    addresses.uploadUrl = resolved(base, QStringLiteral("upload/api/2.0/"));
    return addresses;
}

BoxClient::BoxClient()
{
    const QUrl base(qEnvironmentVariable("ZENLARK_BOX_URL"));
    // An unset variable gives an empty URL, which fails this test, and the addresses keep their
    // initial values.
    if (isWebAddress(base))
        m_addresses = BoxAddresses::under(base);
}

// The shared client is deliberately not deleted: queued callbacks capture the client as a bare
// pointer, and it has to be there when they run, even late in the process. A client created
// elsewhere must outlive its pending calls in the same way.
BoxClient &BoxClient::defaultClient()
{
    static BoxClient *client = new BoxClient;
    return *client;
}

platform::secure::SecureStore &BoxClient::store() const
{
    return m_store ? *m_store : platform::secure::SecureStore::standard();
}

net::Session &BoxClient::session()
{
    // Its own cookies, in memory. Calls to the API complete on the main queue; uploads and
    // downloads run on the session's own thread and hand their answers to a serial queue of the
    // client's, where a downloaded body is written to its destination away from the main thread.
    if (!m_session)
        m_session = net::Session::create(net::SessionConfiguration::ephemeralSessionConfiguration(), nullptr,
                                         dispatch::Queue::createSerial(QStringLiteral("box.files")));
    return *m_session;
}

// Sends a request and answers on the main queue. Status 0 stands for "no response", and the
// callers above it use that to tell a network error from a refusal by the service.
void BoxClient::sendOnMain(std::shared_ptr<net::Request> request,
                           std::function<void(int status, const QByteArray &body, const Error &transport)> answered)
{
    session()
        .dataTask(std::move(request), dispatch::Queue::main(),
                  [answered = std::move(answered)](const QByteArray &data, const std::optional<net::Response> &response,
                                                   const Error &transport) {
                      answered(response ? response->statusCode : 0, data, transport);
                  })
        ->resume();
}

void BoxClient::setClientID(const QString &clientID, const QString &clientSecret)
{
    m_clientID = clientID;
    m_clientSecret = clientSecret;
    // Setting the same ID again keeps the stored tokens, so a sign-in lasts from one start to the
    // next. Another ID removes them, because they were issued to a different client. A changed
    // secret alone removes nothing.
    if (store().string(kTokenClientKey) != clientID)
        signOut();
}

QString BoxClient::storedToken(const QString &key) const
{
    // Tokens issued to another identity are none of this one's.
    if (store().string(kTokenClientKey) != m_clientID)
        return {};
    return store().string(key);
}

// Writes the client ID along with the tokens, since storedToken hands out neither token unless
// that ID matches the current one. All three writes are tried even if one fails, and a failure is
// logged, not returned.
void BoxClient::storeTokens(const QString &access, const QString &refresh)
{
    const Error a = store().setString(kAccessTokenKey, access);
    const Error r = store().setString(kRefreshTokenKey, refresh);
    const Error c = store().setString(kTokenClientKey, m_clientID);
    if (a || r || c)
        ZLOG_WARNING(QStringLiteral("The Box tokens could not be kept in the secure store"));
}

void BoxClient::signOut()
{
    for (const QString &key : {kAccessTokenKey, kRefreshTokenKey, kTokenClientKey})
        (void)store().remove(key);
}

// Finds out who is signed in and opens the sign-in page if need be. Without a stored token it goes
// straight to the page; with one it asks for the user first, which includes one refresh, and shows
// the page if the service still refuses.
void BoxClient::authenticate(AuthenticateCompletion completion)
{
    // Every path below ends in this wrapper, so the completion runs on a later turn of the main
    // queue, even when the answer is known at once.
    auto done = [completion = std::move(completion)](const std::optional<BoxUser> &user, const Error &failure) {
        dispatch::Queue::main()->async([completion, user, failure] {
            if (completion)
                completion(user, failure);
        });
    };
    if (m_clientID.isEmpty() || m_clientSecret.isEmpty()) {
        done(std::nullopt, error(NoClient, QStringLiteral("No Box client is registered.")));
        return;
    }
    // All the endpoints are checked before anything is sent, because the client secret, the tokens
    // or the user's files will go to them.
    for (const QUrl &address : {m_addresses.authorizeUrl, m_addresses.tokenUrl, m_addresses.apiUrl, m_addresses.uploadUrl}) {
        if (!isWebAddress(address)) {
            done(std::nullopt, error(UnsafeAddress, QStringLiteral("The Box service's address is not a web address.")));
            return;
        }
    }
    if (storedToken(kAccessTokenKey).isEmpty()) {
        signInWithPage(done);
        return;
    }
    fetchUser(true, [this, done](const std::optional<BoxUser> &user, const Error &failure) {
        // Anything but Unauthorized is passed on as it is. A lost connection, for one, must not
        // cost the user the stored tokens.
        if (user || failure.code() != Unauthorized) {
            done(user, failure);
            return;
        }
        // The stored tokens are no longer taken: sign in again.
        signOut();
        signInWithPage(done);
    });
}

// Asks the service for the token's owner. `mayRefresh` permits one refresh after a 401; the repeat
// passes false, so a token refused twice ends as Unauthorized instead of looping.
void BoxClient::fetchUser(bool mayRefresh, AuthenticateCompletion completion)
{
    auto request = jsonRequest(resolved(m_addresses.apiUrl, QStringLiteral("users/me")));
    setBearer(*request, storedToken(kAccessTokenKey));
    sendOnMain(std::move(request), [this, mayRefresh, completion](int status, const QByteArray &data, const Error &transport) {
        const QJsonObject body = jsonOf(data);
        if (status == 200) {
            completion(BoxUser{body.value(QLatin1String("id")).toString(), body.value(QLatin1String("name")).toString(),
                               body.value(QLatin1String("login")).toString()},
                       {});
            return;
        }
        if (status == 401 && mayRefresh) {
            refreshTokens([this, completion](const Error &failure) {
                if (failure)
                    completion(std::nullopt, failure);
                else
                    fetchUser(false, completion);
            });
            return;
        }
        if (status == 401)
            completion(std::nullopt, error(Unauthorized, reasonOf(status, transport, body)));
        else
            completion(std::nullopt, error(status > 0 ? ServiceError : NetworkError, reasonOf(status, transport, body)));
    });
}

// Posts a grant to the token endpoint, for a refresh as well as for a sign-in code. The tokens are
// stored before `completion` runs, so a request started from it already finds the new ones.
void BoxClient::tokenRequest(const QByteArray &form, std::function<void(const Error &)> completion)
{
    auto request = jsonRequest(m_addresses.tokenUrl, "POST");
    request->setValue(QStringLiteral("application/x-www-form-urlencoded"), QStringLiteral("Content-Type"));
    request->setHTTPBody(form);
    sendOnMain(std::move(request), [this, completion](int status, const QByteArray &data, const Error &transport) {
        const QJsonObject body = jsonOf(data);
        const QString access = body.value(QLatin1String("access_token")).toString();
        // A 200 without an access token is no success; it falls through and is reported as a
        // ServiceError.
        if (status == 200 && !access.isEmpty()) {
            storeTokens(access, body.value(QLatin1String("refresh_token")).toString());
            completion({});
            return;
        }
        // The token endpoint refuses a spent or unknown grant with 400 as well as 401. Both become
        // Unauthorized, the code that makes authenticate offer the sign-in page.
        if (status == 400 || status == 401)
            completion(error(Unauthorized, reasonOf(status, transport, body)));
        else
            completion(error(status > 0 ? ServiceError : NetworkError, reasonOf(status, transport, body)));
    });
}

void BoxClient::refreshTokens(std::function<void(const Error &)> completion)
{
    const QString refresh = storedToken(kRefreshTokenKey);
    // Without a refresh token nothing is sent and `completion` runs before this method returns.
    // Callers must therefore be ready for it on the same call stack.
    if (refresh.isEmpty()) {
        completion(error(Unauthorized, QStringLiteral("The Box session has ended.")));
        return;
    }
    tokenRequest(formOf({{"grant_type", QStringLiteral("refresh_token")},
                         {"refresh_token", refresh},
                         {"client_id", m_clientID},
                         {"client_secret", m_clientSecret}}),
                 std::move(completion));
}

// Runs the authorization-code flow. The prompt picks a redirect address, gets the page's URL for
// it from pageFor and later hands back the address the browser was sent to; the code found there
// goes to exchangeCode.
void BoxClient::signInWithPage(AuthenticateCompletion completion)
{
    if (!m_prompt) {
        completion(std::nullopt, error(SignInRefused, QStringLiteral("Box sign-in is not available.")));
        return;
    }
    // A fresh random value for each attempt. It travels through the page and has to come back
    // unchanged, which ties the answer to this request.
    const QString state = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Written when the prompt asks for the page and read when the code is exchanged. OAuth 2 wants
    // the same redirect address in both requests, and it is not known until the prompt supplies
    // it.
    auto redirectUsed = std::make_shared<QUrl>();
    const BoxAddresses addresses = m_addresses;
    const QString clientID = m_clientID;
    AuthorizeUrlFor pageFor = [addresses, clientID, state, redirectUsed](const QUrl &redirectUri) {
        *redirectUsed = redirectUri;
        QUrl page = addresses.authorizeUrl;
        // formOf has escaped the values already; strict mode takes the query as encoded text,
        // without the repairs tolerant parsing would make.
        page.setQuery(QString::fromLatin1(formOf({{"response_type", QStringLiteral("code")},
                                                  {"client_id", clientID},
                                                  {"redirect_uri", redirectUri.toString(QUrl::FullyEncoded)},
                                                  {"state", state}})),
                      QUrl::StrictMode);
        return page;
    };
    auto once = std::make_shared<bool>(false);
    m_prompt(pageFor, [this, state, redirectUsed, once, completion](const QUrl &redirected, const Error &failure) {
        // Takes the prompt's first answer and ignores later ones, such as a window closing after
        // the redirect has arrived; a code is good for one exchange.
        if (std::exchange(*once, true))
            return;
        if (failure) {
            completion(std::nullopt, failure);
            return;
        }
        const QUrlQuery answer(redirected);
        // Compared before anything else in the answer is used, so a code that belongs to another
        // sign-in is not exchanged.
        if (answer.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded) != state) {
            completion(std::nullopt, error(SignInRefused, QStringLiteral("The Box sign-in answered another request.")));
            return;
        }
        const QString code = answer.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
        // No code means the user or the service declined; the service's description is shown when
        // it gave one.
        if (code.isEmpty()) {
            const QString reason = answer.queryItemValue(QStringLiteral("error_description"), QUrl::FullyDecoded);
            completion(std::nullopt, error(SignInRefused, reason.isEmpty() ? QStringLiteral("The Box sign-in was refused.") : reason));
            return;
        }
        exchangeCode(code, *redirectUsed, completion);
    });
}

void BoxClient::exchangeCode(const QString &code, const QUrl &redirectUri, AuthenticateCompletion completion)
{
    const QByteArray form = formOf({{"grant_type", QStringLiteral("authorization_code")},
                                    {"code", code},
                                    {"client_id", m_clientID},
                                    {"client_secret", m_clientSecret},
                                    {"redirect_uri", redirectUri.toString(QUrl::FullyEncoded)}});
    tokenRequest(form, [this, completion](const Error &failure) {
        if (failure) {
            // A refused code is a failed sign-in, not an expired session, so Unauthorized is
            // recast as SignInRefused with its text kept. Other failures pass through.
            completion(std::nullopt, failure.code() == Unauthorized ? error(SignInRefused, failure.localizedDescription()) : failure);
            return;
        }
        // The token has just been issued, so a 401 now is final and no refresh is tried.
        fetchUser(false, completion);
    });
}

// Records what to upload and sends nothing; perform starts it. The QByteArray is shared
// implicitly, so the bytes are not duplicated here.
BoxFileUploadRequestRef BoxClient::fileUploadRequestToFolder(const QString &folderID, const QByteArray &data,
                                                             const QString &fileName) const
{
    auto request = std::make_shared<BoxFileUploadRequest>();
    request->m_folderID = folderID;
    request->m_data = data;
    request->m_fileName = fileName;
    return request;
}

// Starts an upload. A request serves for one run, and one cancelled beforehand is answered here
// with Cancelled. The client keeps no strong reference to an upload, so the caller must hold the
// request until it completes; otherwise its answer is dropped.
void BoxClient::perform(const BoxFileUploadRequestRef &request, UploadProgress progress, UploadCompletion completion)
{
    if (!request)
        return;
    request->m_completion = std::move(completion);
    // The exchange stands first so that the request is marked as performed even when it was
    // already cancelled.
    if (std::exchange(request->m_performed, true) || request->m_cancelled) {
        finish(request, std::nullopt, error(Cancelled, QStringLiteral("The upload was cancelled.")));
        return;
    }
    if (!isWebAddress(m_addresses.uploadUrl)) {
        finish(request, std::nullopt, error(UnsafeAddress, QStringLiteral("The Box service's address is not a web address.")));
        return;
    }
    send(request, progress);
}

// Builds and starts one attempt. It runs again after a token refresh, and then reads the new token
// and makes a new body from the request's data.
void BoxClient::send(const BoxFileUploadRequestRef &request, const UploadProgress &progress)
{
    // The JSON writer escapes quotes and other special characters in the file name. A file a.jpg
    // for folder 0 gives {"name":"a.jpg","parent":{"id":"0"}}.
    const QByteArray attributes =
        QJsonDocument(QJsonObject{{QStringLiteral("name"), request->m_fileName},
                                  {QStringLiteral("parent"), QJsonObject{{QStringLiteral("id"), request->m_folderID}}}})
            .toJson(QJsonDocument::Compact);
    // The photo is in memory already (the caller hands it over as bytes), so its body is too.
    const UploadBody body = uploadBody(attributes, request->m_data);
    auto http = jsonRequest(resolved(m_addresses.uploadUrl, QStringLiteral("files/content")), "POST");
    setBearer(*http, storedToken(kAccessTokenKey));
    // The boundary is quoted because Base64 may contain a slash, which MIME does not allow in an
    // unquoted parameter.
    http->setValue(QStringLiteral("multipart/form-data; boundary=\"%1\"").arg(QString::fromLatin1(body.boundary)),
                   QStringLiteral("Content-Type"));
    http->setValue(QStringLiteral("1.0"), QStringLiteral("MIME-Version"));
    // The request owns the task, and the task is given these callbacks; a strong reference in them
    // could keep both alive in a ring.
    std::weak_ptr<BoxFileUploadRequest> weak = request;
    const qint64 size = body.bytes.size();
    auto answered = [this, weak, progress, size](int status, const QByteArray &data, const Error &transport) {
        auto pending = weak.lock();
        // An empty m_completion means the request has ended, since finish takes it away. For the
        // same reason an upload performed without a completion gets no progress reports.
        if (!pending || pending->m_cancelled || !pending->m_completion)
            return;
        pending->m_task.reset();
        const QJsonObject body = jsonOf(data);
        const QJsonObject entry = body.value(QLatin1String("entries")).toArray().at(0).toObject();
        // A success status without a file entry does not tell what was stored, so it is reported
        // as a failure rather than as a file with no identifier.
        if ((status == 201 || status == 200) && entry.isEmpty()) {
            finish(pending, std::nullopt, error(NetworkError, QStringLiteral("The Box service's answer could not be read.")));
            return;
        }
        if (status == 201 || status == 200) {
            // Makes sure the full size is reported, and once: if the last running report was 900
            // of 1000, this adds 1000 of 1000; if it was already 1000, nothing is added. It runs
            // before finish queues the completion.
            if (progress && pending->m_lastSent < size) {
                pending->m_lastSent = size;
                progress(size, size);
            }
            finish(pending,
                   BoxFile{entry.value(QLatin1String("id")).toString(), entry.value(QLatin1String("name")).toString(),
                           qint64(entry.value(QLatin1String("size")).toDouble())},
                   {});
            return;
        }
        // m_refreshed stays set on the request, so a second 401 falls through to Unauthorized. The
        // exchange is reached just for a 401, so other answers leave the flag alone.
        if (status == 401 && !std::exchange(pending->m_refreshed, true)) {
            refreshTokens([this, weak, progress](const Error &failure) {
                auto again = weak.lock();
                if (!again || again->m_cancelled || !again->m_completion)
                    return;
                if (failure)
                    finish(again, std::nullopt, failure);
                else
                    send(again, progress);
            });
            return;
        }
        // A reply cut short comes without a response: no stored file, and the transport's words.
        ErrorCode code = status > 0 ? ServiceError : NetworkError;
        // A 409 is the service's conflict answer, here a name already present in the folder; it
        // has its own code so the caller can offer another name.
        if (status == 409)
            code = NameInUse;
        else if (status == 401)
            code = Unauthorized;
        else if (status == 404)
            code = NotFound;
        finish(pending, std::nullopt, error(code, reasonOf(status, transport, body)));
    };
    auto sent = [weak, progress](qint64 count, qint64 total) {
        dispatch::Queue::main()->async([weak, progress, count, total] {
            auto pending = weak.lock();
            // Reports are queued and can arrive after a cancel or after the answer, so the state
            // is checked on the main queue. m_lastSent also carries over to the attempt after a
            // refresh: if the first got to 800 bytes, the second is silent until it passes 800,
            // and the progress does not run backwards.
            if (!progress || !pending || pending->m_cancelled || !pending->m_completion || count <= pending->m_lastSent)
                return;
            pending->m_lastSent = count;
            progress(count, total);
        });
    };
    request->m_task = session().uploadTask(
        std::move(http), body.bytes, std::move(sent),
        [answered = std::move(answered)](const QByteArray &data, const std::optional<net::Response> &response,
                                         const Error &transport) {
            const int status = response ? response->statusCode : 0;
            // The session calls this away from the main thread. The values are copied and the
            // judgement moves to the main queue, the place where the request's fields are touched.
            dispatch::Queue::main()->async([answered, status, data, transport] { answered(status, data, transport); });
        });
    request->m_task->resume();
}

// Ends an upload at once, without waiting for the task to report back; whatever arrives later
// finds m_cancelled set and is dropped. Calling it again does nothing.
void BoxClient::cancel(const BoxFileUploadRequestRef &request)
{
    if (!request || std::exchange(request->m_cancelled, true))
        return;
    if (const auto task = std::exchange(request->m_task, nullptr))
        task->cancel();
    // A request not yet performed has no completion to call; perform sees the flag and reports
    // Cancelled then.
    if (request->m_performed)
        finish(request, std::nullopt, error(Cancelled, QStringLiteral("The upload was cancelled.")));
}

// The one way an upload ends. Taking the completion out of the request lets it run at most once,
// whichever of answer, failure or cancel comes first, and frees what it captured. It runs on a
// later turn, not inside the caller.
void BoxClient::finish(const BoxFileUploadRequestRef &request, const std::optional<BoxFile> &file, const Error &failure)
{
    UploadCompletion completion = std::exchange(request->m_completion, nullptr);
    if (!completion)
        return;
    dispatch::Queue::main()->async([completion, file, failure] { completion(file, failure); });
}

void BoxClient::folderItems(const QString &folderID, qint64 offset, int limit, ItemsCompletion completion)
{
    // The identifier is escaped, so a slash in it becomes %2F and stays within its path segment.
    QUrl url = resolved(m_addresses.apiUrl, QStringLiteral("folders/%1/items").arg(QString::fromLatin1(QUrl::toPercentEncoding(folderID))));
    // Values out of range are moved to the nearest permitted one: an offset of -5 becomes 0, a
    // limit of 0 becomes 1 and one of 5000 becomes 1000.
    url.setQuery(QString::fromLatin1(formOf({{"offset", QString::number(std::max<qint64>(0, offset))},
                                             {"limit", QString::number(std::clamp(limit, 1, 1000))},
                                             {"fields", QStringLiteral("type,id,name,size")}})),
                 QUrl::StrictMode);
    itemsRequest(url, true, std::move(completion));
}

void BoxClient::folderInfo(const QString &folderID, FolderCompletion completion)
{
    QUrl url = resolved(m_addresses.apiUrl, QStringLiteral("folders/%1").arg(QString::fromLatin1(QUrl::toPercentEncoding(folderID))));
    url.setQuery(QString::fromLatin1(formOf({{"fields", QStringLiteral("type,id,name")}})), QUrl::StrictMode);
    folderRequest(url, true, std::move(completion));
}

void BoxClient::folderRequest(const QUrl &url, bool mayRefresh, FolderCompletion completion)
{
    const auto done = onMainQueue(std::move(completion));
    apiRequest(url, mayRefresh, ApiVerb::Get, [done](const ApiAnswer &answer) {
        // `clean` is needed besides the status, because a connection lost in the middle of the
        // body can still have delivered a 200.
        if (answer.status == 200 && answer.clean) {
            BoxItem folder;
            folder.identifier = identifierOf(answer.body.value(QLatin1String("id")));
            folder.type = itemTypeOf(answer.body.value(QLatin1String("type")).toString());
            const QJsonValue name = answer.body.value(QLatin1String("name"));
            folder.name = name.isString() ? name.toString() : QString();
            // An answer without an identifier, or about something other than a folder, is refused
            // here rather than handed on as a half-filled item.
            if (folder.identifier.isEmpty() || !folder.isFolder())
                return done(std::nullopt, error(ServiceError, QStringLiteral("The Box service's answer could not be read.")));
            return done(folder, {});
        }
        done(std::nullopt, answer.failure);
    }, [done](const Error &failure) { done(std::nullopt, failure); });
}

// Sends a bodiless API call and refreshes the token once on a 401. `answered` gets the service's
// final answer whatever its status; `failed` is for a call that could not be sent or a refresh
// that did not work. One call leads to one of the two, not both.
void BoxClient::apiRequest(const QUrl &url, bool mayRefresh, ApiVerb verb, std::function<void(const ApiAnswer &)> answered,
                           std::function<void(const Error &)> failed)
{
    // These early failures are delivered before the method returns. The callers wrap their
    // completions with onMainQueue, which keeps their own callers from seeing that.
    if (m_clientID.isEmpty())
        return failed(error(NoClient, QStringLiteral("No Box client is registered.")));
    if (!isWebAddress(url))
        return failed(error(UnsafeAddress, QStringLiteral("The Box service's address is not a web address.")));
    auto request = jsonRequest(url, verb == ApiVerb::Delete ? "DELETE" : "GET");
    setBearer(*request, storedToken(kAccessTokenKey));
    sendOnMain(std::move(request), [this, url, mayRefresh, verb, answered, failed](int status, const QByteArray &data,
                                                                                  const Error &transport) {
        ApiAnswer answer;
        answer.body = jsonOf(data);
        answer.status = status;
        answer.clean = !transport;
        // Repeating is fine for a delete too, since the refused call was not carried out. The
        // repeat passes false and so cannot refresh again.
        if (answer.status == 401 && mayRefresh) {
            refreshTokens([this, url, verb, answered, failed](const Error &failure) {
                if (failure)
                    failed(failure);
                else
                    apiRequest(url, false, verb, answered, failed);
            });
            return;
        }
        ErrorCode code = answer.status > 0 ? ServiceError : NetworkError;
        if (answer.status == 401)
            code = Unauthorized;
        else if (answer.status == 404)
            code = NotFound;
        // Filled in for a success as well, where it would read "The Box service answered 200.";
        // `answered` must look at the status before it uses this.
        answer.failure = error(code, reasonOf(status, transport, answer.body));
        answered(answer);
    });
}

// Searches below one folder. The result has the same shape as a folder listing, so itemsRequest
// reads both, and offset and limit are bounded in the same way.
void BoxClient::search(const QString &query, const QString &ancestorFolderID, qint64 offset, int limit, ItemsCompletion completion)
{
    QUrl url = resolved(m_addresses.apiUrl, QStringLiteral("search"));
    url.setQuery(QString::fromLatin1(formOf({{"query", query},
                                             {"ancestor_folder_ids", ancestorFolderID},
                                             {"offset", QString::number(std::max<qint64>(0, offset))},
                                             {"limit", QString::number(std::clamp(limit, 1, 1000))},
                                             {"fields", QStringLiteral("type,id,name,size")}})),
                 QUrl::StrictMode);
    itemsRequest(url, true, std::move(completion));
}

void BoxClient::itemsRequest(const QUrl &url, bool mayRefresh, ItemsCompletion completion)
{
    const auto done = onMainQueue(std::move(completion));
    apiRequest(url, mayRefresh, ApiVerb::Get, [done](const ApiAnswer &answer) {
        // `entries` must be an array: an empty one is a valid page without items, while a missing
        // one makes the answer unreadable.
        if (answer.status == 200 && answer.clean && answer.body.value(QLatin1String("entries")).isArray()) {
            BoxItemsPage page;
            page.offset = qint64(answer.body.value(QLatin1String("offset")).toDouble());
            for (const QJsonValue &value : answer.body.value(QLatin1String("entries")).toArray()) {
                const QJsonObject entry = value.toObject();
                BoxItem item;
                item.identifier = identifierOf(entry.value(QLatin1String("id")));
                // Nothing can be done with an item the service does not identify.
                if (item.identifier.isEmpty())
                    continue;
                item.type = itemTypeOf(entry.value(QLatin1String("type")).toString());
                const QJsonValue name = entry.value(QLatin1String("name"));
                item.name = name.isString() ? name.toString() : QString();
                // A missing size reads as 0 and a negative one is raised to 0.
                item.size = std::max<qint64>(0, qint64(entry.value(QLatin1String("size")).toDouble()));
                page.items.append(item);
            }
            // The total is at least what has been seen so far: with offset 100, 20 items and no
            // total_count it becomes 120.
            page.totalCount = std::max<qint64>(qint64(answer.body.value(QLatin1String("total_count")).toDouble()), page.offset + page.items.size());
            return done(page, {});
        }
        // A 200 that got this far was cut short or had no list. answer.failure would just quote
        // the status, so a clearer text replaces it.
        if (answer.status == 200)
            return done(std::nullopt, error(ServiceError, QStringLiteral("The Box service's answer could not be read.")));
        done(std::nullopt, answer.failure);
    }, [done](const Error &failure) { done(std::nullopt, failure); });
}

// Deletes a file or a web link, which live under different API paths. A folder or an item without
// an identifier is answered with NotFound and no request is sent; an empty identifier would
// otherwise address the collection itself.
void BoxClient::deleteItem(const BoxItem &item, DeleteCompletion completion)
{
    const QString kind = item.type == BoxItem::Type::WebLink ? QStringLiteral("web_links/") : QStringLiteral("files/");
    if (item.isFolder() || item.identifier.isEmpty()) {
        dispatch::Queue::main()->async([completion] {
            if (completion)
                completion(error(NotFound, QStringLiteral("Only files and web links are deleted here.")));
        });
        return;
    }
    deleteRequest(resolved(m_addresses.apiUrl, kind + QString::fromLatin1(QUrl::toPercentEncoding(item.identifier))), true,
                  std::move(completion));
}

void BoxClient::deleteRequest(const QUrl &url, bool mayRefresh, DeleteCompletion completion)
{
    const auto done = onMainQueue(std::move(completion));
    apiRequest(url, mayRefresh, ApiVerb::Delete, [done](const ApiAnswer &answer) {
        // The status alone decides, since a delete has no body to read. `done` also serves as the
        // failure callback, because both report a single Error.
        done(answer.status == 204 || answer.status == 200 ? Error() : answer.failure);
    }, done);
}

// Returns null when either text is empty. perform and cancel accept a null request and do nothing,
// so in that case no completion is called.
BoxFileDownloadRequestRef BoxClient::fileDownloadRequest(const QString &fileID, const QString &destinationPath) const
{
    if (fileID.isEmpty() || destinationPath.isEmpty())
        return nullptr;
    auto request = std::make_shared<BoxFileDownloadRequest>();
    request->m_fileID = fileID;
    request->m_destinationPath = destinationPath;
    return request;
}

// Starts a download that fetch and fetched carry on, hop by hop, until finish. The rules for a
// repeated or already cancelled request are those of an upload.
void BoxClient::perform(const BoxFileDownloadRequestRef &request, DownloadProgress progress, DownloadCompletion completion)
{
    if (!request)
        return;
    request->m_completion = std::move(completion);
    request->m_progress = std::move(progress);
    if (std::exchange(request->m_performed, true) || request->m_cancelled) {
        finish(request, error(Cancelled, QStringLiteral("The download was cancelled.")));
        return;
    }
    if (m_clientID.isEmpty()) {
        finish(request, error(NoClient, QStringLiteral("No Box client is registered.")));
        return;
    }
    // Holds the request until finish removes it. The callbacks have just weak references, so
    // without this a download whose caller let go of its handle would end without an answer.
    m_downloads.push_back(request);
    const QUrl content = resolved(m_addresses.apiUrl, QStringLiteral("files/%1/content").arg(QString::fromLatin1(QUrl::toPercentEncoding(request->m_fileID))));
    if (!isWebAddress(content)) {
        finish(request, error(UnsafeAddress, QStringLiteral("The Box service's address is not a web address.")));
        return;
    }
    fetch(request, content);
}

// Requests one address of the chain: the API's first, then each redirect's target, or the same
// address again after a refresh. The choice whether to send the token is made anew for each.
void BoxClient::fetch(const BoxFileDownloadRequestRef &request, const QUrl &url)
{
    auto http = jsonRequest(url);
    // Redirects are followed here, one by one, so the token reaches the API's origin and
    // nothing else.
    const bool toService = sameOrigin(url, m_addresses.apiUrl);
    if (toService)
        setBearer(*http, storedToken(kAccessTokenKey));
    std::weak_ptr<BoxFileDownloadRequest> weak = request;
    // On the file queue. A whole body may be a redirect's or a refusal's: the report that ends at
    // the total waits until the answer is known to be the file.
    auto progress = [weak](qint64 written, qint64 expected) {
        // With 500 bytes expected, a report of 500 is held back and fetched sends it once the file
        // is in place. A negative total means the length is unknown, and those reports pass.
        if (expected >= 0 && written >= expected)
            return;
        dispatch::Queue::main()->async([weak, written, expected] {
            auto pending = weak.lock();
            if (pending && !pending->m_cancelled && pending->m_completion && pending->m_progress)
                pending->m_progress(written, expected);
        });
    };
    // Copied because the callback runs on the file queue, where the request's fields must not be
    // read.
    const QString destination = request->m_destinationPath;
    auto answered = [this, weak, url, toService](const Hop &hop) { fetched(weak.lock(), url, toService, hop); };
    request->m_task = session().downloadTask(
        std::move(http), progress,
        [destination, answered = std::move(answered)](const QString &location, const std::optional<net::Response> &response,
                                                      const Error &transport) {
            // On the file queue; the body's file is removed when this returns.
            Hop hop;
            hop.status = response ? response->statusCode : 0;
            hop.transport = transport;
            if (response)
                hop.location = rawHeader(*response, "Location");
            if (!location.isEmpty()) {
                QFile body(location);
                hop.size = body.size();
                // A 200 is the file itself and is copied now, before the session removes its own.
                // Any other body is read as text for the error message, up to the limit.
                if (hop.status == 200)
                    hop.file = copyToDestination(location, destination);
                else if (body.open(QIODevice::ReadOnly))
                    hop.body = body.read(kMostRefusalBytes);
            }
            dispatch::Queue::main()->async([answered, hop] { answered(hop); });
        });
    request->m_task->resume();
}

// Judges one hop on the main queue: a redirect goes on to the next address, a 200 puts the file in
// place, a first 401 from the service refreshes the token, and the rest ends in an error.
void BoxClient::fetched(const BoxFileDownloadRequestRef &pending, const QUrl &url, bool toService, const Hop &hop)
{
    // A cancelled download ended at the tap; a save file let go here leaves nothing behind.
    if (!pending || pending->m_cancelled || !pending->m_completion)
        return;
    pending->m_task.reset();
    const int status = hop.status;
    // A 304 names no new address, so it is left to the error handling below.
    if (status >= 300 && status < 400 && status != 304) {
        const QUrl location = QUrl::fromEncoded(hop.location);
        // Location may be relative, so it is resolved against the address that sent it, not
        // against the API's root.
        const QUrl next = url.resolved(location);
        // The address is tested first, so an empty Location ends the download without being
        // counted.
        if (location.isEmpty() || ++pending->m_redirects > kMaxRedirects)
            return finish(pending, error(ServiceError, QStringLiteral("The Box service sent the download nowhere.")));
        if (!isWebAddress(next))
            return finish(pending, error(UnsafeAddress, QStringLiteral("The download leads to an address that is not a web address.")));
        // A chain that has reached https may not go back to plain http, where the file would
        // travel unencrypted; going from http to https is allowed.
        if (url.scheme().toLower() == QLatin1String("https") && next.scheme().toLower() != QLatin1String("https"))
            return finish(pending, error(UnsafeAddress, QStringLiteral("The download leads from a secure address to one that is not.")));
        return fetch(pending, next);
    }
    if (status == 200) {
        // A missing save file means the copy failed. The commit comes before the last progress
        // report, so a full count tells the listener that the file is at its destination.
        if (!hop.file || !hop.file->commit())
            return finish(pending, error(WriteFailed, QStringLiteral("The downloaded file could not be written.")));
        // An empty file has no progress to tell.
        if (hop.size > 0 && pending->m_progress)
            pending->m_progress(hop.size, hop.size);
        return finish(pending, {});
    }
    // A refresh helps just where the token was sent. A 401 from a redirect's host on another
    // origin says nothing about the token and is reported as Unauthorized.
    if (status == 401 && toService && !std::exchange(pending->m_refreshed, true)) {
        std::weak_ptr<BoxFileDownloadRequest> weak = pending;
        // The refresh takes a round trip during which the user may cancel, so the request is
        // looked up and checked again before the same address is fetched.
        refreshTokens([this, weak, url](const Error &failure) {
            auto again = weak.lock();
            if (!again || again->m_cancelled || !again->m_completion)
                return;
            if (failure)
                finish(again, failure);
            else
                fetch(again, url);
        });
        return;
    }
    const QJsonObject body = jsonOf(hop.body);
    ErrorCode code = status > 0 ? ServiceError : NetworkError;
    // Tested before the status, because a full disk would otherwise be reported as a fault of the
    // network or the service.
    if (isLocalWriteFailure(hop.transport))
        code = WriteFailed;
    else if (status == 401)
        code = Unauthorized;
    else if (status == 404)
        code = NotFound;
    finish(pending, error(code, reasonOf(status, hop.transport, body)));
}

void BoxClient::cancel(const BoxFileDownloadRequestRef &request)
{
    if (!request || std::exchange(request->m_cancelled, true))
        return;
    if (const auto task = std::exchange(request->m_task, nullptr))
        task->cancel();
    // As with uploads, a request not yet performed is left for perform to answer. For a running
    // one, finish also drops the client's reference to it.
    if (request->m_performed)
        finish(request, error(Cancelled, QStringLiteral("The download was cancelled.")));
}

// The one way a download ends: it takes the completion so that it runs at most once, clears the
// progress callback with all it captured, and releases the client's hold on the request. Erasing
// does nothing for a request that was not yet in the list.
void BoxClient::finish(const BoxFileDownloadRequestRef &request, const Error &failure)
{
    DownloadCompletion completion = std::exchange(request->m_completion, nullptr);
    request->m_progress = nullptr;
    std::erase(m_downloads, request);
    if (!completion)
        return;
    dispatch::Queue::main()->async([completion, failure] { completion(failure); });
}

} // namespace platform::box
