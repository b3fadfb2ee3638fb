#pragma once

#include "platform/kit/NavigationController.h"
#include "platform/kit/Transition.h"

class CustomModalPresentationAnimationController;

// The navigation controller of the compact pickers, shown as a sheet over a dimmed screen: its
// view slides up from `contentInitialOffset` and fades in, and slides down by its own height on
// the way out. It is its own transitioning delegate.
class ZLModalViewController : public kit::NavigationController, public kit::TransitioningDelegate
{
public:
    // Made as a storyboard's navigation scene makes it; the root comes from the scene.
    ZLModalViewController();

    // Where the sheet starts its slide up, in the container's coordinates; 0 starts it just
    // under its final frame. Read when the presentation's animator is made.
    double contentInitialOffset() const { return m_contentInitialOffset; }
    void setContentInitialOffset(double offset) { m_contentInitialOffset = offset; }

    // Each answers only for the sheet itself; another controller gets the kit's own.
    kit::Ref<kit::PresentationController> presentationControllerForPresentedViewController(
        kit::ViewController *presented, kit::ViewController *presenting, kit::ViewController *source) override;
    kit::Ref<kit::AnimatedTransitioning> animationControllerForPresentedController(kit::ViewController *presented,
                                                                                   kit::ViewController *presenting,
                                                                                   kit::ViewController *source) override;
    kit::Ref<kit::AnimatedTransitioning> animationControllerForDismissedController(kit::ViewController *dismissed) override;
    virtual kit::Ref<CustomModalPresentationAnimationController> animatorForPresent();
    virtual kit::Ref<CustomModalPresentationAnimationController> animatorForDismiss();

    // The sheet covers the whole screen, so the kit finds no outside: the screen on the sheet
    // says how Escape closes it.
    bool closeOnEscape() override;

protected:
    void commonInit();
    // The navigation view is clear: the dimmed screen shows above the sheet's own content.
    void loadView() override;

private:
    double m_contentInitialOffset = 0;
};
