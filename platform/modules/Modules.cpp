#include "platform/modules/Modules.h"

#include "platform/foundation/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutexLocker>
#include <QRecursiveMutex>

#include <dlfcn.h>

namespace platform::modules {

namespace {

QString &folderOverride()
{
    static QString override;
    return override;
}

// Loaded modules stay loaded: their code backs objects the process keeps.
QHash<QString, Interface *> &loadedModules()
{
    static QHash<QString, Interface *> loaded;
    return loaded;
}

Error moduleError(ErrorCode code, const QString &facility, const QString &reason)
{
    return Error(ErrorDomain, code,
                 QVariantMap{{Error::LocalizedDescriptionKey, QStringLiteral("The %1 could not be loaded.").arg(facility)},
                             {QStringLiteral("reason"), reason}});
}

// Names come from the code, but a name that could leave the folder is refused all the same.
bool isModuleName(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name)
        if (!(c.isLower() || c.isDigit() || c == QLatin1Char('-')) || c.unicode() > 127)
            return false;
    return true;
}

} // namespace

Interface::~Interface() = default;

QString folder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    const QString fromEnvironment = qEnvironmentVariable("ZENLARK_MODULE_PATH");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QStringLiteral(ZENLARK_MODULE_DIR);
}

void setFolder(const QString &folder)
{
    folderOverride() = folder;
}

QString path(const QString &name)
{
    return QDir(folder()).filePath(QStringLiteral("zenlark-%1.so").arg(name));
}

Error loadInterface(const QString &name, const QString &facility, Interface *&interface)
{
    // One load at a time, from whichever thread: the photo encoders of an upload ask for their
    // codec on workers. Recursive, so a module's entry may load another.
    static QRecursiveMutex mutex;
    const QMutexLocker lock(&mutex);
    interface = loadedModules().value(name);
    if (interface)
        return {};
    if (!isModuleName(name))
        return moduleError(NotFound, facility, QStringLiteral("%1 is not a module name").arg(name));
    const QString file = path(name);
    if (!QFileInfo(file).isFile()) {
        ZLOG_ERROR(QStringLiteral("The module %1 (%2) is missing: %3").arg(name, facility, file));
        return moduleError(NotFound, facility, QStringLiteral("no module file %1").arg(file));
    }
    // Every symbol is resolved now, so a module built against another executable fails here
    // rather than when a screen calls into it.
    void *handle = dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const QString reason = QString::fromLocal8Bit(dlerror());
        ZLOG_ERROR(QStringLiteral("The module %1 (%2) cannot be loaded: %3").arg(name, facility, reason));
        return moduleError(NotLoadable, facility, reason);
    }
    const QByteArray entryName = "zenlark_module_" + name.toLatin1().replace('-', '_');
    using Entry = Interface *(*)();
    auto entry = reinterpret_cast<Entry>(dlsym(handle, entryName.constData()));
    Interface *given = entry ? entry() : nullptr;
    if (!given) {
        ZLOG_ERROR(QStringLiteral("The module %1 (%2) has no entry %3").arg(name, facility, QString::fromLatin1(entryName)));
        dlclose(handle);
        return moduleError(NoEntry, facility, QStringLiteral("the module file %1 names no %2").arg(file, QString::fromLatin1(entryName)));
    }
    ZLOG(QStringLiteral("loaded the module %1 (%2)").arg(name, facility));
    loadedModules().insert(name, given);
    interface = given;
    return {};
}

} // namespace platform::modules
