/*
 * Resolves the app's folders below one root and replaces files in a single step. The folder
 * getters work out the root afresh on each call, so a new override takes effect at the next one,
 * and then make the folder when it is missing. Both writers fill a temporary file that takes the
 * target's place on commit. Mutexes guard the override and the remembered folder paths.
 */
#include "platform/foundation/FileLocations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>
#include <QStandardPaths>

#include <sys/stat.h>

namespace platform {

namespace {

QMutex &rootMutex()
{
    static QMutex m;
    return m;
}

QString &overriddenRoot()
{
    static QString root;
    return root;
}

// The folder last made: asked for on every request (settings, user defaults), where a full
// mkpath costs more than the request's own work; a folder that has gone since is made again.
struct MadeFolder
{
    QMutex mutex;
    QString path;
};

bool isDirectory(const QString &path)
{
    struct stat info{};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

enum class Folder { Documents, Caches, Data, Count };

QString folder(const QString &name, Folder which)
{
    static MadeFolder made[int(Folder::Count)];
    const QString path = FileLocations::root() + QLatin1Char('/') + name;
    MadeFolder &last = made[int(which)];
    {
        QMutexLocker lock(&last.mutex);
        // The comparison catches a root that has moved since the last call, the stat a folder
        // deleted meanwhile.
        if (last.path == path && isDirectory(path))
            return path;
    }
    // Runs outside the lock, as making an existing folder again does no harm. A failure is not
    // remembered, so the next call tries again.
    if (QDir().mkpath(path)) {
        QMutexLocker lock(&last.mutex);
        last.path = path;
    }
    return path;
}

} // namespace

QString FileLocations::root()
{
    {
        QMutexLocker lock(&rootMutex());
        if (!overriddenRoot().isEmpty())
            return overriddenRoot();
    }
    const QString env = qEnvironmentVariable("ZENLARK_HOME");
    if (!env.isEmpty())
        return QDir::cleanPath(QDir(env).absolutePath());
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/zenlark");
}

void FileLocations::setRoot(const QString &path)
{
    QMutexLocker lock(&rootMutex());
    // An empty path drops the override. Others are stored as absolute, so a later change of
    // working directory does not move the root.
    overriddenRoot() = path.isEmpty() ? QString() : QDir::cleanPath(QDir(path).absolutePath());
}

QString FileLocations::documentsFolder()
{
    return folder(QStringLiteral("Documents"), Folder::Documents);
}

QString FileLocations::cachesFolder()
{
    return folder(QStringLiteral("Caches"), Folder::Caches);
}

QString FileLocations::dataFolder()
{
    return folder(QStringLiteral("Application Support"), Folder::Data);
}

bool FileLocations::writeAtomically(const QString &path, const QByteArray &data, QString *errorText)
{
    {
        QFile current(path);
        // Comparing sizes first avoids reading a file of another length. A missing file has size
        // 0, so with empty data the failed open leads on to the write.
        if (current.size() == data.size() && current.open(QIODevice::ReadOnly) && current.readAll() == data)
            return true;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit())
        return true;
    if (errorText)
        *errorText = file.errorString();
    return false;
}

// Unlike writeAtomically(), this expects the folder to exist.
bool FileLocations::writePrivately(const QString &path, const QByteArray &data, QString *errorText)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (errorText)
            *errorText = file.errorString();
        return false;
    }
    // Narrowed before the data is written, so the temporary file does not hold it under wider
    // permissions.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A failed write makes commit() fail, so it is caught there.
    file.write(data);
    if (!file.commit()) {
        if (errorText)
            *errorText = file.errorString();
        return false;
    }
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace platform
