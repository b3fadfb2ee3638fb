#include "templates/base/BoxFolderLinks.h"

#include <QStringList>
#include <QUrl>

namespace BoxFolderLinks {

namespace {

QString hostOfLink(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.contains(QLatin1Char(' ')))
        return {};
    QUrl url(trimmed, QUrl::StrictMode);
    if (url.isValid() && url.host().isEmpty() && url.scheme().isEmpty())
        url = QUrl(QStringLiteral("https://") + trimmed, QUrl::StrictMode);
    if (!url.isValid())
        return {};
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return {};
    return url.host().toLower();
}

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
    const QString host = hostOfLink(text);
    return !host.isEmpty() && (host == kBoxWebAppHost || host.endsWith(QLatin1Char('.') + kBoxWebAppHost));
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
