#pragma once

#include "SampleCatalogue.h"

#include "shell/AppDelegate.h"
#include "shell/PushNotifHandler.h"
#include "shell/ShellServices.h"
#include "shell/ZLQuickActionsManager.h"

#include "tests/support/TestEnvironment.h"

#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLPerformance.h"
#include "Model/CoreData/ZLPerformanceBatch.h"
#include "platform/app/Application.h"
#include "platform/app/ShortcutItems.h"
#include "platform/crash/CrashReporter.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/test/Harness.h"
#include "platform/privacy/Privacy.h"
#include "platform/push/DeviceToken.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace shelltest {

template <class Condition>
bool runUntil(Condition condition, int milliseconds = 5000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

inline kit::DeviceProfile withForceTouch(kit::DeviceProfile profile, bool available = true)
{
    profile.forceTouchCapability = available ? kit::ForceTouchCapability::Available : kit::ForceTouchCapability::Unavailable;
    return profile;
}

inline QString storePath()
{
    return QDir(platform::FileLocations::documentsFolder()).filePath(QStringLiteral("ZLDatabaseModel.sqlite"));
}

inline void removeStoreFiles()
{
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(storePath() + QLatin1String(suffix));
    // The empty copy a first start keeps goes with the store: a test that starts without a store
    // finds none left by an earlier test of the same run.
    QFile::remove(StoreStack::emptyStoreCopyPath());
}

// A copy of the package's lists with extra information-list entries and files (tests of the
// bundle flags and the hub settings). The main bundle points at it while it lives.
class TemporaryBundle
{
public:
    explicit TemporaryBundle(const QVariantMap &extraInfo, const QMap<QString, QVariantMap> &extraLists = {})
    {
        const QDir resources(tests::sourcePath(QStringLiteral("resources")));
        for (const char *name : {"Settings.plist", "AppearancePlistDefault.plist"})
            QFile::copy(resources.filePath(QLatin1String(name)), m_dir.filePath(QLatin1String(name)));
        // The store model is a resource of the package too.
        QDir(m_dir.path()).mkdir(QStringLiteral("model"));
        const QDir model(resources.filePath(QStringLiteral("model")));
        for (const QString &name : model.entryList(QDir::Files))
            QFile::copy(model.filePath(name), QDir(m_dir.filePath(QStringLiteral("model"))).filePath(name));
        QVariantMap info = platform::PropertyList::fromFile(resources.filePath(QStringLiteral("Info.plist"))).toMap();
        for (auto it = extraInfo.begin(); it != extraInfo.end(); ++it)
            info.insert(it.key(), it.value());
        platform::PropertyList::toFile(info, m_dir.filePath(QStringLiteral("Info.plist")));
        for (auto it = extraLists.begin(); it != extraLists.end(); ++it)
            platform::PropertyList::toFile(it.value(), m_dir.filePath(it.key() + QStringLiteral(".plist")));
        platform::Bundle::setMainPath(m_dir.path());
    }
    ~TemporaryBundle() { platform::Bundle::setMainPath(tests::sourcePath(QStringLiteral("resources"))); }

private:
    QTemporaryDir m_dir;
};

// A reply's performance record, left waiting in its batch.
inline void recordReplyInBatch(const QString &elementID)
{
    ZLPerformanceBatch::createPerformance(QDateTime::currentDateTime(), QStringLiteral("Report Request"), 2, QString(),
                                         elementID, false, 1.0f, true, QStringLiteral("Report"),
                                         QStringLiteral("Report"));
}

// Whether the record of `elementID` is in the store once the background queue has run what it
// was given, without a turn of the main queue (where the batch's own timer would fire).
inline bool isPerformanceRecordWritten(const QString &elementID)
{
    if (const ZLCoreData::ContextRef background = ZLCoreData::backgroundContext())
        background->performAndWait([] {});
    for (const platform::store::Ref<ZLPerformance> &record : ZLCoreData::performanceItemsArray()) {
        if (record->elementID() == elementID)
            return true;
    }
    return false;
}

// A process at launch: the application object with a fresh delegate that owns a fresh store,
// fresh push and quick-action managers, no shortcut items, a shown window on a device with force
// touch, and a device token the push service will give.
class ShellTest : public ::testing::Test
{
protected:
    explicit ShellTest(const kit::DeviceProfile &profile = withForceTouch(kit::DeviceProfile::tablet())) : harness(profile) {}

    void SetUp() override
    {
        removeStoreFiles();
        QFile::remove(QDir(platform::FileLocations::documentsFolder()).filePath(QStringLiteral("Settings.plist")));
        AppDelegate::prepareProcess();
        // The main screen asks for the location once, with an alert over itself: these tests
        // start after the person has answered.
        (void)platform::privacy::Privacy::setAuthorizationStatus(platform::privacy::Resource::Location,
                                                                 platform::privacy::AuthorizationStatus::Denied);
        PushNotifHandler::resetForTesting();
        ZLQuickActionsManager::defaultManager().resetForTesting();
        platform::crash::CrashReporter::shared().reset();
        platform::app::Application::shared().reset();
        platform::app::ShortcutItems::set({});
        platform::push::DeviceToken::setToken(QByteArray::fromHex("a1b2c3d4e5f60718"));
        harness.setRootViewController(root);
        delegate = std::make_shared<AppDelegate>();
        platform::app::Application::shared().setDelegate(delegate);
    }

    void TearDown() override
    {
        harness.flush();
        platform::app::Application::shared().reset();
        platform::app::ShortcutItems::set({});
        platform::push::DeviceToken::resetSource();
        ShellServices::shared().reset();
        delegate.reset();
        removeStoreFiles();
    }

    bool launch(const platform::app::LaunchOptions &options = {})
    {
        return platform::app::Application::shared().launch(options);
    }

    kit::test::Harness harness;
    kit::Ref<kit::ViewController> root = std::make_shared<kit::ViewController>();
    std::shared_ptr<AppDelegate> delegate;
};

} // namespace shelltest
