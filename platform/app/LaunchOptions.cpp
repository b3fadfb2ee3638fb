/*
 * Turns what a start was asked for into values the delegate can use, in two steps. A LaunchRequest
 * holds only file paths and an identifier and can travel as JSON to another process; fromRequest()
 * then reads the files in the process that handles them. Each of the three parts is resolved by
 * itself, so one that fails does not hold back the others.
 */
#include "platform/app/LaunchOptions.h"

#include "platform/app/ShortcutItems.h"
#include "platform/foundation/Log.h"
#include "platform/push/DeviceToken.h"

#include <QDir>
#include <QFileInfo>

namespace platform::app {

namespace {

QString absolute(const QString &path, const QString &workingDirectory)
{
    // An empty path stays empty, since resolving it would name the working directory and look like
    // a request. With "push.json" and "/home/me" the result is "/home/me/push.json"; a path that
    // is already absolute ignores the directory.
    if (path.isEmpty())
        return {};
    return QFileInfo(QDir(workingDirectory), path).absoluteFilePath();
}

} // namespace

LaunchRequest LaunchRequest::fromValues(const QString &pushFile, const QString &shortcutID,
                                        const QString &localNotificationFile, const QString &workingDirectory)
{
    return {absolute(pushFile, workingDirectory), shortcutID, absolute(localNotificationFile, workingDirectory)};
}

QJsonObject LaunchRequest::toJson() const
{
    // Empty fields are left out and fromJson() reads a missing key as empty, so a request survives
    // the round trip. A start that asks for nothing gives an empty object.
    QJsonObject json;
    if (!pushFile.isEmpty())
        json.insert(QStringLiteral("push"), pushFile);
    if (!shortcutID.isEmpty())
        json.insert(QStringLiteral("shortcut"), shortcutID);
    if (!localNotificationFile.isEmpty())
        json.insert(QStringLiteral("localNotification"), localNotificationFile);
    return json;
}

LaunchRequest LaunchRequest::fromJson(const QJsonObject &json)
{
    LaunchRequest request;
    request.pushFile = json.value(QLatin1String("push")).toString();
    request.shortcutID = json.value(QLatin1String("shortcut")).toString();
    request.localNotificationFile = json.value(QLatin1String("localNotification")).toString();
    // Another process sent these: only absolute paths are taken, so nothing depends on our
    // working directory.
    if (!QFileInfo(request.pushFile).isAbsolute())
        request.pushFile.clear();
    if (!QFileInfo(request.localNotificationFile).isAbsolute())
        request.localNotificationFile.clear();
    return request;
}

std::optional<notify::LocalNotification> readLocalNotificationFile(const QString &path)
{
    Error error;
    const std::optional<QVariantMap> map = push::readPayloadFile(path, &error);
    if (!map)
        return std::nullopt;
    notify::LocalNotification notification;
    notification.alertTitle = map->value(QStringLiteral("alertTitle")).toString();
    notification.alertBody = map->value(QStringLiteral("alertBody")).toString();
    notification.soundName = map->value(QStringLiteral("soundName")).toString();
    // Only a dictionary is taken; with another type the notification keeps its default userInfo.
    // The texts above become empty when their keys are missing.
    if (map->value(QStringLiteral("userInfo")).typeId() == QMetaType::QVariantMap)
        notification.userInfo = map->value(QStringLiteral("userInfo")).toMap();
    return notification;
}

LaunchOptions LaunchOptions::fromRequest(const LaunchRequest &request)
{
    LaunchOptions options;
    if (!request.pushFile.isEmpty()) {
        Error error;
        options.remoteNotification = push::readPayloadFile(request.pushFile, &error);
        if (!options.remoteNotification)
            ZLOG_WARNING(QStringLiteral("The push payload could not be read: %1").arg(error.localizedDescription()));
    }
    if (!request.shortcutID.isEmpty()) {
        // Finds something only after the launch-argument key is set and the items are restored or
        // set, so both must come before this call at start-up.
        options.shortcutItem = ShortcutItems::itemForLaunchArgument(request.shortcutID);
        if (!options.shortcutItem)
            ZLOG_WARNING(QStringLiteral("No home-screen shortcut is kept for that identifier"));
    }
    if (!request.localNotificationFile.isEmpty()) {
        options.localNotification = readLocalNotificationFile(request.localNotificationFile);
        if (!options.localNotification)
            ZLOG_WARNING(QStringLiteral("The local notification could not be read"));
    }
    return options;
}

} // namespace platform::app
