// The photo library's folder: what it lists and what it leaves out, and its grid.

#include "platform/foundation/Dispatch.h"
#include "platform/imagepicker/PhotoLibrary.h"
#include "platform/imagepicker/PhotoLibraryGridView.h"
#include "platform/kit/test/Harness.h"
#include "platform/kit/ViewController.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using platform::imagepicker::PhotoLibrary;
using platform::imagepicker::PhotoLibraryGridView;
using platform::imagepicker::PhotoLibraryItem;

// Two flat halves, the lower one 120 degrees further round the colour circle: seed 5 gives hue 305
// above and 425 - 360 = 65 below. The default size is the one the listing test expects of every
// item.
QImage picture(int seed, QSize size = QSize(320, 240))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((seed * 61) % 360, 140, 210));
    QPainter painter(&image);
    painter.fillRect(0, size.height() / 2, size.width(), size.height() / 2, QColor::fromHsv((seed * 61 + 120) % 360, 120, 120));
    return image;
}

// False when the file can't be opened or not all bytes are written. Empty data counts as written,
// 0 of 0 bytes, which is how empty.png is made. The file closes on return, so the next reader
// finds all of it.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The library is a subfolder of the temporary folder, so a test can put a file outside the library
// and still have it removed with the rest.
class PhotoLibraryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        base = std::make_unique<QTemporaryDir>(tests::dataRoot() + QStringLiteral("/photos-XXXXXX"));
        // A fatal failure in SetUp() keeps the test body from running, so no test works with an
        // empty folder path.
        ASSERT_TRUE(base->isValid());
        ASSERT_TRUE(QDir(base->path()).mkdir(QStringLiteral("library")));
        folder = base->filePath(QStringLiteral("library"));
    }
    // Plain joining, so the name may hold a subfolder as well, as in "sub/deeper.png".
    QString in(const QString &name) const { return folder + QLatin1Char('/') + name; }
    // Pictures among files that are none, a cut one, one too large to decode, links and a
    // subfolder.
    void makeMixedFolder()
    {
        ASSERT_TRUE(picture(1).save(in(QStringLiteral("b site.jpg")), "JPEG"));
        // a10 is written before a9, so the order of writing can't pass for the order expected of
        // the list.
        ASSERT_TRUE(picture(2).save(in(QStringLiteral("a10.png")), "PNG"));
        ASSERT_TRUE(picture(3).save(in(QStringLiteral("a9.png")), "PNG"));
        ASSERT_TRUE(picture(4).save(in(QStringLiteral("<b>markup<b>.png")), "PNG"));
        // Not pictures at all, or not any more.
        ASSERT_TRUE(writeFile(in(QStringLiteral("notes.jpg")), "meeting notes, not a photo"));
        ASSERT_TRUE(writeFile(in(QStringLiteral("empty.png")), QByteArray()));
        QByteArray jpeg;
        {
            // The inner scope closes the file once its bytes are read.
            QFile whole(in(QStringLiteral("b site.jpg")));
            ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
            jpeg = whole.readAll();
        }
        // The first half of a good JPEG starts like a picture, and must still be left out.
        ASSERT_TRUE(writeFile(in(QStringLiteral("cut.jpg")), jpeg.left(jpeg.size() / 2)));
        // A PNG whose header claims 60000 x 60000 pixels: past the reader's allocation limit.
        ASSERT_TRUE(writeFile(in(QStringLiteral("huge.png")),
                              QByteArray::fromHex("89504e470d0a1a0a0000000d494844520000ea600000ea60080600000080d275420000000049454e44ae426082")));
        // Links: one to a picture outside the folder, one inside.
        ASSERT_TRUE(picture(5).save(base->filePath(QStringLiteral("outside.png")), "PNG"));
        // A link counts by where it leads: the one to a picture outside the folder is left out,
        // the one to a9.png is listed under its own name.
        ASSERT_TRUE(QFile::link(base->filePath(QStringLiteral("outside.png")), in(QStringLiteral("link-out.png"))));
        ASSERT_TRUE(QFile::link(in(QStringLiteral("a9.png")), in(QStringLiteral("link-in.png"))));
        // Pictures in a subfolder are not listed; the library does not go down into it.
        ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("sub")));
        ASSERT_TRUE(picture(6).save(in(QStringLiteral("sub/deeper.png")), "PNG"));
    }
    // What must remain of makeMixedFolder(), in the library's order; the two have to be changed
    // together. Numbers in names compare by value, so a9 comes before a10, which a plain
    // comparison of characters would turn round.
    static QStringList mixedFolderPictures()
    {
        return {QStringLiteral("<b>markup<b>.png"), QStringLiteral("a9.png"), QStringLiteral("a10.png"), QStringLiteral("b site.jpg"),
                QStringLiteral("link-in.png")};
    }

    std::unique_ptr<QTemporaryDir> base;
    QString folder;
};

// Keeps the order of the items, so comparing two of these lists checks the sorting as well as the
// contents.
QStringList names(const std::vector<PhotoLibraryItem> &items)
{
    QStringList list;
    for (const PhotoLibraryItem &item : items)
        list << item.fileName;
    return list;
}

TEST_F(PhotoLibraryTest, ListsPicturesAndLeavesOutWhatIsNone)
{
    // An ASSERT in a helper only leaves the helper. This wrapper ends the test too, which would
    // otherwise go on with a half-filled folder.
    ASSERT_NO_FATAL_FAILURE(makeMixedFolder());

    const std::vector<PhotoLibraryItem> items = PhotoLibrary::list(folder);
    EXPECT_EQ(names(items), mixedFolderPictures());
    for (const PhotoLibraryItem &item : items) {
        // Both sides must have their links resolved, since the temporary folder itself may be
        // reached through one. The slash at the end keeps a sibling whose name merely starts with
        // the folder's from matching.
        EXPECT_TRUE(item.path.startsWith(QFileInfo(folder).canonicalFilePath() + QLatin1Char('/'))) << item.path.toStdString();
        EXPECT_EQ(item.pixelSize, QSize(320, 240));
    }
    // Decoding it would take 60000 x 60000 x 4 bytes, about 14 GB. Both readers answer with a null
    // image, even when only a small thumbnail is asked for.
    EXPECT_TRUE(PhotoLibrary::readImage(in(QStringLiteral("huge.png"))).isNull());
    EXPECT_TRUE(PhotoLibrary::readThumbnail(in(QStringLiteral("huge.png")), QSize(100, 100)).isNull());
    // A folder that isn't there gives an empty list, the same as one without pictures.
    EXPECT_TRUE(PhotoLibrary::list(in(QStringLiteral("missing"))).empty());
}

// A thumbnail covers its bound instead of fitting inside it: 1600 x 1200 for 200 x 200 shrinks by
// 200 / 1200 to about 267 x 200. The shorter side meets the bound and the longer one runs past it.
// A picture of 60 x 40, smaller than the bound, keeps its size.
TEST_F(PhotoLibraryTest, ThumbnailsCoverTheirBoundAtMostAtFullSize)
{
    ASSERT_TRUE(picture(1, QSize(1600, 1200)).save(in(QStringLiteral("big.jpg")), "JPEG"));
    ASSERT_TRUE(picture(2, QSize(60, 40)).save(in(QStringLiteral("small.png")), "PNG"));
    const QImage big = PhotoLibrary::readThumbnail(in(QStringLiteral("big.jpg")), QSize(200, 200));
    EXPECT_EQ(big.height(), 200);
    EXPECT_GE(big.width(), 200);
    const QImage small = PhotoLibrary::readThumbnail(in(QStringLiteral("small.png")), QSize(200, 200));
    EXPECT_EQ(small.size(), QSize(60, 40));
}

TEST_F(PhotoLibraryTest, FolderComesFromTheCommandLineElseTheEnvironment)
{
    // The variable belongs to the whole process, so its value is kept and put back for later
    // tests.
    const QByteArray saved = qgetenv("ZENLARK_PHOTO_LIBRARY");
    qputenv("ZENLARK_PHOTO_LIBRARY", folder.toUtf8());
    PhotoLibrary::setFolder({});
    EXPECT_EQ(PhotoLibrary::folder(), folder);
    // The environment still names the library folder here, so getting the base folder back shows
    // that setFolder() goes first.
    PhotoLibrary::setFolder(base->path());
    EXPECT_EQ(PhotoLibrary::folder(), base->path());
    PhotoLibrary::setFolder({});
    qunsetenv("ZENLARK_PHOTO_LIBRARY");
    // With neither source set there is still a folder to use.
    EXPECT_FALSE(PhotoLibrary::folder().isEmpty());
    // Null means the variable was not set before, and it then stays unset.
    if (!saved.isNull())
        qputenv("ZENLARK_PHOTO_LIBRARY", saved);
}

TEST_F(PhotoLibraryTest, GridShowsThumbnailsAndPicks)
{
    // Names are padded to two digits, so item 2 of the grid is photo-02.jpg.
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(picture(i).save(in(QStringLiteral("photo-%1.jpg").arg(i, 2, 10, QLatin1Char('0'))), "JPEG"));
    kit::test::Harness harness(kit::DeviceProfile::phone());
    auto screen = std::make_shared<kit::ViewController>();
    harness.setRootViewController(screen);
    auto *grid = new PhotoLibraryGridView(screen->view());
    grid->setGeometry(screen->view()->rect());
    grid->show();
    bool loaded = false;
    // The list arrives later through the callback, on the main queue that runMainUntil() keeps
    // running. The captured flag lives in the test body, so the wait must end before the body
    // does.
    grid->load(folder, [&] { loaded = true; });
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return loaded; }));
    harness.flush();
    EXPECT_EQ(grid->collectionView()->numberOfItemsInSection(0), 12);
    // Waited for after the flush, since laying out the cells is what asks for thumbnails; before
    // that a count of 0 would prove nothing.
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return grid->pendingThumbnailCount() == 0; }));
    EXPECT_TRUE(grid->hasThumbnail(grid->items().front().path));
    // The column count follows from the width alone: 4 at 375 leaves a little under 94 for each,
    // and 6 at 768 gives 128, before any gaps.
    EXPECT_EQ(PhotoLibraryGridView::columnsForWidth(375), 4);
    EXPECT_EQ(PhotoLibraryGridView::columnsForWidth(768), 6);
    QString picked;
    grid->onPick = [&](const PhotoLibraryItem &item) { picked = item.fileName; };
    QWidget *first = grid->collectionView()->cellForItemAtIndexPath(kit::IndexPath::forItem(2, 0));
    ASSERT_TRUE(first);
    ASSERT_TRUE(harness.tap(first));
    EXPECT_EQ(picked, QStringLiteral("photo-02.jpg"));
}

TEST_F(PhotoLibraryTest, GridListsWhatTheLibraryListsInItsOrder)
{
    ASSERT_NO_FATAL_FAILURE(makeMixedFolder());
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(picture(i, QSize(40, 30)).save(in(QStringLiteral("c%1.png").arg(i)), "PNG"));
    QStringList expected = mixedFolderPictures();
    // Inserting at size - 1 keeps link-in.png last: the first goes in at index 4 of 5, the next at
    // 5 of 6. The numbers have no padding here, so c2 must come before c10. The list ends with 35
    // names.
    for (int i = 0; i < 30; ++i)
        expected.insert(expected.size() - 1, QStringLiteral("c%1.png").arg(i)); // before "link-in.png"
    EXPECT_EQ(names(PhotoLibrary::list(folder)), expected);

    kit::test::Harness harness(kit::DeviceProfile::phone());
    auto screen = std::make_shared<kit::ViewController>();
    harness.setRootViewController(screen);
    auto *grid = new PhotoLibraryGridView(screen->view());
    grid->setGeometry(screen->view()->rect());
    grid->show();
    bool loaded = false;
    grid->load(folder, [&] { loaded = true; });
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return loaded; }));
    // The grid must agree with PhotoLibrary::list() name by name as soon as it reports loaded,
    // before any waiting for thumbnails.
    EXPECT_EQ(names(grid->items()), expected);
    EXPECT_EQ(grid->collectionView()->numberOfItemsInSection(0), expected.size());
}

// Listing reads only a picture's header, so a damaged file can get in. The grid finds out when its
// thumbnail fails and then drops the item. The 60 bytes kept hold the PNG signature and header
// chunk, 8 + 25 = 33 bytes, and too little after them to make a picture.
TEST_F(PhotoLibraryTest, AnItemWhoseDataWillNotDecodeLeavesTheGrid)
{
    ASSERT_TRUE(picture(1).save(in(QStringLiteral("good.png")), "PNG"));
    QByteArray png;
    {
        QFile whole(in(QStringLiteral("good.png")));
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        png = whole.readAll();
    }
    // A header that reads, then no image data: listed, but no thumbnail comes.
    ASSERT_TRUE(writeFile(in(QStringLiteral("broken.png")), png.left(60)));
    kit::test::Harness harness(kit::DeviceProfile::phone());
    auto screen = std::make_shared<kit::ViewController>();
    harness.setRootViewController(screen);
    auto *grid = new PhotoLibraryGridView(screen->view());
    grid->setGeometry(screen->view()->rect());
    grid->show();
    bool loaded = false;
    grid->load(folder, [&] { loaded = true; });
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return loaded; }));
    // Lays out the cells so that both thumbnails are asked for; the second flush, after the wait,
    // lets the collection view catch up with the removal.
    harness.flush();
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return grid->pendingThumbnailCount() == 0; }));
    harness.flush();
    // The grid's items and the collection view's count must fall together, or the view would ask
    // for an item that is gone.
    EXPECT_EQ(grid->items().size(), 1u);
    EXPECT_EQ(grid->collectionView()->numberOfItemsInSection(0), 1);
}

} // namespace
