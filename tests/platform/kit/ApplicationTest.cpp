/*
 * Checks the shared Application and Screen objects, along with size classes, window fitting and
 * the harness's own recording and typing helpers. Most tests build a harness, change something
 * through a controller or a shared object, flush, and then read the result back from that shared
 * object. Because such state is reached through Application::shared() and Screen::main(), the
 * exact lists and counts expected here depend on each harness starting from a fresh state.
 */
#include "platform/kit/Application.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/Screen.h"
#include "platform/kit/Traits.h"
#include "platform/kit/Window.h"

#include <QLineEdit>
#include "platform/kit/test/Harness.h"

#include <gtest/gtest.h>

using namespace kit;

TEST(Application, OpenURL_GoesThroughTheSchemeTableAndReportsOnALaterTurn)
{
    test::Harness harness;
    Application &app = Application::shared();
    QList<QUrl> dialled;
    app.setSchemeHandler(QStringLiteral("tel"), [&](const QUrl &url) {
        dialled << url;
        return true;
    });
    // Taken out first so that the https check below does not depend on a handler already in the
    // shared table.
    app.removeSchemeHandler(QStringLiteral("https"));
    EXPECT_TRUE(app.canOpenURL(QUrl(QStringLiteral("tel:+3612345"))));
    EXPECT_FALSE(app.canOpenURL(QUrl(QStringLiteral("https://example.invalid/"))));
    EXPECT_FALSE(app.canOpenURL(QUrl(QStringLiteral("comgooglemaps://?q=x"))));

    std::optional<bool> opened, refused;
    app.openURL(QUrl(QStringLiteral("tel:+3612345")), [&](bool ok) { opened = ok; });
    // No handler takes sms here. The completion must still run, with false, so that the caller is
    // not left waiting.
    app.openURL(QUrl(QStringLiteral("sms:123")), [&](bool ok) { refused = ok; });
    EXPECT_FALSE(opened.has_value());
    harness.flush();
    EXPECT_EQ(opened, true);
    EXPECT_EQ(refused, false);
    EXPECT_EQ(dialled, QList<QUrl>{QUrl(QStringLiteral("tel:+3612345"))});
    // Only URLs that were really opened are recorded: the refused sms one is missing from the
    // list.
    EXPECT_EQ(app.openedURLs(), QList<QUrl>{QUrl(QStringLiteral("tel:+3612345"))});
}

TEST(Application, BadgeShortcutsAndActivityIndicator_KeepWhatIsSet)
{
    test::Harness harness;
    Application &app = Application::shared();
    app.setApplicationIconBadgeNumber(3);
    EXPECT_EQ(app.applicationIconBadgeNumber(), 3);
    // A negative badge is stored as 0; it neither stays at -1 nor leaves the earlier 3 in place.
    app.setApplicationIconBadgeNumber(-1);
    EXPECT_EQ(app.applicationIconBadgeNumber(), 0);
    app.setShortcutItems({{QStringLiteral("open"), QStringLiteral("Sales"), QString(), QStringLiteral("icon_app"), {{QStringLiteral("appID"), 4}}}});
    // Has to stop the test on failure, since front() on an empty list is undefined.
    ASSERT_EQ(app.shortcutItems().size(), 1u);
    EXPECT_EQ(app.shortcutItems().front().userInfo.value(QStringLiteral("appID")).toInt(), 4);
    app.setNetworkActivityIndicatorVisible(true);
    EXPECT_TRUE(app.isNetworkActivityIndicatorVisible());
    EXPECT_EQ(app.keyWindow(), &harness.window());
}

namespace {
class LightScreen : public ViewController
{
public:
    StatusBarStyle preferredStatusBarStyle() const override { return StatusBarStyle::LightContent; }
};
} // namespace

TEST(Application, StatusBarStyle_FollowsTheTopFullScreenScreen)
{
    test::Harness harness;
    auto root = std::make_shared<ViewController>();
    harness.setRootViewController(root);
    auto light = std::make_shared<LightScreen>();
    // The navigation controller states no style of its own here, so LightContent can only come
    // from the screen inside it.
    auto navigation = std::make_shared<NavigationController>(light);
    root->present(navigation, true);
    harness.flush();
    EXPECT_EQ(Application::shared().statusBarStyle(), StatusBarStyle::LightContent);
    // With the presented screen gone, root decides again, and it keeps the default style.
    root->dismiss(true);
    harness.flush();
    EXPECT_EQ(Application::shared().statusBarStyle(), StatusBarStyle::Default);
}

TEST(Traits, DeviceAndWindowSize_GiveSizeClasses)
{
    struct Case
    {
        DeviceProfile profile;
        QSize window;
        SizeClass horizontal;
        SizeClass vertical;
    };
    // The window's size counts as well as the device: a tablet window 320 wide is Compact across,
    // while 768 is Regular. A phone on its side stays Compact across at 667 and becomes Compact in
    // height too, at 375.
    const Case cases[] = {
        {DeviceProfile::phone(), QSize(375, 667), SizeClass::Compact, SizeClass::Regular},
        {DeviceProfile::phone(), QSize(667, 375), SizeClass::Compact, SizeClass::Compact},
        {DeviceProfile::tablet(), QSize(768, 1024), SizeClass::Regular, SizeClass::Regular},
        {DeviceProfile::tablet(), QSize(1024, 768), SizeClass::Regular, SizeClass::Regular},
        {DeviceProfile::tablet(), QSize(320, 1024), SizeClass::Compact, SizeClass::Regular},
    };
    for (const Case &c : cases) {
        const TraitCollection traits = traitsFor(c.profile, c.window);
        EXPECT_EQ(traits.horizontalSizeClass, c.horizontal) << c.profile.name.toStdString() << " " << c.window.width();
        EXPECT_EQ(traits.verticalSizeClass, c.vertical) << c.profile.name.toStdString() << " " << c.window.width();
        EXPECT_EQ(traits.userInterfaceIdiom, c.profile.idiom);
        EXPECT_DOUBLE_EQ(traits.displayScale, 2.0);
    }
}

namespace {
// Records what a controller is told during a rotation, so that a test can check the values and
// also how often they came.
class SizeWatcher : public ViewController
{
public:
    QList<QSize> sizes;
    int traitChanges = 0;
    bool completionRan = false;
    void viewWillTransitionToSize(const QSize &size, TransitionCoordinator &coordinator) override
    {
        ViewController::viewWillTransitionToSize(size, coordinator);
        sizes << size;
        // No animation is passed, only a completion. It captures this, so the watcher has to
        // outlive the transition.
        coordinator.animateAlongsideTransition({}, [this](TransitionContext &) { completionRan = true; });
    }
    void traitCollectionDidChange(const TraitCollection &previous) override
    {
        ViewController::traitCollectionDidChange(previous);
        ++traitChanges;
    }
};
} // namespace

TEST(Screen, Rotation_TellsScreensTheNewSizeAndTraitsAndRunsCoordinatorCompletions)
{
    test::Harness harness(DeviceProfile::phone());
    auto watcher = std::make_shared<SizeWatcher>();
    auto child = std::make_shared<SizeWatcher>();
    // Joined before the rotation so that the test also shows the news reaching a child controller,
    // not just the root.
    watcher->addChildViewController(child);
    harness.setRootViewController(watcher);
    harness.rotate(Orientation::Landscape);
    // Comparing the whole list shows that the size was announced exactly once, and that it was
    // already the new one.
    EXPECT_EQ(watcher->sizes, QList<QSize>{QSize(667, 375)});
    EXPECT_EQ(child->sizes, QList<QSize>{QSize(667, 375)});
    EXPECT_TRUE(watcher->completionRan);
    // Turning the phone changes the vertical class from Regular to Compact. That is the one change
    // allowed: becoming the root controller must not add another.
    EXPECT_EQ(watcher->traitChanges, 1);
    EXPECT_EQ(watcher->traitCollection().verticalSizeClass, SizeClass::Compact);
    EXPECT_EQ(watcher->view()->size(), QSize(667, 375));
    EXPECT_EQ(Screen::main().widget()->size(), QSize(667, 375));
}

// A display 1,000 pixels high has no room for a tablet held upright: the window turns to
// landscape, or takes the largest size there is room for.
TEST(Screen, Fitting_TheProfileAsItStandsElseTurnedElseTheLargestSizeThatFits)
{
    // Worked through: 963 is too low for the tablet's 1024, but turned it needs 1024 x 768 and
    // fits. In 900 x 700 neither way fits, so the turned size is cut to 900 x 700. The phone on
    // the low display stays upright and is cut from 667 to 600 in height, although 667 x 375 would
    // fit.
    const struct
    {
        const char *name;
        DeviceProfile profile;
        QSize available;
        Orientation orientation;
        QSize size;
        bool isProfileSize;
    } cases[] = {
        {"tablet on a tall display", DeviceProfile::tablet(), QSize(1920, 1160), Orientation::Portrait, QSize(768, 1024), true},
        {"tablet on 1400 x 1000", DeviceProfile::tablet(), QSize(1400, 1000 - 37), Orientation::Landscape, QSize(1024, 768), true},
        {"tablet on a small display", DeviceProfile::tablet(), QSize(900, 700), Orientation::Landscape, QSize(900, 700), false},
        {"tablet on a narrow display", DeviceProfile::tablet(), QSize(700, 900), Orientation::Portrait, QSize(700, 900), false},
        {"phone", DeviceProfile::phone(), QSize(1400, 963), Orientation::Portrait, QSize(375, 667), true},
        {"phone on a low display", DeviceProfile::phone(), QSize(1024, 600), Orientation::Portrait, QSize(375, 600), false},
    };
    for (const auto &c : cases) {
        // Portrait is asked for each time, so a Landscape result is the choice of fitting()
        // itself.
        const Screen::Fit fit = Screen::fitting(c.profile, Orientation::Portrait, c.available);
        EXPECT_EQ(fit.orientation, c.orientation) << c.name;
        EXPECT_EQ(fit.size, c.size) << c.name;
        EXPECT_EQ(fit.isProfileSize, c.isProfileSize) << c.name;
    }
}

TEST(Screen, FitToAvailableArea_TheWindowAndItsFrameStandInsideTheArea)
{
    test::Harness harness(DeviceProfile::tablet());
    Screen &screen = Screen::main();
    const QRect available(0, 0, 1400, 1000);
    // Left, top, right and bottom. The turned tablet with its frame takes 1026 x 799, which fits
    // into 1400 x 1000, while upright 1024 alone is already too high.
    const QMargins frame(1, 30, 1, 1);
    // From here the framed window would reach down to 300 + 799 = 1099, past the area's 1000, so
    // fitting has to move it as well as resize it.
    screen.widget()->move(200, 300);
    screen.fitToAvailableArea(available, frame);
    harness.flush();
    EXPECT_EQ(screen.orientation(), Orientation::Landscape);
    EXPECT_EQ(screen.size(), QSize(1024, 768));
    EXPECT_EQ(screen.widget()->size(), QSize(1024, 768));
    EXPECT_EQ(harness.window().size(), QSize(1024, 768));
    // For a top-level widget pos() includes the window frame, so the size is grown by the frame to
    // match.
    EXPECT_TRUE(available.contains(QRect(screen.widget()->pos(), screen.size().grownBy(frame))));
    EXPECT_EQ(screen.traitCollection().horizontalSizeClass, SizeClass::Regular);
}

TEST(Screen, Windows_StackByLevelSoAnAlertLevelWindowIsOnTop)
{
    test::Harness harness;
    auto root = std::make_shared<ViewController>();
    harness.setRootViewController(root);
    Ref<Window> top = Window::create(Window::LevelAlert + 1);
    top->setRootViewController(std::make_shared<ViewController>());
    top->makeKeyAndVisible();
    harness.flush();
    const auto windows = Screen::main().windows();
    ASSERT_GE(windows.size(), 2u);
    // The list runs from the bottom window to the top one, so the highest level comes last.
    EXPECT_EQ(windows.back(), top.get());
    EXPECT_EQ(Screen::main().keyWindow(), top.get());
    // A kit Window is a widget inside the screen's widget, so Qt's window() gives the screen's
    // widget and cannot tell which kit window was hit. The ancestor check below does that.
    EXPECT_EQ(Screen::main().widget()->childAt(QPoint(100, 100))->window(), Screen::main().widget());
    EXPECT_TRUE(top->isAncestorOf(Screen::main().widget()->childAt(QPoint(100, 100))));
    // Hiding the key window must hand the key state back to the harness's window, even though top
    // is still referenced here.
    top->setHidden(true);
    EXPECT_EQ(Screen::main().keyWindow(), &harness.window());
}

TEST(Application, BundleFlag_ReadsTheInformationList)
{
    // A flag that is not set reads as false, and so does a key that by convention holds text and
    // not a yes or no.
    EXPECT_FALSE(Application::shared().bundleFlag(QStringLiteral("ZLDisablePush")));
    EXPECT_FALSE(Application::shared().bundleFlag(QStringLiteral("CFBundleIdentifier")));
}

TEST(Harness, RecordsNotificationsAndTypesAndReturns)
{
    test::Harness harness;
    // Only the names given here are recorded, and only from now on, so this has to come before the
    // posts.
    harness.recordNotifications({QStringLiteral("panitemclose")});
    platform::NotificationCenter::defaultCenter().post(QStringLiteral("panitemclose"));
    platform::NotificationCenter::defaultCenter().post(QStringLiteral("other"));
    EXPECT_EQ(harness.notifications(QStringLiteral("panitemclose")).size(), 1);
    EXPECT_TRUE(harness.notifications(QStringLiteral("other")).isEmpty());

    auto root = std::make_shared<ViewController>();
    auto *field = new QLineEdit(root->view());
    field->setObjectName(QStringLiteral("search"));
    field->setGeometry(10, 10, 200, 30);
    int returns = 0;
    // With the field as context object, the connection ends when the field is destroyed.
    QObject::connect(field, &QLineEdit::returnPressed, field, [&] { ++returns; });
    harness.setRootViewController(root);
    // Typing must succeed before Return is pressed, or the checks below would say nothing about
    // Return.
    ASSERT_TRUE(harness.type(harness.find(QStringLiteral("search")), QStringLiteral("north")));
    ASSERT_TRUE(harness.pressReturn(field));
    EXPECT_EQ(field->text(), QStringLiteral("north"));
    // Exactly one: typing the text must not send a Return of its own.
    EXPECT_EQ(returns, 1);
}
