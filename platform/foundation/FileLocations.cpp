#include "platform/foundation/FileLocations.h"

#include <QDir>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>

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

QString folder(const QString &name)
{
    const QString path = FileLocations::root() + QLatin1Char('/') + name;
    QDir().mkpath(path);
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
    overriddenRoot() = path.isEmpty() ? QString() : QDir::cleanPath(QDir(path).absolutePath());
}

QString FileLocations::documentsFolder()
{
    return folder(QStringLiteral("Documents"));
}

QString FileLocations::cachesFolder()
{
    return folder(QStringLiteral("Caches"));
}

QString FileLocations::dataFolder()
{
    return folder(QStringLiteral("Application Support"));
}

} // namespace platform
