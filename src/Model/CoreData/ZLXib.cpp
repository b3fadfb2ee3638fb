#include "Model/CoreData/ZLXib.h"

#include "platform/foundation/FileLocations.h"

#include <QDir>
#include <QFileInfo>

QByteArray ZLXib::nibData() const
{
    return xibData();
}

QString ZLXib::nibsFolder()
{
    const QString documents = platform::FileLocations::documentsFolder();
    const QString folder = QDir(documents).filePath(QStringLiteral("nibs"));
    if (!QFileInfo::exists(folder))
        QDir(documents).mkdir(QStringLiteral("nibs"));
    return folder;
}

std::optional<platform::Bundle> ZLXib::nibsBundle()
{
    const QString documents = platform::FileLocations::documentsFolder();
    const QFileInfo info(documents);
    if (!info.isDir() || !info.isReadable())
        return std::nullopt;
    return platform::Bundle(documents);
}
