#pragma once

#include "shell/MainScreenViewController.h"

#include "shell/SidePanelViewController.h"

#include <memory>

class SettingsContainerViewController;
class SettingsTableViewController;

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
class SettingsContainerViewController : public SidePanelViewController,
                                        public SettingsInternalDelegate,
                                        public SettingsDelegateHolder
{
public:
    static inline const QString StoryboardName = MainScreenViewController::SettingsStoryboardName;
    static inline const QString Identifier = MainScreenViewController::SettingsPanelIdentifier;
    static inline const QString EmbedSegue = QStringLiteral("SettingsContainer");
    static constexpr double RegularTravel = 330;

    SettingsContainerViewController();
    ~SettingsContainerViewController() override;

    std::shared_ptr<SettingsDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<SettingsDelegate> &delegate) override { m_delegate = delegate; }

    // The embedded menu, once the panel's view has loaded.
    SettingsTableViewController *settingsMenu() const;

    void prepareForSegue(kit::StoryboardSegue &segue, const QVariant &sender) override;

    void settingsViewControllerDidSelectAction(SettingsTableViewController *menu, SettingsAction action) override;

    // 330 on a regular-width screen, else the width of the panel's view.
    double travelWidth() const override;

    static void registerInterfaceFile();

private:
    std::weak_ptr<SettingsDelegate> m_delegate;
};
