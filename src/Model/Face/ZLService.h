#pragma once

#include "platform/kit/AlertController.h"
#include "platform/kit/Ref.h"

#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

// Class-level services of the platform for the screens: permissions, local notifications, the
// status bar, system sounds, and the alert that leads to the app's settings page.
class ZLService
{
public:
    ZLService() = default;

    // Schedules a notification that fires at once, with the badge number 1. A null title: none.
    static void sendLocalNotification(const QString &title, const QString &alert, const std::optional<QVariantMap> &userInfo);
    // Default (dark content) when `isBlack`, light content otherwise; nothing when already so.
    static void setStatusBarStyle(bool isBlack, bool isAnimated);

    // Each calls `completion` once with whether the app may use the resource: at once when the
    // answer is known, later on the main queue when the user has to be asked first.
    static void authorizeMediaType(const QString &mediaType, std::function<void(bool)> completion);
    static void authorizePhotoLibrary(std::function<void(bool)> completion);
    static void authorizeAddressBook(std::function<void(bool)> completion);

    // A centred alert: "Open Settings" (when `openSettings`) then "Close". Not yet shown.
    static kit::Ref<kit::AlertController> alertWithTitle(const QString &title, const QString &body, bool openSettings);
    // Opens the app's page of the settings on a later turn of the main queue.
    static void openAppSettings();

    class SystemSounds
    {
    public:
        static void vibrate();
        static void shutter();
        static void beep();
        static void scroll();
    };
};
