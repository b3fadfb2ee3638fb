#include "platform/foundation/Bundle.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The package's files by name, in every folder below `root`. A package may lend folders as links
// (a development tree's resources): they are followed, as the platform's bundle lookup does, and
// a folder reached again (a link that loops) is read once. Hidden entries are left out. Where
// two folders hold one name, the shallower file answers, and among folders of one depth the
// first by name. Read with the system's directory calls: a start looks a package up before its
// first frame, and building file-information objects for each entry cost more than the rest.
QHash<QString, QString> filesBelow(const QString &root)
{
    QHash<QString, QString> files;
    std::set<std::pair<dev_t, ino_t>> seen;
    std::vector<QString> level{root};
    while (!level.empty()) {
        std::vector<QString> next;
        for (const QString &folder : level) {
            const QByteArray encoded = QFile::encodeName(folder);
            const int fd = ::open(encoded.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0)
                continue;
            struct stat folderInfo{};
            if (::fstat(fd, &folderInfo) != 0 || !seen.emplace(folderInfo.st_dev, folderInfo.st_ino).second) {
                ::close(fd);
                continue;
            }
            DIR *entries = ::fdopendir(fd);
            if (!entries) {
                ::close(fd);
                continue;
            }
            std::vector<std::pair<QString, bool>> found; // name, is a folder
            while (const dirent *entry = ::readdir(entries)) {
                if (entry->d_name[0] == '.')
                    continue;
                bool isFolder = entry->d_type == DT_DIR;
                if (entry->d_type != DT_REG && !isFolder) {
                    // A link (followed; a dangling one is no file) or a file system that does not
                    // tell the type.
                    struct stat info{};
                    if (::fstatat(fd, entry->d_name, &info, 0) != 0 || !(S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)))
                        continue;
                    isFolder = S_ISDIR(info.st_mode);
                }
                found.emplace_back(QFile::decodeName(entry->d_name), isFolder);
            }
            ::closedir(entries);
            std::sort(found.begin(), found.end());
            for (const auto &[name, isFolder] : found) {
                const QString path = folder + QLatin1Char('/') + name;
                if (isFolder)
                    next.push_back(path);
                else if (!files.contains(name))
                    files.insert(name, path);
            }
        }
        level = std::move(next);
    }
    return files;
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
    if (!m_index->filesByName)
        m_index->filesByName = filesBelow(m_path);
    return m_index->filesByName->value(fileName);
}

} // namespace platform
