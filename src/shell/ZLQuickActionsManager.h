#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

// The home-screen shortcuts: one per application of the signed-in user. Keeps the shortcut that
// launched the process until the main screen observes, and hands a chosen one to the observer
// as the notification "kQuickActionNotificationName" (its user information the shortcut's).
// Main thread only.
class ZLQuickActionsManager
{
public:
    static inline const QString kQuickActionAppID = QStringLiteral("kQuickActionAppID");
    static inline const QString kQuickActionAppType = QStringLiteral("kQuickActionAppType");

    static ZLQuickActionsManager &defaultManager();

    // The device can show shortcuts: it runs system version 9.0 or later and its screen reports
    // force touch.
    static bool isQuickActionsAvailable();
    // The system version the device reports is 9.0 or later.
    static bool iOS9AndUp();

    std::optional<QVariantMap> pendingActionDict() const { return m_pendingActionDict; }

    // The handler gets the shortcut's user information.
    void registerObserver(const std::shared_ptr<const void> &observer, std::function<void(const QVariantMap &)> handler);
    void unRegisterObserver(const void *observer);
    std::optional<QString> pendingAppID() const;
    void addPendingActionDict(const QVariantMap &dict);
    void didRecieveQuickActionDict(const QVariantMap &dict);
    void clearAllQuickActions();
    void updateShourtCutItems();

    // A fresh manager, as at the next process start (tests).
    void resetForTesting() { m_pendingActionDict.reset(); }

private:
    ZLQuickActionsManager() = default;
    void post(const QVariantMap &dict);

    std::optional<QVariantMap> m_pendingActionDict;
    const QString kQuickActionNotificationName = QStringLiteral("kQuickActionNotificationName");
};
