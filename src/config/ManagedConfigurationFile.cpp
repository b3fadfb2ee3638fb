#include "config/ManagedConfigurationFile.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"

#include <QFileInfo>
#include <QFileSystemWatcher>

namespace {

// What the file holds now: a dictionary, nothing (no file), or nullopt when it exists but is
// unreadable, which keeps the last delivered configuration.
std::optional<std::optional<QVariantMap>> readManagedFile(const QString &path)
{
    if (!QFileInfo::exists(path))
        return std::optional<QVariantMap>();
    platform::Error error;
    const QVariant value = platform::PropertyList::fromFile(path, &error);
    if (error || value.typeId() != QMetaType::QVariantMap) {
        // The path is the administrator's; the file's content never reaches the log.
        ZLOG_WARNING(QStringLiteral("managed configuration %1 is no readable dictionary; keeping the last one")
                             .arg(path));
        return std::nullopt;
    }
    return std::optional<QVariantMap>(value.toMap());
}

} // namespace

ManagedConfigurationFile::ManagedConfigurationFile(QString path, QString defaultsKey)
    : m_path(std::move(path)), m_defaultsKey(std::move(defaultsKey))
{
}

ManagedConfigurationFile::~ManagedConfigurationFile() = default;

void ManagedConfigurationFile::load()
{
    if (const auto current = readManagedFile(m_path))
        deliver(*current);
}

void ManagedConfigurationFile::watch()
{
    if (m_watcher)
        return;
    m_watcher = new QFileSystemWatcher(this);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { changed(); });
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { changed(); });
    updateWatchedPaths();
    // The file may have changed between the first read and the start of the watch.
    load();
}

void ManagedConfigurationFile::changed()
{
    updateWatchedPaths();
    load();
}

void ManagedConfigurationFile::updateWatchedPaths()
{
    // A replaced or removed file leaves the watch, and a folder that did not exist yet could not
    // be watched: watch the file and its nearest existing folder again on every change.
    const QStringList previous = m_watcher->files() + m_watcher->directories();
    QStringList wanted;
    if (QFileInfo::exists(m_path))
        wanted << m_path;
    QString folder = QFileInfo(m_path).absolutePath();
    while (!QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).path();
        if (parent == folder)
            break;
        folder = parent;
    }
    wanted << folder;
    for (const QString &path : previous)
        if (!wanted.contains(path))
            m_watcher->removePath(path);
    for (const QString &path : wanted)
        if (!previous.contains(path))
            m_watcher->addPath(path);
}

void ManagedConfigurationFile::deliver(const std::optional<QVariantMap> &configuration)
{
    if (m_hasDelivered && m_delivered == configuration)
        return;
    m_hasDelivered = true;
    m_delivered = configuration;
    // Into the defaults' volatile domain: the configuration may hold client secrets, and the
    // defaults file is no place for them.
    platform::UserDefaults::standard().setVolatileValue(m_defaultsKey,
                                                        configuration ? QVariant(*configuration) : QVariant());
}
