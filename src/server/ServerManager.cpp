#include "server/ServerManager.h"

#include "config/ServerAddressMatch.h"

#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLUser.h"
#include "Model/Plist/PlistHandler.h"
#include "Model/SkinManager.h"
#include "Model/SkinUrls.h"
#include "Model/ZLFormats.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/kit/Application.h"
#include "server/ServerCredentials_p.h"
#include "server/ServerMethod.h"
#include "server/ServerRequest.h"
#include "server/ServerSessionDelegate_p.h"

#include <QMutexLocker>
#include <QUrl>

#include <algorithm>
#include <memory>

using platform::net::Session;
using platform::net::SessionConfiguration;

namespace {

constexpr double kDefaultTimeOut = 60.0;

// The organization's address, asked for by every request: the one read last stands until the
// main context changes (an edit, a save, a merge, a rollback, a reset) or another store takes
// its place. The organization is written on the main context only. On the main queue only.
QString organizationAddress()
{
    struct ReadAddress
    {
        std::weak_ptr<platform::store::Context> context;
        quint64 generation = 0;
        QString url;
    };
    static ReadAddress read;
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    if (main && !read.url.isNull() && read.generation == main->changeGeneration() && read.context.lock() == main)
        return read.url;
    const QString url = ZLCoreData::organizationUrl();
    // A failed read answers the empty text and is asked again next time; a read one ends in "/".
    if (main && !url.isEmpty())
        read = {main, main->changeGeneration(), url};
    return url;
}

} // namespace

ServerManager &ServerManager::defaultManager()
{
    static ServerManager manager;
    return manager;
}

ServerManager::ServerManager()
    : m_sessionDelegate(std::make_shared<ServerSessionDelegate>())
{
    registerImageLoader();
    registerCredentialClearing();
}

// --- Values derived from the store, the settings, the skin and the managed configuration ------

QString ServerManager::baseUrl() const
{
    // The store's main context is used on the main thread only; a worker (the layout import's
    // synchronous requests) gets the address the main thread read last.
    if (!platform::dispatch::Queue::main()->isCurrent()) {
        QMutexLocker lock(&m_mutex);
        return m_lastMainBaseUrl.isNull() ? QStringLiteral("/") : m_lastMainBaseUrl;
    }
    return baseUrlFrom(PlistHandler::getPlistDictionary());
}

QString ServerManager::baseUrlFrom(const QVariantMap &settings) const
{
    if (!platform::dispatch::Queue::main()->isCurrent()) {
        QMutexLocker lock(&m_mutex);
        return m_lastMainBaseUrl.isNull() ? QStringLiteral("/") : m_lastMainBaseUrl;
    }
    QString address = organizationAddress();
    const QVariant server = settings.value(PlistHandler::ServerKey);
    // Compared without a lowered copy: this runs for every request.
    if (server.typeId() == QMetaType::QString
        && server.toString().compare(QLatin1String("zl qa"), Qt::CaseInsensitive) == 0) {
        const QString qa = SkinManager::defaultManager().urls().qaUrl();
        address = qa.isNull() ? QStringLiteral("") : qa;
    }
    if (!address.endsWith(QLatin1Char('/')))
        address += QLatin1Char('/');
    QMutexLocker lock(&m_mutex);
    m_lastMainBaseUrl = address;
    return address;
}

QString ServerManager::hostUrl() const
{
    const QUrl url(baseUrl(), QUrl::StrictMode);
    return url.isValid() ? url.host() : QStringLiteral("");
}

bool ServerManager::isHostValid() const
{
    return ZLFormats::isValidUrl(baseUrl());
}

double ServerManager::timeOut() const
{
    return timeOutFrom(PlistHandler::getPlistDictionary());
}

double ServerManager::timeOutFrom(const QVariantMap &settings)
{
    const QVariant value = settings.value(PlistHandler::TimeOutKey);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        // Zero (or less) would mean "no time-out" to a network layer: it stands for the default.
        const qint64 seconds = value.toLongLong();
        return seconds > 0 ? double(seconds) : kDefaultTimeOut;
    }
    default:
        return kDefaultTimeOut;
    }
}

QString ServerManager::appVersion() const
{
    const QVariant version = platform::Bundle::main().objectForInfoDictionaryKey(QStringLiteral("CFBundleShortVersionString"));
    if (version.typeId() != QMetaType::QString)
        return QStringLiteral("");
    return ZLFormats::getFormatedVersion(version.toString());
}

QString ServerManager::userName() const
{
    const auto user = ZLCoreData::currentLogin();
    if (!user)
        return QStringLiteral("");
    const QString name = user->userName();
    return name.isNull() ? QStringLiteral("") : name;
}

QString ServerManager::password() const
{
    const QString name = userName();
    if (name == sampleAccountUserName())
        return sampleAccountPassword();
    return ServerCredentials::storedPassword(name);
}

QString ServerManager::sampleAccountUserName()
{
    return QStringLiteral(ZENLARK_SAMPLE_ACCOUNT_USER);
}

QString ServerManager::sampleAccountPassword()
{
    return QStringLiteral(ZENLARK_SAMPLE_ACCOUNT_PASSWORD);
}

bool ServerManager::useGateway() const
{
    if (ServerCredentials::managedGatewayAuth())
        return true;
    return SkinManager::defaultManager().urls().useGatway();
}

void ServerManager::resetProdUrl()
{
    const QString production = SkinManager::defaultManager().urls().productionUrl();
    // Without a production address there is nothing sound to put back.
    if (production.isNull())
        return;
    const std::optional<QStringList> saved = ServerCredentials::savedServerUrls();
    // The login screen resets the address as it loads, with nobody to tell yet: a failed save is
    // logged, and the next start resets it again.
    if (!saved || saved->isEmpty()) {
        (void)ZLCoreData::changeOrgUrl(production);
        return;
    }
    // A match writes nothing: the organization keeps its address.
    if (!serveraddress::matchingEntry(*saved, serveraddress::chosenFromOrganizationUrl(ZLCoreData::organizationUrl())))
        (void)ZLCoreData::changeOrgUrl(production);
}

// --- Sessions ---------------------------------------------------------------------------------

SessionConfiguration ServerManager::sessionConfiguration()
{
    QMutexLocker lock(&m_mutex);
    if (!m_sessionConfiguration)
        m_sessionConfiguration = SessionConfiguration::ephemeralSessionConfiguration();
    return *m_sessionConfiguration;
}

void ServerManager::setSessionConfiguration(const SessionConfiguration &configuration)
{
    QMutexLocker lock(&m_mutex);
    m_sessionConfiguration = configuration;
}

ServerManager::SessionRef ServerManager::makeSession()
{
    // No delegate queue of the client's own: each session answers on a serial queue of its own.
    return Session::create(sessionConfiguration(), m_sessionDelegate);
}

ServerManager::SessionRef ServerManager::serverSession()
{
    return makeSession();
}

ServerManager::SessionRef ServerManager::serverQSession()
{
    return makeSession();
}

ServerManager::SessionRef ServerManager::newUploadSession()
{
    return makeSession();
}

ServerManager::SessionRef ServerManager::sessionField(SessionRef &field, SessionRef (ServerManager::*make)())
{
    // Made outside the lock: making one reads the configuration, which takes it too.
    {
        QMutexLocker lock(&m_mutex);
        if (field)
            return field;
    }
    SessionRef made = (this->*make)();
    QMutexLocker lock(&m_mutex);
    if (!field)
        field = std::move(made);
    return field;
}

void ServerManager::replaceSession(SessionRef &field, SessionRef (ServerManager::*make)())
{
    SessionRef replacement = (this->*make)();
    SessionRef old;
    {
        QMutexLocker lock(&m_mutex);
        old = std::exchange(field, std::move(replacement));
    }
    if (old)
        old->invalidateAndCancel();
}

#define ZL_SESSION_FIELD(getter, setter, member, maker)                                                               \
    ServerManager::SessionRef ServerManager::getter()                                                                 \
    {                                                                                                                 \
        return sessionField(member, &ServerManager::maker);                                                          \
    }                                                                                                                 \
    void ServerManager::setter(SessionRef session)                                                                    \
    {                                                                                                                 \
        QMutexLocker lock(&m_mutex);                                                                                  \
        member = std::move(session);                                                                                  \
    }

ZL_SESSION_FIELD(serverDataSession, setServerDataSession, m_serverDataSession, serverSession)
ZL_SESSION_FIELD(serverParametersSession, setServerParametersSession, m_serverParametersSession, serverQSession)
ZL_SESSION_FIELD(serverParametersSearchSession, setServerParametersSearchSession, m_serverParametersSearchSession,
                 serverSession)
ZL_SESSION_FIELD(pollingSession, setPollingSession, m_pollingSession, serverSession)
ZL_SESSION_FIELD(serverImagesSession, setServerImagesSession, m_serverImagesSession, serverSession)
ZL_SESSION_FIELD(serverHEADSession, setServerHEADSession, m_serverHEADSession, serverSession)
ZL_SESSION_FIELD(uploadSession, setUploadSession, m_uploadSession, newUploadSession)

#undef ZL_SESSION_FIELD

void ServerManager::cancelPolling()
{
    ++m_pollingGeneration;
    replaceSession(m_pollingSession, &ServerManager::serverSession);
}

void ServerManager::cancelDataTasks()
{
    replaceSession(m_serverDataSession, &ServerManager::serverSession);
}

void ServerManager::cancelImagesTasks()
{
    replaceSession(m_serverImagesSession, &ServerManager::serverSession);
}

void ServerManager::cancelHeadTasks()
{
    replaceSession(m_serverHEADSession, &ServerManager::serverSession);
}

void ServerManager::cancelParametersTasks()
{
    replaceSession(m_serverParametersSession, &ServerManager::serverQSession);
}

void ServerManager::cancelParametersSearchTask()
{
    replaceSession(m_serverParametersSearchSession, &ServerManager::serverSession);
}

void ServerManager::cancelAllTasks()
{
    cancelDataTasks();
    cancelParametersTasks();
    cancelImagesTasks();
    cancelHeadTasks();
}

void ServerManager::cancelParameterTaskWithID(const QString &identifier, std::function<void()> comp)
{
    if (identifier.isEmpty()) {
        if (comp)
            comp();
        return;
    }
    serverParametersSession()->getTasks([identifier, comp = std::move(comp)](const QList<platform::net::TaskRef> &tasks) {
        for (const platform::net::TaskRef &task : tasks) {
            if (task->kind() != platform::net::Task::Kind::Data)
                continue;
            const auto request = std::dynamic_pointer_cast<ServerRequest>(task->originalRequest());
            if (request && request->callbackID() == identifier) {
                task->cancel();
                break;
            }
        }
        if (comp)
            comp();
    });
}

// --- Requests ---------------------------------------------------------------------------------

std::shared_ptr<ServerRequest> ServerManager::dataRequestToUrl(const QString &url, const QByteArray &body,
                                                               const QString &requestID)
{
    return dataRequestToUrl(url, body, requestID, timeOut());
}

std::optional<bool> ServerManager::parametersActiveIn(const QVariantMap &userInfo)
{
    const QVariant active = userInfo.value(kServerManagerParametersActive);
    const int type = active.isValid() ? active.typeId() : QMetaType::UnknownType;
    if (type != QMetaType::Bool && type != QMetaType::Int && type != QMetaType::LongLong && type != QMetaType::Double
        && type != QMetaType::UInt && type != QMetaType::ULongLong)
        return std::nullopt;
    return active.toBool();
}

namespace {

// The address of a request, parsed once for as long as requests go to it: a parse costs a
// request more than its headers. Keyed by the text itself, so a changed server or method is
// parsed anew at its first request.
QUrl parsedRequestAddress(const QString &url)
{
    struct LastParsed
    {
        QMutex mutex;
        QString text;
        QUrl address;
    };
    static LastParsed last;
    {
        QMutexLocker lock(&last.mutex);
        if (!last.text.isNull() && last.text == url)
            return last.address;
    }
    const QUrl address(url, QUrl::StrictMode);
    QMutexLocker lock(&last.mutex);
    last.text = url;
    last.address = address;
    return address;
}

} // namespace

std::shared_ptr<ServerRequest> ServerManager::dataRequestToUrl(const QString &url, const QByteArray &body,
                                                               const QString &requestID, double timeOut)
{
    if (url.isEmpty())
        return nullptr;
    const QUrl address = parsedRequestAddress(url);
    if (!address.isValid())
        return nullptr;
    auto request = std::make_shared<ServerRequest>(
        address, platform::net::CachePolicy::ReloadIgnoringLocalAndRemoteCacheData, timeOut, requestID);
    request->setHTTPMethod(QStringLiteral("POST"));
    request->setHTTPBody(body);
    return request;
}

QString ServerManager::urlForPurpose(ServerPurpose purpose) const
{
    return baseUrl() + ServerMethod::valuesForPurpose(purpose).method.rawValue();
}

std::optional<QString> ServerManager::urlForPurpose(qint64 purpose) const
{
    const std::optional<ServerPurpose> known = serverPurposeWithRawValue(purpose);
    if (!known)
        return std::nullopt;
    return urlForPurpose(*known);
}

// --- Errors and the activity indicator --------------------------------------------------------

platform::Error ServerManager::errorWithDescription(const QString &description)
{
    return platform::Error(ErrorDomain, ErrorCode, description);
}

platform::Error ServerManager::generalError()
{
    return errorWithDescription(QStringLiteral("Error receiving data"));
}

void ServerManager::turnStatusBarNetIndicatorOn(bool on)
{
    m_networkIndicator.store(on);
    // The status bar's indicator is the application's, which lives on the main thread; an early
    // failure on another thread reaches it there.
    if (platform::dispatch::Queue::main()->isCurrent())
        kit::Application::shared().setNetworkActivityIndicatorVisible(on);
    else
        platform::dispatch::Queue::main()->async([on] { kit::Application::shared().setNetworkActivityIndicatorVisible(on); });
}
