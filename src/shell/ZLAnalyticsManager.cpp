/*
 * Passes the user, the current place in the app and errors to the crash reporter, as long as
 * analytics are enabled. The named log methods go through setAttribute, while the user name and
 * errors go to the reporter directly; each path checks isEnabled at the moment of the call.
 * startPlinth starts the reporter on the main queue, and connectCrashContext feeds changes of the
 * crash context into the same log methods.
 */
#include "shell/ZLAnalyticsManager.h"

#include "Model/ZLCrashContext.h"

#include "platform/crash/CrashReporter.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"

#include <atomic>

namespace {

// One switch for the whole process, on by default. It is atomic, so it can be read and set from
// different threads without a lock.
std::atomic<bool> s_enableAnalytics{true};

namespace QuilletLogKey {
// The names under which setAttribute files its values; a changed string files later values under a
// different name.
const QString CurrentApp = QStringLiteral("Current Application");
const QString CurrentReport = QStringLiteral("Current Report");
const QString CurrentScreen = QStringLiteral("Current Screen");
const QString CurrentTemplate = QStringLiteral("Current Template");
const QString CurrentTab = QStringLiteral("Current Tab");
const QString InstallSource = QStringLiteral("Install Source");
} // namespace QuilletLogKey

} // namespace

// Created on first use; C++ guarantees that this happens once even if several threads arrive
// together.
ZLAnalyticsManager &ZLAnalyticsManager::defaultManager()
{
    static ZLAnalyticsManager manager;
    return manager;
}

bool ZLAnalyticsManager::enableAnalytics()
{
    return s_enableAnalytics;
}

// Switching off blocks later calls but does not stop a reporter that is already running.
void ZLAnalyticsManager::setEnableAnalytics(bool enable)
{
    s_enableAnalytics = enable;
}

// On the simulator this is false whatever the switch says.
bool ZLAnalyticsManager::isEnabled() const
{
    return s_enableAnalytics && !IS_TARGET_IPHONE_SIMULATOR;
}

void ZLAnalyticsManager::startPlinth()
{
    if (!isEnabled())
        return;
    // The manager may be gone by the time the main queue runs the block. The reporter is started
    // even then, but `this` is touched only while the token is alive.
    const std::weak_ptr<int> alive = m_alive;
    platform::dispatch::Queue::main()->async([this, alive] {
        platform::crash::CrashReporter::shared().start();
        // Comes after start, and checks the switch again, so turning analytics off in between
        // leaves the attribute unset.
        if (!alive.expired())
            setInstallSource();
    });
}

void ZLAnalyticsManager::setInstallSource()
{
    if (!isEnabled())
        return;
    const QVariant source = platform::Bundle::main().objectForInfoDictionaryKey(QStringLiteral("ZLSource"));
    // Only a string entry counts; an invalid QVariant or a value of another type ends here.
    if (source.typeId() != QMetaType::QString)
        return;
    setAttribute(QuilletLogKey::InstallSource, QStringLiteral("Developer"));
}

// The shared gate for all attributes, so the log methods that call it need no check of their own.
// While disabled, a value is dropped, not kept for later.
void ZLAnalyticsManager::setAttribute(const QString &key, const QString &value)
{
    if (isEnabled())
        platform::crash::CrashReporter::shared().setAttribute(key, value);
}

void ZLAnalyticsManager::logPlinthUser(const QString &userName)
{
    if (isEnabled())
        platform::crash::CrashReporter::shared().setUserName(userName);
}

void ZLAnalyticsManager::logPlinthApp(const QString &name)
{
    setAttribute(QuilletLogKey::CurrentApp, name);
}

void ZLAnalyticsManager::logPlinthReport(const QString &name)
{
    setAttribute(QuilletLogKey::CurrentReport, name);
}

void ZLAnalyticsManager::logPlinthTemplate(const QString &name)
{
    setAttribute(QuilletLogKey::CurrentTemplate, name);
}

void ZLAnalyticsManager::logPlinthTab(const QString &name)
{
    setAttribute(QuilletLogKey::CurrentTab, name);
}

void ZLAnalyticsManager::logPlinthScreen(const QString &name)
{
    setAttribute(QuilletLogKey::CurrentScreen, name);
}

// Bypasses setAttribute and therefore checks the switch itself, as logPlinthUser does.
void ZLAnalyticsManager::logPlinthError(const platform::Error &error, const QVariantMap &userInfo)
{
    if (isEnabled())
        platform::crash::CrashReporter::shared().recordError(error, userInfo);
}

// The callback captures nothing and fetches the manager on each call. It can be connected while
// analytics are off, since the switch is consulted for every value.
void ZLAnalyticsManager::connectCrashContext()
{
    ZLCrashContext::connect([](ZLCrashContext::Item item, const QString &value) {
        ZLAnalyticsManager &manager = defaultManager();
        // Four kinds of item are forwarded. The app name is not among them and arrives only
        // through a direct call of logPlinthApp.
        switch (item) {
        case ZLCrashContext::Item::Report:
            manager.logPlinthReport(value);
            break;
        case ZLCrashContext::Item::Template:
            manager.logPlinthTemplate(value);
            break;
        case ZLCrashContext::Item::Tab:
            manager.logPlinthTab(value);
            break;
        case ZLCrashContext::Item::Screen:
            manager.logPlinthScreen(value);
            break;
        }
    });
}
