#pragma once

#include "platform/kit/Transition.h"

// The sheet's slide: up from a chosen start while fading in, down by its own height while
// fading out.
class CustomModalPresentationAnimationController : public kit::AnimatedTransitioning
{
public:
    explicit CustomModalPresentationAnimationController(bool isPresenting);

    // Where the view starts its slide up, in the container's coordinates; 0 starts it at the
    // height of its final frame.
    double contentInitialOffset() const { return m_contentInitialOffset; }
    void setContentInitialOffset(double offset) { m_contentInitialOffset = offset; }
    bool isPresenting() const { return m_isPresenting; }
    double duration() const { return m_duration; }

    double transitionDuration(kit::TransitionContext *context) override;
    void animateTransition(kit::TransitionContext &context) override;
    virtual void animatePresentationWithTransitionContext(kit::TransitionContext &context);
    virtual void animateDismissalWithTransitionContext(kit::TransitionContext &context);

private:
    double m_contentInitialOffset = 0;
    const bool m_isPresenting;
    const double m_duration = 0.2;
};
