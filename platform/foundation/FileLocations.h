#pragma once

#include <QString>

namespace platform {

// The folders the app keeps its files in, all under one root: the environment variable
// ZENLARK_HOME when set, else "zenlark" in the user's XDG data folder. Tests set their own root.
class FileLocations
{
public:
    static QString root();
    static void setRoot(const QString &path);

    // Each folder is created on first use.
    static QString documentsFolder(); // user-visible documents ("Documents")
    static QString cachesFolder();    // may be removed at any time ("Caches")
    static QString dataFolder();      // the app's own state ("Application Support")
};

} // namespace platform
