#pragma once

#include "shell/PushObject.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class ZLDateFormatter;

// The client's push handler: keeps the device token, registers the signed-in user's device with
// the notification hub, parses payloads into pushes and hands each to the main screen as the
// notification "Push" (its object the PushObject), keeping the one that launched the app until
// the main screen observes. Main thread, except that the hub's completions may come elsewhere.
class PushNotifHandler
{
public:
    static inline const QString PushNotificationName = QStringLiteral("Push");
    static inline const QString APNSRegisterDateKey = QStringLiteral("APNSRegisterDate");
    static inline const QString ZLDSRegisterDateKey = QStringLiteral("ZLDSRegisterDate");
    static inline const QString Never = QStringLiteral("Never");
    // The top-level key by which the client itself marks a push that opens without its alert.
    static inline const QString ShowAlertKey = QStringLiteral("showAlert");
    static inline const QString EmptyReportID = QStringLiteral("00000000-0000-0000-0000-000000000000");

    static PushNotifHandler &defaultHandler();

    bool enablePush() const { return m_enablePush; }
    void setEnablePush(bool enable) { m_enablePush = enable; }

    // Platform side.
    void saveDeviceToken(const QByteArray &token);
    void didRegisterToAPNS();
    void failedToRegisterToAPNS();
    void addPendingPush(const QVariantMap &payload);
    void didRecviePushNotification(const QVariantMap &payload);

    // Main-screen side. The observer's handler gets the notification "Push".
    void registerUserForPushNotifications();
    void unRegisterUserForPushNotifications();
    void addPushObserver(const std::shared_ptr<const void> &observer, std::function<void(const PushObject &)> handler);
    void removePushObserver(const void *observer);

    // Settings side.
    QString registrationDateToAPNS() const;
    QString registrationDateToZLDS() const;

    std::unique_ptr<PushObject> objectForPushUserInfo(const std::optional<QVariantMap> &userInfo) const;
    QVariantMap importInfoPlistDict() const;
    void didRegisterToZLDS();
    void failedToRegisterToZLDS();
    QByteArray deviceToken() const { return m_token; }
    const PushObject *pendingPush() const { return m_pendingPush.get(); }

    // The hub tag of a user: every space becomes ":_:".
    static QString tagForUserName(const QString &userName);

    // A fresh handler, as at the next process start (tests).
    static void resetForTesting();

    ~PushNotifHandler();

private:
    PushNotifHandler();
    QString formattedNow() const;
    void post(const PushObject &push);

    QByteArray m_token;
    std::unique_ptr<PushObject> m_pendingPush;
    mutable std::unique_ptr<ZLDateFormatter> m_defaultFormatter;
    bool m_enablePush = true;
    // The missing hub is told once per run, not at every sign-in.
    bool m_toldHubNotConfigured = false;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
