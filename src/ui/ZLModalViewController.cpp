/*
 * Sets itself up on construction as a custom-style presentation and as its own transitioning
 * delegate. The delegate methods then supply the presentation controller and one animator for each
 * direction. Both animators come from virtual methods, so a subclass can replace either without
 * touching the check on which controller is being moved.
 */
#include "ui/ZLModalViewController.h"

#include "ui/CustomModalPresentationAnimationController.h"
#include "ui/CustomModalPresentationController.h"

#include "platform/kit/View.h"

ZLModalViewController::ZLModalViewController()
{
    commonInit();
}

void ZLModalViewController::commonInit()
{
    setModalPresentationStyle(kit::ModalPresentationStyle::Custom);
    // The cast picks the delegate base of the two this class inherits.
    setTransitioningDelegate(static_cast<kit::TransitioningDelegate *>(this));
}

void ZLModalViewController::loadView()
{
    // The base runs first, so that the clear colour goes on after its own set-up of the view.
    kit::NavigationController::loadView();
    kit::view::setBackgroundColor(view(), Qt::transparent);
}

kit::Ref<kit::PresentationController> ZLModalViewController::presentationControllerForPresentedViewController(
    kit::ViewController *presented, kit::ViewController *presenting, kit::ViewController *)
{
    if (presented != this)
        return nullptr;
    return std::make_shared<CustomModalPresentationController>(presented, presenting);
}

kit::Ref<kit::AnimatedTransitioning> ZLModalViewController::animationControllerForPresentedController(
    kit::ViewController *presented, kit::ViewController *, kit::ViewController *)
{
    if (presented != this)
        return nullptr;
    return animatorForPresent();
}

kit::Ref<kit::AnimatedTransitioning> ZLModalViewController::animationControllerForDismissedController(kit::ViewController *dismissed)
{
    if (dismissed != this)
        return nullptr;
    return animatorForDismiss();
}

kit::Ref<CustomModalPresentationAnimationController> ZLModalViewController::animatorForPresent()
{
    // True makes the animator for the way in, false the one for the way out, which is given no
    // offset.
    auto animator = std::make_shared<CustomModalPresentationAnimationController>(true);
    // Copied now: an offset set once the presentation has begun does not move it.
    animator->setContentInitialOffset(m_contentInitialOffset);
    return animator;
}

kit::Ref<CustomModalPresentationAnimationController> ZLModalViewController::animatorForDismiss()
{
    return std::make_shared<CustomModalPresentationAnimationController>(false);
}

bool ZLModalViewController::closeOnEscape()
{
    // With no controller on the stack the answer is false.
    kit::ViewController *top = topViewController();
    return top && top->closeOnEscape();
}
