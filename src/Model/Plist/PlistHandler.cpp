#include "Model/Plist/PlistHandler.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>

#include <sys/stat.h>

#include <optional>

namespace zlplisthandler {

// The format numbers a property-list reader reports: XML 100, binary 200, none 0.
unsigned long formatOf(const QByteArray &data)
{
    if (data.startsWith("bplist"))
        return 200;
    if (data.trimmed().startsWith("<"))
        return 100;
    return 0;
}

bool isNonEmptyText(const QVariant &value)
{
    return value.typeId() == QMetaType::QString && !value.toString().isEmpty();
}

bool isCompleteOrganizationServer(const QVariant &value)
{
    if (value.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap server = value.toMap();
    return isNonEmptyText(server.value(PlistHandler::ServerNameKey))
        && isNonEmptyText(server.value(PlistHandler::ServerUrlKey));
}

// The settings list is read for every server request (its address and its time-out), and
// reading and parsing the file each time was a seventh of a request's CPU. The parsed list is
// kept while the file it came from is unchanged: the same path, inode, size and modification
// and status-change times to the nanosecond (a write through QSaveFile puts a new file in place).
struct FileStamp
{
    QString path;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedSeconds = 0;
    long modifiedNanoseconds = 0;
    qint64 changedSeconds = 0;
    long changedNanoseconds = 0;

    bool operator==(const FileStamp &) const = default;
};

std::optional<FileStamp> stampOf(const QString &path)
{
    struct stat info{};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return FileStamp{path,
                     quint64(info.st_ino),
                     qint64(info.st_size),
                     qint64(info.st_mtim.tv_sec),
                     info.st_mtim.tv_nsec,
                     qint64(info.st_ctim.tv_sec),
                     info.st_ctim.tv_nsec};
}

struct ReadSettings
{
    QMutex mutex;
    std::optional<FileStamp> stamp;
    QVariantMap list;
};

ReadSettings &lastRead()
{
    static ReadSettings read;
    return read;
}

// The two places a read looks, worked out once per root folder and per package: the documents
// folder's path is made (and checked) for each call of userPlistPath, and the package's file is
// looked for on disk, where a read of unchanged settings needs no more than a stat of the file.
struct SettingsPaths
{
    QMutex mutex;
    QString root;
    QString user;
    QString package;
    QString packageResources;
};

SettingsPaths &settingsPaths()
{
    static SettingsPaths paths;
    return paths;
}

QString userSettingsPath()
{
    SettingsPaths &paths = settingsPaths();
    const QString root = platform::FileLocations::root();
    {
        QMutexLocker lock(&paths.mutex);
        if (!paths.user.isEmpty() && paths.root == root)
            return paths.user;
    }
    const QString user = PlistHandler::userPlistPath();
    QMutexLocker lock(&paths.mutex);
    paths.root = root;
    paths.user = user;
    return user;
}

// `lookAgain` when the path answered last no longer names a file.
QString packageSettingsPath(bool lookAgain)
{
    SettingsPaths &paths = settingsPaths();
    const platform::Bundle &bundle = platform::Bundle::main();
    const QString resources = bundle.resourcePath();
    {
        QMutexLocker lock(&paths.mutex);
        if (!lookAgain && !paths.package.isEmpty() && paths.packageResources == resources)
            return paths.package;
    }
    const QString package = bundle.pathForResource(QStringLiteral("Settings"), QStringLiteral("plist"));
    QMutexLocker lock(&paths.mutex);
    paths.packageResources = resources;
    paths.package = package;
    return package;
}

} // namespace zlplisthandler

QString PlistHandler::userPlistPath()
{
    return QDir(platform::FileLocations::documentsFolder()).filePath(QStringLiteral("Settings.plist"));
}

QVariantMap PlistHandler::getPlistDictionary()
{
    QString path = zlplisthandler::userSettingsPath();
    std::optional<zlplisthandler::FileStamp> stamp = zlplisthandler::stampOf(path);
    if (!stamp) {
        path = zlplisthandler::packageSettingsPath(false);
        stamp = zlplisthandler::stampOf(path);
        if (!stamp) {
            path = zlplisthandler::packageSettingsPath(true);
            stamp = zlplisthandler::stampOf(path);
        }
    }
    zlplisthandler::ReadSettings &read = zlplisthandler::lastRead();
    if (stamp) {
        QMutexLocker lock(&read.mutex);
        if (read.stamp && *read.stamp == *stamp)
            return read.list;
    }

    QByteArray data;
    QFile file(path);
    if (!path.isEmpty() && file.open(QIODevice::ReadOnly))
        data = file.readAll();

    platform::Error error;
    const QVariant list = platform::PropertyList::fromData(data, &error);
    if (list.typeId() != QMetaType::QVariantMap) {
        if (!error)
            error = platform::Error(platform::PropertyList::ErrorDomain, platform::PropertyList::ReadError,
                                    data.isEmpty() ? QStringLiteral("No settings list could be read")
                                                   : QStringLiteral("The settings list is not a dictionary"));
        ZLOG_ERROR(QStringLiteral("Error reading plist: %1, format: %2")
                       .arg(error.localizedDescription())
                       .arg(zlplisthandler::formatOf(data)));
        return {};
    }
    // Kept only when the file did not change while it was read.
    if (stamp && zlplisthandler::stampOf(path) == stamp) {
        QMutexLocker lock(&read.mutex);
        read.stamp = stamp;
        read.list = list.toMap();
    }
    return list.toMap();
}

void PlistHandler::WriteToPlistWithDictionary(const QVariantMap &dictionary)
{
    (void)writeToPlistWithDictionary(dictionary); // the writer logs its failures
}

platform::Error PlistHandler::writeToPlistWithDictionary(const QVariantMap &dictionary)
{
    const QString path = userPlistPath();
    const QVariantMap current = getPlistDictionary();

    QVariantMap merged;
    for (const QString &key : {RememberMeKey, ServerKey, TimeOutKey, ActionsAlertKey, ActionByMailKey, PlistVersionKey}) {
        if (dictionary.contains(key))
            merged.insert(key, dictionary.value(key));
        else if (current.contains(key))
            merged.insert(key, current.value(key));
    }
    if (zlplisthandler::isCompleteOrganizationServer(dictionary.value(OrganizationServerKey)))
        merged.insert(OrganizationServerKey, dictionary.value(OrganizationServerKey));
    else if (current.contains(OrganizationServerKey))
        merged.insert(OrganizationServerKey, current.value(OrganizationServerKey));

    platform::Error error;
    const QByteArray data = platform::PropertyList::toData(merged, platform::PropertyList::Format::Xml, &error);
    if (data.isEmpty()) {
        ZLOG_ERROR(QStringLiteral("Error in saveData: %1").arg(error.localizedDescription()));
        return error ? error
                     : platform::Error(platform::PropertyList::ErrorDomain, platform::PropertyList::ReadError,
                                       QStringLiteral("The settings could not be serialised"));
    }

    // The same settings again (each login screen states its server) leave the file untouched.
    {
        QFile existing(path);
        if (existing.open(QIODevice::ReadOnly) && existing.size() == data.size() && existing.readAll() == data)
            return {};
    }
    // Atomic, so that a reader sees either the old or the new file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        ZLOG_WARNING(QStringLiteral("Could not write %1: %2").arg(path, file.errorString()));
        return platform::Error(QStringLiteral("ZLSettings"), 1,
                               QStringLiteral("The settings could not be saved: %1").arg(file.errorString()));
    }
    return {};
}

QVariantMap PlistHandler::packageDefaults()
{
    const QString path = platform::Bundle::main().pathForResource(QStringLiteral("Settings"), QStringLiteral("plist"));
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return platform::PropertyList::fromData(file.readAll()).toMap();
}

void PlistHandler::turnRememberMe(bool rememberMe)
{
    WriteToPlistWithDictionary({{RememberMeKey, rememberMe}});
}

bool PlistHandler::updatePlistVersionIfNeeded(platform::Error *error)
{
    const QVariantMap old = getPlistDictionary();
    const QVariant version = old.value(PlistVersionKey);
    if (version.typeId() == QMetaType::QString && version.toString() == CurrentPlistVersion)
        return false;

    // The old file is never removed first: a write that failed after a removal lost the
    // server, the time-out and Remember me. The package defaults fill what the old file
    // lacks, as they would once it was gone.
    QVariantMap settings = packageDefaults();
    for (auto it = old.begin(); it != old.end(); ++it)
        settings.insert(it.key(), it.value());
    if (!zlplisthandler::isCompleteOrganizationServer(old.value(OrganizationServerKey))
        && zlplisthandler::isCompleteOrganizationServer(packageDefaults().value(OrganizationServerKey)))
        settings.insert(OrganizationServerKey, packageDefaults().value(OrganizationServerKey));
    settings.insert(PlistVersionKey, CurrentPlistVersion);
    const platform::Error written = writeToPlistWithDictionary(settings);
    platform::setError(error, written);
    return !written;
}
