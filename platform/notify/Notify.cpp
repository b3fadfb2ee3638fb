/*
 * Keeps local notifications and system sounds as in-memory records. A scheduled notification is
 * stored, waits on the main queue until it is due, then goes through `fire`, which records it
 * again as delivered and hands it to the receiver. Sounds take a separate path into a list with
 * its own mutex, while the notification lists have no lock.
 */
#include "platform/notify/Notify.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"

#include <QMutex>

#include <algorithm>
#include <limits>


namespace platform::notify {

LocalNotificationCenter &LocalNotificationCenter::shared()
{
    static LocalNotificationCenter center;
    return center;
}

void LocalNotificationCenter::scheduleLocalNotification(const LocalNotification &notification)
{
    m_scheduled.append(notification);
    // A past fire date gives a negative wait and an invalid one gives 0; both take the `async`
    // branch below.
    const qint64 wait = notification.fireDate.isValid() ? QDateTime::currentDateTime().msecsTo(notification.fireDate) : 0;
    if (wait > 0)
        dispatch::Queue::main()->after(int(std::min<qint64>(wait, std::numeric_limits<int>::max())), [notification] {
            shared().fire(notification);
        });
    else
        dispatch::Queue::main()->async([notification] { shared().fire(notification); });
}

void LocalNotificationCenter::fire(const LocalNotification &notification)
{
    // Recorded before the receiver runs, so a receiver that asks for the delivered list finds this
    // notification in it.
    m_delivered.append(notification);
    if (m_receiver)
        m_receiver(notification);
}

void LocalNotificationCenter::setReceiver(Receiver receiver)
{
    m_receiver = std::move(receiver);
}

QList<LocalNotification> LocalNotificationCenter::scheduledLocalNotifications() const
{
    return m_scheduled;
}

QList<LocalNotification> LocalNotificationCenter::deliveredLocalNotifications() const
{
    return m_delivered;
}

void LocalNotificationCenter::clear()
{
    // Empties the records and nothing else: the receiver stays set, and a notification already
    // waiting on the queue still fires.
    m_scheduled.clear();
    m_delivered.clear();
}

namespace {

QMutex &soundsMutex()
{
    static QMutex mutex;
    return mutex;
}

QList<SystemSounds::Played> &playedSounds()
{
    static QList<SystemSounds::Played> played;
    return played;
}

void recordSound(unsigned soundID, bool asAlert)
{
    {
        // The inner scope releases the mutex before the log line is written.
        QMutexLocker lock(&soundsMutex());
        playedSounds().append({soundID, asAlert});
    }
    ZLOG_DEBUG(QStringLiteral("system sound %1%2").arg(soundID).arg(asAlert ? QStringLiteral(" (alert)") : QString()));
}

} // namespace

void SystemSounds::playSystemSound(unsigned soundID)
{
    recordSound(soundID, false);
}

void SystemSounds::playAlertSound(unsigned soundID)
{
    recordSound(soundID, true);
}

QList<SystemSounds::Played> SystemSounds::played()
{
    QMutexLocker lock(&soundsMutex());
    // The copy is made while the lock is held, so the caller's list does not change with later
    // sounds.
    return playedSounds();
}

void SystemSounds::clearPlayed()
{
    QMutexLocker lock(&soundsMutex());
    playedSounds().clear();
}

} // namespace platform::notify
