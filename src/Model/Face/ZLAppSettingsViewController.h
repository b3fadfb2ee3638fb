#pragma once

#include "platform/kit/Ref.h"
#include "platform/kit/ViewController.h"
#include "platform/privacy/Privacy.h"

#include <map>

namespace kit {
class Switch;
}

// The app's own page of the system settings: one switch per protected resource, on when the
// app may use it. Flipping a switch stores the new status at once.
class ZLAppSettingsViewController : public kit::ViewController
{
public:
    ZLAppSettingsViewController();

    // Makes the settings address open this page (over the top screen, in a navigation bar with
    // "Done") and lets the kit ask the user when a permission is not determined yet.
    static void install();
    // The question to the user: a kit alert over the top screen, "Don't Allow" or "OK".
    static void askForPermission(platform::privacy::Resource resource, platform::privacy::Privacy::Answer answer);

    kit::Switch *switchFor(platform::privacy::Resource resource) const;

    void loadView() override;
    void viewWillAppear(bool animated) override;

private:
    void refresh();

    std::map<platform::privacy::Resource, kit::Switch *> m_switches;
};
