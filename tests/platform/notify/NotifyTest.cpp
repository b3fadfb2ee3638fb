/*
 * Checks that a local notification is delivered through the main queue when its fire date comes,
 * and that sounds are recorded instead of having to be heard. The notification center and the
 * sound record are shared by the whole process, so the fixture empties them around each test. A
 * test schedules a notification, runs the main queue, then reads what the receiver got or what the
 * center recorded as delivered.
 */
#include "platform/notify/Notify.h"

#include "platform/foundation/Dispatch.h"

#include <gtest/gtest.h>

using namespace platform::notify;
using platform::dispatch::runMainUntil;

namespace {

class NotifyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LocalNotificationCenter::shared().clear();
        LocalNotificationCenter::shared().setReceiver({});
        SystemSounds::clearPlayed();
    }
    // Cleaning up afterwards matters as much as before: a receiver set by a test refers to that
    // test's local variables and must not outlive them.
    void TearDown() override { SetUp(); }
};

TEST_F(NotifyTest, AFireNowNotificationReachesTheRunningAppOnALaterTurn)
{
    QList<LocalNotification> received;
    LocalNotificationCenter::shared().setReceiver([&](const LocalNotification &n) { received.append(n); });
    LocalNotification notification;
    // The fire date has already come when the notification is scheduled, so nothing but the turn
    // of the main queue holds it back.
    notification.fireDate = QDateTime::currentDateTime();
    notification.alertBody = QStringLiteral("Done");
    notification.alertTitle = QStringLiteral("Action completed");
    notification.applicationIconBadgeNumber = 1;
    LocalNotificationCenter::shared().scheduleLocalNotification(notification);
    EXPECT_TRUE(received.isEmpty()) << "delivered inside the call";
    // Until the queue runs, the notification counts as scheduled, even though it is due.
    EXPECT_EQ(LocalNotificationCenter::shared().scheduledLocalNotifications().size(), 1);
    ASSERT_TRUE(runMainUntil([&] { return !received.isEmpty(); }));
    // Room for a second delivery, which would make the list longer than 1.
    platform::dispatch::runMainFor(20);
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].alertTitle, QStringLiteral("Action completed"));
    EXPECT_EQ(received[0].alertBody, QStringLiteral("Done"));
    EXPECT_EQ(received[0].applicationIconBadgeNumber, 1);
    EXPECT_EQ(LocalNotificationCenter::shared().deliveredLocalNotifications().size(), 1);
}

TEST_F(NotifyTest, ALaterFireDateWaitsAndWithoutAReceiverTheNotificationIsOnlyRecorded)
{
    LocalNotification later;
    // The margins go together: at 30 ms nothing may have been delivered, which leaves about 120 ms
    // until the date. A wait nearer to 150 would make the check depend on the machine's speed.
    later.fireDate = QDateTime::currentDateTime().addMSecs(150);
    later.alertBody = QStringLiteral("later");
    LocalNotificationCenter::shared().scheduleLocalNotification(later);
    platform::dispatch::runMainFor(30);
    EXPECT_TRUE(LocalNotificationCenter::shared().deliveredLocalNotifications().isEmpty());
    // SetUp left the receiver empty, so the delivered list is the one place where this
    // notification shows up.
    ASSERT_TRUE(runMainUntil([] { return !LocalNotificationCenter::shared().deliveredLocalNotifications().isEmpty(); }));
    EXPECT_EQ(LocalNotificationCenter::shared().deliveredLocalNotifications()[0].alertBody, QStringLiteral("later"));
}

TEST_F(NotifyTest, SoundsAreRecordedWithTheCallTheyWentThrough)
{
    SystemSounds::playAlertSound(4095);
    SystemSounds::playSystemSound(1108);
    // The flag tells the two calls apart: true for playAlertSound, false for playSystemSound.
    // Comparing whole lists also fixes the order and proves that nothing else was recorded.
    EXPECT_EQ(SystemSounds::played(), (QList<SystemSounds::Played>{{4095, true}, {1108, false}}));
}

} // namespace
