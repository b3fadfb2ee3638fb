#include "fuzz/FuzzTargets.h"
#include "fuzz/Utf8Check.h"

#include "browser/ZLBaseActivity.h"
#include "templates/base/TabContainerViewController.h"

#include "platform/foundation/FileNames.h"
#include "platform/net/Response.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace fuzz {

namespace {

[[noreturn]] void broken(const char *what, const QString &name)
{
    std::fprintf(stderr, "download name: %s: \"%s\"\n", what, name.toUtf8().constData());
    __builtin_trap();
}

// A name the cleaner may give: one plain component of whole characters, at most 200 bytes of
// UTF-8, nothing in front that a path or Qt would read otherwise, no control character.
void checkPlain(const QString &name)
{
    const QByteArray bytes = name.toUtf8();
    if (name.isEmpty())
        broken("empty", name);
    if (bytes.size() > platform::MaximumFileNameBytes)
        broken("longer than 200 bytes", name);
    if (name.startsWith(QLatin1Char('.')) || name.startsWith(QLatin1Char(':')))
        broken("hidden or a resource path", name);
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        broken("more than one component", name);
    if (name != name.trimmed())
        broken("blanks around", name);
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            broken("a lone surrogate", name);
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() < 0xa0))
            broken("a control character", name);
    }
    if (!isStrictUtf8(bytes))
        broken("no whole characters", name);
}

// The file can be made under that name, directly in the folder.
void checkStorable(const QString &folder, const QString &name)
{
    const QString path = ZLBaseActivity::uniquePath(folder, name);
    if (QFileInfo(path).absolutePath() != folder)
        broken("stored outside the folder", name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        broken("cannot be stored", name);
    file.close();
    QFile::remove(path);
}

} // namespace

int cleanDownloadName(const uint8_t *data, size_t size)
{
    static QTemporaryDir folder;
    // As a header reaches the reply: bytes read as Latin-1; the address's last segment and the
    // name as given (any text) too.
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    platform::net::Response response;
    response.url = QUrl(QStringLiteral("https://h.example/files/x"));
    response.headers.append({QByteArray("Content-Disposition"), bytes});
    const QString names[] = {response.suggestedFilename(), QString::fromUtf8(bytes),
                             QString::fromUtf16(reinterpret_cast<const char16_t *>(data), qsizetype(size / 2))};
    for (const QString &name : names) {
        const std::optional<QString> cleaned = platform::cleanedFileName(name);
        if (cleaned) {
            checkPlain(*cleaned);
            if (platform::cleanedFileName(*cleaned) != cleaned)
                broken("cleaned again it changes", *cleaned);
        }
        for (const QString &stored : {ZLBaseActivity::storedFileName({QStringLiteral("application/pdf"), name}),
                                      TabContainerViewController::storedFileName(name, QStringLiteral("application/pdf"))}) {
            checkPlain(stored);
            if (cleaned && stored != *cleaned)
                broken("the share sheet and the page links differ", stored);
            checkStorable(QDir(folder.path()).absolutePath(), stored);
        }
    }
    return 0;
}

} // namespace fuzz
