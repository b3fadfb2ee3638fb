/*
 * Moves a panel's view between its resting frame and an x origin off screen, in 0.3 seconds.
 * animateTransition picks the direction, offscreenX gives the far end of the slide for both, and
 * finishing builds the completion that both share. That completion closes the transition context
 * first and then tells the delegate. When the view to move is missing, the context is completed at
 * once, without an animation or a word to the delegate.
 */
#include "shell/SidePresentationAnimationController.h"

#include "platform/kit/View.h"
#include "platform/kit/ViewController.h"

#include <QWidget>

#include <cmath>

namespace {

// Without a controller from the context, the one that owns the view is looked up. If that fails
// too, the class is Unspecified, and offscreenX then uses neither of the set distances.
kit::SizeClass horizontalSizeClassOf(kit::ViewController *controller, QWidget *view)
{
    if (!controller && view)
        controller = kit::ViewController::controllerForView(view);
    return controller ? controller->traitCollection().horizontalSizeClass : kit::SizeClass::Unspecified;
}

} // namespace

SidePresentationAnimationController::SidePresentationAnimationController(bool isPresenting, SideDirection direction,
                                                                         std::optional<double> regularAnimationDistance,
                                                                         std::optional<double> compactAnimationDistance)
    : m_isPresenting(isPresenting),
      m_direction(direction),
      m_regularAnimationDistance(regularAnimationDistance),
      m_compactAnimationDistance(compactAnimationDistance)
{
}

double SidePresentationAnimationController::transitionDuration(kit::TransitionContext *)
{
    return m_duration;
}

void SidePresentationAnimationController::animateTransition(kit::TransitionContext &context)
{
    if (m_isPresenting)
        animatePresentationWithTransitionContext(context);
    else
        animateDismissalWithTransitionContext(context);
}

// With a sign of -1 and a width of 320 the panel rests at x -320. A distance that matches the size
// class replaces this product whole, so it has to carry its own sign.
double SidePresentationAnimationController::offscreenX(kit::SizeClass horizontalSizeClass, double referenceWidth) const
{
    double x = rawValue(m_direction) * referenceWidth;
    if (horizontalSizeClass == kit::SizeClass::Compact && m_compactAnimationDistance)
        x = *m_compactAnimationDistance;
    else if (horizontalSizeClass == kit::SizeClass::Regular && m_regularAnimationDistance)
        x = *m_regularAnimationDistance;
    return x;
}

std::function<void(bool)> SidePresentationAnimationController::finishing(kit::TransitionContext &context)
{
    // The context may be torn down before a slide ends; the delegate hears of the end anyway.
    const std::weak_ptr<kit::TransitionContext> weakContext = context.weak_from_this();
    // The delegate is taken when the slide starts, so a later setDelegate does not affect a slide
    // already running.
    const std::weak_ptr<SidePresentationAnimationControllerDelegate> delegate = m_delegate;
    return [weakContext, delegate, this](bool finished) {
        // Whether the transition counts as completed depends on its cancelled flag, not on
        // `finished`, which goes only to the delegate.
        if (const auto locked = weakContext.lock())
            locked->completeTransition(!locked->transitionWasCancelled());
        if (const auto told = delegate.lock())
            told->sidePresentationAnimationControllerDidFinishTransition(this, finished);
    };
}

void SidePresentationAnimationController::animatePresentationWithTransitionContext(kit::TransitionContext &context)
{
    kit::ViewController *destination = context.viewController(kit::TransitionKey::To);
    QWidget *view = context.view(kit::TransitionKey::To);
    // The transition still has to be completed here, since no animation will run whose end would
    // do it.
    if (!destination || !view) {
        context.completeTransition(!context.transitionWasCancelled());
        return;
    }
    const QRect finalFrame = context.finalFrame(destination);
    // The width comes from the final frame, as the view may not have its presented size yet.
    const double startX = offscreenX(horizontalSizeClassOf(destination, view), finalFrame.width());
    // The start frame is set before the view joins the container, so it does not show up at
    // another position first.
    kit::view::setFrame(view, QRect(int(std::lround(startX)), finalFrame.y(), finalFrame.width(), finalFrame.height()));
    kit::view::addSubview(context.containerView(), view);
    // The view may be destroyed before the animation block runs; the guard is then null and the
    // block does nothing.
    QPointer<QWidget> guard(view);
    // Under a finger the slide must be linear, so that half the progress means half the distance
    // and the panel keeps pace with the drag. A slide that runs by itself eases in and out.
    const kit::AnimationOptions curve = context.isInteractive() ? kit::AnimationOptionCurveLinear : kit::AnimationOptionCurveEaseInOut;
    kit::animate(m_duration, 0, curve, [guard, finalFrame] {
        if (guard)
            kit::view::setFrame(guard, finalFrame);
    }, finishing(context));
}

void SidePresentationAnimationController::animateDismissalWithTransitionContext(kit::TransitionContext &context)
{
    QWidget *view = context.view(kit::TransitionKey::From);
    if (!view) {
        context.completeTransition(!context.transitionWasCancelled());
        return;
    }
    // A dismissal starts from the frame the view has now, and only x changes: y, width and height
    // are carried over.
    const QRect frame = kit::view::frame(view);
    const double endX = offscreenX(horizontalSizeClassOf(context.viewController(kit::TransitionKey::From), view), frame.width());
    const QRect endFrame(int(std::lround(endX)), frame.y(), frame.width(), frame.height());
    QPointer<QWidget> guard(view);
    const kit::AnimationOptions curve = context.isInteractive() ? kit::AnimationOptionCurveLinear : kit::AnimationOptionCurveEaseInOut;
    // Starts from where the view currently stands, so a slide that takes over from another does
    // not jump.
    kit::animate(m_duration, 0, curve | kit::AnimationOptionBeginFromCurrentState, [guard, endFrame] {
        if (guard)
            kit::view::setFrame(guard, endFrame);
    }, finishing(context));
}
