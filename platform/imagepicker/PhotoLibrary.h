#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

#include "platform/foundation/Error.h"

namespace platform::imagepicker {

// One picture of the library folder.
struct PhotoLibraryItem
{
    QString path;     // canonical, inside the folder
    QString fileName; // shown as plain text
    QSize pixelSize;
};

// The photo library: the picture files of one folder. The folder is what the command line set
// (--photo-library), else $ZENLARK_PHOTO_LIBRARY, else the desktop's Pictures folder. Files that
// are no picture, empty, or larger than the reader's allocation limit are left out, and so are
// links that lead out of the folder. Safe to call from any thread.
class PhotoLibrary
{
public:
    // Decoding a picture may take at most this many megabytes.
    static constexpr int AllocationLimitMB = 256;

    static QString folder();
    // Empty restores the environment's choice.
    static void setFolder(const QString &folder);

    static std::vector<PhotoLibraryItem> list(const QString &folder);
    // The same in steps, for callers that read the headers side by side: the files of the
    // folder and the links that lead to a file inside it (no pixel size yet), unsorted...
    static std::vector<PhotoLibraryItem> listCandidates(const QString &folder);
    // ...whether one of them is a picture that may be shown (its pixel size set)...
    static bool inspect(PhotoLibraryItem &item);
    // ...and the order of names a person expects.
    static void sortItems(std::vector<PhotoLibraryItem> &items);
    // A picture scaled to fit `bound` (device pixels), decoded at that size where the format
    // allows; null when it cannot be read.
    static QImage readThumbnail(const QString &path, const QSize &bound);
    // The whole picture, turned upright by its orientation tag; null when it cannot be read.
    static QImage readImage(const QString &path);

    static inline const QString AlbumErrorDomain = QStringLiteral("ZLPhotoAlbumErrorDomain");
    enum AlbumError { AccessDenied = -3310, WriteFailed = -3311 };
    // Writes `image` into the library folder as a new PNG file, once the user allows access to
    // the photos. `completion` runs once on the main queue: a null error on success, else why not.
    static void writeToSavedPhotosAlbum(const QImage &image, std::function<void(const platform::Error &error)> completion);
};

} // namespace platform::imagepicker
