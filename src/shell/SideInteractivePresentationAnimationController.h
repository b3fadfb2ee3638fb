#pragma once

#include "platform/kit/GestureRecognizer.h"
#include "platform/kit/Transition.h"

#include <memory>
#include <optional>

class SideInteractivePresentationAnimationController;
namespace kit {
class ViewController;
}

// Told that a pan at a registered screen edge has begun; it presents the panel that the pan
// then drives.
class SideInteractiveControllerPresentingDelegate
{
public:
    virtual ~SideInteractiveControllerPresentingDelegate() = default;
    virtual void sideInteractivePresentationAnimationControllerDidStartInteraction(
        SideInteractivePresentationAnimationController *controller) = 0;
};

// A pan from a screen edge that drags a side panel in; also usable bare, driven by a panel's own
// pan through update, finish and cancel.
class SideInteractivePresentationAnimationController : public kit::PercentDrivenInteractiveTransition
{
public:
    // The travel of a full slide, the same for both panels.
    static constexpr double PanTravel = 310;
    // Moving back faster than this (points per second) undoes the slide.
    static constexpr double CancelVelocity = 50;

    SideInteractivePresentationAnimationController();
    ~SideInteractivePresentationAnimationController() override;

    std::shared_ptr<SideInteractiveControllerPresentingDelegate> presentingDelegate() const { return m_presentingDelegate.lock(); }
    void setPresentingDelegate(const std::shared_ptr<SideInteractiveControllerPresentingDelegate> &delegate)
    {
        m_presentingDelegate = delegate;
    }
    std::optional<kit::RectEdge> edges() const { return m_edges; }

    // Watches `edge` of the screen through the controller's navigation container, when it has one.
    void registerEdgeGestureToViewController(kit::ViewController *controller, kit::RectEdge edge);
    void sideGestureEnabled(bool enabled);
    kit::ScreenEdgePanGestureRecognizer &sideGesture();
    void gestureHandler(kit::GestureRecognizer &recognizer);

    // The pan's steps with the values the recognizer reports: the touch's x and horizontal
    // velocity in the reference view of `referenceWidth`.
    void handlePanState(kit::GestureRecognizer::State state, double locationX, double velocityX, double referenceWidth);
    // Progress of a pan at `locationX`: from the left edge, or from the right one otherwise.
    static double progressFor(std::optional<kit::RectEdge> edges, double locationX, double referenceWidth);
    // Whether a released pan finishes the slide.
    static bool finishesOnRelease(std::optional<kit::RectEdge> edges, double velocityX, double progress);

private:
    std::weak_ptr<SideInteractiveControllerPresentingDelegate> m_presentingDelegate;
    std::optional<kit::RectEdge> m_edges;
    kit::Ref<kit::ScreenEdgePanGestureRecognizer> m_sideGesture;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
