#pragma once

#include "Model/DataTypeUnit.h"
#include "platform/kit/Ref.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <QVariantMap>

#include <functional>
#include <optional>

namespace kit {
class AlertController;
}

// Class-level services shared by the screens: server data types, the device's model name, link
// titles and row images; permissions, local notifications, the status bar, system sounds and the
// alert that leads to the app's settings page (those in the model_face library).
class ZLService
{
public:
    ZLService() = delete;

    // ---- Server data types ----

    // Lower-case .NET type names; "system.single" counts as an integer.
    static QStringList intTypes();
    static QStringList decimalTypes();
    static QStringList stringTypes();
    static QStringList dateTypes();

    // The kind of a server type name in any letter case, not trimmed; unknown names are texts.
    static DataTypeUnit dataTypeUnit(const QString &dataType);
    // A sorted copy in ascending order for the kind: numbers after the texts that are none,
    // dates after the texts that are none, texts by code point.
    static QStringList sortArray(const QStringList &array, const DataTypeUnit &dataType);

    // ---- Device ----

    // The model name, worked out on the first read and kept for the process.
    static QString deviceModel();

    // ---- Links and images ----

    // A null text counts as the empty text.
    static QString hrefLinkTitle(const QString &string);

    // The image of a row for its model type ("URL", "DataItem", "Avatar", "None", any case):
    // downloaded, decoded from hex digits or built in. A null image stands for nothing. The
    // completion runs before the call returns, except for a download, which completes later on
    // the main queue (or never, when cancelled).
    static void imageForModelType(const QString &modelType, const QString &imageContent, const QImage &defaultImage,
                                  const std::function<void(const QImage &)> &completion);

    // ---- Permissions, notifications, system (model_face) ----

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
