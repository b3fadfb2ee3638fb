#pragma once

#include "ui/SidePresentationAnimationControllerDelegate.h"

#include "platform/kit/Transition.h"
#include "platform/kit/ViewController.h"

// The base of panels presented over the current screen: a dimming layer fades in under the
// panel, which springs in from half size; dismissals always start on a later turn of the main
// queue. Subclasses may replace the two animators and keep the dimming.
class ZLAlertBaseViewController : public kit::ViewController,
                                  public kit::TransitioningDelegate,
                                  public SidePresentationAnimationControllerDelegate
{
public:
    ZLAlertBaseViewController();

    // The interaction of a presentation that a screen-edge pan drives (a side panel's
    // percent-driven interaction); empty again after every side-slide transition.
    kit::Ref<kit::PercentDrivenInteractiveTransition> interactiveTransitionController() const
    {
        return m_interactiveTransitionController;
    }
    void setInteractiveTransitionController(kit::Ref<kit::PercentDrivenInteractiveTransition> controller)
    {
        m_interactiveTransitionController = std::move(controller);
    }

    void sidePresentationAnimationControllerDidFinishTransition(kit::AnimatedTransitioning *animator,
                                                                 bool didComplete) override;

    kit::Ref<kit::PresentationController> presentationControllerForPresentedViewController(
        kit::ViewController *presented, kit::ViewController *presenting, kit::ViewController *source) override;
    kit::Ref<kit::AnimatedTransitioning> animationControllerForPresentedController(
        kit::ViewController *presented, kit::ViewController *presenting, kit::ViewController *source) override;
    kit::Ref<kit::AnimatedTransitioning> animationControllerForDismissedController(kit::ViewController *dismissed) override;

    virtual kit::Ref<kit::AnimatedTransitioning> animatorForPresent();
    virtual kit::Ref<kit::AnimatedTransitioning> animatorForDismiss();

    // Returns at once, on any thread; the dismissal starts on a later turn of the main queue.
    // `completion` runs once on the main queue, after the dismissal, and also when the panel is
    // not shown by then (flows that take the panel down wait on it), or is gone.
    void dismiss(bool animated, std::function<void()> completion = {}) override;

protected:
    virtual void commonInit();
    // Off the main queue: asks for the dismissal again there and answers true.
    bool dismissOnMainQueue(bool animated, std::function<void()> &completion);

private:
    kit::Ref<kit::PercentDrivenInteractiveTransition> m_interactiveTransitionController;
};
