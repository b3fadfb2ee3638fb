// Both browser screens with the web engine, on the sample publisher's privacy policy.

#include "tests/tools/sample-publisher/PublisherProcess.h"

#include "browser/BrowserRegistration.h"
#include "browser/ZLSafariVC.h"
#include "browser/ZLWebBrowserViewController.h"

#include "Model/SkinFonts.h"
#include "ui/UiRegistration.h"

#include "platform/foundation/Dispatch.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/Screen.h"
#include "platform/kit/test/Harness.h"

#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace browserpagetest {
namespace {

// The web engine reads these when its module first loads: no sandbox (tests may run as root),
// no GPU.
const bool g_webEngineSettings = [] {
    // The initializer of a namespace-scope constant runs during static initialization, so these
    // settings are in place before a test can create the first web view. Moving them into a
    // fixture would tie them to the order in which tests run.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox");
    // Qt takes this attribute into account only when it is set before the application object is
    // constructed, which is a second reason for doing it during static initialization.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

// Runs the main queue in 50 ms slices, because page loads report back through it and a plain sleep
// would block them. The condition is asked once more after the loop, so one that turned true in
// the last slice still counts.
bool waitFor(const std::function<bool()> &done, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds)
        platform::dispatch::runMainFor(50);
    return done();
}

struct Profile
{
    const char *name;
    // Kept as a function, so the device profile is built when a fixture's harness is constructed
    // and not while the parameters are being listed.
    kit::DeviceProfile (*profile)();
};

// Test lines name a case by its name.
void PrintTo(const Profile &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class PrivacyPage : public ::testing::TestWithParam<Profile>
{
protected:
    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        registerUiInterfaceFiles();
        registerBrowserInterfaceFiles();
    }
    void SetUp() override
    {
        // The page is copied into the publisher's data folder before the publisher starts, so it
        // can be served from the first request. A failed copy ends the set-up here instead of
        // showing up later as a page that does not load.
        ASSERT_TRUE(QDir().mkpath(publisher.dataFolder() + QStringLiteral("/pages")));
        ASSERT_TRUE(QFile::copy(tests::PublisherProcess::sampleDataFolder() + QStringLiteral("/pages/privacy.html"),
                                publisher.dataFolder() + QStringLiteral("/pages/privacy.html")));
        QString error;
        ASSERT_TRUE(publisher.start(&error)) << error.toStdString();
        harness.setRootViewController(root);
        harness.flush();
    }
    void TearDown() override
    {
        if (root->presentedViewController())
            root->dismiss(false);
        harness.flush();
    }
    QString address() { return publisher.url(QStringLiteral("pages/privacy.html")).toString(); }

    // Members are destroyed in reverse order: the root reference goes first, then the harness, and
    // the publisher last, so the server outlives the screens that load from it.
    tests::PublisherProcess publisher;
    kit::test::Harness harness{GetParam().profile()};
    kit::Ref<kit::ViewController> root = std::make_shared<kit::ViewController>();
};

} // namespace

TEST_P(PrivacyPage, TheSystemBrowserShowsThePolicy_AndItsHost)
{
    kit::Ref<kit::ViewController> made = ZLWebBrowserViewController::webViewControllerInitUrl(address(), true);
    auto safari = std::dynamic_pointer_cast<ZLSafariVC>(made);
    ASSERT_TRUE(safari);
    ASSERT_TRUE(safari->webView()) << "the web engine module";
    root->present(safari, true);
    harness.flush();
    // Both conditions have to hold: a view that has not begun its load could also report that it
    // is not loading, and full progress rules that case out.
    ASSERT_TRUE(waitFor([&] { return !safari->isLoading() && safari->webView()->estimatedProgress() >= 1; }, 30000));
    EXPECT_EQ(safari->titleLabel()->text(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(safari->webView()->url().path(), QStringLiteral("/pages/privacy.html"));
    platform::dispatch::runMainFor(800);
    harness.flush();
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("browser_safari_%1").arg(QLatin1String(GetParam().name))));
    // Scripts of a page go nowhere but the web.
    safari->webView()->load(QUrl(QStringLiteral("data:text/html,<p>not here</p>")));
    // A load that did go through would need time to change the address, so the check waits before
    // it looks. The scheme must still be that of the publisher's page.
    platform::dispatch::runMainFor(300);
    EXPECT_EQ(safari->webView()->url().scheme(), QStringLiteral("http"));
}

TEST_P(PrivacyPage, TheOlderSystemsBrowserShowsThePolicy_WithItsHostAsTitle)
{
    // Only the system version changes; the rest of the tablet or phone profile stays. It has to be
    // set before the factory call, since a major version below 9 makes the factory return a
    // navigation controller around the in-app browser.
    kit::DeviceProfile profile = kit::Screen::main().profile();
    profile.systemVersion = QStringLiteral("8.4");
    harness.setProfile(profile);
    auto navigation = std::dynamic_pointer_cast<kit::NavigationController>(ZLWebBrowserViewController::webViewControllerInitUrl(address(), true));
    ASSERT_TRUE(navigation);
    auto browser = std::dynamic_pointer_cast<ZLWebBrowserViewController>(navigation->viewControllers().front());
    root->present(navigation, true);
    harness.flush();
    ASSERT_TRUE(browser->displayWebView()) << "the web engine module";
    // The refresh button serves as the end-of-load signal, because the browser keeps it disabled
    // while a page loads.
    ASSERT_TRUE(waitFor([&] { return browser->refreshButton()->isEnabled(); }, 30000)) << "the page finishes";
    EXPECT_EQ(browser->title(), QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(browser->activityView()->isHidden());
    EXPECT_FALSE(browser->goBackButton()->isEnabled());
    platform::dispatch::runMainFor(800);
    harness.flush();
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("browser_inapp_%1").arg(QLatin1String(GetParam().name))));
    browser->done();
    harness.flush();
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

// Two profiles run each of the two tests, four runs in all. The last argument turns the profile's
// name into the test's suffix, so it may hold only characters that GoogleTest accepts in names.
INSTANTIATE_TEST_SUITE_P(Profiles, PrivacyPage,
                         ::testing::Values(Profile{"tablet", &kit::DeviceProfile::tablet}, Profile{"phone", &kit::DeviceProfile::phone}),
                         [](const ::testing::TestParamInfo<Profile> &info) { return std::string(info.param.name); });

} // namespace browserpagetest
