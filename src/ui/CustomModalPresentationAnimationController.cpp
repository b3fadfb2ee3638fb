/*
 * Slides a sheet into and out of its container while fading it. animateTransition picks the
 * direction fixed at construction, and each direction sets up start and end values, runs one
 * animation and reports the outcome to the transition context. Paths that find no view to animate
 * report at once, so the transition is not left open.
 */
#include "ui/CustomModalPresentationAnimationController.h"

#include "platform/kit/View.h"

#include <algorithm>
#include <cmath>

namespace {

// The context may be gone when the slide ends after its transition was torn down.
std::function<void(bool)> completingModalSlide(kit::TransitionContext &context)
{
    // Holding the context weakly keeps a running animation from extending its life; if it is gone,
    // nobody is left to be told.
    std::weak_ptr<kit::TransitionContext> weak = context.weak_from_this();
    return [weak](bool finished) {
        if (auto locked = weak.lock())
            locked->completeTransition(finished);
    };
}

} // namespace

CustomModalPresentationAnimationController::CustomModalPresentationAnimationController(bool isPresenting)
    : m_isPresenting(isPresenting)
{
}

double CustomModalPresentationAnimationController::transitionDuration(kit::TransitionContext *)
{
    return m_duration;
}

void CustomModalPresentationAnimationController::animateTransition(kit::TransitionContext &context)
{
    if (m_isPresenting)
        animatePresentationWithTransitionContext(context);
    else
        animateDismissalWithTransitionContext(context);
}

void CustomModalPresentationAnimationController::animatePresentationWithTransitionContext(kit::TransitionContext &context)
{
    kit::ViewController *destination = context.viewController(kit::TransitionKey::To);
    QWidget *view = context.view(kit::TransitionKey::To);
    QWidget *container = context.containerView();
    // Reported as not completed, since nothing was put on screen. A dismissal without a view
    // counts as completed instead, as there is nothing left to remove.
    if (!view || !container) {
        context.completeTransition(false);
        return;
    }
    kit::view::setAlpha(view, 0);
    const QRect final = context.finalFrame(destination);
    // Any offset only moves the start; the sheet always ends on its final frame. It is kept
    // within what a widget coordinate holds, and one that is no number counts as none.
    const double offset = std::isfinite(m_contentInitialOffset)
                              ? std::clamp(m_contentInitialOffset, -double(QWIDGETSIZE_MAX), double(QWIDGETSIZE_MAX))
                              : 0.0;
    // The test is on the unrounded offset, so 0.3 starts the sheet at 0 and not at its height.
    // With a final height of 600, an offset of 0 starts it at 600, and -50 starts it above the
    // container's top.
    const int start = offset != 0 ? int(std::lround(offset)) : final.height();
    kit::view::setFrame(view, QRect(final.x(), start, final.width(), final.height()));
    kit::view::addSubview(container, view);
    // The view can be deleted before the animation block runs, and the guard then reads null.
    QPointer<QWidget> guard = view;
    kit::animate(m_duration, 0, kit::AnimationOptionNone, [guard, final] {
        if (!guard)
            return;
        kit::view::setFrame(guard, final);
        kit::view::setAlpha(guard, 1);
    }, completingModalSlide(context));
}

void CustomModalPresentationAnimationController::animateDismissalWithTransitionContext(kit::TransitionContext &context)
{
    QWidget *view = context.view(kit::TransitionKey::From);
    if (!view) {
        context.completeTransition(true);
        return;
    }
    const QRect current = kit::view::frame(view);
    // The target top is the view's height, not its current top plus that height: a 400 by 600 view
    // ends at y 600 wherever it began.
    const QRect target(current.x(), current.height(), current.width(), current.height());
    QPointer<QWidget> guard = view;
    kit::animate(m_duration, 0, kit::AnimationOptionBeginFromCurrentState, [guard, target] {
        if (!guard)
            return;
        kit::view::setFrame(guard, target);
        kit::view::setAlpha(guard, 0);
    }, completingModalSlide(context));
}
