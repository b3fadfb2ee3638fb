#pragma once

#include "platform/kit/Transition.h"

// The dimmed panel's own animation: it springs in from half size while fading in, and shrinks
// back to half size while fading out.
class CustomPresentationAnimationController : public kit::AnimatedTransitioning
{
public:
    explicit CustomPresentationAnimationController(bool isPresenting);

    bool isPresenting() const { return m_isPresenting; }
    double duration() const { return m_duration; }

    double transitionDuration(kit::TransitionContext *context) override;
    void animateTransition(kit::TransitionContext &context) override;
    virtual void animatePresentationWithTransitionContext(kit::TransitionContext &context);
    virtual void animateDismissalWithTransitionContext(kit::TransitionContext &context);

private:
    const bool m_isPresenting;
    const double m_duration = 0.3;
};
