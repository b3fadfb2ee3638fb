#pragma once

#include "shell/SideDirection.h"

#include "ui/ZLAlertBaseViewController.h"

#include "platform/kit/GestureRecognizer.h"

#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class SideInteractivePresentationAnimationController;

// A panel that slides in over the main screen from one side: a strip at that edge holds its menu
// and the rest of the screen is a catcher whose tap closes it. A drag towards its edge pulls it
// back out; Escape closes it. The panels differ only in their side, their strip's width and
// what the strip holds.
class SidePanelViewController : public ZLAlertBaseViewController
{
public:
    // Moving back faster than this (points per second) against a release snaps the panel back.
    static constexpr double CancelVelocity = 50;

    // The slide distances are the animator's, per horizontal size class (see
    // SidePresentationAnimationController).
    SidePanelViewController(SideDirection side, std::optional<double> regularSlideDistance,
                            std::optional<double> compactSlideDistance);
    ~SidePanelViewController() override;

    SideDirection side() const { return m_side; }
    // The strip's width, which a drag crosses to close the panel.
    virtual double travelWidth() const = 0;

    kit::PanGestureRecognizer &panGesture();
    // The first screen of the navigation embedded in the strip, once the panel's view has loaded.
    kit::ViewController *stripMenu() const;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    bool closeOnEscape() override;

    void done();

    void handlePan(kit::GestureRecognizer &recognizer);
    // The pan's steps with what the recognizer reports in the panel's view: the horizontal
    // translation and velocity.
    void handlePanState(kit::GestureRecognizer::State state, double translationX, double velocityX);
    // How far a drag of `translationX` towards the panel's side has carried the dismissal, 0 to 1.
    double dismissalProgress(double translationX) const;

    kit::Ref<kit::AnimatedTransitioning> animatorForPresent() override;
    kit::Ref<kit::AnimatedTransitioning> animatorForDismiss() override;
    kit::Ref<kit::InteractiveTransitioning> interactionControllerForPresentation(kit::AnimatedTransitioning *animator) override;
    kit::Ref<kit::InteractiveTransitioning> interactionControllerForDismissal(kit::AnimatedTransitioning *animator) override;

    // A fresh edge-pan controller for the presenter to register on the panel's edge.
    static std::shared_ptr<SideInteractivePresentationAnimationController> presentationInteractionController();

    // Gives `panel` its view: the strip (named `stripName`, where the embed segue puts the menu)
    // at the panel's side and the catcher (named `outsideName`) over the rest.
    // `layoutOverStrip` places what lies over the strip, after every resize. Answers the strip.
    static QWidget *loadPanelView(SidePanelViewController &panel, const QString &stripName, const QString &outsideName,
                                  std::function<void(const QRect &strip)> layoutOverStrip = {});

private:
    kit::Ref<kit::AnimatedTransitioning> makeAnimator(bool presenting);
    // The sign that turns a horizontal motion into one towards the panel's side.
    double towardsSide() const { return rawValue(m_side); }

    const SideDirection m_side;
    const std::optional<double> m_regularSlideDistance;
    const std::optional<double> m_compactSlideDistance;
    kit::Ref<kit::PanGestureRecognizer> m_panGesture;
};
