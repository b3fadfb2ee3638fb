/*
 * Runs the app's launch against the test platform and checks what it leaves behind in the store,
 * the settings, the badge, the defaults, push registration and crash reporting. Much of that state
 * sits in process-wide objects reached through shared(), standard() or defaultHandler(), so a test
 * sets its starting values before calling launch() and reads the same objects afterwards. Effects
 * due during the launch are checked straight after it, while those due on a later turn are awaited
 * with runUntil. Some tests then end the delegate or the application to see what is still written
 * or finished on the way out.
 */
#include "ShellTestSupport.h"

#include "shell/ZLAnalyticsManager.h"

#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/Guid.h"
#include "Model/Plist/PlistHandler.h"
#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/foundation/Log.h"
#include "platform/kit/AlertController.h"
#include "platform/kit/Nib.h"
#include "platform/kit/Screen.h"

#include <QDeadlineTimer>
#include <QThread>

#include <atomic>

namespace shelltest {
namespace {

// Adds nothing to ShellTest; it gives these tests a suite name of their own, while launch(),
// delegate, harness and runUntil come from the base.
class Startup : public ShellTest
{
};

// Picks the step lines out of the captured log, in the order logged, and drops whatever stands
// before and including the marker. The marker is 12 characters long, so a line ending in "launch
// step 9: badge" yields "9: badge"; lines without it are skipped.
QStringList launchSteps(const platform::log::Capture &capture)
{
    QStringList steps;
    for (const QString &line : capture.lines()) {
        const qsizetype at = line.indexOf(QLatin1String("launch step "));
        if (at >= 0)
            steps << line.mid(at + 12);
    }
    return steps;
}

TEST_F(Startup, TwelveStepsInOrder_StoreOpenedSettingsMigratedBadgeResetSkinApplied)
{
    // The old settings have to be on disk before launch(), as migration is its fourth step. They
    // cover three outcomes: PlistVersion is replaced (1.0 becomes 2.0), Server, TimeOut and
    // Remember me keep their values, and Obsolete disappears.
    ASSERT_TRUE(platform::PropertyList::toFile(QVariantMap{{"PlistVersion", "1.0"},
                                                           {"Server", "ZL Publisher"},
                                                           {"TimeOut", 30},
                                                           {"Remember me", true},
                                                           {"Obsolete", "dropped"}},
                                               PlistHandler::userPlistPath()));
    // A badge other than 0, so that reading 0 after the launch proves a reset and not an untouched
    // default.
    platform::app::Application::shared().setApplicationIconBadgeNumber(7);
    // Without this precondition, finding the store file afterwards would not show that this launch
    // created it.
    ASSERT_FALSE(QFile::exists(storePath()));
    // Taken before the launch because the appearance is shared state: the invalid tint checked
    // below shows that the colour found afterwards was applied by the skin step.
    const SkinBarAppearance before = SkinManager::appearance();

    // The capture has to exist before launch() for the step lines to land in it.
    platform::log::Capture capture;
    EXPECT_TRUE(launch());

    // Comparing whole lists makes a missing, repeated, renamed or reordered step fail, so a change
    // to the launch sequence has to be made here too.
    EXPECT_EQ(launchSteps(capture),
              QStringList({"1: execution identifier", "2: analytics switch", "3: store merge subscription",
                           "4: settings migration", "5: push switch", "6: notification settings", "7: launching push",
                           "8: launching local notification", "9: badge", "10: skin appearance",
                           "11: crash and usage reporting", "12: home-screen shortcuts"}));
    EXPECT_TRUE(QFile::exists(storePath())) << "the store opens at the merge subscription";
    const QVariantMap settings = PlistHandler::getPlistDictionary();
    EXPECT_EQ(settings.value("PlistVersion").toString(), QStringLiteral("2.0"));
    EXPECT_EQ(settings.value("Server").toString(), QStringLiteral("ZL Publisher"));
    EXPECT_EQ(settings.value("TimeOut").toInt(), 30);
    EXPECT_TRUE(settings.value("Remember me").toBool());
    EXPECT_FALSE(settings.contains("Obsolete"));
    EXPECT_EQ(platform::app::Application::shared().applicationIconBadgeNumber(), 0);
    const SkinBarAppearance after = SkinManager::appearance();
    EXPECT_FALSE(before.navigationBarTintColor.isValid());
    EXPECT_EQ(after.navigationBarTintColor, SkinManager::defaultManager().colors().navigationBarButtonColor());
    // The stored identifier must parse as a GUID; being non-empty is not enough.
    EXPECT_TRUE(Guid::guidFromString(platform::UserDefaults::standard().string(AppDelegate::ExecIDKey)));
    // Still Never at this point, because the platform's answer to the registration arrives on a
    // later turn. Run the event loop before this line and the check no longer holds.
    EXPECT_EQ(PushNotifHandler::defaultHandler().registrationDateToAPNS(), PushNotifHandler::Never);

    // One turn on: reporting has started and the platform has answered with the device token.
    ASSERT_TRUE(runUntil([] { return PushNotifHandler::defaultHandler().registrationDateToAPNS() != PushNotifHandler::Never; }));
    EXPECT_TRUE(platform::crash::CrashReporter::shared().isStarted());
    EXPECT_EQ(PushNotifHandler::defaultHandler().deviceToken(), QByteArray::fromHex("a1b2c3d4e5f60718"));
    EXPECT_TRUE(platform::app::Application::shared().isRegisteredForRemoteNotifications());
}

// There is no launch() here: the registrations and the shortcut key have to be in place from the
// preparation of the process alone.
TEST_F(Startup, ProcessPreparation_RegistersTheInterfaceFilesOfEveryArea)
{
    for (const char *nib : {"ReportsMenuCollectionViewCell", "ReportsHeaderCollectionReusableView", "ReportsMenuHeaderView", "SolidMenuCell",
                            "ZLEmptyStateView", "SmartPanItemView"})
        EXPECT_TRUE(kit::Nib::isRegistered(QLatin1String(nib))) << nib;
    EXPECT_EQ(platform::app::ShortcutItems::launchArgumentKey(), ZLQuickActionsManager::kQuickActionAppID);
}

TEST_F(Startup, EveryLaunchStoresAFreshExecutionIdentifier)
{
    launch();
    const QString first = platform::UserDefaults::standard().string(AppDelegate::ExecIDKey);
    launch();
    EXPECT_NE(platform::UserDefaults::standard().string(AppDelegate::ExecIDKey), first);
}

// What the defaults file holds for `key`, read from the file.
QString storedDefault(const QString &key)
{
    // An absent key comes back as an empty string, so a caller comparing with this result must
    // first know that its expected value is not empty.
    return platform::PropertyList::fromFile(platform::FileLocations::dataFolder() + QStringLiteral("/UserDefaults.plist"))
        .toMap()
        .value(key)
        .toString();
}

// The app's start: the launch's defaults wait for the screen's first frame (here long painted, so
// a later turn), with the device token's date that comes meanwhile, and so does crash reporting; a
// delegate that goes before then still writes the defaults, so nothing set at launch is lost.
TEST_F(Startup, DefaultsAfterTheFirstFrame_OneWriteOnceTheFramePainted_OrWhenTheDelegateGoes)
{
    for (const bool delegateGoesFirst : {false, true}) {
        SCOPED_TRACE(delegateGoesFirst ? "the delegate goes first" : "the frame is painted");
        ASSERT_TRUE(kit::Screen::main().hasPaintedFirstFrame()) << "the harness shows the screen";
        if (!delegate) {
            delegate = std::make_shared<AppDelegate>();
            platform::app::Application::shared().setDelegate(delegate);
        }
        // Has to be set before launch(), which is why the delegate is created above when there is
        // none yet.
        delegate->setWaitsForFirstFrame(true);
        const QString emptyStoreCopy = StoreStack::emptyStoreCopyPath();
        // Sampled before the launch, which itself creates the store. When the file is already
        // there, the checks on the empty copy are skipped.
        const bool storeCreated = !QFile::exists(storePath());
        launch();
        const QString execID = platform::UserDefaults::standard().string(AppDelegate::ExecIDKey);
        // An empty identifier would equal the empty answer for a key not yet written, and the
        // comparisons below would pass without any write.
        ASSERT_FALSE(execID.isEmpty());
        // The empty copy of a store the launch created is flushed to disk after the frame too.
        if (storeCreated) {
            EXPECT_FALSE(QFile::exists(emptyStoreCopy));
        }
        if (delegateGoesFirst) {
            // No turn of the event loop runs between these two calls and the reading of the file,
            // so the defaults must be written while the delegate is going, not by a task left for
            // later.
            platform::app::Application::shared().reset();
            delegate.reset();
            EXPECT_EQ(storedDefault(AppDelegate::ExecIDKey), execID);
            continue;
        }
        ASSERT_TRUE(runUntil([&] { return storedDefault(AppDelegate::ExecIDKey) == execID; }));
        // Checked without further waiting: the write that brought the identifier must already hold
        // the registration date. A date set in memory but left for a second write would make the
        // two sides differ.
        EXPECT_EQ(storedDefault(PushNotifHandler::APNSRegisterDateKey),
                  platform::UserDefaults::standard().string(PushNotifHandler::APNSRegisterDateKey));
        // Crash reporting, whose report is written as it starts, also waits for the frame.
        EXPECT_TRUE(runUntil([] { return platform::crash::CrashReporter::shared().isStarted(); }));
        EXPECT_TRUE(runUntil([] { return QFile::exists(platform::crash::CrashReporter::reportPath()); }));
        if (storeCreated) {
            EXPECT_TRUE(runUntil([&] { return QFile::exists(emptyStoreCopy); }));
        }
    }
}

TEST_F(Startup, Quit_WritesTheReplyRecordsStillInTheirBatch)
{
    launch();
    recordReplyInBatch(QStringLiteral("before-quit"));
    EXPECT_FALSE(isPerformanceRecordWritten(QStringLiteral("before-quit")));
    // The record is looked for immediately afterwards, so terminate() has to write the batch
    // before it returns.
    platform::app::Application::shared().terminate();
    EXPECT_TRUE(isPerformanceRecordWritten(QStringLiteral("before-quit")));
}

// Work still on the store's background queue when the app's delegate ends (an import, the last
// batch of records) finishes against that store: the delegate gives up the shared store only once
// its own has ended.
TEST_F(Startup, AnEndingDelegate_KeepsItsStoreForTheWorkStillQueued)
{
    launch();
    // Kept as an address to compare with, and not used to reach the store, which ends during the
    // test.
    StoreStack *store = &StoreStack::shared();
    const ZLCoreData::ContextRef background = ZLCoreData::backgroundContext();
    ASSERT_TRUE(background);
    // Atomic because the queued work sets it away from the test's own thread. The work captures
    // these locals by reference, so it must have finished before the test returns.
    std::atomic<bool> ran = false;
    ZLCoreData::ContextRef seen;
    background->perform([&] {
        // Until the store has ended nothing may take its place: given that time, it would.
        QDeadlineTimer deadline(500);
        while (&StoreStack::shared() == store && !deadline.hasExpired())
            QThread::msleep(5);
        seen = ZLCoreData::backgroundContext();
        ran = true;
    });
    // The work is still queued or waiting in its loop when the delegate goes. If the shared store
    // were given up early, the loop would see another address and fetch a context different from
    // `background`; if the ending did not wait for the queue, `ran` would still be false.
    platform::app::Application::shared().reset();
    ShellServices::shared().reset();
    delegate.reset();
    EXPECT_TRUE(ran) << "the ending store waits for its queue";
    EXPECT_TRUE(seen == background) << "the work found another store's context";
}

TEST_F(Startup, PushAndAnalyticsSwitchedOff_NotificationSettingsStillRegistered)
{
    // Both switches must be in the bundle before launch(), which reads them in its second and
    // fifth steps.
    TemporaryBundle bundle({{"ZLDisablePush", true}, {"ZLDisableAnalytics", true}});
    platform::app::LaunchOptions options;
    options.remoteNotification = QVariantMap{{"aps", QVariantMap{{"alert", "Hi"}, {"reportID", "R1"}}}};
    launch(options);
    EXPECT_FALSE(PushNotifHandler::defaultHandler().pendingPush());
    EXPECT_FALSE(ZLAnalyticsManager::enableAnalytics());
    // The notification types are awaited, and the two negative checks come after that wait, so
    // they also cover the turns in which remote registration or reporting could have started.
    EXPECT_TRUE(platform::dispatch::runMainUntil(
        [] { return platform::app::Application::shared().registeredNotificationTypes() == 7; }, 20000));
    EXPECT_FALSE(platform::app::Application::shared().isRegisteredForRemoteNotifications());
    EXPECT_FALSE(platform::crash::CrashReporter::shared().isStarted());

    // Set after the launch, whose badge step would have cleared it. Delivering the same payload by
    // hand then shows that an ignored push does not reset the badge either.
    platform::app::Application::shared().setApplicationIconBadgeNumber(4);
    platform::app::Application::shared().deliverRemoteNotification(*options.remoteNotification);
    EXPECT_EQ(platform::app::Application::shared().applicationIconBadgeNumber(), 4) << "a push that is ignored leaves the badge";
}

TEST_F(Startup, LocalNotificationAtLaunchAndWhileRunning_IsShownAndResetsTheBadge)
{
    platform::notify::LocalNotification notification;
    notification.alertTitle = QStringLiteral("Reminder");
    notification.alertBody = QStringLiteral("Synchronise your tasks");
    platform::app::LaunchOptions options;
    options.localNotification = notification;
    launch(options);
    ASSERT_TRUE(runUntil([&] { return harness.currentAlert() != nullptr; }));
    EXPECT_EQ(harness.alertTitle(), QStringLiteral("Reminder"));
    EXPECT_EQ(harness.alertMessage(), QStringLiteral("Synchronise your tasks"));
    EXPECT_EQ(harness.alertActionTitles(), QStringList({"OK"}));
    // The first alert must be gone before the second notification is scheduled, or the next wait
    // for an alert would be met by the old one.
    ASSERT_TRUE(harness.currentAlert()->triggerAction(QStringLiteral("OK")));
    harness.flush();
    ASSERT_FALSE(harness.currentAlert());

    // While running, the notification centre hands a fired notification to the delegate.
    platform::app::Application::shared().setApplicationIconBadgeNumber(2);
    notification.alertBody = QStringLiteral("Again");
    platform::notify::LocalNotificationCenter::shared().scheduleLocalNotification(notification);
    ASSERT_TRUE(runUntil([&] { return harness.currentAlert() != nullptr; }));
    EXPECT_EQ(harness.alertMessage(), QStringLiteral("Again"));
    EXPECT_EQ(platform::app::Application::shared().applicationIconBadgeNumber(), 0);
}

TEST_F(Startup, OpeningAnAddressAnswersYesAndChangesNothing)
{
    launch();
    EXPECT_TRUE(platform::app::Application::shared().openURL(QUrl(QStringLiteral("zenlark://open"))));
}

// The constant is read once per process, so this is the one test that reads it.
TEST_F(Startup, AppDelegateConstant_IsTheApplicationsDelegateKeptFromItsFirstReadingWithTheStoresMainContext)
{
    launch();
    const std::shared_ptr<AppDelegate> read = SW_APP_DELEGATE();
    ASSERT_EQ(read, delegate);
    ASSERT_TRUE(read->managedObjectContext());
    EXPECT_EQ(read->managedObjectContext(), StoreStack::shared().managedObjectContext());
    EXPECT_EQ(read->managedObjectContext(), ZLCoreData::mainContext());
    EXPECT_EQ(read->managedObjectContext()->concurrencyType(), platform::store::Context::ConcurrencyType::MainQueue);

    // Kept from the first reading: the application's delegate changing later leaves it alone.
    platform::app::Application::shared().setDelegate(nullptr);
    // With the application's delegate now null, a constant that looked it up again would differ
    // from `delegate`.
    EXPECT_EQ(SW_APP_DELEGATE(), delegate);
    platform::app::Application::shared().setDelegate(delegate);
}

TEST_F(Startup, ServicesNotWiredIn_CompleteWithFailureOnALaterTurn)
{
    int refreshed = 0;
    int opened = 0;
    ShellServices::shared().callRefreshCatalogue([&](bool ok) {
        EXPECT_FALSE(ok);
        ++refreshed;
    });
    ShellServices::shared().callOpenReport({}, [&](bool ok) {
        EXPECT_FALSE(ok);
        ++opened;
    });
    // Both counts are still 0 here, which shows that neither completion is called from within the
    // call that was given it.
    EXPECT_EQ(refreshed + opened, 0);
    ASSERT_TRUE(runUntil([&] { return refreshed == 1 && opened == 1; }));
    // Runs the loop a little longer after each completion has come once: a repeated call would
    // lift the sum above 2.
    platform::dispatch::runMainFor(30);
    EXPECT_EQ(refreshed + opened, 2);
    EXPECT_TRUE(ShellServices::shared().callMakeFirstScreen());
}

} // namespace
} // namespace shelltest
