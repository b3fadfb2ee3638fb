#include "platform/box/BoxClient.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/secure/SecureStore.h"

#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QUrlQuery>
#include <QUuid>

namespace platform::box {

namespace {

// `completion` made into a call that answers on a later turn of the main queue (and not at all
// when it is empty), with copies of what it is given.
template <class... Args>
std::function<void(Args...)> onMainQueue(std::function<void(Args...)> completion)
{
    return [completion = std::move(completion)](Args... args) {
        dispatch::Queue::main()->async([completion, ... values = std::decay_t<Args>(args)] {
            if (completion)
                completion(values...);
        });
    };
}

constexpr int kTimeoutMs = 60000;

QUrl resolved(const QUrl &base, const QString &relative)
{
    QUrl root = base;
    if (!root.path().endsWith(QLatin1Char('/')))
        root.setPath(root.path() + QLatin1Char('/'));
    return root.resolved(QUrl(relative));
}

QNetworkRequest jsonRequest(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(kTimeoutMs);
    return request;
}

int statusOf(QNetworkReply *reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// The service's own words for a refusal, else the transport's.
QString reasonOf(QNetworkReply *reply, const QJsonObject &body)
{
    for (const char *key : {"message", "error_description", "error"}) {
        const QString text = body.value(QLatin1String(key)).toString();
        if (!text.isEmpty())
            return text;
    }
    const int status = statusOf(reply);
    if (status > 0)
        return QStringLiteral("The Box service answered %1.").arg(status);
    return reply->errorString();
}

// An application/x-www-form-urlencoded body (or query) of the pairs, each part escaped.
QByteArray formOf(std::initializer_list<std::pair<const char *, QString>> pairs)
{
    QByteArray out;
    for (const auto &[key, value] : pairs) {
        if (!out.isEmpty())
            out += '&';
        out += QByteArray(key) + '=' + QUrl::toPercentEncoding(value);
    }
    return out;
}

QJsonObject jsonOf(const QByteArray &bytes)
{
    return QJsonDocument::fromJson(bytes).object();
}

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

constexpr int kMaxRedirects = 5;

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
    if (value.isDouble())
        return QString::number(qint64(value.toDouble()));
    return {};
}

} // namespace

bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

Error BoxClient::error(ErrorCode code, const QString &description)
{
    return Error(ErrorDomain, code, description);
}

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
    if (isWebAddress(base))
        m_addresses = BoxAddresses::under(base);
}

BoxClient &BoxClient::defaultClient()
{
    static BoxClient *client = new BoxClient;
    return *client;
}

platform::secure::SecureStore &BoxClient::store() const
{
    return m_store ? *m_store : platform::secure::SecureStore::standard();
}

QNetworkAccessManager &BoxClient::network()
{
    if (!m_network)
        m_network = new QNetworkAccessManager;
    return *m_network;
}

void BoxClient::setClientID(const QString &clientID, const QString &clientSecret)
{
    m_clientID = clientID;
    m_clientSecret = clientSecret;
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

void BoxClient::authenticate(AuthenticateCompletion completion)
{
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
        if (user || failure.code() != Unauthorized) {
            done(user, failure);
            return;
        }
        // The stored tokens are no longer taken: sign in again.
        signOut();
        signInWithPage(done);
    });
}

void BoxClient::fetchUser(bool mayRefresh, AuthenticateCompletion completion)
{
    QNetworkRequest request = jsonRequest(resolved(m_addresses.apiUrl, QStringLiteral("users/me")));
    request.setRawHeader("Authorization", "Bearer " + storedToken(kAccessTokenKey).toUtf8());
    QNetworkReply *reply = network().get(request);
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply, mayRefresh, completion] {
        reply->deleteLater();
        const QJsonObject body = jsonOf(reply->readAll());
        const int status = statusOf(reply);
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
            completion(std::nullopt, error(Unauthorized, reasonOf(reply, body)));
        else
            completion(std::nullopt, error(status > 0 ? ServiceError : NetworkError, reasonOf(reply, body)));
    });
}

void BoxClient::tokenRequest(const QByteArray &form, std::function<void(const Error &)> completion)
{
    QNetworkRequest request = jsonRequest(m_addresses.tokenUrl);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    QNetworkReply *reply = network().post(request, form);
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply, completion] {
        reply->deleteLater();
        const QJsonObject body = jsonOf(reply->readAll());
        const int status = statusOf(reply);
        const QString access = body.value(QLatin1String("access_token")).toString();
        if (status == 200 && !access.isEmpty()) {
            storeTokens(access, body.value(QLatin1String("refresh_token")).toString());
            completion({});
            return;
        }
        if (status == 400 || status == 401)
            completion(error(Unauthorized, reasonOf(reply, body)));
        else
            completion(error(status > 0 ? ServiceError : NetworkError, reasonOf(reply, body)));
    });
}

void BoxClient::refreshTokens(std::function<void(const Error &)> completion)
{
    const QString refresh = storedToken(kRefreshTokenKey);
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

void BoxClient::signInWithPage(AuthenticateCompletion completion)
{
    if (!m_prompt) {
        completion(std::nullopt, error(SignInRefused, QStringLiteral("Box sign-in is not available.")));
        return;
    }
    const QString state = QUuid::createUuid().toString(QUuid::WithoutBraces);
    auto redirectUsed = std::make_shared<QUrl>();
    const BoxAddresses addresses = m_addresses;
    const QString clientID = m_clientID;
    AuthorizeUrlFor pageFor = [addresses, clientID, state, redirectUsed](const QUrl &redirectUri) {
        *redirectUsed = redirectUri;
        QUrl page = addresses.authorizeUrl;
        page.setQuery(QString::fromLatin1(formOf({{"response_type", QStringLiteral("code")},
                                                  {"client_id", clientID},
                                                  {"redirect_uri", redirectUri.toString(QUrl::FullyEncoded)},
                                                  {"state", state}})),
                      QUrl::StrictMode);
        return page;
    };
    auto once = std::make_shared<bool>(false);
    m_prompt(pageFor, [this, state, redirectUsed, once, completion](const QUrl &redirected, const Error &failure) {
        if (std::exchange(*once, true))
            return;
        if (failure) {
            completion(std::nullopt, failure);
            return;
        }
        const QUrlQuery answer(redirected);
        if (answer.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded) != state) {
            completion(std::nullopt, error(SignInRefused, QStringLiteral("The Box sign-in answered another request.")));
            return;
        }
        const QString code = answer.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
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
            completion(std::nullopt, failure.code() == Unauthorized ? error(SignInRefused, failure.localizedDescription()) : failure);
            return;
        }
        fetchUser(false, completion);
    });
}

BoxFileUploadRequestRef BoxClient::fileUploadRequestToFolder(const QString &folderID, const QByteArray &data,
                                                             const QString &fileName) const
{
    auto request = std::make_shared<BoxFileUploadRequest>();
    request->m_folderID = folderID;
    request->m_data = data;
    request->m_fileName = fileName;
    return request;
}

void BoxClient::perform(const BoxFileUploadRequestRef &request, UploadProgress progress, UploadCompletion completion)
{
    if (!request)
        return;
    request->m_completion = std::move(completion);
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

void BoxClient::send(const BoxFileUploadRequestRef &request, const UploadProgress &progress)
{
    auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart attributes;
    attributes.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"attributes\""));
    attributes.setBody(QJsonDocument(QJsonObject{{QStringLiteral("name"), request->m_fileName},
                                                 {QStringLiteral("parent"), QJsonObject{{QStringLiteral("id"), request->m_folderID}}}})
                           .toJson(QJsonDocument::Compact));
    form->append(attributes);
    QHttpPart file;
    // The name travels in the attributes; the part's own stays plain, out of reach of quoting.
    file.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"file\"; filename=\"upload\""));
    file.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
    file.setBody(request->m_data);
    form->append(file);

    QNetworkRequest http = jsonRequest(resolved(m_addresses.uploadUrl, QStringLiteral("files/content")));
    http.setRawHeader("Authorization", "Bearer " + storedToken(kAccessTokenKey).toUtf8());
    QNetworkReply *reply = network().post(http, form);
    form->setParent(reply);
    request->m_reply = reply;
    request->m_lastSent = 0;
    std::weak_ptr<BoxFileUploadRequest> weak = request;
    if (progress) {
        QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [weak, progress](qint64 sent, qint64 total) {
            auto pending = weak.lock();
            if (!pending || pending->m_cancelled || !pending->m_completion)
                return;
            // The network layer ends with (0, 0) once the body is gone: progress never goes back.
            if (sent < pending->m_lastSent)
                return;
            pending->m_lastSent = sent;
            progress(sent, total);
        });
    }
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, weak, reply, progress] {
        reply->deleteLater();
        auto pending = weak.lock();
        if (!pending || pending->m_cancelled || !pending->m_completion)
            return;
        pending->m_reply = nullptr;
        const QJsonObject body = jsonOf(reply->readAll());
        const int status = statusOf(reply);
        const QJsonObject entry = body.value(QLatin1String("entries")).toArray().at(0).toObject();
        if ((status == 201 || status == 200) && (reply->error() != QNetworkReply::NoError || entry.isEmpty())) {
            // A reply cut short is no stored file.
            finish(pending, std::nullopt, error(NetworkError, reply->error() != QNetworkReply::NoError
                                                                  ? reply->errorString()
                                                                  : QStringLiteral("The Box service's answer could not be read.")));
            return;
        }
        if (status == 201 || status == 200) {
            finish(pending,
                   BoxFile{entry.value(QLatin1String("id")).toString(), entry.value(QLatin1String("name")).toString(),
                           qint64(entry.value(QLatin1String("size")).toDouble())},
                   {});
            return;
        }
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
        ErrorCode code = status > 0 ? ServiceError : NetworkError;
        if (status == 409)
            code = NameInUse;
        else if (status == 401)
            code = Unauthorized;
        finish(pending, std::nullopt, error(code, reasonOf(reply, body)));
    });
}

void BoxClient::cancel(const BoxFileUploadRequestRef &request)
{
    if (!request || std::exchange(request->m_cancelled, true))
        return;
    if (QNetworkReply *reply = request->m_reply) {
        request->m_reply = nullptr;
        reply->abort();
    }
    if (request->m_performed)
        finish(request, std::nullopt, error(Cancelled, QStringLiteral("The upload was cancelled.")));
}

void BoxClient::finish(const BoxFileUploadRequestRef &request, const std::optional<BoxFile> &file, const Error &failure)
{
    UploadCompletion completion = std::exchange(request->m_completion, nullptr);
    if (!completion)
        return;
    dispatch::Queue::main()->async([completion, file, failure] { completion(file, failure); });
}

void BoxClient::folderItems(const QString &folderID, qint64 offset, int limit, ItemsCompletion completion)
{
    QUrl url = resolved(m_addresses.apiUrl, QStringLiteral("folders/%1/items").arg(QString::fromLatin1(QUrl::toPercentEncoding(folderID))));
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
        if (answer.status == 200 && answer.clean) {
            BoxItem folder;
            folder.identifier = identifierOf(answer.body.value(QLatin1String("id")));
            folder.type = itemTypeOf(answer.body.value(QLatin1String("type")).toString());
            const QJsonValue name = answer.body.value(QLatin1String("name"));
            folder.name = name.isString() ? name.toString() : QString();
            if (folder.identifier.isEmpty() || !folder.isFolder())
                return done(std::nullopt, error(ServiceError, QStringLiteral("The Box service's answer could not be read.")));
            return done(folder, {});
        }
        done(std::nullopt, answer.failure);
    }, [done](const Error &failure) { done(std::nullopt, failure); });
}

void BoxClient::apiRequest(const QUrl &url, bool mayRefresh, ApiVerb verb, std::function<void(const ApiAnswer &)> answered,
                           std::function<void(const Error &)> failed)
{
    if (m_clientID.isEmpty())
        return failed(error(NoClient, QStringLiteral("No Box client is registered.")));
    if (!isWebAddress(url))
        return failed(error(UnsafeAddress, QStringLiteral("The Box service's address is not a web address.")));
    QNetworkRequest request = jsonRequest(url);
    request.setRawHeader("Authorization", "Bearer " + storedToken(kAccessTokenKey).toUtf8());
    QNetworkReply *reply = verb == ApiVerb::Delete ? network().deleteResource(request) : network().get(request);
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply, url, mayRefresh, verb, answered, failed] {
        reply->deleteLater();
        ApiAnswer answer;
        answer.body = jsonOf(reply->readAll());
        answer.status = statusOf(reply);
        answer.clean = reply->error() == QNetworkReply::NoError;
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
        answer.failure = error(code, reasonOf(reply, answer.body));
        answered(answer);
    });
}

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
                item.size = std::max<qint64>(0, qint64(entry.value(QLatin1String("size")).toDouble()));
                page.items.append(item);
            }
            page.totalCount = std::max<qint64>(qint64(answer.body.value(QLatin1String("total_count")).toDouble()), page.offset + page.items.size());
            return done(page, {});
        }
        if (answer.status == 200)
            return done(std::nullopt, error(ServiceError, QStringLiteral("The Box service's answer could not be read.")));
        done(std::nullopt, answer.failure);
    }, [done](const Error &failure) { done(std::nullopt, failure); });
}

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
        done(answer.status == 204 || answer.status == 200 ? Error() : answer.failure);
    }, done);
}

BoxFileDownloadRequestRef BoxClient::fileDownloadRequest(const QString &fileID, const QString &destinationPath) const
{
    if (fileID.isEmpty() || destinationPath.isEmpty())
        return nullptr;
    auto request = std::make_shared<BoxFileDownloadRequest>();
    request->m_fileID = fileID;
    request->m_destinationPath = destinationPath;
    return request;
}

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
    m_downloads.push_back(request);
    const QUrl content = resolved(m_addresses.apiUrl, QStringLiteral("files/%1/content").arg(QString::fromLatin1(QUrl::toPercentEncoding(request->m_fileID))));
    if (!isWebAddress(content)) {
        finish(request, error(UnsafeAddress, QStringLiteral("The Box service's address is not a web address.")));
        return;
    }
    fetch(request, content);
}

void BoxClient::fetch(const BoxFileDownloadRequestRef &request, const QUrl &url)
{
    QNetworkRequest http = jsonRequest(url);
    // Qt keeps a request's headers across a redirect it follows; these are followed here, so
    // the token reaches the API's origin and nothing else.
    const bool toService = sameOrigin(url, m_addresses.apiUrl);
    if (toService)
        http.setRawHeader("Authorization", "Bearer " + storedToken(kAccessTokenKey).toUtf8());
    QNetworkReply *reply = network().get(http);
    request->m_reply = reply;
    std::weak_ptr<BoxFileDownloadRequest> weak = request;
    auto isContent = [reply] {
        const int status = statusOf(reply);
        return status == 200;
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [weak, reply, isContent] {
        auto pending = weak.lock();
        if (!pending || pending->m_cancelled || !isContent())
            return;
        if (!pending->m_file) {
            pending->m_file = std::make_shared<QSaveFile>(pending->m_destinationPath);
            if (!pending->m_file->open(QIODevice::WriteOnly)) {
                reply->abort();
                return;
            }
        }
        const QByteArray bytes = reply->readAll();
        if (pending->m_file->isOpen() && pending->m_file->write(bytes) != bytes.size())
            reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [weak, isContent](qint64 received, qint64 total) {
        auto pending = weak.lock();
        if (!pending || pending->m_cancelled || !pending->m_completion || !isContent())
            return;
        if (pending->m_progress)
            pending->m_progress(received, total);
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, weak, reply, url, toService] {
        reply->deleteLater();
        auto pending = weak.lock();
        if (!pending || pending->m_cancelled || !pending->m_completion)
            return;
        pending->m_reply = nullptr;
        const int status = statusOf(reply);
        if (status >= 300 && status < 400 && status != 304) {
            const QUrl location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
            const QUrl next = url.resolved(location);
            if (location.isEmpty() || ++pending->m_redirects > kMaxRedirects)
                return finish(pending, error(ServiceError, QStringLiteral("The Box service sent the download nowhere.")));
            if (!isWebAddress(next))
                return finish(pending, error(UnsafeAddress, QStringLiteral("The download leads to an address that is not a web address.")));
            if (url.scheme().toLower() == QLatin1String("https") && next.scheme().toLower() != QLatin1String("https"))
                return finish(pending, error(UnsafeAddress, QStringLiteral("The download leads from a secure address to one that is not.")));
            return fetch(pending, next);
        }
        if (status == 200 && reply->error() == QNetworkReply::NoError) {
            if (!pending->m_file) {
                // An empty file sends nothing to read.
                pending->m_file = std::make_shared<QSaveFile>(pending->m_destinationPath);
                if (!pending->m_file->open(QIODevice::WriteOnly))
                    return finish(pending, error(WriteFailed, QStringLiteral("The downloaded file could not be written.")));
            }
            const QByteArray rest = reply->readAll();
            if (!pending->m_file->isOpen() || pending->m_file->write(rest) != rest.size() || !pending->m_file->commit())
                return finish(pending, error(WriteFailed, QStringLiteral("The downloaded file could not be written.")));
            pending->m_file.reset();
            return finish(pending, {});
        }
        if (status == 401 && toService && !std::exchange(pending->m_refreshed, true)) {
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
        const QJsonObject body = jsonOf(reply->readAll());
        ErrorCode code = status > 0 ? ServiceError : NetworkError;
        if (status == 200 && pending->m_file && !pending->m_file->isOpen())
            code = WriteFailed;
        else if (status == 401)
            code = Unauthorized;
        else if (status == 404)
            code = NotFound;
        finish(pending, error(code, status == 200 ? reply->errorString() : reasonOf(reply, body)));
    });
}

void BoxClient::cancel(const BoxFileDownloadRequestRef &request)
{
    if (!request || std::exchange(request->m_cancelled, true))
        return;
    if (QNetworkReply *reply = request->m_reply) {
        request->m_reply = nullptr;
        reply->abort();
    }
    if (request->m_performed)
        finish(request, error(Cancelled, QStringLiteral("The download was cancelled.")));
}

void BoxClient::finish(const BoxFileDownloadRequestRef &request, const Error &failure)
{
    // What arrived of a download that did not end is no file.
    if (request->m_file) {
        request->m_file->cancelWriting();
        request->m_file.reset();
    }
    DownloadCompletion completion = std::exchange(request->m_completion, nullptr);
    request->m_progress = nullptr;
    std::erase(m_downloads, request);
    if (!completion)
        return;
    dispatch::Queue::main()->async([completion, failure] { completion(failure); });
}

} // namespace platform::box
