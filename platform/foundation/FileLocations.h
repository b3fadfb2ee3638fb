#pragma once

#include <QByteArray>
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

    // Replaces the file at `path` with `data` in one step (a reader sees the old or the new
    // bytes, never a mix; its folder is made when missing). A file that already holds exactly
    // these bytes is left alone: most of what a start writes (settings, shortcut lists, the
    // crash report) is what the last start wrote, and each replacement costs a flush to disk.
    // `errorText` says why a write failed.
    [[nodiscard]] static bool writeAtomically(const QString &path, const QByteArray &data, QString *errorText = nullptr);
    // Writes `data` to `path` in one step as a file only its owner may read and write (an
    // outgoing mail, a saved contact). `errorText` says why a write failed.
    [[nodiscard]] static bool writePrivately(const QString &path, const QByteArray &data, QString *errorText = nullptr);
};

} // namespace platform
