/*
 * Animates a panel by scale and opacity with a spring, in the direction fixed at construction.
 * Presenting places the panel on its final frame at half scale and grows it to full size;
 * dismissing takes it back to half scale. Both report through the same completion helper, which
 * also accounts for a transition cancelled while it ran.
 */
#include "ui/CustomPresentationAnimationController.h"

#include "platform/kit/View.h"

#include <QTransform>

namespace {

// The context may be gone when a spring ends after its transition was torn down. A transition a
// finger undid ends its animation too; it did not complete.
std::function<void(bool)> completing(kit::TransitionContext &context)
{
    std::weak_ptr<kit::TransitionContext> weak = context.weak_from_this();
    return [weak](bool finished) {
        // Both conditions are needed: an animation run to its end passes true even when the
        // transition was cancelled, and that must be reported as false.
        if (auto locked = weak.lock())
            locked->completeTransition(finished && !locked->transitionWasCancelled());
    };
}

} // namespace

CustomPresentationAnimationController::CustomPresentationAnimationController(bool isPresenting)
    : m_isPresenting(isPresenting)
{
}

double CustomPresentationAnimationController::transitionDuration(kit::TransitionContext *)
{
    return m_duration;
}

void CustomPresentationAnimationController::animateTransition(kit::TransitionContext &context)
{
    if (m_isPresenting)
        animatePresentationWithTransitionContext(context);
    else
        animateDismissalWithTransitionContext(context);
}

void CustomPresentationAnimationController::animatePresentationWithTransitionContext(kit::TransitionContext &context)
{
    kit::ViewController *destination = context.viewController(kit::TransitionKey::To);
    QWidget *view = context.view(kit::TransitionKey::To);
    // With nothing to show, the presentation is reported as not completed, and the context still
    // gets its answer.
    if (!view) {
        context.completeTransition(false);
        return;
    }
    kit::view::setAlpha(view, 0);
    // The final frame is set before the scale, and the spring changes scale and alpha alone. A 300
    // by 200 panel thus begins as 150 by 100 and grows to full size without its frame being
    // animated.
    kit::view::setFrame(view, context.finalFrame(destination));
    kit::view::setTransform(view, QTransform::fromScale(0.5, 0.5));
    kit::view::addSubview(context.containerView(), view);
    kit::animateWithSpring(m_duration, 0, 0.5, 0, kit::AnimationOptionNone, [view] {
        kit::view::setTransform(view, QTransform());
        kit::view::setAlpha(view, 1.0);
    }, completing(context));
}

void CustomPresentationAnimationController::animateDismissalWithTransitionContext(kit::TransitionContext &context)
{
    QWidget *view = context.view(kit::TransitionKey::From);
    // A view that is already absent leaves nothing to shrink, so the dismissal counts as
    // completed.
    if (!view) {
        context.completeTransition(true);
        return;
    }
    // Starts from the scale and alpha the panel has now, so a dismissal that interrupts its
    // entrance does not jump to full size first.
    kit::animateWithSpring(m_duration, 0, 0.5, 10.0, kit::AnimationOptionBeginFromCurrentState, [view] {
        kit::view::setTransform(view, QTransform::fromScale(0.5, 0.5));
        kit::view::setAlpha(view, 0);
    }, completing(context));
}
