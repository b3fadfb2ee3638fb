/*
 * Drives the analytics manager and reads back from the shared crash reporter what reached it: the
 * started state, the user name, the attributes and the recorded errors. The manager's switch is
 * static, so the fixture turns it on again after a test. The start is deferred, which is why tests
 * wait for the reporter before they look at its attributes. The last test uses a real action form
 * on a navigation stack and checks that its name arrives when it appears.
 */
#include "ShellTestSupport.h"

#include "shell/ZLAnalyticsManager.h"

#include "actions/form/ActionViewController.h"
#include "platform/kit/NavigationController.h"

namespace shelltest {
namespace {

class Analytics : public ShellTest
{
protected:
    void TearDown() override
    {
        // Without this, the test that switches analytics off would leave it off for the tests that
        // run after it in the same process.
        ZLAnalyticsManager::setEnableAnalytics(true);
        ShellTest::TearDown();
    }
    static platform::crash::CrashReporter &reporter() { return platform::crash::CrashReporter::shared(); }
};

TEST_F(Analytics, StartsOneTurnLater_AttributesReplaceEarlierValues_InstallSourceIsTheConstant)
{
    TemporaryBundle bundle({{"ZLSource", "AppCenter"}});
    ZLAnalyticsManager &manager = ZLAnalyticsManager::defaultManager();
    manager.startPlinth();
    EXPECT_FALSE(reporter().isStarted());
    ASSERT_TRUE(runUntil([] { return reporter().isStarted(); }));
    // The bundle entry says "AppCenter" and the attribute still reads "Developer": the entry
    // decides whether the attribute is set, not what it holds.
    EXPECT_EQ(reporter().attributes().value("Install Source").toString(), QStringLiteral("Developer"));

    manager.logPlinthUser(QStringLiteral("ann"));
    manager.logPlinthApp(QString(""));
    manager.logPlinthScreen(QStringLiteral("LoginViewController"));
    manager.logPlinthScreen(QStringLiteral("MainScreenViewController"));
    manager.logPlinthTab(QStringLiteral("Detailed"));
    manager.logPlinthError(platform::Error(QStringLiteral("ZL"), 2, QStringLiteral("x")));
    EXPECT_EQ(reporter().userName(), QStringLiteral("ann"));
    EXPECT_EQ(reporter().attributes().value("Current Application").toString(), QString(""));
    EXPECT_EQ(reporter().attributes().value("Current Screen").toString(), QStringLiteral("MainScreenViewController"));
    EXPECT_EQ(reporter().attributes().value("Current Tab").toString(), QStringLiteral("Detailed"));
    EXPECT_EQ(reporter().recordedErrors().size(), 1);
}

TEST_F(Analytics, InstallSourceNeedsATextEntry)
{
    // A number in place of the text: the start goes through, but the attribute is left out.
    TemporaryBundle bundle({{"ZLSource", 3}});
    ZLAnalyticsManager::defaultManager().startPlinth();
    ASSERT_TRUE(runUntil([] { return reporter().isStarted(); }));
    EXPECT_FALSE(reporter().attributes().contains("Install Source"));
}

TEST_F(Analytics, SwitchedOff_NothingReachesTheService)
{
    ZLAnalyticsManager::setEnableAnalytics(false);
    ZLAnalyticsManager &manager = ZLAnalyticsManager::defaultManager();
    manager.startPlinth();
    manager.logPlinthUser(QStringLiteral("ann"));
    manager.logPlinthReport(QStringLiteral("Orders"));
    // The start comes on a later turn, so the loop has to run before the absence of a start means
    // anything.
    platform::dispatch::runMainFor(50);
    EXPECT_FALSE(reporter().isStarted());
    EXPECT_TRUE(reporter().userName().isNull());
    EXPECT_TRUE(reporter().attributes().isEmpty());
}

// The action form sits below the shell: it tells its name through the hook the shell installs,
// at every appearance.
TEST_F(Analytics, ActionForm_TellsItsScreenName_AtEveryAppearance)
{
    kit::Ref<ActionViewController> form = ActionViewController::createFromStoryboard();
    ASSERT_TRUE(form) << "the shell registers the form";
    auto navigation = std::make_shared<kit::NavigationController>(form);
    root->present(navigation, false);
    harness.flush();
    EXPECT_EQ(reporter().attributes().value("Current Screen").toString(), QStringLiteral("ActionViewController"));

    // Overwrites the form's name, so the last check can pass only if the form reports again once
    // the pop uncovers it.
    ZLAnalyticsManager::defaultManager().logPlinthScreen(QStringLiteral("Elsewhere"));
    auto above = std::make_shared<kit::ViewController>();
    navigation->pushViewController(above, false);
    harness.flush();
    navigation->popViewControllerAnimated(false);
    harness.flush();
    EXPECT_EQ(reporter().attributes().value("Current Screen").toString(), QStringLiteral("ActionViewController"))
        << "appearing again, the form tells its name again";
    navigation->dismiss(false);
    harness.flush();
}

} // namespace
} // namespace shelltest
