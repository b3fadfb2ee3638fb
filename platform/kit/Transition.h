#pragma once

#include "platform/kit/AnimationClock.h"
#include "platform/kit/Ref.h"

#include <QHash>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <vector>

namespace kit {

class ViewController;
class PresentationController;
class AnimatedTransitioning;
class InteractiveTransitioning;

enum class TransitionKey { From, To };

// What an animator and the alongside animations of a transition see: the container, the two
// controllers and their views and frames; and how the animator reports that it is done.
class TransitionContext : public std::enable_shared_from_this<TransitionContext>
{
public:
    TransitionContext();

    QWidget *containerView() const { return m_container; }
    ViewController *viewController(TransitionKey key) const;
    QWidget *view(TransitionKey key) const;
    QRect initialFrame(const ViewController *controller) const;
    QRect finalFrame(const ViewController *controller) const;
    bool isAnimated() const { return m_animated; }
    bool isInteractive() const { return m_interactive; }
    bool transitionWasCancelled() const { return m_cancelled; }
    double transitionDuration() const;
    double percentComplete() const { return m_percent; }

    // The animator calls this once, when its animation has ended.
    void completeTransition(bool didComplete);

    // For interaction controllers that are not percent-driven.
    void updateInteractiveTransition(double percentComplete);
    void finishInteractiveTransition();
    void cancelInteractiveTransition();

    // Set up by the kit before the transition starts.
    struct Setup
    {
        QWidget *container = nullptr;
        Ref<ViewController> from, to;
        QWidget *fromView = nullptr, *toView = nullptr;
        QRect fromInitial, fromFinal, toInitial, toFinal;
        bool animated = true;
        Ref<AnimatedTransitioning> animator;
        Ref<InteractiveTransitioning> interaction;
        std::function<void(bool)> onComplete;
        // The animations that run with the animator's (alongside blocks), run inside an animation of
        // the transition's duration.
        std::function<void()> alongside;
    };
    void setUp(Setup setup);
    // Runs the animator (and the alongside animations). Interaction controllers call this from
    // their start so that the animations they move are the ones it starts.
    void startAnimations();
    // Starts the transition: through the interaction controller when there is one.
    void start();
    AnimatedTransitioning *animator() const { return m_animator.get(); }
    bool isComplete() const { return m_completed; }
    void setInteractive(bool interactive) { m_interactive = interactive; }
    void setPercent(double percent) { m_percent = percent; }
    void setCancelled(bool cancelled) { m_cancelled = cancelled; }

private:
    QPointer<QWidget> m_container;
    WeakRef<ViewController> m_from, m_to;
    QPointer<QWidget> m_fromView, m_toView;
    QRect m_fromInitial, m_fromFinal, m_toInitial, m_toFinal;
    bool m_animated = true;
    bool m_interactive = false;
    bool m_cancelled = false;
    bool m_completed = false;
    double m_percent = 0;
    Ref<AnimatedTransitioning> m_animator;
    Ref<InteractiveTransitioning> m_interaction;
    std::function<void(bool)> m_onComplete;
    std::function<void()> m_alongside;
};

// Lets code run animations alongside a transition (presentation, navigation, size change) and
// work after it.
class TransitionCoordinator
{
public:
    using Block = std::function<void(TransitionContext &)>;

    explicit TransitionCoordinator(Ref<TransitionContext> context, double duration = 0.0, bool animated = true);

    // Always accepted; without animation the block runs at once, in the same turn.
    bool animateAlongsideTransition(Block animation, Block completion = {});
    bool isAnimated() const { return m_animated; }
    bool isInteractive() const { return m_context && m_context->isInteractive(); }
    bool isCancelled() const { return m_context && m_context->transitionWasCancelled(); }
    double transitionDuration() const { return m_duration; }
    TransitionContext &context() { return *m_context; }

    // The kit runs these.
    void runAlongside();
    void runCompletions();

private:
    Ref<TransitionContext> m_context;
    double m_duration;
    bool m_animated;
    std::vector<Block> m_animations;
    std::vector<Block> m_completions;
    bool m_alongsideRan = false;
};

// The animation of one presentation, dismissal or navigation step.
class AnimatedTransitioning
{
public:
    virtual ~AnimatedTransitioning() = default;
    virtual double transitionDuration(TransitionContext *context) = 0;
    virtual void animateTransition(TransitionContext &context) = 0;
    virtual void animationEnded(bool /*transitionCompleted*/) {}
};

// Drives a transition from outside (a finger).
class InteractiveTransitioning
{
public:
    virtual ~InteractiveTransitioning() = default;
    virtual void startInteractiveTransition(TransitionContext &context) = 0;
    virtual double completionSpeed() const { return 1.0; }
    virtual bool wantsInteractiveStart() const { return true; }
};

// An interaction that moves the animator's animations by a fraction and then lets them run to
// their end (finish) or back to their start (cancel).
class PercentDrivenInteractiveTransition : public InteractiveTransitioning
{
public:
    void startInteractiveTransition(TransitionContext &context) override;
    double completionSpeed() const override { return m_completionSpeed; }
    void setCompletionSpeed(double speed) { m_completionSpeed = speed; }

    virtual void updateInteractiveTransition(double percentComplete);
    virtual void finishInteractiveTransition();
    virtual void cancelInteractiveTransition();
    double percentComplete() const { return m_percent; }
    // Whether a transition is being driven now.
    bool isActive() const { return !m_context.expired(); }

private:
    void release(bool reverse);

    WeakRef<TransitionContext> m_context;
    std::vector<Ref<Animation>> m_animations;
    double m_percent = 0;
    double m_completionSpeed = 1.0;
    enum class Pending { None, Finish, Cancel } m_pending = Pending::None;
};

enum class ModalPresentationStyle {
    Automatic = -2,
    None = -1,
    FullScreen = 0,
    PageSheet = 1,
    FormSheet = 2,
    CurrentContext = 3,
    Custom = 4,
    OverFullScreen = 5,
    OverCurrentContext = 6,
    Popover = 7,
};

enum class ModalTransitionStyle { CoverVertical = 0, FlipHorizontal = 1, CrossDissolve = 2, PartialCurl = 3 };

// Gives a custom presentation its presentation controller, animators and interactions. Every
// answer is optional; nullptr lets the kit use its own.
class TransitioningDelegate
{
public:
    virtual ~TransitioningDelegate() = default;
    virtual Ref<PresentationController> presentationControllerForPresentedViewController(ViewController * /*presented*/,
                                                               ViewController * /*presenting*/,
                                                               ViewController * /*source*/)
    {
        return nullptr;
    }
    virtual Ref<AnimatedTransitioning> animationControllerForPresentedController(ViewController * /*presented*/,
                                                                       ViewController * /*presenting*/,
                                                                       ViewController * /*source*/)
    {
        return nullptr;
    }
    virtual Ref<AnimatedTransitioning> animationControllerForDismissedController(ViewController * /*dismissed*/)
    {
        return nullptr;
    }
    virtual Ref<InteractiveTransitioning> interactionControllerForPresentation(AnimatedTransitioning * /*animator*/)
    {
        return nullptr;
    }
    virtual Ref<InteractiveTransitioning> interactionControllerForDismissal(AnimatedTransitioning * /*animator*/)
    {
        return nullptr;
    }
};

} // namespace kit
