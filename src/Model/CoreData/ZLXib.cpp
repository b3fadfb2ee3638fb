/*
 * Turns the card document stored with the entity into a nib loaded from a file. cardNib checks the
 * document and the identifier, writes the bytes into the nibs folder under the documents folder
 * and opens the result from there. Each failure on the way to the file gives an empty optional,
 * and a refused name or a failed write is also logged.
 */
#include "Model/CoreData/ZLXib.h"

#include "platform/foundation/FileLocations.h"
#include "platform/foundation/Log.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// The identifier comes from the server and becomes a file name: only letters, digits and a few
// marks that cannot leave the folder or name another one.
bool isSafeFileName(const QString &name)
{
    // Single dots pass the loop below, so a double one has to be refused here: "card.1" is
    // accepted, "a..b" and "a/b" are not.
    if (name.isEmpty() || name.contains(QStringLiteral("..")))
        return false;
    for (const QChar c : name)
        if (!c.isLetterOrNumber() && c != u'-' && c != u'_' && c != u'.' && c != u' ')
            return false;
    return true;
}

} // namespace

QByteArray ZLXib::nibData() const
{
    return xibData();
}

QString ZLXib::nibsFolder()
{
    const QString documents = platform::FileLocations::documentsFolder();
    const QString folder = QDir(documents).filePath(QStringLiteral("nibs"));
    // The folder is created on first use, so cardNib can write without preparing it.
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

std::optional<kit::Nib> ZLXib::cardNib() const
{
    const QByteArray document = nibData();
    if (document.isEmpty())
        return std::nullopt;
    const QString name = xibID();
    if (!isSafeFileName(name)) {
        ZLOG_WARNING(QStringLiteral("the card identifier \"%1\" cannot name a file").arg(name));
        return std::nullopt;
    }
    const QString path = QDir(nibsFolder()).filePath(name + QStringLiteral(".nib"));
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a short or
    // failed write leaves an earlier file of that name as it was. The file is written anew on each
    // call and follows the stored document.
    if (!file.open(QIODevice::WriteOnly) || file.write(document) != document.size() || !file.commit()) {
        ZLOG_WARNING(QStringLiteral("the card %1 cannot be written: %2").arg(path, file.errorString()));
        return std::nullopt;
    }
    return kit::Nib::withDocumentFile(path);
}
