#pragma once

#include "shell/MainScreenViewController.h"

#include "ui/ZLAlertBaseViewController.h"

#include "platform/kit/GestureRecognizer.h"

#include <memory>

class SettingsContainerViewController;
class SettingsTableViewController;
class SideInteractivePresentationAnimationController;

// What the settings menu tells the panel around it.
class SettingsInternalDelegate
{
public:
    virtual ~SettingsInternalDelegate() = default;
    virtual void settingsViewControllerDidSelectAction(SettingsTableViewController *menu, SettingsAction action) = 0;
};

// The settings panel: a strip at the right edge (330 points on a regular-width screen, the whole
// width on a compact one) that slides in over the main screen and holds the settings menu in
// its own navigation. It only relays the menu's choices; the main screen closes it and acts.
// A drag to the right, a tap beside the strip or Escape close it.
class SettingsContainerViewController : public ZLAlertBaseViewController,
                                        public SettingsInternalDelegate,
                                        public SettingsDelegateHolder
{
public:
    static inline const QString StoryboardName = MainScreenViewController::SettingsStoryboardName;
    static inline const QString Identifier = MainScreenViewController::SettingsPanelIdentifier;
    static inline const QString EmbedSegue = QStringLiteral("SettingsContainer");
    static constexpr double RegularTravel = 330;
    // A leftward release faster than this snaps the panel back.
    static constexpr double CancelVelocity = -50;

    SettingsContainerViewController();
    ~SettingsContainerViewController() override;

    std::shared_ptr<SettingsDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<SettingsDelegate> &delegate) override { m_delegate = delegate; }

    // The embedded menu, once the panel's view has loaded.
    SettingsTableViewController *settingsMenu() const;
    kit::PanGestureRecognizer &panGesture();

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void prepareForSegue(kit::StoryboardSegue &segue, const QVariant &sender) override;

    void done();
    void settingsViewControllerDidSelectAction(SettingsTableViewController *menu, SettingsAction action) override;

    void handlePan(kit::GestureRecognizer &recognizer);
    // The pan's steps with what the recognizer reports in the panel's view: the horizontal
    // translation and velocity.
    void handlePanState(kit::GestureRecognizer::State state, double translationX, double velocityX);
    // How far a drag of `translationX` has carried the dismissal, 0 to 1.
    double dismissalProgress(double translationX) const;
    // 330 on a regular-width screen, else the width of the panel's view.
    double travelWidth() const;

    kit::Ref<kit::AnimatedTransitioning> animatorForPresent() override;
    kit::Ref<kit::AnimatedTransitioning> animatorForDismiss() override;
    kit::Ref<kit::InteractiveTransitioning> interactionControllerForPresentation(kit::AnimatedTransitioning *animator) override;
    kit::Ref<kit::InteractiveTransitioning> interactionControllerForDismissal(kit::AnimatedTransitioning *animator) override;

    // A fresh edge-pan controller for the presenter to register on the right edge.
    static std::shared_ptr<SideInteractivePresentationAnimationController> presentationInteractionController();

    static void registerInterfaceFile();

private:
    kit::Ref<kit::AnimatedTransitioning> makeAnimator(bool presenting);

    kit::Ref<kit::PanGestureRecognizer> m_panGesture;
    std::weak_ptr<SettingsDelegate> m_delegate;
};
