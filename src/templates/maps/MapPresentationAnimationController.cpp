/*
 * Fades a view in or out for a kit transition, the direction being fixed at construction. Both
 * paths hand kit::animate() a block with the end state and a completion that reports back to the
 * context. When there is no view to animate, the context is completed at once.
 */
#include "templates/maps/MapPresentationAnimationController.h"

#include "platform/kit/View.h"

#include <QTransform>

namespace {

std::function<void(bool)> completingMapTransition(kit::TransitionContext &context)
{
    // The weak pointer keeps the completion from extending the context's life; if the context has
    // gone, the completion does nothing.
    std::weak_ptr<kit::TransitionContext> weak = context.weak_from_this();
    return [weak](bool finished) {
        if (auto locked = weak.lock())
            locked->completeTransition(finished && !locked->transitionWasCancelled());
    };
}

} // namespace

MapPresentationAnimationController::MapPresentationAnimationController(bool isPresenting) : m_isPresenting(isPresenting) {}

double MapPresentationAnimationController::transitionDuration(kit::TransitionContext *)
{
    return m_duration;
}

void MapPresentationAnimationController::animateTransition(kit::TransitionContext &context)
{
    if (m_isPresenting)
        animatePresentationWithTransitionContext(context);
    else
        animateDismissalWithTransitionContext(context);
}

void MapPresentationAnimationController::animatePresentationWithTransitionContext(kit::TransitionContext &context)
{
    kit::ViewController *destination = context.viewController(kit::TransitionKey::To);
    QWidget *view = context.view(kit::TransitionKey::To);
    if (!view) {
        context.completeTransition(false);
        return;
    }
    kit::view::setFrame(view, context.finalFrame(destination));
    // Transparent before it joins the container, so the view is not seen at full opacity ahead of
    // the fade.
    kit::view::setAlpha(view, 0);
    kit::view::addSubview(context.containerView(), view);
    kit::animate(m_duration, 0, kit::AnimationOptionNone, [view] {
        kit::view::setTransform(view, QTransform());
        kit::view::setAlpha(view, 1.0);
    }, completingMapTransition(context));
}

void MapPresentationAnimationController::animateDismissalWithTransitionContext(kit::TransitionContext &context)
{
    QWidget *view = context.view(kit::TransitionKey::From);
    if (!view) {
        // With nothing left to fade, a dismissal counts as done, where a presentation without a
        // view reports false.
        context.completeTransition(true);
        return;
    }
    kit::animate(m_duration, 0, kit::AnimationOptionNone, [view] { kit::view::setAlpha(view, 0); }, completingMapTransition(context));
}
