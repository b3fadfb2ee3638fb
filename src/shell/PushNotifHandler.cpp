/*
 * Turns raw push payloads into PushObjects, hands them to observers through the notification
 * center, and registers the device token with a notification hub under a tag made from the user
 * name. A payload that arrives before there is an observer waits in a single slot and is posted
 * when the next observer is added. The token must be saved before registration, because the hub
 * call sends whatever is stored. Payload delivery, observer changes and hub calls return at once
 * while m_enablePush is false.
 */
#include "shell/PushNotifHandler.h"

#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLUser.h"
#include "Model/ZLDateFormatter.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/push/NotificationHub.h"

#include <QDateTime>
#include <QFile>
#include <QSet>
#include <QTimeZone>

#include <mutex>

namespace {

// A function-local static, so it is built on first use. It holds a pointer rather than the handler
// itself so that resetForTesting can swap the instance, after which references taken earlier are
// no longer valid.
std::unique_ptr<PushNotifHandler> &handlerSlot()
{
    static std::unique_ptr<PushNotifHandler> slot;
    return slot;
}

std::once_flag &handlerOnce()
{
    static std::once_flag once;
    return once;
}

// The type check is strict: a number 42 under the key gives the fallback, not "42". A string that
// is present but empty is returned as it is, without the fallback.
QString stringOr(const QVariantMap &map, const QString &key, const QString &fallback)
{
    const QVariant value = map.value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : fallback;
}

} // namespace

PushNotifHandler &PushNotifHandler::defaultHandler()
{
    std::call_once(handlerOnce(), [] { handlerSlot().reset(new PushNotifHandler()); });
    return *handlerSlot();
}

void PushNotifHandler::resetForTesting()
{
    // Observers keyed by the old handler's registrations stay with their owners; a new handler
    // starts as a new process would.
    handlerSlot().reset(new PushNotifHandler());
}

PushNotifHandler::PushNotifHandler()
{
    // Both dates go back to Never whenever a handler is made, so a date read later comes from a
    // registration reported since then, not from a previous run.
    platform::UserDefaults &defaults = platform::UserDefaults::standard();
    defaults.setValue(APNSRegisterDateKey, Never);
    defaults.setValue(ZLDSRegisterDateKey, Never);
}

PushNotifHandler::~PushNotifHandler() = default;

QString PushNotifHandler::formattedNow() const
{
    // Made on the first call and kept. The locale is fixed to English whatever the device
    // language, and the time zone is the one in force at that first call.
    if (!m_defaultFormatter) {
        m_defaultFormatter = std::make_unique<ZLDateFormatter>();
        m_defaultFormatter->setLocale(QStringLiteral("en"));
        m_defaultFormatter->setDateFormat(QStringLiteral("MMM-dd-yyyy HH:mm:ss"));
        m_defaultFormatter->setTimeZone(QTimeZone::systemTimeZone());
    }
    return m_defaultFormatter->stringFromDate(QDateTime::currentDateTime());
}

void PushNotifHandler::saveDeviceToken(const QByteArray &token)
{
    if (!m_enablePush)
        return;
    // An empty token does not erase one saved earlier; the old value stays and is what
    // registration sends.
    if (token.isEmpty()) {
        ZLOG_WARNING(QStringLiteral("Device Token nil"));
        return;
    }
    m_token = token;
}

void PushNotifHandler::didRegisterToAPNS()
{
    platform::UserDefaults::standard().setValue(APNSRegisterDateKey, formattedNow());
}

void PushNotifHandler::failedToRegisterToAPNS()
{
    platform::UserDefaults::standard().setValue(APNSRegisterDateKey, Never);
}

void PushNotifHandler::didRegisterToZLDS()
{
    platform::UserDefaults::standard().setValue(ZLDSRegisterDateKey, formattedNow());
}

void PushNotifHandler::failedToRegisterToZLDS()
{
    platform::UserDefaults::standard().setValue(ZLDSRegisterDateKey, Never);
}

QString PushNotifHandler::registrationDateToAPNS() const
{
    return platform::UserDefaults::standard().string(APNSRegisterDateKey);
}

QString PushNotifHandler::registrationDateToZLDS() const
{
    return platform::UserDefaults::standard().string(ZLDSRegisterDateKey);
}

std::unique_ptr<PushObject> PushNotifHandler::objectForPushUserInfo(const std::optional<QVariantMap> &userInfo) const
{
    auto push = std::make_unique<PushObject>();
    // The result is never null: a missing payload gives a default PushObject, which lets
    // didRecviePushNotification dereference it unchecked.
    if (!userInfo)
        return push;
    // A top-level "showAlert" opens the report directly whatever its value: the key itself is the
    // mark, both the client's own (false) and a sender's.
    const bool showAlert = !userInfo->contains(ShowAlertKey);
    const QVariant aps = userInfo->value(QStringLiteral("aps"));
    // Without a map under "aps" the object keeps its defaults, and the showAlert value worked out
    // above is not applied to it.
    if (aps.typeId() != QMetaType::QVariantMap)
        return push;
    const QVariantMap record = aps.toMap();
    QString reportID = stringOr(record, QStringLiteral("reportID"), QString(""));
    // The marker for "no report" becomes an empty string, so it looks the same to observers as a
    // missing "reportID".
    if (reportID == EmptyReportID)
        reportID = QString("");
    push->setBodyMsg(stringOr(record, QStringLiteral("alert"), QString("")));
    push->setReportID(reportID);
    push->setTabID(stringOr(record, QStringLiteral("tabID"), QString("")));
    push->setTitle(stringOr(record, QStringLiteral("title"), QStringLiteral("Notification")));
    push->setAppID(stringOr(record, QStringLiteral("appID"), QString("")));
    push->setShowAlert(showAlert);
    return push;
}

void PushNotifHandler::addPendingPush(const QVariantMap &payload)
{
    if (!m_enablePush)
        return;
    // There is one slot, so a second payload replaces the first and only the latest reaches an
    // observer.
    m_pendingPush = objectForPushUserInfo(payload);
}

void PushNotifHandler::post(const PushObject &push)
{
    // Observers receive a pointer to the caller's object, which callers here keep only for the
    // call; a handler that needs the push later must copy it.
    platform::NotificationCenter::defaultCenter().post(PushNotificationName, &push);
}

void PushNotifHandler::didRecviePushNotification(const QVariantMap &payload)
{
    if (!m_enablePush)
        return;
    const std::unique_ptr<PushObject> push = objectForPushUserInfo(payload);
    post(*push);
}

void PushNotifHandler::addPushObserver(const std::shared_ptr<const void> &observer,
                                       std::function<void(const PushObject &)> handler)
{
    if (!m_enablePush || !observer)
        return;
    // Only a weak reference to the observer is passed on, so this argument does not keep it alive.
    platform::NotificationCenter::defaultCenter().addObserver(
        std::weak_ptr<const void>(observer), PushNotificationName, [handler](const platform::Notification &notification) {
            // The cast relies on every sender of this notification name passing a PushObject, as
            // post() does.
            if (handler && notification.object)
                handler(*static_cast<const PushObject *>(notification.object));
        });
    if (m_pendingPush) {
        // The slot is emptied before posting, so a handler that adds another observer during
        // delivery does not cause the same push to be sent twice.
        const PushObject copy(*m_pendingPush);
        m_pendingPush.reset();
        post(copy);
    }
}

void PushNotifHandler::removePushObserver(const void *observer)
{
    if (!m_enablePush)
        return;
    platform::NotificationCenter::defaultCenter().removeObserver(observer, PushNotificationName);
}

QString PushNotifHandler::tagForUserName(const QString &userName)
{
    // Every space is replaced separately: "user one" becomes "user:_:one", and two spaces in a row
    // give two marks. Registration depends on this exact form.
    QString tag = userName;
    return tag.replace(QLatin1Char(' '), QStringLiteral(":_:"));
}

QVariantMap PushNotifHandler::importInfoPlistDict() const
{
    const platform::Bundle &bundle = platform::Bundle::main();
    const QVariant named = bundle.objectForInfoDictionaryKey(QStringLiteral("ZLPushDict"));
    const QString name = named.typeId() == QMetaType::QString ? named.toString() : QStringLiteral("PushInfoProd");
    const QString path = bundle.pathForResource(name, QStringLiteral("plist"));
    // Stays empty when the file is missing or cannot be opened, so those cases end in the same
    // error branch as an unreadable list.
    QByteArray data;
    QFile file(path);
    if (!path.isEmpty() && file.open(QIODevice::ReadOnly))
        data = file.readAll();
    platform::Error error;
    const QVariant list = platform::PropertyList::fromData(data, &error);
    if (list.typeId() != QMetaType::QVariantMap) {
        // Used only in the log line: 200 for binary data, 100 for text whose first non-blank
        // character is "<", and 0 for anything else, including no data.
        const unsigned long format = data.startsWith("bplist") ? 200 : (data.trimmed().startsWith("<") ? 100 : 0);
        ZLOG_ERROR(QStringLiteral("Error reading plist: %1, format: %2")
                       .arg(error ? error.localizedDescription() : QStringLiteral("no hub settings"))
                       .arg(format));
        return {};
    }
    return list.toMap();
}

void PushNotifHandler::registerUserForPushNotifications()
{
    if (!m_enablePush)
        return;
    const platform::store::Ref<ZLUser> user = ZLCoreData::currentLogin();
    const QString userName = user ? user->userName() : QString();
    if (userName.isEmpty()) {
        // The tag names the signed-in user; without one there is nobody to register.
        ZLOG_WARNING(QStringLiteral("No signed-in user to register for notifications"));
        return;
    }
    const QVariantMap settings = importInfoPlistDict();
    const platform::push::NotificationHub hub(settings.value(QStringLiteral("HubURL")).toString(),
                                              settings.value(QStringLiteral("HubName")).toString());
    if (!hub.isConfigured()) {
        // The shipped package names no hub: that is a setting, not a failure, and it is the same
        // at every sign-in, so it is told once.
        if (!m_toldHubNotConfigured) {
            m_toldHubNotConfigured = true;
            ZLOG(QStringLiteral("No notification hub is configured; this device is not registered for notifications"));
        }
        // Runs on every attempt, outside the once-only log, so the stored date reads Never even if
        // an earlier registration had succeeded.
        failedToRegisterToZLDS();
        return;
    }
    // The reply may come after this handler has been destroyed. The weak pointer expires with
    // m_alive, so it must be checked before anything reached through `this`.
    const std::weak_ptr<int> alive = m_alive;
    hub.registerNative(m_token, {tagForUserName(userName)}, [this, alive](const platform::Error &error) {
        if (alive.expired())
            return;
        if (error) {
            ZLOG_ERROR(QStringLiteral("Error registering for notifications: %1").arg(error.localizedDescription()));
            failedToRegisterToZLDS();
        } else {
            didRegisterToZLDS();
        }
    });
}

void PushNotifHandler::unRegisterUserForPushNotifications()
{
    if (!m_enablePush)
        return;
    const QVariantMap settings = importInfoPlistDict();
    const platform::push::NotificationHub hub(settings.value(QStringLiteral("HubURL")).toString(),
                                              settings.value(QStringLiteral("HubName")).toString());
    if (!hub.isConfigured())
        return;
    // The completion captures nothing from the handler, so it needs no such check. The stored
    // token and registration date are left as they were, and a later registration can reuse the
    // token.
    hub.unregisterAll(m_token, [](const platform::Error &error) {
        if (error)
            ZLOG_ERROR(error.localizedDescription());
    });
}
