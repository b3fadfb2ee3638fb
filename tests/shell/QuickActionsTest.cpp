/*
 * Follows home screen shortcuts through the shell: how they are built from the stored
 * applications, how a chosen one reaches an observer, and when launch or termination clears them.
 * A shortcut that starts the app waits in the shared manager until an observer registers; one
 * chosen later goes straight to the observer. The visible items live in a list reached through
 * static calls, so the tests prepare store, defaults and list before the launch or quit they
 * examine. The last two groups repeat this on a device without force touch and across system
 * versions.
 */
#include "ShellTestSupport.h"

#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLUser.h"
#include "Model/Plist/PlistHandler.h"
#include "Model/SkinManager.h"
#include "Model/SkinUrls.h"

#include "platform/kit/Screen.h"

namespace shelltest {
namespace {

QVariantMap appShortcut(const QString &appID)
{
    return {{ZLQuickActionsManager::kQuickActionAppID, appID}};
}

// The title is the bare application ID. That tells an item set by hand, titled SALES, from one the
// manager builds out of the store, titled Sales or Field Operations.
kit::ShortcutItem shortcutItem(const QString &appID)
{
    kit::ShortcutItem item;
    item.type = ZLQuickActionsManager::kQuickActionAppType;
    item.localizedTitle = appID;
    item.userInfo = appShortcut(appID);
    return item;
}

class QuickActions : public ShellTest
{
protected:
    std::shared_ptr<int> observer = std::make_shared<int>(0);
    std::vector<QVariantMap> received;
    void observe()
    {
        ZLQuickActionsManager::defaultManager().registerObserver(observer,
                                                                 [this](const QVariantMap &dict) { received.push_back(dict); });
    }
};

TEST_F(QuickActions, ShortcutThatLaunchedTheApp_WaitsForTheObserverAndReachesItOnce)
{
    platform::app::LaunchOptions options;
    options.shortcutItem = shortcutItem(QStringLiteral("OPS"));
    // A false result is the platform's sign that the launch dealt with the shortcut, so it is not
    // performed a second time afterwards.
    EXPECT_FALSE(launch(options)) << "the launch handled the shortcut itself";
    ZLQuickActionsManager &manager = ZLQuickActionsManager::defaultManager();
    EXPECT_EQ(manager.pendingAppID(), QStringLiteral("OPS"));
    EXPECT_EQ(manager.pendingAppID(), QStringLiteral("OPS")) << "reading does not clear it";

    observe();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], appShortcut(QStringLiteral("OPS")));
    EXPECT_FALSE(manager.pendingAppID());

    auto later = std::make_shared<int>(0);
    int again = 0;
    manager.registerObserver(later, [&](const QVariantMap &) { ++again; });
    EXPECT_EQ(again, 0);
}

TEST_F(QuickActions, ShortcutWhileRunning_GoesToTheObserverAtOnce)
{
    launch();
    platform::app::Application &app = platform::app::Application::shared();
    app.becomeActive();
    bool handled = false;
    // Success is reported even with nobody registered, so handled says nothing about delivery. A
    // dropped shortcut is not kept either: after observe and the second call the count is 1, not
    // 2.
    app.performShortcut(shortcutItem(QStringLiteral("SALES")), [&](bool ok) { handled = ok; });
    EXPECT_TRUE(handled);
    EXPECT_TRUE(received.empty()) << "no observer yet: the shortcut is dropped";

    observe();
    app.performShortcut(shortcutItem(QStringLiteral("SALES")), [&](bool ok) { handled = ok; });
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], appShortcut(QStringLiteral("SALES")));

    // A second start of the program with --shortcut: the kept item is found by its application.
    fillStoreFromSamplePublisher();
    // The store has to be filled before this call, which builds the items from it; handle then
    // looks up OPS among them.
    ZLQuickActionsManager::defaultManager().updateShourtCutItems();
    app.enterBackground();
    app.handle(platform::app::LaunchOptions::fromRequest(
        platform::app::LaunchRequest::fromValues({}, QStringLiteral("OPS"), {}, QDir::tempPath())));
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1], appShortcut(QStringLiteral("OPS")));
    EXPECT_EQ(app.applicationState(), platform::app::ApplicationState::Active);
}

TEST_F(QuickActions, LaunchWhileSignedIn_BuildsOneItemPerApplicationByName)
{
    // Store and sign-in flag must be in place before the launch, since that is when the items are
    // built.
    fillStoreFromSamplePublisher();
    platform::UserDefaults::standard().setValue(AppDelegate::IsLogedInKey, true);
    launch();
    const std::vector<kit::ShortcutItem> items = platform::app::ShortcutItems::items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].localizedTitle, QStringLiteral("Field Operations"));
    EXPECT_EQ(items[0].localizedSubtitle, QStringLiteral("My tasks , Site visits , Task board , Accounts , Account orders , "
                                                         "Tasks by kind , Safety handbook , Operations news , Field team , Sites , "
                                                         "Tasks by site , Site inspection , Site cards , Field documents , Site performance , Parts stock"));
    EXPECT_EQ(items[0].userInfo, appShortcut(QStringLiteral("OPS")));
    EXPECT_EQ(items[1].localizedTitle, QStringLiteral("Sales"));
    EXPECT_EQ(items[1].localizedSubtitle, QStringLiteral("Customers , Orders , Opportunities , Monthly sales , Sales by region"));
    EXPECT_EQ(items[0].type, QStringLiteral("kQuickActionAppType"));
    EXPECT_EQ(items[0].iconTemplateName, QStringLiteral("e900")) << "the package has no image e996";

    // The items also end up in a desktop entry file. The first pattern wants the Exec line
    // directly after the Name line; the others want the application ID quoted behind --shortcut,
    // the argument a second start passes back in.
    QFile entry(platform::app::ShortcutItems::desktopEntryPath());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Name=Field Operations\nExec=")));
    EXPECT_TRUE(text.contains(QStringLiteral(" --shortcut \"OPS\"\n")));
    EXPECT_TRUE(text.contains(QStringLiteral(" --shortcut \"SALES\"\n")));
}

TEST_F(QuickActions, LaunchSignedOut_ClearsTheItems)
{
    fillStoreFromSamplePublisher();
    // An item is put there first, so an empty list afterwards shows that the launch removed it.
    // The store is filled, so it is the flag that decides.
    platform::app::ShortcutItems::set({shortcutItem(QStringLiteral("SALES"))});
    platform::UserDefaults::standard().setValue(AppDelegate::IsLogedInKey, false);
    launch();
    EXPECT_TRUE(platform::app::ShortcutItems::items().empty());
}

TEST_F(QuickActions, LaunchSignedInWithoutStoredUser_RebuildsNothingAndClears)
{
    // The flag alone claims a sign-in: the store is not filled here, so there is no application to
    // build an item from.
    platform::UserDefaults::standard().setValue(AppDelegate::IsLogedInKey, true);
    launch();
    EXPECT_TRUE(platform::app::ShortcutItems::items().empty());
}

struct TerminationCase
{
    const char *name;
    bool rememberMe;
    const char *userName;
    bool kept;
    bool gateway = false;
};

// Test lines name a case by its name.
void PrintTo(const TerminationCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class QuickActionsAtTermination : public QuickActions, public ::testing::WithParamInterface<TerminationCase>
{
protected:
    void TearDown() override
    {
        // Drops the gateway choice from the user defaults before the base cleanup, so that it does
        // not carry over to a later test.
        platform::UserDefaults::standard().remove(SkinUrls::kUseGatewayDefaultsKey);
        QuickActions::TearDown();
    }
};

// An item survives if gateway mode is on, or if the user is remembered and is not the sample
// account. SampleAccount is remembered yet ends with 0 items, since demo is the sample user;
// GatewayModeNotRemembered ends with 1 although rememberMe is false.
TEST_P(QuickActionsAtTermination, KeptOnlyForARememberedRegularUser_OrInGatewayMode)
{
    const TerminationCase &c = GetParam();
    // The package starts in gateway mode; the direct cases have the switch turned off.
    SkinManager::defaultManager().urls().setUseGateway(c.gateway);
    // The sample account is the server client's own (demo); a bundle key of another name, as
    // older packages carried, decides nothing.
    TemporaryBundle bundle({{"ZLSampleAccountUserName", "someone.else@zenlark.example"}});
    fillStoreFromSamplePublisher(QString::fromUtf8(c.userName));
    PlistHandler::turnRememberMe(c.rememberMe);
    launch();
    // Set after the launch, which can itself clear or rebuild the list; the count at the end then
    // depends on the termination alone.
    platform::app::ShortcutItems::set({shortcutItem(QStringLiteral("OPS"))});
    platform::app::Application::shared().terminate();
    EXPECT_EQ(platform::app::ShortcutItems::items().size(), c.kept ? 1u : 0u);
}

// Quitting saves what the main context holds unsaved.
TEST_F(QuickActions, Termination_SavesTheMainContext)
{
    fillStoreFromSamplePublisher(QStringLiteral("field.agent@zenlark.example"));
    launch();
    const platform::store::Ref<ZLUser> user = ZLCoreData::currentLogin();
    ASSERT_TRUE(user);
    user->setUserName(QStringLiteral("renamed.agent@zenlark.example"));
    // Makes sure there is something to save; without it the check after the quit could pass with
    // no save at all.
    ASSERT_TRUE(ZLCoreData::mainContext()->hasChanges());
    platform::app::Application::shared().terminate();
    EXPECT_FALSE(ZLCoreData::mainContext()->hasChanges());
    QString stored;
    // Another context is read, so the name has to come from what was saved and not from the object
    // still held in the main context. Zero or several users leave stored empty, and the comparison
    // fails.
    ZLCoreData::backgroundContext()->performAndWait([&] {
        const auto users = ZLCoreData::backgroundContext()->fetch<ZLUser>();
        if (users.size() == 1)
            stored = users.front()->userName();
    });
    EXPECT_EQ(stored, QStringLiteral("renamed.agent@zenlark.example"));
}

INSTANTIATE_TEST_SUITE_P(Cases, QuickActionsAtTermination,
                         ::testing::Values(TerminationCase{"RememberedRegularUser", true, "field.agent@zenlark.example", true},
                                           TerminationCase{"NotRemembered", false, "field.agent@zenlark.example", false},
                                           TerminationCase{"SampleAccount", true, "demo@zenlark.example", false},
                                           TerminationCase{"GatewayModeNotRemembered", false, "field.agent@zenlark.example", true, true}),
                         [](const auto &info) { return std::string(info.param.name); });

class QuickActionsWithoutForceTouch : public ShellTest
{
protected:
    QuickActionsWithoutForceTouch() : ShellTest(withForceTouch(kit::DeviceProfile::tablet(), false)) {}
};

TEST_F(QuickActionsWithoutForceTouch, NothingIsKeptPostedBuiltOrCleared)
{
    // What would cause a change on a capable device is in place: a filled store to build from, a
    // signed-out flag that makes a launch clear the list, and a launching shortcut. The hand-set
    // SALES item must come through all of it.
    fillStoreFromSamplePublisher();
    platform::app::ShortcutItems::set({shortcutItem(QStringLiteral("SALES"))});
    platform::UserDefaults::standard().setValue(AppDelegate::IsLogedInKey, false);
    platform::app::LaunchOptions options;
    options.shortcutItem = shortcutItem(QStringLiteral("OPS"));
    EXPECT_TRUE(launch(options));
    ZLQuickActionsManager &manager = ZLQuickActionsManager::defaultManager();
    EXPECT_FALSE(manager.pendingAppID());
    auto observer = std::make_shared<int>(0);
    int received = 0;
    manager.registerObserver(observer, [&](const QVariantMap &) { ++received; });
    // The manager is called directly too, so that availability is tested at each of these entry
    // points and not just through the launch.
    manager.didRecieveQuickActionDict(appShortcut(QStringLiteral("OPS")));
    manager.updateShourtCutItems();
    manager.clearAllQuickActions();
    EXPECT_EQ(received, 0);
    ASSERT_EQ(platform::app::ShortcutItems::items().size(), 1u);
    EXPECT_EQ(platform::app::ShortcutItems::items()[0].localizedTitle, QStringLiteral("SALES"));
}

// The system version the device reports decides too: below 9.0 a device with force touch shows
// no shortcuts, so the launch, the running app and the termination leave them all alone.
struct SystemVersionCase
{
    const char *name;
    const char *version;
    bool available;
};

// Test lines name a case by its name.
void PrintTo(const SystemVersionCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class QuickActionsBySystemVersion : public QuickActions, public ::testing::WithParamInterface<SystemVersionCase>
{
protected:
    void SetUp() override
    {
        QuickActions::SetUp();
        // One field of a copy is changed and the copy set back, so force touch and the rest stay
        // as the base fixture left them. This runs before the test body, hence before the launch.
        kit::DeviceProfile profile = kit::Screen::main().profile();
        profile.systemVersion = QString::fromUtf8(GetParam().version);
        kit::Screen::main().setProfile(profile);
    }
    void TearDown() override
    {
        platform::UserDefaults::standard().remove(SkinUrls::kUseGatewayDefaultsKey);
        QuickActions::TearDown();
    }
};

TEST_P(QuickActionsBySystemVersion, LaunchRunAndTermination_KeepPostBuildAndClearOnlyFromNine)
{
    const SystemVersionCase &c = GetParam();
    ASSERT_EQ(kit::Screen::main().profile().systemVersion, QString::fromUtf8(c.version));
    EXPECT_EQ(ZLQuickActionsManager::iOS9AndUp(), c.available);
    EXPECT_EQ(ZLQuickActionsManager::isQuickActionsAvailable(), c.available);

    // Launched by a shortcut while signed in, with no items yet.
    SkinManager::defaultManager().urls().setUseGateway(false);
    fillStoreFromSamplePublisher(QStringLiteral("field.agent@zenlark.example"));
    platform::UserDefaults::standard().setValue(AppDelegate::IsLogedInKey, true);
    platform::app::LaunchOptions options;
    options.shortcutItem = shortcutItem(QStringLiteral("OPS"));
    EXPECT_EQ(launch(options), !c.available) << "only a device that shows shortcuts handles the launching one itself";
    ZLQuickActionsManager &manager = ZLQuickActionsManager::defaultManager();
    EXPECT_EQ(manager.pendingAppID(), c.available ? std::optional<QString>(QStringLiteral("OPS")) : std::nullopt);
    const std::vector<kit::ShortcutItem> built = platform::app::ShortcutItems::items();
    ASSERT_EQ(built.size(), c.available ? 1u : 0u);
    if (c.available) {
        EXPECT_EQ(built[0].localizedTitle, QStringLiteral("Field Operations"));
    }

    // The main screen registers; a shortcut chosen while running follows.
    observe();
    platform::app::Application &app = platform::app::Application::shared();
    app.becomeActive();
    app.performShortcut(shortcutItem(QStringLiteral("SALES")), [](bool) {});
    if (c.available) {
        // The launch shortcut was delivered at registration, ahead of the one chosen while
        // running, so OPS comes first and SALES second.
        ASSERT_EQ(received.size(), 2u);
        EXPECT_EQ(received[0], appShortcut(QStringLiteral("OPS")));
        EXPECT_EQ(received[1], appShortcut(QStringLiteral("SALES")));
    } else {
        EXPECT_TRUE(received.empty());
    }

    // Items another version of the app left behind: a user not remembered quits.
    platform::app::ShortcutItems::set({shortcutItem(QStringLiteral("SALES"))});
    // The rebuild replaces the whole list: SALES gives way to Field Operations and the count stays
    // 1. On 8.4 nothing is touched and SALES stays.
    manager.updateShourtCutItems();
    ASSERT_EQ(platform::app::ShortcutItems::items().size(), 1u);
    EXPECT_EQ(platform::app::ShortcutItems::items()[0].localizedTitle,
              c.available ? QStringLiteral("Field Operations") : QStringLiteral("SALES"));
    // Gateway mode was turned off above because it would keep the items. Forgetting the user now
    // makes the quit clear the list: 1 item becomes 0 from version 9.0 up, and remains 1 below it.
    PlistHandler::turnRememberMe(false);
    app.terminate();
    EXPECT_EQ(platform::app::ShortcutItems::items().size(), c.available ? 0u : 1u);
}

// The numbers have to be compared as versions, not as text: 10.1 counts as later than 9.0, though
// as a string it would sort before it. 8.4.1 covers a number with a third part.
INSTANTIATE_TEST_SUITE_P(Cases, QuickActionsBySystemVersion,
                         ::testing::Values(SystemVersionCase{"Older_8_4", "8.4", false},
                                           SystemVersionCase{"Older_8_4_1", "8.4.1", false},
                                           SystemVersionCase{"Nine_9_0", "9.0", true},
                                           SystemVersionCase{"Nine_9_3", "9.3", true},
                                           SystemVersionCase{"Ten_10_1", "10.1", true}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace shelltest
