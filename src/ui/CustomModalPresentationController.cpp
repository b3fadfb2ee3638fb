/*
 * Puts a half-black dimming view beneath a presented view and fades it along with the presenting
 * controller's transition. The dimming view is created on demand, added when presentation begins,
 * and taken out when a dismissal completes or a presentation does not. It is shared by all these
 * steps through a QPointer, so each of them copes with its having been deleted elsewhere.
 */
#include "ui/CustomModalPresentationController.h"

#include "platform/kit/View.h"
#include "platform/kit/ViewController.h"

CustomModalPresentationController::CustomModalPresentationController(kit::ViewController *presented,
                                                                     kit::ViewController *presenting)
    : kit::PresentationController(presented, presenting)
{
}

CustomModalPresentationController::~CustomModalPresentationController()
{
    // The pointer is null if the view was already deleted, for instance by a parent widget, and
    // deleting null does nothing.
    delete m_dimmingView.data();
}

kit::DimmingView *CustomModalPresentationController::dimmingView()
{
    if (!m_dimmingView) {
        m_dimmingView = new kit::DimmingView(QColor::fromRgbF(0, 0, 0, 0.5));
        m_dimmingView->setGeometry(containerView() ? containerView()->rect() : QRect());
        // Starts transparent, so that the fade in has somewhere to start from.
        kit::view::setAlpha(m_dimmingView, 0);
    }
    return m_dimmingView;
}

void CustomModalPresentationController::setDimmingView(kit::DimmingView *view)
{
    // Setting the same view again must not delete it. Any other value, null included, deletes the
    // old view first.
    if (m_dimmingView != view)
        delete m_dimmingView.data();
    m_dimmingView = view;
}

kit::TransitionCoordinator *CustomModalPresentationController::presentingCoordinator() const
{
    kit::ViewController *presenting = presentingViewController();
    return presenting ? presenting->transitionCoordinator() : nullptr;
}

void CustomModalPresentationController::presentationTransitionWillBegin()
{
    if (QWidget *container = containerView()) {
        kit::DimmingView *dimming = dimmingView();
        // The view may have been made earlier, when the container had another size or was absent,
        // so its frame is set again here.
        kit::view::setFrame(dimming, container->rect());
        kit::view::addSubview(container, dimming);
        // Added after the dimming, so that the presented view lies above it.
        if (QWidget *presented = presentedView())
            kit::view::addSubview(container, presented);
    }
    if (kit::TransitionCoordinator *coordinator = presentingCoordinator()) {
        // Without a container no dimming view is made here, so this may be null; the block then
        // does nothing.
        QPointer<kit::DimmingView> guard = m_dimmingView;
        coordinator->animateAlongsideTransition([guard](kit::TransitionContext &) {
            if (guard)
                kit::view::setAlpha(guard, 1);
        });
    }
}

void CustomModalPresentationController::presentationTransitionDidEnd(bool completed)
{
    // A completed presentation keeps its dimming until dismissal. Removal here does not delete the
    // view, so the controller can add it again.
    if (!completed && m_dimmingView)
        kit::view::removeFromSuperview(m_dimmingView);
}

void CustomModalPresentationController::dismissalTransitionWillBegin()
{
    // With no coordinator there is no fade, and the dimming keeps its alpha until it is removed.
    if (kit::TransitionCoordinator *coordinator = presentingCoordinator()) {
        QPointer<kit::DimmingView> guard = m_dimmingView;
        coordinator->animateAlongsideTransition([guard](kit::TransitionContext &) {
            if (guard)
                kit::view::setAlpha(guard, 0);
        });
    }
}

void CustomModalPresentationController::dismissalTransitionDidEnd(bool completed)
{
    if (completed && m_dimmingView)
        kit::view::removeFromSuperview(m_dimmingView);
}

QRect CustomModalPresentationController::frameOfPresentedViewInContainerView() const
{
    return containerView() ? containerView()->rect() : QRect();
}

void CustomModalPresentationController::viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator)
{
    kit::PresentationController::viewWillTransitionToSize(size, coordinator);
    // Reads the member directly, so a size change does not create a dimming view that was never
    // needed.
    QPointer<kit::DimmingView> guard = m_dimmingView;
    QPointer<QWidget> container = containerView();
    // The container's rectangle is read when the block runs, not when it is queued, so the dimming
    // takes the size of that moment. A container deleted meanwhile gives an empty frame.
    coordinator.animateAlongsideTransition([guard, container](kit::TransitionContext &) {
        if (guard)
            kit::view::setFrame(guard, container ? container->rect() : QRect());
    });
}
