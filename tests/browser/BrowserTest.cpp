// Link opening, the system browser screen's status-bar rule, the status-bar mask and the in-app
// browser's states, over fake web views.

#include "tests/browser/BrowserTestSupport.h"

#include "browser/BrowserRegistration.h"
#include "browser/MaskView.h"
#include "browser/ZLSafariVC.h"
#include "browser/ZLWebBrowserViewController.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/kit/Application.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Screen.h"
#include "platform/kit/test/Harness.h"

#include "tests/support/TestEnvironment.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace browsertest {
namespace {

using Road = ZLWebBrowserViewController;

// The device's system version for one test.
class SystemVersion
{
public:
    // The screen is shared by the whole process, so its full profile is copied first and the
    // destructor puts it back. Only the version differs meanwhile, and it must be set before the
    // code that asks for it runs.
    explicit SystemVersion(const QString &version) : m_saved(kit::Screen::main().profile())
    {
        kit::DeviceProfile profile = m_saved;
        profile.systemVersion = version;
        kit::Screen::main().setProfile(profile);
    }
    ~SystemVersion() { kit::Screen::main().setProfile(m_saved); }

private:
    kit::DeviceProfile m_saved;
};

class Browser : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { registerBrowserInterfaceFiles(); }
    // Constructed before each test body and destroyed after it, so web views made in between are
    // fakes and no engine starts. Its record belongs to the web view made last.
    FakeWebViews webViews;
};

struct FactoryCase
{
    const char *name;
    const char *version;
    QString address; // a null text stands for a caller's nil
    bool reader;
    // The expected result: None is a null controller, Safari is a ZLSafariVC, and InApp is a
    // navigation controller whose first screen is the in-app browser.
    enum { None, Safari, InApp } road;
};

TEST_F(Browser, Factory_TakesTheRoadOfTheSystem_AndOnlyWebAddresses)
{
    const FactoryCase cases[] = {
        {"empty text", "9.3", QStringLiteral(""), false, FactoryCase::None},
        {"nil text", "9.3", QString(), true, FactoryCase::None},
        {"an unescaped space", "9.3", QStringLiteral("https://example.com/a b"), false, FactoryCase::None},
        {"a local file", "9.3", QStringLiteral("file:///etc/passwd"), false, FactoryCase::None},
        {"a data address", "9.3", QStringLiteral("data:text/html,<b>x</b>"), false, FactoryCase::None},
        {"a script", "9.3", QStringLiteral("javascript:alert(1)"), false, FactoryCase::None},
        {"no host", "9.3", QStringLiteral("https:///path"), false, FactoryCase::None},
        {"a web page, reader asked for", "9.3", QStringLiteral("https://example.com/policy"), true, FactoryCase::Safari},
        {"a web page, plain http", "9.0", QStringLiteral("http://example.com/"), false, FactoryCase::Safari},
        {"a later system", "10.2.1", QStringLiteral("HTTPS://example.com/"), false, FactoryCase::Safari},
        {"an older system keeps the text unparsed", "8.4", QStringLiteral("https://example.com/a b"), true, FactoryCase::InApp},
        {"an older system, the empty text", "8.0", QStringLiteral(""), false, FactoryCase::InApp},
    };
    for (const FactoryCase &c : cases) {
        // The object lives for one pass of the loop, so each case starts from the original profile
        // and its own version is in force during the factory call and the checks.
        SystemVersion version(QLatin1String(c.version));
        const kit::Ref<kit::ViewController> made = Road::webViewControllerInitUrl(c.address, c.reader);
        switch (c.road) {
        case FactoryCase::None:
            EXPECT_FALSE(made) << c.name;
            break;
        case FactoryCase::Safari: {
            auto safari = std::dynamic_pointer_cast<ZLSafariVC>(made);
            ASSERT_TRUE(safari) << c.name;
            // The factory hands the screen back with its view loaded already. That is why a web
            // view, its record and its one load can be checked without presenting anything.
            EXPECT_TRUE(safari->isViewLoaded()) << c.name;
            EXPECT_EQ(safari->entersReaderIfAvailable(), c.reader) << c.name;
            EXPECT_EQ(safari->url(), QUrl(c.address)) << c.name;
            EXPECT_EQ(safari->tintColor(), SkinManager::defaultManager().colors().cellSelectedColor()) << c.name;
            ASSERT_TRUE(webViews.record) << c.name;
            // Exactly one load is expected. Each web view gets a fresh record, so loads of earlier
            // cases cannot add to this list.
            EXPECT_EQ(webViews.record->loads, QList<QUrl>{QUrl(c.address)}) << c.name;
            break;
        }
        case FactoryCase::InApp: {
            auto navigation = std::dynamic_pointer_cast<kit::NavigationController>(made);
            ASSERT_TRUE(navigation) << c.name;
            ASSERT_FALSE(navigation->viewControllers().empty());
            auto browser = std::dynamic_pointer_cast<ZLWebBrowserViewController>(navigation->viewControllers().front());
            ASSERT_TRUE(browser) << c.name;
            // The address is kept as the caller's text, spaces and all. The web-address rule is
            // applied when the browser comes to load it, which is also why the view must not be
            // loaded yet.
            EXPECT_EQ(browser->startUrl(), c.address) << c.name;
            EXPECT_FALSE(browser->isViewLoaded()) << c.name;
            break;
        }
        }
    }
}

TEST(BrowserVersions, WholeMajorVersionsDecide)
{
    // The leading number is compared as a number: "10.0" is at least 9, although it sorts before
    // "9" as text. A missing minor part does not matter, and text without a leading number, such
    // as "" or "x", counts as lower.
    const struct
    {
        const char *version;
        bool nineOrLater;
    } cases[] = {{"9.3", true}, {"9", true}, {"9.0.0", true}, {"10.0", true}, {"8.4.1", false}, {"8", false}, {"", false}, {"x", false}};
    for (const auto &c : cases)
        EXPECT_EQ(Road::versionIsAtLeast(QLatin1String(c.version), 9), c.nineOrLater) << c.version;
}

TEST(SafariStatusBar, BooleanReadingOfInformationValues)
{
    // Three results are possible: true, false, or no reading at all for a list, a dictionary, raw
    // data or a missing value. In "  +0007" the blanks, the sign and the zeros are passed over and
    // the 7 makes it true. "000" runs out before a deciding character and is false, as is a word
    // such as "maybe".
    const struct
    {
        const char *name;
        QVariant value;
        std::optional<bool> reading;
    } cases[] = {
        {"true", true, true},
        {"false", false, false},
        {"one", 1, true},
        {"zero", 0, false},
        {"a fraction", 0.5, true},
        {"YES", QStringLiteral("YES"), true},
        {"yes", QStringLiteral("yes"), true},
        {"NO", QStringLiteral("NO"), false},
        {"true text", QStringLiteral("true"), true},
        {"T", QStringLiteral("T"), true},
        {"blanks, sign, zeros and a digit", QStringLiteral("  +0007"), true},
        {"minus one", QStringLiteral("-1"), true},
        {"zeros only", QStringLiteral("000"), false},
        {"empty text", QStringLiteral(""), false},
        {"a word", QStringLiteral("maybe"), false},
        {"a list", QVariantList{true}, std::nullopt},
        {"a dictionary", QVariantMap{{QStringLiteral("a"), true}}, std::nullopt},
        {"missing", QVariant(), std::nullopt},
        {"data", QByteArray("YES"), std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ZLSafariVC::booleanReading(c.value), c.reading) << c.name;
}

// "ZLIsStatusBarBlack" in a package of the test's own.
class StatusBarPackage
{
public:
    // Writes a property list with at most this one key into a temporary folder. An empty text
    // leaves the key out altogether, which is how the "absent" case differs from a false value.
    explicit StatusBarPackage(const QString &valueXml)
    {
        QFile info(m_folder.filePath(QStringLiteral("Info.plist")));
        const bool written = info.open(QIODevice::WriteOnly)
            && info.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                          + (valueXml.isEmpty() ? QByteArray() : "<key>ZLIsStatusBarBlack</key>" + valueXml.toUtf8())
                          + "</dict></plist>\n")
                > 0;
        // Closing flushes the list to disk, so it is complete before the folder becomes the main
        // package.
        info.close();
        EXPECT_TRUE(written);
        platform::Bundle::setMainPath(m_folder.path());
    }
    // The main package path is global, so it goes back to the project's resources before the
    // temporary folder is deleted with its member.
    ~StatusBarPackage() { platform::Bundle::setMainPath(tests::sourcePath(QStringLiteral("resources"))); }

private:
    QTemporaryDir m_folder;
};

TEST(SafariStatusBar, ALightApp_TurnsDarkWhileTheBrowserShows_AndBackWhenItGoes)
{
    FakeWebViews webViews;
    using Style = kit::StatusBarStyle;
    // Only a value that reads as false changes the bar: Default when the screen appears and
    // LightContent when it leaves. The way back is fixed, not remembered, so "NO, already dark"
    // starts at Default and still ends at LightContent. With true, no value or an unreadable one,
    // the style stays as it was.
    const struct
    {
        const char *name;
        const char *value;
        Style before;
        Style shown;
        Style gone;
    } cases[] = {
        {"NO", "<false/>", Style::LightContent, Style::Default, Style::LightContent},
        {"NO, already dark", "<false/>", Style::Default, Style::Default, Style::LightContent},
        {"text NO", "<string>NO</string>", Style::LightContent, Style::Default, Style::LightContent},
        {"YES", "<true/>", Style::LightContent, Style::LightContent, Style::LightContent},
        {"absent", "", Style::LightContent, Style::LightContent, Style::LightContent},
        {"a list", "<array><true/></array>", Style::LightContent, Style::LightContent, Style::LightContent},
        {"a dictionary", "<dict/>", Style::Default, Style::Default, Style::Default},
    };
    for (const auto &c : cases) {
        StatusBarPackage package(QLatin1String(c.value));
        kit::Application::shared().setStatusBarStyle(c.before);
        // The screen is never presented. The test calls the appearance callbacks itself, so each
        // style can be read right after the callback that sets it.
        ZLSafariVC safari(QUrl(QStringLiteral("https://example.com/")), false);
        EXPECT_TRUE(safari.prefersStatusBarHidden()) << c.name;
        safari.viewWillAppear(false);
        EXPECT_EQ(kit::Application::shared().statusBarStyle(), c.shown) << c.name;
        safari.viewWillDisappear(true);
        EXPECT_EQ(kit::Application::shared().statusBarStyle(), c.gone) << c.name;
    }
    // The application object is shared, and the last case's style would otherwise carry over into
    // later tests.
    kit::Application::shared().setStatusBarStyle(Style::Default);
}

class MaskRecorder : public MaskViewDelegate
{
public:
    QList<double> heights;
    void maskViewDidChangeToHeight(MaskView *, double height) override { heights << height; }
};

TEST(BrowserMask, ReportsItsHeightLessTheBars_EveryTime_Unclamped)
{
    // The mask reports its height minus 64: 64 gives 0, 84 gives 20 and 44 gives -20, so a
    // delegate has to accept negative values. The return to 84 reports 20 again, and the earlier
    // height of 90, set without a delegate, is not delivered later.
    MaskView mask;
    mask.setBounds(QRect(0, 0, 320, 90)); // no delegate: nothing to tell
    MaskRecorder recorder;
    mask.setDelegate(&recorder);
    for (int height : {64, 84, 44, 84})
        mask.setBounds(QRect(0, 0, 320, height));
    EXPECT_EQ(recorder.heights, (QList<double>{0, 20, -20, 20}));
}

// The in-app browser inside its navigation scene, presented over a plain root.
class InAppBrowser : public Browser
{
protected:
    void SetUp() override
    {
        harness.setRootViewController(root);
        harness.flush();
    }
    // Makes the browser through the factory and presents it. The older version applies only inside
    // this function and is restored on return, since it matters just for choosing the screen. The
    // result may be null, so callers assert it before use.
    kit::Ref<ZLWebBrowserViewController> open(const QString &address)
    {
        SystemVersion older(QStringLiteral("8.4"));
        navigation = std::dynamic_pointer_cast<kit::NavigationController>(Road::webViewControllerInitUrl(address, false));
        EXPECT_TRUE(navigation);
        if (!navigation)
            return nullptr;
        auto browser = std::dynamic_pointer_cast<ZLWebBrowserViewController>(navigation->viewControllers().front());
        EXPECT_EQ(webViews.made, 0) << "nothing loads before the view exists";
        // Presenting loads the view, and with it the web view. From here on webViews.record exists
        // and holds the start address's load.
        root->present(navigation, false);
        harness.flush();
        return browser;
    }
    // True only when all the signs show together: the panel, the spinner, the label's text and the
    // application's network indicator. A false result therefore means that at least one is gone,
    // not that each of them is.
    static bool loadingShows(ZLWebBrowserViewController &browser)
    {
        return !browser.activityView()->isHidden() && browser.displayActivityIndicator()->isAnimating()
            && browser.activityLabel()->text() == ZLWebBrowserViewController::LoadingText
            && kit::Application::shared().isNetworkActivityIndicatorVisible();
    }
    // The order is share, refresh, back, forward, and the lists in the tests below follow it.
    static QList<bool> controls(ZLWebBrowserViewController &browser)
    {
        return {browser.shareButton()->isEnabled(), browser.refreshButton()->isEnabled(), browser.goBackButton()->isEnabled(),
                browser.goForwardButton()->isEnabled()};
    }

    kit::test::Harness harness{kit::DeviceProfile::tablet()};
    kit::Ref<kit::ViewController> root = std::make_shared<kit::ViewController>();
    // Held here as well so that tests can reach the bar items. The fake web views belong to the
    // base class, so they are still installed while this reference, the root and the harness are
    // destroyed.
    kit::Ref<kit::NavigationController> navigation;
};

TEST_F(InAppBrowser, TheStartAddressLoadsOnce_WhenTheWebViewComes_WithDisabledControls)
{
    auto browser = open(QStringLiteral("https://example.com/start"));
    ASSERT_TRUE(browser && webViews.record);
    EXPECT_EQ(webViews.made, 1);
    EXPECT_EQ(webViews.record->loads, QList<QUrl>{QUrl(QStringLiteral("https://example.com/start"))});
    EXPECT_EQ(controls(*browser), (QList<bool>{false, false, false, false}));
    EXPECT_TRUE(browser->activityView()->isHidden());
    EXPECT_EQ(browser->pageTopInset(), 0) << "the mask covers exactly the bars";
    // The fake's record starts with true, so false here proves that the browser changed the
    // setting itself.
    EXPECT_FALSE(webViews.record->mediaPlaybackRequiresUserAction) << "a page's media plays without a tap";
}

TEST_F(InAppBrowser, OnlyWebAddressesLoad_AndANullAddressLeavesTheLoadAlone)
{
    auto browser = open(QStringLiteral("https://example.com/start"));
    ASSERT_TRUE(browser && webViews.record);
    // Each of these fails the web-address rule, the last one by being empty but not null. The load
    // count has to stay at the one made for the start address.
    for (const char *refused : {"file:///etc/passwd", "data:text/html,hello", "javascript:alert(1)", "https://example.com/a b", ""})
        browser->setStartUrl(QLatin1String(refused));
    EXPECT_EQ(webViews.record->loads.size(), 1);
    // Counted at this point because the start load already made a stop of its own. Later checks
    // compare with this number and not with zero.
    const int stops = webViews.record->stops;
    // A null text and an empty text are different to Qt, and the browser tells them apart: null
    // returns before the current load is touched.
    browser->setStartUrl(QString());
    EXPECT_EQ(webViews.record->stops, stops) << "none stops nothing";
    browser->setStartUrl(QStringLiteral("http://example.com/next"));
    EXPECT_EQ(webViews.record->stops, stops + 1) << "a load in progress stops first";
    EXPECT_EQ(webViews.record->loads.last(), QUrl(QStringLiteral("http://example.com/next")));

    // A web address may load in the main frame or in a frame of a page. The blank page is allowed
    // only inside a frame, and other schemes are refused in both places.
    const struct
    {
        const char *url;
        bool mainFrame;
        bool allowed;
    } navigations[] = {{"https://example.com/", true, true}, {"http://example.com/", false, true}, {"file:///etc/passwd", true, false},
                       {"data:text/html,x", false, false}, {"javascript:void(0)", true, false}, {"about:blank", false, true},
                       {"about:blank", true, false}, {"ftp://example.com/", true, false}};
    for (const auto &n : navigations)
        EXPECT_EQ(browser->webViewShouldStartLoad(QUrl(QLatin1String(n.url)), n.mainFrame), n.allowed) << n.url;
}

TEST_F(InAppBrowser, StatesFollowTheLoads)
{
    auto browser = open(QStringLiteral("https://example.com/start"));
    ASSERT_TRUE(browser && webViews.record);
    // The fake never calls back, so the test plays the engine: each callback is made by hand and
    // the controls are read straight after it.
    browser->webViewDidStartProvisionalNavigation();
    EXPECT_TRUE(loadingShows(*browser));
    EXPECT_EQ(controls(*browser), (QList<bool>{false, false, false, false}));
    // While the loading panel is up, the page's widget lets mouse events pass through, so a link
    // cannot be clicked until the load ends.
    EXPECT_TRUE(browser->displayWebView()->widget()->testAttribute(Qt::WA_TransparentForMouseEvents));

    // Set before the callback because the browser asks for the history state when a load finishes.
    // Setting it afterwards would leave the back button disabled.
    webViews.record->canGoBack = true;
    browser->webViewDidFinishNavigation();
    EXPECT_FALSE(loadingShows(*browser));
    EXPECT_TRUE(browser->activityLabel()->text().isEmpty());
    EXPECT_EQ(controls(*browser), (QList<bool>{true, true, true, false}));
    EXPECT_EQ(browser->title(), QStringLiteral("example.com"));
    EXPECT_FALSE(browser->displayWebView()->widget()->testAttribute(Qt::WA_TransparentForMouseEvents));

    // A start leaves back and forward as they were.
    webViews.record->canGoBack = false;
    browser->webViewDidStartProvisionalNavigation();
    // Share and refresh go off at once, but the back button stays enabled although the web view no
    // longer has history. The buttons catch up when the load ends.
    EXPECT_EQ(controls(*browser), (QList<bool>{false, false, true, false}));
    webViews.record->canGoForward = true;
    // An address without a host would give an empty title if a failure updated it. The title must
    // remain that of the last finished page, while back and forward do follow the history.
    webViews.record->url = QUrl(QStringLiteral("file:///nohost"));
    browser->webViewDidFailNavigation(QStringLiteral("refused"), false);
    EXPECT_EQ(controls(*browser), (QList<bool>{true, true, false, true}));
    EXPECT_EQ(browser->title(), QStringLiteral("example.com")) << "a failure keeps the title";
    EXPECT_EQ(harness.currentAlert(), nullptr) << "a failed load says nothing";

    // The browser asks the web view before it moves: back is now impossible and must not be passed
    // on, forward is possible and is passed on once.
    browser->goBack();
    EXPECT_EQ(webViews.record->backs, 0) << "no history that way";
    browser->goForward();
    EXPECT_EQ(webViews.record->forwards, 1);

    browser->webViewDidStartProvisionalNavigation();
    browser->downloadProgressView()->setValue(500);
    // Refreshing in the middle of a load clears the progress and takes the loading panel away at
    // once, without waiting for the engine. The panel comes back when the reload reports its
    // start.
    browser->refresh();
    EXPECT_EQ(browser->downloadProgressView()->value(), 0);
    EXPECT_FALSE(loadingShows(*browser));
    EXPECT_EQ(webViews.record->reloads, 1);
}

// The time-out runs from the start callback. When it fires, the browser stops the web view once,
// hides the loading panel and enables share and refresh, much as after a failure.
TEST_F(InAppBrowser, APageThatNeverFinishes_EndsAtItsTimeOut)
{
    auto browser = open(QStringLiteral("https://example.com/slow"));
    ASSERT_TRUE(browser && webViews.record);
    EXPECT_EQ(browser->timeoutInterval(), Road::DefaultTimeoutInterval);
    browser->webViewDidStartProvisionalNavigation();
    ASSERT_TRUE(loadingShows(*browser));
    const int stops = webViews.record->stops;
    // Nothing ends it before its time: the page is still loading once the harness has settled.
    harness.flush();
    ASSERT_TRUE(loadingShows(*browser));
    ASSERT_EQ(webViews.record->stops, stops);
    // The load under way takes a shorter interval, counted from its start: it is past it now.
    browser->setTimeoutInterval(0.05);
    EXPECT_TRUE(platform::dispatch::runMainUntil([&] { return !loadingShows(*browser); }, 20000));
    EXPECT_EQ(webViews.record->stops, stops + 1);
    EXPECT_EQ(controls(*browser), (QList<bool>{true, true, false, false}));
}

// The web view may report the start only after the time-out has stopped the load: the loading
// panel it brings up still ends.
TEST_F(InAppBrowser, AStartReportedAfterTheTimeOut_EndsAtItsOwn)
{
    SystemVersion older(QStringLiteral("8.4"));
    // A null address opens the browser without a load, so the interval can be set to zero before
    // there is one. The order matters: the address given next is kept until the view exists.
    navigation = std::dynamic_pointer_cast<kit::NavigationController>(Road::webViewControllerInitUrl(QString(), false));
    ASSERT_TRUE(navigation);
    auto browser = std::dynamic_pointer_cast<ZLWebBrowserViewController>(navigation->viewControllers().front());
    browser->setTimeoutInterval(0);
    browser->setStartUrl(QStringLiteral("https://example.com/slow"));
    root->present(navigation, false);
    harness.flush();
    ASSERT_TRUE(webViews.record);
    ASSERT_EQ(webViews.record->loads.size(), 1);
    // The load's own stop comes first, then the time-out's.
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return webViews.record->stops == 2; }, 20000));
    EXPECT_FALSE(loadingShows(*browser));
    browser->webViewDidStartProvisionalNavigation();
    ASSERT_TRUE(loadingShows(*browser));
    EXPECT_TRUE(platform::dispatch::runMainUntil([&] { return !loadingShows(*browser); }, 20000));
    // The late start armed a time-out of its own, which made the third stop. Without it the panel
    // would stay up, because the load had already been stopped and would report no end.
    EXPECT_EQ(webViews.record->stops, 3);
    EXPECT_EQ(controls(*browser), (QList<bool>{true, true, false, false}));
}

// A finished page stops its time-out: nothing ends a later page by it.
TEST_F(InAppBrowser, AFinishedPage_KeepsNoTimeOut)
{
    auto browser = open(QStringLiteral("https://example.com/quick"));
    ASSERT_TRUE(browser && webViews.record);
    browser->webViewDidStartProvisionalNavigation();
    browser->webViewDidFinishNavigation();
    const int stops = webViews.record->stops;
    // A time-out still armed would take the zero interval and fire within the next 100 ms, adding
    // a stop.
    browser->setTimeoutInterval(0);
    platform::dispatch::runMainFor(100);
    EXPECT_EQ(webViews.record->stops, stops) << "nothing more happens";
}

TEST_F(InAppBrowser, Done_StopsThePage_AndDismissesTheNavigationScene)
{
    auto browser = open(QStringLiteral("https://example.com/start"));
    ASSERT_TRUE(browser && webViews.record);
    browser->webViewDidStartProvisionalNavigation();
    const int stops = webViews.record->stops;
    ASSERT_EQ(harness.rightBarItemTitles(navigation.get()), QStringList{QStringLiteral("Done")});
    // Goes through the bar button and not through done() directly, so the button's connection is
    // tested too.
    ASSERT_TRUE(harness.tap(*browser->navigationItem().rightBarButtonItems().front()));
    harness.flush();
    EXPECT_EQ(webViews.record->stops, stops + 1);
    // The delegate is detached on the way out, so a web view that reports late does not call into
    // a browser that has been dismissed.
    EXPECT_EQ(webViews.record->delegate, nullptr);
    EXPECT_FALSE(loadingShows(*browser));
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(Browser, SafariDone_DismissesTheBrowser)
{
    kit::test::Harness harness(kit::DeviceProfile::phone());
    auto root = std::make_shared<kit::ViewController>();
    harness.setRootViewController(root);
    harness.flush();
    // Built on the phone's own profile, without SystemVersion, which leads to the system browser.
    // It is presented directly, with no navigation controller around it.
    kit::Ref<kit::ViewController> safari = Road::webViewControllerInitUrl(QStringLiteral("https://example.com/"), true);
    ASSERT_TRUE(safari);
    root->present(safari, true);
    harness.flush();
    ASSERT_EQ(root->presentedViewController(), safari.get());
    // The Done button belongs to the screen's own view and is found by its identifier, since there
    // are no navigation bar items here.
    ASSERT_TRUE(harness.tap(QStringLiteral("safari.done")));
    harness.flush();
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

} // namespace
} // namespace browsertest
