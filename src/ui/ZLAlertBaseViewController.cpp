/*
 * Makes a modal panel its own transitioning delegate and defers its dismissal. The kit asks the
 * panel for its presentation controller and animators, and it answers for itself only. A dismissal
 * can take two hops: a call off the main queue is repeated on it, then the real work waits for a
 * later turn and looks at the panel's state there. Both hops hold the panel weakly, so a pending
 * dismissal does not keep it alive.
 */
#include "ui/ZLAlertBaseViewController.h"

#include "ui/CustomPresentationAnimationController.h"
#include "ui/CustomPresentationController.h"

#include "platform/foundation/Dispatch.h"
#include "platform/kit/MainTurn.h"

ZLAlertBaseViewController::ZLAlertBaseViewController()
{
    // A virtual call made during construction reaches this class's version, so a subclass's
    // override of commonInit does not run from here.
    commonInit();
}

void ZLAlertBaseViewController::commonInit()
{
    setModalPresentationStyle(kit::ModalPresentationStyle::Custom);
    setTransitioningDelegate(static_cast<kit::TransitioningDelegate *>(this));
}

void ZLAlertBaseViewController::sidePresentationAnimationControllerDidFinishTransition(kit::AnimatedTransitioning *, bool)
{
    // Dropped whether or not the transition completed, so the next one cannot pick up a finished
    // interaction.
    m_interactiveTransitionController.reset();
}

kit::Ref<kit::PresentationController> ZLAlertBaseViewController::presentationControllerForPresentedViewController(
    kit::ViewController *presented, kit::ViewController *presenting, kit::ViewController *)
{
    if (presented != this)
        return nullptr;
    return std::make_shared<CustomPresentationController>(presented, presenting);
}

kit::Ref<kit::AnimatedTransitioning> ZLAlertBaseViewController::animationControllerForPresentedController(
    kit::ViewController *presented, kit::ViewController *, kit::ViewController *)
{
    return presented == this ? animatorForPresent() : nullptr;
}

kit::Ref<kit::AnimatedTransitioning> ZLAlertBaseViewController::animationControllerForDismissedController(kit::ViewController *dismissed)
{
    return dismissed == this ? animatorForDismiss() : nullptr;
}

kit::Ref<kit::AnimatedTransitioning> ZLAlertBaseViewController::animatorForPresent()
{
    return std::make_shared<CustomPresentationAnimationController>(true);
}

kit::Ref<kit::AnimatedTransitioning> ZLAlertBaseViewController::animatorForDismiss()
{
    return std::make_shared<CustomPresentationAnimationController>(false);
}

bool ZLAlertBaseViewController::dismissOnMainQueue(bool animated, std::function<void()> &completion)
{
    const platform::dispatch::QueueRef main = platform::dispatch::Queue::main();
    // On false `completion` is untouched and the caller carries on; on true it has been moved away
    // and must not be used again.
    if (main->isCurrent())
        return false;
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    main->async([weak, animated, completion = std::move(completion)]() mutable {
        // A virtual call, so a subclass's override is entered again, this time on the main queue.
        if (kit::Ref<kit::ViewController> self = weak.lock())
            self->dismiss(animated, std::move(completion));
        else if (completion)
            completion();
    });
    return true;
}

void ZLAlertBaseViewController::dismiss(bool animated, std::function<void()> completion)
{
    if (dismissOnMainQueue(animated, completion))
        return;
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    kit::runLater([weak, animated, completion = std::move(completion)]() mutable {
        kit::Ref<kit::ViewController> self = weak.lock();
        // A panel that is not up (never presented, already gone, or refused) has nothing to
        // take down, but whoever waits on the completion must still hear of it. One that waits
        // for its presenter to be on screen is taken out of the queue by the kit's dismissal.
        if (!self || (!self->presentingViewController() && !self->presentedViewController() && !self->isWaitingToBePresented())) {
            if (completion)
                completion();
            return;
        }
        // The qualified call goes straight to the kit; a plain dismiss would come back here and
        // post itself again without end.
        self->kit::ViewController::dismiss(animated, std::move(completion));
    });
}
