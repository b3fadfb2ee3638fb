/*
 * Lists, reads and saves the pictures of one folder. list() runs three steps that can also be
 * called apart: listCandidates() gathers files without decoding them, inspect() tells from header
 * and file end whether one can be shown, and sortItems() puts them in the order of their names.
 * Both read functions hold the size in the header against the same memory limit before they
 * decode. Saving asks for access to the photos, writes on a work queue and reports on the main
 * queue. The chosen folder is the one piece of shared state and has its own mutex.
 */
#include "platform/imagepicker/PhotoLibrary.h"

#include "platform/foundation/Dispatch.h"
#include "platform/privacy/Privacy.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMutex>
#include <QStandardPaths>

#include <algorithm>

namespace platform::imagepicker {

namespace {

QMutex &folderMutex()
{
    static QMutex mutex;
    return mutex;
}

QString &chosenFolder()
{
    static QString folder;
    return folder;
}

bool fitsAllocationLimit(const QSize &size)
{
    // Counts 4 bytes a pixel, in 64 bits because large sides would overflow an int: 12000 by 9000
    // makes 432,000,000 bytes, about 412 MB. A size the reader cannot tell is invalid and is
    // refused too.
    const qint64 bytes = qint64(size.width()) * qint64(size.height()) * 4;
    return size.isValid() && !size.isEmpty() && bytes <= qint64(PhotoLibrary::AllocationLimitMB) * 1024 * 1024;
}

// A JPEG cut short still decodes, grey below the cut: one whose end-of-image marker is missing
// from its last kilobyte counts as damaged.
bool looksComplete(const QString &path, const QByteArray &format)
{
    if (format != "jpeg" && format != "jpg")
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A file shorter than a kilobyte is read from its start, as the seek must not go below 0.
    const qint64 tail = std::min<qint64>(file.size(), 1024);
    if (!file.seek(file.size() - tail))
        return false;
    return file.read(tail).contains(QByteArray("\xFF\xD9", 2));
}

// Names as a person orders them, whatever the locale: runs of digits by their value ("a9"
// before "a10"), the rest without regard to case, and the exact text last.
bool naturalLess(const QString &a, const QString &b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a.at(ei).isDigit())
                ++ei;
            while (ej < b.size() && b.at(ej).isDigit())
                ++ej;
            QStringView da = QStringView(a).mid(i, ei - i), db = QStringView(b).mid(j, ej - j);
            // Leading zeros go, all but a last digit, so "007" equals "7" and "0" stays a number.
            // After that the longer run is the larger number and runs of equal length compare as
            // text, so no run is too long to convert: in "a9" and "a10" the lengths 1 and 2
            // decide.
            while (da.size() > 1 && da.front() == u'0')
                da = da.mid(1);
            while (db.size() > 1 && db.front() == u'0')
                db = db.mid(1);
            if (da.size() != db.size())
                return da.size() < db.size();
            if (const int c = da.compare(db); c != 0)
                return c < 0;
            i = ei;
            j = ej;
            continue;
        }
        const QChar ca = a.at(i).toCaseFolded(), cb = b.at(j).toCaseFolded();
        if (ca != cb)
            return ca < cb;
        ++i;
        ++j;
    }
    // One name has ended here and the one with less left comes first: "img" before "img1".
    if ((a.size() - i) != (b.size() - j))
        return (a.size() - i) < (b.size() - j);
    // Names that differ only in case or leading zeros get this far, such as "a07" and "a7". The
    // exact comparison gives them a fixed order, so two different names never tie.
    return a < b;
}

void prepareReader(QImageReader &reader)
{
    // With the automatic transform read() returns the picture upright, while size() still tells
    // the size as stored. That is why the callers swap the sides themselves.
    reader.setAutoTransform(true);
    reader.setAllocationLimit(PhotoLibrary::AllocationLimitMB);
}

} // namespace

QString PhotoLibrary::folder()
{
    {
        QMutexLocker lock(&folderMutex());
        // The choice made with setFolder() goes first, then the environment variable, then the
        // user's Pictures folder. Setting an empty folder brings back the other two.
        if (!chosenFolder().isEmpty())
            return chosenFolder();
    }
    const QString environment = qEnvironmentVariable("ZENLARK_PHOTO_LIBRARY");
    if (!environment.isEmpty())
        return environment;
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

void PhotoLibrary::setFolder(const QString &folder)
{
    QMutexLocker lock(&folderMutex());
    chosenFolder() = folder;
}

std::vector<PhotoLibraryItem> PhotoLibrary::list(const QString &folder)
{
    std::vector<PhotoLibraryItem> items;
    for (PhotoLibraryItem &candidate : listCandidates(folder))
        if (inspect(candidate))
            items.push_back(std::move(candidate));
    sortItems(items);
    return items;
}

std::vector<PhotoLibraryItem> PhotoLibrary::listCandidates(const QString &folder)
{
    std::vector<PhotoLibraryItem> items;
    // The canonical path is empty for a folder that does not exist. It is also free of links,
    // which the comparison with the link targets below depends on.
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty() || !QFileInfo(root).isDir())
        return items;
    const QFileInfoList entries = QDir(root).entryInfoList(QDir::Files | QDir::NoDotAndDotDot | QDir::Readable);
    items.reserve(size_t(entries.size()));
    for (const QFileInfo &entry : entries) {
        // A link may stand in the folder but lead anywhere: only what lies inside counts.
        const QString target = entry.isSymLink() ? entry.canonicalFilePath() : entry.absoluteFilePath();
        if (target.isEmpty())
            continue;
        if (entry.isSymLink()) {
            const QFileInfo resolved(target);
            // The target's parent must be the folder itself, so a link into one of its subfolders
            // is left out as well.
            if (resolved.absolutePath() != root || !resolved.isFile())
                continue;
        }
        // A link keeps its own name for display and sorting, but its path is the target's. The
        // size stays invalid until inspect() fills it in.
        items.push_back({target, entry.fileName(), QSize()});
    }
    return items;
}

bool PhotoLibrary::inspect(PhotoLibraryItem &item)
{
    if (QFileInfo(item.path).size() <= 0)
        return false;
    QImageReader reader(item.path);
    prepareReader(reader);
    if (!reader.canRead() || !looksComplete(item.path, reader.format()))
        return false;
    QSize size = reader.size();
    if (!fitsAllocationLimit(size))
        return false;
    // The quarter-turn bit is set for turns by 90 and by 270 degrees, so a picture stored as 4000
    // by 3000 is listed as 3000 by 4000 in both cases.
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        size.transpose();
    item.pixelSize = size;
    return true;
}

void PhotoLibrary::sortItems(std::vector<PhotoLibraryItem> &items)
{
    std::stable_sort(items.begin(), items.end(),
                     [](const PhotoLibraryItem &a, const PhotoLibraryItem &b) { return naturalLess(a.fileName, b.fileName); });
}

QImage PhotoLibrary::readThumbnail(const QString &path, const QSize &bound)
{
    QImageReader reader(path);
    prepareReader(reader);
    const QSize size = reader.size();
    if (!fitsAllocationLimit(size))
        return {};
    // The scaling is worked out on the upright shape: stored 4000 by 3000 with a quarter turn is
    // 3000 by 4000, which covers a bound of 150 by 150 at 150 by 200.
    QSize upright = size;
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        upright.transpose();
    // Filled, not fitted: the grid's square cells are covered, and the middle shows.
    QSize scaled = upright.scaled(bound, Qt::KeepAspectRatioByExpanding);
    // A picture smaller than the bound is kept at its own size and not enlarged.
    if (scaled.width() > upright.width() || scaled.height() > upright.height())
        scaled = upright;
    // The reader scales before it turns, so the size goes back to the stored orientation: 150 by
    // 200 is handed over as 200 by 150.
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        scaled.transpose();
    reader.setScaledSize(scaled);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage PhotoLibrary::readImage(const QString &path)
{
    QImageReader reader(path);
    prepareReader(reader);
    if (!fitsAllocationLimit(reader.size()))
        return {};
    return reader.read();
}

void PhotoLibrary::writeToSavedPhotosAlbum(const QImage &image, std::function<void(const platform::Error &error)> completion)
{
    // Every outcome goes through the main queue, even a failure known at once, so the completion
    // is run the same way each time. It may be empty.
    auto finish = [completion](const platform::Error &error) {
        platform::dispatch::Queue::main()->async([completion, error] {
            if (completion)
                completion(error);
        });
    };
    const platform::Error writeFailed(AlbumErrorDomain, WriteFailed, QStringLiteral("The picture could not be saved."));
    if (image.isNull()) {
        finish(writeFailed);
        return;
    }
    // The folder is settled before access is asked for, so a setFolder() during the question does
    // not redirect this save.
    const QString target = folder();
    platform::privacy::Privacy::requestAccess(platform::privacy::Resource::PhotoLibrary,
                                              [image, target, finish, writeFailed](bool granted) {
        if (!granted) {
            finish(platform::Error(AlbumErrorDomain, AccessDenied,
                                   QStringLiteral("This app does not have access to your photos.")));
            return;
        }
        platform::dispatch::Queue::global()->async([image, target, finish, writeFailed] {
            QDir dir(target);
            if (target.isEmpty() || !QDir().mkpath(target)) {
                finish(writeFailed);
                return;
            }
            const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
            // The stamp is exact to the second, so further pictures saved within it get "-1", "-2"
            // and so on before the extension. Opening the file is itself the test for a free name,
            // which keeps two saves running at once from taking the same one.
            for (int n = 0; n < 1000; ++n) {
                const QString name = n == 0 ? QStringLiteral("IMG_%1.png").arg(stamp)
                                            : QStringLiteral("IMG_%1-%2.png").arg(stamp).arg(n);
                QFile file(dir.filePath(name));
                // NewOnly: never over a picture already there.
                if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                    continue;
                // Buffered data may fail to reach the disk only at the flush, so success waits for
                // it. On failure the partial file is removed and does not turn up in the library.
                if (image.save(&file, "PNG") && file.flush()) {
                    finish({});
                } else {
                    file.remove();
                    finish(writeFailed);
                }
                return;
            }
            // Reached when no name could be opened, as in a folder that cannot be written to,
            // where all 1000 attempts fail.
            finish(writeFailed);
        });
    });
}

} // namespace platform::imagepicker
