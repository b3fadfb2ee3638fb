#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <optional>

class QFileSystemWatcher;

// The property-list file in which a device administrator installs the managed configuration,
// delivered into the user defaults under one key while it exists.
//
// The file is watched across edits in place, replacement (a new file renamed over it, which ends
// the watch on the old one) and removal: the file and the folders above it are watched, and every
// change re-reads the file and watches it again. A file that exists but cannot be read as a
// dictionary (half written, malformed) keeps the configuration delivered last.
class ManagedConfigurationFile final : public QObject
{
public:
    ManagedConfigurationFile(QString path, QString defaultsKey);
    ~ManagedConfigurationFile() override;

    QString path() const { return m_path; }

    // Reads the file and delivers what it holds; callable on any thread.
    void load();
    // Starts watching; on the main thread, where the change signals are handled.
    void watch();

private:
    void changed();
    void updateWatchedPaths();
    void deliver(const std::optional<QVariantMap> &configuration);

    QString m_path;
    QString m_defaultsKey;
    QFileSystemWatcher *m_watcher = nullptr;
    std::optional<QVariantMap> m_delivered;
    bool m_hasDelivered = false;
};
