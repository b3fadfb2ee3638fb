#pragma once

#include "shell/SideDirection.h"

#include "ui/SidePresentationAnimationControllerDelegate.h"

#include "platform/kit/Traits.h"
#include "platform/kit/Transition.h"

#include <memory>
#include <optional>

class QWidget;

// Slides one panel in from its side, or back out to it, changing only the frame. A panel
// builds a fresh one for every presentation and every dismissal.
class SidePresentationAnimationController : public kit::AnimatedTransitioning
{
public:
    SidePresentationAnimationController(bool isPresenting, SideDirection direction,
                                        std::optional<double> regularAnimationDistance,
                                        std::optional<double> compactAnimationDistance);

    std::shared_ptr<SidePresentationAnimationControllerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<SidePresentationAnimationControllerDelegate> &delegate) { m_delegate = delegate; }
    bool isPresenting() const { return m_isPresenting; }
    SideDirection direction() const { return m_direction; }
    double duration() const { return m_duration; }
    std::optional<double> regularAnimationDistance() const { return m_regularAnimationDistance; }
    std::optional<double> compactAnimationDistance() const { return m_compactAnimationDistance; }

    double transitionDuration(kit::TransitionContext *context) override;
    void animateTransition(kit::TransitionContext &context) override;
    virtual void animatePresentationWithTransitionContext(kit::TransitionContext &context);
    virtual void animateDismissalWithTransitionContext(kit::TransitionContext &context);

    // The x origin of the panel off screen: the side's sign times `referenceWidth`, unless a
    // distance is set for the panel's horizontal size class, which then stands as it is.
    double offscreenX(kit::SizeClass horizontalSizeClass, double referenceWidth) const;

private:
    std::function<void(bool)> finishing(kit::TransitionContext &context);

    std::weak_ptr<SidePresentationAnimationControllerDelegate> m_delegate;
    const bool m_isPresenting;
    const SideDirection m_direction;
    const double m_duration = 0.3;
    std::optional<double> m_regularAnimationDistance;
    std::optional<double> m_compactAnimationDistance;
};
