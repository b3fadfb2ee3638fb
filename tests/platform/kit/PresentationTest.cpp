/*
 * Drives modal presentation from request to dismissal and checks the callbacks, completions,
 * frames and presenter links that result. Most tests install a root screen in a harness, present
 * or dismiss, and then flush so that queued work and transitions finish before state is read.
 * Tests that need to look inside a running transition use a stepped clock and advance it by hand.
 * Recording controllers write their appearance events to a shared log, which is cleared between
 * phases so that an old event can't satisfy a later check. The rest covers requests that have to
 * wait, be refused or be withdrawn, and presentations tied to a context, a tab or a window.
 */
#include "Recorder.h"

#include "platform/foundation/Dispatch.h"
#include "platform/kit/AlertController.h"
#include "platform/kit/AnimationClock.h"
#include "platform/kit/HitTest.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/PresentationController.h"
#include "platform/kit/View.h"
#include "platform/kit/Window.h"
#include "platform/kit/TabBarController.h"
#include "platform/kit/test/Harness.h"

#include <gtest/gtest.h>

using namespace kit;
using namespace kit::testing;

namespace presentation_test {

// A presentation style and whether the presenter should receive disappear and appear callbacks
// around it. The value is true for the styles that take the presenter off the screen.
struct StyleCase
{
    ModalPresentationStyle style;
    bool presenterGetsCallbacks;
};

// Must stay in the namespace of StyleCase, where GoogleTest looks it up to describe a failing
// case.
void PrintTo(const StyleCase &c, std::ostream *os)
{
    *os << "style " << int(c.style);
}

class PresentationStyleTest : public ::testing::TestWithParam<StyleCase>
{
};

} // namespace presentation_test

using namespace presentation_test;

TEST_P(PresentationStyleTest, Present_OnlyFullScreenStylesSendPresenterCallbacks)
{
    // The tablet matters for the FormSheet row: on a phone a form sheet becomes full screen, and
    // the presenter would then get the callbacks this row expects to be absent.
    test::Harness harness(DeviceProfile::tablet());
    auto log = newLog();
    auto root = recording(QStringLiteral("root"), log);
    harness.setRootViewController(root);
    auto panel = recording(QStringLiteral("panel"), log);
    panel->setModalPresentationStyle(GetParam().style);
    // Drops what installing the root has logged, so that the checks see events of the presentation
    // alone.
    log->clear();

    root->present(panel, true);
    harness.flush();
    const bool presenterDisappeared = log->contains(QStringLiteral("root:willDisappear"));
    EXPECT_EQ(presenterDisappeared, GetParam().presenterGetsCallbacks);
    EXPECT_TRUE(log->contains(QStringLiteral("panel:didAppear")));
    // Cleared again because panel and root events from the first half would otherwise mix with
    // those of the dismissal.
    log->clear();

    panel->dismiss(true);
    harness.flush();
    EXPECT_EQ(log->contains(QStringLiteral("root:didAppear")), GetParam().presenterGetsCallbacks);
    EXPECT_TRUE(log->contains(QStringLiteral("panel:didDisappear")));
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

namespace presentation_test {
// Looks the name up by the enum's integer value, so the table must keep the enum's order and cover
// every style used in the suite. PageSheet and Popover have entries though no row uses them,
// because leaving them out would shift or shorten the table.
std::string styleName(const ::testing::TestParamInfo<StyleCase> &info)
{
    static const char *const names[] = {"FullScreen", "PageSheet", "FormSheet", "CurrentContext", "Custom",
                                        "OverFullScreen", "OverCurrentContext", "Popover"};
    return names[int(info.param.style)];
}
} // namespace presentation_test

using namespace presentation_test;

INSTANTIATE_TEST_SUITE_P(Styles, PresentationStyleTest,
                         ::testing::Values(StyleCase{ModalPresentationStyle::FullScreen, true},
                                           StyleCase{ModalPresentationStyle::CurrentContext, true},
                                           StyleCase{ModalPresentationStyle::OverFullScreen, false},
                                           StyleCase{ModalPresentationStyle::OverCurrentContext, false},
                                           StyleCase{ModalPresentationStyle::FormSheet, false},
                                           StyleCase{ModalPresentationStyle::Custom, false}),
                         styleName);

TEST(Presentation, Completion_RunsAfterTransitionEndsOnALaterTurn)
{
    test::Harness harness;
    auto log = newLog();
    auto root = recording(QStringLiteral("root"), log);
    harness.setRootViewController(root);
    auto panel = recording(QStringLiteral("panel"), log);
    // The same panel goes through both rounds. Even without animation the completion must not run
    // inside present() or dismiss(), so a caller can rely on its own code after the call running
    // first.
    for (bool animated : {true, false}) {
        bool ran = false;
        bool appearedFirst = false;
        root->present(panel, animated, [&] {
            ran = true;
            // Taken inside the completion, since reading the log after the flush couldn't tell
            // which came first.
            appearedFirst = log->contains(QStringLiteral("panel:didAppear"));
        });
        EXPECT_FALSE(ran) << "animated " << animated;
        harness.flush();
        EXPECT_TRUE(ran);
        EXPECT_TRUE(appearedFirst);
        bool dismissed = false;
        root->dismiss(animated, [&] { dismissed = true; });
        EXPECT_FALSE(dismissed);
        harness.flush();
        EXPECT_TRUE(dismissed);
        // Without this, the panel:didAppear of the animated round would still be in the log and
        // make appearedFirst true in the second round.
        log->clear();
    }
}

TEST(Presentation, PresentedViewController_StaysSetUntilDismissalEnds)
{
    // The stepped clock moves only when the test advances it, which lets the checks below stop in
    // the middle of the dismissal.
    test::Harness harness(DeviceProfile::phone(), Orientation::Portrait, AnimationClock::Mode::Stepped);
    auto root = std::make_shared<ViewController>();
    harness.setRootViewController(root);
    auto panel = std::make_shared<ViewController>();
    root->present(panel, true);
    // Enough to finish the presentation, so the dismissal that follows starts from rest and isn't
    // held back.
    harness.advance(1.0);
    ASSERT_EQ(root->presentedViewController(), panel.get());

    bool done = false;
    root->dismiss(true, [&] { done = true; });
    // Partway through the dismissal the links are still intact and the presenter has a transition
    // coordinator. They are cleared once the animation has ended, so presentedViewController()
    // can't be used to ask whether a dismissal has begun.
    harness.advance(0.1);
    EXPECT_EQ(root->presentedViewController(), panel.get());
    EXPECT_TRUE(panel->isBeingDismissed());
    EXPECT_NE(root->transitionCoordinator(), nullptr);
    harness.advance(1.0);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(panel->presentingViewController(), nullptr);
    EXPECT_TRUE(done);
}

TEST(Presentation, DismissOnPresentedScreensChild_DismissesThatPresentedScreen)
{
    test::Harness harness;
    auto root = std::make_shared<ViewController>();
    harness.setRootViewController(root);
    auto content = std::make_shared<ViewController>();
    auto navigation = std::make_shared<NavigationController>(content);
    root->present(navigation, false);
    harness.flush();
    ASSERT_EQ(root->presentedViewController(), navigation.get());
    // The content wasn't presented itself. It reports the presenter of the navigation controller
    // that contains it, and dismiss() below climbs the same way, because the content has presented
    // nothing of its own.
    EXPECT_EQ(content->presentingViewController(), root.get());

    content->dismiss(true);
    harness.flush();
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST(Presentation, PresentFromChild_PresenterIsTheTopAncestor)
{
    test::Harness harness;
    auto content = std::make_shared<ViewController>();
    auto navigation = std::make_shared<NavigationController>(content);
    harness.setRootViewController(navigation);
    auto panel = std::make_shared<ViewController>();
    content->present(panel, true);
    harness.flush();
    // The request is passed up to the navigation controller, which becomes the presenter. The
    // child still reports the panel as its presented controller, so code in the child can find
    // what it asked for.
    EXPECT_EQ(panel->presentingViewController(), navigation.get());
    EXPECT_EQ(content->presentedViewController(), panel.get());
    EXPECT_EQ(harness.presentedChain(), (std::vector<ViewController *>{navigation.get(), panel.get()}));
}

TEST(Presentation, PresentWhileAlreadyPresenting_IsRefusedWithWarningAndNoCompletion)
{
    test::Harness harness;
    auto root = std::make_shared<ViewController>();
    harness.setRootViewController(root);
    auto first = std::make_shared<ViewController>();
    auto second = std::make_shared<ViewController>();
    root->present(first, false);
    harness.flush();

    bool ran = false;
    // For ordinary screens a second request is refused for good: the completion is dropped along
    // with it, so a caller can't count on it to continue. Alerts are treated differently and wait
    // for their turn.
    root->present(second, true, [&] { ran = true; });
    harness.flush();
    EXPECT_FALSE(ran);
    EXPECT_EQ(root->presentedViewController(), first.get());
    ASSERT_FALSE(harness.warnings().isEmpty());
    EXPECT_TRUE(harness.warnings().last().contains(QStringLiteral("already presenting")));
}

TEST(Presentation, PresentDuringTransition_IsMadeOnceTheTransitionEnds)
{
    test::Harness harness(DeviceProfile::phone(), Orientation::Portrait, AnimationClock::Mode::Stepped);
    auto root = std::make_shared<ViewController>();
    harness.setRootViewController(root);
    auto first = std::make_shared<ViewController>();
    root->present(first, true);
    // Stops the clock just after the start, while the first screen is still arriving.
    harness.advance(0.05);

    // Asked for while the first is still arriving: kept, and made once it has arrived.
    auto second = std::make_shared<ViewController>();
    int completions = 0;
    first->present(second, true, [&] { ++completions; });
    EXPECT_EQ(first->presentedViewController(), nullptr);
    // Long enough for the rest of the first transition and the whole of the second, which can't
    // start until the first has ended.
    harness.advance(2.0);
    EXPECT_EQ(root->presentedViewController(), first.get());
    EXPECT_EQ(first->presentedViewController(), second.get());
    EXPECT_EQ(completions, 1);
}

TEST(Presentation, PresentBeforeThePresenterIsInAWindow_IsMadeWhenItAppears)
{
    test::Harness harness(DeviceProfile::phone(), Orientation::Portrait, AnimationClock::Mode::Stepped);
    // A screen that delivers a pending push from its viewDidLoad presents before it is on screen.
    auto root = std::make_shared<ViewController>();
    auto panel = std::make_shared<ViewController>();
    int completions = 0;
    // The root has no window yet, so the request is held. Installing the root and letting it
    // appear is what releases it, and the completion runs once for the single request.
    root->present(panel, false, [&] { ++completions; });
    EXPECT_EQ(root->presentedViewController(), nullptr);
    harness.setRootViewController(root);
    harness.advance(1.0);
    EXPECT_EQ(root->presentedViewController(), panel.get());
    EXPECT_EQ(completions, 1);
}

// A wait screen asked for before its presenter is on screen, whose work ends first: dismissed
// while it waited, it is never presented, so nothing is left up with nobody to take it down.
// Asked for twice while waiting, it is presented once.
TEST(Presentation, PresentBeforeThePresenterIsInAWindow_DismissedMeanwhile_IsNeverMade)
{
    test::Harness harness(DeviceProfile::phone(), Orientation::Portrait, AnimationClock::Mode::Stepped);
    auto root = std::make_shared<ViewController>();
    auto wait = std::make_shared<ViewController>();
    int presentedCompletions = 0, dismissedCompletions = 0;
    root->present(wait, false, [&] { ++presentedCompletions; });
    EXPECT_TRUE(wait->isWaitingToBePresented());
    // Dismissing a controller that is still waiting withdraws its request at once. The dismissal's
    // completion still runs, while the completion given to present() doesn't, so the two counters
    // end at 1 and 0.
    wait->dismiss(false, [&] { ++dismissedCompletions; });
    EXPECT_FALSE(wait->isWaitingToBePresented());
    harness.setRootViewController(root);
    harness.advance(1.0);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(presentedCompletions, 0);
    EXPECT_EQ(dismissedCompletions, 1);

    auto later = std::make_shared<ViewController>();
    auto again = std::make_shared<ViewController>();
    int made = 0;
    // Two requests for the same controller merge into one. Just one of the two completions runs,
    // which is why made ends at 1 and not 2.
    later->present(again, false, [&] { ++made; });
    later->present(again, false, [&] { ++made; });
    // Presenting the presenter itself brings it into the window, which is the event the held
    // request was waiting for.
    root->present(later, false);
    harness.advance(1.0);
    EXPECT_EQ(later->presentedViewController(), again.get());
    EXPECT_EQ(made, 1);
}

TEST(Presentation, DismissDuringPresentation_WaitsForItThenDismisses)
{
    test::Harness harness(DeviceProfile::phone(), Orientation::Portrait, AnimationClock::Mode::Stepped);
    auto log = newLog();
    auto root = recording(QStringLiteral("root"), log);
    harness.setRootViewController(root);
    auto panel = recording(QStringLiteral("panel"), log);
    bool presented = false, dismissed = false;
    root->present(panel, true, [&] { presented = true; });
    harness.advance(0.05);
    // Asked for 0.05 seconds into the presentation. The dismissal is held until the panel has
    // fully appeared, and the check inside the completion shows that the presentation's own
    // completion has run by then.
    root->dismiss(true, [&] {
        dismissed = true;
        EXPECT_TRUE(presented);
    });
    harness.advance(2.0);
    EXPECT_TRUE(presented);
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    // The log confirms the same order in the panel's callbacks: it finishes appearing before it
    // starts to disappear, with no reversal midway.
    EXPECT_LT(log->indexOf(QStringLiteral("panel:didAppear")), log->indexOf(QStringLiteral("panel:willDisappear")));
}

TEST(Presentation, InstantAnimations_EveryCompletionRunsOnce)
{
    test::Harness harness;
    auto root = std::make_shared<ViewController>();
    harness.setRootViewController(root);
    int runs = 0;
    for (int i = 0; i < 3; ++i) {
        auto panel = std::make_shared<ViewController>();
        // Rounds 0 and 2 slide up and round 1 fades, so both transition styles are covered. Each
        // round has two completions, giving 3 x 2 = 6.
        panel->setModalTransitionStyle(i % 2 ? ModalTransitionStyle::CrossDissolve : ModalTransitionStyle::CoverVertical);
        root->present(panel, true, [&] { ++runs; });
        // The flush before the next request keeps the rounds apart. The empty warning list at the
        // end shows that no request was refused.
        harness.flush();
        root->dismiss(true, [&] { ++runs; });
        harness.flush();
    }
    EXPECT_EQ(runs, 6);
    EXPECT_TRUE(harness.warnings().isEmpty());
}

TEST(Presentation, DismissingScreenThatPresentsAnother_TakesDownTheWholeChain)
{
    test::Harness harness;
    auto root = std::make_shared<ViewController>();
    harness.setRootViewController(root);
    auto first = std::make_shared<ViewController>();
    auto second = std::make_shared<ViewController>();
    root->present(first, false);
    harness.flush();
    first->present(second, false);
    harness.flush();
    // The chain counts the root as well: root, first and second.
    ASSERT_EQ(harness.presentedChain().size(), 3u);

    bool done = false;
    // One dismissal on the root removes both screens above it and runs a single completion. The
    // topmost screen must lose its presenter link too, or it would still believe it was presented.
    root->dismiss(true, [&] { done = true; });
    harness.flush();
    EXPECT_TRUE(done);
    EXPECT_EQ(harness.presentedChain(), std::vector<ViewController *>{root.get()});
    EXPECT_EQ(second->presentingViewController(), nullptr);
}

TEST(Presentation, FullScreen_HidesPresenterWhilePresentedAndShowsItAgain)
{
    test::Harness harness;
    auto root = std::make_shared<ViewController>();
    harness.setRootViewController(root);
    auto panel = std::make_shared<ViewController>();
    root->present(panel, true);
    harness.flush();
    // The panel has no style set and is presented full screen. The presenter's view is hidden
    // rather than destroyed, so the dismissal can show the same view again.
    EXPECT_FALSE(root->view()->isVisible());
    EXPECT_EQ(panel->view()->geometry(), QRect(0, 0, 375, 667));
    root->dismiss(true);
    harness.flush();
    EXPECT_TRUE(root->view()->isVisible());
    EXPECT_FALSE(panel->view()->isVisible());
}

TEST(Presentation, FormSheet_CentredOnTabletAndFullScreenOnPhone)
{
    {
        test::Harness harness(DeviceProfile::tablet());
        auto root = std::make_shared<ViewController>();
        harness.setRootViewController(root);
        auto sheet = std::make_shared<ViewController>();
        sheet->setModalPresentationStyle(ModalPresentationStyle::FormSheet);
        root->present(sheet, true);
        harness.flush();
        // The sheet is 540 x 620, centred on 768 x 1024: (768 - 540) / 2 = 114 and (1024 - 620) /
        // 2 = 202.
        EXPECT_EQ(view::frame(sheet->view()), QRect(114, 202, 540, 620));
        EXPECT_TRUE(root->view()->isVisible());
    }
    {
        test::Harness harness(DeviceProfile::phone());
        auto root = std::make_shared<ViewController>();
        harness.setRootViewController(root);
        auto sheet = std::make_shared<ViewController>();
        sheet->setModalPresentationStyle(ModalPresentationStyle::FormSheet);
        root->present(sheet, true);
        harness.flush();
        EXPECT_EQ(view::frame(sheet->view()), QRect(0, 0, 375, 667));
        // The presentation controller reports the style in effect after adaptation, not the
        // FormSheet that was asked for.
        EXPECT_EQ(sheet->presentationController()->presentationStyle(), ModalPresentationStyle::FullScreen);
    }
}

TEST(Presentation, OverCurrentContext_CoversTheContextScreenOnly)
{
    test::Harness harness(DeviceProfile::tablet());
    auto root = std::make_shared<ViewController>();
    harness.setRootViewController(root);
    auto context = std::make_shared<ViewController>();
    root->addChildViewController(context);
    view::addSubview(root->view(), context->view());
    view::setFrame(context->view(), QRect(100, 200, 300, 400));
    context->didMoveToParentViewController(root.get());
    // This makes the child the presenter. Without it the request would go up to the top ancestor,
    // as for the child of a navigation controller, and the panel would cover the whole root.
    context->setDefinesPresentationContext(true);

    auto panel = std::make_shared<ViewController>();
    panel->setModalPresentationStyle(ModalPresentationStyle::OverCurrentContext);
    context->present(panel, true);
    harness.flush();
    EXPECT_EQ(panel->presentingViewController(), context.get());
    // Compared in window coordinates, so the result doesn't depend on which widget the panel's
    // view has as its parent.
    EXPECT_EQ(panel->view()->mapTo(&harness.window(), QPoint(0, 0)), QPoint(100, 200));
    EXPECT_EQ(panel->view()->size(), QSize(300, 400));
}

namespace presentation_test {

// The view must lie somewhere under the harness window, as mapTo() requires an ancestor. The
// result comes from geometry alone, so it also works for a hidden view such as a covered context.
QRect rectInWindow(QWidget *view, test::Harness &harness)
{
    return QRect(view->mapTo(&harness.window(), QPoint(0, 0)), view->size());
}

// A root screen with a child that defines the presentation context, at (100, 200) and 300 by
// 400, following the root's size.
Ref<ViewController> contextScreen(test::Harness &harness, const Ref<ViewController> &root)
{
    // The root goes into the window before the child's frame is set, because the child follows
    // later changes of the root's size and would not keep the frame given here.
    harness.setRootViewController(root);
    auto context = std::make_shared<ViewController>();
    root->addChildViewController(context);
    view::addSubview(root->view(), context->view());
    view::setFrame(context->view(), QRect(100, 200, 300, 400));
    context->didMoveToParentViewController(root.get());
    context->setDefinesPresentationContext(true);
    return context;
}

} // namespace presentation_test

TEST(Presentation, CurrentContext_KeepsCoveringTheContextItHidWhenTheWindowResizes)
{
    test::Harness harness(DeviceProfile::tablet());
    auto root = std::make_shared<ViewController>();
    auto context = contextScreen(harness, root);
    auto panel = std::make_shared<ViewController>();
    panel->setModalPresentationStyle(ModalPresentationStyle::CurrentContext);
    context->present(panel, true);
    harness.flush();
    ASSERT_FALSE(context->view()->isVisible()) << "a current-context presentation hides what it covers";
    ASSERT_EQ(rectInWindow(panel->view(), harness), QRect(100, 200, 300, 400));

    harness.rotate(Orientation::Landscape, false);
    // The context's view is hidden at this point but still has to be laid out, because the panel
    // takes its frame from it. The size check that follows makes sure the rotation really changed
    // something to follow.
    const QRect moved = rectInWindow(context->view(), harness);
    ASSERT_NE(moved.size(), QSize(300, 400)) << "the context follows the window";
    EXPECT_EQ(rectInWindow(panel->view(), harness), moved);

    panel->dismiss(false);
    harness.flush();
    EXPECT_TRUE(context->view()->isVisible());
}

TEST(Presentation, ContextPresentationWhoseContextLeftTheWindow_LeavesWithItAndComesBackWithIt)
{
    test::Harness harness(DeviceProfile::tablet());
    auto root = std::make_shared<ViewController>();
    auto context = contextScreen(harness, root);
    auto panel = std::make_shared<ViewController>();
    panel->setModalPresentationStyle(ModalPresentationStyle::OverCurrentContext);
    context->present(panel, false);
    harness.flush();
    ASSERT_EQ(rectInWindow(panel->view(), harness), QRect(100, 200, 300, 400));

    // Takes away the view alone. The controller keeps its parent and its presentation, which is
    // why presentedViewController() must still return the panel while the panel is hidden.
    view::removeFromSuperview(context->view());
    harness.rotate(Orientation::Landscape, false);
    EXPECT_FALSE(panel->view()->isVisible()) << "nothing of it stays over the window";
    EXPECT_EQ(context->presentedViewController(), panel.get());

    view::addSubview(root->view(), context->view());
    // The rotation makes the window lay itself out again, and the panel is shown and placed over
    // the context once more. Its frame is compared with the context's current one, not with the
    // numbers from the start.
    harness.rotate(Orientation::Portrait, false);
    EXPECT_TRUE(panel->view()->isVisible());
    EXPECT_EQ(rectInWindow(panel->view(), harness), rectInWindow(context->view(), harness));
}

TEST(Presentation, CurrentContextOverATab_GoesWithItsTabAndComesBackWithIt)
{
    test::Harness harness(DeviceProfile::tablet());
    auto first = std::make_shared<ViewController>();
    auto second = std::make_shared<ViewController>();
    auto firstTab = std::make_shared<NavigationController>(first);
    // Stops the search for a presenter at this tab's navigation controller. Otherwise the tab bar
    // controller, the top ancestor, would present and the panel wouldn't belong to one tab.
    firstTab->setDefinesPresentationContext(true);
    auto tabs = std::make_shared<TabBarController>();
    tabs->setViewControllers({firstTab, std::make_shared<NavigationController>(second)});
    harness.setRootViewController(tabs);
    harness.flush();

    auto panel = std::make_shared<ViewController>();
    panel->setModalPresentationStyle(ModalPresentationStyle::CurrentContext);
    first->present(panel, false);
    harness.flush();
    ASSERT_EQ(panel->presentingViewController(), firstTab.get());
    ASSERT_TRUE(panel->view()->isVisible());
    // Remembered so that the return to the tab can be checked for the same place, not just for
    // visibility.
    const QRect covered = rectInWindow(panel->view(), harness);

    tabs->setSelectedIndex(1);
    harness.flush();
    EXPECT_FALSE(panel->view()->isVisible()) << "the other tab is not covered";
    EXPECT_TRUE(second->view()->isVisible());
    // Visibility alone wouldn't notice an invisible container left over the other tab, but a tap
    // that has to reach its view does.
    EXPECT_TRUE(harness.tap(second->view())) << "and takes taps";

    tabs->setSelectedIndex(0);
    harness.flush();
    EXPECT_TRUE(panel->view()->isVisible());
    EXPECT_EQ(rectInWindow(panel->view(), harness), covered);
    EXPECT_EQ(firstTab->presentedViewController(), panel.get());
}

TEST(Presentation, DismissWithNothingPresented_StillRunsCompletion)
{
    test::Harness harness;
    auto root = std::make_shared<ViewController>();
    harness.setRootViewController(root);
    bool ran = false;
    // There is nothing to take down, yet the completion runs on a later turn as it does after a
    // real dismissal, so callers can chain work without checking first.
    root->dismiss(true, [&] { ran = true; });
    EXPECT_FALSE(ran);
    harness.flush();
    EXPECT_TRUE(ran);
}

namespace presentation_test {
// Keeps a sheet from adapting to the compact width and counts how often it was asked, which shows
// whether the delegate set before presenting was really consulted.
struct KeepSheet : AdaptivePresentationControllerDelegate
{
    std::optional<ModalPresentationStyle> adaptivePresentationStyle(PresentationController *, const TraitCollection &) override
    {
        ++asked;
        return ModalPresentationStyle::None;
    }
    int asked = 0;
};
} // namespace presentation_test

using namespace presentation_test;

TEST(Presentation, ControllerAskedForBeforePresenting_IsTheOneUsedWithItsDelegate)
{
    test::Harness harness(DeviceProfile::phone());
    auto root = std::make_shared<ViewController>();
    harness.setRootViewController(root);
    auto sheet = std::make_shared<ViewController>();
    sheet->setModalPresentationStyle(ModalPresentationStyle::FormSheet);
    sheet->setPreferredContentSize(QSize(300, 200));
    KeepSheet keep;
    // Asking early creates the controller that the presentation will use. If presenting made a new
    // one, the delegate set here would be lost and the sheet would become full screen.
    PresentationController *before = sheet->presentationController();
    ASSERT_NE(before, nullptr);
    before->setDelegate(&keep);
    root->present(sheet, true);
    harness.flush();
    EXPECT_EQ(sheet->presentationController(), before);
    EXPECT_EQ(keep.asked, 1);
    // Kept a sheet on the compact width, as the delegate asked.
    EXPECT_EQ(view::frame(sheet->view()), QRect(37, 233, 300, 200));
}

TEST(Presentation, WindowGoingAway_LeavesPresentedScreensTheirViews)
{
    test::Harness harness;
    auto panel = std::make_shared<ViewController>();
    // QPointer turns null when the widget is deleted, so the last check can tell whether the view
    // outlived the window without touching freed memory.
    QPointer<QWidget> panelView = panel->view();
    {
        // A second window that lives only in this block, while the panel is held outside it. Qt
        // deletes a widget's children with it, so the panel's view has to be taken out of the
        // window before the window is destroyed.
        Ref<Window> window = Window::create();
        auto root = std::make_shared<ViewController>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        root->present(panel, false);
        harness.flush();
        ASSERT_EQ(root->presentedViewController(), panel.get());
        harness.window().makeKeyWindow();
    }
    EXPECT_FALSE(panelView.isNull());
}

TEST(Presentation, PresenterReleasedWhilePresenting_LeavesNothingOverTheWindow)
{
    test::Harness harness;
    auto root = std::make_shared<ViewController>();
    harness.setRootViewController(root);
    {
        auto child = std::make_shared<ViewController>();
        harness.window().setRootViewController(child);
        // The test keeps no reference to the presented screen, and the child loses its last one
        // here when the block ends. What remains on the window is then up to the kit's own
        // cleanup.
        child->present(std::make_shared<ViewController>(), false);
        harness.flush();
        harness.window().setRootViewController(root);
    }
    harness.flush();
    // The container is looked for by its object name at any depth, so a hidden one would be found
    // as well. The childAt() check adds that the root view is what lies on top at that point.
    EXPECT_EQ(harness.window().findChild<QWidget *>(QStringLiteral("kit.container")), nullptr);
    EXPECT_EQ(harness.window().childAt(QPoint(100, 100)), root->view());
}

TEST(Presentation, DismissFromAnotherThread_IsCarriedToTheMainQueue)
{
    test::Harness harness;
    auto root = std::make_shared<ViewController>();
    harness.setRootViewController(root);
    root->present(std::make_shared<ViewController>(), false);
    harness.flush();
    bool done = false;
    auto worker = platform::dispatch::Queue::createSerial(QStringLiteral("worker"));
    // sync() blocks the main thread until the worker's block returns, so dismiss() must hand the
    // work over without waiting for it; waiting would deadlock. The dismissal happens once the
    // main queue runs below.
    worker->sync([&] { root->dismiss(true, [&] { done = true; }); });
    EXPECT_TRUE(platform::dispatch::runMainUntil([&] { return done; }));
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

// An alert is never dropped: asked for while another screen is presented (a wait screen), it
// comes once that one has gone; asked for while an alert shows, after that alert's answer; taken
// back before its turn, it never comes; asked for over a screen that is closing, it shows over
// the screen below. Another screen asked for while an alert shows is refused, as before: the
// flow that asked goes on without it, and nothing is left up.
TEST(Presentation, AnAlertAskedForWhileAnotherShows_ComesOnceThatOneHasGone)
{
    test::Harness harness(DeviceProfile::tablet());
    auto root = std::make_shared<ViewController>();
    harness.setRootViewController(root);
    // The single button has the Cancel style and no handler, so answering it does nothing beyond
    // closing the alert.
    auto alertWith = [](const QString &title) {
        auto alert = AlertController::create(title, QString(), AlertController::Style::Alert);
        alert->addAction(AlertAction::create(QStringLiteral("OK"), AlertAction::Style::Cancel));
        return alert;
    };

    // Under a wait screen, in both orders of the alert's request and the wait screen's
    // dismissal: asked while it is up, and asked while it is on its way out.
    for (const bool askedWhileLeaving : {false, true}) {
        SCOPED_TRACE(askedWhileLeaving ? "asked while it leaves" : "asked while it is up");
        auto wait = std::make_shared<ViewController>();
        wait->setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
        root->present(wait, true);
        harness.flush();
        auto alert = alertWith(QStringLiteral("Done"));
        bool shown = false;
        if (askedWhileLeaving) {
            wait->dismiss(true);
            // Asked of the screen that is leaving, not of the root. The alert must still end up
            // presented by the root, as the check after the wait shows.
            wait->present(alert, true, [&] { shown = true; });
        } else {
            root->present(alert, true, [&] { shown = true; });
            harness.flush();
            EXPECT_EQ(root->presentedViewController(), wait.get());
            // The request is held, not refused: the wait screen is still the presented one and the
            // alert's completion hasn't run.
            EXPECT_TRUE(alert->isWaitingToBePresented());
            EXPECT_FALSE(shown);
            wait->dismiss(true);
        }
        // The alert comes up on some turn after the wait screen has gone, so its completion is
        // polled for instead of relying on a single flush.
        ASSERT_TRUE(platform::dispatch::runMainUntil([&] { harness.flush(20); return shown; }, 5000));
        EXPECT_EQ(root->presentedViewController(), alert.get()) << "over the screen the wait screen covered";
        EXPECT_TRUE(harness.warnings().filter(QStringLiteral("Refused")).isEmpty()) << qPrintable(harness.warnings().join('\n'));
        ASSERT_TRUE(harness.triggerAlertAction(QStringLiteral("OK")));
        harness.flush();
        EXPECT_FALSE(root->presentedViewController());
    }

    // While an alert shows: a second alert waits for the first one's answer; a wait screen is
    // refused and leaves nothing behind.
    auto first = alertWith(QStringLiteral("First"));
    auto second = alertWith(QStringLiteral("Second"));
    root->present(first, true);
    harness.flush();
    // Both requests are made while the first alert is up, and they are treated differently: the
    // second alert is queued and the plain screen is turned away.
    root->present(second, true);
    auto wait = std::make_shared<ViewController>();
    root->present(wait, true);
    harness.flush();
    EXPECT_EQ(harness.alertTitle(), QStringLiteral("First"));
    // Without a presenter link the refused screen isn't waiting in the chain, and when the first
    // alert is answered the second alert is what follows.
    EXPECT_FALSE(wait->presentingViewController());
    ASSERT_TRUE(harness.triggerAlertAction(QStringLiteral("OK")));
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { harness.flush(20); return root->presentedViewController() == second.get(); }, 5000));
    EXPECT_EQ(harness.alertTitle(), QStringLiteral("Second"));
    ASSERT_TRUE(harness.triggerAlertAction(QStringLiteral("OK")));
    harness.flush();
    EXPECT_FALSE(root->presentedViewController());

    // Taken back before its turn: it never comes.
    auto panel = std::make_shared<ViewController>();
    root->present(panel, false);
    harness.flush();
    auto takenBack = alertWith(QStringLiteral("Taken back"));
    root->present(takenBack, true);
    bool dismissed = false;
    // The alert is still waiting behind the panel, so this withdraws its request. The completion
    // has to run although the alert was never shown.
    takenBack->dismiss(true, [&] { dismissed = true; });
    panel->dismiss(false);
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { harness.flush(20); return dismissed && !panel->presentingViewController(); }, 5000));
    // A thing that must not happen can't be waited for, so the main queue is run a little longer
    // to give a wrongly kept request the chance to show up.
    platform::dispatch::runMainFor(100);
    harness.flush();
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_FALSE(takenBack->isWaitingToBePresented());
}

// A tab bar controller presented full screen by a presented screen: switching its tab keeps it
// on top, and the screen it covers stays covered until it is dismissed.
TEST(Presentation, TabsPresentedOverAPresentedScreen_SwitchingTabsKeepsThemOnTop)
{
    test::Harness harness(DeviceProfile::tablet());
    auto root = std::make_shared<ViewController>();
    harness.setRootViewController(root);
    auto main = std::make_shared<ViewController>();
    root->present(main, false);
    harness.flush();
    auto tabs = std::make_shared<TabBarController>();
    tabs->setViewControllers({std::make_shared<ViewController>(), std::make_shared<ViewController>()});
    main->present(tabs, true);
    harness.flush();
    // Goes to the second tab, back to the first and to the second again, so that switching is
    // checked in both directions and after an earlier switch.
    for (const int tab : {1, 0, 1}) {
        SCOPED_TRACE(tab);
        ASSERT_TRUE(harness.tap(tabs->tabBar()->buttonAt(tab)));
        harness.flush();
        EXPECT_EQ(tabs->selectedIndex(), tab);
        EXPECT_TRUE(tabs->view()->isVisible());
        EXPECT_FALSE(main->view()->isVisible()) << "still covered";
        // Asks which widget would receive a touch on the button of the other tab, 1 - tab, which
        // is button 0 when tab is 1. Getting that button back shows that nothing lies over the tab
        // bar, and that the next tap in the loop can reach it.
        EXPECT_EQ(view::touchTarget(harness.window().parentWidget(), tabs->tabBar()->buttonAt(1 - tab)->mapTo(harness.window().parentWidget(), QPoint(5, 5))),
                  tabs->tabBar()->buttonAt(1 - tab));
    }
    tabs->dismiss(true);
    harness.flush();
    // Just the tabs go: the screen that presented them becomes visible again and has nothing
    // presented any more.
    EXPECT_TRUE(main->view()->isVisible());
    EXPECT_EQ(main->presentedViewController(), nullptr);
}
