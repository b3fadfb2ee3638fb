// Draws the app's own artwork for the built-in images that screens name: the directory's
// avatars, the placeholders, the list rows' icons, the spinner's cloud, the picker's check
// mark, the slicer value rows' marks, the tile picker's placeholder airplane, the solid square that bars are drawn from, the survey's
// patch and welcome covers, the map's pins and the directions car, the collapsible headers' sort
// arrows, the map row's empty state, the flag and customer-category icons, the directory's swipe
// buttons, the items compositor's trash buttons, the activity log's details mark and the main screen's pending-actions bulb; and the sample publisher's customer logos and portraits of people. Run by hand when
// the artwork changes; the build uses the committed PNGs:
//
//     cmake --build build --target zenlark-draw-images
//     QT_QPA_PLATFORM=offscreen build/tools/images/zenlark-draw-images resources/images samples/publisher/images
//
// The drawing is deterministic: the same program gives the same pixels, and the test
// Artwork.CommittedPicturesAreTheGeneratorsOwn (tests/tools/images) fails when a committed picture
// differs from what this program draws.

#include "Artwork.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

using namespace artwork;

namespace {

bool write(const QDir &folder, const std::vector<NamedImage> &images)
{
    for (const NamedImage &entry : images) {
        const QString path = folder.filePath(entry.name);
        if (!entry.image.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s <output folder> [<sample publisher images folder>]\n", argv[0]);
        return 2;
    }
    if (!write(QDir(QString::fromLocal8Bit(argv[1])), builtInImages()))
        return 1;
    if (argc == 3 && !write(QDir(QString::fromLocal8Bit(argv[2])), samplePublisherImages()))
        return 1;
    return 0;
}
