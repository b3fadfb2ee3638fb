/*
 * Finds a Box folder's identifier and name by counting path segments from the end of the text; the
 * host check is separate.
 */
#include "templates/base/BoxFolderLinks.h"

#include <QStringList>

namespace BoxFolderLinks {

namespace {

struct Folder
{
    QString identifier;
    QString name;
};

Folder folderOf(const QString &text)
{
    QString joined = text;
    joined.replace(QStringLiteral("//"), QString());
    const QStringList segments = joined.split(QLatin1Char('/'));
    const qsizetype n = segments.size();
    if (n <= 4)
        return {};
    if (segments[n - 2] == QLatin1String("f") && segments[n - 1] == QLatin1String("0"))
        return {QStringLiteral("0"), QStringLiteral("Root folder")};
    if (segments[n - 3] == QLatin1String("f"))
        return {segments[n - 2], segments[n - 1]};
    return {};
}

} // namespace

bool isValidBoxUrl(const QString &text)
{
    return text.contains(kBoxWebAppHost, Qt::CaseSensitive);
}

QString boxFolderName(const QString &text)
{
    return folderOf(text).name;
}

QString boxFolderID(const QString &text)
{
    return folderOf(text).identifier;
}

} // namespace BoxFolderLinks
