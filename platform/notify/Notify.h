#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace platform::notify {

// The platform's default notification sound.
inline const QString LocalNotificationDefaultSoundName = QStringLiteral("UILocalNotificationDefaultSoundName");

struct LocalNotification
{
    QDateTime fireDate;
    QString alertBody;
    QString alertTitle; // null: none
    QTimeZone timeZone;
    std::optional<QVariantMap> userInfo;
    QString soundName;
    int applicationIconBadgeNumber = 0;
};

// Schedules local notifications and hands each, when it fires, to the running app's receiver
// (its delegate's "did receive local notification"). There is no notification area on this
// desktop: a notification that fires while no receiver is set is only recorded. Main thread only.
class LocalNotificationCenter
{
public:
    using Receiver = std::function<void(const LocalNotification &)>;

    static LocalNotificationCenter &shared();

    // Records the notification; when it fires (at once for a fire date now or past, or none),
    // the receiver gets it on the main queue, on a later turn, never inside this call.
    void scheduleLocalNotification(const LocalNotification &notification);
    void setReceiver(Receiver receiver);

    // Every notification scheduled, and every one that has fired, in order (tests, diagnostics).
    QList<LocalNotification> scheduledLocalNotifications() const;
    QList<LocalNotification> deliveredLocalNotifications() const;
    void clear();

private:
    LocalNotificationCenter() = default;
    void fire(const LocalNotification &notification);

    QList<LocalNotification> m_scheduled;
    QList<LocalNotification> m_delivered;
    Receiver m_receiver;
};

// The short sounds the platform plays by number. This desktop has no such sounds: each one is
// recorded and logged.
class SystemSounds
{
public:
    struct Played
    {
        unsigned soundID;
        bool asAlert; // through the alert call, which also vibrates where a device can
        bool operator==(const Played &) const = default;
    };

    static void playSystemSound(unsigned soundID);
    static void playAlertSound(unsigned soundID);
    static QList<Played> played();
    static void clearPlayed();
};

} // namespace platform::notify
