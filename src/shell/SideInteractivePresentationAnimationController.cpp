/*
 * Drives a side panel's interactive transition from a screen-edge pan. Registration fixes the edge
 * and puts the recognizer on the navigation controller's view; each recognizer event then passes
 * through gestureHandler, which reads position and velocity, to handlePanState. There the start is
 * announced to the delegate, movement becomes progress, and the release finishes or cancels the
 * transition.
 */
#include "shell/SideInteractivePresentationAnimationController.h"

#include "platform/kit/NavigationController.h"
#include "platform/kit/ViewController.h"

#include <QWidget>

#include <algorithm>

SideInteractivePresentationAnimationController::SideInteractivePresentationAnimationController() = default;

SideInteractivePresentationAnimationController::~SideInteractivePresentationAnimationController()
{
    if (m_sideGesture && m_sideGesture->view())
        kit::removeGestureRecognizer(m_sideGesture->view(), m_sideGesture.get());
}

kit::ScreenEdgePanGestureRecognizer &SideInteractivePresentationAnimationController::sideGesture()
{
    if (!m_sideGesture) {
        // The view shares ownership of the recognizer, which may therefore outlive this
        // controller; the weak token keeps the handler from using a destroyed `this`.
        const std::weak_ptr<int> alive = m_alive;
        m_sideGesture = std::make_shared<kit::ScreenEdgePanGestureRecognizer>([this, alive](kit::GestureRecognizer &recognizer) {
            if (!alive.expired())
                gestureHandler(recognizer);
        });
    }
    return *m_sideGesture;
}

void SideInteractivePresentationAnimationController::registerEdgeGestureToViewController(kit::ViewController *controller,
                                                                                         kit::RectEdge edge)
{
    // The recognizer's edge and m_edges change together, even without a controller, because the
    // progress and release rules read m_edges.
    sideGesture().setEdges(edge);
    m_edges = edge;
    if (!controller)
        return;
    if (kit::NavigationController *navigation = controller->navigationController())
        kit::addGestureRecognizer(navigation->view(), m_sideGesture);
}

void SideInteractivePresentationAnimationController::sideGestureEnabled(bool enabled)
{
    sideGesture().setEnabled(enabled);
}

double SideInteractivePresentationAnimationController::progressFor(std::optional<kit::RectEdge> edges, double locationX,
                                                                   double referenceWidth)
{
    // Distance is measured from the edge the pan began at: in a view 400 wide, x 350 is 50
    // travelled from the right. An unset edge counts as right here.
    const double travelled = edges == kit::RectEdgeLeft ? locationX : referenceWidth - locationX;
    return std::clamp(travelled / PanTravel, 0.0, 1.0);
}

bool SideInteractivePresentationAnimationController::finishesOnRelease(std::optional<kit::RectEdge> edges, double velocityX,
                                                                       double progress)
{
    const bool left = edges == kit::RectEdgeLeft;
    const bool right = edges == kit::RectEdgeRight;
    // Any inward speed finishes, however little was uncovered: from the left edge, velocity 1 at
    // progress 0.1 is enough.
    if ((left && velocityX > 0) || (right && velocityX < 0))
        return true;
    // Moving back cancels only beyond CancelVelocity; a slower return, a still finger or an unset
    // edge is decided by progress, and exactly 0.5 finishes.
    if ((left && velocityX < -CancelVelocity) || (right && velocityX > CancelVelocity))
        return false;
    return progress >= 0.5;
}

void SideInteractivePresentationAnimationController::gestureHandler(kit::GestureRecognizer &recognizer)
{
    auto *pan = dynamic_cast<kit::PanGestureRecognizer *>(&recognizer);
    QWidget *reference = recognizer.view();
    if (!pan || !reference)
        return;
    handlePanState(recognizer.state(), pan->locationInView(reference).x(), pan->velocityInView(reference).x(),
                   reference->width());
}

void SideInteractivePresentationAnimationController::handlePanState(kit::GestureRecognizer::State state, double locationX,
                                                                    double velocityX, double referenceWidth)
{
    const double progress = progressFor(m_edges, locationX, referenceWidth);
    switch (state) {
    case kit::GestureRecognizer::State::Began:
        if (const auto delegate = presentingDelegate())
            delegate->sideInteractivePresentationAnimationControllerDidStartInteraction(this);
        break;
    case kit::GestureRecognizer::State::Changed:
        updateInteractiveTransition(progress);
        break;
    // A cancelled gesture is judged like a lifted finger, so it can still finish the transition.
    case kit::GestureRecognizer::State::Ended:
    case kit::GestureRecognizer::State::Cancelled:
        if (finishesOnRelease(m_edges, velocityX, progress))
            finishInteractiveTransition();
        else
            cancelInteractiveTransition();
        break;
    default:
        break;
    }
}
