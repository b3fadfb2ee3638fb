#include "Model/ZLService.h"

#include "platform/kit/Application.h"
#include "platform/notify/Notify.h"

#include <QTimeZone>

using platform::notify::LocalNotification;
using platform::notify::LocalNotificationCenter;

void ZLService::sendLocalNotification(const QString &title, const QString &alert, const std::optional<QVariantMap> &userInfo)
{
    LocalNotification notification;
    notification.fireDate = QDateTime::currentDateTime();
    notification.alertBody = alert;
    notification.alertTitle = title;
    notification.timeZone = QTimeZone::systemTimeZone();
    notification.userInfo = userInfo;
    notification.soundName = platform::notify::LocalNotificationDefaultSoundName;
    // Set, not added to the current badge.
    notification.applicationIconBadgeNumber = 1;
    LocalNotificationCenter::shared().scheduleLocalNotification(notification);
}

void ZLService::setStatusBarStyle(bool isBlack, bool isAnimated)
{
    kit::Application &application = kit::Application::shared();
    const kit::StatusBarStyle wanted = isBlack ? kit::StatusBarStyle::Default : kit::StatusBarStyle::LightContent;
    if (application.statusBarStyle() == wanted)
        return;
    application.setStatusBarStyle(wanted, isAnimated);
}

void ZLService::SystemSounds::vibrate()
{
    platform::notify::SystemSounds::playAlertSound(4095);
}

void ZLService::SystemSounds::shutter()
{
    platform::notify::SystemSounds::playSystemSound(1108);
}

void ZLService::SystemSounds::beep()
{
    platform::notify::SystemSounds::playSystemSound(1052);
}

void ZLService::SystemSounds::scroll()
{
    platform::notify::SystemSounds::playSystemSound(1104);
}
