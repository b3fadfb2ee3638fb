#pragma once

#include "ui/CustomPresentationController.h"

#include "platform/kit/Ref.h"
#include "platform/kit/Traits.h"
#include "platform/kit/Transition.h"

#include <QColor>
#include <QPoint>
#include <QRect>

#include <optional>

namespace kit {
class ViewController;
}

// How a popup comes in (and goes out again the same way).
enum PopupAnimation : unsigned {
    PopupAnimationZoom = 0,
    PopupAnimationSlideFromRight = 1,
    PopupAnimationZoomFromStartPoint = 2,
};

// What the presenting screen decides for each popup it shows.
class PopupViewPresentationControllerDelegate
{
public:
    virtual ~PopupViewPresentationControllerDelegate() = default;
    // Nothing leaves the dimming without a colour (fully transparent; it still takes the tap).
    // By default what the popup asks for, else the skin's popup background.
    virtual std::optional<QColor> backgroundColorForPopup(kit::ViewController *popup);
    // By default the popup's own; none for another screen.
    virtual double animationDurationForPopup(kit::ViewController *popup);
    // By default the one of the popup's anchor (a centred popup's for another screen).
    virtual unsigned animationTypeForPopup(kit::ViewController *popup);
    // Anchor at the originating view zooms from it, anchor along it slides in, others zoom.
    static unsigned popupAnimationTypeForAnchor(unsigned anchor);
    // The popup's frame in the container for `traits`; nothing keeps the frame computed before
    // presenting.
    virtual std::optional<QRect> popupViewPresentationControllerRectForPopupForTraitCollection(
        kit::PresentationController * /*controller*/, const kit::TraitCollection & /*traits*/)
    {
        return std::nullopt;
    }
    // The popup is gone after a tap on the dimming: the screen lets go of the transitioning object
    // it kept for it.
    virtual void clearPopupTransitioningDelegate() {}
};

// The presentation of a popup: the panel's dimming under it, closing the popup on a tap, and
// the popup's frame asked of the presenting screen (also anew on a size change).
class PopupViewPresentationController : public CustomPresentationController
{
public:
    PopupViewPresentationController(kit::ViewController *presented, kit::ViewController *presenting);

    QRect desiredFrame() const { return m_desiredFrame; }
    void setDesiredFrame(const QRect &frame) { m_desiredFrame = frame; }
    PopupViewPresentationControllerDelegate *popupDelegate() const { return m_popupDelegate.get(); }
    void setPopupDelegate(PopupViewPresentationControllerDelegate *delegate) { m_popupDelegate.set(delegate); }

    void presentationTransitionWillBegin() override;
    void dismissalTransitionWillBegin() override;
    QRect frameOfPresentedViewInContainerView() const override;
    void viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator) override;
    void dimmingViewTapped();

private:
    kit::TransitionCoordinator *coordinator() const;

    QRect m_desiredFrame;
    kit::DelegateRef<PopupViewPresentationControllerDelegate> m_popupDelegate;
};

// The spring that brings a popup in and takes it out.
class PopupViewControllerAnimator : public kit::AnimatedTransitioning
{
public:
    bool isPresentation() const { return m_isPresentation; }
    void setIsPresentation(bool presentation) { m_isPresentation = presentation; }
    double presentingDuration() const { return m_presentingDuration; }
    void setPresentingDuration(double seconds) { m_presentingDuration = seconds; }
    unsigned animationType() const { return m_animationType; }
    void setAnimationType(unsigned type) { m_animationType = type; }

    // Shared by every popup: the origin of the latest presented popup's frame, which a
    // zoom-from-start-point dismissal shrinks back to.
    static QPoint startPoint();

    double transitionDuration(kit::TransitionContext *context) override;
    void animateTransition(kit::TransitionContext &context) override;

private:
    bool m_isPresentation = false;
    double m_presentingDuration = 0;
    unsigned m_animationType = PopupAnimationZoom;
};

// Kept by the presenting screen for as long as its popup shows (the popup refers to it weakly).
class PopupViewControllerTransitioning : public kit::TransitioningDelegate
{
public:
    QRect desiredFrame() const { return m_desiredFrame; }
    void setDesiredFrame(const QRect &frame) { m_desiredFrame = frame; }
    PopupViewPresentationControllerDelegate *popupDelegate() const { return m_popupDelegate.get(); }
    // Held weakly.
    void setPopupDelegate(PopupViewPresentationControllerDelegate *delegate) { m_popupDelegate.set(delegate); }

    kit::Ref<kit::PresentationController> presentationControllerForPresentedViewController(
        kit::ViewController *presented, kit::ViewController *presenting, kit::ViewController *source) override;
    static kit::Ref<PopupViewControllerAnimator> animationController();
    kit::Ref<kit::AnimatedTransitioning> animationControllerForPresentedController(kit::ViewController *presented,
                                                                                   kit::ViewController *presenting,
                                                                                   kit::ViewController *source) override;
    // Only popups leave through the popup animator; any other controller leaves the kit's way.
    kit::Ref<kit::AnimatedTransitioning> animationControllerForDismissedController(kit::ViewController *dismissed) override;

private:
    QRect m_desiredFrame;
    kit::DelegateRef<PopupViewPresentationControllerDelegate> m_popupDelegate;
};
