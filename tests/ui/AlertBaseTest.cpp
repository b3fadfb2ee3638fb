/*
 * Checks a modal panel built on ZLAlertBaseViewController through its whole life: setup,
 * presenting, dismissing, abandoned interaction and rotation. The panel acts as its own
 * transitioning delegate, so presenting it from the root calls back into the panel for the
 * presentation controller, the animators and the optional interaction. A small subclass records
 * the presentation controller so that the tests can reach the dimming view. Tests then move the
 * harness clock and compare what is on screen, and which completions have run, at chosen moments.
 */
#include "ui/CustomPresentationAnimationController.h"
#include "ui/CustomPresentationController.h"
#include "ui/ZLAlertBaseViewController.h"

#include "platform/kit/MainTurn.h"
#include "platform/kit/View.h"
#include "platform/kit/test/Harness.h"

#include <gtest/gtest.h>

using namespace kit;

namespace {

// A panel as the side containers make one: presented interactively when a controller is set.
class Panel : public ZLAlertBaseViewController
{
public:
    // Non-owning, and null until the panel is asked for a presentation controller, so a test has
    // to present before reading it. Each request overwrites it.
    CustomPresentationController *lastController = nullptr;

    Ref<PresentationController> presentationControllerForPresentedViewController(ViewController *presented, ViewController *presenting,
                                                                                 ViewController *source) override
    {
        Ref<PresentationController> controller =
            ZLAlertBaseViewController::presentationControllerForPresentedViewController(presented, presenting, source);
        // The cast gives null when the base returns null, as it does for a controller other than
        // the panel itself.
        lastController = dynamic_cast<CustomPresentationController *>(controller.get());
        return controller;
    }
    // Null here means an ordinary timed presentation. A controller set on the panel beforehand
    // makes the next presentation follow that controller instead of the clock.
    Ref<InteractiveTransitioning> interactionControllerForPresentation(AnimatedTransitioning *) override
    {
        return interactiveTransitionController();
    }
};

struct AlertBaseFixture : ::testing::Test
{
    // Declared first so that it is destroyed last, after the fixture has let go of the panel and
    // the root.
    test::Harness harness{DeviceProfile::phone(), Orientation::Portrait, AnimationClock::Mode::Stepped};
    Ref<ViewController> root = std::make_shared<ViewController>();
    Ref<Panel> panel = std::make_shared<Panel>();
    void SetUp() override { harness.setRootViewController(root); }
};

} // namespace

TEST_F(AlertBaseFixture, NewPanel_IsCustomAndItsOwnTransitioningDelegate)
{
    EXPECT_EQ(panel->modalPresentationStyle(), ModalPresentationStyle::Custom);
    EXPECT_EQ(panel->transitioningDelegate(), static_cast<TransitioningDelegate *>(panel.get()));
    EXPECT_EQ(panel->interactiveTransitionController(), nullptr);
}

TEST_F(AlertBaseFixture, OtherControllers_GetNoPresentationControllerAndNoAnimators)
{
    auto other = std::make_shared<ViewController>();
    EXPECT_EQ(panel->presentationControllerForPresentedViewController(other.get(), root.get(), root.get()), nullptr);
    EXPECT_EQ(panel->animationControllerForPresentedController(other.get(), root.get(), root.get()), nullptr);
    EXPECT_EQ(panel->animationControllerForDismissedController(other.get()), nullptr);
    EXPECT_NE(panel->presentationControllerForPresentedViewController(panel.get(), root.get(), root.get()), nullptr);
    auto present = std::dynamic_pointer_cast<CustomPresentationAnimationController>(
        panel->animationControllerForPresentedController(panel.get(), root.get(), root.get()));
    auto dismiss = std::dynamic_pointer_cast<CustomPresentationAnimationController>(panel->animationControllerForDismissedController(panel.get()));
    ASSERT_NE(present, nullptr);
    ASSERT_NE(dismiss, nullptr);
    EXPECT_TRUE(present->isPresenting());
    EXPECT_FALSE(dismiss->isPresenting());
    // The duration is asked for without a transition context, so it must not depend on one.
    EXPECT_DOUBLE_EQ(present->transitionDuration(nullptr), 0.3);
}

TEST_F(AlertBaseFixture, Present_SpringsInFromHalfSizeOverThirtyPercentDimmingInAThirdOfASecond)
{
    bool done = false;
    root->present(panel, true, [&] { done = true; });
    QWidget *view = panel->view();
    ASSERT_NE(panel->lastController, nullptr);
    DimmingView *dimming = panel->lastController->dimmingView();
    EXPECT_EQ(dimming->colour(), QColor::fromRgbF(0, 0, 0, 0.3));
    // These are the on-screen values at the first moment, before the clock has moved: panel
    // transparent at half scale, dimming transparent. The 0.3 in the dimming colour is separate
    // from its view alpha, which runs from 0 to 1.
    EXPECT_DOUBLE_EQ(view::presentationAlpha(view), 0.0);
    EXPECT_DOUBLE_EQ(view::presentationTransform(view).m11(), 0.5);
    EXPECT_DOUBLE_EQ(view::presentationAlpha(dimming), 0.0);
    // The panel lies above the dimming, both in the container.
    EXPECT_EQ(dimming->parentWidget(), view->parentWidget());

    // Half of the 0.3 second transition, so the dimming is strictly between its end values.
    harness.advance(0.15);
    EXPECT_GT(view::presentationAlpha(dimming), 0.0);
    EXPECT_LT(view::presentationAlpha(dimming), 1.0);
    EXPECT_FALSE(done);

    // The total is now 0.35 seconds, just past the 0.3 second duration, so the completion has run
    // and the end values are exact.
    harness.advance(0.2);
    EXPECT_TRUE(done);
    EXPECT_DOUBLE_EQ(view::presentationAlpha(view), 1.0);
    EXPECT_TRUE(view::presentationTransform(view).isIdentity());
    EXPECT_DOUBLE_EQ(view::presentationAlpha(dimming), 1.0);
    EXPECT_EQ(view::frame(view), QRect(0, 0, 375, 667));
    EXPECT_EQ(dimming->geometry(), QRect(0, 0, 375, 667));
}

TEST_F(AlertBaseFixture, Dismiss_ReturnsAtOnceStartsNextTurnAndCompletesAfterTheShrink)
{
    root->present(panel, true);
    harness.advance(0.5);
    // A QPointer turns null if the view is deleted during the dismissal, so the last check can
    // accept either a deleted or a detached view.
    QPointer<DimmingView> dimming = panel->lastController->dimmingView();
    int completions = 0;
    panel->dismiss(true, [&] { ++completions; });
    // Nothing has changed yet: the dismissal waits for the next turn, and the root still reports
    // the panel as presented.
    EXPECT_FALSE(panel->isBeingDismissed());
    EXPECT_EQ(root->presentedViewController(), panel.get());
    // Long enough to start the deferred dismissal, too short to finish it.
    harness.advance(0.05);
    EXPECT_TRUE(panel->isBeingDismissed());
    EXPECT_EQ(completions, 0);
    harness.advance(0.4);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    // The shrunken end state stays on the view itself after removal, so a later presentation
    // cannot count on finding full alpha and an identity transform.
    EXPECT_DOUBLE_EQ(view::alpha(panel->view()), 0.0);
    EXPECT_DOUBLE_EQ(view::transform(panel->view()).m22(), 0.5);
    EXPECT_TRUE(!dimming || !dimming->parentWidget());
}

TEST_F(AlertBaseFixture, DismissWhenNotShown_StillRunsItsCompletionOnce)
{
    int completions = 0;
    panel->dismiss(true, [&] { ++completions; });
    // Even with nothing to dismiss, the completion is deferred and does not run inside the call.
    EXPECT_EQ(completions, 0);
    harness.flush();
    EXPECT_EQ(completions, 1);

    // Also after it has been shown and taken down.
    root->present(panel, false);
    harness.advance(0.1);
    // Passes no completion, so the count can rise from 1 to 2 only through the dismissal that
    // follows.
    panel->dismiss(false);
    harness.advance(0.1);
    panel->dismiss(true, [&] { ++completions; });
    harness.advance(0.5);
    EXPECT_EQ(completions, 2);
}

TEST_F(AlertBaseFixture, DismissOfAPanelThatIsGone_StillRunsItsCompletion)
{
    int completions = 0;
    auto doomed = std::make_shared<Panel>();
    doomed->dismiss(true, [&] { ++completions; });
    // Drops the test's reference while the dismissal is still pending; the completion has to run
    // without relying on the panel being alive.
    doomed.reset();
    harness.flush();
    EXPECT_EQ(completions, 1);
}

TEST_F(AlertBaseFixture, SideTransitionFinished_ClearsTheInteraction)
{
    // A finished and a cancelled transition must both clear the interaction, so a fresh one is set
    // on each pass.
    for (bool completed : {true, false}) {
        panel->setInteractiveTransitionController(std::make_shared<PercentDrivenInteractiveTransition>());
        panel->sidePresentationAnimationControllerDidFinishTransition(nullptr, completed);
        EXPECT_EQ(panel->interactiveTransitionController(), nullptr);
    }
}

TEST_F(AlertBaseFixture, InteractivePresentationAbandoned_RemovesTheDimmingAndPresentsNothing)
{
    auto interaction = std::make_shared<PercentDrivenInteractiveTransition>();
    panel->setInteractiveTransitionController(interaction);
    bool done = false;
    root->present(panel, true, [&] { done = true; });
    // The reported fraction drives the animation without any clock step: at 0.5 the dimming alpha
    // is about 0.5.
    interaction->updateInteractiveTransition(0.5);
    QPointer<DimmingView> dimming = panel->lastController->dimmingView();
    EXPECT_NEAR(view::presentationAlpha(dimming), 0.5, 0.05);
    interaction->cancelInteractiveTransition();
    // Gives the cancelled transition time to run back and remove its views.
    harness.advance(1.0);
    // What the side animator tells the panel at the end of every transition.
    panel->sidePresentationAnimationControllerDidFinishTransition(nullptr, false);
    EXPECT_FALSE(done);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_TRUE(!dimming || !dimming->parentWidget());
    // If this were still set, interactionControllerForPresentation would hand the used interaction
    // to the next presentation, which would then not run on the clock.
    EXPECT_EQ(panel->interactiveTransitionController(), nullptr);

    // The next presentation is not interactive.
    root->present(panel, true, [&] { done = true; });
    harness.advance(0.5);
    EXPECT_TRUE(done);
}

// Builds its own harness because it needs a tablet, where the fixture uses a phone.
TEST(AlertBaseRotation, SizeChangeWhilePresented_DimmingFollowsTheContainer)
{
    test::Harness harness(DeviceProfile::tablet());
    auto root = std::make_shared<ViewController>();
    harness.setRootViewController(root);
    auto panel = std::make_shared<Panel>();
    root->present(panel, true);
    harness.flush();
    DimmingView *dimming = panel->lastController->dimmingView();
    ASSERT_EQ(dimming->geometry(), QRect(0, 0, 768, 1024));
    harness.rotate(Orientation::Landscape);
    // Width and height swap, 768 by 1024 becoming 1024 by 768, for the same dimming view without
    // presenting again.
    EXPECT_EQ(dimming->geometry(), QRect(0, 0, 1024, 768));
    EXPECT_EQ(panel->view()->geometry(), QRect(0, 0, 1024, 768));
}
