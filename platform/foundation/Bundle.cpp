#include "platform/foundation/Bundle.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <memory>

#ifndef ZENLARK_SOURCE_RESOURCES
#define ZENLARK_SOURCE_RESOURCES ""
#endif

namespace platform {

namespace {

QMutex &bundleMutex()
{
    static QMutex m;
    return m;
}

std::unique_ptr<Bundle> &mainBundle()
{
    static std::unique_ptr<Bundle> bundle;
    return bundle;
}

QString findResources()
{
    const QString env = qEnvironmentVariable("ZENLARK_RESOURCES");
    if (!env.isEmpty())
        return env;
    QStringList candidates;
    if (QCoreApplication::instance()) {
        const QString dir = QCoreApplication::applicationDirPath();
        candidates << dir + QStringLiteral("/resources") << dir + QStringLiteral("/../share/zenlark/resources");
    }
    candidates << QStringLiteral(ZENLARK_SOURCE_RESOURCES);
    for (const QString &c : std::as_const(candidates))
        if (!c.isEmpty() && QFileInfo::exists(c + QStringLiteral("/Info.plist")))
            return QDir::cleanPath(c);
    return QStringLiteral(ZENLARK_SOURCE_RESOURCES);
}

} // namespace

Bundle &Bundle::main()
{
    QMutexLocker lock(&bundleMutex());
    if (!mainBundle())
        mainBundle() = std::make_unique<Bundle>(findResources());
    return *mainBundle();
}

void Bundle::setMainPath(const QString &path)
{
    QMutexLocker lock(&bundleMutex());
    mainBundle() = std::make_unique<Bundle>(path.isEmpty() ? findResources() : path);
}

Bundle::Bundle(QString path) : m_path(std::move(path))
{
    const QString infoPath = m_path + QStringLiteral("/Info.plist");
    if (!QFileInfo::exists(infoPath))
        return;
    Error error;
    const QVariant info = PropertyList::fromFile(infoPath, &error);
    if (error)
        ZLOG_ERROR(QStringLiteral("information list unreadable: %1").arg(error.localizedDescription()));
    m_info = info.toMap();
}

bool Bundle::boolForInfoDictionaryKey(const QString &key) const
{
    const QVariant v = m_info.value(key);
    if (v.typeId() == QMetaType::QString) {
        const QString text = v.toString().trimmed().toLower();
        return text == QLatin1String("yes") || text == QLatin1String("true") || text == QLatin1String("1");
    }
    return v.toBool();
}

QString Bundle::pathForResource(const QString &name, const QString &extension, const QString &subdirectory) const
{
    if (name.isEmpty() || name.contains(QLatin1String("..")))
        return {};
    const QString fileName = extension.isEmpty() ? name : name + QLatin1Char('.') + extension;
    if (!subdirectory.isEmpty()) {
        if (subdirectory.contains(QLatin1String("..")))
            return {};
        const QString path = m_path + QLatin1Char('/') + subdirectory + QLatin1Char('/') + fileName;
        return QFileInfo(path).isFile() ? path : QString();
    }
    const QString top = m_path + QLatin1Char('/') + fileName;
    if (QFileInfo(top).isFile())
        return top;
    QMutexLocker lock(&m_index->mutex);
    if (!m_index->filesByName) {
        QHash<QString, QString> files;
        // A package may lend folders as links (a development tree's resources): follow them, as
        // the platform's bundle lookup does; the iterator skips links that loop.
        QDirIterator it(m_path, QDir::Files, QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!files.contains(it.fileName()))
                files.insert(it.fileName(), path);
        }
        m_index->filesByName = std::move(files);
    }
    return m_index->filesByName->value(fileName);
}

} // namespace platform
