/*
 * Exercises pushing, popping and tab switching through a harness that plays the device, and checks
 * the stack, the bar and the order of appearance callbacks. Recording controllers append a line
 * such as "second:willAppear" to a shared log, so callbacks of several screens can be compared as
 * one sequence. Most tests run with instant animations and flush the harness to finish a
 * transition; those that look inside one use a stepped clock and advance it themselves. The last
 * tests cover stacks that change at awkward moments: while a screen is arriving, or before the
 * navigation controller has loaded its view.
 */
#include "Recorder.h"

#include "platform/kit/BarButtonItem.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/TabBarController.h"
#include "platform/kit/View.h"
#include "platform/kit/test/Harness.h"

#include <QLabel>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace kit;
using namespace kit::testing;

namespace navigation_test {

// A phone in portrait showing a navigation controller with one screen. The log is declared before
// the controller that writes to it, and that controller before the navigation controller built
// around it.
struct NavFixture
{
    // Instant suits tests that look only at the outcome. Stepped leaves a transition standing
    // until the test calls advance.
    explicit NavFixture(AnimationClock::Mode mode = AnimationClock::Mode::Instant)
        : harness(DeviceProfile::phone(), Orientation::Portrait, mode)
    {
        harness.setRootViewController(navigation);
        // Showing the root has already logged its own loading and appearance. Clearing that lets
        // tests compare the log with just the callbacks they cause.
        log->clear();
    }
    test::Harness harness;
    std::shared_ptr<QStringList> log = newLog();
    Ref<RecordingController> first = recording(QStringLiteral("first"), log);
    Ref<NavigationController> navigation = std::make_shared<NavigationController>(first);
};

} // namespace navigation_test

using namespace navigation_test;

TEST(Navigation, Push_SendsAppearanceInOrderAndShowsBackButtonWithPreviousTitle)
{
    NavFixture f;
    // Shares the fixture's log, which is what makes the order between the two screens visible.
    auto second = recording(QStringLiteral("second"), f.log);
    f.navigation->pushViewController(second, true);
    // Even with an instant clock the transition stays open until the flush.
    EXPECT_TRUE(f.navigation->isTransitioning());
    f.harness.flush();
    // The incoming view is loaded before either screen hears of the change. Then both get their
    // "will" callback, and only afterwards both get their "did", the outgoing screen first each
    // time.
    EXPECT_EQ(*f.log, (QStringList{QStringLiteral("second:loadView"), QStringLiteral("second:viewDidLoad"),
                                   QStringLiteral("first:willDisappear"), QStringLiteral("second:willAppear"),
                                   QStringLiteral("first:didDisappear"), QStringLiteral("second:didAppear")}));
    EXPECT_EQ(f.harness.navigationTitles(), (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    EXPECT_EQ(second->navigationController(), f.navigation.get());
    EXPECT_EQ(f.navigation->navigationBar()->backButtonTitle(), QStringLiteral("first"));
    EXPECT_EQ(f.navigation->navigationBar()->titleLabel()->text(), QStringLiteral("second"));
    // Plain text keeps a title containing markup from being rendered as such.
    EXPECT_EQ(f.navigation->navigationBar()->titleLabel()->textFormat(), Qt::PlainText);
    EXPECT_FALSE(f.first->view()->isVisible());
    // The frame is relative to the area below the bar, so it starts at 0 and the bar's height
    // comes off the 667 of the screen.
    EXPECT_EQ(second->view()->geometry(), QRect(0, 0, 375, 667 - NavigationBar::Height));
}

// The mirror image of a push: the same callback order with the roles swapped, but without any
// loading, as the first screen's view still exists.
TEST(Navigation, BackButton_PopsAndSendsAppearance)
{
    NavFixture f;
    auto second = recording(QStringLiteral("second"), f.log);
    f.navigation->pushViewController(second, false);
    f.harness.flush();
    // Drops the callbacks of the push, leaving only those of the pop to compare.
    f.log->clear();
    ASSERT_TRUE(f.harness.tapBackButton());
    EXPECT_EQ(*f.log, (QStringList{QStringLiteral("second:willDisappear"), QStringLiteral("first:willAppear"),
                                   QStringLiteral("second:didDisappear"), QStringLiteral("first:didAppear")}));
    EXPECT_EQ(f.navigation->viewControllers().size(), 1u);
    // A popped screen is detached from the navigation controller; the test's own reference is what
    // still keeps it alive.
    EXPECT_EQ(second->parentViewController(), nullptr);
    // Only the root is left, so there is nothing to go back to.
    EXPECT_EQ(f.navigation->navigationBar()->backButton(), nullptr);
}

TEST(Navigation, BackBarButtonItemAndHiddenBackButton_ChangeWhatTheBarShows)
{
    NavFixture f;
    // Set on the first screen although the button appears on the second: the back item belongs to
    // the screen it leads back to.
    f.first->navigationItem().setBackBarButtonItem(BarButtonItem::withTitle(QString("")));
    auto second = recording(QStringLiteral("second"), f.log);
    f.navigation->pushViewController(second, false);
    f.harness.flush();
    EXPECT_EQ(f.navigation->navigationBar()->backButtonTitle(), QString(""));
    // Hiding, by contrast, is decided by the screen on top.
    second->navigationItem().setHidesBackButton(true);
    f.harness.flush();
    EXPECT_EQ(f.navigation->navigationBar()->backButton(), nullptr);
}

// Checks the order and look of items first, then that a tap reaches the action only while the item
// is enabled.
TEST(Navigation, BarButtonItems_ShowInOrderWithFixedSpacesAndTapRunsAction)
{
    NavFixture f;
    int taps = 0;
    auto settings = BarButtonItem::withTitle(QStringLiteral("Settings"), BarButtonItem::Style::Plain,
                                             [&](BarButtonItem &) { ++taps; });
    settings->setAccessibilityIdentifier(QStringLiteral("settings"));
    auto custom = new QLabel(QStringLiteral("glyph"));
    custom->setObjectName(QStringLiteral("apps"));
    custom->resize(35, 35);
    f.first->navigationItem().setRightBarButtonItems({settings, BarButtonItem::fixedSpace(-10), BarButtonItem::withSystemItem(BarButtonItem::SystemItem::Done)});
    f.first->navigationItem().setLeftBarButtonItem(BarButtonItem::withCustomView(custom));
    f.harness.flush();
    // The harness lists items in the order they were set, which for the right side runs from the
    // edge inwards. It writes spaces with their width and custom views with their object name.
    // Done therefore has index 2 below, as the space takes index 1.
    EXPECT_EQ(f.harness.rightBarItemTitles(), (QStringList{QStringLiteral("Settings"), QStringLiteral("<space -10>"), QStringLiteral("Done")}));
    EXPECT_EQ(f.harness.leftBarItemTitles(), QStringList{QStringLiteral("<view apps>")});
    EXPECT_TRUE(custom->isVisible());
    // The first right item is the rightmost.
    EXPECT_GT(settings->view()->x(), f.first->navigationItem().rightBarButtonItems()[2]->view()->x());

    ASSERT_TRUE(f.harness.tap(*settings));
    EXPECT_EQ(taps, 1);
    settings->setEnabled(false);
    f.harness.flush();
    // A tap on a disabled item reports failure, and the count staying at 1 shows that the action
    // did not run.
    EXPECT_FALSE(f.harness.tap(*settings));
    EXPECT_EQ(taps, 1);
}

TEST(Navigation, TitleView_ReplacesTheTitleLabel)
{
    NavFixture f;
    auto *titleView = new QLabel(QStringLiteral("<b>not bold</b>"));
    titleView->setObjectName(QStringLiteral("titleview"));
    f.first->navigationItem().setTitleView(titleView);
    f.harness.flush();
    // With a title view in place the bar has no title label at all, so callers must be ready for
    // null.
    EXPECT_EQ(f.navigation->navigationBar()->titleLabel(), nullptr);
    EXPECT_EQ(f.harness.find(QStringLiteral("titleview")), titleView);
}

TEST(Navigation, PopToRoot_LeavesOnlyTheRootAndReleasesTheOthers)
{
    NavFixture f;
    auto second = recording(QStringLiteral("second"), f.log);
    auto third = recording(QStringLiteral("third"), f.log);
    f.navigation->pushViewController(second, false);
    f.navigation->pushViewController(third, false);
    f.harness.flush();
    // Two screens leave in one step, and the animated flag is set to show that this does not
    // change the outcome after a flush.
    auto popped = f.navigation->popToRootViewControllerAnimated(true);
    f.harness.flush();
    // The popped screens come back in stack order, lowest first, not in the order a user would
    // have left them.
    EXPECT_EQ(popped, (std::vector<Ref<ViewController>>{second, third}));
    EXPECT_EQ(f.navigation->topViewController(), f.first.get());
    EXPECT_EQ(second->parentViewController(), nullptr);
    EXPECT_EQ(third->parentViewController(), nullptr);
    EXPECT_EQ(f.first->appearance(), ViewController::Appearance::Appeared);
}

// The stepped clock holds the first push open, so the second one is certain to arrive in the
// middle of it.
TEST(Navigation, PushDuringPush_WaitsForTheFirst)
{
    NavFixture f(AnimationClock::Mode::Stepped);
    auto second = recording(QStringLiteral("second"), f.log);
    auto third = recording(QStringLiteral("third"), f.log);
    f.navigation->pushViewController(second, true);
    f.navigation->pushViewController(third, true);
    // The root and the second screen: the third is held back and not yet on the stack.
    EXPECT_EQ(f.navigation->viewControllers().size(), 2u);
    // Long enough for both transitions, the waiting push starting once the first has finished.
    f.harness.advance(2.0);
    EXPECT_EQ(f.harness.navigationTitles(), (QStringList{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")}));
    // The second screen goes through a complete appearance before the third covers it, rather than
    // being skipped.
    EXPECT_EQ(second->appearance(), ViewController::Appearance::Disappeared);
    EXPECT_EQ(third->appearance(), ViewController::Appearance::Appeared);
}

TEST(Navigation, PushAnimated_SlidesInFromTheRight)
{
    NavFixture f(AnimationClock::Mode::Stepped);
    auto second = recording(QStringLiteral("second"), f.log);
    f.navigation->pushViewController(second, true);
    // Lets the animation start without any time passing, which exposes its first frame: one phone
    // width, 375, to the right.
    f.harness.advance(0.0);
    EXPECT_EQ(view::presentationFrame(second->view()).x(), 375);
    EXPECT_NE(f.navigation->transitionCoordinator(), nullptr);
    // A point inside the animation. The check asks only for a position strictly between start and
    // end, so the easing curve may change freely.
    f.harness.advance(0.17);
    const int middle = view::presentationFrame(second->view()).x();
    EXPECT_GT(middle, 0);
    EXPECT_LT(middle, 375);
    // Brings the total to 0.47 seconds, by which time the view must have arrived.
    f.harness.advance(0.3);
    EXPECT_EQ(second->view()->geometry().x(), 0);
}

namespace navigation_test {
// A release point for the edge pan and whether letting go there should pop the screen.
struct PopCase
{
    int releaseX;
    bool pops;
};
// Makes GoogleTest print the release point in failures instead of the raw bytes of the struct.
void PrintTo(const PopCase &c, std::ostream *os)
{
    *os << "release at " << c.releaseX;
}

class InteractivePopTest : public ::testing::TestWithParam<PopCase>
{
};
} // namespace navigation_test

using namespace navigation_test;

// Drags from 3 pixels inside the left edge. The pop starts as soon as the drag does, so the
// interesting part is whether it is completed or taken back on release.
TEST_P(InteractivePopTest, EdgePan_PopsPastHalfWayAndStaysBefore)
{
    NavFixture f;
    auto second = recording(QStringLiteral("second"), f.log);
    f.navigation->pushViewController(second, false);
    f.harness.flush();
    f.log->clear();
    // Slow, so the decision is by distance.
    f.harness.pan(QPoint(3, 300), QPoint(GetParam().releaseX, 300), 3.0, 30);
    f.harness.flush();
    EXPECT_EQ(f.navigation->topViewController(), GetParam().pops ? f.first.get() : second.get());
    // Sent in both cases, since the screen begins to leave before the outcome is known. Only a
    // completed pop is followed by didDisappear; a cancelled one returns the screen to Appeared.
    EXPECT_TRUE(f.log->contains(QStringLiteral("second:willDisappear")));
    EXPECT_EQ(f.log->contains(QStringLiteral("second:didDisappear")), GetParam().pops);
    EXPECT_EQ(second->appearance(), GetParam().pops ? ViewController::Appearance::Disappeared : ViewController::Appearance::Appeared);
    EXPECT_EQ(f.navigation->viewControllers().size(), GetParam().pops ? 1u : 2u);
}

// The phone is 375 wide, so half way is 187.5. A release at 260 has travelled 257 and pops; one at
// 100 has travelled 97 and does not.
INSTANTIATE_TEST_SUITE_P(Release, InteractivePopTest, ::testing::Values(PopCase{260, true}, PopCase{100, false}),
                         [](const ::testing::TestParamInfo<PopCase> &info) {
                             return std::string(info.param.pops ? "PastHalfWay" : "BeforeHalfWay");
                         });

TEST(Navigation, InteractivePopDisabledOrRefusedByDelegate_DoesNotPop)
{
    // Declared outside the loop so that it outlives each fixture whose recognizer points to it.
    struct Refuse : GestureRecognizerDelegate
    {
        bool gestureRecognizerShouldBegin(GestureRecognizer *) override { return false; }
    } refuse;
    // Variant 0 switches the recognizer off; variant 1 leaves it on but has the delegate refuse
    // the gesture.
    for (int variant = 0; variant < 2; ++variant) {
        NavFixture f;
        auto second = recording(QStringLiteral("second"), f.log);
        f.navigation->pushViewController(second, false);
        f.harness.flush();
        if (variant == 0)
            f.navigation->interactivePopGestureRecognizer()->setEnabled(false);
        else
            f.navigation->interactivePopGestureRecognizer()->setDelegate(&refuse);
        // Long and quick enough to go well past half way, so it is the switch or the delegate that
        // keeps the screen in place.
        f.harness.pan(QPoint(3, 300), QPoint(300, 300), 0.5, 10);
        EXPECT_EQ(f.navigation->topViewController(), second.get()) << "variant " << variant;
        f.navigation->interactivePopGestureRecognizer()->setDelegate(nullptr);
    }
}

// Each tab holds a navigation controller, so the callbacks have to pass through it to reach the
// recording screens inside.
TEST(TabBar, SelectingATab_SwapsScreensWithAppearanceAndShowsOnlyTheSelected)
{
    test::Harness harness;
    auto log = newLog();
    auto actions = recording(QStringLiteral("actions"), log);
    auto history = recording(QStringLiteral("history"), log);
    auto tabs = std::make_shared<TabBarController>();
    tabs->setViewControllers({std::make_shared<NavigationController>(actions), std::make_shared<NavigationController>(history)});
    tabs->tabBar()->setTranslucent(false);
    harness.setRootViewController(tabs);
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_EQ(actions->appearance(), ViewController::Appearance::Appeared);
    // A screen that has not been shown yet also counts as Disappeared.
    EXPECT_EQ(history->appearance(), ViewController::Appearance::Disappeared);
    log->clear();

    ASSERT_TRUE(harness.tap(tabs->tabBar()->buttonAt(1)));
    EXPECT_EQ(tabs->selectedIndex(), 1);
    EXPECT_TRUE(log->contains(QStringLiteral("actions:didDisappear")));
    EXPECT_TRUE(log->contains(QStringLiteral("history:didAppear")));
    EXPECT_FALSE(actions->view()->isVisible());
    // The tab controller is found from a screen nested inside a navigation controller, not only
    // from a direct child.
    EXPECT_EQ(history->tabBarController(), tabs.get());
}

namespace navigation_test {
// Pushes its follower while it is about to appear, as a screen restoring its state does.
class Restoring : public RecordingController
{
public:
    using RecordingController::RecordingController;
    // The screen to push; empty means that appearing does nothing extra.
    Ref<ViewController> follower;
    void viewWillAppear(bool animated) override
    {
        // Records the callback before pushing, so this screen's own line comes ahead of anything
        // the push logs.
        RecordingController::viewWillAppear(animated);
        if (follower) {
            navigationController()->pushViewController(follower, false);
            // Makes the push happen once. Otherwise coming back to this screen would push the
            // follower again.
            follower.reset();
        }
    }
};
} // namespace navigation_test

using namespace navigation_test;

// The first screen is replaced while the whole navigation controller is still being presented, so
// it must not be told that it appeared.
TEST(Navigation, PushWhileArriving_GivesTheNewTopTheWholeAppearance)
{
    test::Harness harness;
    auto log = newLog();
    auto root = std::make_shared<ViewController>();
    harness.setRootViewController(root);
    auto first = std::make_shared<Restoring>(QStringLiteral("first"), log);
    auto second = recording(QStringLiteral("second"), log);
    first->follower = second;
    auto navigation = std::make_shared<NavigationController>(first);
    // Presenting is what sends viewWillAppear to the first screen, and with it triggers the nested
    // push.
    root->present(navigation, true);
    harness.flush();
    EXPECT_EQ(navigation->topViewController(), second.get());
    EXPECT_EQ(second->appearance(), ViewController::Appearance::Appeared);
    EXPECT_EQ(first->appearance(), ViewController::Appearance::Disappeared);
    EXPECT_TRUE(log->contains(QStringLiteral("second:didAppear")));
    // The second screen took over before the presentation ended, so the first goes to Disappeared
    // without ever having appeared.
    EXPECT_FALSE(log->contains(QStringLiteral("first:didAppear")));
}

// The stack has to be correct without any view, so the first half runs before a harness exists.
TEST(Navigation, RootGivenToTheConstructor_StandsOnTheStackBeforeTheViewLoads)
{
    auto log = newLog();
    auto root = recording(QStringLiteral("root"), log);
    auto second = recording(QStringLiteral("second"), log);
    auto navigation = std::make_shared<NavigationController>(root);
    // A push before anything else keeps the root beneath.
    navigation->pushViewController(second, false);
    // Reading through a const reference makes sure the getters work without being allowed to alter
    // the controller.
    const NavigationController &reader = *navigation;
    EXPECT_EQ(reader.viewControllers(), (std::vector<Ref<ViewController>>{root, second}));
    EXPECT_EQ(reader.topViewController(), second.get());
    EXPECT_EQ(root->navigationController(), navigation.get());
    EXPECT_EQ(second->navigationController(), navigation.get());
    // Neither the push nor the getters may load the view as a side effect.
    EXPECT_FALSE(navigation->isViewLoaded());

    test::Harness harness;
    harness.setRootViewController(navigation);
    // Once shown, the bar reports the same two screens that were stacked up beforehand.
    EXPECT_EQ(harness.navigationTitles(navigation.get()), (QStringList{QStringLiteral("root"), QStringLiteral("second")}));

    // The getters read the root before it is a child, and change nothing.
    auto other = std::make_shared<NavigationController>(recording(QStringLiteral("other"), log));
    const NavigationController &otherReader = *other;
    // An ASSERT, because the next line calls front(), which is undefined on an empty vector.
    ASSERT_EQ(otherReader.viewControllers().size(), 1u);
    EXPECT_EQ(otherReader.topViewController(), otherReader.viewControllers().front().get());
    // The root counts as being on the stack before it has been made a child, so a missing parent
    // here is the expected state.
    EXPECT_EQ(otherReader.topViewController()->parentViewController(), nullptr);
    EXPECT_TRUE(other->childViewControllers().empty());
}
