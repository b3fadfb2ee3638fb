#include "server/ServerManager.h"

#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLPerformanceBatch.h"
#include "Model/Guid.h"
#include "Model/Plist/PlistHandler.h"
#include "Model/SkinManager.h"
#include "Model/SkinUrls.h"
#include "config/Coffer.h"
#include "config/ZLCredentialHelper.h"
#include "platform/foundation/Dispatch.h"
#include "platform/kit/Screen.h"
#include "platform/net/NetError.h"
#include "server/ServerMethod.h"
#include "server/ServerRequest.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QMutexLocker>
#include <QVarLengthArray>

#include <array>
#include <cstring>
#include <optional>
#include <utility>

namespace {

constexpr std::array<qint64, 23> kSuccessStatuses{51018, 51019, 51020, 51025, 51026, 51059, 51060, 51061,
                                                  51062, 51041, 51068, 51067, 51069, 51075, 51077, 51078,
                                                  51084, 51085, 51086, 51087, 51091, 2,     1};
[[maybe_unused]] constexpr std::array<qint64, 5> kFailStatuses{0, 51017, 51043, 51066, 51090};

// Work that must run on the main queue: at once when already there.
void onMainQueue(platform::dispatch::Work work)
{
    if (platform::dispatch::Queue::main()->isCurrent())
        work();
    else
        platform::dispatch::Queue::main()->async(std::move(work));
}

QString deviceIdiomName()
{
    return kit::Screen::main().profile().idiom == kit::UserInterfaceIdiom::Pad
        ? QStringLiteral("ipad")
        : QStringLiteral("iphone");
}

// "Status" as an integer; absent or not a whole number is 0.
qint64 replyStatus(const QJsonObject &reply)
{
    const QJsonValue status = reply.value(QLatin1String("Status"));
    if (!status.isDouble())
        return 0;
    const double number = status.toDouble();
    const qint64 whole = status.toInteger();
    return double(whole) == number ? whole : 0;
}

// Whether a request of the purpose speaks for a signed-in user. The two requests of a password
// reset come from someone who cannot sign in: they carry no token and never renew one (a renewal
// could only end in the credential prompt, asking that person for the password they forgot).
bool purposeNeedsSignIn(ServerPurpose purpose)
{
    return purpose != ServerPurpose::ForgotPassword && purpose != ServerPurpose::ResetPassword;
}

// A reply up to this size is decoded on the main queue, where it arrives: that takes a few tens
// of microseconds, less than a trip to another thread and back. A larger one goes to a worker.
constexpr qsizetype kDecodeOnMainLimit = 32 * 1024;

// The reply's JSON object; none when the body is not one.
std::optional<QJsonObject> decodedObject(const QByteArray &data)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

// Whether Qt's JSON writer puts the text out as it is: printable ASCII without a quote or a
// backslash, nothing it would escape or encode.
bool isPlainJsonText(QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u > 0x7e || u == u'"' || u == u'\\')
            return false;
    }
    return true;
}

// The body of an object request, as QJsonDocument(object).toJson(Indented) would write the
// caller's object with "OS" and "Device" set: the members in the object's key order, four
// spaces in, the two added where they sort. Copying the object, inserting the two and running
// Qt's writer cost a small request three times what its reply's decoding costs. A flat object
// of plain texts, flags and nulls (the body of nearly every request) is written here instead;
// for any other none is answered, and it goes through Qt's writer.
std::optional<QByteArray> writtenFlatBody(const QJsonObject &object, const QString &device)
{
    struct Member
    {
        QString key;
        QJsonValue value;
    };
    static const QString kOS = QStringLiteral("OS");
    static const QString kDevice = QStringLiteral("Device");
    static const QString kIOS = QStringLiteral("IOS");
    std::array<Member, 2> added{Member{kDevice, device}, Member{kOS, kIOS}};
    QVarLengthArray<Member, 16> members;
    qsizetype size = 4; // "{\n" and "}\n"
    size_t next = 0;
    const auto take = [&](Member member) {
        size += 4 + 1 + member.key.size() + 3 + 2; // indent, quotes, ": ", separator
        switch (member.value.type()) {
        case QJsonValue::String:
            size += 2 + member.value.toString().size();
            break;
        case QJsonValue::Bool:
            size += member.value.toBool() ? 4 : 5;
            break;
        default:
            size += 4; // null
            break;
        }
        members.append(std::move(member));
    };
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        QString key = it.key();
        while (next < added.size() && added[next].key < key)
            take(std::move(added[next++]));
        if (next < added.size() && added[next].key == key) {
            take(std::move(added[next++]));
            continue;
        }
        const QJsonValue value = it.value();
        const QJsonValue::Type type = value.type();
        if (!isPlainJsonText(key) || (type == QJsonValue::String && !isPlainJsonText(value.toString()))
            || (type != QJsonValue::String && type != QJsonValue::Bool && type != QJsonValue::Null))
            return std::nullopt;
        take(Member{std::move(key), value});
    }
    while (next < added.size())
        take(std::move(added[next++]));
    if (!isPlainJsonText(device))
        return std::nullopt;

    QByteArray json(size, Qt::Uninitialized);
    char *out = json.data();
    const auto put = [&out](QLatin1StringView text) {
        std::memcpy(out, text.data(), size_t(text.size()));
        out += text.size();
    };
    const auto putText = [&out](QStringView text) {
        *out++ = '"';
        for (const QChar c : text)
            *out++ = char(c.unicode());
        *out++ = '"';
    };
    put(QLatin1StringView("{\n"));
    for (qsizetype i = 0; i < members.size(); ++i) {
        const Member &member = members[i];
        put(QLatin1StringView("    "));
        putText(member.key);
        put(QLatin1StringView(": "));
        switch (member.value.type()) {
        case QJsonValue::String:
            putText(member.value.toString());
            break;
        case QJsonValue::Bool:
            put(member.value.toBool() ? QLatin1StringView("true") : QLatin1StringView("false"));
            break;
        default:
            put(QLatin1StringView("null"));
            break;
        }
        put(i + 1 < members.size() ? QLatin1StringView(",\n") : QLatin1StringView("\n"));
    }
    put(QLatin1StringView("}\n"));
    json.truncate(out - json.constData());
    return json;
}

struct EngineCall
{
    ServerPurpose purpose;
    QJsonValue body;
    ServerManager::ReplyCompletion completion;
    bool refreshed = false;
    QDateTime start;
    QString requestID;
};

} // namespace

platform::Error ServerManager::cancelledError()
{
    return platform::Error(platform::net::URLError::Domain, platform::net::URLError::Cancelled,
                           platform::net::URLError::descriptionFor(platform::net::URLError::Cancelled));
}

bool ServerManager::isCancelled(const platform::Error &error)
{
    return platform::net::URLError::isCancelled(error);
}

bool ServerManager::isStatusSuccess(qint64 status)
{
    return std::find(kSuccessStatuses.begin(), kSuccessStatuses.end(), status) != kSuccessStatuses.end();
}

bool ServerManager::isServerUnreachable(const platform::Error &error)
{
    // Only the code is compared, as for "no connection" everywhere: the domain varies with the
    // layer that noticed it.
    using platform::net::URLError;
    switch (error.code()) {
    case URLError::NotConnectedToInternet:
    case URLError::CannotConnectToHost:
    case URLError::CannotFindHost:
        return bool(error);
    default:
        return false;
    }
}

QString ServerManager::unreachableMessage(const platform::Error &error)
{
    using platform::net::URLError;
    if (!error || error.code() == URLError::NotConnectedToInternet || error.localizedDescription().isEmpty())
        return URLError::descriptionFor(URLError::NotConnectedToInternet);
    return error.localizedDescription();
}

void ServerManager::requestForPurpose(qint64 purpose, const QJsonValue &bodyObject, ReplyCompletion completion)
{
    const std::optional<ServerPurpose> known = serverPurposeWithRawValue(purpose);
    if (!known) {
        onMainQueue([completion = std::move(completion)] {
            if (completion)
                completion(std::nullopt, std::nullopt, generalError());
        });
        return;
    }
    requestForPurpose(*known, bodyObject, std::move(completion));
}

void ServerManager::requestForPurpose(ServerPurpose purpose, const QJsonValue &bodyObject, ReplyCompletion completion)
{
    sendForPurpose(purpose, bodyObject, std::move(completion), false);
}

ServerCallRef ServerManager::startRequestForPurpose(ServerPurpose purpose, const QJsonValue &bodyObject, ReplyCompletion completion)
{
    auto handle = std::make_shared<ServerCall>();
    // A cancelled call answers with the cancelled outcome, whatever its transfer still reports.
    std::weak_ptr<ServerCall> weak = handle;
    sendForPurpose(
        purpose, bodyObject,
        [weak, completion = std::move(completion)](const std::optional<QJsonObject> &reply,
                                                   const std::optional<platform::net::Response> &response,
                                                   const platform::Error &error) {
            if (!completion)
                return;
            const ServerCallRef call = weak.lock();
            if (call && call->isCancelled()) {
                completion(std::nullopt, std::nullopt, cancelledError());
                return;
            }
            completion(reply, response, error);
        },
        false, handle);
    return handle;
}

void ServerCall::cancel()
{
    if (std::exchange(m_cancelled, true))
        return;
    if (const platform::net::TaskRef task = std::exchange(m_task, nullptr))
        task->cancel();
}

bool ServerManager::tokenCountsAsExpired() const
{
    const QString token = ZLCredentialHelper::tagAccessToken();
    {
        QMutexLocker lock(&m_refreshMutex);
        if (!token.isEmpty() && token == m_tokenValidUntilRefused)
            return false;
    }
    // No expiry stored reads as 0, long past: one renewal settles it. A stored text that is not
    // a number stands for the moment it is read, which is later than the call: the token goes
    // out as it is, and a publisher that refuses it has it renewed then.
    const QString text = Coffer::loadStringForKey(ZLCredentialHelper::kTokenExpirationKey);
    if (text.isNull())
        return true;
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    if (!ok)
        return false;
    return seconds * 1000.0 <= double(QDateTime::currentMSecsSinceEpoch());
}

void ServerManager::sendForPurpose(ServerPurpose purpose, const QJsonValue &bodyObject, ReplyCompletion completion,
                                   bool refreshed, const ServerCallRef &handle)
{
    // Cancelled while its token was renewed: nothing is sent, and the caller hears the cancel.
    if (handle && handle->isCancelled()) {
        turnStatusBarNetIndicatorOn(false);
        onMainQueue([completion = std::move(completion)] {
            if (completion)
                completion(std::nullopt, std::nullopt, cancelledError());
        });
        return;
    }
    auto call = std::make_shared<EngineCall>();
    call->purpose = purpose;
    call->body = bodyObject;
    call->completion = std::move(completion);
    call->refreshed = refreshed;
    // Timed in UTC: a local time asks the system's time zone on every reading, and the record
    // keeps an instant either way.
    call->start = QDateTime::currentDateTimeUtc();

    auto fail = [call](const platform::Error &error) {
        ServerManager::defaultManager().turnStatusBarNetIndicatorOn(false);
        onMainQueue([call, error] {
            if (call->completion)
                call->completion(std::nullopt, std::nullopt, error);
        });
    };
    // Renewing after a refusal or before sending: either way at most once per call, so a
    // gateway that keeps refusing cannot hold the request in a loop.
    const std::weak_ptr<ServerCall> weakHandle = handle;
    auto refreshThenResend = [call, weakHandle] {
        ServerManager::defaultManager().refreshGatewayToken(
            [call, weakHandle](const platform::Error &error) {
                ServerManager &client = ServerManager::defaultManager();
                if (error) {
                    client.turnStatusBarNetIndicatorOn(false);
                    if (call->completion)
                        call->completion(std::nullopt, std::nullopt, error);
                    return;
                }
                client.sendForPurpose(call->purpose, call->body, std::move(call->completion), true, weakHandle.lock());
            },
            true);
    };

    // A token only matters to requests that carry one.
    const bool carriesToken = useGateway() && purposeNeedsSignIn(purpose);
    if (!refreshed && carriesToken && tokenCountsAsExpired()) {
        refreshThenResend();
        return;
    }

    call->requestID = Guid::randomGuid().description();
    QString parameterID = QStringLiteral("");
    QByteArray json;
    if (bodyObject.isObject()) {
        // The caller's object stays as it is; the publisher gets it with "OS" and "Device".
        const QJsonObject object = bodyObject.toObject();
        const QJsonValue parameter = object.value(QLatin1String("ParameterID"));
        if (parameter.isString())
            parameterID = parameter.toString();
        const QString device = deviceIdiomName();
        if (std::optional<QByteArray> flat = writtenFlatBody(object, device)) {
            json = std::move(*flat);
        } else {
            QJsonObject sent = object;
            sent.insert(QStringLiteral("OS"), QStringLiteral("IOS"));
            sent.insert(QStringLiteral("Device"), device);
            json = QJsonDocument(sent).toJson(QJsonDocument::Indented);
        }
    } else if (bodyObject.isArray()) {
        json = QJsonDocument(bodyObject.toArray()).toJson(QJsonDocument::Indented);
    } else {
        // Only an object or an array is a JSON text the publisher reads.
        return fail(generalError());
    }
    // The one identifier of this call: the request's own, its "RequestID" header and its
    // performance record.
    const QVariantMap settings = PlistHandler::getPlistDictionary();
    const std::shared_ptr<ServerRequest> request =
        dataRequestToUrl(baseUrlFrom(settings) + ServerMethod::valuesForPurpose(purpose).method.rawValue(), json,
                         call->requestID, timeOutFrom(settings));
    if (!request)
        return fail(generalError());
    request->setValue(call->requestID, QStringLiteral("RequestID"));
    if (carriesToken)
        request->addAuthHeaders();

    SessionRef session;
    switch (purpose) {
    case ServerPurpose::ParameterizedParameterDataItem:
        session = serverParametersSession();
        postParametersUpdated(true);
        request->setCallbackID(parameterID);
        break;
    case ServerPurpose::ParameterizedParameterSearch:
        session = serverParametersSearchSession();
        break;
    case ServerPurpose::WriteBackStatus:
        session = pollingSession();
        break;
    default:
        session = serverDataSession();
        break;
    }

    std::weak_ptr<platform::net::Session> weakSession = session;
    // The reply comes to the main queue straight from the network layer, with no thread of the
    // session's in between.
    auto task = session->dataTask(request, platform::dispatch::Queue::main(), [call, weakSession, refreshThenResend,
                                                                              carriesToken](
                                               const QByteArray &data,
                                               const std::optional<platform::net::Response> &response,
                                               const platform::Error &error) {
        ServerManager &client = ServerManager::defaultManager();
        if (const SessionRef ended = weakSession.lock(); ended && client.isCurrentParametersSession(ended)) {
            ended->getTasks([](const QList<platform::net::TaskRef> &tasks) {
                ServerManager::defaultManager().postParametersUpdated(!tasks.isEmpty());
            });
        }
        auto failed = [call](const platform::Error &failure) {
            ServerManager::defaultManager().turnStatusBarNetIndicatorOn(false);
            if (call->completion)
                call->completion(std::nullopt, std::nullopt, failure);
        };
        // A cancelled transfer ends like any failure, with the cancelled outcome (-999), which
        // callers tell apart from a failure.
        if (error)
            return failed(error);
        if (data.isEmpty())
            return failed(generalError());
        const int httpStatus = response && response->statusCode > 0 ? response->statusCode : 200;
        const float sizeKB = float(data.size()) / 1024.0f;
        auto apply = [call, response, httpStatus, sizeKB, refreshThenResend, carriesToken,
                      failed](const std::optional<QJsonObject> &decoded) {
            if (!decoded)
                return failed(generalError());
            const QJsonObject &reply = *decoded;
            ServerManager &client = ServerManager::defaultManager();
            const qint64 status = replyStatus(reply);
            if (carriesToken && client.useGateway() && !call->refreshed) {
                bool refused = false;
                if (SkinManager::defaultManager().urls().gatewayMethod().toLower() == QLatin1String("tag")) {
                    const QJsonValue serverError = reply.value(QLatin1String("error"));
                    const QJsonValue description = reply.value(QLatin1String("error_description"));
                    refused = serverError.isString() && !serverError.toString().isEmpty() && description.isString()
                        && description.toString().toLower().contains(QLatin1String("unauthorized"));
                } else {
                    refused = httpStatus == 401;
                }
                if (refused) {
                    refreshThenResend();
                    return;
                }
            }
            client.turnStatusBarNetIndicatorOn(false);
            const ServerMethod::Values values = ServerMethod::valuesForPurpose(call->purpose);
            ZLPerformanceBatch::createPerformance(call->start, values.name, 2, QStringLiteral(""), call->requestID,
                                                  false, sizeKB, true, values.method.rawValue(), values.group,
                                                  {{QStringLiteral("Status"), status}});
            if (call->completion)
                call->completion(reply, response, platform::Error());
        };
        if (data.size() <= kDecodeOnMainLimit)
            return apply(decodedObject(data));
        // A large reply is decoded on a worker, so it never holds the main queue; the outcome is
        // applied back on the main queue.
        platform::dispatch::Queue::global()->async([data, apply = std::move(apply)]() mutable {
            std::optional<QJsonObject> decoded = decodedObject(data);
            platform::dispatch::Queue::main()->async(
                [apply = std::move(apply), decoded = std::move(decoded)] { apply(decoded); });
        });
    });
    if (handle)
        handle->m_task = task;
    task->resume();
    turnStatusBarNetIndicatorOn(true);
}

bool ServerManager::isCurrentParametersSession(const SessionRef &session) const
{
    QMutexLocker lock(&m_mutex);
    return m_serverParametersSession == session;
}

void ServerManager::postParametersUpdated(bool active)
{
    platform::dispatch::Queue::main()->async([active] {
        platform::NotificationCenter::defaultCenter().post(kOperationsPost, nullptr,
                                                          {{kServerManagerParametersActive, active}});
    });
}

void ServerManager::registerForParametersUpdates(const QObject *observer, platform::NotificationCenter::Handler handler)
{
    platform::NotificationCenter::defaultCenter().addObserver(observer, kOperationsPost, std::move(handler));
}

void ServerManager::unRegisterForParametersUpdates(const QObject *observer)
{
    platform::NotificationCenter::defaultCenter().removeObserver(observer, kOperationsPost);
}
