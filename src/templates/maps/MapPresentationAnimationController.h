/*
 * Declares the fade controller, whose animateTransition() picks presentation or dismissal from a
 * flag set once in the constructor.
 */
#pragma once

#include "platform/kit/Transition.h"

// The place popup's transitions: it fades in at full size and fades out.
class MapPresentationAnimationController : public kit::AnimatedTransitioning
{
public:
    explicit MapPresentationAnimationController(bool isPresenting);
    MapPresentationAnimationController() = delete;

    bool isPresenting() const { return m_isPresenting; }
    double duration() const { return m_duration; }

    double transitionDuration(kit::TransitionContext *context) override;
    void animateTransition(kit::TransitionContext &context) override;
    void animatePresentationWithTransitionContext(kit::TransitionContext &context);
    void animateDismissalWithTransitionContext(kit::TransitionContext &context);

private:
    // Constant for the object's life, so presenting and dismissing each need their own instance.
    const bool m_isPresenting;
    // In seconds; transitionDuration() reports the same value that both animations use.
    const double m_duration = 0.3;
};
