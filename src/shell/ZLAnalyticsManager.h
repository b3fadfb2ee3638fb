#pragma once

#include "platform/foundation/Error.h"

#include <QString>
#include <QVariantMap>

#include <memory>

// The one way the app talks to crash and usage reporting: the user name and where the user was
// (application, report, template screen, tab, screen), and the install source. Off when the
// bundle says "ZLDisableAnalytics". Main thread only.
class ZLAnalyticsManager
{
public:
    static ZLAnalyticsManager &defaultManager();

    static bool enableAnalytics();
    static void setEnableAnalytics(bool enable);

    void startPlinth();
    void logPlinthUser(const QString &userName);
    void logPlinthApp(const QString &name);
    void logPlinthReport(const QString &name);
    void logPlinthTemplate(const QString &name);
    void logPlinthTab(const QString &name);
    void logPlinthScreen(const QString &name);
    void logPlinthError(const platform::Error &error, const QVariantMap &userInfo = {});

    // Where the user is, as the screens tell it (ZLCrashContext), goes to this manager from here
    // on, with what they told before. The app calls it once at start.
    static void connectCrashContext();

private:
    ZLAnalyticsManager() = default;
    bool isEnabled() const;
    void setInstallSource();
    void setAttribute(const QString &key, const QString &value);

    // This build never targets a device simulator.
    const bool IS_TARGET_IPHONE_SIMULATOR = false;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
