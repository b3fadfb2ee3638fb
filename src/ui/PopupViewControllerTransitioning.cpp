/*
 * Shows a popup over a dimmed container and brings it in and out with a spring.
 * PopupViewControllerTransitioning makes a presentation controller carrying the frame and the
 * delegate, and for each direction a new animator filled with the delegate's duration and
 * animation type. The presentation controller fades the dimming, answers the popup's frame and
 * closes it on a tap, while the animator moves the view and completes the transition. The
 * delegate's defaults read the popup's own preferences. The start point outlives the animators,
 * since a dismissal reads what a presentation stored.
 */
#include "ui/PopupViewControllerTransitioning.h"

#include "ui/PopupViewController.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/kit/GestureRecognizer.h"
#include "platform/kit/View.h"
#include "platform/kit/ViewController.h"

#include <QTransform>

// A popup that names no colour yields nothing rather than the skin's colour, and
// presentationTransitionWillBegin turns that into transparent. The skin's colour is for a
// controller of another kind, or a null pointer, for which the cast also gives null.
std::optional<QColor> PopupViewPresentationControllerDelegate::backgroundColorForPopup(kit::ViewController *popup)
{
    if (auto *shown = dynamic_cast<PopupViewController *>(popup))
        return shown->preferredBackgroundColor();
    return SkinManager::defaultManager().colors().popupBackgroundColor();
}

double PopupViewPresentationControllerDelegate::animationDurationForPopup(kit::ViewController *popup)
{
    auto *shown = dynamic_cast<PopupViewController *>(popup);
    // A popup whose duration was never set also answers 0, so a popup has to set it before being
    // presented if the spring is to get another length.
    return shown ? shown->preferredAnimationDuration() : 0;
}

unsigned PopupViewPresentationControllerDelegate::animationTypeForPopup(kit::ViewController *popup)
{
    auto *shown = dynamic_cast<PopupViewController *>(popup);
    return popupAnimationTypeForAnchor(shown ? shown->anchorType() : PopupAnchorCentered);
}

unsigned PopupViewPresentationControllerDelegate::popupAnimationTypeForAnchor(unsigned anchor)
{
    switch (anchor) {
    case PopupAnchorAtOriginatingView:
        return PopupAnimationZoomFromStartPoint;
    case PopupAnchorAlongOriginatingView:
        return PopupAnimationSlideFromRight;
    // Takes the centred and top anchors, and also numbers outside the enum, which a plain unsigned
    // can hold.
    default:
        return PopupAnimationZoom;
    }
}

namespace {

// Written by the animator of a presentation and read by the separate animator of the dismissal, so
// a member of either would not carry it over.
QPoint g_popupStartPoint;

} // namespace

// --- Presentation controller ---

PopupViewPresentationController::PopupViewPresentationController(kit::ViewController *presented,
                                                                 kit::ViewController *presenting)
    : CustomPresentationController(presented, presenting)
{
}

// Prefers the presented controller's coordinator and falls back to the presenting one's. Callers
// must accept null: they then set the dimming's alpha at once instead of fading it.
kit::TransitionCoordinator *PopupViewPresentationController::coordinator() const
{
    if (kit::ViewController *presented = presentedViewController())
        if (kit::TransitionCoordinator *coordinator = presented->transitionCoordinator())
            return coordinator;
    kit::ViewController *presenting = presentingViewController();
    return presenting ? presenting->transitionCoordinator() : nullptr;
}

void PopupViewPresentationController::presentationTransitionWillBegin()
{
    QWidget *container = containerView();
    if (!container)
        return;
    // With all four margins flexible and the size fixed, a change of the container's size goes
    // into the space around the popup.
    if (QWidget *presented = presentedView())
        kit::view::setAutoresizingMask(presented, kit::view::FlexibleLeftMargin | kit::view::FlexibleRightMargin |
                                                      kit::view::FlexibleTopMargin | kit::view::FlexibleBottomMargin);
    kit::DimmingView *dimming = dimmingView();
    kit::view::setFrame(dimming, container->rect());
    kit::view::setAutoresizingMask(dimming, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    kit::view::addSubview(container, dimming);

    // The recognizer must not keep this controller alive: the kit keeps the presentation.
    std::weak_ptr<kit::PresentationController> weak = weak_from_this();
    kit::addGestureRecognizer(dimming, std::make_shared<kit::TapGestureRecognizer>([weak](kit::GestureRecognizer &) {
        if (auto self = std::static_pointer_cast<PopupViewPresentationController>(weak.lock()))
            self->dimmingViewTapped();
    }));

    // The skin's colour stays only when there is no delegate. With one, its answer replaces the
    // colour, and an empty answer becomes transparent.
    QColor colour = SkinManager::defaultManager().colors().popupBackgroundColor();
    if (PopupViewPresentationControllerDelegate *delegate = popupDelegate())
        colour = delegate->backgroundColorForPopup(presentedViewController()).value_or(QColor(Qt::transparent));
    dimming->setColour(colour);

    // The fade needs 0 as its starting value. The dimming may be gone by the time the block runs,
    // so the block holds it through a guarded pointer.
    kit::view::setAlpha(dimming, 0);
    if (kit::TransitionCoordinator *transition = coordinator()) {
        QPointer<kit::DimmingView> guard = dimming;
        transition->animateAlongsideTransition([guard](kit::TransitionContext &) {
            if (guard)
                kit::view::setAlpha(guard, 1);
        });
    } else {
        kit::view::setAlpha(dimming, 1);
    }
}

// Takes the dimming to alpha 0 alongside the popup's exit, or at once without a coordinator. This
// method only makes it invisible; it does not take it out of the container.
void PopupViewPresentationController::dismissalTransitionWillBegin()
{
    QPointer<kit::DimmingView> guard = dimmingView();
    if (kit::TransitionCoordinator *transition = coordinator()) {
        transition->animateAlongsideTransition([guard](kit::TransitionContext &) {
            if (guard)
                kit::view::setAlpha(guard, 0);
        });
    } else {
        kit::view::setAlpha(guard, 0);
    }
}

QRect PopupViewPresentationController::frameOfPresentedViewInContainerView() const
{
    if (PopupViewPresentationControllerDelegate *delegate = popupDelegate()) {
        // The delegate's hook takes a non-const controller, while this override has to be const.
        auto *self = const_cast<PopupViewPresentationController *>(this);
        // Only a missing answer falls through to the desired frame. A zero rectangle is an answer
        // too and is returned as it is.
        if (std::optional<QRect> rect =
                delegate->popupViewPresentationControllerRectForPopupForTraitCollection(self, traitCollection()))
            return *rect;
    }
    return m_desiredFrame;
}

void PopupViewPresentationController::viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator)
{
    CustomPresentationController::viewWillTransitionToSize(size, coordinator);
    std::weak_ptr<kit::PresentationController> weak = weak_from_this();
    // The frame is worked out inside the block, so the delegate is asked with the traits of that
    // moment and the popup moves together with the size change. Without an answer from the
    // delegate the popup goes to the desired frame again.
    coordinator.animateAlongsideTransition([weak](kit::TransitionContext &) {
        auto self = weak.lock();
        if (QWidget *presented = self ? self->presentedView() : nullptr)
            kit::view::setFrame(presented, self->frameOfPresentedViewInContainerView());
    });
}

void PopupViewPresentationController::dimmingViewTapped()
{
    kit::ViewController *presented = presentedViewController();
    if (!presented)
        return;
    // The presentation is torn down before the dismissal's completion runs: the screen is
    // reached through the delegate (held weakly) rather than through this controller.
    kit::DelegateRef<PopupViewPresentationControllerDelegate> screen = m_popupDelegate;
    // The popup's own delegate hears nothing: a tap outside closes it without a cancel.
    presented->dismiss(true, [screen] {
        if (PopupViewPresentationControllerDelegate *delegate = screen.get())
            delegate->clearPopupTransitioningDelegate();
    });
}

// --- Animator ---

QPoint PopupViewControllerAnimator::startPoint()
{
    return g_popupStartPoint;
}

double PopupViewControllerAnimator::transitionDuration(kit::TransitionContext *)
{
    // Serves both directions despite the member's name: the dismissal's factory method fills it as
    // well.
    return m_presentingDuration;
}

void PopupViewControllerAnimator::animateTransition(kit::TransitionContext &context)
{
    // The popup is the arriving side of a presentation and the leaving side of a dismissal, so
    // both lookups name the popup either way.
    kit::ViewController *animated = context.viewController(m_isPresentation ? kit::TransitionKey::To : kit::TransitionKey::From);
    QWidget *view = context.view(m_isPresentation ? kit::TransitionKey::To : kit::TransitionKey::From);
    QWidget *container = context.containerView();
    if (!view || !container) {
        // With nothing to animate, the transition still has to be reported as complete, or it
        // would stay open.
        context.completeTransition(true);
        return;
    }
    // The plain frame is settled before any transform is applied, because the offsets below are
    // computed from it.
    kit::view::setFrame(view, context.finalFrame(animated));
    const QRect frame = kit::view::frame(view);
    if (m_isPresentation) {
        kit::view::addSubview(container, view);
        // Stored before the zoom case recentres the view, so it keeps the left edge the delegate
        // or the desired frame gave.
        g_popupStartPoint = frame.topLeft();
    }

    // About the view's centre, as the kit's transforms are.
    QTransform transform;
    switch (m_animationType) {
    case PopupAnimationSlideFromRight:
        // A whole container width puts the popup past the right edge: in a container 1000 wide, a
        // popup at x 700 starts at 1700.
        transform = QTransform::fromTranslate(container->width(), 0);
        break;
    case PopupAnimationZoomFromStartPoint: {
        // The popup rests horizontally centred, and only its zoom point comes from the stored
        // start. With a container 1000 wide and a frame at x 600, width 200, the centred left edge
        // is 400 and the centre 500. The shift is 600 - 500 = 100, so the shrunken view sits at x
        // 600. The vertical position does not change.
        QRect centred = frame;
        centred.moveLeft((container->width() - frame.width()) / 2);
        kit::view::setFrame(view, centred);
        const double shift = g_popupStartPoint.x() - (centred.x() + centred.width() / 2.0);
        transform = QTransform(0.001, 0, 0, 0.001, shift, 0);
        break;
    }
    case PopupAnimationZoom:
    default:
        // The scale is tiny but not 0, which keeps the matrix invertible: a popup 400 wide shrinks
        // to 0.4.
        transform = QTransform::fromScale(0.001, 0.001);
        break;
    }
    const bool presenting = m_isPresentation;
    // Sets the starting state; the animation block below applies the opposite one, so one
    // transform serves both entry and exit.
    kit::view::setTransform(view, presenting ? transform : QTransform());

    QPointer<QWidget> guard = view;
    std::weak_ptr<kit::TransitionContext> weakContext = context.weak_from_this();
    kit::animateWithSpring(
        transitionDuration(&context), 0, 300, 5,
        kit::AnimationOptionAllowUserInteraction | kit::AnimationOptionBeginFromCurrentState,
        [guard, presenting, transform] {
            if (guard)
                kit::view::setTransform(guard, presenting ? QTransform() : transform);
        },
        [guard, presenting, weakContext](bool) {
            // A dismissed view leaves the container before the transition is reported complete; a
            // presented one stays. The context is held weakly, so completion is skipped if it is
            // already gone.
            if (!presenting && guard)
                kit::view::removeFromSuperview(guard);
            if (auto locked = weakContext.lock())
                locked->completeTransition(true);
        });
}

// --- Transitioning ---

kit::Ref<kit::PresentationController> PopupViewControllerTransitioning::presentationControllerForPresentedViewController(
    kit::ViewController *presented, kit::ViewController *presenting, kit::ViewController *)
{
    auto controller = std::make_shared<PopupViewPresentationController>(presented, presenting);
    // The frame is copied here, so it has to be set on the transitioning object before presenting;
    // a later change does not reach this controller.
    controller->setDesiredFrame(m_desiredFrame);
    controller->setPopupDelegate(popupDelegate());
    return controller;
}

kit::Ref<PopupViewControllerAnimator> PopupViewControllerTransitioning::animationController()
{
    // A new animator for each transition keeps the direction, duration and type of one from
    // leaking into the next.
    return std::make_shared<PopupViewControllerAnimator>();
}

kit::Ref<kit::AnimatedTransitioning> PopupViewControllerTransitioning::animationControllerForPresentedController(
    kit::ViewController *presented, kit::ViewController *, kit::ViewController *)
{
    kit::Ref<PopupViewControllerAnimator> animator = animationController();
    // Without a delegate the animator keeps its defaults, a plain zoom with duration 0. The
    // presented controller's class is not checked here, unlike on dismissal.
    if (PopupViewPresentationControllerDelegate *delegate = popupDelegate()) {
        animator->setPresentingDuration(delegate->animationDurationForPopup(presented));
        animator->setAnimationType(delegate->animationTypeForPopup(presented));
    }
    animator->setIsPresentation(true);
    return animator;
}

kit::Ref<kit::AnimatedTransitioning> PopupViewControllerTransitioning::animationControllerForDismissedController(
    kit::ViewController *dismissed)
{
    if (!dynamic_cast<PopupViewController *>(dismissed))
        return nullptr;
    kit::Ref<PopupViewControllerAnimator> animator = animationController();
    if (PopupViewPresentationControllerDelegate *delegate = popupDelegate()) {
        // Duration and type are asked again rather than remembered from the presentation, so a
        // popup whose anchor changed while it was shown leaves by the new anchor's animation.
        animator->setPresentingDuration(delegate->animationDurationForPopup(dismissed));
        animator->setAnimationType(delegate->animationTypeForPopup(dismissed));
    }
    animator->setIsPresentation(false);
    return animator;
}
