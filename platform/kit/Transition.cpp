/*
 * Runs a transition between two view controllers, with or without a gesture moving it. start()
 * either sets off the animator and the alongside block at once or hands the context to the
 * interaction, which calls startAnimations() itself. The percent-driven interaction captures the
 * animations started there and moves them by a fraction until a finish or cancel lets them run on
 * or back. The end is reported once through completeTransition(), while the coordinator holds
 * blocks to run beside and after the transition.
 */
#include "platform/kit/Transition.h"

#include "platform/kit/Animation_p.h"
#include "platform/kit/View.h"
#include "platform/kit/ViewController.h"

#include <algorithm>

namespace kit {

TransitionContext::TransitionContext() = default;

void TransitionContext::setUp(Setup setup)
{
    m_container = setup.container;
    m_from = setup.from;
    m_to = setup.to;
    m_fromView = setup.fromView;
    m_toView = setup.toView;
    m_fromInitial = setup.fromInitial;
    m_fromFinal = setup.fromFinal;
    m_toInitial = setup.toInitial;
    m_toFinal = setup.toFinal;
    m_animated = setup.animated;
    m_animator = std::move(setup.animator);
    m_interaction = std::move(setup.interaction);
    m_onComplete = std::move(setup.onComplete);
    m_alongside = std::move(setup.alongside);
}

ViewController *TransitionContext::viewController(TransitionKey key) const
{
    // The context holds its controllers weakly: this is null once the controller is gone, and the
    // raw pointer keeps nothing alive.
    return (key == TransitionKey::From ? m_from : m_to).lock().get();
}

QWidget *TransitionContext::view(TransitionKey key) const
{
    return key == TransitionKey::From ? m_fromView.data() : m_toView.data();
}

QRect TransitionContext::initialFrame(const ViewController *controller) const
{
    if (controller && controller == m_from.lock().get())
        return m_fromInitial;
    if (controller && controller == m_to.lock().get())
        return m_toInitial;
    return {};
}

QRect TransitionContext::finalFrame(const ViewController *controller) const
{
    if (controller && controller == m_from.lock().get())
        return m_fromFinal;
    if (controller && controller == m_to.lock().get())
        return m_toFinal;
    return {};
}

double TransitionContext::transitionDuration() const
{
    if (!m_animated || !m_animator)
        return 0.0;
    return m_animator->transitionDuration(const_cast<TransitionContext *>(this));
}

void TransitionContext::completeTransition(bool didComplete)
{
    if (m_completed)
        return;
    // Set before the callbacks run, so a second call made from inside them returns at once.
    m_completed = true;
    // Keeps the context alive to the end of the call, since onComplete may drop the last other
    // reference. It requires the context to be owned by a shared pointer.
    auto self = shared_from_this();
    if (m_animator)
        m_animator->animationEnded(didComplete);
    if (auto onComplete = std::move(m_onComplete))
        onComplete(didComplete);
}

void TransitionContext::updateInteractiveTransition(double percent)
{
    m_percent = std::clamp(percent, 0.0, 1.0);
}

void TransitionContext::finishInteractiveTransition()
{
    m_cancelled = false;
}

void TransitionContext::cancelInteractiveTransition()
{
    m_cancelled = true;
}

void TransitionContext::startAnimations()
{
    if (m_animated && m_animator)
        m_animator->animateTransition(*this);
    if (m_alongside)
        m_alongside();
}

void TransitionContext::start()
{
    if (m_interaction && m_interaction->wantsInteractiveStart()) {
        // Set before the interaction starts, so code it calls already sees an interactive
        // transition.
        m_interactive = true;
        m_interaction->startInteractiveTransition(*this);
        return;
    }
    startAnimations();
}

TransitionCoordinator::TransitionCoordinator(Ref<TransitionContext> context, double duration, bool animated)
    : m_context(std::move(context)), m_duration(duration), m_animated(animated)
{
}

bool TransitionCoordinator::animateAlongsideTransition(Block animation, Block completion)
{
    if (completion)
        m_completions.push_back(std::move(completion));
    if (!animation)
        return true;
    if (!m_animated) {
        performWithoutAnimation([&] { animation(*m_context); });
        return true;
    }
    // With a duration of 0.4 and a quarter done, a late block gets 0.4 * (1 - 0.25) = 0.3.
    if (m_alongsideRan) {
        // Asked once the transition runs: animate over what the transition has left.
        animate(m_duration * (1.0 - m_context->percentComplete()), [&] { animation(*m_context); });
        return true;
    }
    m_animations.push_back(std::move(animation));
    return true;
}

void TransitionCoordinator::runAlongside()
{
    // Set first, so a block that registers another while it runs has that one animated right away,
    // not queued in a list already taken.
    m_alongsideRan = true;
    if (m_animations.empty())
        return;
    auto animations = std::move(m_animations);
    m_animations.clear();
    const AnimationOptions curve = isInteractive() ? AnimationOptionCurveLinear : AnimationOptionCurveEaseInOut;
    animate(m_duration, 0, curve, [&] {
        for (auto &block : animations)
            block(*m_context);
    });
}

void TransitionCoordinator::runCompletions()
{
    auto completions = std::move(m_completions);
    m_completions.clear();
    for (auto &block : completions)
        block(*m_context);
}

void PercentDrivenInteractiveTransition::startInteractiveTransition(TransitionContext &context)
{
    m_context = context.weak_from_this();
    context.setInteractive(true);
    {
        // While the capture lives, started animations are paused at 0 and collected. Its scope
        // ends right after startAnimations(), so animations started later run normally.
        detail::AnimationCapture capture;
        context.startAnimations();
        m_animations = std::move(capture.animations);
    }
    // A percent given before the start was kept in m_percent, so the animations begin there.
    for (const auto &animation : m_animations)
        animation->setFraction(m_percent);
    context.setPercent(m_percent);
    // A finish or cancel that came before the start is carried out now. It is cleared first so
    // that the next transition this object drives does not inherit it.
    const Pending pending = m_pending;
    m_pending = Pending::None;
    if (pending == Pending::Finish)
        finishInteractiveTransition();
    else if (pending == Pending::Cancel)
        cancelInteractiveTransition();
}

void PercentDrivenInteractiveTransition::updateInteractiveTransition(double percent)
{
    m_percent = std::clamp(percent, 0.0, 1.0);
    auto context = m_context.lock();
    if (!context)
        return;
    context->setPercent(m_percent);
    for (const auto &animation : m_animations)
        animation->setFraction(m_percent);
}

void PercentDrivenInteractiveTransition::finishInteractiveTransition()
{
    if (m_context.expired()) {
        m_pending = Pending::Finish;
        return;
    }
    release(false);
}

void PercentDrivenInteractiveTransition::cancelInteractiveTransition()
{
    auto context = m_context.lock();
    if (!context) {
        m_pending = Pending::Cancel;
        return;
    }
    context->setCancelled(true);
    release(true);
}

// Lets the captured animations run by themselves, forwards or back to their start. The object's
// own state is cleared first, so isActive() is already false and it can drive another transition.
void PercentDrivenInteractiveTransition::release(bool reverse)
{
    auto animations = std::move(m_animations);
    m_animations.clear();
    m_context.reset();
    m_percent = 0;
    for (const auto &animation : animations) {
        animation->setReversed(reverse);
        animation->setSpeed(m_completionSpeed);
        animation->setPaused(false);
    }
    AnimationClock::shared().wake();
}

} // namespace kit
