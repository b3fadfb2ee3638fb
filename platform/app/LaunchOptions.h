#pragma once

#include "platform/kit/Application.h"
#include "platform/notify/Notify.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace platform::app {

// What a start of the program was asked to handle: a push payload, a home-screen shortcut or a
// local notification, as the command line names them (--push FILE, --shortcut ID,
// --local-notification FILE). A second start hands the same request to the running instance.
struct LaunchRequest
{
    QString pushFile;              // absolute path, empty for none
    QString shortcutID;            // empty for none
    QString localNotificationFile; // absolute path, empty for none

    bool isEmpty() const { return pushFile.isEmpty() && shortcutID.isEmpty() && localNotificationFile.isEmpty(); }
    // Relative paths are made absolute against `workingDirectory`.
    static LaunchRequest fromValues(const QString &pushFile, const QString &shortcutID, const QString &localNotificationFile,
                                    const QString &workingDirectory);
    QJsonObject toJson() const;
    static LaunchRequest fromJson(const QJsonObject &json);
};

// The launch options the application delegate gets, read from a request.
struct LaunchOptions
{
    std::optional<QVariantMap> remoteNotification;
    std::optional<kit::ShortcutItem> shortcutItem;
    std::optional<notify::LocalNotification> localNotification;

    bool isEmpty() const { return !remoteNotification && !shortcutItem && !localNotification; }

    // Reads the files; one that cannot be read is logged and left out. A shortcut counts only
    // when the stored shortcut items hold it (see ShortcutItems::itemForLaunchArgument).
    static LaunchOptions fromRequest(const LaunchRequest &request);
};

// A local notification kept in a file: a JSON object (or property-list dictionary) with
// "alertTitle", "alertBody", "userInfo" (a dictionary) and "soundName".
std::optional<notify::LocalNotification> readLocalNotificationFile(const QString &path);

} // namespace platform::app
