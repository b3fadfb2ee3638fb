/*
 * Tests the main screen inside a navigation controller, for two accounts on a phone and a tablet.
 * The fixture fills the store, replaces the opening of reports with a recorder and only then shows
 * the screen, because its first appearance already opens the selected report. The tests work the
 * bar buttons, the edge drags, the panels behind them and the settings actions, flushing the
 * harness after a gesture so that presentations settle. Storyboard registrations, user defaults
 * and environment variables outlive a screen, so tests that depend on them set or undo them
 * explicitly.
 */
#include "ShellTestSupport.h"
#include "tests/support/GlyphInk.h"
#include "tests/support/TestEnvironment.h"

#include "shell/ApplicationsContainerViewController.h"
#include "actions/ZLActionsDispatchCenter.h"
#include "actions/log/ActionsDispatchViewController.h"
#include "Model/CoreData/ZLActionDispatch.h"
#include "platform/kit/TabBarController.h"
#include "shell/AppsMenuViewController.h"
#include "shell/MainReportsMenuViewController.h"
#include "shell/MainScreenViewController.h"
#include "settings/SettingsContainerViewController.h"
#include "settings/FeedbackViewController.h"
#include "browser/ZLSafariVC.h"
#include "settings/SettingsRegistration.h"

#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLFolder.h"
#include "Model/CoreData/ZLUser.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Button.h"
#include "platform/kit/Screen.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"
#include "platform/kit/Window.h"

#include <QDir>
#include <QPushButton>

namespace shelltest {
namespace {

// One account on one device. `title` is the name of the application that is current at the start,
// and `loggedIn` is the state expected of the stored flag after the first appearance, counted from
// a flag that was removed beforehand.
struct MainCase
{
    const char *name;
    const char *user;
    kit::DeviceProfile device;
    QString title;
    bool loggedIn;
};

// Test lines name a case by its name.
void PrintTo(const MainCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class MainScreen : public ShellTest, public ::testing::WithParamInterface<MainCase>
{
protected:
    MainScreen() : ShellTest(GetParam().device) {}
    void SetUp() override
    {
        ShellTest::SetUp();
        launch();
        fillStoreFromSamplePublisher(QString::fromLatin1(GetParam().user));
        // User defaults are kept between screens. Removing the flag before the screen exists means
        // that the value read later was produced by this screen and not by an earlier test.
        platform::UserDefaults::standard().remove(MainScreenViewController::LoggedInKey);
        // Stands in for the real opening of a report: it notes the identifier and reports success
        // at once. The completion may be empty and is tested first, since calling an empty
        // std::function throws. The hook captures the fixture, so it must not be called after the
        // test is over.
        ShellServices::shared().openReport = [this](const platform::store::Ref<ZLReport> &report, std::function<void(bool)> done) {
            opened << report->reportID();
            if (done)
                done(true);
        };
        // Made after the store is filled and the hook installed; a screen shown earlier would open
        // its report before anything could record it.
        screen = std::make_shared<MainScreenViewController>();
        navigation = std::make_shared<kit::NavigationController>(screen);
        harness.setRootViewController(navigation);
        harness.flush();
    }
    // Null when nothing is presented and also when something other than the applications panel is,
    // so it answers both whether a panel is up and whether it is the right one.
    ApplicationsContainerViewController *panel() const
    {
        return dynamic_cast<ApplicationsContainerViewController *>(screen->presentedViewController());
    }

    QStringList opened;
    std::shared_ptr<MainScreenViewController> screen;
    std::shared_ptr<kit::NavigationController> navigation;
};

TEST_P(MainScreen, Frame_TitleButtonsMenuAndTheDefaultReport)
{
    const MainCase &c = GetParam();
    EXPECT_EQ(screen->title(), c.title);
    // The first load is over once SetUp has flushed, so the screen must have cleared its flag by
    // now.
    EXPECT_FALSE(screen->isFirslLoad());
    EXPECT_TRUE(screen->appsButtonIsShown()) << "two applications, or one with a description";
    // Both glyph buttons: 35 by 35, the glyph in the symbol font at 35 points.
    const ZLSymbolsFont &symbols = SkinManager::defaultManager().fonts().ZLSymbols();
    for (const auto &[item, glyph] : {std::pair{screen->appsMenuBarButton(), symbols.appsEmpty()},
                                      std::pair{screen->settingsBarButtonItem(), symbols.settings()}}) {
        const auto *button = qobject_cast<const QPushButton *>(item->customView());
        ASSERT_TRUE(button);
        EXPECT_EQ(button->text(), glyph);
        EXPECT_EQ(button->size(), QSize(35, 35));
        EXPECT_EQ(button->font().family(), symbols.fontName());
        EXPECT_EQ(button->font().pixelSize(), 35);
    }
    ASSERT_TRUE(screen->reportsMenuViewController());
    EXPECT_FALSE(screen->reportsMenuViewController()->foldersArray().empty());
    EXPECT_EQ(platform::UserDefaults::standard().boolean(MainScreenViewController::LoggedInKey), c.loggedIn);
    // The sample data brings no waiting action, so the button starts disabled.
    EXPECT_FALSE(screen->pendingActionsBarButton()->isEnabled());
    const platform::store::Ref<ZLReport> selected = ZLCoreData::currentApplication()->selectedReport();
    // An application may have no selected report, and then there is nothing that should have been
    // opened.
    if (selected) {
        EXPECT_EQ(opened, QStringList({selected->reportID()})) << "opened at the first appearance";
    }
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("main-screen-%1").arg(QLatin1String(c.name))));
}

TEST_P(MainScreen, GlyphButtons_TitleInsetsMoveTheDrawnGlyphs)
{
    ASSERT_TRUE(screen->appsButtonIsShown());
    harness.flush();
    // One picture serves both buttons. The bar's rectangle and the buttons are related to the root
    // widget, the same widget the picture is measured against.
    const QImage grab = harness.grab();
    QWidget *root = kit::Screen::main().widget();
    const QRect bar(navigation->navigationBar()->mapTo(root, QPoint(0, 0)), navigation->navigationBar()->size());
    struct Case
    {
        const char *name;
        kit::BarButtonItem *item;
        int left;
        int right;
    };
    // Settings: the glyph moved 11 points outwards; applications: its room widened 20 points
    // to the left, so the glyph sits 10 points further left.
    const Case cases[] = {{"settings", screen->settingsBarButtonItem(), 11, -11},
                          {"applications", screen->appsMenuBarButton(), -20, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *button = dynamic_cast<kit::Button *>(c.item->customView());
        ASSERT_TRUE(button);
        // The insets may move the glyph inside the button but must leave the button itself at its
        // size.
        EXPECT_EQ(button->size(), QSize(35, 35));
        // QMargins takes left, top, right, bottom. For a width of 35 the middle is 17.5. Insets 11
        // and -11 make the room run from 11 to 46, with its middle at 28.5, so 11 to the right.
        // Insets -20 and 0 make it run from -20 to 35, with its middle at 7.5, so 10 to the left.
        EXPECT_EQ(button->titleEdgeInsets(), QMargins(c.left, 0, c.right, 0));
        EXPECT_TRUE(tests::titleDrawnAtItsInsets(grab, root, *button, bar));
    }
    EXPECT_TRUE(tests::saveGrab(grab, QStringLiteral("main-screen-glyphs-%1").arg(QLatin1String(GetParam().name))));
}

TEST_P(MainScreen, WaitingAction_LightsTheBulb_WhichOpensTheCentre_ClosingItSetsTheBulbAgain)
{
    ZLActionsDispatchCenter &center = ZLActionsDispatchCenter::defaultCenter();
    ASSERT_FALSE(center.createDispatchAction(QStringLiteral("A1"), {{QStringLiteral("ReportID"), QStringLiteral("R")}}, {},
                                             QStringLiteral("-5"), DispatchStatus::failed));
    // The button is brought up to date by an explicit call, here and after the second action, so
    // the two states can be compared one after the other.
    screen->setPendingActionsButton();
    EXPECT_FALSE(screen->pendingActionsBarButton()->isEnabled()) << "a failed action lights nothing";
    ASSERT_FALSE(center.createDispatchAction(QStringLiteral("A1"), {{QStringLiteral("ReportID"), QStringLiteral("R")}}, {},
                                             QStringLiteral("-6"), DispatchStatus::waiting));
    screen->setPendingActionsButton();
    ASSERT_TRUE(screen->pendingActionsBarButton()->isEnabled());
    EXPECT_FALSE(screen->pendingActionsBarButton()->image().isNull());
    EXPECT_EQ(screen->pendingActionsBarButton()->imageInsets(), QMargins(0, 0, -35, 0));
    harness.flush();
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("main-screen-bulb-%1").arg(QLatin1String(GetParam().name))));

    ASSERT_TRUE(harness.tap(*screen->pendingActionsBarButton()));
    harness.flush();
    // The centre is a tab bar controller whose first tab is a navigation stack with the log on
    // top. Each cast is asserted because the next step goes through its result.
    auto *tabs = dynamic_cast<kit::TabBarController *>(screen->presentedViewController());
    ASSERT_TRUE(tabs);
    ASSERT_EQ(tabs->viewControllers().size(), 2u);
    auto *logNavigation = dynamic_cast<kit::NavigationController *>(tabs->viewControllers().front().get());
    ASSERT_TRUE(logNavigation);
    auto *log = dynamic_cast<ActionsDispatchViewController *>(logNavigation->topViewController());
    ASSERT_TRUE(log);
    // The log lists the failed action as well as the waiting one, although just the waiting one
    // lit the bulb.
    EXPECT_EQ(log->dispatchesDataSource().size(), 2);

    // The waiting one is discarded; a deletion tells no one, so the bulb follows when the centre
    // closes.
    log->actionCellDidSelectDelete(nullptr, 1);
    EXPECT_TRUE(screen->pendingActionsBarButton()->isEnabled());
    log->done();
    harness.flush();
    EXPECT_FALSE(screen->presentedViewController());
    // The failed action is still stored, but it does not count as waiting, so the button is
    // disabled and loses its image.
    EXPECT_FALSE(screen->pendingActionsBarButton()->isEnabled());
    EXPECT_TRUE(screen->pendingActionsBarButton()->image().isNull());
}

TEST_P(MainScreen, AppsButtonOpensThePanel_LeftEdgePanToo)
{
    ASSERT_TRUE(harness.tap(QStringLiteral("appsMenuButton")));
    harness.flush();
    ASSERT_TRUE(panel());
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("main-screen-panel-%1").arg(QLatin1String(GetParam().name))));
    panel()->done();
    harness.flush();
    // The first panel has to be gone before the drag, or the check after it would find the old
    // panel and prove nothing about the gesture.
    ASSERT_FALSE(panel());

    // Starts 2 in from the left side, close enough to count as an edge drag, and lifts the finger
    // at the end.
    ASSERT_TRUE(harness.pan(QPoint(2, 400), QPoint(260, 400), 0.3, 10, true));
    harness.flush();
    ASSERT_TRUE(panel());
    EXPECT_EQ(panel()->view()->geometry().x(), 0);
}

TEST_P(MainScreen, RightEdgePanAndSettingsButton_AskForTheSettingsPanel)
{
    platform::log::Capture capture;
    // Phone and tablet differ in width, so the right edge is taken from the view and not written
    // as a number.
    const int width = screen->view()->width();
    ASSERT_TRUE(harness.pan(QPoint(width - 2, 400), QPoint(width - 200, 400), 0.3, 10, true));
    harness.flush();
    ASSERT_TRUE(harness.tap(QStringLiteral("settingsButton")));
    harness.flush();
    EXPECT_FALSE(screen->presentedViewController()) << "the settings panel comes with the settings screens";
    // The settings storyboard is not registered in this test, so the drag and the button each
    // leave one log line and present nothing.
    EXPECT_EQ(capture.lines().filter(QStringLiteral("The settings panel is not wired in yet")).size(), 2);
}

// With the settings screens in the app: the settings button and the drag in from the right
// edge present the panel with the main screen as its delegate, and an action chosen there
// closes the panel before the main screen acts on it.
TEST_P(MainScreen, WithTheSettingsScreens_ButtonAndRightEdgeOpenThePanel_ActionsCloseItFirst)
{
    registerSettingsInterfaceFiles();
    // The registration applies to the whole process. Undoing it in a destructor also works when an
    // ASSERT returns early; left in place, it would let the test that expects no settings panel
    // find one.
    struct Unregister
    {
        ~Unregister() { kit::Storyboard::unregisterStoryboard(MainScreenViewController::SettingsStoryboardName); }
    } unregister;
    // Asks again at each call, because the presented screen changes during the test; null means
    // the panel is not up.
    const auto settingsPanel = [this] { return dynamic_cast<SettingsContainerViewController *>(screen->presentedViewController()); };

    ASSERT_TRUE(harness.tap(QStringLiteral("settingsButton")));
    harness.flush();
    ASSERT_TRUE(settingsPanel());
    EXPECT_EQ(dynamic_cast<MainScreenViewController *>(settingsPanel()->delegate().get()), screen.get());
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("main-screen-settings-%1").arg(QLatin1String(GetParam().name))));
    settingsPanel()->done();
    harness.flush();
    EXPECT_FALSE(screen->presentedViewController());

    const int width = screen->view()->width();
    ASSERT_TRUE(harness.pan(QPoint(width - 2, 400), QPoint(width - 400, 400), 0.3, 10, true));
    harness.flush();
    ASSERT_TRUE(settingsPanel());

    platform::log::Capture capture;
    // Passing the panel along tells the main screen what to close before it acts. A viewer asked
    // for while the panel was still up would have no free place to be presented.
    screen->settingsContainerViewControllerDidSelectAction(settingsPanel(), int(SettingsAction::performance));
    harness.flush();
    EXPECT_FALSE(settingsPanel());
    // Once the panel has gone, the performance log viewer comes up in an opaque bar.
    auto *viewer = dynamic_cast<kit::NavigationController *>(screen->presentedViewController());
    ASSERT_TRUE(viewer);
    EXPECT_FALSE(viewer->navigationBar()->isTranslucent());
    ASSERT_TRUE(viewer->topViewController());
    EXPECT_EQ(viewer->topViewController()->title(), QStringLiteral("Performance"));
    // The action must really open the viewer and not fall back to a mere log line.
    EXPECT_TRUE(capture.lines().filter(QStringLiteral("The performance log")).isEmpty());
}

TEST_P(MainScreen, FeedbackAndThePrivacyPolicy_OpenTheirScreens)
{
    registerSettingsInterfaceFiles();
    // Removes the process-wide storyboard registration on every way out of the test, early returns
    // included.
    struct Unregister
    {
        ~Unregister() { kit::Storyboard::unregisterStoryboard(MainScreenViewController::SettingsStoryboardName); }
    } unregister;
    ASSERT_TRUE(harness.tap(QStringLiteral("settingsButton")));
    harness.flush();
    auto *panel = dynamic_cast<SettingsContainerViewController *>(screen->presentedViewController());
    ASSERT_TRUE(panel);
    platform::log::Capture capture;
    screen->settingsContainerViewControllerDidSelectAction(panel, int(SettingsAction::feedback));
    harness.flush();
    // The form comes up in an opaque bar once the panel has gone; nothing is only logged.
    auto *form = dynamic_cast<kit::NavigationController *>(screen->presentedViewController());
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->navigationBar()->isTranslucent());
    ASSERT_TRUE(dynamic_cast<FeedbackViewController *>(form->topViewController()));
    EXPECT_TRUE(capture.lines().filter(QStringLiteral("not wired")).isEmpty()) << capture.lines().join('\n').toStdString();
    // The form is closed first, so that whatever is presented next can come only from the privacy
    // policy call.
    screen->dismiss(false);
    harness.flush();

    // The privacy policy's address: a web address opens the browser, any other opens nothing.
    qputenv("ZENLARK_PRIVACY_POLICY_URL", "https://policy.example/privacy.html");
    // The address is read from the environment at the time of the call, which is why the loop
    // below can change it between calls on the same screen.
    screen->launcPrivacyPolicy();
    harness.flush();
    auto *browser = dynamic_cast<ZLSafariVC *>(screen->presentedViewController());
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->url(), QUrl(QStringLiteral("https://policy.example/privacy.html")));
    screen->dismiss(false);
    harness.flush();
    for (const char *address : {"file:///etc/passwd", "javascript:alert(1)", ""}) {
        qputenv("ZENLARK_PRIVACY_POLICY_URL", address);
        screen->launcPrivacyPolicy();
        harness.flush();
        // For the empty string address[0] is the terminating zero, so the condition is false
        // whatever is presented. The file and script addresses are the ones that must present
        // nothing.
        EXPECT_FALSE(address[0] && screen->presentedViewController()) << address;
        screen->dismiss(false);
        harness.flush();
    }
    // The environment belongs to the process, so the last address must not be left for later
    // tests.
    qunsetenv("ZENLARK_PRIVACY_POLICY_URL");
}

TEST_P(MainScreen, OneApplicationWithoutDescription_NoButtonAndNoPanel)
{
    // Runs on for the agent account, whose single application shows the button merely because it
    // has a description.
    if (ZLCoreData::currentUser()->applicationsArray().size() > 1)
        GTEST_SKIP() << "two applications always show the button";
    ZLCoreData::currentApplication()->setAppDescription(QString());
    // Changing the description does not move the button by itself; the screen is told to work it
    // out again.
    screen->setAppsButton();
    EXPECT_FALSE(screen->appsButtonIsShown());
    // The drag has to obey the same rule as the button. Otherwise a user without a button could
    // still pull in a panel that offers no choice.
    ASSERT_TRUE(harness.pan(QPoint(2, 400), QPoint(260, 400), 0.3, 10, true));
    harness.flush();
    EXPECT_FALSE(panel());
    EXPECT_FALSE(screen->appsButtonIsShown());
}

TEST_P(MainScreen, SwitchingApplications_TheMenuAndTitleFollow_ThePanelCloses)
{
    // Needs the demo account, which starts on Sales with Field Operations as the other choice.
    if (ZLCoreData::currentUser()->applicationsArray().size() < 2)
        GTEST_SKIP() << "one application has nothing to switch to";
    screen->openAppsMenu();
    harness.flush();
    ASSERT_TRUE(panel());
    AppsMenuViewController *menu = panel()->appsMenu();
    // Row 0 is Field Operations, the application that is not current. A tap on the current one
    // would close the menu without switching.
    ASSERT_TRUE(harness.tap(menu->appsTableView()->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0))));
    harness.flush();
    EXPECT_FALSE(panel());
    EXPECT_EQ(ZLCoreData::currentAppID(), QStringLiteral("OPS"));
    EXPECT_EQ(screen->title(), QStringLiteral("Field Operations"));
    const auto folders = screen->reportsMenuViewController()->foldersArray();
    ASSERT_FALSE(folders.empty());
    // A folder is asked for its application, which shows that the reports menu was filled anew and
    // that not just the title changed.
    EXPECT_EQ(folders.front()->application()->appID(), QStringLiteral("OPS"));
}

TEST_P(MainScreen, SettingsActions_LogoutClearsTheFlag_OthersOutsideTheRangeDoNothing)
{
    // Set by hand, because the demo account leaves the flag off and clearing it would then show
    // nothing.
    platform::UserDefaults::standard().setValue(MainScreenViewController::LoggedInKey, true);
    // The numbers 0 and 6 lie just outside the known actions. Taking either for the logout would
    // clear the flag and fail the check below.
    for (int ignored : {0, 6})
        screen->settingsContainerViewControllerDidSelectAction(ignored);
    harness.flush();
    EXPECT_TRUE(platform::UserDefaults::standard().boolean(MainScreenViewController::LoggedInKey));
    screen->settingsContainerViewControllerDidSelectAction(int(MainScreenViewController::SettingsAction::logout));
    harness.flush();
    EXPECT_FALSE(platform::UserDefaults::standard().boolean(MainScreenViewController::LoggedInKey));
}

TEST_P(MainScreen, Logout_WritesTheReplyRecordsStillInTheirBatch)
{
    // The record waits in memory with its batch, as the next check confirms; without that
    // precondition the test would say nothing about the logout.
    recordReplyInBatch(QStringLiteral("before-sign-out"));
    EXPECT_FALSE(isPerformanceRecordWritten(QStringLiteral("before-sign-out")));
    screen->settingsContainerViewControllerDidSelectAction(int(MainScreenViewController::SettingsAction::logout));
    // Checked before the flush, so the logout has to write the batch within the call itself and
    // may not leave it to a later turn.
    EXPECT_TRUE(isPerformanceRecordWritten(QStringLiteral("before-sign-out")));
    harness.flush();
}

TEST_P(MainScreen, PresentationAskedForBeforeTheScreenIsUp_IsQueuedNotDropped)
{
    // A screen of its own is needed, since the fixture's has already appeared. Its view is loaded
    // here but is not yet part of the window.
    auto fresh = std::make_shared<MainScreenViewController>();
    auto other = std::make_shared<kit::ViewController>();
    fresh->loadViewIfNeeded();
    fresh->presentWhenSettled(other, false);
    EXPECT_FALSE(fresh->presentedViewController());
    // Becoming the root makes the screen appear, and that lets the queued presentation go ahead.
    harness.setRootViewController(std::make_shared<kit::NavigationController>(fresh));
    harness.flush();
    EXPECT_EQ(fresh->presentedViewController(), other.get());
}

TEST_P(MainScreen, ComingBack_SavesWhatTheMainContextHadPendingBeforeItsReset)
{
    const platform::store::Ref<ZLUser> user = ZLCoreData::currentUser();
    ASSERT_TRUE(user);
    // Covers the main screen, so that the pop further down makes it appear again and runs what it
    // does on coming back.
    navigation->pushViewController(std::make_shared<kit::ViewController>(), false);
    harness.flush();
    user->setSessionID(QStringLiteral("changed-over-there"));
    // Makes sure that there is an unsaved change to lose; the reset would otherwise have nothing
    // to destroy.
    ASSERT_TRUE(ZLCoreData::mainContext()->hasChanges());
    navigation->popViewControllerAnimated(false);
    harness.flush();

    EXPECT_FALSE(ZLCoreData::mainContext()->hasChanges());
    // The user is fetched again, because objects taken before a reset no longer speak for the
    // store. A reset made ahead of the save would bring back the old session here.
    const platform::store::Ref<ZLUser> reread = ZLCoreData::currentUser();
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->sessionID(), QStringLiteral("changed-over-there"));
}

// The case names already use underscores, so unlike names with hyphens they can serve as
// googletest parameter names unchanged.
INSTANTIATE_TEST_SUITE_P(
    Accounts, MainScreen,
    ::testing::Values(MainCase{"demo_tablet", "demo@zenlark.example", kit::DeviceProfile::tablet(), "Sales", false},
                      MainCase{"demo_phone", "demo@zenlark.example", kit::DeviceProfile::phone(), "Sales", false},
                      MainCase{"agent_phone", "field.agent@zenlark.example", kit::DeviceProfile::phone(), "Field Operations", true},
                      MainCase{"agent_tablet", "field.agent@zenlark.example", kit::DeviceProfile::tablet(), "Field Operations", true}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace shelltest
