#pragma once

#include "platform/kit/Application.h"

#include <QString>

#include <optional>
#include <vector>

namespace platform::app {

// The home-screen shortcut items. They outlive the process: kept in "ShortcutItems.plist" of the
// data folder and restored at start-up, and written as the actions of a desktop entry, each of
// which starts the program with --shortcut and the item's launch argument (the text its user
// information holds under the launch-argument key). Main thread only.
class ShortcutItems
{
public:
    static void setLaunchArgumentKey(const QString &key);
    static QString launchArgumentKey();

    // Replaces the items: on the application object, in the file and in the desktop entry.
    static void set(std::vector<kit::ShortcutItem> items);
    static std::vector<kit::ShortcutItem> items();
    // Hands the kept items to the application object (at start-up).
    static void restore();

    // The kept item whose launch argument is `argument`; nothing when none is.
    static std::optional<kit::ShortcutItem> itemForLaunchArgument(const QString &argument);

    // Where the desktop entry is written: "zenlark.desktop" in the data folder unless set.
    static QString desktopEntryPath();
    static void setDesktopEntryPath(const QString &path);
    // The program the desktop entry starts: this executable unless set.
    static void setExecutablePath(const QString &path);

    // The desktop entry's text for these items. An item whose launch argument is empty or holds
    // a control character gets no action; every other text is quoted, so no item's data can
    // add to the command line or to the file.
    static QString desktopEntry(const std::vector<kit::ShortcutItem> &items, const QString &executable);

    static QString storePath();
};

} // namespace platform::app
