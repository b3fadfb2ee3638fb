/*
 * Drives custom modal presentations through a test harness and checks what is on screen, which
 * callbacks ran and who presents whom at chosen moments. A Panel is its own transitioning
 * delegate: when it is presented or dismissed it supplies the presentation controller, the spring
 * animator and, if a test has set one, a percent-driven interaction. The animator moves the
 * panel's view while the presentation controller hangs the dimming fade on the presenter's
 * transition coordinator, so both follow one transition. Interactions must be stored in the panel
 * before the transition they are to drive begins. Time moves when a test advances or flushes the
 * harness.
 */
#include "Recorder.h"

#include "platform/foundation/Dispatch.h"
#include "platform/kit/Application.h"
#include "platform/kit/GestureRecognizer.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/PresentationController.h"
#include "platform/kit/View.h"
#include "platform/kit/Window.h"
#include "platform/kit/test/Harness.h"

#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cmath>

using namespace kit;
using namespace kit::testing;

namespace {

// A dimmed panel as the screens build one: its own transitioning delegate, a presentation
// controller that owns a 30 % black dimming view, spring animators and an asynchronous dismiss.
class DimmingController : public PresentationController
{
public:
    using PresentationController::PresentationController;
    // After removeFromSuperview() the dimming view may have no parent to free it, so the
    // controller does. If the container has already destroyed it, the QPointer is null and the
    // delete does nothing.
    ~DimmingController() override { delete dimming.data(); }

    // Null until dimmingView() first runs, and null again once the view has been destroyed by its
    // parent.
    QPointer<DimmingView> dimming;

    // Creates the view on first use, and again if the earlier one was destroyed. It starts without
    // a parent; presentationTransitionWillBegin() places it in the container.
    DimmingView *dimmingView()
    {
        if (!dimming) {
            // 77 of 255 is about 0.302, the 30 % black. That alpha belongs to the colour and stays
            // fixed; the fade moves the view's own alpha between 0 and 1.
            dimming = new DimmingView(QColor(0, 0, 0, 77));
            dimming->setGeometry(containerView() ? containerView()->rect() : QRect());
            view::setAlpha(dimming, 0);
        }
        return dimming;
    }
    // Sets the frame again because dimmingView() may have created the view earlier, with another
    // container size or with no container at all.
    void presentationTransitionWillBegin() override
    {
        DimmingView *d = dimmingView();
        d->setGeometry(containerView()->rect());
        // The dimming goes in before the presented view so that it lies beneath it. The other way
        // round it would darken the panel as well.
        view::addSubview(containerView(), d);
        view::addSubview(containerView(), presentedView());
        // Without a coordinator nothing raises the alpha, and a newly made dimming view stays at
        // 0.
        if (TransitionCoordinator *coordinator = presentingViewController()->transitionCoordinator())
            coordinator->animateAlongsideTransition([d](TransitionContext &) { view::setAlpha(d, 1); });
    }
    // A false value means the presentation was undone, for example by a cancelled interaction. No
    // dismissal follows in that case, so the dimming has to leave the container here.
    void presentationTransitionDidEnd(bool completed) override
    {
        if (!completed)
            view::removeFromSuperview(dimming);
    }
    // Registers the fade and nothing more. The view must stay in the container until
    // dismissalTransitionDidEnd(), because an interactive dismissal can still be undone.
    void dismissalTransitionWillBegin() override
    {
        QPointer<DimmingView> d = dimming;
        if (TransitionCoordinator *coordinator = presentingViewController()->transitionCoordinator())
            coordinator->animateAlongsideTransition([d](TransitionContext &) { view::setAlpha(d, 0); });
    }
    // After an undone dismissal the panel is still presented and needs its dimming, so it is
    // removed for a completed one alone.
    void dismissalTransitionDidEnd(bool completed) override
    {
        if (completed)
            view::removeFromSuperview(dimming);
    }
    void viewWillTransitionToSize(const QSize &size, TransitionCoordinator &coordinator) override
    {
        PresentationController::viewWillTransitionToSize(size, coordinator);
        QPointer<DimmingView> d = dimming;
        QPointer<QWidget> container = containerView();
        // The block reads the container's rect when it runs, not when it is registered, so it
        // picks up the size of that moment. Either widget could be gone by then, hence the guarded
        // pointers.
        coordinator.animateAlongsideTransition([d, container](TransitionContext &) {
            if (d)
                view::setFrame(d, container ? container->rect() : QRect());
        });
    }
};

// Serves both directions. Presenting goes from half size and transparent to full size and opaque;
// dismissing goes back to half size and transparent. The transition ends through
// completeTransition(), called from the animation's completion.
class SpringAnimator : public AnimatedTransitioning
{
public:
    explicit SpringAnimator(bool presenting) : m_presenting(presenting) {}
    // The same 0.3 is passed to both animateWithSpring() calls below. Change the three together,
    // or the announced duration and the real one drift apart.
    double transitionDuration(TransitionContext *) override { return 0.3; }
    void animateTransition(TransitionContext &context) override
    {
        // The completion can run after the context is gone. A weak reference lets it do nothing
        // then, without keeping the context alive itself.
        auto weak = context.weak_from_this();
        auto done = [weak](bool finished) {
            // An animation that ran to its end is not enough: a cancelled transition must report
            // false, since that value decides whether the presentation controller keeps or removes
            // the dimming.
            if (auto c = weak.lock())
                c->completeTransition(finished && !c->transitionWasCancelled());
        };
        if (m_presenting) {
            ViewController *to = context.viewController(TransitionKey::To);
            QWidget *view = context.view(TransitionKey::To);
            // These calls set the start state, outside the animation; the block holds the end
            // state. A panel shown for a second time still carries the alpha and scale of its last
            // dismissal, so alpha, frame and transform are all set afresh.
            view::setAlpha(view, 0);
            view::setFrame(view, context.finalFrame(to));
            view::setTransform(view, QTransform::fromScale(0.5, 0.5));
            view::addSubview(context.containerView(), view);
            animateWithSpring(0.3, 0, 0.5, 0, AnimationOptionNone, [view] {
                view::setTransform(view, QTransform());
                view::setAlpha(view, 1);
            }, done);
        } else {
            QWidget *view = context.view(TransitionKey::From);
            // Starts from what is on screen at that moment. The end values, alpha 0 and scale 0.5,
            // stay on the view afterwards, which the asynchronous dismissal test reads back.
            animateWithSpring(0.3, 0, 0.5, 10, AnimationOptionBeginFromCurrentState, [view] {
                view::setTransform(view, QTransform::fromScale(0.5, 0.5));
                view::setAlpha(view, 0);
            }, done);
        }
    }

private:
    bool m_presenting;
};

// Each factory that receives a controller compares it with this and answers null for another one,
// so the panel supplies transitions for itself alone.
class Panel : public RecordingController, public TransitioningDelegate
{
public:
    Panel(std::shared_ptr<QStringList> log) : RecordingController(QStringLiteral("panel"), std::move(log))
    {
        setModalPresentationStyle(ModalPresentationStyle::Custom);
        // No shared pointer owns the object while its constructor runs, so the delegate is handed
        // over as a plain pointer.
        setTransitioningDelegate(static_cast<TransitioningDelegate *>(this));
    }

    // Leave it null for a presentation that runs on time. To drive one by hand, set it before
    // present(), and reset it before the next timed one.
    Ref<PercentDrivenInteractiveTransition> interaction;
    // Does not own the controller. It is replaced at each presentation and may be used only while
    // something else keeps that controller alive.
    DimmingController *lastController = nullptr;

    Ref<PresentationController> presentationControllerForPresentedViewController(ViewController *presented, ViewController *presenting,
                                                       ViewController *) override
    {
        if (presented != this)
            return nullptr;
        auto controller = std::make_shared<DimmingController>(presented, presenting);
        lastController = controller.get();
        return controller;
    }
    Ref<AnimatedTransitioning> animationControllerForPresentedController(ViewController *presented, ViewController *,
                                                               ViewController *) override
    {
        return presented == this ? std::make_shared<SpringAnimator>(true) : nullptr;
    }
    Ref<AnimatedTransitioning> animationControllerForDismissedController(ViewController *dismissed) override
    {
        return dismissed == this ? std::make_shared<SpringAnimator>(false) : nullptr;
    }
    Ref<InteractiveTransitioning> interactionControllerForPresentation(AnimatedTransitioning *) override
    {
        return interaction;
    }
    Ref<InteractiveTransitioning> interactionControllerForDismissal(AnimatedTransitioning *) override
    {
        return dismissInteraction;
    }
    // Kept apart from the presenting interaction, so a panel can appear on time and still be
    // dismissed by hand.
    Ref<PercentDrivenInteractiveTransition> dismissInteraction;
    // Queues the dismissal and returns, so isBeingDismissed() is still false right after the call.
    // A test that needs the transition to start at once calls ViewController::dismiss() by its
    // qualified name.
    void dismiss(bool animated, std::function<void()> completion = {}) override
    {
        // Always later: screens call this from their own buttons' handlers.
        std::weak_ptr<ViewController> weak = weak_from_this();
        // The lambda is mutable so that the completion can be moved onwards. If the panel is
        // destroyed before the queue gets to it, neither the dismissal nor the completion runs.
        platform::dispatch::Queue::main()->async([weak, animated, completion = std::move(completion)]() mutable {
            // The call is qualified to reach the base class. A plain dismiss() would come back to
            // this override and queue itself again without end.
            if (auto self = weak.lock())
                self->ViewController::dismiss(animated, std::move(completion));
        });
    }
};

// Members are built from top to bottom, so the log exists before the root and the panel that share
// it. They are destroyed in reverse, so both controllers release their references before the
// harness goes.
struct Fixture
{
    test::Harness harness{DeviceProfile::phone(), Orientation::Portrait, AnimationClock::Mode::Stepped};
    std::shared_ptr<QStringList> log = newLog();
    Ref<RecordingController> root = recording(QStringLiteral("root"), log);
    Ref<Panel> panel = std::make_shared<Panel>(log);
    Fixture() { harness.setRootViewController(root); }
};

} // namespace

TEST(CustomPresentation, Present_StartsHalfSizeTransparentAndSpringsToFullWithDimmingFadingIn)
{
    Fixture f;
    bool done = false;
    f.root->present(f.panel, true, [&] { done = true; });
    QWidget *view = f.panel->view();
    // The delegate is asked during present() itself, so the controller and its dimming exist
    // before any time has passed and the start state can be checked.
    ASSERT_NE(f.panel->lastController, nullptr);
    DimmingView *dimming = f.panel->lastController->dimming;
    ASSERT_NE(dimming, nullptr);
    EXPECT_EQ(dimming->colour(), QColor(0, 0, 0, 77));
    EXPECT_DOUBLE_EQ(view::presentationAlpha(view), 0.0);
    EXPECT_DOUBLE_EQ(view::presentationTransform(view).m11(), 0.5);
    EXPECT_DOUBLE_EQ(view::presentationAlpha(dimming), 0.0);

    // Half of the 0.3 second transition: the fade must be strictly between its ends and the
    // completion must not have run.
    f.harness.advance(0.15);
    EXPECT_GT(view::presentationAlpha(dimming), 0.0);
    EXPECT_LT(view::presentationAlpha(dimming), 1.0);
    EXPECT_FALSE(done);
    EXPECT_TRUE(f.panel->isBeingPresented());

    // 0.15 + 0.2 = 0.35 seconds, past the 0.3 of the animator, so the end values are exact.
    f.harness.advance(0.2);
    EXPECT_TRUE(done);
    EXPECT_DOUBLE_EQ(view::presentationAlpha(view), 1.0);
    EXPECT_TRUE(view::presentationTransform(view).isIdentity());
    EXPECT_DOUBLE_EQ(view::presentationAlpha(dimming), 1.0);
    // DimmingController overrides no frame, so the panel gets the whole phone screen.
    EXPECT_EQ(view::frame(view), QRect(0, 0, 375, 667));
    EXPECT_EQ(dimming->parentWidget(), f.panel->presentationController()->containerView());
    // Custom presentations leave the presenter on screen and send it nothing.
    EXPECT_FALSE(f.log->contains(QStringLiteral("root:willDisappear")));
    EXPECT_TRUE(f.root->view()->isVisible());
}

TEST(CustomPresentation, AsynchronousDismiss_ReturnsAtOnceAndCompletesAfterTheShrink)
{
    Fixture f;
    f.root->present(f.panel, true);
    f.harness.advance(0.5);
    bool done = false;
    f.panel->dismiss(true, [&] { done = true; });
    // The request is still waiting in the main queue; advancing the harness is what lets it run.
    EXPECT_FALSE(f.panel->isBeingDismissed());
    f.harness.advance(0.1);
    EXPECT_TRUE(f.panel->isBeingDismissed());
    EXPECT_FALSE(done);
    f.harness.advance(0.4);
    EXPECT_TRUE(done);
    EXPECT_EQ(f.root->presentedViewController(), nullptr);
    // The view keeps the values the shrink ended on, here alpha 0 and a vertical scale of 0.5.
    EXPECT_DOUBLE_EQ(view::alpha(f.panel->view()), 0.0);
    EXPECT_DOUBLE_EQ(view::transform(f.panel->view()).m22(), 0.5);
}

TEST(CustomPresentation, DelegateAnsweringNothing_FallsBackToKitDefaults)
{
    test::Harness harness;
    auto root = std::make_shared<ViewController>();
    harness.setRootViewController(root);
    // Overrides nothing, so each question to the delegate gets the base class's answer, while the
    // style is still Custom.
    struct Silent : TransitioningDelegate
    {
    };
    auto delegate = std::make_shared<Silent>();
    auto plain = std::make_shared<ViewController>();
    plain->setModalPresentationStyle(ModalPresentationStyle::Custom);
    plain->setTransitioningDelegate(delegate);
    bool done = false;
    root->present(plain, true, [&] { done = true; });
    harness.flush();
    EXPECT_TRUE(done);
    EXPECT_EQ(view::frame(plain->view()), QRect(0, 0, 375, 667));
}

TEST(CustomPresentation, InteractiveAbandoned_RemovesDimmingAndPresentsNothing)
{
    Fixture f;
    // Has to be in place before present(), which asks the panel for it.
    f.panel->interaction = std::make_shared<PercentDrivenInteractiveTransition>();
    bool completionRan = false;
    f.root->present(f.panel, true, [&] { completionRan = true; });
    // Half the progress should give half the fade, which shows that the dimming follows the
    // percentage and not the clock.
    f.panel->interaction->updateInteractiveTransition(0.5);
    // A guarded pointer, because undoing the presentation may destroy the view. The check further
    // down accepts either a destroyed view or one without a parent.
    QPointer<DimmingView> dimming = f.panel->lastController->dimming;
    EXPECT_NEAR(view::presentationAlpha(dimming), 0.5, 0.01);
    // Held where the finger is: time alone does not move it.
    f.harness.advance(1.0);
    EXPECT_NEAR(view::presentationAlpha(dimming), 0.5, 0.01);
    EXPECT_TRUE(f.panel->presentationController()->presentingViewController()->transitionCoordinator()->isInteractive());

    f.panel->interaction->cancelInteractiveTransition();
    // Cancelling starts the way back; this time lets it reach the start, after which neither
    // controller may still refer to the other.
    f.harness.advance(1.0);
    EXPECT_EQ(f.root->presentedViewController(), nullptr);
    EXPECT_EQ(f.panel->presentingViewController(), nullptr);
    EXPECT_FALSE(completionRan);
    EXPECT_TRUE(!dimming || !dimming->parentWidget());
    EXPECT_TRUE(f.log->contains(QStringLiteral("panel:didDisappear")));

    // The next presentation, without an interaction, runs normally.
    f.panel->interaction.reset();
    f.root->present(f.panel, true);
    f.harness.advance(1.0);
    EXPECT_EQ(f.root->presentedViewController(), f.panel.get());
}

TEST(CustomPresentation, InteractiveFinished_CompletesThePresentation)
{
    Fixture f;
    f.panel->interaction = std::make_shared<PercentDrivenInteractiveTransition>();
    bool done = false;
    f.root->present(f.panel, true, [&] { done = true; });
    f.panel->interaction->updateInteractiveTransition(0.7);
    f.panel->interaction->finishInteractiveTransition();
    // Finishing at 0.7 leaves the rest of the transition to run on time, and one second is more
    // than the full 0.3.
    f.harness.advance(1.0);
    EXPECT_TRUE(done);
    EXPECT_EQ(f.root->presentedViewController(), f.panel.get());
    EXPECT_DOUBLE_EQ(view::presentationAlpha(f.panel->lastController->dimming), 1.0);
}

TEST(CustomPresentation, EdgePan_DrivesThePresentationByTheFinger)
{
    Fixture f;
    auto edge = std::make_shared<ScreenEdgePanGestureRecognizer>();
    edge->setEdges(RectEdgeLeft);
    Ref<PercentDrivenInteractiveTransition> interaction;
    edge->setAction([&](GestureRecognizer &g) {
        auto &pan = static_cast<PanGestureRecognizer &>(g);
        switch (g.state()) {
        // The interaction is created and stored before present(), so the presentation starts under
        // the finger's control at zero.
        case GestureRecognizer::State::Began:
            interaction = std::make_shared<PercentDrivenInteractiveTransition>();
            f.panel->interaction = interaction;
            f.root->present(f.panel, true);
            break;
        case GestureRecognizer::State::Changed:
            // A travel of 310 counts as the whole transition: x = 155 gives 0.5, and the clamp
            // holds anything past 310 at 1.
            interaction->updateInteractiveTransition(std::clamp(pan.locationInView().x() / 310.0, 0.0, 1.0));
            break;
        // Takes each remaining state, so a gesture that ends in any way settles the transition.
        // The position decides: 155 / 310 = 0.5 finishes, 154 / 310 is about 0.497 and cancels.
        default:
            if (pan.locationInView().x() / 310.0 >= 0.5)
                interaction->finishInteractiveTransition();
            else
                interaction->cancelInteractiveTransition();
            break;
        }
    });
    addGestureRecognizer(f.root->view(), edge);

    // Starts 5 points from the left edge, where the edge recognizer listens. The final false keeps
    // the finger down, so progress can be read before releasePan().
    f.harness.pan(QPoint(5, 300), QPoint(155, 300), 0.3, 10, false);
    ASSERT_NE(f.panel->lastController, nullptr);
    EXPECT_NEAR(interaction->percentComplete(), 155.0 / 310.0, 0.02);
    f.harness.releasePan();
    f.harness.advance(1.0);
    EXPECT_EQ(f.root->presentedViewController(), f.panel.get());
}

TEST(CustomPresentation, SizeChangeWhilePresented_DimmingFollowsInTheSameAnimation)
{
    test::Harness harness(DeviceProfile::tablet());
    auto log = newLog();
    auto root = recording(QStringLiteral("root"), log);
    harness.setRootViewController(root);
    auto panel = std::make_shared<Panel>(log);
    root->present(panel, true);
    harness.flush();
    DimmingView *dimming = panel->lastController->dimming;
    ASSERT_EQ(dimming->geometry(), QRect(0, 0, 768, 1024));

    // Both geometries are read without a further flush, so the dimming must have reached the new
    // size together with the panel.
    harness.rotate(Orientation::Landscape);
    EXPECT_EQ(dimming->geometry(), QRect(0, 0, 1024, 768));
    EXPECT_EQ(panel->view()->geometry(), QRect(0, 0, 1024, 768));
}

namespace {

// A wait panel as screens use one: made from a storyboard scene that connects its outlets,
// presented before a request and dismissed after; cancelling dismisses, then runs the closure.
class WaitPanel : public Panel
{
public:
    explicit WaitPanel(std::shared_ptr<QStringList> log) : Panel(std::move(log)) {}

    // Runs from the dismissal's completion, when the panel is no longer presented, so it may
    // present something else. An empty closure is skipped.
    std::function<void()> cancelActionClosure;
    // Filled by the scene's buildView, so both outlets are null before the view is loaded, and the
    // methods using them check first.
    QPointer<QPushButton> cancelButton;
    QPointer<QProgressBar> progressView;

    // May be called before the view exists: the value is stored, and viewDidLoad() applies it. It
    // also hides the progress bar, which stays hidden until setProgress() is called.
    void setCancelable(bool cancelable)
    {
        m_cancelable = cancelable;
        if (cancelButton)
            cancelButton->setVisible(cancelable);
        if (progressView)
            progressView->hide();
    }
    void setProgress(double progress)
    {
        if (!progressView)
            return;
        progressView->show();
        // The cast cuts off fractions: 0.4 becomes 40, 0.999 becomes 99. QProgressBar ignores
        // values outside its range, 0 to 100 by default.
        progressView->setValue(int(progress * 100));
    }
    void viewDidLoad() override
    {
        Panel::viewDidLoad();
        if (cancelButton)
            cancelButton->setVisible(m_cancelable);
    }
    // The indicator is one flag for the whole application, not a count, so viewWillDisappear()
    // clears it whoever else may have set it.
    void viewWillAppear(bool animated) override
    {
        Panel::viewWillAppear(animated);
        Application::shared().setNetworkActivityIndicatorVisible(true);
    }
    void viewWillDisappear(bool animated) override
    {
        Panel::viewWillDisappear(animated);
        Application::shared().setNetworkActivityIndicatorVisible(false);
    }
    void cancelButtonAction()
    {
        std::weak_ptr<ViewController> weak = weak_from_this();
        // Goes through the queued dismiss(), so the button's click handler returns before the
        // transition starts. The weak reference covers a panel destroyed before the completion
        // runs.
        dismiss(true, [weak] {
            auto self = std::dynamic_pointer_cast<WaitPanel>(weak.lock());
            if (self && self->cancelActionClosure)
                self->cancelActionClosure();
        });
    }

private:
    bool m_cancelable = true;
};

} // namespace

TEST(CustomPresentation, WaitPanelFromAStoryboard_IndicatesActivityAndCancelsAfterItsDismissal)
{
    auto log = newLog();
    const QString board = QStringLiteral("Shared");
    SceneSpec scene;
    scene.identifier = QStringLiteral("WaitPanel");
    scene.create = [log] { return std::make_shared<WaitPanel>(log); };
    scene.buildView = [](ViewController &controller) {
        auto &panel = static_cast<WaitPanel &>(controller);
        auto *root = new QWidget;
        auto *cancel = new QPushButton(QStringLiteral("Cancel"), root);
        cancel->setObjectName(QStringLiteral("wait.cancel"));
        cancel->setGeometry(137, 400, 100, 40);
        // A shared pointer captured here would make a cycle, as the panel owns the view that owns
        // the button. With the button as context, the connection ends when the button does.
        QObject::connect(cancel, &QPushButton::clicked, cancel, [&panel] { panel.cancelButtonAction(); });
        auto *progress = new QProgressBar(root);
        progress->setGeometry(60, 350, 255, 10);
        progress->hide();
        panel.cancelButton = cancel;
        panel.progressView = progress;
        controller.setView(root);
    };
    Storyboard::registerScene(board, scene);

    test::Harness harness;
    auto root = std::make_shared<ViewController>();
    harness.setRootViewController(root);
    auto wait = Storyboard::storyboardWithName(board)->instantiate<WaitPanel>(QStringLiteral("WaitPanel"));
    ASSERT_NE(wait, nullptr);
    int cancels = 0;
    bool goneWhenCancelled = false;
    wait->cancelActionClosure = [&] {
        ++cancels;
        // Recorded inside the closure, because checking after the tap could not tell whether the
        // panel left before or after the closure ran.
        goneWhenCancelled = root->presentedViewController() == nullptr;
    };
    bool sent = false;
    root->present(wait, true, [&] { sent = true; });
    harness.flush();
    EXPECT_TRUE(sent);
    EXPECT_TRUE(Application::shared().isNetworkActivityIndicatorVisible());
    EXPECT_TRUE(wait->cancelButton->isVisible());
    EXPECT_FALSE(wait->progressView->isVisible());
    wait->setProgress(0.4);
    EXPECT_TRUE(wait->progressView->isVisible());

    ASSERT_TRUE(harness.tap(QStringLiteral("wait.cancel")));
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(goneWhenCancelled);
    EXPECT_FALSE(Application::shared().isNetworkActivityIndicatorVisible());

    // The same panel serves the next request.
    wait->setCancelable(false);
    root->present(wait, true);
    harness.flush();
    EXPECT_FALSE(wait->cancelButton->isVisible());
    wait->dismiss(true);
    harness.flush();
    EXPECT_EQ(root->presentedViewController(), nullptr);
    // The registry outlives the test, so the scene is taken out again to keep it from later ones.
    Storyboard::unregisterStoryboard(board);
}

TEST(CustomPresentation, InteractiveDismissalUndone_KeepsThePanelAndRunsNoCompletion)
{
    Fixture f;
    f.root->present(f.panel, true);
    f.harness.advance(0.5);
    f.panel->dismissInteraction = std::make_shared<PercentDrivenInteractiveTransition>();
    bool done = false;
    // Skips the panel's queued override, so the transition is already running when the next line
    // updates it.
    f.panel->ViewController::dismiss(true, [&] { done = true; });
    f.panel->dismissInteraction->updateInteractiveTransition(0.3);
    f.harness.advance(0.5);
    EXPECT_TRUE(f.panel->isBeingDismissed());
    EXPECT_EQ(f.root->presentedViewController(), f.panel.get());
    f.panel->dismissInteraction->cancelInteractiveTransition();
    f.harness.advance(0.5);
    EXPECT_FALSE(done);
    EXPECT_EQ(f.root->presentedViewController(), f.panel.get());
    EXPECT_EQ(f.panel->appearance(), ViewController::Appearance::Appeared);
    EXPECT_DOUBLE_EQ(view::presentationAlpha(f.panel->view()), 1.0);
    // The shrink had set the alpha to 0, so undoing it must restore the set value as well as the
    // one shown.
    EXPECT_DOUBLE_EQ(view::alpha(f.panel->view()), 1.0);

    // Finished the second time.
    f.panel->dismissInteraction = std::make_shared<PercentDrivenInteractiveTransition>();
    // The flag is still false from the undone attempt, so a true value can come from this
    // dismissal alone.
    f.panel->ViewController::dismiss(true, [&] { done = true; });
    f.panel->dismissInteraction->updateInteractiveTransition(0.6);
    f.panel->dismissInteraction->finishInteractiveTransition();
    f.harness.advance(0.5);
    EXPECT_TRUE(done);
    EXPECT_EQ(f.root->presentedViewController(), nullptr);
}
