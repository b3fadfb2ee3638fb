/*
 * Runs the dimming behind a presented panel through the whole presentation. The will-begin methods
 * queue fades on the presenting controller's coordinator, and the did-end methods take the dimming
 * out once it is no longer wanted. The controller owns the dimming view but tracks it with a
 * QPointer, since a parent widget may delete it first.
 */
#include "ui/CustomPresentationController.h"

#include "platform/kit/View.h"
#include "platform/kit/ViewController.h"

CustomPresentationController::CustomPresentationController(kit::ViewController *presented, kit::ViewController *presenting,
                                                           double dimming)
    : kit::PresentationController(presented, presenting), m_dimming(dimming)
{
}

CustomPresentationController::~CustomPresentationController()
{
    // Covers a dimming view that was made but never added to a container, which no parent would
    // delete.
    delete m_dimmingView.data();
}

kit::DimmingView *CustomPresentationController::dimmingView()
{
    if (!m_dimmingView) {
        // The darkness is part of the colour and the fade is the view's alpha. Transitions can
        // therefore run between 0 and 1 whatever m_dimming is: 0.3 at full alpha gives 30 percent
        // black.
        m_dimmingView = new kit::DimmingView(QColor::fromRgbF(0, 0, 0, m_dimming));
        m_dimmingView->setGeometry(containerView() ? containerView()->rect() : QRect());
        kit::view::setAlpha(m_dimmingView, 0);
    }
    return m_dimmingView;
}

void CustomPresentationController::setDimmingView(kit::DimmingView *view)
{
    // The old view is deleted only when it is being replaced; passing the current one leaves it
    // alive.
    if (m_dimmingView != view)
        delete m_dimmingView.data();
    m_dimmingView = view;
}

void CustomPresentationController::presentationTransitionWillBegin()
{
    QWidget *container = containerView();
    // Without a container nothing is added and no fade is queued.
    if (!container)
        return;
    kit::DimmingView *dimming = dimmingView();
    // Needed even for a new view's sake of one path: a view read before presentation kept the
    // bounds of that earlier moment.
    kit::view::setFrame(dimming, container->rect());
    kit::view::addSubview(container, dimming);
    if (QWidget *presented = presentedView())
        kit::view::addSubview(container, presented);
    kit::ViewController *presenting = presentingViewController();
    if (kit::TransitionCoordinator *coordinator = presenting ? presenting->transitionCoordinator() : nullptr) {
        // The guard is what the block holds, as the dimming can be deleted between queuing and
        // running.
        QPointer<kit::DimmingView> guard = dimming;
        coordinator->animateAlongsideTransition([guard](kit::TransitionContext &) {
            if (guard)
                kit::view::setAlpha(guard, 1);
        });
    }
}

void CustomPresentationController::presentationTransitionDidEnd(bool completed)
{
    // Undoes the adding done in presentationTransitionWillBegin when the panel did not stay.
    if (!completed && m_dimmingView)
        kit::view::removeFromSuperview(m_dimmingView);
}

void CustomPresentationController::dismissalTransitionWillBegin()
{
    kit::ViewController *presenting = presentingViewController();
    if (kit::TransitionCoordinator *coordinator = presenting ? presenting->transitionCoordinator() : nullptr) {
        // Goes through the accessor, so a dimming deleted earlier is replaced by a new transparent
        // one, on which the fade to 0 changes nothing.
        QPointer<kit::DimmingView> guard = dimmingView();
        coordinator->animateAlongsideTransition([guard](kit::TransitionContext &) {
            if (guard)
                kit::view::setAlpha(guard, 0);
        });
    }
}

void CustomPresentationController::dismissalTransitionDidEnd(bool completed)
{
    // A dismissal that was not completed keeps the dimming in place, because the panel is still
    // presented.
    if (completed && m_dimmingView)
        kit::view::removeFromSuperview(m_dimmingView);
}

QRect CustomPresentationController::frameOfPresentedViewInContainerView() const
{
    // The panel gets the container's full bounds, or an empty rectangle while there is no
    // container.
    return containerView() ? containerView()->rect() : QRect();
}

void CustomPresentationController::viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator)
{
    kit::PresentationController::viewWillTransitionToSize(size, coordinator);
    QPointer<kit::DimmingView> guard = m_dimmingView;
    QPointer<QWidget> container = containerView();
    // Resizing inside the block lets the dimming follow the container during the size change; both
    // pointers are guarded because either widget may be gone by then.
    coordinator.animateAlongsideTransition([guard, container](kit::TransitionContext &) {
        if (guard)
            kit::view::setFrame(guard, container ? container->rect() : QRect());
    });
}
