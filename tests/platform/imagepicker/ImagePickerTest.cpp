// The platform image picker: its sources, the editing step's result, the answer given once, and
// the library grid for people to look at.

#include "platform/foundation/Dispatch.h"
#include "platform/imagepicker/ImageCropView.h"
#include "platform/imagepicker/ImagePickerController.h"
#include "platform/imagepicker/PhotoLibrary.h"
#include "platform/imagepicker/PhotoLibraryGridView.h"
#include "platform/kit/Screen.h"
#include "platform/kit/test/Harness.h"
#include "platform/kit/ViewController.h"
#include "tests/support/TestEnvironment.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace platform::imagepicker;

// Keeps each answer in the order it came and counts the cancels, so a test can tell no answer, one
// answer and a repeated answer apart.
class Recorder : public ImagePickerControllerDelegate
{
public:
    std::vector<QVariantMap> results;
    int cancels = 0;
    void imagePickerController(ImagePickerController *, const QVariantMap &info) override { results.push_back(info); }
    void imagePickerControllerDidCancel(ImagePickerController *) override { ++cancels; }
};

// Paints the same picture for the same seed and size, so a test can make it again instead of
// reading it back. The hues are taken modulo 360 because fromHsv() wants a hue below that: seed 1
// gives a sky from 219 to 129. The block sits left of the centre, from a quarter of the width, so
// crops of one photo at different places hold different pixels.
QImage photo(int seed, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor::fromHsv((190 + seed * 29) % 360, 120, 240));
    sky.setColorAt(1, QColor::fromHsv((100 + seed * 29) % 360, 110, 130));
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor::fromHsv((seed * 67) % 360, 160, 200));
    painter.setPen(Qt::NoPen);
    painter.drawRect(size.width() / 4, size.height() / 3, size.width() / 3, size.height() / 3);
    return image;
}

class ImagePickerTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // These three settings are static and would outlive the test. The camera factories also
        // capture locals of the test body by reference, so none may stay installed for the next
        // test.
        ImagePickerController::setAvailabilityCheck({});
        ImagePickerController::setCameraWindowFactory({});
        PhotoLibrary::setFolder({});
    }
    // Builds the screen first, then presents the picker on it with the recorder held at that
    // moment. A second call in one test replaces harness, root and picker; a test that wants fresh
    // counts must replace the recorder before the call.
    void show(SourceType source, bool editing, const kit::DeviceProfile &profile = kit::DeviceProfile::phone())
    {
        harness = std::make_unique<kit::test::Harness>(profile);
        root = std::make_shared<kit::ViewController>();
        harness->setRootViewController(root);
        harness->flush();
        picker = std::make_shared<ImagePickerController>();
        picker->setSourceType(source);
        picker->setAllowsEditing(editing);
        picker->setDelegate(recorder);
        picker->setModalPresentationStyle(kit::ModalPresentationStyle::FormSheet);
        root->present(picker, true);
        harness->flush();
    }

    // Members go in reverse order after TearDown(): the fixture lets go of picker and root first,
    // then the harness they were shown in, and the recorder last.
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::unique_ptr<kit::test::Harness> harness;
    kit::Ref<kit::ViewController> root;
    kit::Ref<ImagePickerController> picker;
};

TEST_F(ImagePickerTest, SourcesAsTheCheckSaysAndTheLibraryAlways)
{
    // With no check installed the library counts as available. Once one is installed it decides
    // for the library too, as the passes with library false show.
    EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(SourceType::PhotoLibrary));
    for (const bool camera : {false, true})
        for (const bool library : {false, true}) {
            ImagePickerController::setAvailabilityCheck(
                [=](SourceType source) { return source == SourceType::Camera ? camera : library; });
            EXPECT_EQ(ImagePickerController::isSourceTypeAvailable(SourceType::Camera), camera);
            EXPECT_EQ(ImagePickerController::isSourceTypeAvailable(SourceType::PhotoLibrary), library);
        }
}

TEST_F(ImagePickerTest, WithEditingTheResultCarriesTheCropAsTheEditedImage)
{
    show(SourceType::PhotoLibrary, true);
    // The first crop is the largest centred square: an 800 x 400 photo gives a side of 400
    // starting at (800 - 400) / 2 = 200.
    const QImage original = photo(1, QSize(800, 400));
    picker->pickImage(original, QUrl::fromLocalFile(QStringLiteral("/pictures/site.jpg")));
    ASSERT_TRUE(picker->isEditing());
    // With editing on, picking only opens the crop step; the delegate hears nothing until the crop
    // is used.
    EXPECT_TRUE(recorder->results.empty());
    EXPECT_EQ(picker->cropView()->cropRect(), QRect(200, 0, 400, 400));
    // Moved to the left edge so that a result made from the first crop would fail: the painted
    // block starts at x = 200 in this crop, but at 0 in the centred one.
    picker->cropView()->setCropRect(QRect(0, 0, 400, 400));
    picker->useEditedImage();
    ASSERT_EQ(recorder->results.size(), 1u);
    const QVariantMap &info = recorder->results[0];
    EXPECT_EQ(info.value(OriginalImageKey).value<QImage>(), original);
    // Equal pixel for pixel to a plain copy, which holds only because a 400 x 400 crop needs no
    // shrinking to the screen.
    EXPECT_EQ(info.value(EditedImageKey).value<QImage>(), original.copy(0, 0, 400, 400));
    EXPECT_EQ(info.value(CropRectKey).toRect(), QRect(0, 0, 400, 400));
    EXPECT_EQ(info.value(ImageURLKey).toUrl(), QUrl::fromLocalFile(QStringLiteral("/pictures/site.jpg")));
    // Answered once: later taps do nothing.
    picker->useEditedImage();
    picker->cancel();
    EXPECT_EQ(recorder->results.size(), 1u);
    EXPECT_EQ(recorder->cancels, 0);
}

// The crop is cut to the image and then shrunk, keeping its shape, until it fits the screen; it is
// not enlarged. For 3000 x 3000 on 750 x 1334 the factor is 750 / 3000 = 0.25, giving 750 x 750,
// and 3000 x 1000 gives 750 x 250. A 400 x 400 crop stays as it is. A crop wholly outside the
// image gives an image of size 0 x 0.
TEST_F(ImagePickerTest, TheEditedImageIsAtMostTheScreensPixelSize)
{
    const QSize screen(750, 1334);
    const struct
    {
        QSize image;
        QRect crop;
        QSize edited;
    } cases[] = {{QSize(4000, 3000), QRect(500, 0, 3000, 3000), QSize(750, 750)},
                 {QSize(600, 400), QRect(100, 0, 400, 400), QSize(400, 400)},
                 {QSize(3000, 1000), QRect(0, 0, 3000, 1000), QSize(750, 250)},
                 {QSize(100, 100), QRect(500, 500, 10, 10), QSize(0, 0)}};
    for (const auto &c : cases) {
        const QImage edited = ImagePickerController::editedImage(photo(2, c.image), c.crop, screen);
        EXPECT_EQ(edited.size(), c.edited) << c.image.width();
    }
    // The limit is in device pixels: the screen's size in points times its scale.
    const kit::Screen &main = kit::Screen::main();
    EXPECT_EQ(ImagePickerController::screenPixelSize(), main.size() * main.scale());
}

TEST_F(ImagePickerTest, WithoutEditingThereIsNoEditedImage)
{
    show(SourceType::PhotoLibrary, false);
    // The answer comes within this call, so nothing has to be waited for. The edited image's key
    // is missing altogether, not present with a null image.
    picker->pickImage(photo(3, QSize(300, 200)));
    EXPECT_FALSE(picker->isEditing());
    ASSERT_EQ(recorder->results.size(), 1u);
    EXPECT_FALSE(recorder->results[0].contains(EditedImageKey));
    EXPECT_EQ(recorder->results[0].value(OriginalImageKey).value<QImage>().size(), QSize(300, 200));
}

TEST_F(ImagePickerTest, CancelFromTheBarOrTheCameraAnswersOnce)
{
    show(SourceType::PhotoLibrary, true);
    ASSERT_TRUE(harness->tap(QStringLiteral("ImagePicker.Cancel")));
    EXPECT_EQ(recorder->cancels, 1);
    // A second cancel, now by code after the tap on the bar, must leave the count at 1.
    picker->cancel();
    EXPECT_EQ(recorder->cancels, 1);

    // The camera: its window answers with no photo.
    std::function<void(const QImage &)> answer;
    // Stands in for the camera: no window is made, and the callback is kept so the test decides
    // when and with what the camera answers.
    ImagePickerController::setCameraWindowFactory([&](QWidget *, std::function<void(const QImage &)> done) {
        answer = std::move(done);
        return nullptr;
    });
    // A new recorder starts again at 0 cancels. It has to be in place before show(), which hands
    // it to the new picker.
    recorder = std::make_shared<Recorder>();
    show(SourceType::Camera, true);
    // Proves that presenting the picker asked the factory for a window; calling an empty
    // std::function would throw.
    ASSERT_TRUE(answer);
    answer(QImage());
    // The picker may act on the camera's answer after answer() has returned, so the main queue
    // runs until the cancel arrives.
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return recorder->cancels == 1; }));
}

TEST_F(ImagePickerTest, ACameraPhotoGoesThroughUsePhoto)
{
    std::function<void(const QImage &)> answer;
    ImagePickerController::setCameraWindowFactory([&](QWidget *, std::function<void(const QImage &)> done) {
        answer = std::move(done);
        return nullptr;
    });
    show(SourceType::Camera, true);
    ASSERT_TRUE(answer);
    // A 640 x 480 photo gets a first crop of 480 x 480. The crop is used untouched, so that is
    // also the size expected of the edited image.
    answer(photo(4, QSize(640, 480)));
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return picker->isEditing(); }));
    ASSERT_TRUE(harness->tap(QStringLiteral("ImagePicker.Choose")));
    ASSERT_EQ(recorder->results.size(), 1u);
    EXPECT_EQ(recorder->results[0].value(EditedImageKey).value<QImage>().size(), QSize(480, 480));
}

TEST_F(ImagePickerTest, ALibraryTapOpensTheEditingStepAndItsCancelGoesBack)
{
    QTemporaryDir folder(tests::dataRoot() + QStringLiteral("/library-XXXXXX"));
    ASSERT_TRUE(folder.isValid());
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(photo(i, QSize(400, 300)).save(folder.filePath(QStringLiteral("site-%1.jpg").arg(i)), "JPEG"));
    // Set before show(), because the picker loads its grid itself and the test never calls load().
    PhotoLibrary::setFolder(folder.path());
    show(SourceType::PhotoLibrary, true);
    PhotoLibraryGridView *grid = picker->libraryGrid();
    ASSERT_TRUE(grid);
    // The listing ends some time after show() returns. The flush after it lets the collection view
    // lay out its cells before one is asked for.
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return grid->isLoaded(); }));
    harness->flush();
    QWidget *cell = grid->collectionView()->cellForItemAtIndexPath(kit::IndexPath::forItem(1, 0));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(harness->tap(cell));
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return picker->isEditing(); }));
    // This is the crop step's own cancel, a different button from ImagePicker.Cancel on the bar:
    // it leads back to the grid and the delegate hears neither a result nor a cancel.
    ASSERT_TRUE(harness->tap(QStringLiteral("ImagePicker.EditCancel")));
    EXPECT_FALSE(picker->isEditing());
    EXPECT_TRUE(recorder->results.empty());
    EXPECT_EQ(recorder->cancels, 0);
    EXPECT_TRUE(grid->isVisible());
}

// The name serves as test name, in failure output and in the file names of the grabs, so it must
// be unique and made of letters, digits or underscores.
struct GrabProfile
{
    const char *name;
    kit::DeviceProfile device;
};

// Test lines name a case by its name.
void PrintTo(const GrabProfile &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class LibraryGrabs : public ImagePickerTest, public ::testing::WithParamInterface<GrabProfile>
{
};

TEST_P(LibraryGrabs, TheLibraryGridAndTheCropStep)
{
    QTemporaryDir folder(tests::dataRoot() + QStringLiteral("/library-XXXXXX"));
    ASSERT_TRUE(folder.isValid());
    // Numbers are padded to two digits, site-00 to site-13.
    for (int i = 0; i < 14; ++i)
        ASSERT_TRUE(photo(i, QSize(800, 600)).save(folder.filePath(QStringLiteral("site-%1.jpg").arg(i, 2, 10, QLatin1Char('0'))), "JPEG"));
    PhotoLibrary::setFolder(folder.path());
    show(SourceType::PhotoLibrary, true, GetParam().device);
    // Two waits are needed: thumbnails are pending only once the list is there and the flush has
    // laid out cells. A grab taken earlier could show cells without pictures.
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return picker->libraryGrid()->isLoaded(); }));
    harness->flush();
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return picker->libraryGrid()->pendingThumbnailCount() == 0; }));
    harness->flush();
    EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("library-grid-%1").arg(QLatin1String(GetParam().name))));
    // Seed 3 at 800 x 600 is the painting saved as site-03.jpg, so the crop step opens at once on
    // that photo without a tap or a wait for decoding.
    picker->pickImage(photo(3, QSize(800, 600)), QUrl::fromLocalFile(folder.filePath(QStringLiteral("site-03.jpg"))));
    harness->flush();
    EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("library-crop-%1").arg(QLatin1String(GetParam().name))));
}

INSTANTIATE_TEST_SUITE_P(Profiles, LibraryGrabs,
                         ::testing::Values(GrabProfile{"tablet", kit::DeviceProfile::tablet()},
                                           GrabProfile{"phone", kit::DeviceProfile::phone()}),
                         [](const ::testing::TestParamInfo<GrabProfile> &info) { return std::string(info.param.name); });

} // namespace
