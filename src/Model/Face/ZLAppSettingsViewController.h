#pragma once

#include "platform/kit/Ref.h"
#include "platform/kit/ViewController.h"
#include "platform/privacy/Privacy.h"

#include <map>

class QAction;

namespace kit {
class Switch;
}

// The app's own page of the system's privacy settings: one row for each protected resource the
// app has asked for, with the user's answer as a switch, on when the app may use it. Flipping a
// switch stores the new status at once, and the next request follows it.
class ZLAppSettingsViewController : public kit::ViewController
{
public:
    ZLAppSettingsViewController();

    // Makes the settings address open this page (over the top screen, in a navigation bar with
    // "Done") and lets the kit ask the user when a permission is not determined yet. The page
    // is the system's, outside the app's own screens: as a device's settings are reached from
    // its home screen whatever the app shows, the desktop reaches it with Ctrl+, at any time,
    // and from the window's menu.
    static void install();
    // The window menu's entry for the page; none before install().
    static QAction *windowMenuEntry();
    // Opens the page over whatever is on top; false when there is no screen to show it on.
    static bool show();
    // The question to the user: a kit alert over the top screen, "Don't Allow" or "OK".
    static void askForPermission(platform::privacy::Resource resource, platform::privacy::Privacy::Answer answer);

    // The row of a resource; none for one the app has never asked for.
    kit::Switch *switchFor(platform::privacy::Resource resource) const;

    void loadView() override;
    void viewWillAppear(bool animated) override;

private:
    void refresh();

    std::map<platform::privacy::Resource, kit::Switch *> m_switches;
    std::map<platform::privacy::Resource, QWidget *> m_rows;
    QWidget *m_nothingAsked = nullptr;
};
